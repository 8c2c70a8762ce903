// Every sample table written by another program opens with its field list and record
// count, or fails as a damaged or foreign file should.
#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "table/table_file.h"

namespace zelt {
namespace {

struct FixtureCase {
  const char* file;
  bool opens;
  int fields;
  int records;
  uint32_t errors;
  const char* variant;
};

TEST(FixtureOpen, EachSampleTable) {
  const FixtureCase cases[] = {
      {"dbase_03.dbf", true, 31, 14, 0, "dBase III"},
      {"dbase_30.dbf", true, 145, 34, 0, "Visual FoxPro"},
      {"dbase_31.dbf", true, 11, 77, 0, "dBase III"},
      {"dbase_83.dbf", true, 15, 67, 0, "dBase III"},
      {"dbase_83_missing_memo.dbf", true, 15, 67, 0, "dBase III"},
      {"dbase_8b.dbf", true, 6, 10, 0, "dBase IV"},
      {"polygon.dbf", false, 0, 0, 0, ""},
  };
  for (const FixtureCase& c : cases) {
    SCOPED_TRACE(c.file);
    test::TempDir dir;
    auto table = OpenTableFile(test::CopyFixture(dir, std::string("fixtures/") + c.file));
    ASSERT_EQ(table != nullptr, c.opens);
    if (!table) continue;
    EXPECT_EQ(table->fieldCount, c.fields);
    EXPECT_EQ(int(table->header.recordCount), c.records);
    EXPECT_EQ(table->headerErrors, c.errors);
    EXPECT_STREQ(VariantName(TableVariantOf(*table)), c.variant);
  }
}

}  // namespace
}  // namespace zelt
