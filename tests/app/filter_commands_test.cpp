// Filter (Alt+F3), the quick filter (Ctrl+E, Ctrl+Shift+E) and Go to record (Alt+F6) on the
// virtual console: merging, refusals that keep the filter in force, the saved expression, the
// quick filter's value of each field kind in each date format, and go-to in a filtered view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/config.h"
#include "app/filter_commands.h"
#include "app/main_loop.h"
#include "browse/view_harness.h"
#include "console/keyboard.h"
#include "expr/condition.h"
#include "support/key_screens.h"
#include "table/field_value.h"
#include "table/records.h"

namespace zelt {
namespace {

constexpr KeyCode kAltF3 = 0x6A00, kAltF6 = 0x6D00, kCtrlE = 0x1205, kCtrlShiftE = 0x12F5, kEnter = 0x1C0D,
                  kEsc = 0x011B, kDown = 0x5000, kSpace = 0x3920, kCtrlY = 0x1519;

// Physical record numbers (from 0) of the rows the view shows.
std::vector<int32_t> Shown(OpenTable& t) {
  std::vector<int32_t> rows;
  for (int32_t r = 0; r < VisibleCount(t); ++r)
    rows.push_back(int32_t((RecordPosition(t, r) - t.header.headerLength) / t.header.recordLength));
  return rows;
}

class FilterCommandsTest : public test::ViewTest {
 protected:
  OpenTable& People() {
    return Open(test::WriteTestTable(dir_.File("people.dbf"),
                                     {{"NAME", 'C', 8}, {"AGE", 'N', 3}, {"BORN", 'D', 8}, {"OK", 'L', 1}},
                                     {{{"ANN", "31", "20020101", "T"}},
                                      {{"BOB", "42", "20021231", "F"}},
                                      {{"AL", "", "20021231", "T"}},
                                      {{"O'NEIL", "0", "19991231", " "}},
                                      {{"AMY", "35", "", "F"}},
                                      {{"B&Q", "7", "20020101", "T"}},
                                      {{"\"Y'S\"", "8", "20020101", "T"}}}));
  }
  void Type(const std::string& text) {
    for (char c : text) backend().PushKey(KeyCode(uint8_t(c)));
  }
  // Alt+F3 with a new condition typed over the line; `merge` picks the second radio button.
  void FilterDialog(const std::string& condition, bool merge) {
    backend().PushKey(kCtrlY);
    Type(condition);
    if (merge) backend().PushKeys({kDown, kDown, kDown, kDown, kSpace});
    backend().PushKey(kEnter);
    HandleKey(kAltF3);
    EXPECT_EQ(backend().ScriptLeft(), 0u);
  }
  void GoTo(const std::string& number) {
    backend().PushKeys({kCtrlY});
    Type(number);
    backend().PushKey(kEnter);
    HandleKey(kAltF6);
    EXPECT_EQ(backend().ScriptLeft(), 0u);
  }
};

TEST_F(FilterCommandsTest, MergedFilterIsInForceAndTheDialogShowsItWhole) {
  OpenTable& t = People();
  DrawAll();
  t.currentRow = 4;  // AMY: the cursor stays on her record
  FilterDialog("NAME=A", false);
  EXPECT_EQ(t.filterText, "NAME=A");
  EXPECT_EQ(Shown(t), (std::vector<int32_t>{0, 2, 4}));
  EXPECT_EQ(t.currentRow, 2);
  FilterDialog("AGE>32", true);
  EXPECT_EQ(t.filterText, "(NAME=A)&(AGE>32)");
  EXPECT_EQ(Shown(t), (std::vector<int32_t>{4}));
  EXPECT_EQ(App().filterMerge, 1);

  // The next time the line holds the filter in force; Esc changes nothing.
  test::KeyScreens screens;
  backend().PushKey(kEsc);
  HandleKey(kAltF3);
  EXPECT_TRUE(screens.Last().Shows("(NAME=A)&(AGE>32)"));
  EXPECT_EQ(t.filterText, "(NAME=A)&(AGE>32)");

  // The last condition typed is saved for the next run.
  ConfigOptions read;
  ColorScheme colors;
  FrameChars frames;
  ASSERT_TRUE(ReadConfigurationFrom(ConfigurationPath(), read, colors, frames));
  EXPECT_EQ(read.filterExpression, "AGE>32");
}

TEST_F(FilterCommandsTest, ConditionsWithoutComparisonAndEmptyLinesChangeNothing) {
  OpenTable& t = People();
  FilterDialog("NAME=A", false);
  for (const char* ignored : {"NAME", "NAME=", ""}) {
    FilterDialog(ignored, false);
    EXPECT_EQ(t.filterText, "NAME=A") << ignored;
    EXPECT_EQ(VisibleCount(t), 3) << ignored;
  }
}

TEST_F(FilterCommandsTest, AFilterPastTheLimitIsRefusedAndTheOldOneKept) {
  OpenTable& t = People();
  App().filterMerge = 1;
  ASSERT_TRUE(ApplyFilter(t, "NAME=A"));
  const std::string tooLong = "NAME<>" + std::string(kMaxConditionLength - 6 - 10, 'x');
  test::KeyScreens screens;
  backend().PushKey(kEnter);  // the message
  EXPECT_FALSE(ApplyFilter(t, tooLong));
  EXPECT_EQ(backend().ScriptLeft(), 0u);
  EXPECT_TRUE(screens.Last().Shows("too long"));
  EXPECT_EQ(t.filterText, "NAME=A");
  EXPECT_EQ(Shown(t), (std::vector<int32_t>{0, 2, 4}));
}

// A merged filter longer than the typed line's usual 512 characters: the dialog shows all of
// it, and confirmed as it stands it is saved and read back whole.
TEST_F(FilterCommandsTest, ALongMergedFilterIsShownSavedAndReadBackWhole) {
  OpenTable& t = People();
  App().filterMerge = 1;
  const std::string part = "NAME<>" + std::string(200, 'q');
  for (int k = 0; k < 3; ++k) ASSERT_TRUE(ApplyFilter(t, part));
  const std::string merged = t.filterText;
  ASSERT_GT(merged.size(), 600u);
  App().filterMerge = 0;
  backend().PushKey(kEnter);
  HandleKey(kAltF3);
  EXPECT_EQ(t.filterText, merged);
  EXPECT_EQ(VisibleCount(t), 7);
  ConfigOptions read;
  ColorScheme colors;
  FrameChars frames;
  ASSERT_TRUE(ReadConfigurationFrom(ConfigurationPath(), read, colors, frames));
  EXPECT_EQ(read.filterExpression, merged);
}

TEST_F(FilterCommandsTest, QuickFilterOnEachKindOfValue) {
  struct Case {
    int row, column, dateFormat;
    const char* condition;  // empty: refused with a message
    std::vector<int32_t> shown;
  } cases[] = {
      {0, 0, 1, "NAME='ANN     '", {0}},
      {3, 0, 1, "NAME=\"O'NEIL  \"", {3}},  // a quote the value does not hold
      {5, 0, 1, "", {}},                     // & is a connective even inside quotes
      {6, 0, 1, "", {}},                     // both quote characters
      {1, 1, 1, "AGE=42", {1}},
      {2, 1, 1, "AGE=0", {2, 3}},            // a blank number counts as zero
      {1, 2, 0, "BORN='20021231'", {1, 2}},  // stored digits in every date format
      {1, 2, 1, "BORN='20021231'", {1, 2}},
      {1, 2, 2, "BORN='20021231'", {1, 2}},
      {1, 2, 3, "BORN='20021231'", {1, 2}},
      {4, 2, 1, "BORN='        '", {4}},
      {0, 3, 1, "OK='T'", {0, 2, 5, 6}},
      {3, 3, 1, "OK=' '", {3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.condition);
    App() = AppState();
    OpenTable& t = People();
    SetDateOptions(t, c.dateFormat, '.');
    t.currentRow = c.row;
    t.currentColumn = c.column;
    test::KeyScreens screens;
    if (!*c.condition) backend().PushKey(kEnter);
    HandleKey(kCtrlE);
    EXPECT_EQ(backend().ScriptLeft(), 0u);
    if (!*c.condition) {
      EXPECT_TRUE(screens.Last().Shows("cannot be written as a filter condition"));
      EXPECT_EQ(t.filterText, "");
      EXPECT_EQ(VisibleCount(t), 7);
      continue;
    }
    EXPECT_EQ(t.filterText, c.condition);
    EXPECT_EQ(App().options.filterExpression, c.condition);
    EXPECT_EQ(Shown(t), c.shown);
  }
}

TEST_F(FilterCommandsTest, QuickFilterReplacesOrMerges) {
  OpenTable& t = People();
  t.currentRow = 0;
  t.currentColumn = 3;
  HandleKey(kCtrlE);  // OK='T'
  ASSERT_EQ(Shown(t), (std::vector<int32_t>{0, 2, 5, 6}));
  t.currentRow = 1;  // AL
  t.currentColumn = 2;
  HandleKey(kCtrlShiftE);
  EXPECT_EQ(t.filterText, "(OK='T')&(BORN='20021231')");
  EXPECT_EQ(Shown(t), (std::vector<int32_t>{2}));
  t.currentColumn = 0;
  HandleKey(kCtrlE);
  EXPECT_EQ(t.filterText, "NAME='AL      '");
  EXPECT_EQ(Shown(t), (std::vector<int32_t>{2}));
  EXPECT_EQ(App().filterMerge, 0);
}

TEST_F(FilterCommandsTest, GoToCountsRowsOfTheFilteredView) {
  OpenTable& t = People();
  FilterDialog("BORN>'20011231'", false);  // records 0, 1, 2, 5, 6
  ASSERT_EQ(VisibleCount(t), 5);
  GoTo("3");
  EXPECT_EQ(t.currentRow, 2);
  EXPECT_EQ(Shown(t)[size_t(t.currentRow)], 2);
  EXPECT_EQ(t.lastGoTo, 3);
  for (const char* beyond : {"6", "9999999999"}) {
    GoTo(beyond);
    EXPECT_EQ(t.currentRow, 2) << beyond;
  }
  EXPECT_EQ(t.lastGoTo, 9999999999);
  GoTo("5");
  EXPECT_EQ(t.currentRow, 4);
  for (const char* first : {"", "0", "1"}) {
    t.currentRow = 3;
    GoTo(first);
    EXPECT_EQ(t.currentRow, 0) << first;
  }
  // The line starts with the last number typed.
  test::KeyScreens screens;
  backend().PushKey(kEsc);
  HandleKey(kAltF6);
  EXPECT_TRUE(screens.Last().Shows("Go to record #1"));
}

}  // namespace
}  // namespace zelt
