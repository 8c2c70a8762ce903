// Header repair: what the batch mode writes for damaged headers (and never writes for sound
// ones), checked byte by byte against the file as it was.
#include <gtest/gtest.h>

#include <ctime>

#include "table/file_io.h"
#include "table/header_repair.h"
#include "table/memo.h"
#include "table/records.h"
#include "table/records_test_tables.h"

namespace zelt {
namespace {

using namespace test;

constexpr size_t kRecordLength = kSampleRecordLength;
constexpr size_t kHeaderLength = kSampleHeaderLength;

std::string Build(const test::TempDir& dir, const std::string& name, int n, bool memo = false) {
  std::vector<FieldSpec> fields = kSampleFields;
  if (memo) fields[1] = {"NOTES", 'M', 4};  // 4 bytes wide in Visual FoxPro: the record length stays 13
  return BuildTable(dir, name, fields, SampleRecords(n), kVisualFoxPro);
}

void ExpectTodayIn(const std::vector<uint8_t>& bytes) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  EXPECT_EQ(bytes[1], (local.tm_year > 255 ? local.tm_year - 100 : local.tm_year));
  EXPECT_EQ(bytes[2], local.tm_mon + 1);
  EXPECT_EQ(bytes[3], local.tm_mday);
}

// The header says 100 records; the file holds 98 whole ones and part of a 99th.
TEST(BatchRepair, RecordCountOfATruncatedTable) {
  test::TempDir dir;
  std::string path = Build(dir, "OLD.DBF", 98);
  std::vector<uint8_t> bytes = ReadFileBytes(path);
  bytes[4] = 100;
  bytes[1] = 80, bytes[2] = 1, bytes[3] = 1;
  bytes.pop_back();  // the end byte
  for (char c : std::string("PARTI")) bytes.push_back(uint8_t(c));
  WriteFileBytes(path, bytes);

  auto table = OpenTableFile(path);
  ASSERT_TRUE(table);
  EXPECT_EQ(table->header.recordCount, 98u);
  EXPECT_EQ(table->headerErrors, kErrorRecordCount);
  table.reset();

  ASSERT_EQ(CorrectHeaderInBatch(path), 1);
  std::vector<uint8_t> after = ReadFileBytes(path);
  ASSERT_EQ(after.size(), bytes.size());
  EXPECT_EQ(LE32At(after, 4), 98u);
  ExpectTodayIn(after);
  const size_t end = kHeaderLength + 98 * kRecordLength;
  EXPECT_EQ(after[end], 0x1A);                    // over the first byte of the partial record
  EXPECT_EQ(Slice(after, end + 1, 4), "ARTI");    // its other bytes stay
  EXPECT_EQ(Slice(after, 8, end - 8), Slice(bytes, 8, end - 8));  // descriptors and records untouched
  EXPECT_EQ(CorrectHeaderInBatch(path), 0);       // sound now: nothing more is written
  EXPECT_EQ(ReadFileBytes(path), after);
}

TEST(BatchRepair, UnknownVersionBytesBecomeTheVariantsByte) {
  struct Case {
    uint8_t version;
    bool memo;
    uint8_t written;
    const char* memoExtension;
  };
  const Case cases[] = {
      {0x00, true, 0xF5, ".fpt"},
      {0x00, false, 0x03, ".dbt"},
      {0xE5, true, 0xF5, ".fpt"},
      {0xE5, false, 0x03, ".dbt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.version));
    test::TempDir dir;
    std::string path = Build(dir, "t.dbf", 3, c.memo);
    std::vector<uint8_t> bytes = ReadFileBytes(path);
    bytes[0] = c.version;
    WriteFileBytes(path, bytes);
    auto table = OpenTableFile(path);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->headerErrors, kErrorVersion);
    EXPECT_EQ(table->memoPath.substr(table->memoPath.size() - 4), c.memoExtension);
    table.reset();
    ASSERT_EQ(CorrectHeaderInBatch(path), 1);
    std::vector<uint8_t> after = ReadFileBytes(path);
    EXPECT_EQ(after[0], c.written);
    EXPECT_EQ(Slice(after, 4, after.size() - 4), Slice(bytes, 4, bytes.size() - 4));
  }
}

TEST(BatchRepair, SoundTablesAndOtherFilesAreNotWritten) {
  test::TempDir dir;
  std::string sound = Build(dir, "sound.dbf", 4);
  // A stored record length 5 bytes short is corrected silently and is no damage.
  std::string shortLength = Build(dir, "short.dbf", 4);
  std::vector<uint8_t> bytes = ReadFileBytes(shortLength);
  bytes[10] = uint8_t(kRecordLength - 5);
  WriteFileBytes(shortLength, bytes);
  std::string polygon = test::CopyFixture(dir, "fixtures/polygon.dbf");
  std::string text = dir.File("notes.dbf");
  WriteFileBytes(text, std::vector<uint8_t>(40, 'x'));

  for (const std::string& path : {sound, shortLength, polygon, text}) {
    SCOPED_TRACE(path);
    std::vector<uint8_t> before = ReadFileBytes(path);
    EXPECT_EQ(CorrectHeaderInBatch(path), 0);
    EXPECT_EQ(ReadFileBytes(path), before);
  }
  EXPECT_EQ(CorrectHeaderInBatch(dir.File("missing.dbf")), 0);
  EXPECT_EQ(CorrectHeaderInBatch(dir.path()), 0);  // a directory
}

// Descriptors are never rewritten: a table with an unknown type letter gets its header
// written (the error is reported), with the descriptor bytes as they were.
TEST(BatchRepair, UnknownFieldTypesLeaveTheDescriptorsAlone) {
  test::TempDir dir;
  std::string path = Build(dir, "t.dbf", 2);
  std::vector<uint8_t> bytes = ReadFileBytes(path);
  bytes[32 + 32 + 11] = 'X';
  WriteFileBytes(path, bytes);
  ASSERT_EQ(CorrectHeaderInBatch(path), 1);
  std::vector<uint8_t> after = ReadFileBytes(path);
  EXPECT_EQ(Slice(after, 4, after.size() - 4), Slice(bytes, 4, bytes.size() - 4));
}

TEST(HeaderRepair, CorrectedHeaderWritesTheInMemoryCorrections) {
  // Only the stored record length is wrong; header plus the stored count of records of the
  // corrected length is the file, so the correction is safe.
  test::TempDir dir;
  std::string path = Build(dir, "t.dbf", 5);
  std::vector<uint8_t> bytes = ReadFileBytes(path);
  bytes[1] = 80;
  bytes[10] = uint8_t(kRecordLength + 2);          // record length
  WriteFileBytes(path, bytes);
  auto table = OpenTableFile(path);
  table->bakEnabled = 1;
  table->headerErrors |= kErrorRecordCount;        // as if the user asked for the repair
  ASSERT_EQ(WriteCorrectedHeader(*table), 1);
  std::vector<uint8_t> after = ReadFileBytes(path);
  EXPECT_EQ(LE32At(after, 4), 5u);
  EXPECT_EQ(after[10], kRecordLength);
  EXPECT_EQ(after.size(), bytes.size());
  EXPECT_FALSE(FileExists(dir.File("t.bak")));
}

// Damaged headers the repair must leave alone: each is refused with its reason and the file
// stays byte for byte as it was (the interactive correction follows the same rule).
TEST(BatchRepair, HeadersThatDoNotDescribeTheFileAreLeftAlone) {
  struct Case {
    const char* what;
    size_t at;  // the byte damaged, 2 bytes for lengths
    uint16_t value;
    bool wide;
  };
  const Case cases[] = {
      {"header length short of the descriptors", 8, 65, true},
      {"header length 0xFFFF", 8, 0xFFFF, true},
      {"width byte of the first field", 32 + 16, 200, false},
      {"record length and count both wrong", 10, uint16_t(kRecordLength + 2), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    std::string path = Build(dir, "t.dbf", 5);
    std::vector<uint8_t> bytes = ReadFileBytes(path);
    bytes[4] = 9;  // a wrong record count as well, so the open finds damage to repair
    bytes[c.at] = uint8_t(c.value);
    if (c.wide) bytes[c.at + 1] = uint8_t(c.value >> 8);
    WriteFileBytes(path, bytes);
    const char* refusal = nullptr;
    EXPECT_EQ(CorrectHeaderInBatch(path, &refusal), 0);
    EXPECT_NE(refusal, nullptr);
    EXPECT_TRUE(ReadFileBytes(path) == bytes);
  }
}

TEST(BatchRepair, ShortHeaderLengthOpensReadOnlyAndNoWriteReachesTheRecords) {
  test::TempDir dir;
  std::string path = Build(dir, "t.dbf", 5);
  std::vector<uint8_t> bytes = ReadFileBytes(path);
  PutLE16(bytes.data() + 8, 80);  // the second descriptor runs past the header
  WriteFileBytes(path, bytes);
  auto table = OpenTableFile(path);
  ASSERT_TRUE(table);
  EXPECT_TRUE(table->headerErrors & kErrorHeaderLength);
  EXPECT_EQ(table->fieldCount, 1);
  EXPECT_TRUE(table->readOnlyFile);
  EXPECT_EQ(AppendRecord(*table, true), 0);
  EXPECT_EQ(WriteHeader(*table), 0);
  table.reset();
  EXPECT_TRUE(ReadFileBytes(path) == bytes);
}

// A damaged version byte takes the memo file actually present: a dBase III .dbt gives 0x83,
// a dBase IV one 0x8B; the memos stay readable.
TEST(BatchRepair, VersionComesFromTheMemoFileBesideTheTable) {
  struct Case {
    int variant;
    uint8_t written;
  };
  for (const Case& c : {Case{kDBase3, 0x83}, Case{kDBase4, 0x8B}}) {
    SCOPED_TRACE(c.variant);
    test::TempDir dir;
    std::string path = BuildTable(dir, "t.dbf", {{"NAME", 'C', 8}, {"NOTES", 'M', 10}}, {}, c.variant, true);
    {
      auto table = OpenTableFile(path);
      ASSERT_TRUE(table);
      BlankRecord(*table);
      ASSERT_EQ(WriteMemo(*table, 1, "remember me"), 1);
      ASSERT_EQ(AppendRecord(*table, false), 1);
    }
    std::vector<uint8_t> bytes = ReadFileBytes(path);
    bytes[0] = 0x00;
    WriteFileBytes(path, bytes);
    ASSERT_EQ(CorrectHeaderInBatch(path), 1);
    EXPECT_EQ(ReadFileBytes(path)[0], c.written);
    auto table = OpenTableFile(path);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->headerErrors, 0u);
    ASSERT_EQ(ReadRecord(*table, 0), 1);
    EXPECT_EQ(ReadMemo(*table, 1).value_or(""), "remember me");
  }
}

// A table without fields has records of one byte (the mark): its end byte is no record, so
// repairing it again and again changes nothing.
TEST(BatchRepair, TableWithoutFieldsDoesNotCountItsEndByte) {
  test::TempDir dir;
  test::TableSpec layout;
  layout.headerLength = 65;
  layout.records = {" ", " ", "*"};
  layout.recordCount = 7;
  std::string path = test::WriteTable(dir.File("t.dbf"), layout);
  auto table = OpenTableFile(path);
  ASSERT_TRUE(table);
  EXPECT_EQ(table->header.recordCount, 3u);
  table.reset();
  ASSERT_EQ(CorrectHeaderInBatch(path), 1);
  std::vector<uint8_t> once = ReadFileBytes(path);
  EXPECT_EQ(LE32At(once, 4), 3u);
  EXPECT_EQ(once.size(), 65u + 3 + 1);
  // A table without fields always counts as damaged, so the header is written again, but
  // with the same count and nothing added.
  CorrectHeaderInBatch(path);
  std::vector<uint8_t> twice = ReadFileBytes(path);
  EXPECT_EQ(LE32At(twice, 4), 3u);
  EXPECT_EQ(twice.size(), once.size());
}

}  // namespace
}  // namespace zelt
