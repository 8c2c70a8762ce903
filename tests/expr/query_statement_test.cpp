// Query statements: the columns a SELECT shows, computed columns with AS, the filter from
// WHERE, the order from ORDER BY (ASC and DESC as words only), and the refused statements.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expr/computed_column.h"
#include "expr/query_statement.h"
#include "small_table.h"
#include "table/field_value.h"
#include "table/filter.h"

namespace zelt {
namespace {

using test::Right;
using test::ViewOrder;

class QueryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    table_ = test::OpenSmallTable(dir_, {{"NAME", 'C', 6}, {"AGE", 'N', 3}, {"DESCRIPT", 'C', 4}, {"PRICE", 'N', 5}},
                                  {{"CY", Right("40", 3), "b", Right("2", 5)},
                                   {"AL", Right("25", 3), "c", Right("3", 5)},
                                   {"BO", Right("31", 3), "a", Right("5", 5)}});
    ASSERT_TRUE(table_);
  }
  // Names of the shown columns, in order.
  std::vector<std::string> Shown() {
    std::vector<std::string> names;
    int count = table_->computedColumns->visibleCount;
    if (count == 0) count = table_->fieldCount;
    for (int p = 0; p < count; ++p) names.push_back(FieldName(*table_, table_->columnOrder[size_t(p)]));
    return names;
  }
  test::TempDir dir_;
  std::unique_ptr<OpenTable> table_;
};

using Names = std::vector<std::string>;

TEST_F(QueryTest, ColumnsComeInTheListedOrderAndEachOnce) {
  EXPECT_EQ(RunStatement(*table_, "SELECT AGE, NAME FROM X"), kStatementDone);
  EXPECT_EQ(Shown(), (Names{"AGE", "NAME"}));
  // The other columns follow the listed ones in columnOrder, none lost.
  EXPECT_EQ(table_->columnOrder[2] + table_->columnOrder[3], 2 + 3);
  EXPECT_EQ(RunStatement(*table_, "select * from anything"), kStatementDone);
  EXPECT_EQ(Shown().size(), 4u);
  EXPECT_EQ(RunStatement(*table_, "SELECT PRICE,* FROM X"), kStatementDone);
  EXPECT_EQ(Shown(), (Names{"PRICE", "NAME", "AGE", "DESCRIPT"}));
  EXPECT_EQ(RunStatement(*table_, "'SELECT name;age FROM X'"), kStatementDone);
  EXPECT_EQ(Shown(), (Names{"NAME", "AGE"}));
}

TEST_F(QueryTest, AsAddsAComputedColumnAndTheSameNameReplacesIt) {
  ASSERT_EQ(RunStatement(*table_, "SELECT AGE*PRICE AS TOTAL, NAME FROM X"), kStatementDone);
  EXPECT_EQ(Shown(), (Names{"TOTAL", "NAME"}));
  const int total = FindComputedColumn(*table_, "TOTAL");
  ASSERT_GE(total, table_->fieldCount);
  ASSERT_TRUE(ReadRecord(*table_, 1));
  EXPECT_EQ(std::string(FieldText(*table_, total)), "           75.000000");
  ASSERT_EQ(RunStatement(*table_, "SELECT NAME, AGE+PRICE AS total FROM X"), kStatementDone);
  EXPECT_EQ(FindComputedColumn(*table_, "TOTAL"), total);
  EXPECT_EQ(table_->computedColumns->computedCount, 1);
  EXPECT_EQ(Shown(), (Names{"NAME", "TOTAL"}));
  EXPECT_EQ(std::string(FieldText(*table_, total)), "           28.000000");
  // Within one statement too: the second AS of a name changes the one column.
  ASSERT_EQ(RunStatement(*table_, "SELECT AGE AS T2, PRICE AS T2 FROM X"), kStatementDone);
  EXPECT_EQ(Shown(), (Names{"AGE", "T2", "PRICE"}));
  EXPECT_EQ(table_->computedColumns->entries[size_t(FindComputedColumn(*table_, "T2"))].columnExpression, "PRICE");
}

TEST_F(QueryTest, WhereFiltersWithBracesAsComparisonsAndReplacesTheFilter) {
  ASSERT_EQ(SetFilter(*table_, "NAME=AL"), 1);
  ASSERT_EQ(RunStatement(*table_, "SELECT * FROM X WHERE AGE}30"), kStatementDone);
  EXPECT_EQ(ViewOrder(*table_), (std::vector<int32_t>{0, 2}));
  // Without WHERE the filter in force stays.
  ASSERT_EQ(RunStatement(*table_, "SELECT NAME FROM X"), kStatementDone);
  EXPECT_EQ(VisibleCount(*table_), 2);
  ASSERT_EQ(RunStatement(*table_, "SELECT * FROM X WHERE AGE{35 ORDER BY NAME"), kStatementDone);
  EXPECT_EQ(ViewOrder(*table_), (std::vector<int32_t>{1, 2}));
  // The blank before ORDER BY is no part of the condition: NAME=C still finds CY.
  ASSERT_EQ(RunStatement(*table_, "SELECT * FROM X WHERE NAME=C ORDER BY NAME"), kStatementDone);
  EXPECT_EQ(ViewOrder(*table_), (std::vector<int32_t>{0}));
}

