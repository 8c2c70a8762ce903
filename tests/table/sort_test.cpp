// Sorting: numbers with negatives, dates whatever the display format, descending and
// stable, key lists, unknown keys, abort, case folding, keys of differing lengths and the
// key text itself.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "expr/computed_column.h"
#include "expr/small_table.h"
#include "table/filter.h"
#include "table/sort.h"

namespace zelt {
namespace {

using test::Right;
using Map = std::vector<int32_t>;
using test::FieldSpec;

class SortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    table_ = test::OpenSmallTable(dir_,
                                  {{"NAME", 'C', 6}, {"SALARY", 'N', 5}, {"BORN", 'D', 8}, {"AMOUNT", 'N', 6, 2}},
                                  {{"SMITH", Right("12", 5), "19991231", Right("1.50", 6)},
                                   {"BROWN", Right("-10", 5), "20000101", Right("-1.50", 6)},
                                   {"SMITH", Right("0", 5), "19990102", Right("-1.25", 6)},
                                   {"ADAMS", Right("5", 5), "        ", Right("", 6)},
                                   {"BROWN", Right("-2", 5), "19990201", Right("-10.00", 6)}});
    ASSERT_TRUE(table_);
  }
  Map Sorted(const char* keys) {
    EXPECT_EQ(SortBy(*table_, keys), 1);
    return test::ViewOrder(*table_);
  }
  test::TempDir dir_;
  std::unique_ptr<OpenTable> table_;
};

TEST_F(SortTest, NumbersDatesAndNames) {
  EXPECT_EQ(Sorted("SALARY"), (Map{1, 4, 2, 3, 0}));  // -10, -2, 0, 5, 12
  EXPECT_EQ(Sorted("AMOUNT"), (Map{4, 1, 2, 3, 0}));  // -10.00, -1.50, -1.25, blank, 1.50
  EXPECT_EQ(Sorted("NAME"), (Map{3, 1, 4, 0, 2}));    // equal names keep file order
  // Formats outside 0-3 come from a damaged configuration; the dates still sort by their digits.
  for (int format : {0, 1, 2, 3, -3, -1, 7, INT32_MAX, INT32_MIN}) {
    SCOPED_TRACE(format);
    table_->dateFormat = format;
    EXPECT_EQ(Sorted("BORN"), (Map{3, 2, 4, 0, 1}));  // blank date first, then by year, month, day
    EXPECT_EQ(table_->dateFormat, format);
  }
}

TEST_F(SortTest, DescendingReversesAndStaysStable) {
  table_->sortDescending = 1;
  EXPECT_EQ(Sorted("NAME"), (Map{0, 2, 1, 4, 3}));  // SMITH 0 before SMITH 2, BROWN 1 before 4
  EXPECT_EQ(Sorted("SALARY"), (Map{0, 3, 2, 4, 1}));
}

TEST_F(SortTest, KeyLists) {
  EXPECT_EQ(Sorted("NAME, SALARY"), (Map{3, 1, 4, 2, 0}));
  EXPECT_EQ(table_->sortKeyCount, 2);
  EXPECT_EQ(Sorted("NAME;NOSUCHFIELD,SALARY"), (Map{3, 1, 4, 0, 2}));  // NAME only
  EXPECT_EQ(table_->sortKeyCount, 1);
  EXPECT_EQ(Sorted("\tname\r\n,,salary "), (Map{3, 1, 4, 2, 0}));

  std::array<int32_t, kMaxSortKeys> keys{};
  int32_t count = -1;
  std::string many;
  for (int i = 0; i < 25; ++i) many += "NAME,";
  EXPECT_EQ(ParseSortKeys(*table_, many, count, keys), 0);
  EXPECT_EQ(count, kMaxSortKeys);
  EXPECT_EQ(ParseSortKeys(*table_, " ;, ", count, keys), 1);
  EXPECT_EQ(count, 0);
}

TEST_F(SortTest, UnknownFirstKeyChangesNothing) {
  Sorted("SALARY");
  Map before = table_->sortMap;
  EXPECT_EQ(SortBy(*table_, "NOSUCHFIELD,NAME"), 0);
  EXPECT_TRUE(table_->hasSortMap);
  EXPECT_EQ(table_->sortMap, before);
  EXPECT_EQ(table_->sortKeyCount, 1);
}

TEST_F(SortTest, AbortLeavesNoOrder) {
  Sorted("NAME");
  int comparisons = 0;
  EXPECT_EQ(SortBy(*table_, "SALARY", [&](int) { return ++comparisons == 3; }), 1);
  EXPECT_EQ(comparisons, 3);  // nothing is compared after the abort
  EXPECT_FALSE(table_->hasSortMap);
  EXPECT_FALSE(table_->sortProgress);
  EXPECT_EQ(test::ViewOrder(*table_), (Map{0, 1, 2, 3, 4}));

  SetFilter(*table_, "SALARY>0");
  EXPECT_EQ(SortBy(*table_, "NAME", [](int) { return 1; }), 1);
  EXPECT_EQ(test::ViewOrder(*table_), (Map{0, 3}));  // filter order
}

