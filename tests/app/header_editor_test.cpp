// The header editor on the virtual console: the dump of a 129-byte header, typing digits and
// characters, the moves at the edges, the save question, and the faults: a read-only run
// refuses to save, a failed write is told and the changes stay, the backup comes first, only
// the edited bytes change on disk, and the table is opened again in its slot.
#include <gtest/gtest.h>

#include "app/header_editor.h"
#include "app/main_loop.h"
#include "browse/view_harness.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "support/key_screens.h"
#include "table/file_io.h"
#include "table/table_file.h"

namespace zelt {
namespace {

constexpr KeyCode kEnter = 0x1C0D, kEsc = 0x011B, kTab = 0x0F09, kUp = 0x4800, kDown = 0x5000, kRight = 0x4D00,
                  kCtrlEnd = 0x7500;
// On 80 x 25 a 129-byte header puts the window's top at row 6: dump rows from row 8.
constexpr int kFirstDumpRow = 8, kHexX = 10, kCharX = 59;

class HeaderEditorTest : public test::ViewTest {
 protected:
  OpenTable& Three() {
    return Open(test::WriteTestTable(dir_.File("three.dbf"), {{"NAME", 'C', 10}, {"AGE", 'N', 3}, {"CITY", 'C', 8}},
                                     {{{"ANN", "31", "PARIS"}}}));
  }
  void Type(const std::string& text) {
    for (char c : text) backend().PushKey(KeyCode(uint8_t(c)));
  }
  // Offsets at which two files differ.
  static std::vector<size_t> Differences(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    std::vector<size_t> at;
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i)
      if (i >= a.size() || i >= b.size() || a[i] != b[i]) at.push_back(i);
    return at;
  }
};

TEST_F(HeaderEditorTest, ShowsTheHeaderAsRowsOfSixteenBytes) {
  OpenTable& t = Three();
  test::KeyScreens screens;
  backend().PushKey(kEsc);
  HeaderEditor(t);
  EXPECT_EQ(backend().ScriptLeft(), 0u);
  const test::WaitScreen& s = screens.First();
  EXPECT_NE(s.Text(6, 0, 80).find("Header editor"), std::string::npos);
  EXPECT_EQ(s.Text(7, 5, 70), "     00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F  0123456789ABCDEF");
  EXPECT_EQ(s.Text(kFirstDumpRow, 5, 4), "0000");
  EXPECT_EQ(s.Text(kFirstDumpRow, kHexX, 2), "03");
  EXPECT_EQ(s.Text(kFirstDumpRow + 8, 5, 10), "0080 0D   ");  // the ninth row holds one byte
  EXPECT_EQ(s.Text(kFirstDumpRow + 9, 5, 4), "    ");
  // Byte 12 is 0: a dot in the disabled colour; the N of NAME (row 2) is itself.
  EXPECT_EQ(s.Char(kCharX + 12, kFirstDumpRow), '.');
  EXPECT_EQ(s.Attr(kCharX + 12, kFirstDumpRow), Console().colors.DialogDisabled);
  EXPECT_EQ(s.Char(kCharX, kFirstDumpRow + 2), 'N');
  EXPECT_EQ(s.cursorX, kHexX);
}

TEST_F(HeaderEditorTest, TwoDigitsChangeAByteAndMoveOnAndSaveWritesOnlyThatByte) {
  OpenTable& t = Three();
  const std::string path = t.tablePath;
  const std::vector<uint8_t> before = test::ReadFileBytes(path);
  test::KeyScreens screens;
  Type("41");
  backend().PushKeys({kEsc, kEnter});  // "Save"
  HeaderEditor(t);
  EXPECT_EQ(backend().ScriptLeft(), 0u);
  EXPECT_EQ(screens[2].cursorX, kHexX + 3);  // on byte 1
  EXPECT_EQ(screens[2].Text(kFirstDumpRow, kHexX, 2), "41");
  EXPECT_TRUE(screens[3].Shows("You've made changes since the last save."));
  const std::vector<uint8_t> after = test::ReadFileBytes(path);
  EXPECT_EQ(Differences(before, after), std::vector<size_t>{0});
  EXPECT_EQ(after[0], 0x41);
  // Opened again: the table in the slot is the file as it is now.
  ASSERT_TRUE(CurrentTable());
  EXPECT_NE(CurrentTable()->headerErrors & kErrorVersion, 0u);
}

TEST_F(HeaderEditorTest, CharacterModeStoresTheCharacterTyped) {
  OpenTable& t = Three();
  const std::string path = t.tablePath;
  const std::vector<uint8_t> before = test::ReadFileBytes(path);
  backend().PushKeys({kTab, kDown, kDown});  // row 2: the descriptor of NAME
  Type("Z");
  backend().PushKeys({kEsc, kEnter});
  HeaderEditor(t);
  const std::vector<uint8_t> after = test::ReadFileBytes(path);
  EXPECT_EQ(Differences(before, after), std::vector<size_t>{32});
  EXPECT_EQ(after[32], 0x5A);
}

TEST_F(HeaderEditorTest, NoQuestionWithoutAChangeAndDontSaveLeavesTheFile) {
  OpenTable& t = Three();
  const std::vector<uint8_t> before = test::ReadFileBytes(t.tablePath);
  test::KeyScreens screens;
  // Up on the first row, Down within the last 16 bytes: nothing moves.
  backend().PushKeys({kUp, kCtrlEnd, kDown, kRight});
  Type("FF");
  backend().PushKeys({kEsc, kRight, kEnter});  // "Don't save"
  HeaderEditor(t);
  EXPECT_EQ(backend().ScriptLeft(), 0u);
  EXPECT_EQ(screens[1].cursorX, kHexX);
  EXPECT_EQ(screens[2].cursorY, kFirstDumpRow + 8);  // byte 0x80, the last
  EXPECT_EQ(screens[3].cursorY, kFirstDumpRow + 8);  // within the last 16 bytes: no move
  EXPECT_EQ(test::ReadFileBytes(t.tablePath), before);

  backend().PushKey(kEsc);
  HeaderEditor(t);
  EXPECT_EQ(backend().ScriptLeft(), 0u);  // no question was asked
}

TEST_F(HeaderEditorTest, AReadOnlyRunRefusesToSaveAndKeepsTheChanges) {
  OpenTable& t = Three();
  App().readOnlySwitch = 1;
  const std::vector<uint8_t> before = test::ReadFileBytes(t.tablePath);
  test::KeyScreens screens;
  Type("41");
  backend().PushKeys({kEsc, kEnter, kEnter, kEsc, kRight, kEnter});
  HeaderEditor(t);
  EXPECT_EQ(backend().ScriptLeft(), 0u);
  bool told = false;
  for (size_t i = 0; i < screens.size(); ++i)
    told = told || screens[i].Shows("The database is open read-only: the header cannot be saved.");
  EXPECT_TRUE(told);
  EXPECT_EQ(screens[5].Text(kFirstDumpRow, kHexX, 2), "41");  // still in the editor
  EXPECT_EQ(test::ReadFileBytes(t.tablePath), before);
}

TEST_F(HeaderEditorTest, AFailedWriteIsToldAndTheChangesStay) {
  OpenTable& t = Three();
  const std::vector<uint8_t> before = test::ReadFileBytes(t.tablePath);
  test::KeyScreens screens;
  Type("41");
  backend().PushKeys({kEsc, kEnter, kEnter, kEsc, kRight, kEnter});
  FileFault fault;
  fault.writeBytesLeft = 0;
  SetFileFault(fault);
  HeaderEditor(t);
  ClearFileFault();
  EXPECT_EQ(backend().ScriptLeft(), 0u);
  bool told = false;
  for (size_t i = 0; i < screens.size(); ++i) told = told || screens[i].Shows("Cannot write the header");
  EXPECT_TRUE(told);
  EXPECT_EQ(test::ReadFileBytes(t.tablePath), before);
}

TEST_F(HeaderEditorTest, TheBackupIsMadeBeforeTheHeaderIsWritten) {
  OpenTable& t = Three();
  t.bakEnabled = 1;
  const std::string path = t.tablePath, bak = t.bakPath;
  const std::vector<uint8_t> before = test::ReadFileBytes(path);
  Type("41");
  backend().PushKeys({kEsc, kEnter});
  HeaderEditor(t);
  EXPECT_EQ(test::ReadFileBytes(bak), before);
  EXPECT_EQ(test::ReadFileBytes(path)[0], 0x41);
}

}  // namespace
}  // namespace zelt
