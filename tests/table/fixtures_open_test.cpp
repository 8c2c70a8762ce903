// Every sample table written by another program opens with the field list and record count
// that its summary file gives, or fails (or is flagged) as a damaged or foreign file should.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/temp_dir.h"
#include "table/table_file.h"

namespace zelt {
namespace {

struct SummaryField {
  std::string name;
  char type = 0;
  int width = 0;
  int decimals = 0;
};

struct Summary {
  int version = -1;  // from "Type: (30) ..."
  int records = -1;
  std::vector<SummaryField> fields;
};

// Reads a *_summary.txt: "Type: (hh) ...", "Records: n" and the rows after the dashed line.
Summary ReadSummary(const std::string& path) {
  Summary s;
  std::ifstream in(path);
  std::string line;
  bool inFields = false;
  while (std::getline(in, line)) {
    if (line.rfind("Type: (", 0) == 0) s.version = std::stoi(line.substr(7, 2), nullptr, 16);
    if (line.rfind("Records: ", 0) == 0) s.records = std::stoi(line.substr(9));
    if (line.rfind("-----", 0) == 0) {
      inFields = true;
      continue;
    }
    if (!inFields || line.find_first_not_of(' ') == std::string::npos) continue;
    std::istringstream row(line);
    SummaryField f;
    std::string type;
    row >> f.name >> type >> f.width >> f.decimals;
    f.type = type.empty() ? 0 : type[0];
    s.fields.push_back(f);
  }
  return s;
}

TEST(FixtureOpen, TablesWithASummary) {
  const char* names[] = {"dbase_03", "dbase_03_cyrillic", "dbase_30", "dbase_31", "dbase_83", "dbase_8b", "cp1251"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    Summary summary = ReadSummary(test::FixturePath(std::string("fixtures/") + name + "_summary.txt"));
    ASSERT_GT(summary.fields.size(), 0u);
    test::TempDir dir;
    auto table = OpenTableFile(test::CopyFixture(dir, std::string("fixtures/") + name + ".dbf"));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->headerErrors, 0u);
    EXPECT_EQ(table->header.version, summary.version);
    EXPECT_EQ(int(table->header.recordCount), summary.records);
    ASSERT_EQ(table->fieldCount, summary.fields.size());
    for (int i = 0; i < table->fieldCount; ++i) {
      const SummaryField& f = summary.fields[size_t(i)];
      SCOPED_TRACE(f.name);
      EXPECT_EQ(FieldName(*table, i), f.name);
      EXPECT_EQ(FieldType(*table, i), f.type);
      EXPECT_EQ(FieldWidth(*table, i), f.width);
      EXPECT_EQ(FieldDecimals(*table, i), f.decimals);
    }
  }
}

TEST(FixtureOpen, VariantsAndMemoFiles) {
  struct Case {
    const char* file;
    const char* variant;
    const char* memo;
    int firstMemoField;
    uint8_t codePageMark;
  };
  const Case cases[] = {
      {"dbase_03.dbf", "dBase III", "dbase_03.dbt", -1, 0x00},
      {"dbase_30.dbf", "Visual FoxPro", "dbase_30.fpt", 2, 0x03},
      {"dbase_31.dbf", "dBase III", "dbase_31.dbt", -1, 0x03},
      {"dbase_83.dbf", "dBase III", "dbase_83.dbt", 11, 0x00},
      {"dbase_8b.dbf", "dBase IV", "dbase_8b.dbt", 5, 0x00},
      {"cp1251.dbf", "Visual FoxPro", "cp1251.fpt", -1, 0xC9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    test::TempDir dir;
    auto table = OpenTableFile(test::CopyFixture(dir, std::string("fixtures/") + c.file));
    ASSERT_TRUE(table);
    EXPECT_STREQ(VariantName(TableVariantOf(*table)), c.variant);
    EXPECT_EQ(table->memoPath, dir.File(c.memo));
    EXPECT_EQ(table->firstMemoField, c.firstMemoField);
    EXPECT_EQ(table->header.codePageMark, c.codePageMark);
  }
}

TEST(FixtureOpen, TableWhoseMemoFileIsMissingStillOpens) {
  test::TempDir dir;
  auto table = OpenTableFile(test::CopyFixture(dir, "fixtures/dbase_83_missing_memo.dbf"));
  ASSERT_TRUE(table);
  EXPECT_EQ(table->headerErrors, 0u);
  EXPECT_EQ(table->fieldCount, 15);
  EXPECT_EQ(table->header.recordCount, 67u);
}

TEST(FixtureOpen, DBaseTwoLayoutIsRefused) {
  // Its descriptors are 16 bytes long and start at offset 8: read as 32-byte entries from
  // offset 32 most type letters are not accepted ones.
  test::TempDir dir;
  EXPECT_EQ(OpenTableFile(test::CopyFixture(dir, "fixtures/dbase_02.dbf")), nullptr);
}

TEST(FixtureOpen, VersionOutsideTheAcceptedSetIsFlaggedAndReplaced) {
  // 0x32 with a varchar (V) field and the accepted _NullFlags (0) field: one good letter,
  // one bad one, so it opens with both the version and the field errors.
  test::TempDir dir;
  auto table = OpenTableFile(test::CopyFixture(dir, "fixtures/dbase_32.dbf"));
  ASSERT_TRUE(table);
  EXPECT_EQ(table->headerErrors, kErrorVersion | kErrorFields);
  EXPECT_EQ(table->header.version, 0x03);
  EXPECT_EQ(table->fieldCount, 2);
  EXPECT_EQ(FieldName(*table, 0), "NAME");
  EXPECT_EQ(FieldType(*table, 0), 'V');
  EXPECT_EQ(TypeName(*table, 0), "Unknown");
  EXPECT_EQ(FieldName(*table, 1), "_NullFlags");
  EXPECT_EQ(TypeName(*table, 1), "System");
  EXPECT_EQ(table->header.recordCount, 1u);
  EXPECT_STREQ(VariantName(TableVariantOf(*table)), "dBase III");
}

TEST(FixtureOpen, ThirtyFourByteFileIsRefused) {
  // Header length 33: a fixed header and a terminator with no room for a field.
  test::TempDir dir;
  EXPECT_EQ(OpenTableFile(test::CopyFixture(dir, "fixtures/polygon.dbf")), nullptr);
}

}  // namespace
}  // namespace zelt
