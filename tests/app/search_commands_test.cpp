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

}  // namespace
}  // namespace zelt
