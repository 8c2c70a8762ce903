// The program's own text clipboard: one text or none, for the whole run. Copying keeps a
// copy of the text; reading gives the caller its own copy. Bytes are stored as given.
#pragma once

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

}  // namespace zelt
