// Setting a filter from a typed condition: new and merged filters, the refusals that leave
// the view as it was (no comparison, too long, not evaluable), and the query's WHERE through
// the same step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expr/condition.h"
#include "expr/filter_condition.h"
#include "expr/query_statement.h"
#include "expr/small_table.h"
#include "table/sort.h"

namespace zelt {
namespace {

using Map = std::vector<int32_t>;

using FilterConditionTest = test::FiveRecordTableTest;

TEST_F(FilterConditionTest, ComparisonMustStandBeforeTheLastCharacter) {
  struct Case {
    const char* condition;
    bool has;
  } cases[] = {{"NAME=A", true}, {"A>1", true}, {"NAME~B", true}, {"A<2", true},  {"NAME", false},
               {"NAME=", false}, {"", false},   {"=", false},      {"A{1", false}, {"A}1", false}};
  for (const Case& c : cases) EXPECT_EQ(HasComparison(c.condition), c.has) << c.condition;
}

TEST_F(FilterConditionTest, NewFilterReplacesAndMergeNarrows) {
  ASSERT_EQ(SetConditionFilter(*table_, "A=1", false), FilterResult::kApplied);
  EXPECT_EQ(table_->filterMap, (Map{0, 1, 3}));
  ASSERT_EQ(SetConditionFilter(*table_, "B=2", true), FilterResult::kApplied);
  EXPECT_EQ(table_->filterText, "(A=1)&(B=2)");
  EXPECT_EQ(table_->filterMap, (Map{1, 3}));
  // A new filter starts from the whole table again.
  int32_t walked = -1;
  ASSERT_EQ(SetConditionFilter(*table_, "A=2", false, [&](int32_t rows) { walked = rows; }), FilterResult::kApplied);
  EXPECT_EQ(walked, 5);
  EXPECT_EQ(table_->filterText, "A=2");
  EXPECT_EQ(table_->filterMap, (Map{2, 4}));
}

TEST_F(FilterConditionTest, RefusalsLeaveTheViewAsItWas) {
  ASSERT_EQ(SetConditionFilter(*table_, "A=1", false), FilterResult::kApplied);
  ASSERT_EQ(SortBy(*table_, "NAME"), 1);
  const Map order = test::ViewOrder(*table_);

  // The merged text would pass the condition limit by one character.
  const std::string old = table_->filterText;
  std::string longest = "NAME=" + std::string(kMaxConditionLength - old.size() - 5 - 5, 'x');
  EXPECT_EQ(FilterTextLength(*table_, longest, true), kMaxConditionLength);
  EXPECT_EQ(CheckFilterCondition(*table_, longest, true), FilterResult::kApplied);
  EXPECT_EQ(CheckFilterCondition(*table_, longest + "x", true), FilterResult::kTooLong);
  EXPECT_EQ(SetConditionFilter(*table_, longest + "x", true), FilterResult::kTooLong);
  EXPECT_EQ(SetConditionFilter(*table_, std::string(kMaxConditionLength, '=') + "1", false), FilterResult::kTooLong);
  EXPECT_EQ(SetConditionFilter(*table_, "NAME", false), FilterResult::kNoComparison);

  // A condition some record cannot be evaluated for: a new filter that had already dropped
  // the old one puts it back, order included.
  std::string sum;
  for (int i = 0; i < 130; ++i) sum += "NAME+";
  EXPECT_EQ(SetConditionFilter(*table_, sum + "NAME=\"x\"", false), FilterResult::kNotEvaluated);
  EXPECT_EQ(SetConditionFilter(*table_, sum + "NAME=\"x\"", true), FilterResult::kNotEvaluated);

  EXPECT_EQ(table_->filterText, old);
  EXPECT_EQ(table_->filterMap, (Map{0, 1, 3}));
  EXPECT_TRUE(table_->hasSortMap);
  EXPECT_EQ(test::ViewOrder(*table_), order);
  EXPECT_STREQ(FilterResultText(FilterResult::kNotEvaluated), kConditionNotEvaluatedMessage);
  EXPECT_STREQ(FilterResultText(FilterResult::kNoComparison), "");
}

TEST_F(FilterConditionTest, QueryWhereGoesThroughTheSameStep) {
  ASSERT_EQ(RunStatement(*table_, "SELECT * FROM X WHERE A=1"), kStatementDone);
  ASSERT_EQ(table_->filterMap, (Map{0, 1, 3}));
  // A WHERE without a comparison is ignored like a typed one: the filter in force stays.
  ASSERT_EQ(RunStatement(*table_, "SELECT * FROM X WHERE NAME"), kStatementDone);
  EXPECT_EQ(table_->filterText, "A=1");
  EXPECT_EQ(table_->filterMap, (Map{0, 1, 3}));
}

}  // namespace
}  // namespace zelt
