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
// `share` also hands what Copy and Cut put into the clipboard to the terminal's clipboard,
// where the configuration asks for it.
struct ClipboardPages {
  std::function<std::string(std::string_view screen)> fromScreen;
  std::function<std::string(std::string_view clipboard)> toScreen;
  std::function<void(std::string_view clipboard)> share;
};
ClipboardPages& ClipboardPageHooks();
// ClipboardPut by a Copy or Cut command: the text is also shared (above).
void ClipboardPutShared(std::string_view text);
// ClipboardPutShared for text in the screen's page (a line editor's Ctrl+C and Ctrl+X; a
// masked line never calls it).
void ClipboardPutScreenText(std::string_view screen);
// The clipboard's text up to its first line end (CR, LF or NUL) in the screen's page, or
// nothing when the clipboard holds none: what a line editor pastes.
std::optional<std::string> ClipboardLineForScreen();

}  // namespace zelt
