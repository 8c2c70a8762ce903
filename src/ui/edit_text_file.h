// Editing a whole text file in the text viewer: the file is read, edited, and written back
// (or deleted when emptied) only when the user saves.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zelt {

// How much of a file EditTextFile would show, and whether that is all of it.
struct TextFileRead {
  enum class Status { kMissing, kRead, kUnreadable } status = Status::kMissing;
  std::string text;
  bool complete = true;  // false when the file holds more than the size allowed
};
// Reads at most `size` - 1 bytes of the file (a size of 0: the whole file). A missing file
// is an empty text; a file that exists but cannot be read is kUnreadable, never empty.
TextFileRead ReadTextFile(const std::string& path, int64_t size);

// Help and key-bar context of the text editor.
constexpr int kTextEditorContext = 46;

// 1 when the user saved and the file was written (or deleted when the text was emptied),
// otherwise 0. A file that cannot be read is refused with a message; a file larger than
// `size` opens read-only, so that saving can never cut it short. A failed save says so and
// leaves the old file as it was.
int EditTextFile(const std::string& path, int context, std::string_view title, int64_t size, bool readOnly = false);

}  // namespace zelt
