// The main loop's key dispatch: which command each key runs in the grid and the form, the
// keys that do nothing, selection with Ins and "*", switching tables, and ending the loop.
#include <gtest/gtest.h>

#include "app/main_loop.h"
#include "app/slots.h"
#include "browse/key_bar_labels.h"
#include "browse/layout.h"
#include "browse/view_harness.h"
#include "console/keyboard.h"
#include "console/screen.h"

namespace zelt {
namespace {

constexpr uint16_t kEsc = 0x011B, kTab = 0x0F09, kShiftTab = 0x0F00, kDown = 0x5000, kUp = 0x4800,
                   kRight = 0x4D00, kLeft = 0x4B00, kIns = 0x5200, kF2 = 0x3C00, kF10 = 0x4400,
                   kF12 = 0x8600, kShiftF12 = 0x8800, kCtrlTab = 0x9400, kCtrlShiftTab = 0x9409,
                   kCtrlEnd = 0x7500, kCtrlHome = 0x7700, kStar = 0x092A, kAltA = 0x1E00,
                   kF1 = 0x3B00;

class MainLoop : public test::ViewTest {
 protected:
  OpenTable& Numbered(int count, const std::string& name = "n.dbf") {
    return Open(test::WriteNumberedTable(dir_.File(name), count));
  }
};

TEST_F(MainLoop, EscAndF10EndTheLoopOutsideEditMode) {
  for (uint16_t key : {kEsc, kF10}) {
    App().quitRequested = 0;
    if (App().lastSlot < 0) Numbered(3);
    backend().PushKeys({kDown, key});
    EXPECT_EQ(RunMainLoop(), key);
    EXPECT_EQ(App().quitRequested, 1);
  }
}

TEST_F(MainLoop, MovementKeysFollowTheLayout) {
  OpenTable& t = Numbered(10);
  struct Case {
    uint16_t key;
    int form;
    int row, column;  // after the key, from row 1 and column 1 (of two)
  };
  const Case cases[] = {
      {kDown, 0, 2, 1}, {kUp, 0, 0, 1}, {kLeft, 0, 1, 0}, {kRight, 0, 1, 1}, {kTab, 0, 1, 1},
      {kShiftTab, 0, 1, 0}, {kDown, 1, 1, 1}, {kUp, 1, 1, 0}, {kLeft, 1, 0, 1}, {kRight, 1, 2, 1},
      {kTab, 1, 1, 1}, {kShiftTab, 1, 1, 0}, {kCtrlEnd, 0, 9, 1}, {kCtrlHome, 1, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.key << " form " << c.form);
    t.formView = c.form;
    t.currentRow = 1;
    t.currentColumn = 1;
    t.topRow = t.leftColumn = 0;
    HandleKey(c.key);
    EXPECT_EQ(t.currentRow, c.row);
    EXPECT_EQ(t.currentColumn, c.column);
  }
}

TEST_F(MainLoop, LettersDoNothingButStarOpensAndClosesABlock) {
  OpenTable& t = Numbered(10);
  t.currentRow = 3;
  App().redrawFlags = 0;
  for (uint16_t key : {uint16_t(0x1E61), uint16_t(0x3920), uint16_t(0x3062)}) HandleKey(key);
  EXPECT_EQ(App().redrawFlags, 0);
  EXPECT_EQ(App().quitRequested, 0);
  HandleKey(kStar);
  EXPECT_EQ(App().blockMode, 1);
  EXPECT_EQ(App().blockAnchorRow, 3);
  App().selectionList = {1};
  HandleKey(kStar);
  EXPECT_EQ(App().blockMode, 0);
  EXPECT_TRUE(App().selectionList.empty());
}

TEST_F(MainLoop, InsMarksAndMovesOnButStaysOnTheLastRecord) {
  OpenTable& t = Numbered(3);
  HandleKey(kIns);
  HandleKey(kIns);
  HandleKey(kIns);
  EXPECT_EQ(App().selectionList, (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(t.currentRow, 2);
  HandleKey(kIns);  // unmarks the last record, which stays current
  EXPECT_EQ(App().selectionList, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(t.currentRow, 2);
}

TEST_F(MainLoop, CodePageKeysFlipTextAndTitles) {
  OpenTable& t = Numbered(3);
  ASSERT_EQ(t.ansiText, 0);
  HandleKey(kF12);
  EXPECT_EQ(t.ansiText, 1);
  EXPECT_EQ(App().keyBarLabels.text[kLabelTableText], "OEM   ");
  HandleKey(kF12);
  EXPECT_EQ(App().keyBarLabels.text[kLabelTableText], "Ansi  ");
  HandleKey(kShiftF12);
  EXPECT_EQ(App().headerAnsi, 1);
  EXPECT_EQ(App().keyBarLabels.text[kLabelTitles], "OEM   ");
  HandleKey(kF2);
  EXPECT_EQ(t.formView, 1);
  HandleKey(kAltA);
  EXPECT_EQ(t.useAliases, 0);
}

TEST_F(MainLoop, CtrlTabAndCtrlShiftTabStepThroughTheTables) {
  Numbered(1, "a.dbf");
  HandleKey(kCtrlTab);
  EXPECT_EQ(App().currentSlot, 0);
  Numbered(1, "b.dbf");
  Numbered(1, "c.dbf");
  App().currentSlot = 0;
  HandleKey(kCtrlTab);
  EXPECT_EQ(App().currentSlot, 1);
  HandleKey(kCtrlShiftTab);
  HandleKey(kCtrlShiftTab);
  EXPECT_EQ(App().currentSlot, 2);
}

TEST_F(MainLoop, F2LabelNamesTheOtherLayoutOfTheTableShown) {
  OpenTable& form = Numbered(1, "a.dbf");
  form.formView = 1;  // opened with StartMode 1
  DrawAll();
  EXPECT_EQ(App().keyBarLabels.text[kLabelView], "Browse");
  Numbered(1, "b.dbf");
  App().currentSlot = 0;
  HandleKey(kCtrlTab);  // to the grid of b.dbf
  Redraw();
  EXPECT_EQ(App().keyBarLabels.text[kLabelView], "Fields");
  HandleKey(kCtrlShiftTab);
  Redraw();
  EXPECT_EQ(App().keyBarLabels.text[kLabelView], "Browse");
}

TEST_F(MainLoop, KeyBarFollowsCtrlWithoutAKeyBeingPressed) {
  Numbered(3);
  std::vector<std::string> bars;
  KeyServices().showHelp = [&](int, const IdleRoutine&) { bars.push_back(test::RowText(24, 0, 24)); };
  backend().PushModifiers(kModCtrl);
  backend().PushIdle();
  backend().PushKey(0x3B00, kModCtrl);  // F1 while Ctrl is held: a look at the bar
  backend().PushModifiers(0);
  backend().PushIdle();
  backend().PushKey(0x3B00, 0);
  backend().PushKey(kEsc);
  RunMainLoop();
  ASSERT_EQ(bars.size(), 2u);
  EXPECT_EQ(bars[0], " 1Lock   2Sum    3Create");
  EXPECT_EQ(bars[1], " 1Help   2Fields 3Load  ");
}

TEST_F(MainLoop, ClockRunsInTheStatusLine) {
  Numbered(3);
  backend().PushKey(kEsc);
  RunMainLoop();
  EXPECT_EQ(test::CharAt(73, 0), 0xB3);
  std::string clock = test::RowText(0, 74, 5);
  EXPECT_TRUE(clock[2] == ':' || clock[2] == ' ') << clock;
}

TEST_F(MainLoop, AResizeRedrawsTheWholeViewAtTheNewSizeWithoutAKey) {
  OpenTable& t = Numbered(60);
  t.currentRow = 50;
  t.topRow = 40;
  struct Seen {
    std::string keyBar;
    int corner, clockBar;
    int32_t topRow;
  };
  std::vector<Seen> seen;
  KeyServices().showHelp = [&](int, const IdleRoutine&) {
    const int w = Console().columns, h = Console().rows;
    seen.push_back({test::RowText(h - 1, 0, 16), test::CharAt(w - 1, h - 2), test::CharAt(w - 7, 0), t.topRow});
    if (h == 40) t.topRow = 20;  // the tall screen shows rows 20 to 53, the cursor's among them
  };
  backend().PushResize(120, 40);
  backend().PushKey(kF1);
  backend().PushResize(80, 25);
  backend().PushKey(kF1);
  backend().PushKey(kEsc);
  RunMainLoop();
  ASSERT_EQ(seen.size(), 2u);
  for (const Seen& s : seen) {
    EXPECT_EQ(s.keyBar, " 1Help   2Fields");
    EXPECT_EQ(s.corner, Console().frames.Double[8]);  // the frame's bottom right corner
    EXPECT_EQ(s.clockBar, Console().frames.VerlineSingle);
  }
  EXPECT_EQ(seen[0].topRow, 40);  // the cursor's row was on the screen: nothing scrolled
  EXPECT_GT(seen[1].topRow, 20);  // on the shorter screen the view scrolled to keep it there
  EXPECT_LE(seen[1].topRow, 50);
  EXPECT_GT(seen[1].topRow + GridRowCount(), 50);
  EXPECT_EQ(t.currentRow, 50);
}

}  // namespace
}  // namespace zelt
