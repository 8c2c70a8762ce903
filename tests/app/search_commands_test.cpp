// F7, Shift+F7, Alt+F7, Ctrl+F7 and Ctrl+S on the virtual console: the dialogs, the cursor
// on the hit, the "not found" message, the saved search keys, the replace question with its
// answers checked on the file's bytes, and the sort through its dialog.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/config.h"
#include "app/config_file.h"
#include "app/main_loop.h"
#include "app/search_commands.h"
#include "browse/find_text.h"
#include "browse/layout.h"
#include "browse/view_harness.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "support/key_screens.h"
#include "table/filter.h"
#include "table/records.h"
#include "table/sort.h"
#include "ui/progress.h"

namespace zelt {
namespace {

constexpr KeyCode kF7 = 0x4100, kShiftF7 = 0x5A00, kCtrlF7 = 0x6400, kAltF7 = 0x6E00, kCtrlS = 0x1F13,
                  kEnter = 0x1C0D, kEsc = 0x011B, kTab = 0x0F09, kSpace = 0x3920, kRight = 0x4D00;

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class SearchCommandsTest : public test::ViewTest {
 protected:
  // Rows of two C(6) columns A and B.
  OpenTable& Grid(const std::vector<std::pair<std::string, std::string>>& rows) {
    std::vector<test::TestRecord> records;
    for (auto& r : rows) records.push_back({{r.first, r.second}});
    path_ = test::WriteTestTable(dir_.File("g.dbf"), {{"A", 'C', 6}, {"B", 'C', 6}}, records);
    OpenTable& t = Open(path_);
    DrawAll();
    return t;
  }
  // The text of field `field` of physical record `record`, as stored.
  std::string Stored(int32_t record, int field, int width = 6) {
    const std::string bytes = FileText(path_);
    const size_t header = 32 + 2 * 32 + 1;
    return bytes.substr(header + size_t(record) * 13 + 1 + size_t(field) * 6, size_t(width));
  }
  void Run(KeyCode key, std::initializer_list<KeyCode> script) {
    backend().PushKeys(script);
    HandleKey(key);
    EXPECT_EQ(backend().ScriptLeft(), 0u);
  }
  std::string path_;
};

TEST_F(SearchCommandsTest, SearchDialogFindsMovesAndSavesItsKeys) {
  OpenTable& t = Grid({{"a", "b"}, {"c", "X"}, {"X", "d"}, {"e", "f"}});
  App().options.searchExpression = "X";
  test::KeyScreens screens;
  Run(kF7, {kEnter});
  EXPECT_EQ(t.currentRow, 1);
  EXPECT_EQ(t.currentColumn, 1);
  // The dialog as it waited: its title, the text, the groups and the options.
  const test::WaitScreen& dialog = screens.First();
  EXPECT_EQ(dialog.context, kSearchDialog);
  for (const char* text : {"Search", "Expression", "Options", "Direction", "By field", "Ignore case", "Down", "Up", "All",
                           "OK", "Cancel"})
    EXPECT_TRUE(dialog.Shows(text)) << text;
  const ConfigFile ini = ConfigFile::Load(ConfigurationPath());
  EXPECT_EQ(ini.ReadTextKey("Search", "SExpression", "", 260), "X");
  EXPECT_EQ(ini.ReadIntKey("Search", "Direction", -1), 0);
  EXPECT_EQ(ini.ReadIntKey("Search", "ByField", -1), 0);
  EXPECT_EQ(ini.ReadIntKey("Filter", "IgnoreCase", -1), 1);

  // Alt+F7 goes on from the next column; the last hit is followed by the "not found" message.
  Run(kAltF7, {});
  EXPECT_EQ(t.currentRow, 2);
  EXPECT_EQ(t.currentColumn, 0);
  test::KeyScreens told;
  Run(kAltF7, {kEnter});
  ASSERT_EQ(told.size(), 1u);
  EXPECT_TRUE(told.First().Shows("not found..."));
  EXPECT_TRUE(told.First().Shows("\"X\""));
  EXPECT_EQ(told.First().context, 100);
  EXPECT_EQ(t.currentRow, 2);  // the cursor stays
  EXPECT_EQ(t.currentColumn, 0);
}

// The hit row stands in the middle of the grid, whatever the grid's height.
TEST_F(SearchCommandsTest, TheHitRowIsShownInTheMiddleOfTheGrid) {
  std::vector<std::pair<std::string, std::string>> rows(60, {"a", "b"});
  rows[40] = {"X", ""};
  OpenTable& t = Grid(rows);
  App().options.searchExpression = "X";
  Run(kF7, {kEnter});
  EXPECT_EQ(t.currentRow, 40);
  EXPECT_EQ(t.topRow, 40 - GridRowCount() / 2);
  Redraw();
  EXPECT_EQ(test::RowText(4 + GridRowCount() / 2, 3, 1), "X");
}

TEST_F(SearchCommandsTest, ShiftF7SearchesUpAndTheMenuEntryKeepsTheLastDirection) {
  OpenTable& t = Grid({{"X", ""}, {"", ""}, {"", ""}, {"", "X"}});
  t.currentRow = 2;
  App().options.searchExpression = "X";
  Run(kShiftF7, {kEnter});
  EXPECT_EQ(t.currentRow, 0);
  EXPECT_EQ(App().options.searchDirection, kSearchUp);
  t.currentRow = 2;
  backend().PushKey(kEnter);
  FindCommand(t);
  EXPECT_EQ(t.currentRow, 0);  // still upwards
  t.currentRow = 2;
  Run(kF7, {kEnter});  // F7 presets Down
  EXPECT_EQ(t.currentRow, 3);
  EXPECT_EQ(t.currentColumn, 1);
}

// The column list counts only with "By field": it is disabled until the box is checked, and
// then the search looks in the chosen column alone.
TEST_F(SearchCommandsTest, ByFieldEnablesTheColumnListAndSearchesOneColumn) {
  OpenTable& t = Grid({{"X", ""}, {"", ""}, {"", "X"}});
  App().options.searchExpression = "X";
  t.searchColumn = 1;
  test::KeyScreens screens;
  Run(kF7, {kTab, kSpace, kEnter});
  ASSERT_EQ(screens.size(), 3u);
  EXPECT_EQ(screens[0].Attr(12, 13), Console().colors.DialogDisabled);
  EXPECT_NE(screens[2].Attr(12, 13), Console().colors.DialogDisabled);
  EXPECT_EQ(screens[2].Text(13, 12, 2), "B ");  // the list shows the chosen column
  EXPECT_EQ(App().options.searchByField, 1);
  EXPECT_EQ(t.currentRow, 2);
  EXPECT_EQ(t.currentColumn, 1);
  EXPECT_EQ(ConfigFile::Load(ConfigurationPath()).ReadIntKey("Search", "ByField", -1), 1);
  // Search again by field goes to the next row: nothing below.
  Run(kAltF7, {kEnter});
  EXPECT_EQ(t.currentRow, 2);
}

TEST_F(SearchCommandsTest, CancelOrAnEmptyTextChangesNothing) {
  OpenTable& t = Grid({{"a", ""}, {"X", ""}});
  App().options.searchExpression = "X";
  Run(kF7, {kEsc});
  EXPECT_EQ(t.currentRow, 0);
  App().options.searchExpression.clear();
  Run(kF7, {kEnter});
  EXPECT_EQ(t.currentRow, 0);
  Run(kAltF7, {});  // no text: no search, no message
  EXPECT_NE(::access(ConfigurationPath().c_str(), F_OK), 0);  // nothing was saved
}

// The replace question, shown over the hit, and each of its answers on the file's bytes.
TEST_F(SearchCommandsTest, ReplaceAsksAtEachHitAndAllDoesTheRest) {
  OpenTable& t = Grid({{"ABAB", "x"}, {"y", "AB"}, {"AB", "ab"}, {"zAB", "AB"}, {"AB", ""}});
  App().options.searchExpression = "AB";
  App().options.replaceExpression = "X";
  t.ignoreCase = 0;
  test::KeyScreens screens;
  // Dialog OK; hit (0,0) Yes; hit (1,1) No; hit (2,0) All, then the "not found" message.
  Run(kCtrlF7, {kEnter, kEnter, kRight, kEnter, kRight, kRight, kEnter, kEnter});
  EXPECT_EQ(screens.First().context, kReplaceDialog);
  EXPECT_TRUE(screens.First().Shows("Replace"));
  ASSERT_GE(screens.size(), 5u);
  const test::WaitScreen& question = screens[1];
  EXPECT_EQ(question.context, kReplaceQuestionHelp);
  for (const char* text : {"\"AB\"", "with", "\"X\"?", "Yes", "No", "All", "Cancel"})
    EXPECT_TRUE(question.Shows(text)) << text;
  EXPECT_TRUE(screens.Last().Shows("not found..."));
  EXPECT_EQ(Stored(0, 0), "XAB   ");  // only the first AB of the cell
  EXPECT_EQ(Stored(1, 1), "AB    ");  // No
  EXPECT_EQ(Stored(2, 0), "X     ");  // All from here on
  EXPECT_EQ(Stored(2, 1), "ab    ");  // case kept apart: ignore case is off
  EXPECT_EQ(Stored(3, 0), "zX    ");
  EXPECT_EQ(Stored(3, 1), "X     ");
  EXPECT_EQ(Stored(4, 0), "X     ");
  EXPECT_EQ(t.currentRow, 4);  // on the last hit
  const ConfigFile ini = ConfigFile::Load(ConfigurationPath());
  EXPECT_EQ(ini.ReadTextKey("Search", "RExpression", "", 260), "X");
}

TEST_F(SearchCommandsTest, ReplaceCancelStopsAndReadOnlyDoesNothing) {
  OpenTable& t = Grid({{"AB", "AB"}});
  App().options.searchExpression = "AB";
  App().options.replaceExpression = "X";
  Run(kCtrlF7, {kEnter, kEsc});
  EXPECT_EQ(Stored(0, 0), "AB    ");
  Run(kCtrlF7, {kEnter, kRight, kRight, kRight, kEnter});  // Cancel
  EXPECT_EQ(Stored(0, 0), "AB    ");
  t.readOnlyFile = true;
  Run(kCtrlF7, {});  // no dialog: the script is empty
  t.readOnlyFile = false;
  App().readOnlySwitch = 1;
  Run(kCtrlF7, {});
  EXPECT_EQ(Stored(0, 0), "AB    ");
}

// All: the refusals are counted and told once; the other cells are replaced.
TEST_F(SearchCommandsTest, ReplaceAllTellsTheRefusalsOnce) {
  Grid({{"X", "aX"}, {"bX", "X"}, {"X", ""}});
  App().options.searchExpression = "X";
  App().options.replaceExpression = "ABCDEF";
  test::KeyScreens screens;
  Run(kCtrlF7, {kEnter, kRight, kRight, kEnter, kEnter, kEnter});
  int told = 0;
  for (size_t i = 0; i < screens.size(); ++i) {
    if (!screens[i].Shows("cells were left as they were:")) continue;
    ++told;
    EXPECT_TRUE(screens[i].Shows("2 cells were left"));
    EXPECT_TRUE(screens[i].Shows("The new text does not fit the field."));
  }
  EXPECT_EQ(told, 1);
  EXPECT_TRUE(screens.Last().Shows("not found..."));
  EXPECT_EQ(Stored(0, 0), "ABCDEF");
  EXPECT_EQ(Stored(0, 1), "aX    ");
  EXPECT_EQ(Stored(1, 0), "bX    ");
  EXPECT_EQ(Stored(1, 1), "ABCDEF");
  EXPECT_EQ(Stored(2, 0), "ABCDEF");
}

// Yes on a cell that cannot take the new text: the reason at once, the bytes as they were,
// and the walk goes on to the next hit.
TEST_F(SearchCommandsTest, ReplaceYesSaysWhyACellIsRefused) {
  Grid({{"aX", ""}, {"X", ""}});
  App().options.searchExpression = "X";
  App().options.replaceExpression = "ABCDEF";
  test::KeyScreens screens;
  Run(kCtrlF7, {kEnter, kEnter, kEnter, kEnter, kEnter});  // OK, Yes, OK on the reason, Yes, OK
  ASSERT_GE(screens.size(), 3u);
  EXPECT_TRUE(screens[2].Shows("The new text does not fit the field."));
  EXPECT_EQ(screens[2].context, 100);
  EXPECT_EQ(Stored(0, 0), "aX    ");
  EXPECT_EQ(Stored(1, 0), "ABCDEF");
  EXPECT_TRUE(screens.Last().Shows("not found..."));
}

TEST_F(SearchCommandsTest, ReplaceAllNamesTheRecordItCouldNotWrite) {
  OpenTable& t = Grid({{"a", ""}, {"b", ""}, {"X", ""}, {"X", ""}});
  App().options.searchExpression = "X";
  App().options.replaceExpression = "Y";
  const std::string before = FileText(path_);
  const int readOnly = ::open(path_.c_str(), O_RDONLY);
  ASSERT_GE(readOnly, 0);
  ASSERT_GE(::dup2(readOnly, t.tableFile), 0);
  ::close(readOnly);
  test::KeyScreens screens;
  Run(kCtrlF7, {kEnter, kRight, kRight, kEnter, kEnter});
  EXPECT_TRUE(screens.Last().Shows("Record 3 cannot be written."));
  EXPECT_EQ(screens.Last().context, 100);
  EXPECT_EQ(FileText(path_), before);
}

// One progress window for the whole walk after All: the terminal is written a few dozen
// times, not once per hit.
TEST_F(SearchCommandsTest, ReplaceAllDrawsOneProgressWindow) {
  std::vector<std::pair<std::string, std::string>> rows(3000, {"X", "X"});
  Grid(rows);
  App().options.searchExpression = "X";
  App().options.replaceExpression = "Y";
  backend().PushKeys({kEnter, kRight, kRight, kEnter});
  const int before = backend().presents();
  backend().PushKey(kEnter);  // the "not found" message
  HandleKey(kCtrlF7);
  EXPECT_EQ(backend().ScriptLeft(), 0u);
  EXPECT_LT(backend().presents() - before, 80);
  EXPECT_EQ(Stored(2999, 1), "Y     ");
  EXPECT_FALSE(ProgressState().open);
}

// An ANSI table is searched and replaced in the screen's page: the texts typed in code page
// 866 find the Windows-1251 bytes, also when folded, and the replacement goes back as 1251.
TEST_F(SearchCommandsTest, AnsiTextIsSearchedAndReplacedAsShown) {
  // "\xcf\xf0\xe8\xe2\xe5\xf2" is a Cyrillic word in 1251; in 866 it reads "\x8f\xe0\xa8\xa2\xa5\xe2".
  OpenTable& t = Grid({{"abc", ""}, {"", "\xcf\xf0\xe8\xe2\xe5\xf2"}});
  t.ansiText = 1;
  t.ignoreCase = 1;
  App().options.searchExpression = "\xaf\xe0\xa8";  // its first three letters in lower case, 866
  Run(kF7, {kEnter});
  EXPECT_EQ(t.currentRow, 1);
  EXPECT_EQ(t.currentColumn, 1);
  t.currentRow = 0;
  t.ignoreCase = 0;
  App().options.searchExpression = "\xa8\xa2";   // two lower-case letters in 866
  App().options.replaceExpression = "\x88\x82";  // the same two in upper case
  Run(kCtrlF7, {kEnter, kEnter, kEnter});
  EXPECT_EQ(Stored(1, 1), "\xcf\xf0\xc8\xc2\xe5\xf2");
}

TEST_F(SearchCommandsTest, SortDialogSortsByTheFieldNameOrAFieldList) {
  OpenTable& t = Grid({{"b", "2"}, {"c", "1"}, {"a", "1"}});
  // The column shows an alias; the sort uses the field's own name.
  t.useAliases = 1;
  std::snprintf(t.aliases[0].data(), t.aliases[0].size(), "%s", "FIRST");
  test::KeyScreens screens;
  Run(kCtrlS, {kEnter});
  EXPECT_EQ(screens.First().context, kSortDialog);
  for (const char* text : {"Sort", "Field list", "Sort type", "By one field", "By several fields", "Ascending",
                           "Descending", "FIRST"})
    EXPECT_TRUE(screens.First().Shows(text)) << text;
  ASSERT_TRUE(t.hasSortMap);
  EXPECT_EQ(t.sortMap, (std::vector<int32_t>{2, 0, 1}));

  // A field list, descending (a setting made elsewhere is honoured).
  t.sortDescending = 1;
  App().sortSeveralFields = 1;
  App().sortFieldList = "B,A";
  Run(kCtrlS, {kEnter});
  EXPECT_EQ(t.sortMap, (std::vector<int32_t>{0, 1, 2}));
  // An empty field list sorts nothing.
  DropSortOrder(t);
  App().sortFieldList.clear();
  Run(kCtrlS, {kEnter});
  EXPECT_FALSE(t.hasSortMap);
  // Cancel keeps the settings.
  Run(kCtrlS, {kEsc});
  EXPECT_EQ(t.sortDescending, 1);
}

}  // namespace
}  // namespace zelt