TEST_F(SortTest, ProgressSeesEveryComparison) {
  int comparisons = 0;
  EXPECT_EQ(SortBy(*table_, "NAME", [&](int r) { return ++comparisons, (r < -1 || r > 1); }), 1);
  EXPECT_GT(comparisons, 4);
  EXPECT_TRUE(table_->hasSortMap);
}

TEST_F(SortTest, OverAFilteredList) {
  SetFilter(*table_, "SALARY<6");
  EXPECT_EQ(Sorted("SALARY"), (Map{1, 4, 2, 3}));
  EXPECT_EQ(table_->sortMap, (Map{0, 3, 1, 2}));  // positions in the filtered list
  table_->reverseOrder = 1;
  EXPECT_EQ(Sorted("SALARY"), (Map{3, 2, 4, 1}));
}

TEST(SortCase, IgnoreCaseAndManyRows) {
  test::TempDir dir;
  std::vector<std::vector<std::string>> rows;
  const char* names[] = {"b", "A", "a", "B", "c"};
  for (int i = 0; i < 200; ++i) rows.push_back({names[i % 5]});
  auto table = test::OpenSmallTable(dir, {{"NAME", 'C', 2}}, rows);
  ASSERT_TRUE(table);
  table->ignoreCase = 1;
  ASSERT_EQ(SortBy(*table, "NAME"), 1);
  Map order = test::ViewOrder(*table);
  ASSERT_EQ(order.size(), 200u);
  // A and a fold together and keep file order among themselves; so do B and b.
  for (size_t i = 1; i < order.size(); ++i) {
    auto fold = [&](int32_t r) { return names[r % 5][0] | 0x20; };
    ASSERT_LE(fold(order[i - 1]), fold(order[i]));
    if (fold(order[i - 1]) == fold(order[i])) {
      ASSERT_LT(order[i - 1], order[i]);
    }
  }
  table->ignoreCase = 0;
  ASSERT_EQ(SortBy(*table, "NAME"), 1);
  order = test::ViewOrder(*table);
  EXPECT_EQ(names[order.front() % 5][0], 'A');
  EXPECT_EQ(names[order.back() % 5][0], 'c');
}

TEST(SortKeys, KeyTexts) {
  test::TempDir dir;
  auto table = test::OpenSmallTable(dir, {{"NAME", 'C', 4}, {"N", 'N', 5, 1}, {"D", 'D', 8}, {"L", 'L', 1}},
                                    {{std::string("A\0B", 3), Right("-1.5", 5), "20020304", "T"},
                                     {"X", Right("12.0", 5), "", ""}});
  ASSERT_TRUE(table);
  table->pendingKeys = {0, 1, 2, 3};
  table->sortKeyCount = 4;
  table->sortKeyList = table->pendingKeys.data();
  table->dateFormat = 1;
  std::string key;
  ASSERT_TRUE(ReadRecord(*table, 0));
  BuildSortKey(*table, key);
  // NUL read as blank; -1.5 rewritten byte by byte; the date as stored; the logical letter.
  EXPECT_EQ(key, std::string("A B \x0A\x0A\x09.\x05", 9) + "20020304T");
  ASSERT_TRUE(ReadRecord(*table, 1));
  BuildSortKey(*table, key);
  EXPECT_EQ(key, "X    12.0           ");  // an empty date is ten blanks
}

// A binary date-time stored a millisecond short of a second sorts as that second: the keys
// of 12:59:59.999 and 13:00:00.000 are one key, and both come after 12:59:59.
TEST(SortKeys, BinaryDateTimesSortByTheNearestSecond) {
  test::TempDir dir;
  auto table = test::OpenSmallTable(dir, {{"T", 'T', 8}},
                                    {{test::BinaryDateTime(2451545, 46799999)},
                                     {test::BinaryDateTime(2451545, 46800000)},
                                     {test::BinaryDateTime(2451545, 46799000)}});
  ASSERT_TRUE(table);
  table->pendingKeys = {0};
  table->sortKeyCount = 1;
  table->sortKeyList = table->pendingKeys.data();
  std::string keys[3];
  for (int r = 0; r < 3; ++r) {
    ASSERT_TRUE(ReadRecord(*table, r));
    BuildSortKey(*table, keys[r]);
  }
  EXPECT_EQ(keys[0], "20000101130000");
  EXPECT_EQ(keys[0], keys[1]);
  EXPECT_LT(keys[2], keys[0]);
}

