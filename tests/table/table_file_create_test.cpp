// Creating table and memo files: the bytes of the new header and descriptors, the widths
// forced per type and variant, the version byte, and the empty memo file of each layout.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

#include "support/temp_dir.h"
#include "table/file_io.h"
#include "table/table_file.h"

namespace zelt {
namespace {

using test::ReadFileBytes;
using test::TempDir;

constexpr int kNoVariant = 7;  // any value outside 0..4

TEST(CreateTableFile, HeaderAndDescriptorBytes) {
  TempDir dir;
  std::vector<FieldDescriptor> fields = {MakeFieldDescriptor("NAME", 'C', 300), MakeFieldDescriptor("QTY", 'N', 7),
                                         MakeFieldDescriptor("DAY", 'D', 3)};
  fields[1].decimals = 2;
  fields[1].displacement = {9, 9, 0xAB, 0xCD};  // bytes 14-15 are written as supplied
  fields[2].reserved[0] = 0x5A;                  // so are bytes 18-31
  ASSERT_EQ(CreateTableFile(dir.File("t.dbf"), fields, kDBase3, 0, true), 1);

  std::vector<uint8_t> b = ReadFileBytes(dir.File("t.dbf"));
  ASSERT_EQ(b.size(), 32u + 3 * 32 + 1);  // no records, no 0x1A, no backlink
  EXPECT_EQ(b[0], 0x03);                  // no memo-like field
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  EXPECT_EQ(b[1], local.tm_year);
  EXPECT_EQ(b[2], local.tm_mon + 1);
  EXPECT_EQ(b[3], local.tm_mday);
  EXPECT_EQ(GetLE32(&b[4]), 0u);
  EXPECT_EQ(GetLE16(&b[8]), 129);
  EXPECT_EQ(GetLE16(&b[10]), 1 + 300 + 7 + 8);
  for (int i = 12; i < 32; ++i) EXPECT_EQ(b[size_t(i)], 0) << i;
  EXPECT_EQ(b.back(), 0x0D);

  const uint8_t* d0 = &b[32];
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(d0)), "NAME");
  EXPECT_EQ(d0[11], 'C');
  EXPECT_EQ(GetLE16(d0 + 12), 1);
  EXPECT_EQ(d0[16], 300 & 0xFF);
  EXPECT_EQ(d0[17], 1);
  const uint8_t* d1 = &b[64];
  EXPECT_EQ(GetLE16(d1 + 12), 301);
  EXPECT_EQ(d1[14], 0xAB);
  EXPECT_EQ(d1[15], 0xCD);
  EXPECT_EQ(d1[16], 7);
  EXPECT_EQ(d1[17], 2);
  const uint8_t* d2 = &b[96];
  EXPECT_EQ(GetLE16(d2 + 12), 308);
  EXPECT_EQ(d2[16], 8);
  EXPECT_EQ(d2[18], 0x5A);
  // The caller's descriptors carry the forced widths and offsets too.
  EXPECT_EQ(fields[2].width, 8);
  EXPECT_EQ(fields[2].Offset(), 308);
  EXPECT_FALSE(std::filesystem::exists(dir.File("t.dbt")));

  auto table = OpenTableFile(dir.File("t.dbf"));
  ASSERT_TRUE(table);
  EXPECT_EQ(table->headerErrors, 0u);
  EXPECT_EQ(table->fieldCount, 3);
  EXPECT_EQ(FieldWidth(*table, 0), 300);
  EXPECT_EQ(table->header.recordCount, 0u);
}

