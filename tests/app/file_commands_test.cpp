// Picking tables: F3 through the file dialog, Alt+0 over the open tables, the recent-files
// list (comments and blank lines skipped, labels shown literally), and start-up without
// arguments through the file dialog.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "app/export_cli.h"
#include "app/file_commands.h"
#include "app/list_file.h"
#include "app/main_loop.h"
#include "app/slots.h"
#include "app/zelt_main.h"
#include "browse/view_harness.h"
#include "console/keyboard.h"
#include "ui/dialog.h"
#include "ui/file_list.h"
#include "ui/file_name_prompt.h"

namespace zelt {
namespace {

constexpr KeyCode kF1 = 0x3B00, kF3 = 0x3D00, kAlt0 = 0x8100;

class FileCommands : public test::ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    start_ = CurrentDirectory();
    ASSERT_EQ(::chdir(dir_.path().c_str()), 0);
  }
  void TearDown() override {
    DialogHooks() = DialogServices();  // start-up installs them over this test's directory
    ASSERT_EQ(::chdir(start_.c_str()), 0);
    ViewTest::TearDown();
  }
  std::string Table(const std::string& name) { return test::WriteNumberedTable(dir_.File(name), 3); }
  // F1 inside a window shows the screen to `look` with the window's help topic.
  template <typename Look>
  void LookOnHelp(Look look) {
    KeyServices().showHelp = [look](int context, const IdleRoutine&) { look(context); };
  }
  std::string start_;
};

TEST_F(FileCommands, F3OpensAnotherTableThroughTheFileDialog) {
  Open(Table("a.dbf"));
  Table("b.dbf");
  ::mkdir(dir_.File("sub").c_str(), 0755);
  // "..", "sub", "a.dbf", "b.dbf": three down to b.dbf.
  backend().PushKeys({kF3, kKeyDown, kKeyDown, kKeyDown, kKeyEnter, kKeyEsc});
  RunMainLoop();
  ASSERT_EQ(App().lastSlot, 1);
  EXPECT_EQ(App().currentSlot, 1);
  EXPECT_EQ(CurrentTable()->tablePath, dir_.File("b.dbf"));

  // F3 on the table already open only makes it current; Esc in the dialog changes nothing.
  App().quitRequested = 0;
  backend().PushKeys({kF3, kKeyDown, kKeyDown, kKeyEnter, kF3, kKeyEsc, kKeyEsc});
  RunMainLoop();
  EXPECT_EQ(App().lastSlot, 1);
  EXPECT_EQ(App().currentSlot, 0);
}

TEST_F(FileCommands, AltZeroChoosesAmongTheOpenTablesByTheirPaths) {
  Open(Table("a.dbf"));
  Open(Table("b.dbf"));
  Open(Table("c.dbf"));
  bool looked = false;
  LookOnHelp([&](int context) {
    looked = context == 54 && test::FindText(dir_.File("a.dbf")).found() &&
             test::FindText(dir_.File("c.dbf")).found();
  });
  backend().PushKeys({kAlt0, kF1, kKeyUp, kKeyEnter, kKeyEsc});  // the list starts on c.dbf
  RunMainLoop();
  EXPECT_TRUE(looked);
  EXPECT_EQ(App().currentSlot, 1);
  App().quitRequested = 0;
  backend().PushKeys({kAlt0, kKeyEsc, kKeyEsc});
  RunMainLoop();
  EXPECT_EQ(App().currentSlot, 1);
}

TEST_F(FileCommands, RecentFilesSkipCommentsAndShowPathsLiterally) {
  std::filesystem::create_directory(dir_.File("R&D"));
  const std::string rd = test::WriteNumberedTable(dir_.File("R&D/t.dbf"), 2);
  const std::string other = Table("other.dbf");
  {
    std::ofstream list(home_.File("zelt.lst"), std::ios::binary);
    list << "; kept by hand\r\n\r\n" << other << "\r\n" << rd << "\r\n";
  }
  bool looked = false;
  LookOnHelp([&](int context) {
    const test::ScreenPos at = test::FindText(rd);
    looked = context == 55 && at.found() && test::FindText(other).y == at.y - 1 &&
             !test::FindText("kept by hand").found();
  });
  backend().PushKeys({kF1, kKeyDown, kKeyEnter});
  ShowRecentFiles();
  EXPECT_TRUE(looked);
  ASSERT_EQ(App().lastSlot, 0);
  EXPECT_EQ(CurrentTable()->tablePath, rd);

  std::filesystem::remove(home_.File("zelt.lst"));
  ShowRecentFiles();  // no list: nothing to choose, no key wanted
  EXPECT_EQ(App().lastSlot, 0);
}

TEST_F(FileCommands, StartingWithoutArgumentsPicksTheTableInTheFileDialog) {
  Table("start.dbf");
  bool browsed = false;
  LookOnHelp([&](int context) { browsed = context == 10 && test::FindText("start.dbf").found(); });
  backend().PushKeys({kKeyDown, kKeyEnter, kF1, kKeyEsc});
  char program[] = "zelt";
  char* argv[] = {program, nullptr};
  EXPECT_EQ(ZeltMain(1, argv), 0);
  EXPECT_TRUE(browsed);
  EXPECT_TRUE(backend().givenBack());
  EXPECT_EQ(App().lastSlot, -1);
}

TEST_F(FileCommands, StartingWithoutArgumentsAndLeavingTheDialogEndsWithCodeZero) {
  Table("start.dbf");
  backend().PushKey(kKeyEsc);
  char program[] = "zelt";
  char* argv[] = {program, nullptr};
  testing::internal::CaptureStdout();
  EXPECT_EQ(ZeltMain(1, argv), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_TRUE(backend().givenBack());
  EXPECT_EQ(App().lastSlot, -1);
}

TEST_F(FileCommands, AFileFromTheStartDialogThatIsNoTableIsReportedOnTheTerminalGivenBack) {
  test::WriteFileBytes(dir_.File("broken.dbf"), {'n', 'o'});
  backend().PushKeys({kKeyDown, kKeyEnter});
  char program[] = "zelt";
  char* argv[] = {program, nullptr};
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int code = ZeltMain(1, argv);
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 2);  // a table that does not open is a failure, from the dialog as well
  EXPECT_EQ(out, "Cannot open file: " + dir_.File("broken.dbf") + "...\n");
  EXPECT_EQ(err, "zelt: " + dir_.File("broken.dbf") + ": cut short: the file ends inside its header\n");
  EXPECT_TRUE(backend().givenBack());
}

TEST_F(FileCommands, F4InAFileNamePromptChoosesThroughTheFileDialog) {
  test::WriteFileBytes(dir_.File("notes.txt"), {'x'});
  InstallDialogServices();
  EXPECT_EQ(DialogHooks().historyPath, home_.File("zelt.hst"));
  // F4 lists "*.*": "..", then notes.txt; Enter chooses it, Enter again confirms the prompt.
  backend().PushKeys({0x3E00, kKeyDown, kKeyEnter, kKeyEnter});
  EXPECT_EQ(FileNamePrompt(".txt"), dir_.File("notes.txt"));
}

}  // namespace
}  // namespace zelt
