// Opening a table file: which headers are accepted, what is corrected in memory and
// flagged in headerErrors, and what the field list looks like afterwards.
#include <gtest/gtest.h>

#include <cstring>
#include <sys/stat.h>

#include "support/table_bytes.h"
#include "support/temp_dir.h"
#include "table/table_file.h"

namespace zelt {
namespace {

using test::FieldSpec;
using test::Record;
using test::TableSpec;
using test::TempDir;

TableSpec TwoFieldTable() {
  TableSpec layout;
  layout.fields = {{"NAME", 'C', 10}, {"QTY", 'N', 5}};
  layout.records = {Record({"alpha", "1"}, {10, 5}), Record({"beta", "2"}, {10, 5}),
                  Record({"gamma", "3"}, {10, 5}, '*')};
  return layout;
}

std::unique_ptr<OpenTable> OpenSpec(const TempDir& dir, const TableSpec& layout) {
  return OpenTableFile(test::WriteTable(dir.File("t.dbf"), layout));
}

TEST(OpenTableFile, VersionBytes) {
  struct Case {
    uint8_t version;
    bool withMemo;
    bool flagged;
    uint8_t versionAfter;
    const char* variant;
  };
  const Case cases[] = {
      {0x02, false, false, 0x02, "dBase III"},   {0x03, false, false, 0x03, "dBase III"},
      {0x04, false, false, 0x04, "dBase IV"},    {0x30, true, false, 0x30, "Visual FoxPro"},
      {0x31, false, false, 0x31, "dBase III"},   {0x43, false, false, 0x43, "dBase III"},
      {0x63, false, false, 0x63, "dBase III"},   {0x83, true, false, 0x83, "dBase III"},
      {0x8B, true, false, 0x8B, "dBase IV"},     {0xCB, true, false, 0xCB, "dBase III"},
      {0xF5, true, false, 0xF5, "FoxPro"},
      // Unaccepted bytes become 0x03 without memo-like fields and 0xF5 with them.
      {0x00, false, true, 0x03, "dBase III"},    {0x00, true, true, 0xF5, "FoxPro"},
      {0xE5, false, true, 0x03, "dBase III"},    {0xE5, true, true, 0xF5, "FoxPro"},
      {0x32, false, true, 0x03, "dBase III"},    {0x05, true, true, 0xF5, "FoxPro"},
      {0x8C, false, true, 0x03, "dBase III"},    {0xFF, true, true, 0xF5, "FoxPro"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "version 0x" << std::hex << int(c.version) << " memo " << c.withMemo);
    TempDir dir;
    TableSpec layout = TwoFieldTable();
    layout.version = c.version;
    if (c.withMemo) {
      layout.fields.push_back({"NOTE", 'M', 10});
      for (std::string& r : layout.records) r += std::string(10, ' ');
    }
    auto table = OpenSpec(dir, layout);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->headerErrors, c.flagged ? kErrorVersion : 0u);
    EXPECT_EQ(table->header.version, c.versionAfter);
    EXPECT_EQ(table->firstMemoField, c.withMemo ? 2 : -1);
    EXPECT_STREQ(VariantName(TableVariantOf(*table)), c.variant);
    EXPECT_EQ(table->header.recordCount, 3u);
  }
}

TEST(OpenTableFile, TypeLetterBalance) {
  struct Case {
    const char* types;
    bool opens;
    uint32_t errors;
  };
  const Case cases[] = {
      {"CNFDLMTGYBI0", true, 0},
      {"CP", true, kErrorFields},    // as many bad letters as good ones still opens
      {"CCx", true, kErrorFields},   // letters are case-sensitive
      {"C?X", false, 0},             // more bad than good fails
      {"PPPCC", false, 0},
      {"", true, kErrorFields},      // no fields at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.types);
    TempDir dir;
    TableSpec layout;
    for (size_t i = 0; c.types[i]; ++i) layout.fields.push_back({"F" + std::to_string(i), c.types[i], 1});
    layout.records = {std::string(1 + layout.fields.size(), ' ')};
    layout.endOfFile = false;
    if (layout.fields.empty()) layout.headerLength = 65;  // fixed part, terminator, a little backlink
    auto table = OpenSpec(dir, layout);
    ASSERT_EQ(table != nullptr, c.opens);
    if (!table) continue;
    EXPECT_EQ(table->headerErrors, c.errors);
    EXPECT_EQ(table->fieldCount, std::strlen(c.types));
    EXPECT_EQ(table->header.recordLength, 1 + std::strlen(c.types));
  }
}

TEST(OpenTableFile, NoFieldsOpensWithFieldErrorAndRecordLengthOne) {
  TempDir dir;
  TableSpec layout;
  layout.headerLength = 80;
  layout.records = {" ", " ", "*"};
  layout.endOfFile = false;
  auto table = OpenSpec(dir, layout);
  ASSERT_TRUE(table);
  EXPECT_EQ(table->fieldCount, 0);
  EXPECT_EQ(table->headerErrors, kErrorFields);
  EXPECT_EQ(table->header.recordLength, 1);
  EXPECT_EQ(table->header.recordCount, 3u);
}

TEST(OpenTableFile, ShortOrUnusableHeadersFail) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<uint8_t> good = test::TableFileBytes(TwoFieldTable());
  auto withHeaderLength = [&good](uint16_t length) {
    std::vector<uint8_t> b = good;
    PutLE16(b.data() + 8, length);
    return b;
  };
  const Case cases[] = {
      {"empty file", {}},
      {"31 bytes", std::vector<uint8_t>(good.begin(), good.begin() + 31)},
      {"fixed header only", std::vector<uint8_t>(good.begin(), good.begin() + 32)},
      {"header length 64", withHeaderLength(64)},
      {"header length 33", withHeaderLength(33)},
      {"header length 0", withHeaderLength(0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    test::WriteFileBytes(dir.File("t.dbf"), c.bytes);
    EXPECT_EQ(OpenTableFile(dir.File("t.dbf")), nullptr);
  }
  TempDir dir;
  EXPECT_EQ(OpenTableFile(dir.File("missing.dbf")), nullptr);
  EXPECT_EQ(OpenTableFile(dir.path()), nullptr);  // a directory is not a table
  // Nor is a named pipe, read-only or not; opening it never waits for a writer.
  ASSERT_EQ(::mkfifo(dir.File("pipe.dbf").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(dir.File("ro-pipe.dbf").c_str(), 0400), 0);
  EXPECT_EQ(OpenTableFile(dir.File("pipe.dbf")), nullptr);
  EXPECT_EQ(OpenTableFile(dir.File("ro-pipe.dbf")), nullptr);
  test::WriteFileBytes(dir.File("t.dbf"), withHeaderLength(65));
  EXPECT_NE(OpenTableFile(dir.File("t.dbf")), nullptr);
}

TEST(OpenTableFile, RecordCountComesFromTheFileSize) {
  struct Case {
    const char* what;
    std::optional<uint32_t> storedCount;
    std::optional<uint16_t> storedLength;
    bool endOfFile;
    std::string trailing;
    uint32_t records;
    uint32_t errors;
  };
  const Case cases[] = {
      {"header agrees, trailing 0x1A", {}, {}, true, "", 3, 0},
      {"header agrees, no 0x1A", {}, {}, false, "", 3, 0},
      {"partial last record", {}, {}, false, " abc", 3, 0},
      {"partial record counted in header", 4, {}, false, " abc", 3, kErrorRecordCount},
      {"count too high", 10, {}, true, "", 3, kErrorRecordCount},
      {"count too low", 1, {}, true, "", 3, kErrorRecordCount},
      // The stored record length is ignored: the descriptors say 16 bytes per record.
      {"record length wrong", {}, 50, true, "", 3, 0},
      {"record length wrong and zero", {}, 0, true, "", 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    TableSpec layout = TwoFieldTable();
    layout.recordCount = c.storedCount;
    layout.recordLength = c.storedLength;
    layout.endOfFile = c.endOfFile;
    layout.trailing = c.trailing;
    auto table = OpenSpec(dir, layout);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->header.recordLength, 16);
    EXPECT_EQ(table->header.recordCount, c.records);
    EXPECT_EQ(table->headerErrors, c.errors);
  }
}

TEST(OpenTableFile, FileShorterThanHeaderLengthHasNoRecords) {
  TempDir dir;
  TableSpec layout = TwoFieldTable();
  layout.records.clear();
  layout.recordCount = 5;
  layout.endOfFile = false;
  std::vector<uint8_t> bytes = test::TableFileBytes(layout);
  PutLE16(bytes.data() + 8, 400);  // the header claims more than the file holds
  test::WriteFileBytes(dir.File("t.dbf"), bytes);
  auto table = OpenTableFile(dir.File("t.dbf"));
  ASSERT_TRUE(table);
  EXPECT_EQ(table->header.recordCount, 0u);
  EXPECT_EQ(table->headerErrors, kErrorRecordCount);
}

TEST(OpenTableFile, OffsetsAreComputedWhateverTheFileSays) {
  TempDir dir;
  TableSpec layout = TwoFieldTable();
  std::vector<uint8_t> bytes = test::TableFileBytes(layout);
  // Garbage displacements on disk; bytes 14-15 and 18-31 must survive as read.
  for (int i = 0; i < 2; ++i) {
    uint8_t* d = bytes.data() + 32 + 32 * i;
    PutLE32(d + 12, 0xDEADBEEF);
    d[20] = uint8_t(0x40 + i);
  }
  bytes[29] = 0xC9;  // code-page mark
  bytes[12] = 0x77;  // reserved
  test::WriteFileBytes(dir.File("t.dbf"), bytes);
  auto table = OpenTableFile(dir.File("t.dbf"));
  ASSERT_TRUE(table);
  EXPECT_EQ(FieldOffset(*table, 0), 1);
  EXPECT_EQ(FieldOffset(*table, 1), 11);
  EXPECT_EQ(table->fields[0].displacement[2], 0xAD);
  EXPECT_EQ(table->fields[0].displacement[3], 0xDE);
  EXPECT_EQ(table->fields[1].reserved[2], 0x41);
  EXPECT_EQ(table->header.codePageMark, 0xC9);
  EXPECT_EQ(table->header.reserved12[0], 0x77);
  EXPECT_EQ(table->columnOrder[0], 0);
  EXPECT_EQ(table->columnOrder[1], 1);
  EXPECT_EQ(table->columnOrder[2], -1);
  EXPECT_EQ(table->tablePath, dir.File("t.dbf"));
}

TEST(OpenTableFile, CharacterWidthsAbove255UseTheDecimalsByte) {
  struct Case {
    int width;  // 16-bit width of the C field
    bool opens;
  };
  // One more N(2) field follows, so the record is 1 + width + 2 bytes long.
  const Case cases[] = {{255, true}, {256, true}, {300, true}, {65532, true}, {65533, false}, {65535, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    TempDir dir;
    TableSpec layout;
    layout.fields = {{"TEXT", 'C', c.width}, {"N", 'N', 2}};
    layout.records = {" " + std::string(size_t(c.width), 'x') + " 7"};
    auto table = OpenSpec(dir, layout);
    ASSERT_EQ(table != nullptr, c.opens);
    if (!table) continue;
    EXPECT_EQ(FieldWidth(*table, 0), c.width);
    EXPECT_EQ(FieldWidthByte(*table, 0), c.width & 0xFF);
    EXPECT_EQ(FieldDecimals(*table, 0), c.width >> 8);
    EXPECT_EQ(FieldOffset(*table, 1), 1 + c.width);
    EXPECT_EQ(table->header.recordLength, 3 + c.width);
    EXPECT_EQ(table->header.recordCount, 1u);
    EXPECT_EQ(table->headerErrors, 0u);
  }
}

TEST(OpenTableFile, NumericWidthIgnoresTheDecimalsByte) {
  TempDir dir;
  TableSpec layout;
  layout.fields = {{"AMOUNT", 'N', 12, 2}, {"RATE", 'F', 20, 18}};
  auto table = OpenSpec(dir, layout);
  ASSERT_TRUE(table);
  EXPECT_EQ(FieldWidth(*table, 0), 12);
  EXPECT_EQ(FieldDecimals(*table, 0), 2);
  EXPECT_EQ(FieldWidth(*table, 1), 20);
  EXPECT_EQ(table->header.recordLength, 33);
}

TEST(OpenTableFile, ClassificationsAndBlankRecord) {
  struct Case {
    char type;
    int width;
    int decimals;
    const char* typeName;
    bool numeric;
    bool memo;
    uint8_t fill;
  };
  const Case cases[] = {
      {'C', 5, 0, "Character", false, false, 0x20}, {'N', 5, 2, "Numeric", true, false, 0x20},
      {'F', 8, 3, "Float", true, false, 0x20},      {'D', 8, 0, "Date", false, false, 0x20},
      {'L', 1, 0, "Logical", false, false, 0x20},   {'M', 10, 0, "Memo", false, true, 0x20},
      {'M', 4, 0, "Memo", false, true, 0x00},       {'G', 10, 0, "General", false, true, 0x20},
      {'G', 4, 0, "General", false, true, 0x00},    {'B', 8, 0, "Double", true, false, 0x00},
      {'B', 8, 2, "Double", true, false, 0x00},     {'B', 10, 0, "Binary", false, true, 0x20},
      {'B', 10, 1, "Binary", false, false, 0x20},   // 16-bit width 266 is not a memo pointer
      {'B', 4, 0, "Binary", false, false, 0x00},    {'T', 8, 0, "DateTime", false, false, 0x00},
      {'T', 14, 0, "DateTime", false, false, 0x20}, {'Y', 8, 4, "Currency", true, false, 0x00},
      {'I', 4, 0, "Integer", true, false, 0x00},    {'0', 1, 0, "System", false, false, 0x00},
  };
  TempDir dir;
  TableSpec layout;
  for (const Case& c : cases) layout.fields.push_back({"F", c.type, c.width, c.decimals});
  auto table = OpenSpec(dir, layout);
  ASSERT_TRUE(table);
  ASSERT_EQ(table->fieldCount, std::size(cases));
  EXPECT_EQ(table->headerErrors, 0u);
  EXPECT_EQ(table->firstMemoField, 5);
  EXPECT_EQ(table->recordBuffer[0], kLiveMark);
  for (int i = 0; i < table->fieldCount; ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(testing::Message() << c.type << c.width << "." << c.decimals);
    EXPECT_EQ(TypeName(*table, i), c.typeName);
    EXPECT_EQ(IsNumericField(*table, i), c.numeric);
    EXPECT_EQ(IsMemoField(*table, i), c.memo);
    EXPECT_EQ(FieldWidth(*table, i), c.width);
    for (int k = 0; k < c.width; ++k) ASSERT_EQ(table->recordBuffer[size_t(FieldOffset(*table, i) + k)], c.fill);
  }
}

TEST(OpenTableFile, TypeNamesOfUnacceptedLetters) {
  FieldDescriptor picture = MakeFieldDescriptor("P", 'P', 10);
  FieldDescriptor other = MakeFieldDescriptor("Q", 'Q', 10);
  EXPECT_STREQ(TypeNameOf(picture), "Picture");
  EXPECT_STREQ(TypeNameOf(other), "Unknown");
  EXPECT_EQ(BlankFillByte(picture), 0x00);
  EXPECT_EQ(BlankFillByte(other), 0x00);
}

TEST(OpenTableFile, DescriptorScanStopsPastTheHeaderLength) {
  // Five descriptors and no terminator: only descriptors wholly inside the header length are
  // read. Without a terminator inside the header the descriptors run on into the records:
  // the table is damaged and opened read-only. Past the fifth descriptor the padding is
  // 0x0D, a terminator when the header reaches it.
  struct Case {
    uint16_t headerLength;
    int fields;
    bool damaged;
  };
  const Case cases[] = {{65, 1, true}, {96, 2, true}, {97, 2, true}, {127, 2, true}, {128, 3, true}, {200, 5, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.headerLength);
    TempDir dir;
    TableSpec layout;
    for (int i = 0; i < 5; ++i) layout.fields.push_back({"F" + std::to_string(i), 'C', 2});
    layout.terminator = false;
    layout.endOfFile = false;
    std::vector<uint8_t> bytes = test::TableFileBytes(layout);
    PutLE16(bytes.data() + 8, c.headerLength);
    bytes.resize(std::max<size_t>(bytes.size(), c.headerLength), 0x0D);
    test::WriteFileBytes(dir.File("t.dbf"), bytes);
    auto table = OpenTableFile(dir.File("t.dbf"));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->fieldCount, c.fields);
    EXPECT_EQ((table->headerErrors & kErrorHeaderLength) != 0, c.damaged);
    EXPECT_EQ(table->readOnlyFile, c.damaged);
  }
}

TEST(OpenTableFile, AtMost2048DescriptorsAreRead) {
  // 2,100 one-byte fields behind a header length of 0xFFFF: the header holds 2,046 whole
  // descriptors; the 2,047th would reach past it into bytes that belong to the records, so
  // it is not read, and the descriptors running on make the table damaged and read-only.
  TempDir dir;
  TableSpec layout;
  for (int i = 0; i < 2100; ++i) layout.fields.push_back({"F" + std::to_string(i), 'C', 1});
  layout.headerLength = 0xFFFF;
  layout.records = {std::string(2048, ' ')};
  auto table = OpenSpec(dir, layout);
  ASSERT_TRUE(table);
  EXPECT_EQ(table->fieldCount, 2046);
  EXPECT_EQ(FieldName(*table, 2045), "F2045");
  EXPECT_EQ(FieldWidth(*table, 2045), 1);
  EXPECT_EQ(FieldWidth(*table, 2046), 0);
  EXPECT_EQ(table->header.recordLength, 2047);
  EXPECT_EQ(table->columnOrder[2045], 2045);
  EXPECT_EQ(table->columnOrder[2046], -1);
  EXPECT_EQ(table->header.recordCount, 1u);
  EXPECT_EQ(table->headerErrors, kErrorHeaderLength);
  EXPECT_TRUE(table->readOnlyFile);
}

TEST(OpenTableFile, DescriptorsEndWhereTheFileEnds) {
  // A header cut off after its first descriptor: fields the file does not hold are not invented.
  TempDir dir;
  TableSpec layout = TwoFieldTable();
  std::vector<uint8_t> bytes = test::TableFileBytes(layout);
  PutLE16(bytes.data() + 8, 200);
  bytes.resize(64);
  test::WriteFileBytes(dir.File("t.dbf"), bytes);
  auto table = OpenTableFile(dir.File("t.dbf"));
  ASSERT_TRUE(table);
  EXPECT_EQ(table->fieldCount, 1);
  EXPECT_EQ(table->header.recordCount, 0u);
  EXPECT_EQ(table->headerErrors, kErrorRecordCount);
}

TEST(OpenTableFile, OpeningNeverWritesTheFile) {
  TempDir dir;
  TableSpec layout = TwoFieldTable();
  layout.version = 0xE5;
  layout.recordCount = 99;
  layout.recordLength = 3;
  std::string path = test::WriteTable(dir.File("t.dbf"), layout);
  std::vector<uint8_t> before = test::ReadFileBytes(path);
  auto table = OpenTableFile(path);
  ASSERT_TRUE(table);
  EXPECT_EQ(table->headerErrors, kErrorVersion | kErrorRecordCount);
  CloseTableFile(std::move(table));
  EXPECT_EQ(test::ReadFileBytes(path), before);
}

TEST(OpenTableFile, FieldLookupAndNames) {
  TempDir dir;
  auto table = OpenSpec(dir, TwoFieldTable());
  ASSERT_TRUE(table);
  EXPECT_EQ(FieldIndexByName(*table, "qty"), 1);
  EXPECT_EQ(FieldIndexByName(*table, "NAME"), 0);
  EXPECT_EQ(FieldIndexByName(*table, "NAM"), -1);
  EXPECT_EQ(FieldName(*table, 1), "QTY");
  EXPECT_EQ(FieldNameLength(*table, 1), 3);
  std::strcpy(table->aliases[1].data(), "Quantity");
  EXPECT_EQ(FieldName(*table, 1), "QTY");  // aliases are shown only when in use
  table->useAliases = 1;
  EXPECT_EQ(FieldName(*table, 1), "Quantity");
  EXPECT_EQ(FieldName(*table, 0), "NAME");
  EXPECT_EQ(FieldIndexByName(*table, "Quantity"), -1);  // lookup never searches aliases
  EXPECT_EQ(FieldType(*table, 2), '#');
  EXPECT_EQ(FieldWidth(*table, 2), 0);
  EXPECT_EQ(FieldDescriptorOf(*table, 2), nullptr);
  EXPECT_EQ(FieldName(*table, 2), "");
  EXPECT_EQ(FieldNameLength(*table, 2), 0);
}

TEST(OpenTableFile, SiblingPathsTakeTheTablesCase) {
  TempDir dir;
  auto upper = OpenTableFile(test::WriteTable(dir.File("SALES.DBF"), TwoFieldTable()));
  ASSERT_TRUE(upper);
  EXPECT_EQ(upper->bakPath, dir.File("SALES.BAK"));
  EXPECT_EQ(upper->memoPath, dir.File("SALES.DBT"));

  test::WriteFileBytes(dir.File("orders.dbt"), {});
  auto lower = OpenTableFile(test::WriteTable(dir.File("ORDERS.DBF"), TwoFieldTable()));
  ASSERT_TRUE(lower);
  EXPECT_EQ(lower->memoPath, dir.File("orders.dbt"));  // an existing sibling wins whatever its case
}

}  // namespace
}  // namespace zelt
