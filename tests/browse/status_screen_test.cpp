// The status line and the key bar: slot and name, the record counter with and without a
// filter, the clock's blinking colon, and the labels under each shift key and window.
#include "console/code_page.h"
#include "console/screen.h"
#include "browse/idle.h"
#include "browse/key_bar.h"
#include "browse/view_harness.h"

namespace zelt {
namespace {

using test::ViewTest;

class StatusScreen : public ViewTest {};

TEST_F(StatusScreen, TitleShowsSlotAndNameCutTo35) {
  Open(test::WriteNumberedTable(dir_.File("a.dbf"), 1));
  std::string longName = std::string(40, 'x') + ".dbf";
  Open(test::WriteNumberedTable(dir_.File(longName), 1));
  DrawAll();
  EXPECT_EQ(Text(0, 0, 3), "[1]");
  EXPECT_EQ(test::AttrAt(0, 0), Console().colors.Status2);
  EXPECT_EQ(Text(3, 0, 36), std::string(35, 'x') + " ");
  EXPECT_EQ(test::AttrAt(3, 0), Console().colors.Status1);
  OpenTable& t = *App().slots[1];
  t.tableAlias = "Clients";
  DrawAll();
  EXPECT_EQ(Text(3, 0, 8), "Clients ");
  t.useAliases = 0;
  DrawAll();
  EXPECT_EQ(Text(3, 0, 3), "xxx");
}

// A file name is bytes, usually UTF-8: each character becomes one screen cell in the screen's
// code page, "?" where the page has no such letter; one cell each, so the name is not cut
// by its byte count.
TEST_F(StatusScreen, TitleShowsAUtf8NameInTheScreenPage) {
  const std::string name = "\xC3\x9C" "bersicht_caf\xC3\xA9_\xD0\xB4.dbf";  // Übersicht_café_д.dbf
  Open(test::WriteNumberedTable(dir_.File(name), 1));
  DrawAll();
  EXPECT_EQ(Text(3, 0, 21), "?bersicht_caf?_\xA4.dbf ");  // CP866: no Ü or é; д is 0xA4
  ASSERT_TRUE(SelectScreenCodePage(850));
  DrawAll();
  EXPECT_EQ(Text(3, 0, 21), "\x9A" "bersicht_caf\x82_?.dbf ");  // CP850: Ü 0x9A, é 0x82, no д
  SelectScreenCodePage(866);
}

TEST_F(StatusScreen, CounterWithAndWithoutAFilter) {
  OpenTable& t = Open(test::WriteNumberedTable(dir_.File("n.dbf"), 1000));
  t.currentRow = 4;
  DrawAll();
  // "%20d / %d" ends just before the clock at column 73.
  EXPECT_EQ(Text(46, 0, 27), "                   5 / 1000");
  EXPECT_EQ(test::AttrAt(72, 0), Console().colors.Status1);
  t.hasFilterMap = true;
  t.filterMap.assign(40, 0);
  t.filterMap[4] = 16;
  t.filterCount = 40;
  DrawAll();
  EXPECT_EQ(Text(43, 0, 30), "                   5 (17) / 40");
  EXPECT_EQ(test::AttrAt(72, 0), Console().colors.Status2);
  // A map entry past the end of the file (shortened by another program) shows no record.
  t.filterMap[4] = 5000;
  DrawAll();
  EXPECT_EQ(Text(44, 0, 29), "                   5 (0) / 40");
}

TEST_F(StatusScreen, KeyBarFollowsTheShiftKey) {
  Open(test::WriteNumberedTable(dir_.File("n.dbf"), 1));
  DrawAll();
  // The frame draws Help and Quit only; the key wait then forces the main loop's labels.
  EXPECT_EQ(Text(0, 24, 16), " 1Help   2      ");
  App().lastShiftState = -1;
  DrawKeyBar(0, kMainLoopContext);
  EXPECT_EQ(Text(0, 24, 32), " 1Help   2Fields 3Load   4EditON");
  EXPECT_EQ(test::AttrAt(0, 24), Console().colors.KeybarNumber);
  EXPECT_EQ(test::AttrAt(2, 24), Console().colors.KeybarText);
  DrawKeyBar(4, kMainLoopContext);
  EXPECT_EQ(Text(0, 24, 24), " 1Lock   2Sum    3Create");
  EXPECT_EQ(Text(72, 24, 7), "10Trunc");
  DrawKeyBar(0, kMainLoopContext);
  EXPECT_EQ(Text(0, 24, 8), " 1Help  ");
  DrawKeyBar(8, kMainLoopContext);
  EXPECT_EQ(Text(32, 24, 16), " 5UsrScr 6Go to ");
  DrawKeyBar(1, kMainLoopContext);
  EXPECT_EQ(Text(64, 24, 8), " 9SvSetp");
}

TEST_F(StatusScreen, OtherWindowsShowTheirOwnLabels) {
  Open(test::WriteNumberedTable(dir_.File("n.dbf"), 1));
  DrawAll();
  struct Case {
    int shift, context;
    std::string text;  // the whole bar up to column 79
  };
  auto bar = [](std::initializer_list<const char*> labels) {
    std::string s;
    int k = 1;
    for (const char* l : labels) {
      char number[16];
      std::snprintf(number, sizeof number, "%2d", k++);
      s += std::string(number) + l;
    }
    return s.substr(0, 79);
  };
  const char* b = "      ";
  const Case cases[] = {
      {0, 6, bar({"Help  ", b, b, b, b, b, b, b, b, "Quit  "})},
      {8, 6, bar({b, b, b, b, "UsrScr", b, b, b, b, b})},
      {1, 6, bar({b, b, b, b, b, b, b, b, b, b})},
      {0, 35, bar({"Help  ", "Drives", b, b, b, b, b, b, "Filter", "Quit  "})},
      {1, 40, bar({b, b, b, b, "Setup ", b, b, "Setup ", b, b})},
      {0, 69, bar({"Help  ", "Save  ", "Load  ", "Width ", "Append", "Insert", b, "Delete", "Setup ", "Quit  "})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.context * 100 + c.shift);
    App().lastShiftState = -1;
    DrawKeyBar(c.shift, c.context);
    EXPECT_EQ(test::RowText(24).substr(0, 79), c.text);
  }
}

TEST_F(StatusScreen, ClockColonBlinksEverySecond) {
  Open(test::WriteNumberedTable(dir_.File("n.dbf"), 1));
  DrawAll();
  std::tm now{};
  now.tm_hour = 9;
  now.tm_min = 5;
  now.tm_sec = 10;
  DrawClock(now);
  EXPECT_EQ(Text(73, 0, 6), "\xB3 9:05");
  DrawClock(now);  // the same second: unchanged
  EXPECT_EQ(Text(73, 0, 6), "\xB3 9:05");
  now.tm_sec = 11;
  DrawClock(now);
  EXPECT_EQ(Text(73, 0, 6), "\xB3 9 05");
  now.tm_sec = 12;
  now.tm_min = 6;
  DrawClock(now);
  EXPECT_EQ(Text(73, 0, 6), "\xB3 9:06");
  EXPECT_EQ(test::AttrAt(75, 0), Console().colors.Status1);
}

}  // namespace
}  // namespace zelt
