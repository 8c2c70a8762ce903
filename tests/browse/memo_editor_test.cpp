// The memo editor on the virtual console over small tables of each memo layout: a memo
// edited and stored as a new memo, a memo read cut short that opens read-only and leaves the
// files alone, a store that fails and keeps the field's old value, and a record that cannot
// be read, which opens nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browse/memo_editor.h"
#include "console/keyboard.h"
#include "support/file_limits.h"
#include "support/key_screens.h"
#include "support/screen_helpers.h"
#include "table/memo.h"
#include "table/records.h"
#include "table/records_test_tables.h"
#include "ui/text_viewer.h"

namespace zelt {
namespace {

using namespace test;

constexpr KeyCode kF2 = 0x3C00;
KeyCode Char(char c) { return KeyCode(0x1E00 | uint8_t(c)); }

// A one-record table "NAME C 4, NOTES M" of the variant whose memo holds `memo`.
struct MemoTable {
  MemoTable(int variant, const std::string& memo) {
    path = BuildTable(dir, "m.dbf", {{"NAME", 'C', 4}, {"NOTES", 'M', 10}}, {" abcd" + std::string(10, ' ')},
                      variant, true);
    table = OpenTableFile(path);
    EXPECT_TRUE(table);
    EXPECT_EQ(FieldWidth(*table, 1), 10);
    EXPECT_EQ(WriteMemo(*table, 1, memo), 1);
    EXPECT_EQ(WriteField(*table, 0, 1), 1);
    table->firstMemoField = 1;
    table->currentRow = 0;
  }
  std::vector<uint8_t> Files() const {
    std::vector<uint8_t> bytes = ReadFileBytes(path);
    std::vector<uint8_t> memo = ReadFileBytes(table->memoPath);
    bytes.insert(bytes.end(), memo.begin(), memo.end());
    return bytes;
  }
  // The memo as a fresh read of the record from the file gives it.
  std::string StoredMemo() {
    EXPECT_EQ(ReadField(*table, 0, 1), 1);
    return ReadMemo(*table, 1).value_or("<none>");
  }
  TempDir dir;
  std::string path;
  std::unique_ptr<OpenTable> table;
};

TEST(MemoEditor, EditedMemoIsStoredInEveryLayout) {
  for (int variant : {kDBase3, kDBase4, kFoxPro}) {
    SCOPED_TRACE(variant);
    VirtualConsole console;
    TextViewerZoomed() = false;
    MemoTable m(variant, "a\n\nb\n");
    console.backend().PushKeys({Char('x'), kF2});
    EXPECT_EQ(EditMemo(*m.table, "Memo editor", false), MemoEditResult::kStored);
    EXPECT_EQ(m.StoredMemo(), "xa\r\n\r\nb\r\n");
  }
}

TEST(MemoEditor, EmptiedMemoBlanksTheField) {
  VirtualConsole console;
  MemoTable m(kDBase4, "ab");
  console.backend().PushKeys({kKeyDel, kKeyDel, kF2});
  EXPECT_EQ(EditMemo(*m.table, "Memo editor", false), MemoEditResult::kStored);
  EXPECT_EQ(ReadField(*m.table, 0, 1), 1);
  EXPECT_EQ(Slice(m.table->recordBuffer, 5, 10), std::string(10, ' '));
}

TEST(MemoEditor, MemoReadCutShortOpensReadOnlyAndLeavesTheFilesAlone) {
  // The text stops at a NUL byte or at 65,535 bytes; the rest of the memo must not be lost
  // by a save.
  const std::string withNul("seen\0hidden\n", 12);
  const std::string tooLong = "seen " + std::string(70000, 'l');
  const struct {
    int variant;
    const std::string& memo;
  } cases[] = {{kDBase3, withNul}, {kDBase4, withNul}, {kFoxPro, withNul}, {kDBase3, tooLong}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.variant);
    VirtualConsole console;
    KeyScreens screens;
    MemoTable m(c.variant, c.memo);
    const std::vector<uint8_t> before = m.Files();
    console.backend().PushKeys({Char('x'), kKeyEnter, kKeyDel, kF2});
    EXPECT_EQ(EditMemo(*m.table, "Memo editor", false), MemoEditResult::kNothing);
    EXPECT_EQ(screens.First().Text(3, 9, 5), "seen ");
    EXPECT_EQ(screens.Last().Text(3, 9, 5), "seen ");
    EXPECT_EQ(m.Files(), before);
  }
}

TEST(MemoEditor, MemoThatCannotBeStoredIsReportedAndTheFieldKeepsItsOldValue) {
  VirtualConsole console;
  KeyScreens screens;
  MemoTable m(kDBase3, "old text\n");
  const std::vector<uint8_t> before = m.Files();
  const std::string field = Slice(m.table->recordBuffer, 5, 10);
  std::vector<KeyCode> keys(600, Char('n'));  // a memo that needs a new block
  keys.push_back(kF2);
  keys.push_back(kKeyEnter);  // the error message
  for (KeyCode k : keys) console.backend().PushKey(k);
  MemoEditResult result;
  {
    // No write may make a file longer than it is, as on a full disk.
    FileSizeLimit limit(rlim_t(ReadFileBytes(m.table->memoPath).size()));
    result = EditMemo(*m.table, "Memo editor", false);
  }
  EXPECT_EQ(result, MemoEditResult::kNotStored);
  EXPECT_TRUE(screens.Last().Shows("Cannot write memo."));
  EXPECT_EQ(Slice(m.table->recordBuffer, 5, 10), field);
  EXPECT_EQ(m.Files(), before);
  EXPECT_EQ(m.StoredMemo(), "old text\n");
}

TEST(MemoEditor, RecordThatCannotBeReadOpensNothing) {
  VirtualConsole console;  // no keys: waiting for one would fail the test
  MemoTable m(kDBase3, "text");
  m.table->currentRow = 5;
  EXPECT_EQ(EditMemo(*m.table, "Memo editor", false), MemoEditResult::kNothing);
}

TEST(MemoEditor, ReadOnlyTableStoresNothing) {
  VirtualConsole console;
  MemoTable m(kFoxPro, "text\n");
  const std::vector<uint8_t> before = m.Files();
  console.backend().PushKeys({Char('x'), kF2});
  EXPECT_EQ(EditMemo(*m.table, "Memo editor", true), MemoEditResult::kNothing);
  EXPECT_EQ(m.Files(), before);
}

}  // namespace
}  // namespace zelt
