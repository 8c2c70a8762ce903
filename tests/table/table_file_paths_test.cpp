// Names of the files beside a table: the memo file of each variant and the sibling files,
// found whatever the case of an existing one and made in the case of the table's extension.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"
#include "table/table_file.h"

namespace zelt {
namespace {

using test::TempDir;

TEST(MemoPathFor, ExtensionPerVariantInTheTablesCase) {
  struct Case {
    const char* table;
    int variant;
    const char* memo;
  };
  const Case cases[] = {
      {"t.dbf", kDBase3, "t.dbt"},          {"t.dbf", kDBase4, "t.dbt"},        {"t.dbf", kFoxPro, "t.fpt"},
      {"t.dbf", kVisualFoxPro, "t.fpt"},    {"t.dbf", kUnknownVariant, "t.smt"}, {"t.dbf", 9, "t.smt"},
      {"T.DBF", kDBase3, "T.DBT"},          {"T.DBF", kFoxPro, "T.FPT"},        {"T.Dbf", kFoxPro, "T.fpt"},
      {"db.DBC", kVisualFoxPro, "db.DCT"},  {"db.dbc", kFoxPro, "db.dct"},      {"db.Dbc", kDBase3, "db.dbt"},
      {"my.table.dbf", kDBase3, "my.table.dbt"}, {"noext", kFoxPro, "noext.fpt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.table << " variant " << c.variant);
    TempDir dir;
    EXPECT_EQ(MemoPathFor(dir.File(c.table), c.variant), dir.File(c.memo));
  }
}

TEST(MemoPathFor, AnExistingMemoFileIsFoundWhateverItsCase) {
  TempDir dir;
  test::WriteFileBytes(dir.File("sales.dbt"), {});
  test::WriteFileBytes(dir.File("Orders.Fpt"), {});
  EXPECT_EQ(MemoPathFor(dir.File("SALES.DBF"), kDBase3), dir.File("sales.dbt"));
  EXPECT_EQ(MemoPathFor(dir.File("ORDERS.DBF"), kFoxPro), dir.File("Orders.Fpt"));
  EXPECT_EQ(MemoPathFor(dir.File("SALES.DBF"), kFoxPro), dir.File("SALES.FPT"));  // none exists yet
}

TEST(MemoPathFor, TheChoiceAmongSeveralCandidates) {
  struct Case {
    const char* what;
    std::vector<const char*> files;
    std::vector<const char*> directories;
    const char* memo;
  };
  const Case cases[] = {
      {"the exact name wins over a case variant", {"sales.dbt", "SALES.DBT", "Sales.Dbt"}, {}, "SALES.DBT"},
      {"without it, the first variant in byte order", {"sales.dbt", "Sales.dbt"}, {}, "Sales.dbt"},
      {"a directory is never the memo file", {"sales.dbt"}, {"SALES.DBT"}, "sales.dbt"},
      {"nor when it is the only candidate", {}, {"sales.DBT"}, "SALES.DBT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    for (const char* f : c.files) test::WriteFileBytes(dir.File(f), {});
    for (const char* d : c.directories) std::filesystem::create_directory(dir.File(d));
    EXPECT_EQ(MemoPathFor(dir.File("SALES.DBF"), kDBase3), dir.File(c.memo));
  }
}

TEST(CreateMemoFile, ReplacesTheMemoFileTheTableAlreadyHasWhateverItsCase) {
  TempDir dir;
  test::WriteFileBytes(dir.File("orders.fpt"), std::vector<uint8_t>(2000, 0xEE));
  ASSERT_EQ(CreateMemoFile(dir.File("ORDERS.DBF"), kFoxPro, 64), 1);
  EXPECT_EQ(test::ReadFileBytes(dir.File("orders.fpt")).size(), 512u);
  EXPECT_FALSE(std::filesystem::exists(dir.File("ORDERS.FPT")));  // no second memo file
  // A table without one gets a memo file in the case of its own extension.
  ASSERT_EQ(CreateMemoFile(dir.File("NEW.DBF"), kDBase4, 512), 1);
  EXPECT_TRUE(std::filesystem::exists(dir.File("NEW.DBT")));
  EXPECT_FALSE(std::filesystem::exists(dir.File("new.dbt")));
}

TEST(SiblingPath, BaseNameWithExtensionOrAGivenName) {
  TempDir dir;
  test::WriteFileBytes(dir.File("people.HDR"), {});
  EXPECT_EQ(SiblingPath(dir.File("DATA.DBF"), ".bak"), dir.File("DATA.BAK"));
  EXPECT_EQ(SiblingPath(dir.File("data.dbf"), ".bak"), dir.File("data.bak"));
  EXPECT_EQ(SiblingPath(dir.File("people.dbf"), ".hdr"), dir.File("people.HDR"));
  EXPECT_EQ(SiblingPath(dir.File("people.dbf"), ".ini", "1Cv7.DD"), dir.File("1Cv7.DD"));
  test::WriteFileBytes(dir.File("1CV7.DD"), {});  // a given name is found whatever its case
  EXPECT_EQ(SiblingPath(dir.File("people.dbf"), ".ini", "1Cv7.DD"), dir.File("1CV7.DD"));
  EXPECT_EQ(SiblingPath("zelt", ".ini"), "zelt.ini");
  EXPECT_EQ(SiblingPath("/opt/zelt/bin/zelt", ".lst"), "/opt/zelt/bin/zelt.lst");
}

}  // namespace
}  // namespace zelt
