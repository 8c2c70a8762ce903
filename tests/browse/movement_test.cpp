// Cursor movements of the grid and the form: their limits, the scrolling they cause and the
// redraw flags they leave, on tables built for each case.
#include <gtest/gtest.h>

#include "app/app_state.h"
#include "browse/layout.h"
#include "browse/movement.h"
#include "browse/redraw_flags.h"
#include "support/browse_tables.h"
#include "support/temp_dir.h"
#include "table/table_file.h"

namespace zelt {
namespace {

class Movement : public ::testing::Test {
 protected:
  void SetUp() override { App() = AppState(); }
  std::unique_ptr<OpenTable> Numbered(int count) {
    auto t = OpenTableFile(test::WriteNumberedTable(dir_.File("n.dbf"), count));
    EXPECT_TRUE(t);
    return t;
  }
  // Fields of the given widths, named F0, F1, ... (titles narrower than the values).
  std::unique_ptr<OpenTable> Wide(const std::vector<int>& widths, int records = 3) {
    std::vector<test::TestField> fields;
    for (size_t i = 0; i < widths.size(); ++i) fields.push_back({"F" + std::to_string(i), 'C', widths[i]});
    std::vector<test::TestRecord> rows(size_t(records), test::TestRecord{});
    auto t = OpenTableFile(test::WriteTestTable(dir_.File("w.dbf"), fields, rows));
    EXPECT_TRUE(t);
    return t;
  }
  test::TempDir dir_;
};

TEST_F(Movement, EmptyTableIgnoresEveryRecordMove) {
  auto t = Numbered(0);
  for (auto move : {NextRecord, PrevRecord, FirstRecord, LastRecord, PageDown, PageUp, PageBottom, PageTop,
                    ScrollDown, ScrollUp}) {
    move(*t);
    EXPECT_EQ(t->currentRow, 0);
    EXPECT_EQ(t->topRow, 0);
  }
  EXPECT_EQ(App().redrawFlags, 0);
}

TEST_F(Movement, RecordStepsScrollAtTheScreenEdges) {
  auto t = Numbered(100);
  ASSERT_EQ(GridRowCount(), 19);
  for (int i = 0; i < 18; ++i) NextRecord(*t);
  EXPECT_EQ(App().redrawFlags, kRedrawRows);
  EXPECT_EQ(t->topRow, 0);
  App().redrawFlags = 0;
  NextRecord(*t);  // from the last screen row: the view scrolls by one
  EXPECT_EQ(t->currentRow, 19);
  EXPECT_EQ(t->topRow, 1);
  EXPECT_EQ(App().redrawFlags, kRedrawRows | kRedrawScrolled);

  LastRecord(*t);
  EXPECT_EQ(t->currentRow, 99);
  EXPECT_EQ(t->topRow, 81);
  App().redrawFlags = 0;
  NextRecord(*t);  // at the last record nothing happens
  EXPECT_EQ(App().redrawFlags, 0);

  FirstRecord(*t);
  EXPECT_EQ(t->currentRow, 0);
  EXPECT_EQ(t->topRow, 0);
  App().redrawFlags = 0;
  PrevRecord(*t);
  EXPECT_EQ(App().redrawFlags, 0);
}

TEST_F(Movement, PagesAndScrolls) {
  struct Case {
    const char* name;
    int startRow, startTop;
    void (*move)(OpenTable&);
    int row, top;
  };
  const Case cases[] = {
      {"PageDown from the top", 0, 0, PageDown, 18, 0},
      {"PageDown from the screen bottom", 18, 0, PageDown, 36, 18},
      {"PageDown near the end stops at the last record", 95, 81, PageDown, 99, 81},
      {"PageUp from the top of a page", 36, 36, PageUp, 18, 18},
      {"PageUp near the start", 5, 0, PageUp, 0, 0},
      {"PageBottom", 40, 35, PageBottom, 53, 35},
      {"PageTop from inside the page", 40, 35, PageTop, 35, 35},
      {"PageTop from the page top goes a page up", 35, 35, PageTop, 17, 17},
      {"ScrollDown keeps the screen row", 40, 35, ScrollDown, 41, 36},
      {"ScrollUp keeps the screen row", 40, 35, ScrollUp, 39, 34},
      {"ScrollUp at topRow 0 moves the cursor only", 3, 0, ScrollUp, 2, 0},
  };
  auto t = Numbered(100);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    t->currentRow = c.startRow;
    t->topRow = c.startTop;
    c.move(*t);
    EXPECT_EQ(t->currentRow, c.row);
    EXPECT_EQ(t->topRow, c.top);
  }
}

TEST_F(Movement, NextColumnAtTheRightEdgeMakesItTheRightmostFittingColumn) {
  // 80 columns leave 76 cells for columns and their delimiters.
  auto t = Wide({20, 20, 20, 20, 20});
  NextColumn(*t);
  NextColumn(*t);
  EXPECT_EQ(t->leftColumn, 0);  // columns 0-2 take 63 cells: column 2 still fits
  EXPECT_EQ(App().redrawFlags, kRedrawRows);
  App().redrawFlags = 0;
  NextColumn(*t);  // column 3 would end past the frame: the view starts at column 1
  EXPECT_EQ(t->currentColumn, 3);
  EXPECT_EQ(t->leftColumn, 1);
  EXPECT_EQ(App().redrawFlags, kRedrawView);
  App().redrawFlags = 0;
  PrevColumn(*t);
  PrevColumn(*t);
  EXPECT_EQ(t->leftColumn, 1);
  EXPECT_EQ(App().redrawFlags, kRedrawRows);
  App().redrawFlags = 0;
  PrevColumn(*t);  // left of the view: it scrolls back by one
  EXPECT_EQ(t->currentColumn, 0);
  EXPECT_EQ(t->leftColumn, 0);
  EXPECT_EQ(App().redrawFlags, kRedrawView);
}

TEST_F(Movement, FixedColumnsReduceTheRoomOfTheScrollingOnes) {
  auto t = Wide({10, 10, 20, 20, 20, 20, 20});
  t->computedColumns = std::make_unique<ColumnTable>();
  t->computedColumns->fixedCount = 2;  // 22 cells fixed, 54 left
  t->currentColumn = 4;
  t->leftColumn = 0;
  FitCurrentColumn(*t, 0);
  // Column 4 and column 3 take 42 of the 54 cells; with column 2 they would not fit.
  EXPECT_EQ(t->leftColumn, 3);

  App().redrawFlags = 0;
  FirstColumn(*t);
  EXPECT_EQ(t->currentColumn, 0);
  EXPECT_EQ(t->leftColumn, 0);
  EXPECT_EQ(App().redrawFlags, kRedrawView);

  LastColumn(*t);
  EXPECT_EQ(t->currentColumn, 6);
  EXPECT_EQ(t->leftColumn, 5);
}

TEST_F(Movement, ColumnWiderThanTheScreenStillBecomesTheFirstShown) {
  auto t = Wide({10, 100, 10});
  NextColumn(*t);
  EXPECT_EQ(t->leftColumn, 1);
  NextColumn(*t);
  EXPECT_EQ(t->leftColumn, 2);
}

TEST_F(Movement, FormFieldsScrollByOneRow) {
  std::vector<int> widths(30, 5);
  auto t = Wide(widths);
  t->formView = 1;
  ASSERT_EQ(FormRowCount(), 20);
  for (int i = 0; i < 19; ++i) NextField(*t);
  EXPECT_EQ(t->leftColumn, 0);
  App().redrawFlags = 0;
  NextField(*t);
  EXPECT_EQ(t->currentColumn, 20);
  EXPECT_EQ(t->leftColumn, 1);
  EXPECT_EQ(App().redrawFlags, kRedrawRows | kRedrawTitles);
  PageDown(*t);  // 19 fields on, stopped by the last field
  EXPECT_EQ(t->currentColumn, 29);
  EXPECT_EQ(t->leftColumn, 10);
  FirstColumn(*t);
  EXPECT_EQ(t->leftColumn, 0);
  App().redrawFlags = 0;
  LastColumn(*t);
  EXPECT_EQ(t->currentColumn, 29);
  EXPECT_EQ(t->leftColumn, 10);
  EXPECT_EQ(App().redrawFlags, kRedrawTitles);
  App().redrawFlags = 0;
  PrevField(*t);
  EXPECT_EQ(App().redrawFlags, kRedrawRows);
}

TEST_F(Movement, ToggleViewKeepsTheCurrentColumnInView) {
  std::vector<int> widths(30, 5);
  auto t = Wide(widths);
  t->currentColumn = 25;
  t->leftColumn = 14;  // grid: columns 14-25 fit
  ToggleView(*t);
  EXPECT_EQ(t->formView, 1);
  EXPECT_EQ(App().keyBarLabels.text[kLabelView], "Browse");
  EXPECT_EQ(t->leftColumn, 14);  // form: 20 rows from 14 still show 25
  t->leftColumn = 2;
  AdjustAfterLayout(*t);
  EXPECT_EQ(t->leftColumn, 6);
  ToggleView(*t);
  EXPECT_EQ(t->formView, 0);
  EXPECT_EQ(App().keyBarLabels.text[kLabelView], "Fields");
  EXPECT_EQ(App().redrawFlags & kRedrawView, kRedrawView);
}

TEST_F(Movement, HexPaneTakesFourRowsAndKeepsTheCursorShown) {
  auto t = Numbered(100);
  struct Case {
    int offset;
    int topAfter;
  };
  // Rows 15-18 of the grid are covered by the pane: a cursor there moves up with the view.
  for (Case c : {Case{14, 10}, Case{15, 14}, Case{18, 14}}) {
    App().hexPaneRows = 0;
    t->topRow = 10;
    t->currentRow = 10 + c.offset;
    ToggleHexPane(*t);
    EXPECT_EQ(App().hexPaneRows, 4);
    EXPECT_EQ(GridRowCount(), 15);
    EXPECT_EQ(t->topRow, c.topAfter) << "offset " << c.offset;
    EXPECT_LE(t->currentRow - t->topRow, GridRowCount() - 1);
  }
  ToggleHexPane(*t);
  EXPECT_EQ(App().hexPaneRows, 0);
  EXPECT_TRUE(App().redrawFlags & kRedrawFrame);
}

}  // namespace
}  // namespace zelt