TEST(SortKeys, ComputedColumnKeysOfDifferingLengths) {
  test::TempDir dir;
  auto table = test::OpenSmallTable(dir, {{"NAME", 'C', 6}}, {{"BB"}, {"B"}, {"A"}, {"ABC"}, {"B"}});
  ASSERT_TRUE(table);
  ASSERT_GE(AddComputedColumn(*table, "SHORT", "TRIM(NAME)"), 0);
  ASSERT_EQ(SortBy(*table, "short"), 1);
  EXPECT_EQ(test::ViewOrder(*table), (Map{2, 3, 1, 4, 0}));  // A, ABC, B, B, BB
  table->sortDescending = 1;
  ASSERT_EQ(SortBy(*table, "SHORT"), 1);
  EXPECT_EQ(test::ViewOrder(*table), (Map{0, 1, 4, 3, 2}));
}

// Keys that do not fit the memory budget are built as they are compared; the order must be
// the very one the stored keys give, in every direction and over a filtered, reversed list.
TEST_F(SortTest, KeysBeyondTheMemoryBudgetGiveTheSameOrder) {
  struct Setting {
    const char* keys;
    int descending, ignoreCase, reverse;
    const char* filter;
  };
  const Setting settings[] = {
      {"NAME", 0, 0, 0, nullptr},       {"NAME", 1, 0, 0, nullptr},     {"SALARY", 0, 0, 0, nullptr},
      {"BORN,NAME", 1, 1, 0, nullptr},  {"NAME,AMOUNT", 0, 1, 1, nullptr}, {"AMOUNT", 1, 0, 1, "SALARY<6"},
  };
  for (const Setting& s : settings) {
    SCOPED_TRACE(s.keys);
    ClearFilter(*table_);
    if (s.filter) SetFilter(*table_, s.filter);
    table_->sortDescending = s.descending;
    table_->ignoreCase = s.ignoreCase;
    table_->reverseOrder = s.reverse;
    ASSERT_EQ(SortBy(*table_, s.keys), 1);
    const Map stored = table_->sortMap;
    int comparisons = 0;
    ASSERT_EQ(SortBy(*table_, s.keys, [&](int) { return ++comparisons, 0; }, 8), 1);
    EXPECT_TRUE(table_->hasSortMap);
    EXPECT_EQ(table_->sortMap, stored);
    EXPECT_GT(comparisons, 0);
  }
  // An abort still leaves no order.
  EXPECT_EQ(SortBy(*table_, "NAME", [](int) { return 1; }, 0), 1);
  EXPECT_FALSE(table_->hasSortMap);
}

TEST(SortKeys, KeysOfDifferingLengthsBeyondTheBudget) {
  // The first key fits the budget as a fixed-length key; the longer ones after it do not.
  test::TempDir dir;
  auto table = test::OpenSmallTable(dir, {{"NAME", 'C', 20}},
                                    {{"B"}, {std::string(20, 'X')}, {std::string(10, 'Y')}, {"A"}, {"YY"}});
  ASSERT_TRUE(table);
  ASSERT_GE(AddComputedColumn(*table, "SHORT", "TRIM(NAME)"), 0);
  ASSERT_EQ(SortBy(*table, "SHORT", {}, 25), 1);
  EXPECT_EQ(test::ViewOrder(*table), (Map{3, 0, 1, 4, 2}));  // A, B, X..., YY, Y...
  ASSERT_EQ(SortBy(*table, "SHORT"), 1);
  EXPECT_EQ(test::ViewOrder(*table), (Map{3, 0, 1, 4, 2}));
}

TEST(SortKeys, LongKeysAreCut) {
  test::TempDir dir;
  std::vector<FieldSpec> fields;
  for (int i = 0; i < 2; ++i) fields.push_back({"F" + std::to_string(i), 'C', 32767});
  auto table = test::OpenSmallTable(dir, fields, {{"B", ""}, {"A", ""}});
  ASSERT_TRUE(table);
  ASSERT_EQ(SortBy(*table, "F0,F1"), 1);
  std::string key;
  BuildSortKey(*table, key);
  EXPECT_EQ(key.size(), kMaxSortKeyText);
  EXPECT_EQ(test::ViewOrder(*table), (Map{1, 0}));
}

}  // namespace
}  // namespace zelt

namespace zelt {
namespace {

TEST(SortKeys, BinaryDateTimesSortChronologically) {
  // Stored little-endian, day 2451800 begins with a smaller byte than day 2451545.
  test::TempDir dir;
  auto table = test::OpenSmallTable(dir, {{"WHEN", 'T', 8}},
                                    {{test::BinaryDateTime(2451800, 0)},
                                     {test::BinaryDateTime(2451545, 43200000)},
                                     {test::BinaryDateTime(2451545, 1000)},
                                     {std::string(8, '\0')}});
  ASSERT_TRUE(table);
  ASSERT_EQ(SortBy(*table, "WHEN"), 1);
  EXPECT_EQ(test::ViewOrder(*table), (std::vector<int32_t>{3, 2, 1, 0}));
  std::string key;
  ASSERT_TRUE(ReadRecord(*table, 2));  // row 2 of the sorted view is record 1
  BuildSortKey(*table, key);
  EXPECT_EQ(key, "20000101120000");
}

}  // namespace
}  // namespace zelt
