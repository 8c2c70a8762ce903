// The text clipboard's storage.
#include "ui/text_clipboard.h"

namespace zelt {

namespace {

std::optional<std::string>& Clipboard() {
  static std::optional<std::string> text;
  return text;
}

}  // namespace

void ClipboardPut(std::string_view text) { Clipboard() = std::string(text); }

std::optional<std::string> ClipboardGet() { return Clipboard(); }

void ClipboardClear() { Clipboard().reset(); }

}  // namespace zelt
