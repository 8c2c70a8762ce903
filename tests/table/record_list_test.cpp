// Record lists: numbers, ranges, separators, skipped pieces, positions past the end, and the
// list built from a selection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "table/record_list.h"

namespace zelt {
namespace {

std::vector<int32_t> Walk(std::string_view list, int32_t visible = 100) {
  std::vector<int32_t> rows;
  int32_t calls = ForEachListedRow(visible, [&](int32_t row) { rows.push_back(row); }, list);
  EXPECT_EQ(calls, int32_t(rows.size()));
  return rows;
}

TEST(RecordList, WalksNumbersAndRangesInTheirOrder) {
  struct Case {
    const char* list;
    std::vector<int32_t> rows;
  };
  const Case cases[] = {
      {"1-3,7", {0, 1, 2, 6}},
      {"7;1-3", {6, 0, 1, 2}},
      {" 4 , 2", {3, 1}},
      {"2 - 4", {1, 2, 3}},
      {"5-3", {}},           // a range ending before its start names nothing
      {"0,2", {1}},          // 0 is skipped
      {"x,3", {2}},          // no number: skipped
      {"0-2", {}},           // a range starting at 0 is skipped
      {"3x", {2}},           // anything after the digits is ignored
      {"3-", {}},            // no end: nothing
      {"", {}},
      {",,;", {}},
      {"2,2", {1, 1}},       // listed twice, visited twice
  };
  for (const Case& c : cases) EXPECT_EQ(Walk(c.list), c.rows) << c.list;
}

TEST(RecordList, PositionsPastTheEndOfTheViewAreSkipped) {
  EXPECT_EQ(Walk("2,9,3", 3), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(Walk("2-9", 3), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(Walk("1-99999999999999999999", 2), (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(Walk("1", 0), std::vector<int32_t>{});
}

TEST(RecordList, SelectionTextJoinsRunsIntoRanges) {
  struct Case {
    std::vector<int32_t> rows;
    const char* text;
    bool any;
  };
  const Case cases[] = {
      {{0, 1, 2, 6}, "1-3,7", true},
      {{6, 2, 0, 1, 1}, "1-3,7", true},
      {{4}, "5", true},
      {{0, 2, 4}, "1,3,5", true},
      {{9, 10}, "10-11", true},
      {{}, "", false},
  };
  for (const Case& c : cases) {
    std::string text = "old";
    EXPECT_EQ(SelectionText(c.rows, text), c.any);
    EXPECT_EQ(text, c.text);
    // The text walks back to the same rows.
    std::vector<int32_t> sorted = c.rows;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    EXPECT_EQ(Walk(text), sorted);
  }
}

TEST(RecordList, RowsAreDistinct) {
  struct Case {
    std::vector<int32_t> rows;
    bool distinct;
  };
  const Case cases[] = {
      {{}, true}, {{0, 1, 2}, true}, {{5, 2, 9}, true}, {{1, 1}, false}, {{4, 2, 4}, false}, {{0, 2, 1, 2}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(RowsAreDistinct(c.rows), c.distinct) << ::testing::PrintToString(c.rows);
}

}  // namespace
}  // namespace zelt
