// One line editor driven by a byte stream, checking its invariant after every key. Shared by
// the fuzz target and the unit test that replays the seed corpus.
//
// Stream: x, y, width, maximum length, decimals, flags (bit 0 allow end, 1 overwrite, 2
// masked, 3 tabs as blanks, 4 digits only, 5 clipboard holds "1.5\r\nx"), the initial text's
// length n and its n bytes, then key codes as byte pairs (character, scan code).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "ui/edit_line.h"
#include "ui/text_clipboard.h"

namespace zelt::fuzz {

// Empty when every key kept 0 <= scroll <= cursor <= length <= maximum and
// cursor - scroll < width; otherwise what went wrong, and after which key.
inline std::string ReplayEditLineKeys(const uint8_t* data, size_t size) {
  if (size < 7) return {};
  const int x = data[0] % 90 - 5, y = data[1] % 30 - 2;
  const uint8_t flags = data[5];
  size_t at = 6;
  const size_t n = data[at++];
  const size_t textLength = n < size - at ? n : size - at;
  std::string initial(reinterpret_cast<const char*>(data + at), textLength);
  at += textLength;
  if (flags & 0x20) ClipboardPut("1.5\r\nx");
  else ClipboardClear();
  EditLine e = CreateEditLine(x, y, data[2] % 50 - 2, data[3] % 70 - 2, initial, 0x0F,
                              (flags & 0x10) ? std::optional<std::string>("0123456789") : std::nullopt);
  e.decimals = data[4] % 5;
  e.allowEnd = flags & 1;
  e.mode = static_cast<uint8_t>(((flags & 2) ? kEditOverwrite : 0) | ((flags & 4) ? kEditMasked : 0) |
                                ((flags & 8) ? kEditTabsAsBlanks : 0));
  for (int key = 0; at + 1 < size; at += 2, ++key) {
    EditLineKey(e, static_cast<KeyCode>(data[at] | data[at + 1] << 8));
    const int length = static_cast<int>(e.text.size());
    if (e.scroll < 0 || e.scroll > e.cursor || e.cursor > length || length > e.maxLength ||
        e.cursor - e.scroll >= e.width) {
      return "after key " + std::to_string(key) + ": scroll " + std::to_string(e.scroll) + ", cursor " +
             std::to_string(e.cursor) + ", length " + std::to_string(length) + ", maximum " +
             std::to_string(e.maxLength) + ", width " + std::to_string(e.width);
    }
  }
  return {};
}

}  // namespace zelt::fuzz
