// Macros in the program: zelt.mac read at start and rewritten through a temporary file,
// a file that cannot be written told to the user, recording ended from the Tools menu
// (without the keys that chose the item), and a macro that goes through a menu and a
// message box, with help on the way, replayed in the main loop.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "app/macro_file.h"
#include "app/main_loop.h"
#include "browse/view_harness.h"
#include "console/keyboard.h"
#include "console/macros.h"
#include "support/browse_tables.h"
#include "support/temp_dir.h"

namespace zelt {
namespace {

constexpr KeyCode kAltT = 0x1400, kAltH = 0x2300;

class MacroFile : public test::ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    FreeMacros();
  }
  void TearDown() override {
    FreeMacros();
    ViewTest::TearDown();
  }
  std::string FileText() { return test::ReadFileText(home_.File("zelt.mac")); }
  void Run(std::initializer_list<KeyCode> keys) {
    backend().PushKeys(keys);
    App().quitRequested = 0;
    RunMainLoop();
  }
};

TEST_F(MacroFile, TheFileIsReadAtStartAndWrittenAnewThroughATemporaryFile) {
  const std::string text = "; mine\r\n0x8500:\t0x5000\r\n\r\n0x8600: qq, 0x5000, 0x5000\r\n0x8500: 0x4800\r\n";
  test::WriteFileBytes(home_.File("zelt.mac"), std::vector<uint8_t>(text.begin(), text.end()));
  LoadMacros();
  ASSERT_EQ(Macros().size(), 2u);
  ASSERT_TRUE(SaveMacros());
  EXPECT_EQ(FileText(), "0x8600:\t0x5000, 0x5000, \r\n0x8500:\t0x4800, \r\n");
  // Only the file itself is left in the directory.
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(home_.path())) names.push_back(e.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"zelt.mac"});

  std::filesystem::remove(home_.File("zelt.mac"));
  LoadMacros();
  EXPECT_TRUE(Macros().empty());
}

TEST_F(MacroFile, AFileThatCannotBeWrittenIsTold) {
  Open(test::WriteNumberedTable(dir_.File("t.dbf"), 5));
  std::filesystem::create_directory(home_.File("zelt.mac"));  // a directory in its place
  LoadMacros();
  std::vector<int> contexts;
  bool told = false;
  KeyServices().showHelp = [&](int context, const IdleRoutine&) {
    contexts.push_back(context);
    told = test::FindText("Cannot write the macro file.").found();
  };
  Run({kKeyCtrlDel, kKeyDown, kKeyCtrlDel, kKeyF11, kKeyF1, kKeyEnter, kKeyEsc});
  EXPECT_EQ(contexts, std::vector<int>{100});
  EXPECT_TRUE(told);
  // The macro works for this run all the same.
  Run({kKeyCtrlHome, kKeyF11, kKeyF11, kKeyEsc});
  EXPECT_EQ(CurrentTable()->currentRow, 2);
}

TEST_F(MacroFile, RecordingEndedFromTheToolsMenuKeepsOnlyTheKeysBeforeIt) {
  Open(test::WriteNumberedTable(dir_.File("t.dbf"), 5));
  LoadMacros();
  // Tools by Alt+T, "&Record macro" by its letter, both times.
  Run({kAltT, 'r', kKeyDown, kKeyDown, kAltT, 'r', kKeyF11, kKeyEsc});
  EXPECT_EQ(CurrentTable()->currentRow, 2);
  EXPECT_EQ(FileText(), "0x8500:\t0x5000, 0x5000, \r\n");
  Run({kKeyCtrlHome, kKeyF11, kKeyEsc});
  EXPECT_EQ(CurrentTable()->currentRow, 2);
  EXPECT_FALSE(MacroRecording());
}

TEST_F(MacroFile, AMacroThroughAMenuAndAMessageBoxReplaysWithItsHelp) {
  Open(test::WriteNumberedTable(dir_.File("t.dbf"), 5));
  LoadMacros();
  std::vector<int> contexts;
  int boxes = 0;
  KeyServices().showHelp = [&](int context, const IdleRoutine&) {
    contexts.push_back(context);
    if (test::FindText("Email support").found()) ++boxes;
  };
  // Help > Email support, F1 in its box, OK; then Down.
  Run({kKeyCtrlDel, kAltH, 'e', kKeyF1, kKeyEnter, kKeyDown, kKeyCtrlDel, kKeyF11, kKeyEsc});
  EXPECT_EQ(CurrentTable()->currentRow, 1);
  Run({kKeyF11, kKeyEsc});
  EXPECT_EQ(CurrentTable()->currentRow, 2);
  ASSERT_EQ(contexts.size(), 2u);
  EXPECT_EQ(contexts[0], contexts[1]);
  EXPECT_EQ(boxes, 2);
}

}  // namespace
}  // namespace zelt