TEST(CreateTableFile, WidthsForcedByTypeAndVariant) {
  struct Case {
    char type;
    int width;  // 16-bit width given
    int variant;
    int widthByte;
    int decimals;
  };
  const Case cases[] = {
      {'D', 3, kDBase3, 8, 0},         {'D', 8, kVisualFoxPro, 8, 0},   {'Y', 2, kVisualFoxPro, 8, 0},
      {'I', 9, kVisualFoxPro, 4, 0},   {'L', 5, kFoxPro, 1, 0},         {'C', 65000, kDBase3, 65000 & 0xFF, 65000 >> 8},
      {'N', 12, kDBase4, 12, 0},       {'F', 20, kDBase4, 20, 0},       {'0', 3, kVisualFoxPro, 3, 0},
      // M and G: 4 in Visual FoxPro tables, 10 elsewhere.
      {'M', 4, kDBase3, 10, 0},        {'M', 10, kVisualFoxPro, 4, 0},  {'M', 300, kFoxPro, 10, 0},
      {'G', 1, kDBase4, 10, 0},        {'G', 10, kVisualFoxPro, 4, 0},
      // T: 14 kept; otherwise 8 in Visual FoxPro tables and 14 elsewhere.
      {'T', 14, kVisualFoxPro, 14, 0}, {'T', 8, kVisualFoxPro, 8, 0},   {'T', 20, kVisualFoxPro, 8, 0},
      {'T', 8, kDBase3, 14, 0},        {'T', 14, kFoxPro, 14, 0},
      // B: 16-bit 8 or 10 kept; otherwise 10 in dBase IV tables and a width byte of 8 elsewhere.
      {'B', 8, kDBase3, 8, 0},         {'B', 10, kFoxPro, 10, 0},       {'B', 10, kVisualFoxPro, 10, 0},
      {'B', 4, kDBase4, 10, 0},        {'B', 300, kDBase4, 10, 0},      {'B', 4, kVisualFoxPro, 8, 0},
      {'B', 4, kDBase3, 8, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << c.width << " variant " << c.variant);
    TempDir dir;
    std::vector<FieldDescriptor> fields = {MakeFieldDescriptor("ID", 'N', 5), MakeFieldDescriptor("F", c.type, c.width)};
    ASSERT_EQ(CreateTableFile(dir.File("t.dbf"), fields, c.variant, 0, false), 1);
    std::vector<uint8_t> b = ReadFileBytes(dir.File("t.dbf"));
    ASSERT_EQ(b.size(), 32u + 64 + 1);
    EXPECT_EQ(b[64 + 16], c.widthByte);
    EXPECT_EQ(b[64 + 17], c.decimals);
    int width = c.type == 'C' ? c.widthByte | (c.decimals << 8) : c.widthByte;
    EXPECT_EQ(GetLE16(&b[10]), 1 + 5 + width);
  }
}

TEST(CreateTableFile, VersionByteAndMemoFilePerVariant) {
  struct Case {
    int variant;
    std::vector<FieldDescriptor> fields;
    uint8_t version;
    const char* memoName;  // "" when none is created
  };
  const FieldDescriptor text = MakeFieldDescriptor("TEXT", 'C', 10);
  const FieldDescriptor memo = MakeFieldDescriptor("NOTE", 'M', 10);
  const FieldDescriptor general = MakeFieldDescriptor("PIC", 'G', 10);
  const FieldDescriptor binaryMemo = MakeFieldDescriptor("BIN", 'B', 10);
  const FieldDescriptor binaryOdd = MakeFieldDescriptor("BIN", 'B', 3);
  const FieldDescriptor number = MakeFieldDescriptor("N", 'N', 4);
  const Case cases[] = {
      {kDBase3, {text, memo}, 0x83, "t.dbt"},
      {kFoxPro, {text, memo}, 0xF5, "t.fpt"},
      {kDBase4, {text, memo}, 0x8B, "t.dbt"},
      {kVisualFoxPro, {text, memo}, 0x30, "t.fpt"},
      {kUnknownVariant, {text, memo}, 0x03, "t.smt"},
      {kNoVariant, {text, memo}, 0x03, "t.smt"},
      {-1, {text, general}, 0x03, "t.smt"},
      {kFoxPro, {general}, 0xF5, "t.fpt"},
      {kDBase3, {binaryMemo}, 0x83, "t.dbt"},
      {kDBase4, {binaryOdd}, 0x8B, "t.dbt"},  // B forced to 10 in dBase IV: a memo pointer
      {kDBase3, {binaryOdd}, 0x03, ""},       // B forced to 8 elsewhere: a double
      // Without a memo-like field every variant is written as 0x03.
      {kDBase3, {text, number}, 0x03, ""},
      {kFoxPro, {text, number}, 0x03, ""},
      {kDBase4, {text}, 0x03, ""},
      {kVisualFoxPro, {text, number}, 0x03, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "variant " << c.variant << " version 0x" << std::hex << int(c.version));
    TempDir dir;
    std::vector<FieldDescriptor> fields = c.fields;
    ASSERT_EQ(CreateTableFile(dir.File("t.dbf"), fields, c.variant, 0, true), 1);
    EXPECT_EQ(ReadFileBytes(dir.File("t.dbf"))[0], c.version);
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      ++files;
      if (entry.path().filename() != "t.dbf") {
        EXPECT_EQ(entry.path().filename(), c.memoName);
      }
    }
    EXPECT_EQ(files, *c.memoName ? 2u : 1u);
    auto table = OpenTableFile(dir.File("t.dbf"));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->headerErrors, 0u);
  }
}

