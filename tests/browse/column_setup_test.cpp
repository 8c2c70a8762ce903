// Column setup (Alt+F9): the window's rows and cursor, moving and carrying columns, the three
// marks and their all-column keys, the fixed-column rule, refusing to hide everything, and
// where the cursor goes when the setup is accepted.
#include <gtest/gtest.h>

#include "app/main_loop.h"
#include "browse/column_setup.h"
#include "browse/layout.h"
#include "browse/view_harness.h"
#include "console/keyboard.h"
#include "support/key_screens.h"

namespace zelt {
namespace {

constexpr KeyCode kAltF9 = 0x7000, kAltUp = 0x9800, kAltDown = 0xA000, kAltHome = 0x9700, kSpace = 0x3920,
                  kStar = 0x092A, kPlus = 0x0D2B, kMinus = 0x0C2D;

class ColumnSetup : public test::ViewTest {
 protected:
  // Five fields A to E.
  OpenTable& Five() {
    return Open(test::WriteTestTable(dir_.File("five.dbf"),
                                     {{"A", 'C', 4}, {"B", 'C', 4}, {"C", 'C', 4}, {"D", 'C', 4}, {"E", 'C', 4}},
                                     {{{"a", "b", "c", "d", "e"}}}));
  }
  // Field numbers of the displayed positions.
  static std::vector<int> Shown(const OpenTable& t) {
    std::vector<int> fields;
    for (int p = 0; p < ColumnCount(t); ++p) fields.push_back(FieldAtPosition(t, p));
    return fields;
  }
  void Run(std::initializer_list<KeyCode> keys) {
    backend().PushKeys(keys);
    HandleKey(kAltF9);
    EXPECT_EQ(backend().ScriptLeft(), 0u);
  }
  static constexpr int kLeft = 40 - 31;  // first column inside the frame on 80 columns
};

TEST_F(ColumnSetup, ShowsEveryColumnWithItsMarksAndTheCursorOnAMark) {
  Five();
  DrawAll();
  test::KeyScreens screens;
  Run({kKeyTab, kKeyDown, kKeyEsc});
  ASSERT_EQ(screens.size(), 3u);
  const test::WaitScreen& s = screens.First();
  EXPECT_EQ(s.context, kColumnSetupContext);
  EXPECT_TRUE(s.Shows(" Column setup "));
  const std::string heading = "  # Name                             Visible  ReadOnly Fixed";
  EXPECT_EQ(s.Text(4, kLeft, int(heading.size())), heading);
  const std::string row = "  1 A                                 [x]      [ ]      [ ]";
  EXPECT_EQ(s.Text(6, kLeft, int(row.size())), row);
  EXPECT_EQ(s.Text(10, kLeft, 5), "  5 E");
  EXPECT_EQ(s.cursorX, kLeft + 39);
  EXPECT_EQ(s.cursorY, 6);
  EXPECT_EQ(screens[2].cursorX, kLeft + 48);  // Tab: "ReadOnly"
  EXPECT_EQ(screens[2].cursorY, 7);
}

TEST_F(ColumnSetup, EscLeavesEverythingAsItWas) {
  OpenTable& t = Five();
  Run({kAltDown, kSpace, kKeyEsc});
  EXPECT_EQ(Shown(t), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(t.computedColumns->visibleCount, 0);
}

TEST_F(ColumnSetup, HidingEveryColumnIsRefused) {
  OpenTable& t = Five();
  test::KeyScreens screens;
  Run({kMinus, kKeyEnter, kKeyEsc});
  EXPECT_EQ(screens.size(), 3u);  // Enter left the window open
  EXPECT_EQ(ColumnCount(t), 5);
}

TEST_F(ColumnSetup, AltMovesCarryTheColumnAndTheCursorKeepsItsField) {
  OpenTable& t = Five();
  t.currentColumn = 2;  // C
  // A down to the third place; E to the top.
  Run({kAltDown, kAltDown, kKeyCtrlEnd, kAltHome, kKeyEnter});
  EXPECT_EQ(Shown(t), (std::vector<int>{4, 1, 2, 0, 3}));
  EXPECT_EQ(t.currentColumn, 2);
  Run({kKeyEsc});  // the window lists the new order
  EXPECT_EQ(FieldAtPosition(t, 0), 4);
}

TEST_F(ColumnSetup, HiddenColumnsGoBehindAndTheCursorOnAHiddenOneIsClamped) {
  OpenTable& t = Five();
  t.currentColumn = 4;  // E, about to be hidden
  Run({kKeyDown, kSpace, kKeyCtrlEnd, kSpace, kKeyEnter});  // hide B and E
  EXPECT_EQ(Shown(t), (std::vector<int>{0, 2, 3}));
  EXPECT_EQ(t.columnOrder[3], 1);
  EXPECT_EQ(t.columnOrder[4], 4);
  EXPECT_EQ(t.currentColumn, 2);
  Redraw();
  // Shown again: back after the visible ones, in the list's order.
  Run({kKeyCtrlEnd, kSpace, kKeyEnter});
  EXPECT_EQ(Shown(t), (std::vector<int>{0, 2, 3, 4}));
  EXPECT_EQ(t.currentColumn, 2);  // D stays current
}

TEST_F(ColumnSetup, TheCursorStaysOnAFieldThatMoves) {
  OpenTable& t = Five();
  t.currentColumn = 1;  // B
  Run({kSpace, kKeyEnter});  // hide A: B is now first
  EXPECT_EQ(t.currentColumn, 0);
  EXPECT_EQ(FieldAtPosition(t, 0), 1);
}

TEST_F(ColumnSetup, FixedMarksTheFirstPositions) {
  OpenTable& t = Five();
  const KeyCode kToFixed = kKeyLeft;  // before "Visible" comes "Fixed"
  Run({kToFixed, kKeyDown, kKeyDown, kKeyDown, kSpace, kKeyEnter});
  EXPECT_EQ(t.computedColumns->fixedCount, 4);
  Run({kToFixed, kKeyDown, kSpace, kKeyEnter});
  EXPECT_EQ(t.computedColumns->fixedCount, 1);
  // "*", "+" and "-" leave the fixed count alone.
  Run({kToFixed, kStar, kPlus, kMinus, kKeyEnter});
  EXPECT_EQ(t.computedColumns->fixedCount, 1);
  EXPECT_EQ(ColumnCount(t), 5);
}

TEST_F(ColumnSetup, AHiddenFixedColumnLeavesTheCountOnPositions) {
  OpenTable& t = Five();
  Run({kKeyLeft, kKeyDown, kSpace, kKeyRight, kKeyUp, kSpace, kKeyEnter});  // A and B fixed, then A hidden
  EXPECT_EQ(t.computedColumns->fixedCount, 2);
  EXPECT_EQ(Shown(t), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(FixedColumnCount(t), 2);  // B and C
}

TEST_F(ColumnSetup, AllColumnKeysSetClearAndFlipTheCurrentMark) {
  OpenTable& t = Five();
  Run({kKeyTab, kPlus, kKeyEnter});
  for (int p = 0; p < 5; ++p) EXPECT_TRUE(IsColumnReadOnly(t, p)) << p;
  Run({kKeyTab, kMinus, kKeyDown, kKeyIns, kKeyEnter});  // Ins: as Space, then down
  for (int p = 0; p < 5; ++p) EXPECT_EQ(IsColumnReadOnly(t, p), p == 1) << p;
  Run({kKeyTab, kStar, kKeyEnter});
  for (int p = 0; p < 5; ++p) EXPECT_EQ(IsColumnReadOnly(t, p), p != 1) << p;
}

// A computed column's long name is cut, so its marks stand where the others' do.
TEST_F(ColumnSetup, LongTitlesAreCutToKeepTheMarksInTheirColumns) {
  OpenTable& t = Five();
  const std::string name(40, 'N');
  t.computedColumns->entries[5].columnName = name;
  t.computedColumns->entries[5].columnExpression = "A";
  t.computedColumns->computedCount = 1;
  t.columnOrder[5] = 5;
  test::KeyScreens screens;
  Run({kKeyCtrlEnd, kKeyEsc});
  const std::string row = "  6 " + name.substr(0, 32) + "  [x]      [ ]      [ ]";
  EXPECT_EQ(screens.First().Text(11, kLeft, int(row.size())), row);
  EXPECT_EQ(screens[1].cursorY, 11);  // the cursor reaches it
}

}  // namespace
}  // namespace zelt
