// Append from a table and from text: fields by name, values that do not fit counted, line
// ends, SDF widths, delimiters, UTF-8 text, missing and encoded sources, failed writes.
#include <gtest/gtest.h>

#include <fstream>

#include "export/append_from.h"
#include "support/browse_tables.h"
#include "support/temp_dir.h"
#include "table/cipher.h"
#include "table/file_io.h"
#include "table/records.h"
#include "table/table_file.h"

namespace zelt {
namespace {

using test::TempDir;
using test::TestField;
using test::TestRecord;

// Record n of the table as text, deletion mark first (read through the engine's hooks).
std::string RecordOf(OpenTable& table, int32_t n) {
  if (!ReadRecord(table, n)) return "<unreadable>";
  return std::string(table.recordBuffer.begin(), table.recordBuffer.begin() + table.header.recordLength);
}

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// NAME C(5), AMOUNT N(6,2), DAY D.
// A record of that table as stored: the texts padded to the widths (AMOUNT right-aligned).
std::string Row(const std::string& name, const std::string& amount = "", const std::string& day = "") {
  std::string r = " " + name;
  r.resize(6, ' ');
  r += std::string(6 - std::min<size_t>(6, amount.size()), ' ') + amount;
  r += day;
  r.resize(20, ' ');
  return r;
}

const std::vector<TestField> kTarget = {{"NAME", 'C', 5}, {"AMOUNT", 'N', 6, 2}, {"DAY", 'D', 8}};

TEST(AppendFromTable, FillsFieldsByNameAndCountsValuesThatDoNotFit) {
  TempDir dir;
  const std::string source = test::WriteTestTable(
      dir.File("src.dbf"), {{"amount", 'N', 9, 1}, {"OTHER", 'C', 3}, {"name", 'C', 8}, {"DAY", 'D', 8}},
      {{{"     12.5", "x", "ann", "20021231"}}, {{"123456789", "y", "toolong!", "        "}},
       {{"", "z", "bob", "20020101"}, true}});
  const std::string target = test::WriteTestTable(dir.File("dst.dbf"), kTarget, {{{"first", "1.00", "20000101"}}});
  std::unique_ptr<OpenTable> t = OpenTableFile(target);
  ASSERT_TRUE(t);
  t->dateFormat = 0;
  const AppendResult r = AppendFromTable(*t, source);
  EXPECT_EQ(r.status, AppendStatus::kDone);
  EXPECT_EQ(r.appended, 3);
  EXPECT_EQ(r.misfits, 2);  // "toolong!" in NAME(5), 123456789 in AMOUNT(6,2)
  EXPECT_EQ(AppendResultMessage(r), "3 records appended; 2 values did not fit");
  EXPECT_EQ(t->header.recordCount, 4u);
  EXPECT_EQ(RecordOf(*t, 1), " ann   12.5020021231");
  EXPECT_EQ(RecordOf(*t, 2), " toolo" + std::string(14, ' '));  // no stale bytes: the misfit number stays blank
  // The deletion mark is not taken over: appended records are live.
  EXPECT_EQ(RecordOf(*t, 3), " bob        20020101");
  const std::vector<uint8_t> bytes = test::ReadFileBytes(target);
  EXPECT_EQ(bytes.size(), size_t(32 * 3 + 33 + 4 * 20 + 1));
  EXPECT_EQ(bytes.back(), 0x1A);
}

TEST(AppendFromTable, ANumericSourceGivesACharacterFieldItsTrimmedText) {
  TempDir dir;
  const std::string source = test::WriteTestTable(dir.File("s.dbf"), {{"AMOUNT", 'N', 8, 2}}, {{{"   12.50"}}});
  const std::string target = test::WriteTestTable(dir.File("t.dbf"), {{"AMOUNT", 'C', 10}}, {});
  std::unique_ptr<OpenTable> t = OpenTableFile(target);
  ASSERT_EQ(AppendFromTable(*t, source).status, AppendStatus::kDone);
  EXPECT_EQ(RecordOf(*t, 0), " 12.50     ");
}

TEST(AppendFromTable, MissingSourcesAndAnEncodedSelfAreRefused) {
  TempDir dir;
  const std::string target = test::WriteTestTable(dir.File("t.dbf"), kTarget, {{{"a", "1", "20000101"}}});
  std::unique_ptr<OpenTable> t = OpenTableFile(target);
  const AppendResult missing = AppendFromTable(*t, dir.File("none.dbf"));
  EXPECT_EQ(missing.status, AppendStatus::kCannotOpen);
  EXPECT_EQ(AppendResultMessage(missing), "Cannot open file");
  EXPECT_EQ(AppendFromText(*t, dir.File("none.txt"), {}).status, AppendStatus::kCannotOpen);
  // Itself: the records present at the start are appended once.
  ASSERT_EQ(AppendFromTable(*t, target).appended, 1);
  ASSERT_EQ(AppendFromTable(*t, target).appended, 2);
  EXPECT_EQ(t->header.recordCount, 4u);
  const std::vector<uint8_t> before = test::ReadFileBytes(target);
  ASSERT_EQ(EncodeTableRecords(*t, "pw").ok, 1);
  SetPassword(*t, "pw");
  EXPECT_EQ(AppendFromTable(*t, target).status, AppendStatus::kSourceEncoded);
  EXPECT_EQ(t->header.recordCount, 4u);
}

TEST(AppendFromTable, RecordsOfAnEncodedTargetAreStoredEncoded) {
  TempDir dir;
  const std::string source = test::WriteTestTable(dir.File("s.dbf"), kTarget, {{{"abc", "2", "20010203"}}});
  const std::string target = test::WriteTestTable(dir.File("t.dbf"), kTarget, {});
  std::unique_ptr<OpenTable> t = OpenTableFile(target);
  SetPassword(*t, "pw");
  ASSERT_EQ(AppendFromTable(*t, source).appended, 1);
  EXPECT_EQ(RecordOf(*t, 0), " abc    2.0020010203");
  ClearPassword(*t);
  EXPECT_NE(RecordOf(*t, 0), " abc    2.0020010203");
}

TEST(AppendFromText, LinesBecomeRecords) {
  struct Case {
    const char* name;
    std::string text;
    AppendFromSettings settings;
    std::vector<std::string> records;
    int64_t misfits;
  };
  const std::string longName = std::string(100000, 'L');
  AppendFromSettings sdf;
  sdf.sdf = true;
  AppendFromSettings semicolon;
  semicolon.delimiters = ";,";
  AppendFromSettings blanks;
  blanks.ignoreBlanks = true;
  const Case cases[] = {
      {"CR LF and LF", "ann,1.5,20020131\r\nbob,2,20020201\nend,3", {},
       {Row("ann", "1.50", "20020131"), Row("bob", "2.00", "20020201"), Row("end", "3.00")}, 0},
      {"header line", "NAME,AMOUNT,DAY\r\nann,1,20020101\r\n", {}, {Row("NAME"), Row("ann", "1.00", "20020101")}, 2},
      {"long line", longName + ",7\r\n", {}, {Row("LLLLL", "7.00")}, 1},
      {"delimiter set", "A;B;C\r\nA;;20020101,x\r\n", semicolon, {Row("A"), Row("A", "", "20020101")}, 2},
      {"ignore blanks", "   X,  4\r\n", blanks, {Row("X", "4.00")}, 0},
      {"blanks kept", "   X\r\n", {}, {Row("   X")}, 0},
      {"SDF", "ann    1.5020020131\r\nbo\r\n", sdf, {Row("ann", "1.50", "20020131"), Row("bo")}, 0},
      {"end of file mark", "a,1\r\n\x1A" "b,2\r\n", {}, {Row("a", "1.00")}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string target = test::WriteTestTable(dir.File("t.dbf"), kTarget, {});
    WriteText(dir.File("in.txt"), c.text);
    std::unique_ptr<OpenTable> t = OpenTableFile(target);
    t->dateFormat = 0;
    const AppendResult r = AppendFromText(*t, dir.File("in.txt"), c.settings);
    EXPECT_EQ(r.status, AppendStatus::kDone);
    EXPECT_EQ(r.misfits, c.misfits);
    ASSERT_EQ(t->header.recordCount, c.records.size());
    for (size_t n = 0; n < c.records.size(); ++n) EXPECT_EQ(RecordOf(*t, int32_t(n)), c.records[n]) << n;
  }
}

TEST(AppendFromText, Utf8TextIsConvertedIntoTheTablesPage) {
  TempDir dir;
  // Code page 866 (mark 0x65) and 1251 (mark 0xC9): "Мир" in UTF-8 becomes each page's bytes.
  for (auto [mark, expected] : {std::pair<uint8_t, std::string>{0x65, "\x8C\xA8\xE0"}, {0xC9, "\xCC\xE8\xF0"}}) {
    const std::string target = test::WriteTestTable(dir.File("t.dbf"), {{"NAME", 'C', 5}}, {}, 0x03, mark);
    WriteText(dir.File("in.txt"), "\xD0\x9C\xD0\xB8\xD1\x80\r\n");
    std::unique_ptr<OpenTable> t = OpenTableFile(target);
    t->ansiText = mark == 0xC9;
    ASSERT_EQ(AppendFromText(*t, dir.File("in.txt"), {}).appended, 1);
    EXPECT_EQ(RecordOf(*t, 0), " " + expected + "  ");
  }
}

TEST(AppendFrom, AFailedWriteStopsAndNamesTheRecordReached) {
  TempDir dir;
  const std::string target = test::WriteTestTable(dir.File("t.dbf"), kTarget, {});
  std::string text;
  for (int i = 0; i < 100000; ++i) text += "n" + std::to_string(i % 10) + ",1\n";
  WriteText(dir.File("in.txt"), text);
  std::unique_ptr<OpenTable> t = OpenTableFile(target);
  const off_t before = FileSize(t->tableFile);
  FileFault fault;
  fault.writeBytesLeft = 20 * 60000 + 7;  // the first block of records (about 52,000) fits
  SetFileFault(fault);
  const AppendResult r = AppendFromText(*t, dir.File("in.txt"), {});
  ClearFileFault();
  EXPECT_EQ(r.status, AppendStatus::kFailed);
  EXPECT_GT(r.appended, 0);
  EXPECT_LT(r.appended, 100000);
  // The file is cut after the last record written whole (the full disk refuses even the end
  // mark); the count in memory says the same, and the next header write stores it.
  EXPECT_EQ(FileSize(t->tableFile), before - 1 + off_t(r.appended) * 20);
  EXPECT_EQ(int64_t(t->header.recordCount), r.appended);
  ASSERT_EQ(WriteHeader(*t), 1);
  std::unique_ptr<OpenTable> again = OpenTableFile(target);
  EXPECT_EQ(int64_t(again->header.recordCount), r.appended);
  EXPECT_EQ(again->headerErrors, 0u);
  EXPECT_NE(AppendResultMessage(r).find("Append stopped"), std::string::npos);
}

TEST(AppendFrom, TableNamesEndInDbf) {
  EXPECT_TRUE(IsTableFileName("a.DBF"));
  EXPECT_TRUE(IsTableFileName("/x/y.dbf"));
  EXPECT_FALSE(IsTableFileName(".dbf"));
  EXPECT_FALSE(IsTableFileName("a.csv"));
}

}  // namespace
}  // namespace zelt
