// Memo files in the dBase III, dBase IV and FoxPro layouts: texts written and read back
// on the bytes of the file, block counts at the block-size edges, version bytes without
// memo access, and damaged memo files that must read as no memo without harm.
#include <gtest/gtest.h>

#include <cstring>

#include "table/file_io.h"
#include "table/memo.h"
#include "table/records.h"
#include "table/records_test_tables.h"

namespace zelt {
namespace {

using namespace test;

uint32_t BE32At(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | uint32_t(b[at + 3]);
}

// A one-record table "NAME C 4, NOTES M" of the variant, with an empty memo file.
struct MemoTable {
  MemoTable(int variant, int blockSize = 0, const std::string& name = "m.dbf") {
    path = BuildTable(dir, name, {{"NAME", 'C', 4}, {"NOTES", 'M', 10}}, {}, variant, true, blockSize);
    table = OpenTableFile(path);
    EXPECT_TRUE(table);
    BlankRecord(*table);
  }
  std::vector<uint8_t> Memo() const { return ReadFileBytes(table->memoPath); }
  std::string Field() const { return Slice(table->recordBuffer, 5, size_t(FieldWidth(*table, 1))); }
  test::TempDir dir;
  std::string path;
  std::unique_ptr<OpenTable> table;
};

std::string Text(size_t length, char seed = 'a') {
  std::string s;
  for (size_t i = 0; i < length; ++i) s += char(seed + i % 26);
  return s;
}

TEST(MemoDBase3, TextsAtTheBlockEdgesTakeOneOrTwoBlocks) {
  MemoTable m(kDBase3);
  ASSERT_EQ(m.table->header.version, 0x83);
  struct Case {
    size_t length;
    uint32_t block;      // where it goes
    uint32_t nextFree;   // afterwards
  };
  const Case cases[] = {{511, 1, 2}, {512, 2, 4}, {513, 4, 6}, {1, 6, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    std::string text = Text(c.length);
    ASSERT_EQ(WriteMemo(*m.table, 1, text), 1);
    EXPECT_EQ(m.Field(), Pad("", 10 - std::to_string(c.block).size()) + std::to_string(c.block));
    std::vector<uint8_t> memo = ReadFileBytes(m.table->memoPath);
    EXPECT_EQ(LE32At(memo, 0), c.nextFree);
    EXPECT_EQ(Slice(memo, c.block * 512, c.length + 1), text + "\x1A");
    EXPECT_EQ(ReadMemo(*m.table, 1), text);
  }
}

TEST(MemoDBase3, ATextWithoutEndByteIsCutAt65535Bytes) {
  MemoTable m(kDBase3);
  std::vector<uint8_t> memo = m.Memo();
  memo.resize(512);
  std::string body = Text(70000);
  memo.insert(memo.end(), body.begin(), body.end());
  WriteFileBytes(m.table->memoPath, memo);
  SetFieldRaw(*m.table, 1, "         1", 10);
  EXPECT_EQ(ReadMemo(*m.table, 1), body.substr(0, 65535));
  // A text ending at the end of the file without an end byte reads up to there.
  memo.resize(512 + 300);
  WriteFileBytes(m.table->memoPath, memo);
  EXPECT_EQ(ReadMemo(*m.table, 1), body.substr(0, 300));
}

TEST(MemoFoxPro, FiftySixBytesFitOneBlockOfSixtyFour) {
  MemoTable m(kFoxPro, 64);
  ASSERT_EQ(m.table->header.version, 0xF5);
  std::vector<uint8_t> memo = m.Memo();
  ASSERT_EQ(memo.size(), 512u);
  EXPECT_EQ(BE32At(memo, 0), 8u);
  EXPECT_EQ(memo[6], 0x00);
  EXPECT_EQ(memo[7], 0x40);
  EXPECT_EQ(MemoBlockSize(*m.table), 64);

  ASSERT_EQ(WriteMemo(*m.table, 1, Text(56)), 1);
  EXPECT_EQ(m.Field(), "         8");
  ASSERT_EQ(WriteMemo(*m.table, 1, Text(57, 'A')), 1);
  EXPECT_EQ(m.Field(), "         9");
  ASSERT_EQ(WriteMemo(*m.table, 1, "x"), 1);
  EXPECT_EQ(m.Field(), "        11");
  memo = m.Memo();
  EXPECT_EQ(BE32At(memo, 0), 12u);
  EXPECT_EQ(BE32At(memo, 8 * 64), 1u);   // type: text
  EXPECT_EQ(BE32At(memo, 8 * 64 + 4), 56u);
  EXPECT_EQ(Slice(memo, 8 * 64 + 8, 56), Text(56));
  EXPECT_EQ(BE32At(memo, 9 * 64 + 4), 57u);
  SetFieldRaw(*m.table, 1, "         9", 10);
  EXPECT_EQ(ReadMemo(*m.table, 1), Text(57, 'A'));
}

TEST(MemoFoxPro, BlockTypesDecideWhatReads) {
  MemoTable m(kFoxPro, 64);
  ASSERT_EQ(WriteMemo(*m.table, 1, "picture?"), 1);
  std::vector<uint8_t> memo = m.Memo();
  struct Case {
    uint8_t type;
    bool reads;
  };
  for (Case c : {Case{0, false}, Case{1, true}, Case{2, true}, Case{3, false}}) {
    SCOPED_TRACE(int(c.type));
    memo[8 * 64 + 3] = c.type;
    WriteFileBytes(m.table->memoPath, memo);
    EXPECT_EQ(ReadMemo(*m.table, 1).has_value(), c.reads);
  }
}

TEST(MemoVisualFoxPro, BlockNumbersAreFourBinaryBytes) {
  MemoTable m(kVisualFoxPro, 32);
  ASSERT_EQ(m.table->header.version, 0x30);
  ASSERT_EQ(FieldWidth(*m.table, 1), 4);
  ASSERT_EQ(WriteMemo(*m.table, 1, "first"), 1);
  ASSERT_EQ(WriteMemo(*m.table, 1, "second"), 1);
  EXPECT_EQ(m.Field(), std::string("\x11\x00\x00\x00", 4));  // 512/32 = 16, then 17
  EXPECT_EQ(ReadMemo(*m.table, 1), "second");
  ASSERT_EQ(AppendRecord(*m.table, false), 1);
  auto reopened = OpenTableFile(m.path);
  ASSERT_EQ(ReadRecord(*reopened, 0), 1);
  EXPECT_EQ(ReadMemo(*reopened, 1), "second");
}

TEST(MemoDBase4, BlockHeaderCountsItsOwnEightBytes) {
  MemoTable m(kDBase4, 64);
  ASSERT_EQ(m.table->header.version, 0x8B);
  EXPECT_EQ(MemoBlockSize(*m.table), 64);
  ASSERT_EQ(WriteMemo(*m.table, 1, Text(56)), 1);  // 64 bytes with the block header
  ASSERT_EQ(WriteMemo(*m.table, 1, "hello"), 1);
  EXPECT_EQ(m.Field(), "         9");
  std::vector<uint8_t> memo = m.Memo();
  EXPECT_EQ(LE32At(memo, 0), 10u);
  EXPECT_EQ(Slice(memo, 8 * 64, 8), std::string("\xFF\xFF\x08\x00\x40\x00\x00\x00", 8));
  EXPECT_EQ(Slice(memo, 9 * 64, 13), std::string("\xFF\xFF\x08\x00\x0D\x00\x00\x00hello", 13));
  EXPECT_EQ(ReadMemo(*m.table, 1), "hello");
}

TEST(MemoFixtures, MemosWrittenByOtherProgramsRead) {
  struct Case {
    const char* table;
    const char* memo;
    const char* field;
    int32_t row;
    std::string start;
  };
  const Case cases[] = {
      {"dbase_83.dbf", "dbase_83.dbt", "DESC", 0, "Our Original assortment...a little taste of heaven for every"},
      {"dbase_8b.dbf", "dbase_8b.dbt", "MEMO", 0, "First memo\r\n"},
      {"dbase_8b.dbf", "dbase_8b.dbt", "MEMO", 1, "Second memo"},  // the block length ends before the newline
      {"dbase_30.dbf", "dbase_30.fpt", "CLASSES", 0, "Domestic Life\r\nWeddings\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    test::TempDir dir;
    auto table = OpenTableFile(test::CopyFixture(dir, std::string("fixtures/") + c.table));
    test::CopyFixture(dir, std::string("fixtures/") + c.memo);
    ASSERT_TRUE(table);
    int field = FieldIndexByName(*table, c.field);
    ASSERT_GE(field, 0);
    ASSERT_EQ(ReadRecord(*table, c.row), 1);
    std::optional<std::string> text = ReadMemo(*table, field);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->substr(0, c.start.size()), c.start);
  }
}

TEST(MemoAccess, VersionsWithoutMemoAccessNeverReadOrWrite) {
  for (uint8_t version : {0x31, 0x02, 0x43, 0x63, 0xCB, 0xE5, 0x32}) {
    SCOPED_TRACE(int(version));
    MemoTable m(kFoxPro, 64);
    ASSERT_EQ(WriteMemo(*m.table, 1, "text"), 1);
    std::vector<uint8_t> memo = m.Memo();
    std::string field = m.Field();
    m.table->header.version = version;
    EXPECT_FALSE(ReadMemo(*m.table, 1));
    EXPECT_EQ(WriteMemo(*m.table, 1, "other"), 0);
    EXPECT_EQ(m.Field(), field);
    EXPECT_EQ(m.Memo(), memo);
    EXPECT_EQ(MemoBlockSize(*m.table), 0);
  }
}

TEST(MemoAccess, EmptyTextsAndEmptyFieldsStoreAndReadNothing) {
  MemoTable m(kDBase3);
  std::vector<uint8_t> memo = m.Memo();
  EXPECT_EQ(WriteMemo(*m.table, 1, ""), 0);
  EXPECT_EQ(m.Field(), Pad("", 10));
  EXPECT_EQ(m.Memo(), memo);
  EXPECT_FALSE(ReadMemo(*m.table, 1));  // blank block number
  SetFieldRaw(*m.table, 1, "         0", 10);
  EXPECT_FALSE(ReadMemo(*m.table, 1));
}

TEST(MemoAccess, BlockNumberTextIsReadAsADecimalNumber) {
  MemoTable m(kDBase3);
  ASSERT_EQ(WriteMemo(*m.table, 1, "one"), 1);
  ASSERT_EQ(WriteMemo(*m.table, 1, "two"), 1);
  for (const char* field : {"         2", "2         ", "   2.9    ", "+2"}) {
    SCOPED_TRACE(field);
    BlankField(*m.table, 1);
    SetFieldRaw(*m.table, 1, field, std::strlen(field));
    EXPECT_EQ(ReadMemo(*m.table, 1), "two");
  }
  for (const char* field : {"        -1", "abc", "1e300", "nan"}) {
    SCOPED_TRACE(field);
    BlankField(*m.table, 1);
    SetFieldRaw(*m.table, 1, field, std::strlen(field));
    EXPECT_FALSE(ReadMemo(*m.table, 1));
  }
}

TEST(MemoAccess, MissingMemoFileAndMemoFileOfAnyLetterCase) {
  test::TempDir dir;
  std::string path = BuildTable(dir, "UP.DBF", {{"NOTES", 'M', 10}}, {}, kDBase3, true);
  ASSERT_TRUE(FileExists(dir.File("UP.DBT")));
  ASSERT_EQ(::rename(dir.File("UP.DBT").c_str(), dir.File("up.dbt").c_str()), 0);
  auto table = OpenTableFile(path);
  ASSERT_EQ(WriteMemo(*table, 0, "found"), 1);
  EXPECT_EQ(ReadMemo(*table, 0), "found");
  ::unlink(dir.File("up.dbt").c_str());
  EXPECT_FALSE(ReadMemo(*table, 0));
  EXPECT_EQ(WriteMemo(*table, 0, "lost"), 0);
  EXPECT_EQ(MemoBlockSize(*table), 0);
}

TEST(MemoAccess, MemoBlockSizeOfEachLayout) {
  struct Case {
    int variant;
    int blockSize;
    int expected;
  };
  for (Case c : {Case{kDBase3, 0, 512}, Case{kDBase4, 1024, 1024}, Case{kFoxPro, 64, 64}, Case{kVisualFoxPro, 0, 512}}) {
    SCOPED_TRACE(c.variant);
    MemoTable m(c.variant, c.blockSize);
    EXPECT_EQ(MemoBlockSize(*m.table), c.expected);
    if (c.variant != kDBase3) {
      WriteFileBytes(m.table->memoPath, {0, 0, 0, 1});  // header too short to read
      EXPECT_EQ(MemoBlockSize(*m.table), 256);
    }
  }
}

// Damaged memo files: whatever the header or block header says, the read stays within
// the file and never divides by a zero block size. A length running past the end of the
// file gives the bytes that are there; the other damage gives no memo.
TEST(MemoDamage, ImpossibleSizesAndPointersReadSafely) {
  struct Case {
    const char* what;
    int variant;
    size_t patchAt;
    std::vector<uint8_t> bytes;
    std::optional<std::string> reads;
  };
  // Memo "hello" at block 8 (block size 64) in a 512-byte header area; the file ends
  // right after it.
  const size_t block = 8 * 64;
  const Case cases[] = {
      {"FoxPro block size 0", kFoxPro, 6, {0, 0}, std::nullopt},
      {"FoxPro length beyond the end", kFoxPro, block + 4, {0, 0, 0, 6}, "hello"},
      {"FoxPro huge length", kFoxPro, block + 4, {0xFF, 0xFF, 0xFF, 0xF0}, "hello"},
      {"FoxPro block size pointing past the end", kFoxPro, 6, {0x40, 0x00}, std::nullopt},
      {"dBase IV block size 0", kDBase4, 20, {0, 0}, std::nullopt},
      {"dBase IV huge length", kDBase4, block + 4, {0xF0, 0xFF, 0xFF, 0xFF}, "hello"},
      {"dBase IV length beyond the end", kDBase4, block + 4, {14, 0, 0, 0}, "hello"},
      {"dBase IV length cut inside the text", kDBase4, block + 4, {11, 0, 0, 0}, "hel"},
      {"dBase IV length below its header", kDBase4, block + 4, {7, 0, 0, 0}, std::nullopt},
      {"dBase IV wrong marker", kDBase4, block, {0xFF, 0xFF, 0x08, 0x08}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoTable m(c.variant, 64);
    ASSERT_EQ(WriteMemo(*m.table, 1, "hello"), 1);
    ASSERT_EQ(ReadMemo(*m.table, 1), "hello");
    std::vector<uint8_t> memo = m.Memo();
    ASSERT_EQ(memo.size(), block + 8 + 5);
    std::copy(c.bytes.begin(), c.bytes.end(), memo.begin() + ptrdiff_t(c.patchAt));
    WriteFileBytes(m.table->memoPath, memo);
    EXPECT_EQ(ReadMemo(*m.table, 1), c.reads);
    EXPECT_EQ(m.Memo(), memo);
  }
}

TEST(MemoDamage, BlockNumbersBeyondTheEndReadAsNoMemo) {
  for (int variant : {kDBase3, kDBase4, kFoxPro}) {
    SCOPED_TRACE(variant);
    MemoTable m(variant);
    ASSERT_EQ(WriteMemo(*m.table, 1, "x"), 1);
    for (const char* n : {"         2", "    999999", "9999999999"}) {
      SetFieldRaw(*m.table, 1, n, 10);
      EXPECT_FALSE(ReadMemo(*m.table, 1));
    }
  }
}

TEST(MemoDamage, WritesWithABlockSizeOfZeroStoreNothing) {
  for (int variant : {kDBase4, kFoxPro}) {
    SCOPED_TRACE(variant);
    MemoTable m(variant, 64);
    std::vector<uint8_t> memo = m.Memo();
    std::fill(memo.begin(), memo.end(), 0);
    WriteFileBytes(m.table->memoPath, memo);
    EXPECT_EQ(WriteMemo(*m.table, 1, "text"), 0);
    EXPECT_EQ(m.Memo(), memo);
    EXPECT_EQ(m.Field(), Pad("", 10));
  }
}

// A next-free block number inside the header area would overwrite the header: the text
// goes after the end of the file instead, and the header keeps its block size.
TEST(MemoDamage, NextFreeBlockInsideTheHeaderAreaWritesAtTheEnd) {
  struct Case {
    const char* what;
    int variant;
    uint32_t nextFree;
    uint32_t expected;  // block number given to the new text
  };
  const Case cases[] = {
      {"dBase III next free 0", kDBase3, 0, 3},
      {"FoxPro next free 0", kFoxPro, 0, 18},
      {"FoxPro next free 3 of 8 header blocks", kFoxPro, 3, 18},
      {"dBase IV next free 7 of 8 header blocks", kDBase4, 7, 18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoTable m(c.variant, 64);
    ASSERT_EQ(WriteMemo(*m.table, 1, Text(600)), 1);  // the file ends inside the memo's last block
    std::vector<uint8_t> memo = m.Memo();
    if (c.variant == kFoxPro) {
      memo[0] = uint8_t(c.nextFree >> 24), memo[1] = uint8_t(c.nextFree >> 16);
      memo[2] = uint8_t(c.nextFree >> 8), memo[3] = uint8_t(c.nextFree);
    } else {
      for (int i = 0; i < 4; ++i) memo[size_t(i)] = uint8_t(c.nextFree >> (8 * i));
    }
    WriteFileBytes(m.table->memoPath, memo);
    ASSERT_EQ(WriteMemo(*m.table, 1, "after"), 1);
    EXPECT_EQ(m.Field(), Pad("", 10 - std::to_string(c.expected).size()) + std::to_string(c.expected));
    EXPECT_EQ(ReadMemo(*m.table, 1), "after");
    std::vector<uint8_t> now = m.Memo();
    EXPECT_EQ(Slice(now, 4, memo.size() - 4), Slice(memo, 4, memo.size() - 4));  // header and old text intact
    EXPECT_EQ(MemoBlockSize(*m.table), c.variant == kDBase3 ? 512 : 64);
  }
}

TEST(MemoAccess, BlockNumberThatDoesNotFitTheFieldIsAFailure) {
  test::TempDir dir;
  std::string path = BuildTable(dir, "n.dbf", {{"NOTES", 'M', 10}}, {}, kDBase3, true);
  std::vector<uint8_t> bytes = ReadFileBytes(path);
  bytes[32 + 16] = 1;  // the memo field becomes one character wide
  WriteFileBytes(path, bytes);
  auto table = OpenTableFile(path);
  ASSERT_EQ(FieldWidth(*table, 0), 1);
  std::vector<uint8_t> memo = ReadFileBytes(table->memoPath);
  memo[0] = 10;  // next free block 10 needs two digits
  WriteFileBytes(table->memoPath, memo);
  BlankRecord(*table);
  const uint8_t blank = table->recordBuffer[1];
  EXPECT_EQ(WriteMemo(*table, 0, "lost?"), 0);
  EXPECT_EQ(table->recordBuffer[1], blank);
}

}  // namespace
}  // namespace zelt
