// Go to field (Alt+F4 and the Edit menu): the titles in column order, the entry chosen last,
// Esc, and a remembered entry beyond a narrower table's columns.
#include <gtest/gtest.h>

#include "app/go_to_field.h"
#include "app/main_loop.h"
#include "browse/view_harness.h"
#include "console/keyboard.h"
#include "support/key_screens.h"

namespace zelt {
namespace {

constexpr KeyCode kAltF4 = 0x6B00, kAltE = 0x1200;

class GoToFieldTest : public test::ViewTest {
 protected:
  OpenTable& Wide() {
    return Open(test::WriteTestTable(dir_.File("w.dbf"), {{"FIRST", 'C', 30}, {"SECOND", 'C', 30}, {"THIRD", 'C', 30},
                                                        {"FOURTH", 'N', 5}}, {{{"a", "b", "c", "1"}}}));
  }
};

TEST_F(GoToFieldTest, ListsTheTitlesAndMovesToTheOneChosen) {
  OpenTable& t = Wide();
  DrawAll();
  test::KeyScreens screens;
  backend().PushKeys({kKeyDown, kKeyDown, kKeyDown, kKeyEnter});
  HandleKey(kAltF4);
  EXPECT_EQ(screens.First().context, kGoToFieldHelp);
  for (const char* title : {"FIRST", "SECOND", "THIRD", "FOURTH"}) EXPECT_TRUE(screens.First().Shows(title)) << title;
  EXPECT_EQ(t.currentColumn, 3);
  Redraw();
  EXPECT_GT(t.leftColumn, 0);  // the fourth column scrolled into view

  // Reopened on FOURTH; Up and Enter: THIRD. Esc leaves the cursor alone.
  backend().PushKeys({kKeyUp, kKeyEnter});
  HandleKey(kAltF4);
  EXPECT_EQ(t.currentColumn, 2);
  backend().PushKeys({kKeyUp, kKeyEsc});
  HandleKey(kAltF4);
  EXPECT_EQ(t.currentColumn, 2);
  // From the Edit menu, on the entry chosen last.
  backend().PushKeys({KeyCode('o'), kKeyEnter});
  HandleKey(kAltE);
  EXPECT_EQ(t.currentColumn, 2);
}

TEST_F(GoToFieldTest, TheLastEntryIsLimitedToTheColumns) {
  Wide();
  backend().PushKeys({kKeyEnd, kKeyEnter});
  HandleKey(kAltF4);
  OpenTable& narrow = Open(test::WriteNumberedTable(dir_.File("n.dbf"), 2));  // NAME, NUM
  backend().PushKey(kKeyEnter);
  HandleKey(kAltF4);
  EXPECT_EQ(narrow.currentColumn, 1);
}

}  // namespace
}  // namespace zelt
