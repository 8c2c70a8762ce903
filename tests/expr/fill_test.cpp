// The fill step: progressions with a limit, failing records, refusals that keep the bytes,
// text targets, excluded targets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_state.h"
#include "expr/fill.h"
#include "support/browse_tables.h"
#include "support/temp_dir.h"
#include "table/field_value.h"
#include "table/records.h"
#include "table/table_file.h"

namespace zelt {
namespace {

class FillTest : public ::testing::Test {
 protected:
  void SetUp() override { App() = AppState(); }
  // QTY N(3), PRICE N(6,2), NAME C(4), SUR C(4), OUT N(6,1), TXT C(6)
  std::unique_ptr<OpenTable> Table(const std::vector<std::vector<std::string>>& rows) {
    std::vector<test::TestRecord> records;
    for (auto& r : rows) records.push_back({r});
    path_ = test::WriteTestTable(dir_.File("f.dbf"),
                                 {{"QTY", 'N', 3}, {"PRICE", 'N', 6, 2}, {"NAME", 'C', 4}, {"SUR", 'C', 4},
                                  {"OUT", 'N', 6, 1}, {"TXT", 'C', 6}},
                                 records);
    auto t = OpenTableFile(path_);
    EXPECT_TRUE(t);
    return t;
  }
  std::vector<std::string> Column(OpenTable& t, int field) {
    std::vector<std::string> values;
    for (int32_t row = 0; row < VisibleCount(t); ++row) {
      EXPECT_TRUE(ReadRecord(t, row));
      values.push_back(FieldRawText(t, field));
    }
    return values;
  }
  test::TempDir dir_;
  std::string path_;
};

TEST_F(FillTest, ProgressionsStopBeforeTheMaximum) {
  struct Case {
    bool geometrical;
    double step, maximum;
    std::vector<std::string> out;
  };
  const Case cases[] = {
      {false, 5, 22, {"10.0", "15.0", "20.0", "old"}},  // the fourth record is left alone
      {true, 2, 0, {"10.0", "20.0", "40.0", "80.0"}},
      {false, -2.5, 0, {"10.0", "7.5", "5.0", "2.5"}},
  };
  for (const Case& c : cases) {
    std::vector<std::vector<std::string>> rows(4, {"", "", "", "", "", "old"});
    auto t = Table(rows);
    t->trimMode = 1;
    FillSettings s{"10", 4, true, c.geometrical, c.step, c.maximum};
    FillRun run(*t, s);
    for (int32_t row = 0; row < 4; ++row) ASSERT_TRUE(run.Record(row));
    std::vector<std::string> out = Column(*t, 4);
    for (auto& v : out) v.erase(0, v.find_first_not_of(' '));
    std::vector<std::string> expected = c.out;
    if (expected[3] == "old") expected[3] = "";
    EXPECT_EQ(out, expected);
  }
}

TEST_F(FillTest, ProductPerRecordFailuresBlankAndTooWideKeepsBytes) {
  auto t = Table({{"  2", "  1.50", "", "", "   9.0"}, {"  3", "", "", "", "   9.0"}, {"999", "999.99", "", "", "   9.0"}});
  FillRun run(*t, {"QTY*PRICE", 4});
  for (int32_t row = 0; row < 3; ++row) ASSERT_TRUE(run.Record(row));
  EXPECT_EQ(Column(*t, 4), (std::vector<std::string>{"   3.0", "   0.0", "   9.0"}));
  EXPECT_EQ(run.refused, 1);  // 998990.01 does not fit N(6,1): the old value stays

  FillRun failing(*t, {"QTY/0", 4});
  ASSERT_TRUE(failing.Record(0));
  EXPECT_EQ(failing.blanked, 1);
  EXPECT_EQ(Column(*t, 4)[0], "      ");
}

TEST_F(FillTest, TextTargets) {
  auto t = Table({{"", "", "AB", "CD", "", "old"}, {"", "", "ABCD", "EFG", "", "old"}});
  FillRun run(*t, {"NAME+SUR", 5});
  ASSERT_TRUE(run.Record(0));
  ASSERT_TRUE(run.Record(1));
  EXPECT_EQ(Column(*t, 5), (std::vector<std::string>{"AB  CD", "old   "}));  // too long: refused, not cut
  EXPECT_EQ(run.refused, 1);
}

TEST_F(FillTest, WholeViewInStretchesMatchesRowByRow) {
  std::vector<std::vector<std::string>> rows;
  for (int i = 0; i < 3000; ++i) rows.push_back({std::to_string(i % 1000), "  1.25", "", "", "   7.0"});
  rows[6][1] = "999.99";  // 6 * 999.99 fits; 999 * 999.99 does not
  rows[999][1] = "999.99";
  auto t = Table(rows);
  t->reverseOrder = 1;
  FillRun all(*t, {"QTY*PRICE", 4});
  ASSERT_TRUE(all.AllRows());
  std::vector<std::string> stretched = Column(*t, 4);
  EXPECT_EQ(all.refused, 1);
  EXPECT_EQ(all.stored, 2999);

  auto u = Table(rows);
  u->reverseOrder = 1;
  FillRun one(*u, {"QTY*PRICE", 4});
  for (int32_t row = 0; row < 3000; ++row) ASSERT_TRUE(one.Record(row));
  EXPECT_EQ(Column(*u, 4), stretched);
  EXPECT_EQ(stretched[2999 - 999], "   7.0");
  EXPECT_EQ(stretched[2999 - 6], "5999.9");
}

TEST_F(FillTest, IntegerAndCurrencyTargetsOutOfRangeKeepTheirBytes) {
  auto path = test::WriteTestTable(dir_.File("iy.dbf"), {{"QTY", 'N', 3}, {"CNT", 'I', 4}, {"AMT", 'Y', 8}},
                                   {{{"  1"}}, {{"  2"}}}, 0x30);
  auto t = OpenTableFile(path);
  ASSERT_TRUE(t);
  for (int field : {1, 2}) {
    FillRun seed(*t, {"7", field});
    ASSERT_TRUE(seed.AllRows());
    FillRun huge(*t, {"QTY*1E300", field});
    ASSERT_TRUE(huge.AllRows());
    EXPECT_EQ(huge.refused, 2) << field;
    EXPECT_EQ(huge.stored, 0) << field;
    for (int32_t row = 0; row < 2; ++row) {
      ASSERT_TRUE(ReadRecord(*t, row));
      EXPECT_EQ(FieldNumber(*t, field), 7.0) << field;
    }
  }
}

TEST_F(FillTest, AMemoFieldsPlaceholderIsNeverStored) {
  auto path = test::WriteTestTable(dir_.File("memo.dbf"), {{"NAME", 'C', 4}, {"NOTES", 'M', 10}, {"TXT", 'C', 12}},
                                   {{{"AB", "         1", "old"}}});
  auto t = OpenTableFile(path);
  ASSERT_TRUE(t);
  FillRun memo(*t, {"NOTES", 2});
  ASSERT_TRUE(memo.AllRows());
  EXPECT_EQ(memo.refused, 1);
  FillRun joined(*t, {"NAME+NOTES", 2});
  ASSERT_TRUE(joined.Record(0));
  EXPECT_EQ(joined.refused, 1);
  ASSERT_TRUE(ReadRecord(*t, 0));
  EXPECT_STREQ(FieldRawText(*t, 2), "old         ");
  FillRun name(*t, {"NAME", 2});
  ASSERT_TRUE(name.AllRows());
  EXPECT_EQ(name.stored, 1);
}

TEST_F(FillTest, ListedRowsFollowTheListOrder) {
  struct Case {
    std::vector<int32_t> rows;
    std::vector<std::string> out;
  };
  const Case cases[] = {
      {{2, 0}, {"  15.0", "   1.0", "  10.0", "   1.0"}},                 // in stretches, list order
      {{1, 1, 3}, {"   1.0", "  15.0", "   1.0", "  20.0"}},              // row by row: 10 then 15
      {{3, 2, 1, 0}, {"  25.0", "  20.0", "  15.0", "  10.0"}},
  };
  for (const Case& c : cases) {
    auto t = Table(std::vector<std::vector<std::string>>(4, {"", "", "", "", "   1.0"}));
    FillRun run(*t, {"10", 4, true, false, 5, 0});
    ASSERT_TRUE(run.Rows(c.rows));
    EXPECT_EQ(Column(*t, 4), c.out) << ::testing::PrintToString(c.rows);
  }
}

TEST_F(FillTest, ExcludedTargets) {
  auto t = Table({{"1"}});
  EXPECT_TRUE(IsFillTarget(*t, 0));
  EXPECT_FALSE(IsFillTarget(*t, 6));
  EXPECT_FALSE(IsFillTarget(*t, -1));
}

}  // namespace
}  // namespace zelt
