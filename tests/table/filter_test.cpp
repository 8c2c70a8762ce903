// Filter runs: combining conditions, narrowing, reverse order, unbalanced conditions,
// deleted records, abort, re-applying and clearing.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "expr/condition.h"
#include "expr/small_table.h"
#include "table/filter.h"
#include "table/sort.h"

namespace zelt {
namespace {

using FilterTest = test::FiveRecordTableTest;

using Map = std::vector<int32_t>;

TEST_F(FilterTest, ConditionsCombineAndNarrow) {
  EXPECT_EQ(SetFilter(*table_, "A=1"), 3);
  EXPECT_EQ(table_->filterMap, (Map{0, 1, 3}));
  int evaluated = 0;
  EXPECT_EQ(SetFilter(*table_, "B=2", [&] { return ++evaluated, 0; }), 2);
  EXPECT_EQ(table_->filterText, "(A=1)&(B=2)");
  EXPECT_EQ(table_->filterMap, (Map{1, 3}));
  EXPECT_EQ(table_->filterCount, 2);
  EXPECT_EQ(evaluated, 3);  // only the rows that passed the first condition
  EXPECT_EQ(test::ViewOrder(*table_), (Map{1, 3}));
}

// Arithmetic that passes the length limit only once the fields are substituted: the run
// reports it instead of matching nothing, and the previous view stays.
TEST_F(FilterTest, ConditionTooLongAfterSubstitutionKeepsThePreviousView) {
  ASSERT_EQ(SetFilter(*table_, "A=1"), 3);
  std::string sum;
  for (int i = 0; i < 130; ++i) sum += "NAME+";  // 650 characters; each NAME becomes 4
  std::string condition = sum + "NAME=\"x\"";
  ASSERT_LT(condition.size(), kMaxConditionLength);
  EXPECT_EQ(SetFilter(*table_, condition), kFilterNotEvaluated);
  EXPECT_EQ(table_->filterText, "A=1");
  EXPECT_EQ(table_->filterMap, (Map{0, 1, 3}));
  EXPECT_EQ(table_->filterCount, 3);
  EXPECT_STREQ(kConditionNotEvaluatedMessage, "The condition could not be evaluated.");
}

TEST_F(FilterTest, ReverseOrderGivesTheSameMap) {
  table_->reverseOrder = 1;
  SetFilter(*table_, "B=2");
  EXPECT_EQ(table_->filterMap, (Map{1, 2, 3}));
  SetFilter(*table_, "A=1");
  EXPECT_EQ(table_->filterMap, (Map{1, 3}));
  EXPECT_EQ(test::ViewOrder(*table_), (Map{3, 1}));
}

TEST_F(FilterTest, UnbalancedConditionGivesAnEmptyMap) {
  EXPECT_EQ(SetFilter(*table_, "(A=1"), 0);
  EXPECT_TRUE(table_->hasFilterMap);
  EXPECT_EQ(VisibleCount(*table_), 0);
}

TEST_F(FilterTest, HideDeleted) {
  table_->hideDeleted = 1;
  EXPECT_EQ(SetFilter(*table_, kAllRecords), 4);
  EXPECT_EQ(table_->filterMap, (Map{0, 1, 2, 4}));
  EXPECT_TRUE(table_->filterText.empty());  // the special condition leaves the text alone
  ClearFilter(*table_);
  EXPECT_EQ(SetFilter(*table_, "B=2"), 2);
  EXPECT_EQ(table_->filterMap, (Map{1, 2}));
}

TEST_F(FilterTest, AbortLeavesTheTableUnfiltered) {
  SetFilter(*table_, "A=1");
  int calls = 0;
  EXPECT_EQ(SetFilter(*table_, "B=2", [&] { return ++calls == 2; }), 0);
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(table_->hasFilterMap);
  EXPECT_EQ(table_->filterCount, 0);
  EXPECT_EQ(VisibleCount(*table_), 5);
  EXPECT_EQ(table_->filterText, "(A=1)&(B=2)");
}

TEST_F(FilterTest, ReapplyDropAndClear) {
  EXPECT_EQ(SetFilter(*table_, std::nullopt), 5);  // no condition at all: nothing happens
  EXPECT_FALSE(table_->hasFilterMap);
  SetFilter(*table_, "A=2");
  ASSERT_EQ(SortBy(*table_, "NAME"), 1);
  EXPECT_TRUE(table_->hasSortMap);
  DropFilterMaps(*table_);
  EXPECT_FALSE(table_->hasSortMap);
  EXPECT_FALSE(table_->hasFilterMap);
  EXPECT_EQ(table_->filterText, "A=2");
  EXPECT_EQ(SetFilter(*table_, std::nullopt), 2);
  EXPECT_EQ(table_->filterMap, (Map{2, 4}));
  ASSERT_EQ(SortBy(*table_, "NAME"), 1);
  SetFilter(*table_, std::nullopt);
  EXPECT_FALSE(table_->hasSortMap);  // a filter run drops the order
  ClearFilter(*table_);
  EXPECT_TRUE(table_->filterText.empty());
  EXPECT_EQ(VisibleCount(*table_), 5);
}

TEST_F(FilterTest, ScanReadsBlocksLikeSingleReads) {
  // A record transformation (as the encoding installs) applies to every record of a scan.
  table_->afterReadRecord = [](OpenTable& t) {
    if (t.recordBuffer[1] == '1') t.recordBuffer[1] = '2';
  };
  EXPECT_EQ(SetFilter(*table_, "A=2"), 5);
}

// A header whose fields take no room over a file of more than 2^31 bytes (sparse, so it
// costs no disk) counts more records than a row number holds.
TEST(FilterHugeTable, MoreRecordsThanRowNumbersGiveAnEmptyListInsteadOfACrash) {
  test::TempDir dir;
  ASSERT_TRUE(test::OpenSmallTable(dir, {{"A", 'C', 0}}, {{""}}));
  std::filesystem::resize_file(dir.File("t.dbf"), 65 + (uint64_t(1) << 31) + 10);
  auto table = OpenTableFile(dir.File("t.dbf"));
  ASSERT_TRUE(table);
  ASSERT_GT(table->header.recordCount, uint32_t(INT32_MAX));
  EXPECT_EQ(SetFilter(*table, "A='x'"), 0);
  EXPECT_EQ(table->filterCount, 0);
  ClearFilter(*table);
  EXPECT_EQ(SortBy(*table, "A"), 1);
  EXPECT_TRUE(table->sortMap.empty());
}

}  // namespace
}  // namespace zelt