TEST(CreateTableFile, MemoFileOnlyWhenAsked) {
  TempDir dir;
  std::vector<FieldDescriptor> fields = {MakeFieldDescriptor("NOTE", 'M', 10)};
  ASSERT_EQ(CreateTableFile(dir.File("t.dbf"), fields, kFoxPro, 64, false), 1);
  EXPECT_FALSE(std::filesystem::exists(dir.File("t.fpt")));
}

TEST(CreateTableFile, MemoNameFollowsTheTablesExtension) {
  struct Case {
    const char* table;
    int variant;
    const char* memo;
  };
  const Case cases[] = {
      {"SALES.DBF", kDBase3, "SALES.DBT"}, {"SALES.DBF", kFoxPro, "SALES.FPT"},
      {"sales.dbf", kVisualFoxPro, "sales.fpt"}, {"data.dbc", kVisualFoxPro, "data.dct"},
      {"DATA.DBC", kFoxPro, "DATA.DCT"},   {"data.dbc", kDBase4, "data.dbt"},
      {"noext", kDBase3, "noext.dbt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    TempDir dir;
    std::vector<FieldDescriptor> fields = {MakeFieldDescriptor("NOTE", 'M', 10)};
    ASSERT_EQ(CreateTableFile(dir.File(c.table), fields, c.variant, 0, true), 1);
    EXPECT_TRUE(std::filesystem::exists(dir.File(c.memo)));
    EXPECT_EQ(MemoPathFor(dir.File(c.table), c.variant), dir.File(c.memo));
  }
}

TEST(CreateTableFile, StructuresThatDoNotFitAreRefusedAndTheOldFileKept) {
  TempDir dir;
  test::WriteFileBytes(dir.File("t.dbf"), {1, 2, 3});
  // 2,047 descriptors need a header of 65,537 bytes.
  std::vector<FieldDescriptor> many(2047, MakeFieldDescriptor("F", 'C', 1));
  EXPECT_EQ(CreateTableFile(dir.File("t.dbf"), many, kDBase3, 0, true), 0);
  std::vector<FieldDescriptor> wide = {MakeFieldDescriptor("A", 'C', 60000), MakeFieldDescriptor("B", 'C', 5535)};
  EXPECT_EQ(CreateTableFile(dir.File("t.dbf"), wide, kDBase3, 0, true), 0);
  EXPECT_EQ(ReadFileBytes(dir.File("t.dbf")), (std::vector<uint8_t>{1, 2, 3}));

  std::vector<FieldDescriptor> most(2046, MakeFieldDescriptor("F", 'C', 1));
  EXPECT_EQ(CreateTableFile(dir.File("t.dbf"), most, kDBase3, 0, true), 1);
  wide[1] = MakeFieldDescriptor("B", 'C', 5534);  // a record of exactly 65,535 bytes
  EXPECT_EQ(CreateTableFile(dir.File("w.dbf"), wide, kDBase3, 0, true), 1);
  auto table = OpenTableFile(dir.File("w.dbf"));
  ASSERT_TRUE(table);
  EXPECT_EQ(table->header.recordLength, 65535);
}

TEST(CreateTableFile, FailsWhenTheFileCannotBeCreated) {
  TempDir dir;
  std::vector<FieldDescriptor> fields = {MakeFieldDescriptor("NOTE", 'M', 10)};
  EXPECT_EQ(CreateTableFile(dir.File("no/such/dir/t.dbf"), fields, kDBase3, 0, true), 0);
  EXPECT_EQ(CreateTableFile(dir.path(), fields, kDBase3, 0, true), 0);
}

TEST(MakeFieldDescriptor, StoresTheWidthAsSixteenBits) {
  FieldDescriptor d = MakeFieldDescriptor("LONGNAME_XYZ", 'C', 0x1234);
  uint8_t b[32];
  d.Pack(b);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b), 11), std::string("LONGNAME_X\0", 11));
  EXPECT_EQ(b[11], 'C');
  EXPECT_EQ(b[16], 0x34);
  EXPECT_EQ(b[17], 0x12);
  for (int i : {12, 13, 14, 15}) EXPECT_EQ(b[i], 0);
  for (int i = 18; i < 32; ++i) EXPECT_EQ(b[i], 0);
  EXPECT_EQ(MakeFieldDescriptor("N", 'N', 12).decimals, 0);
}

