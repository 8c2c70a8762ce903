// Computed columns: adding, finding and removing them, their numeric test, and their values
// as text and as numbers through the ordinary field-value calls.
#include <gtest/gtest.h>

#include <string>

#include "expr/computed_column.h"
#include "small_table.h"
#include "table/field_value.h"

namespace zelt {
namespace {

using test::Right;

class ComputedColumnTest : public ::testing::Test {
 protected:
  void SetUp() override {
    table_ = test::OpenSmallTable(dir_, {{"NAME", 'C', 10}, {"PRICE", 'N', 8, 2}, {"QTY", 'N', 3}, {"FIRST", 'C', 4}},
                                  {{"ABCDEF", Right("12.50", 8), Right("3", 3), "JO"}});
    ASSERT_TRUE(table_);
    ASSERT_TRUE(ReadRecord(*table_, 0));
  }
  test::TempDir dir_;
  std::unique_ptr<OpenTable> table_;
};

TEST_F(ComputedColumnTest, AddFindRemove) {
  const int first = table_->fieldCount;
  EXPECT_EQ(AddComputedColumn(*table_, "", "1"), -1);
  EXPECT_EQ(AddComputedColumn(*table_, "X", ""), -1);
  EXPECT_EQ(AddComputedColumn(*table_, "TOTAL", "PRICE*QTY"), first);
  EXPECT_EQ(AddComputedColumn(*table_, "FULL", "NAME+FIRST"), first + 1);
  EXPECT_EQ(table_->computedColumns->computedCount, 2);
  const ColumnEntry& e = table_->computedColumns->entries[size_t(first)];
  EXPECT_EQ(e.visible + e.readOnly + e.third, 3);
  EXPECT_EQ(FindComputedColumn(*table_, "total"), first);
  EXPECT_EQ(FindComputedColumn(*table_, "NAME"), -1);  // real fields are not computed columns
  EXPECT_EQ(FieldName(*table_, first + 1), "FULL");
  EXPECT_EQ(RemoveComputedColumn(*table_, "Total"), 1);
  EXPECT_EQ(RemoveComputedColumn(*table_, first), 0);
  EXPECT_EQ(table_->computedColumns->computedCount, 1);
  EXPECT_EQ(FindComputedColumn(*table_, "TOTAL"), -1);
  EXPECT_EQ(AddComputedColumn(*table_, "AGAIN", "QTY"), first);  // the freed entry is reused
  EXPECT_EQ(RemoveComputedColumn(*table_, 0), 0);  // a real field is never removed

  test::TempDir dir;
  auto bare = test::OpenSmallTable(dir, {{"A", 'C', 1}}, {});
  bare->computedColumns.reset();
  EXPECT_EQ(AddComputedColumn(*bare, "X", "A"), -1);
}

TEST_F(ComputedColumnTest, ValuesAsTextAndNumber) {
  struct Case {
    const char* expression;
    bool numeric;
    const char* text;
    double number;
  };
  const Case cases[] = {
      {"PRICE*QTY", true, "           37.500000", 37.5},
      {"(qty)+1", true, "            4.000000", 4},
      {"PRICE/0", true, "", 0},  // no value
      {"QTYX+1", false, "QTYX+1", 0},  // no field named: a text, its plus kept
      {"NAME+FIRST", false, "ABCDEF    JO  ", 0},
      {"(LEFT(NAME,3)", false, "ABC", 0},
      {"TRIM(FIRST)", false, "JO", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    int i = AddComputedColumn(*table_, "C", c.expression);
    ASSERT_GE(i, table_->fieldCount);
    EXPECT_EQ(IsNumericField(*table_, i), c.numeric);
    EXPECT_EQ(IsComputedColumnNumeric(*table_, i), c.numeric);
    EXPECT_STREQ(FieldText(*table_, i), c.text);
    EXPECT_DOUBLE_EQ(FieldNumber(*table_, i), c.number);
    std::string text;
    EXPECT_EQ(ComputedColumnText(*table_, "c", text), c.text[0] != '\0');
    EXPECT_DOUBLE_EQ(ComputedColumnNumber(*table_, "C"), c.number);
    EXPECT_EQ(RemoveComputedColumn(*table_, i), 1);
  }
  std::string text;
  EXPECT_FALSE(ComputedColumnText(*table_, "NONE", text));
  EXPECT_EQ(ComputedColumnNumber(*table_, "NONE"), 0);
}

}  // namespace
}  // namespace zelt
