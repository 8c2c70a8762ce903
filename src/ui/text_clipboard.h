// The program's own text clipboard: one text or none, for the whole run. Copying keeps a
// copy of the text; reading gives the caller its own copy. Bytes are stored as given.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zelt {

// Replaces the clipboard's text with a copy of `text`.
void ClipboardPut(std::string_view text);
// A copy of the clipboard's text (its size is the length), or nothing when it holds none.
std::optional<std::string> ClipboardGet();
// Empties the clipboard, as at the start of the run.
void ClipboardClear();

// The clipboard holds text in the Windows (ANSI) page of the current table, as the grid
// copies it; line editors work in the screen's page. The program installs the conversions
// between the two (none installed: the bytes pass unchanged).
struct ClipboardPages {
  std::function<std::string(std::string_view screen)> fromScreen;
  std::function<std::string(std::string_view clipboard)> toScreen;
};
ClipboardPages& ClipboardPageHooks();
// ClipboardPut for text in the screen's page.
void ClipboardPutScreenText(std::string_view screen);
// The clipboard's text up to its first line end (CR, LF or NUL) in the screen's page, or
// nothing when the clipboard holds none: what a line editor pastes.
std::optional<std::string> ClipboardLineForScreen();

}  // namespace zelt
