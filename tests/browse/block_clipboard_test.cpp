// The block commands on the file's bytes: copy as TAB/CR LF text in the ANSI page, paste back
// in every view order (appending below the last row), delete, and the cells a paste skips.
#include <gtest/gtest.h>

#include "browse/block_clipboard.h"
#include "table/filter.h"
#include "table/records.h"
#include "ui/text_clipboard.h"
#include "view_harness.h"

namespace zelt {
namespace {

using test::ReadFileBytes;
using test::TestField;
using test::TestRecord;

// Record n of a file's bytes as text, its deletion mark first.
std::string RecordText(const std::vector<uint8_t>& bytes, size_t header, size_t length, size_t n) {
  const size_t at = header + n * length;
  if (at + length > bytes.size()) return "<missing>";
  return std::string(bytes.begin() + ptrdiff_t(at), bytes.begin() + ptrdiff_t(at + length));
}

uint32_t RecordCountOf(const std::vector<uint8_t>& b) {
  return uint32_t(b[4]) | uint32_t(b[5]) << 8 | uint32_t(b[6]) << 16 | uint32_t(b[7]) << 24;
}

constexpr size_t kHeader = 32 * 3 + 33;  // three fields
constexpr size_t kRecord = 1 + 6 + 4 + 3;

class BlockClipboardTest : public test::ViewTest {
 protected:
  void TearDown() override {
    ClipboardClear();
    ViewTest::TearDown();
  }
  // NAME C(6), NUM N(4), CODE C(3); records "a<i>", i, "c<i>".
  std::string Table(const std::string& name, int count, uint8_t mark = 0) {
    std::vector<TestRecord> records;
    for (int i = 1; i <= count; ++i)
      records.push_back({{"a" + std::to_string(i), std::to_string(i), "c" + std::to_string(i)}});
    return test::WriteTestTable(dir_.File(name), {{"NAME", 'C', 6}, {"NUM", 'N', 4}, {"CODE", 'C', 3}}, records, 0x03,
                                mark);
  }
  static std::string RecordAt(const std::vector<uint8_t>& bytes, size_t n) {
    return RecordText(bytes, kHeader, kRecord, n);
  }
};

TEST_F(BlockClipboardTest, CopyGivesRowsOfTabSeparatedCellsEachEndingInCrLf) {
  OpenTable& t = Open(Table("t.dbf", 4));
  ASSERT_EQ(CopyBlock(t, {1, 2, 0, 2}), 1);
  EXPECT_EQ(ClipboardGet().value_or("?"), "a2    \t   2\tc2 \r\na3    \t   3\tc3 \r\n");
  // Block mode takes the rectangle between the anchor and the cursor, whichever is first.
  App().blockMode = 1;
  App().blockAnchorRow = 3;
  App().blockAnchorColumn = 2;
  t.currentRow = 2;
  t.currentColumn = 1;
  const CellBlock b = CurrentBlock(t);
  EXPECT_EQ(b.firstRow, 2);
  EXPECT_EQ(b.lastRow, 3);
  EXPECT_EQ(b.firstPosition, 1);
  EXPECT_EQ(b.lastPosition, 2);
}

TEST_F(BlockClipboardTest, PasteCutsCellsAtTabsAndLinesAtCrLfOrLf) {
  struct Case {
    const char* text;
    int32_t row;
    int position;
    std::vector<std::string> records;  // the records 0..2 afterwards
  };
  const Case cases[] = {
      // TABs in a row count as one; a short value leaves no stale bytes behind it.
      {"X\t\t5\r\n", 0, 0, {" X        5c1 ", " a2    2   c2 ", " a3    3   c3 "}},
      // Cells beyond the last column are dropped; LF ends a line too; numbers are read.
      {"7\tzz\tmore\n8\tyy", 1, 1, {" a1    1   c1 ", " a2       7zz ", " a3       8yy "}},
      // A last line without an end is read; nothing follows it. Empty lines still take a row.
      {"\r\nq\r", 1, 0, {" a1    1   c1 ", " a2    2   c2 ", " q     3   c3 "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    OpenTable& t = Open(Table("p.dbf", 3));
    ASSERT_EQ(PasteText(t, c.text, c.row, c.position).ok, 1);
    const std::vector<uint8_t> bytes = ReadFileBytes(t.tablePath);
    for (size_t n = 0; n < c.records.size(); ++n) EXPECT_EQ(RecordAt(bytes, n), c.records[n]) << n;
    EXPECT_EQ(t.header.recordCount, 3u);
    App() = AppState();
  }
}

TEST_F(BlockClipboardTest, PasteBelowTheLastRowAppendsRecordsByTheirPhysicalNumber) {
  for (int order = 0; order < 3; ++order) {  // plain, reverse, filtered
    SCOPED_TRACE(order);
    OpenTable& t = Open(Table("a.dbf", 3));
    if (order == 1) t.reverseOrder = 1;
    if (order == 2) {
      ASSERT_GT(SetFilter(t, std::string_view("NUM>1")), 0);
    }
    const int32_t last = VisibleCount(t) - 1;
    ASSERT_EQ(PasteText(t, "L1\r\nL2\r\nL3\r\n", last, 0).ok, 1);
    const std::vector<uint8_t> bytes = ReadFileBytes(t.tablePath);
    // The last row of the view: physical 0 in reverse order, else physical 2.
    EXPECT_EQ(RecordAt(bytes, order == 1 ? 0 : 2).substr(0, 7), " L1    ");
    EXPECT_EQ(RecordAt(bytes, 3), " L2" + std::string(11, ' '));
    EXPECT_EQ(RecordAt(bytes, 4), " L3" + std::string(11, ' '));
    EXPECT_EQ(RecordCountOf(bytes), 5u);
    EXPECT_EQ(bytes.size(), kHeader + 5 * kRecord + 1);
    EXPECT_EQ(bytes.back(), 0x1A);
    App() = AppState();
  }
}

TEST_F(BlockClipboardTest, CopyAndPasteKeepCyrillicTextInOemAndAnsiTables) {
  // "Мир" in 866 and in 1251.
  const std::string oem = "\x8C\xA8\xE0", ansi = "\xCC\xE8\xF0";
  for (uint8_t mark : {uint8_t(0x65), uint8_t(0xC9)}) {  // 866, 1251
    SCOPED_TRACE(int(mark));
    const std::string& stored = mark == 0x65 ? oem : ansi;
    std::string source = test::WriteTestTable(dir_.File("s.dbf"), {{"NAME", 'C', 6}}, {{{stored}}}, 0x03, mark);
    std::string target = test::WriteTestTable(dir_.File("d.dbf"), {{"NAME", 'C', 6}}, {{{"x"}}}, 0x03, mark);
    OpenTable& s = Open(source);
    ASSERT_EQ(CopyBlock(s, {0, 0, 0, 0}), 1);
    EXPECT_EQ(ClipboardGet().value_or("?"), ansi + "   \r\n");  // the clipboard holds ANSI text
    OpenTable& d = Open(target);
    ASSERT_EQ(PasteBlock(d).ok, 1);
    EXPECT_EQ(RecordText(ReadFileBytes(target), 32 + 33, 7, 0), " " + stored + "   ");
    App() = AppState();
  }
}

TEST_F(BlockClipboardTest, PasteLeavesMemoFieldsAloneAndDeleteBlanksTheBlock) {
  std::string path = test::WriteTestTable(dir_.File("m.dbf"), {{"NAME", 'C', 4}, {"NOTE", 'M', 10}, {"N", 'N', 2}},
                                          {{{"ab", "        12", "5"}}, {{"cd", "", "6"}}}, 0x83);
  OpenTable& t = Open(path);
  ASSERT_EQ(PasteText(t, "zz\tmemo\t9\r\n", 0, 0).ok, 1);
  const size_t header = 32 * 3 + 33, record = 1 + 4 + 10 + 2;
  EXPECT_EQ(RecordText(ReadFileBytes(path), header, record, 0), " zz          12 9");
  ASSERT_EQ(DeleteBlock(t, {0, 1, 0, 0}).ok, 1);
  const std::vector<uint8_t> bytes = ReadFileBytes(path);
  EXPECT_EQ(RecordText(bytes, header, record, 0), "             12 9");
  EXPECT_EQ(RecordText(bytes, header, record, 1), "               6 ");
  ASSERT_EQ(CutBlock(t, {0, 1, 2, 2}).ok, 1);
  EXPECT_EQ(ClipboardGet().value_or("?"), " 9\r\n 6\r\n");
  EXPECT_EQ(RecordText(ReadFileBytes(path), header, record, 1), std::string(record, ' '));
}

// A pasted value the field cannot hold (text in a number, a number too wide) leaves the
// field's bytes as they were and is counted; the other cells of the row are stored.
TEST_F(BlockClipboardTest, AValueTheFieldCannotHoldKeepsItsOldBytes) {
  const std::string path = Table("t.dbf", 2);
  OpenTable& t = Open(path);
  const BlockResult result = PasteText(t, "x1\tabc\tz1\r\nx2\t12345\tz2\r\n", 0, 0);
  EXPECT_EQ(result.ok, 1);
  EXPECT_EQ(result.refused, 2);
  const std::vector<uint8_t> bytes = ReadFileBytes(path);
  EXPECT_EQ(RecordAt(bytes, 0), " x1    1   z1 ");  // NUM as the fixture stored it
  EXPECT_EQ(RecordAt(bytes, 1), " x2    2   z2 ");
}

}  // namespace
}  // namespace zelt
