// The grid on the screen: where titles, values, marks and delimiters go, their colours, the
// empty table, scrolling to the last page, fixed columns and the hex pane.
#include "console/screen.h"
#include "browse/grid_view.h"
#include "browse/movement.h"
#include "browse/view_harness.h"

namespace zelt {
namespace {

using test::ViewTest;

class GridScreen : public ViewTest {};

TEST_F(GridScreen, RecordsAndTitlesStandInTheirColumns) {
  Open(test::WriteNumberedTable(dir_.File("n.dbf"), 3));
  DrawAll();
  const ColorScheme& c = Console().colors;
  EXPECT_EQ(Text(0, 2, 20), "\xBA* NAME       NUM   ");
  EXPECT_EQ(test::AttrAt(3, 2), c.HeaderC);
  EXPECT_EQ(test::AttrAt(14, 2), c.HeaderN);
  EXPECT_EQ(Text(1, 3, 78), std::string(78, '\xC4'));
  EXPECT_EQ(Text(0, 4, 20), "\xBA \xB3NAME1     \xB3    1\xB3");
  EXPECT_EQ(Text(0, 6, 20), "\xBA \xB3NAME3     \xB3    3\xB3");
  EXPECT_EQ(test::AttrAt(3, 4), c.Current);  // the cursor cell
  EXPECT_EQ(test::AttrAt(14, 4), c.Text);
  EXPECT_EQ(test::AttrAt(2, 4), c.Delimiter);
  // Below the last record: blank rows that keep the delimiters.
  EXPECT_EQ(Text(0, 7, 20), "\xBA \xB3          \xB3     \xB3");
  EXPECT_EQ(Text(0, 22, 20), "\xBA \xB3          \xB3     \xB3");
  EXPECT_EQ(Text(0, 23, 3), "\xC8\xCD\x11");
}

TEST_F(GridScreen, EmptyTableShowsFrameAndTitlesOnly) {
  Open(test::WriteNumberedTable(dir_.File("e.dbf"), 0));
  DrawAll();
  EXPECT_EQ(Text(0, 2, 20), "\xBA* NAME       NUM   ");
  for (int y = 4; y <= 22; ++y) EXPECT_EQ(Text(1, y, 78), std::string(78, ' ')) << y;
  for (int y = 3; y <= 22; ++y) EXPECT_EQ(test::CharAt(79, y), 0xBA) << "no vertical bar, row " << y;
  EXPECT_NE(test::RowText(0).find("0 / 0"), std::string::npos);
}

TEST_F(GridScreen, LastRecordShowsTheLastPage) {
  OpenTable& t = Open(test::WriteNumberedTable(dir_.File("n.dbf"), 100));
  DrawAll();
  LastRecord(t);
  Redraw();
  EXPECT_EQ(t.topRow, 81);
  EXPECT_EQ(Text(3, 4, 10), "NAME82    ");
  EXPECT_EQ(Text(3, 22, 10), "NAME100   ");
  EXPECT_EQ(test::AttrAt(3, 22), Console().colors.Current);
  EXPECT_EQ(test::AttrAt(3, 4), Console().colors.Text);
}

TEST_F(GridScreen, TitleWiderThanItsValuesSetsTheColumnWidth) {
  Open(test::WriteTestTable(dir_.File("l.dbf"), {{"ACTIVE", 'L', 1}, {"N", 'C', 3}}, {{{"T", "abc"}}}));
  DrawAll();
  EXPECT_EQ(Text(1, 2, 14), "* ACTIVE N    ");
  EXPECT_EQ(Text(1, 4, 13), " \xB3T     \xB3" "abc\xB3");
  EXPECT_EQ(test::AttrAt(3, 2), Console().colors.HeaderL);
}

TEST_F(GridScreen, FixedColumnsStayWhileTheOthersScroll) {
  std::vector<test::TestField> fields;
  std::vector<std::string> values;
  for (int i = 0; i < 10; ++i) {
    fields.push_back({"C" + std::to_string(i), 'C', 5});
    values.push_back("v" + std::to_string(i));
  }
  OpenTable& t = Open(test::WriteTestTable(dir_.File("f.dbf"), fields, {{values}}));
  t.computedColumns->fixedCount = 2;
  t.leftColumn = 5;
  DrawAll();
  EXPECT_EQ(Text(3, 2, 36), "C0    C1    C5    C6    C7    C8    ");
  EXPECT_EQ(Text(3, 4, 12), "v0   \xB3v1   \xB3");
  EXPECT_EQ(Text(15, 4, 6), "v5   \xB3");
  FirstColumn(t);  // already on position 0: the view does not move
  t.currentColumn = 3;
  FirstColumn(t);
  Redraw();
  EXPECT_EQ(Text(3, 2, 24), "C0    C1    C2    C3    ");
}

TEST_F(GridScreen, DeletedRecordIsDrawnInDeletedExceptTheCursorCell) {
  Open(test::WriteTestTable(dir_.File("d.dbf"), {{"A", 'C', 4}, {"B", 'C', 4}},
                            {{{"x", "y"}, true}, {{"p", "q"}, false}}));
  DrawAll();
  const ColorScheme& c = Console().colors;
  EXPECT_EQ(test::CharAt(1, 4), '*');
  EXPECT_EQ(test::AttrAt(1, 4), c.Deleted);
  EXPECT_EQ(test::AttrAt(3, 4), c.Current);
  EXPECT_EQ(test::AttrAt(8, 4), c.Deleted);
  EXPECT_EQ(test::AttrAt(1, 5), c.Text);
  EXPECT_EQ(test::AttrAt(8, 5), c.Text);
}

TEST_F(GridScreen, BlockAndSelectionMarks) {
  OpenTable& t = Open(test::WriteNumberedTable(dir_.File("n.dbf"), 6));
  App().selectionList = {1, 3};
  // A block from the cursor (row 4, column 1) up to the anchor (row 2, column 0).
  App().blockMode = 1;
  App().blockAnchorRow = 2;
  App().blockAnchorColumn = 0;
  t.currentRow = 4;
  t.currentColumn = 1;
  DrawAll();
  const ColorScheme& c = Console().colors;
  EXPECT_EQ(test::CharAt(1, 5), 0xFB);
  EXPECT_EQ(test::AttrAt(1, 5), c.Selected);
  EXPECT_EQ(test::CharAt(1, 6), ' ');
  for (int y : {6, 7, 8}) {
    EXPECT_EQ(test::AttrAt(3, y), c.Current) << y;
    EXPECT_EQ(test::AttrAt(14, y), c.Current) << y;
  }
  EXPECT_EQ(test::AttrAt(3, 5), c.Text);
  EXPECT_EQ(test::AttrAt(3, 9), c.Text);
}

TEST_F(GridScreen, HexPaneShowsTheCurrentRecordsBytes) {
  OpenTable& t = Open(test::WriteNumberedTable(dir_.File("n.dbf"), 30));
  t.currentRow = 2;
  ToggleHexPane(t);
  Redraw();
  EXPECT_EQ(Text(0, 19, 2), "\xCC\xCD");  // the pane's box joins the main frame
  EXPECT_EQ(Text(3, 18, 10), "NAME15    ");  // 15 grid rows
  EXPECT_EQ(Text(3, 20, 10), "NAME3     ");
  EXPECT_EQ(Text(3, 21, 16), "4444322222 22223");
  EXPECT_EQ(Text(3, 22, 16), "e1d5300000 00003");
}

TEST_F(GridScreen, VerticalScrollBarComesWithTheSecondRecord) {
  OpenTable& t = Open(test::WriteNumberedTable(dir_.File("n.dbf"), 2));
  t.header.recordCount = 1;
  DrawAll();
  EXPECT_EQ(test::CharAt(79, 3), 0xBA);
  t.header.recordCount = 2;
  App().redrawFlags |= kRedrawEdges;
  Redraw();
  EXPECT_EQ(test::CharAt(79, 3), 0x1E);
  EXPECT_EQ(test::CharAt(79, 22), 0x1F);
  EXPECT_EQ(test::CharAt(79, 4), 0xB2);   // the thumb: first half of 18 cells
  EXPECT_EQ(test::CharAt(79, 12), 0xB2);
  EXPECT_EQ(test::CharAt(79, 13), 0xB0);
  t.header.recordCount = 1;
  App().redrawFlags |= kRedrawEdges;
  Redraw();
  for (int y = 3; y <= 22; ++y) EXPECT_EQ(test::CharAt(79, y), 0xBA) << y;
}

TEST_F(GridScreen, HorizontalScrollBarFollowsTheColumn) {
  OpenTable& t = Open(test::WriteNumberedTable(dir_.File("n.dbf"), 2));
  DrawAll();
  EXPECT_EQ(test::CharAt(2, 23), 0x11);
  EXPECT_EQ(test::CharAt(77, 23), 0x10);
  // Two columns on a 74-cell track: the first half is the thumb.
  EXPECT_EQ(test::CharAt(3, 23), 0xB2);
  EXPECT_EQ(test::CharAt(39, 23), 0xB2);
  EXPECT_EQ(test::CharAt(40, 23), 0xB0);
  NextColumn(t);
  Redraw();
  EXPECT_EQ(test::CharAt(39, 23), 0xB0);
  EXPECT_EQ(test::CharAt(40, 23), 0xB2);
}

}  // namespace
}  // namespace zelt
