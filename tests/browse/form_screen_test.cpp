// The form on the screen: labels as wide as the longest title, the values after the
// delimiter, the deletion mark, and the hex pane of the current field.
#include "console/screen.h"
#include "browse/movement.h"
#include "browse/view_harness.h"

namespace zelt {
namespace {

using test::ViewTest;

class FormScreen : public ViewTest {};

TEST_F(FormScreen, LabelsValuesAndMark) {
  OpenTable& t = Open(test::WriteTestTable(dir_.File("f.dbf"), {{"ID", 'N', 3}, {"LONGNAME", 'C', 6}},
                                           {{{"  7", "abc"}, true}}));
  t.formView = 1;
  DrawAll();
  const ColorScheme& c = Console().colors;
  // Labels 8 wide: the delimiter at column 10, values from column 11.
  EXPECT_EQ(App().formValueColumn, 11);
  EXPECT_EQ(Text(0, 2, 12), "\xBA*        \xB3*");
  EXPECT_EQ(Text(0, 3, 15), "\xBAID       \xB3  7 ");
  EXPECT_EQ(Text(0, 4, 17), "\xBALONGNAME \xB3" "abc   ");
  EXPECT_EQ(test::AttrAt(1, 3), c.HeaderN);
  EXPECT_EQ(test::AttrAt(11, 3), c.Current);
  EXPECT_EQ(test::AttrAt(11, 4), c.Deleted);
  EXPECT_EQ(test::CharAt(10, 22), 0xB3);
}

std::string Le32(uint32_t v) {
  return std::string{char(v & 0xFF), char(v >> 8 & 0xFF), char(v >> 16 & 0xFF), char(v >> 24)};
}

// Integer values at both ends of their range show whole in the form and in the grid, and a
// short value drawn after a long one leaves none of the long one's digits behind.
TEST_F(FormScreen, IntegersShowWholeAndShortValuesLeaveNoDigitsBehind) {
  OpenTable& t = Open(test::WriteTestTable(dir_.File("i.dbf"), {{"I", 'I', 4}},
                                           {{{Le32(0x80000000u)}}, {{Le32(0x7FFFFFFFu)}},
                                            {{Le32(0x80000001u)}}, {{Le32(42)}}},
                                           0x30));
  DrawAll();
  EXPECT_EQ(Text(2, 4, 12), "\xB3-2147483648");
  EXPECT_EQ(Text(2, 5, 12), "\xB3 2147483647");
  t.formView = 1;
  DrawAll();
  EXPECT_EQ(Text(4, 3, 12), "-2147483648 ");
  for (int row = 1; row <= 3; ++row) {
    t.currentRow = row;
    App().redrawFlags |= kRedrawRows;
    Redraw();
    if (row == 2) {
      EXPECT_EQ(Text(4, 3, 12), "-2147483647 ");
    }
  }
  EXPECT_EQ(Text(4, 3, 20), "         42         ");
}

// A damaged number ("1e9" in a 3-digit field) shows wider than its field; the next record's
// value is drawn on a cleared row.
TEST_F(FormScreen, AValueWiderThanItsFieldLeavesNothingBehind) {
  OpenTable& t = Open(test::WriteTestTable(dir_.File("n.dbf"), {{"N", 'N', 3}}, {{{"1e9"}}, {{" 42"}}}));
  t.formView = 1;
  DrawAll();
  EXPECT_EQ(Text(4, 3, 11), "1000000000 ");
  t.currentRow = 1;
  App().redrawFlags |= kRedrawRows;
  Redraw();
  EXPECT_EQ(Text(4, 3, 11), " 42        ");
}

TEST_F(FormScreen, HexPaneShowsTheCurrentField) {
  OpenTable& t = Open(test::WriteTestTable(dir_.File("f.dbf"), {{"ID", 'N', 3}, {"NAME", 'C', 4}},
                                           {{{"  7", "AB"}}}));
  t.formView = 1;
  t.currentColumn = 1;
  ToggleHexPane(t);
  Redraw();
  EXPECT_EQ(Text(7, 20, 4), "AB  ");
  EXPECT_EQ(Text(7, 21, 5), "4422 ");
  EXPECT_EQ(Text(7, 22, 5), "1200 ");
  EXPECT_EQ(Text(1, 21, 6), "      ");
}

}  // namespace
}  // namespace zelt
