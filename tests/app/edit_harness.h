// Harness for the editing tests: keys handled as the main loop handles them (the key, the
// editor drawn again, then the redraw of the next pass), and the table file's records read
// back as bytes.
#pragma once

#include <string>
#include <vector>

#include "app/main_loop.h"
#include "browse/cell_editor.h"
#include "browse/view_harness.h"
#include "console/key_codes.h"
#include "support/temp_dir.h"
#include "table/records.h"

namespace zelt::test {

inline constexpr uint16_t kF4 = 0x3E00, kF5 = 0x3F00, kF6 = 0x4000, kF8 = 0x4200, kShiftF5 = 0x5800,
                          kShiftF6 = 0x5900, kShiftF8 = 0x5B00, kCtrlF5 = 0x6200, kCtrlF6 = 0x6300,
                          kCtrlF8 = 0x6500, kCtrlF10 = 0x6700, kAltF8 = 0x6F00, kDel = 0x5300,
                          kCopyRecord = 0x1A1B, kPasteRecord = 0x1B1D, kCtrlD = 0x2004, kAltS = 0x1F00;

class EditTest : public ViewTest {
 protected:
  // One pass of the main loop for `key`.
  void Press(uint16_t key) {
    HandleKey(key);
    if (App().editMode) ShowCellEditor();
    Redraw();
  }
  // Each character as a typed key.
  void Type(const std::string& text) {
    for (unsigned char c : text) Press(uint16_t(c == '\b' ? kKeyBackspace : c));
  }
  // Record n (from 0) as the file holds it, deletion mark first.
  std::string FileRecord(const OpenTable& t, int n) {
    std::vector<uint8_t> bytes = ReadFileBytes(t.tablePath);
    size_t at = t.header.headerLength + size_t(n) * t.header.recordLength;
    if (at + t.header.recordLength > bytes.size()) return "";
    return std::string(bytes.begin() + long(at), bytes.begin() + long(at + t.header.recordLength));
  }
  // Every record of the file, in order (as many as the header counts).
  std::vector<std::string> FileRecords(const OpenTable& t) {
    std::vector<std::string> all;
    for (uint32_t n = 0; n < t.header.recordCount; ++n) all.push_back(FileRecord(t, int(n)));
    return all;
  }
  // The editor's text, or "<none>".
  std::string EditorText() { return App().cellEditor ? App().cellEditor->text : "<none>"; }
};

}  // namespace zelt::test
