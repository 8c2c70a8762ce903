// The search walk (start cell, order of rows and columns, search again, by field, Up, All),
// case folding, and replacements checked on the file's bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_state.h"
#include "browse/find_text.h"
#include "support/browse_tables.h"
#include "support/table_bytes.h"
#include "support/temp_dir.h"
#include "table/records.h"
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

}  // namespace
}  // namespace zelt
