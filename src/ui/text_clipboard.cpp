// The text clipboard's storage and its page conversions for the line editors.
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

ClipboardPages& ClipboardPageHooks() {
  static ClipboardPages pages;
  return pages;
}

void ClipboardPutScreenText(std::string_view screen) {
  const ClipboardPages& pages = ClipboardPageHooks();
  ClipboardPut(pages.fromScreen ? pages.fromScreen(screen) : std::string(screen));
}

std::optional<std::string> ClipboardLineForScreen() {
  const std::optional<std::string>& text = Clipboard();
  if (!text) return std::nullopt;
  const std::string_view line = std::string_view(*text).substr(0, text->find_first_of(std::string_view("\r\n\0", 3)));
  const ClipboardPages& pages = ClipboardPageHooks();
  return pages.toScreen ? pages.toScreen(line) : std::string(line);
}

}  // namespace zelt
