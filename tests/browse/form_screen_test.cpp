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
