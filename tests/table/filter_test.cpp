// Filter runs: combining conditions, narrowing, reverse order, unbalanced conditions,
// deleted records, abort, re-applying, clearing, and keeping the cursor on its record.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "app/app_state.h"
#include "expr/condition.h"
#include "expr/small_table.h"
#include "table/filter.h"
#include "table/sort.h"

namespace zelt {
namespace {

class FilterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    table_ = test::OpenSmallTable(dir_, {{"A", 'N', 1}, {"B", 'N', 1}, {"NAME", 'C', 4}},
                                  {{"1", "1", "D"}, {"1", "2", "C"}, {"2", "2", "B"}, {"1", "2", "A"}, {"2", "1", "E"}},
                                  "   * ");
    ASSERT_TRUE(table_);
  }
  test::TempDir dir_;
  std::unique_ptr<OpenTable> table_;
};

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

class KeepPositionTest : public FilterTest {
 protected:
  void SetUp() override {
    FilterTest::SetUp();
    App().options.dontKeepPos = 0;
    App().rememberedRecord = 0;
  }
  void TearDown() override { App().rememberedRecord = 0; }
  // Physical record under the cursor.
  int32_t Current() { return test::ViewOrder(*table_)[size_t(table_->currentRow)]; }
};

TEST_F(KeepPositionTest, CursorStaysOnItsRecord) {
  table_->currentRow = 3;  // record 3
  RememberCurrentRecord(*table_);
  SetFilter(*table_, "A=1");
  RestoreCurrentRecord(*table_);
  EXPECT_EQ(table_->currentRow, 2);
  EXPECT_EQ(Current(), 3);
  RememberCurrentRecord(*table_);
  SortBy(*table_, "NAME");  // A, C, D
  RestoreCurrentRecord(*table_);
  EXPECT_EQ(Current(), 3);
  EXPECT_EQ(table_->currentRow, 0);
  table_->reverseOrder = 1;
  table_->currentRow = 0;  // record 0 (D) at the top of the reversed view
  RememberCurrentRecord(*table_);
  SortBy(*table_, "B");
  RestoreCurrentRecord(*table_);
  EXPECT_EQ(Current(), 0);
  EXPECT_EQ(App().rememberedRecord, 0);
}

TEST_F(KeepPositionTest, WithoutMapsTheRecordIsTheRow) {
  SetFilter(*table_, "A=1");  // records 0, 1, 3
  table_->currentRow = 2;
  RememberCurrentRecord(*table_);
  ClearFilter(*table_);
  RestoreCurrentRecord(*table_);
  EXPECT_EQ(table_->currentRow, 3);
  SetFilter(*table_, "A=1");
  table_->reverseOrder = 1;
  table_->currentRow = 0;  // record 3 at the top of the reversed view
  RememberCurrentRecord(*table_);
  ClearFilter(*table_);
  RestoreCurrentRecord(*table_);
  EXPECT_EQ(Current(), 3);
  EXPECT_EQ(table_->currentRow, 1);
}

TEST_F(KeepPositionTest, RefreshAndDontKeepPos) {
  table_->currentRow = 3;
  App().rememberedRecord = -1;  // as after a refresh: this time the position is not kept
  RememberCurrentRecord(*table_);
  SetFilter(*table_, "A=1");
  RestoreCurrentRecord(*table_);
  EXPECT_EQ(table_->currentRow, 3);
  EXPECT_EQ(App().rememberedRecord, 0);
  App().options.dontKeepPos = 1;
  table_->currentRow = 0;
  RememberCurrentRecord(*table_);
  SortBy(*table_, "NAME");
  RestoreCurrentRecord(*table_);
  EXPECT_EQ(table_->currentRow, 0);
  App().options.dontKeepPos = 0;
  SetFilter(*table_, "A=2");  // nothing passes
  RememberCurrentRecord(*table_);
  EXPECT_EQ(App().rememberedRecord, -1);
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