TEST_F(QueryTest, OrderByTakesAscAndDescOnlyAsWords) {
  struct Case {
    const char* statement;
    std::vector<int32_t> order;
    int descending;
  };
  const Case cases[] = {
      {"SELECT * FROM X ORDER BY NAME DESC", {0, 2, 1}, 1},
      {"SELECT * FROM X ORDER BY NAME", {0, 2, 1}, 1},  // the direction stays as it was
      {"SELECT * FROM X ORDER BY AGE ASC", {1, 2, 0}, 0},
      {"SELECT * FROM X ORDER BY DESCRIPT", {2, 0, 1}, 0},  // a field, not DESC
      {"SELECT * FROM X ORDER BY DESCRIPT desc", {1, 0, 2}, 1},
      {"SELECT * FROM X ORDER BY NAME ASC WHERE AGE{99", {1, 2, 0}, 0},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(RunStatement(*table_, c.statement), kStatementDone) << c.statement;
    EXPECT_EQ(ViewOrder(*table_), c.order) << c.statement;
    EXPECT_EQ(table_->sortDescending, c.descending) << c.statement;
  }
}

TEST_F(QueryTest, RefusedAndEmptyStatementsLeaveTheViewAlone) {
  ASSERT_EQ(RunStatement(*table_, "SELECT AGE FROM X"), kStatementDone);
  struct Case {
    const char* statement;
    int result;
  };
  const Case cases[] = {
      {"SELECT AGE NAME", kStatementNoFrom},       {"SELECT FROM X", kStatementNoColumns},
      {"SELECT ,; FROM X", kStatementNoColumns},   {"SELECTFROM X", kStatementNoFrom},
      {"DELETE FROM X", kStatementDone},           {"update X", kStatementDone},
      {"CREATE TABLE X (A)", kStatementDone},      {"INSERT INTO X", kStatementDone},
      {"DROP TABLE X", kStatementUnknown},         {"", kStatementUnknown},
      {"\"", kStatementUnknown},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RunStatement(*table_, c.statement), c.result) << c.statement;
    EXPECT_EQ(Shown(), (Names{"AGE"})) << c.statement;
  }
  EXPECT_STREQ(StatementResultText(kStatementDone), "");
  EXPECT_STRNE(StatementResultText(kStatementUnknown), "");
}

TEST(QueryKeywords, FindKeywordNeedsBlanksAroundIt) {
  struct Case {
    const char* text;
    const char* keyword;
    size_t position;
  };
  constexpr size_t none = std::string_view::npos;
  const Case cases[] = {
      {" A FROM B", "FROM", 3},   {" A FROMB", "FROM", none},     {" AFROM B", "FROM", none},
      {"FROM B", "FROM", none},   {" A\tfrom\nB", "FROM", 3},     {" A DESC", "DESC", 3},
      {" DESCRIPT", "DESC", none}, {" X ORDER BY Y", "ORDER BY", 3}, {" X ORDER  BY Y", "ORDER BY", none},
  };
  for (const Case& c : cases) EXPECT_EQ(FindKeyword(c.text, c.keyword), c.position) << c.text;
  // A bounded search ends its text at `end`.
  EXPECT_EQ(FindKeyword(" A DESCX", "DESC", 0, 7), 3u);
}

TEST(QueryColumns, PlaceColumnSwapsAndAppends) {
  test::TempDir dir;
  auto table = test::OpenSmallTable(dir, {{"A", 'C', 1}, {"B", 'C', 1}, {"C", 'C', 1}}, {});
  ASSERT_TRUE(table);
  EXPECT_EQ(PlaceColumn(*table, 0, 2), 1);
  EXPECT_EQ(std::vector<int32_t>(table->columnOrder.begin(), table->columnOrder.begin() + 4),
            (std::vector<int32_t>{2, 1, 0, -1}));
  EXPECT_EQ(PlaceColumn(*table, 1, 2), 0);  // already placed before
  EXPECT_EQ(PlaceColumn(*table, 1, 7), 1);  // not in the order yet: the old column goes to the end
  EXPECT_EQ(std::vector<int32_t>(table->columnOrder.begin(), table->columnOrder.begin() + 5),
            (std::vector<int32_t>{2, 7, 0, 1, -1}));
  EXPECT_EQ(PlaceColumn(*table, 4, 9), 1);  // at the first free entry
  EXPECT_EQ(table->columnOrder[4], 9);
  EXPECT_EQ(table->columnOrder[5], -1);
}

}  // namespace
}  // namespace zelt
