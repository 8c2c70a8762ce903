// Exact sums: scaled integers for N, F, I and Y, the three totals, and odd field texts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/browse_tables.h"
#include "support/temp_dir.h"
#include "table/exact_sum.h"
#include "table/table_file.h"

namespace zelt {
namespace {

TEST(ExactSum, TotalsTextCases) {
  struct Case {
    std::vector<std::pair<long long, int>> values;  // units, scale
    const char* text;
  };
  const Case cases[] = {
      {{}, "0.000000"},
      {{{1, 2}, {2, 0}}, "2.010000"},
      {{{-5, 1}}, "-0.500000"},
      {{{1, 8}}, "0.00000001"},  // finer than six decimals: all digits kept
      {{{999999999999999999LL, 2}, {1, 2}}, "10000000000000000.000000"},
  };
  for (const Case& c : cases) {
    ExactTotal t;
    for (auto [units, scale] : c.values) t.AddScaled(units, scale);
    EXPECT_EQ(t.Text(), c.text);
  }
}

TEST(ExactSum, ManyHundredthsAddUpExactly) {
  ExactTotal t;
  for (int i = 0; i < 1000000; ++i) t.AddScaled(1, 2);
  EXPECT_EQ(t.Text(), "10000.000000");
}

class SumTable : public ::testing::Test {
 protected:
  test::TempDir dir_;
};

TEST_F(SumTable, LiveAndDeletedTotals) {
  auto path = test::WriteTestTable(dir_.File("s.dbf"), {{"V", 'N', 6, 2}, {"C", 'C', 3}},
                                   {{{"  1.00", "a"}}, {{"     2", "b"}}, {{"  4.00", "c"}, true}, {{"", "d"}},
                                    {{"  1e2x", "e"}}, {{"-0.25", "f"}}});
  auto t = OpenTableFile(path);
  ASSERT_TRUE(t);
  SumTotals s = SumField(*t, 0);
  EXPECT_EQ(s.AllText(), "106.750000");
  EXPECT_EQ(s.live.Text(), "102.750000");
  EXPECT_EQ(s.deleted.Text(), "4.000000");
  std::vector<int32_t> rows{0, 2, 99};
  SumTotals listed = SumField(*t, 0, &rows);
  EXPECT_EQ(listed.AllText(), "5.000000");
  EXPECT_EQ(listed.unreadable, 1);
  EXPECT_EQ(SumField(*t, 1).AllText(), "0.000000");  // not numeric: nothing added
}

TEST_F(SumTable, IntegerAndCurrencyFields) {
  auto path = test::WriteTestTable(dir_.File("y.dbf"), {{"I", 'I', 4}, {"Y", 'Y', 8}},
                                   {{{std::string("\xff\xff\xff\x7f", 4), std::string("\x01\0\0\0\0\0\0\0", 8)}},
                                    {{std::string("\xff\xff\xff\x7f", 4), std::string("\x01\0\0\0\0\0\0\0", 8)}}},
                                   0x30);
  auto t = OpenTableFile(path);
  ASSERT_TRUE(t);
  EXPECT_EQ(SumField(*t, 0).AllText(), "4294967294.000000");
  EXPECT_EQ(SumField(*t, 1).AllText(), "0.000200");
}

}  // namespace
}  // namespace zelt
