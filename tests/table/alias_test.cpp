// Alias files (".hdr"): saved and loaded aliases, files that are ignored, and the file
// removed when no alias is left.
#include <gtest/gtest.h>

#include <cstring>

#include "table/file_io.h"
#include "table/header_repair.h"
#include "table/records_test_tables.h"

namespace zelt {
namespace {

using namespace test;

const std::vector<test::FieldSpec> kFields = {{"A", 'C', 1}, {"B", 'C', 1}, {"C", 'C', 1}};

void SetAlias(OpenTable& table, int i, const std::string& alias) {
  auto& entry = table.aliases[size_t(i)];
  entry.fill('\0');
  std::memcpy(entry.data(), alias.data(), std::min(alias.size(), entry.size()));
}

std::string AliasOf(const OpenTable& table, int i) {
  const auto& entry = table.aliases[size_t(i)];
  return std::string(entry.data(), ::strnlen(entry.data(), entry.size()));
}

std::vector<uint8_t> Signature() {
  std::vector<uint8_t> bytes(32, 0);
  std::memcpy(bytes.data(), "Header file ZELT", 16);
  return bytes;
}

TEST(AliasFile, SavedAliasesLoadIntoTheNextOpening) {
  test::TempDir dir;
  std::string path = BuildTable(dir, "Stock.DBF", kFields, {});
  auto table = OpenTableFile(path);
  SetAlias(*table, 0, "Article");
  SetAlias(*table, 2, "\x8F\xE0\xA8\xE1");  // OEM bytes are kept as they are
  ASSERT_EQ(SaveAliases(*table), 1);
  EXPECT_EQ(table->aliasPath, dir.File("Stock.HDR"));

  std::vector<uint8_t> bytes = ReadFileBytes(dir.File("Stock.HDR"));
  ASSERT_EQ(bytes.size(), 32u * 4);
  EXPECT_EQ(Slice(bytes, 0, 32), Slice(Signature(), 0, 32));
  EXPECT_EQ(Slice(bytes, 32, 32), "Article" + std::string(25, '\0'));
  EXPECT_EQ(Slice(bytes, 64, 32), std::string(32, '\0'));

  auto reopened = OpenTableFile(path);
  LoadAliases(*reopened);
  EXPECT_EQ(AliasOf(*reopened, 0), "Article");
  EXPECT_EQ(AliasOf(*reopened, 1), "");
  EXPECT_EQ(AliasOf(*reopened, 2), "\x8F\xE0\xA8\xE1");
}

TEST(AliasFile, FilesWithoutTheSignatureAreIgnored) {
  struct Case {
    const char* what;
    std::vector<uint8_t> head;
  };
  std::vector<uint8_t> noNul = Signature();
  noNul[16] = 'X';
  std::vector<uint8_t> other = Signature();
  other[0] = 'h';
  const Case cases[] = {{"no NUL after the text", noNul}, {"other text", other}, {"short", {'H', 'e', 'a'}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    std::string path = BuildTable(dir, "t.dbf", kFields, {});
    std::vector<uint8_t> bytes = c.head;
    std::string entry = "Alias";
    bytes.insert(bytes.end(), entry.begin(), entry.end());
    bytes.resize(std::max<size_t>(bytes.size(), 64), 0);
    WriteFileBytes(dir.File("t.hdr"), bytes);
    auto table = OpenTableFile(path);
    LoadAliases(*table);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(AliasOf(*table, i), "");
  }
}

TEST(AliasFile, ShortAndOddFilesLoadWhatIsThere) {
  test::TempDir dir;
  std::string path = BuildTable(dir, "t.dbf", kFields, {});
  auto table = OpenTableFile(path);
  SetAlias(*table, 1, "from the dictionary");
  SetAlias(*table, 2, "kept");
  std::vector<uint8_t> bytes = Signature();
  std::vector<uint8_t> full(32, 'W');  // 32 letters without a terminator
  bytes.insert(bytes.end(), full.begin(), full.end());
  for (char c : std::string("Part")) bytes.push_back(uint8_t(c));  // half an entry
  WriteFileBytes(dir.File("T.HDR"), bytes);
  LoadAliases(*table);
  EXPECT_EQ(AliasOf(*table, 0), std::string(31, 'W'));
  EXPECT_EQ(AliasOf(*table, 1).substr(0, 4), "Part");
  EXPECT_EQ(AliasOf(*table, 2), "kept");
}

TEST(AliasFile, RemovedWhenNoAliasIsLeft) {
  test::TempDir dir;
  std::string path = BuildTable(dir, "t.dbf", kFields, {});
  auto table = OpenTableFile(path);
  SetAlias(*table, 2, "last");
  ASSERT_EQ(StoreOrRemoveAliases(*table), 1);
  EXPECT_TRUE(FileExists(dir.File("t.hdr")));
  SetAlias(*table, 2, "");
  table->aliases[3][0] = 'x';  // beyond the fields: not an alias of this table
  ASSERT_EQ(StoreOrRemoveAliases(*table), 1);
  EXPECT_FALSE(FileExists(dir.File("t.hdr")));
  EXPECT_EQ(StoreOrRemoveAliases(*table), 1);  // nothing left to delete
}

}  // namespace
}  // namespace zelt