struct MemoHeaderCase {
  const char* what;
  int variant;
  int blockSize;
  const char* file;
  size_t size;
  std::vector<std::pair<size_t, uint8_t>> bytes;  // every non-zero byte of the header area
};

TEST(CreateMemoFile, HeaderOfEachLayout) {
  const MemoHeaderCase cases[] = {
      {"dBase III", kDBase3, 0, "t.dbt", 512, {{0, 1}}},
      {"dBase III ignores the block size", kDBase3, 64, "t.dbt", 512, {{0, 1}}},
      {"dBase III, larger area", kDBase3, 1024, "t.dbt", 1024, {{0, 1}}},
      {"dBase IV 512", kDBase4, 512, "t.dbt", 512, {{0, 1}, {18, 0x02}, {19, 0x01}, {21, 0x02}}},
      {"dBase IV 64", kDBase4, 64, "t.dbt", 512, {{0, 8}, {18, 0x02}, {19, 0x01}, {20, 0x40}}},
      {"dBase IV 1024", kDBase4, 1024, "t.dbt", 1024, {{0, 1}, {18, 0x02}, {19, 0x01}, {21, 0x04}}},
      {"FoxPro 64", kFoxPro, 64, "t.fpt", 512, {{3, 8}, {7, 0x40}}},
      {"FoxPro default", kFoxPro, 0, "t.fpt", 512, {{3, 1}, {6, 0x02}}},
      {"Visual FoxPro 32", kVisualFoxPro, 32, "t.fpt", 512, {{3, 16}, {7, 0x20}}},
      {"Visual FoxPro 4096", kVisualFoxPro, 4096, "t.fpt", 4096, {{3, 1}, {6, 0x10}}},
      {"FoxPro 600", kFoxPro, 600, "t.fpt", 600, {{3, 1}, {6, 0x02}, {7, 0x58}}},
      {"Unknown", kUnknownVariant, 64, "t.smt", 512, {}},
  };
  for (const MemoHeaderCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    ASSERT_EQ(CreateMemoFile(dir.File("t.dbf"), c.variant, c.blockSize), 1);
    std::vector<uint8_t> b = ReadFileBytes(dir.File(c.file));
    ASSERT_EQ(b.size(), c.size);
    std::vector<uint8_t> expected(c.size, 0);
    for (auto [at, value] : c.bytes) expected[at] = value;
    EXPECT_EQ(b, expected);
  }
}

TEST(CreateMemoFile, TruncatesAnOldMemoFile) {
  TempDir dir;
  test::WriteFileBytes(dir.File("t.fpt"), std::vector<uint8_t>(5000, 0xEE));
  ASSERT_EQ(CreateMemoFile(dir.File("t.dbf"), kFoxPro, 64), 1);
  std::vector<uint8_t> b = ReadFileBytes(dir.File("t.fpt"));
  ASSERT_EQ(b.size(), 512u);
  EXPECT_EQ(GetBE32(b.data()), 8u);
  EXPECT_EQ(GetBE16(b.data() + 6), 64);
  EXPECT_EQ(b[100], 0);
}

TEST(CreateMemoFile, BlockSizesThatDoNotFitAreRefused) {
  TempDir dir;
  EXPECT_EQ(CreateMemoFile(dir.File("t.dbf"), kFoxPro, 65536), 0);
  EXPECT_FALSE(std::filesystem::exists(dir.File("t.fpt")));
  EXPECT_EQ(CreateMemoFile(dir.File("no/dir/t.dbf"), kFoxPro, 64), 0);
}

TEST(CreateTableFile, PassesTheBlockSizeToTheMemoFile) {
  TempDir dir;
  std::vector<FieldDescriptor> fields = {MakeFieldDescriptor("NOTE", 'M', 10)};
  ASSERT_EQ(CreateTableFile(dir.File("t.dbf"), fields, kFoxPro, 64, true), 1);
  std::vector<uint8_t> b = ReadFileBytes(dir.File("t.fpt"));
  ASSERT_EQ(b.size(), 512u);
  EXPECT_EQ(b[3], 8);
  EXPECT_EQ(b[6], 0x00);
  EXPECT_EQ(b[7], 0x40);
}

}  // namespace
}  // namespace zelt
