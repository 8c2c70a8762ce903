// The search walk (start cell, order of rows and columns, search again, by field, Up, All),
// case folding, and replacements checked on the file's bytes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "app/app_state.h"
#include "browse/find_text.h"
#include "expr/expression_hooks.h"
#include "support/browse_tables.h"
#include "support/table_bytes.h"
#include "support/temp_dir.h"
#include "table/filter.h"
#include "table/records.h"
#include "table/sort.h"
#include "table/table_file.h"

namespace zelt {
namespace {

class FindTextTest : public ::testing::Test {
 protected:
  void SetUp() override { App() = AppState(); }
  // Rows of two C(6) columns A and B.
  std::unique_ptr<OpenTable> Grid(const std::vector<std::pair<std::string, std::string>>& rows) {
    std::vector<test::TestRecord> records;
    for (auto& r : rows) records.push_back({{r.first, r.second}});
    path_ = test::WriteTestTable(dir_.File("g.dbf"), {{"A", 'C', 6}, {"B", 'C', 6}}, records);
    auto t = OpenTableFile(path_);
    EXPECT_TRUE(t);
    return t;
  }
  test::TempDir dir_;
  std::string path_;
};

TEST_F(FindTextTest, WalkOrder) {
  // X in row 0 column 1, row 1 columns 0 and 1, row 3 column 0.
  auto t = Grid({{"a", "X"}, {"X", "X"}, {"b", "c"}, {"X", "d"}});
  struct Case {
    const char* what;
    SearchRequest request;
    int32_t row;
    int column;
  };
  auto req = [](int direction, bool byField, int column, bool again, int32_t start, int last) {
    SearchRequest r;
    r.text = "X";
    r.direction = direction;
    r.byField = byField;
    r.searchColumn = column;
    r.again = again;
    r.startRow = start;
    r.lastHitColumn = last;
    return r;
  };
  const Case cases[] = {
      {"first search finds a hit left of the cursor in the current row", req(kSearchDown, false, 0, false, 1, 1), 1, 0},
      {"search again goes on in the same row", req(kSearchDown, false, 0, true, 1, 0), 1, 1},
      {"search again past the last column goes to the next row", req(kSearchDown, false, 0, true, 1, 1), 3, 0},
      {"by field: only that column", req(kSearchDown, true, 1, false, 2, 0), -1, -1},
      {"by field again: the next row", req(kSearchDown, true, 0, true, 1, 0), 3, 0},
      {"up visits rows towards the first, columns left to right", req(kSearchUp, false, 0, false, 2, 0), 1, 0},
      {"up again", req(kSearchUp, false, 0, true, 1, 1), 0, 1},
      {"up by field again", req(kSearchUp, true, 0, true, 1, 0), -1, -1},
      {"all starts at the first row", req(kSearchAll, false, 0, false, 3, 0), 0, 1},
      {"all again continues downwards", req(kSearchAll, false, 0, true, 0, 1), 1, 0},
      {"nothing below the last hit", req(kSearchDown, false, 0, true, 3, 0), -1, -1},
  };
  for (const Case& c : cases) {
    SearchHit hit = FindText(*t, c.request);
    EXPECT_EQ(hit.found, c.row >= 0) << c.what;
    EXPECT_EQ(hit.row, c.row) << c.what;
    EXPECT_EQ(hit.column, c.column) << c.what;
  }
}

TEST_F(FindTextTest, CaseFoldingLatinAndCyrillic) {
  // "\xa0\xa1" is lower-case Cyrillic a, b in code page 866; "\x80\x81" their capitals.
  auto t = Grid({{"xAbCx", ""}, {"ABC", "\x80\x81"}});
  SearchRequest r;
  r.text = "abc";
  EXPECT_FALSE(FindText(*t, r).found);
  t->ignoreCase = 1;
  EXPECT_EQ(FindText(*t, r).row, 0);
  r.text = "\xa0\xa1";
  SearchHit hit = FindText(*t, r);
  EXPECT_EQ(hit.row, 1);
  EXPECT_EQ(hit.column, 1);
}

TEST_F(FindTextTest, DateFoundAsDisplayed) {
  path_ = test::WriteTestTable(dir_.File("d.dbf"), {{"D", 'D', 8}}, {{{"20021231"}}});
  auto t = OpenTableFile(path_);
  t->dateFormat = 1;
  SearchRequest r;
  r.text = "31.12.2002";
  EXPECT_TRUE(FindText(*t, r).found);
}

TEST_F(FindTextTest, ProgressCanStopTheWalk) {
  auto t = Grid({{"a", ""}, {"b", ""}, {"X", ""}});
  SearchRequest r;
  r.text = "X";
  int ticks = 0;
  EXPECT_FALSE(FindText(*t, r, [&] { return ++ticks == 2 ? 1 : 0; }).found);
  EXPECT_EQ(SearchRowCount(*t, r), 3);
}

std::string FieldBytes(const std::string& path, size_t at, size_t n) {
  std::vector<uint8_t> bytes = test::ReadFileBytes(path);
  return std::string(bytes.begin() + ptrdiff_t(at), bytes.begin() + ptrdiff_t(at + n));
}

TEST_F(FindTextTest, ReplaceOnFileBytes) {
  struct Case {
    char type;
    int width;
    const char* before;
    const char* search;
    const char* replacement;
    ReplaceOutcome outcome;
    const char* after;  // the field's bytes afterwards
  };
  const Case cases[] = {
      {'C', 6, "ABAB", "AB", "X", ReplaceOutcome::kReplaced, "XAB   "},
      {'C', 6, "abAB", "AB", "X", ReplaceOutcome::kReplaced, "abX   "},
      {'C', 6, "A", "A", "ABCDEF    ", ReplaceOutcome::kReplaced, "ABCDEF"},  // trailing blanks dropped first
      {'C', 6, "AB", "B", "CDEFGH", ReplaceOutcome::kTooLong, "AB    "},     // refused, not cut
      {'C', 6, "AB", "Q", "C", ReplaceOutcome::kNotFound, "AB    "},
      {'N', 5, "   12", "12", "345", ReplaceOutcome::kReplaced, "  345"},
      {'N', 5, "   12", "12", "3x", ReplaceOutcome::kNotANumber, "   12"},
      {'N', 5, "   12", "12", "1234567", ReplaceOutcome::kNotANumber, "   12"},
      {'D', 8, "20021231", "2002", "2003", ReplaceOutcome::kReplaced, "20031231"},
      {'D', 8, "20021231", "1231", "1399", ReplaceOutcome::kNotANumber, "20021231"},
  };
  for (const Case& c : cases) {
    path_ = test::WriteTestTable(dir_.File("r.dbf"), {{"F", c.type, c.width}}, {{{c.before}}});
    auto t = OpenTableFile(path_);
    ASSERT_TRUE(t);
    EXPECT_EQ(ReplaceInField(*t, 0, 0, c.search, c.replacement), c.outcome) << c.before << " " << c.replacement;
    EXPECT_EQ(FieldBytes(path_, t->header.headerLength + 1, size_t(c.width)), c.after) << c.before << " " << c.replacement;
  }
}

TEST_F(FindTextTest, ReplaceFollowsTheViewOrder) {
  auto t = Grid({{"r0", ""}, {"r1", ""}, {"r2", ""}});
  t->reverseOrder = 1;
  ASSERT_EQ(ReplaceInField(*t, 0, 0, "r", "Z"), ReplaceOutcome::kReplaced);  // view row 0 is record 2
  EXPECT_EQ(FieldBytes(path_, t->header.headerLength + 2 * t->header.recordLength + 1, 2), "Z2");
}

TEST_F(FindTextTest, ReplaceAllOnFileBytesInEachView) {
  // A C(4) and K N(1); "X" becomes "YY" (or "YYYY", which fits only the first record).
  struct Case {
    const char* what;
    int view;  // 0 plain, 1 filtered K=1, 2 sorted by A, 3 reverse
    int direction;
    int32_t startRow;
    const char* replacement;
    bool hook;  // write through a (neutral) write hook, one field at a time
    std::vector<std::string> after;  // A of each physical record
    int32_t replaced, refused;
  };
  const Case cases[] = {
      {"plain", 0, kSearchDown, 0, "YY", false, {"YYa ", "b   ", "YYc ", "YYd ", "eYY "}, 4, 0},
      {"plain through the write hook", 0, kSearchDown, 0, "YY", true, {"YYa ", "b   ", "YYc ", "YYd ", "eYY "}, 4, 0},
      {"filtered: record 3 is not shown", 1, kSearchDown, 0, "YY", false, {"YYa ", "b   ", "Xc  ", "YYd ", "eYY "}, 3, 0},
      {"sorted: from the row of Xd on", 2, kSearchDown, 2, "YY", false, {"Xa  ", "b   ", "Xc  ", "YYd ", "eYY "}, 2, 0},
      {"reverse: from record 4 towards record 1", 3, kSearchDown, 1, "YY", false, {"YYa ", "b   ", "YYc ", "YYd ", "eX  "}, 3, 0},
      {"up from row 2", 0, kSearchUp, 2, "YY", false, {"YYa ", "b   ", "YYc ", "Xd  ", "eX  "}, 2, 0},
      {"refusals keep their bytes", 0, kSearchDown, 0, "YYYY", false, {"Xa  ", "b   ", "Xc  ", "Xd  ", "eX  "}, 0, 4},
  };
  for (const Case& c : cases) {
    std::vector<test::TestRecord> records;
    const char* a[] = {"Xa", "b", "Xc", "Xd", "eX"};
    const char* k[] = {"1", "1", "0", "1", "1"};
    for (int i = 0; i < 5; ++i) records.push_back({{a[i], k[i]}});
    path_ = test::WriteTestTable(dir_.File("all.dbf"), {{"A", 'C', 4}, {"K", 'N', 1}}, records);
    auto t = OpenTableFile(path_);
    ASSERT_TRUE(t);
    InstallExpressionHooks();  // as the program does at start-up
    if (c.view == 1) {
      ASSERT_EQ(SetFilter(*t, "K=1"), 4);
    }
    if (c.view == 2) {
      ASSERT_EQ(SortBy(*t, "A"), 1);
    }
    if (c.view == 3) t->reverseOrder = 1;
    int hooked = 0;
    if (c.hook) t->beforeWriteField = [&](OpenTable&, int) { ++hooked; };
    SearchRequest r;
    r.text = "X";
    r.direction = c.direction;
    const ReplaceAllResult result = ReplaceAll(*t, r, c.startRow, 0, c.replacement);
    EXPECT_EQ(result.replaced, c.replaced) << c.what;
    EXPECT_EQ(result.refused, c.refused) << c.what;
    EXPECT_EQ(result.failedRow, -1) << c.what;
    if (c.hook) {
      EXPECT_EQ(hooked, c.replaced) << c.what;
    }
    for (size_t i = 0; i < 5; ++i)
      EXPECT_EQ(FieldBytes(path_, t->header.headerLength + i * t->header.recordLength + 1, 4), c.after[i])
          << c.what << " record " << i;
  }
}

TEST_F(FindTextTest, ReplaceAllCountsRefusalsAndLeavesTheirBytes) {
  auto t = Grid({{"X", "Xc"}, {"Xd", "b"}, {"eX", "X"}});
  SearchRequest r;
  r.text = "X";
  // "ABCDEF" fits only the cells that hold nothing but the X.
  const ReplaceAllResult result = ReplaceAll(*t, r, 0, 0, "ABCDEF");
  EXPECT_EQ(result.replaced, 2);
  EXPECT_EQ(result.refused, 3);
  EXPECT_EQ(result.firstRefusal, ReplaceOutcome::kTooLong);
  EXPECT_EQ(result.lastRow, 2);
  EXPECT_EQ(result.lastColumn, 1);
  const size_t h = t->header.headerLength, l = t->header.recordLength;
  EXPECT_EQ(FieldBytes(path_, h + 1, 12), "ABCDEFXc    ");
  EXPECT_EQ(FieldBytes(path_, h + l + 1, 12), "Xd    b     ");
  EXPECT_EQ(FieldBytes(path_, h + 2 * l + 1, 12), "eX    ABCDEF");
}

TEST_F(FindTextTest, ReplaceAllStopsAtAFailedWriteAndNamesItsRow) {
  auto t = Grid({{"a", ""}, {"X", ""}, {"X", ""}});
  const std::vector<uint8_t> before = test::ReadFileBytes(path_);
  // The table's descriptor can read but no longer write.
  const int readOnly = ::open(path_.c_str(), O_RDONLY);
  ASSERT_GE(readOnly, 0);
  ASSERT_GE(::dup2(readOnly, t->tableFile), 0);
  ::close(readOnly);
  SearchRequest r;
  r.text = "X";
  const ReplaceAllResult result = ReplaceAll(*t, r, 0, 0, "Y");
  EXPECT_EQ(result.failedRow, 1);
  EXPECT_EQ(result.failure, ReplaceOutcome::kWriteFailed);
  EXPECT_EQ(result.replaced, 0);
  EXPECT_EQ(test::ReadFileBytes(path_), before);
}

}  // namespace
}  // namespace zelt
