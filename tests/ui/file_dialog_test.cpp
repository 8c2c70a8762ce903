// The file dialog's window on the virtual console: its box, title and mask, the selected
// line, Enter, Esc and F10, the directory left selected after going up, the mask prompt,
// the drive list of mount points, and the file-name prompt.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "console/keyboard.h"
#include "console/screen.h"
#include "support/screen_helpers.h"
#include "support/temp_dir.h"
#include "ui/file_dialog.h"
#include "ui/file_list.h"
#include "ui/file_name_prompt.h"
#include "ui/ui_options.h"

namespace zelt {
namespace {

using test::AttrAt;
using test::FindText;
using test::RowText;
using test::VirtualConsole;


// Keys typed as text.
void Type(VirtualBackend& vb, const std::string& text) {
  for (char c : text) vb.PushKey(KeyCode(uint8_t(c)));
}

class FileDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    start_ = CurrentDirectory();
    ASSERT_EQ(::chdir(dir_.path().c_str()), 0);
    ToolkitOptions().dateFormat = 1;
  }
  void TearDown() override { ASSERT_EQ(::chdir(start_.c_str()), 0); }
  void Touch(const std::string& name) {
    int fd = ::open(dir_.File(name).c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
  }
  // Runs the dialog; `look` sees the screen while the dialog waits for its first key.
  template <typename Look>
  std::optional<std::string> Run(Look look, const std::string& mask = "*.dbf") {
    bool looked = false;
    StandardIdleRoutine() = [&](int context, int, int, int) {
      if (!looked) {
        looked = true;
        look(context);
      }
      return 0;
    };
    return FileDialog(mask);
  }
  test::TempDir dir_;
  std::string start_;
};

TEST_F(FileDialogTest, BoxListingAndEnterOnAFile) {
  VirtualConsole console;
  VirtualBackend& vb = console.backend();
  Touch("alpha.dbf");
  Touch("beta.dbf");
  Touch("notes.txt");
  ::mkdir(dir_.File("sub").c_str(), 0755);
  const ScreenCopy before = SaveScreen();
  const ColorScheme& colors = Console().colors;
  vb.PushKeys({kKeyDown, kKeyDown, kKeyEnter});
  std::optional<std::string> chosen = Run([&](int context) {
    EXPECT_EQ(context, 35);
    EXPECT_EQ(test::CharAt(10, 2), 0xDA);
    EXPECT_EQ(test::CharAt(69, 21), 0xD9);
    EXPECT_EQ(AttrAt(10, 2), colors.DialogFrame);
    EXPECT_EQ(RowText(3, 11, 58), "..                           |[UP---DIR]|  Date  |  Time  ");
    EXPECT_EQ(RowText(4, 11, 30), "sub                          |");
    EXPECT_EQ(RowText(5, 11, 30), "alpha.dbf                    |");
    EXPECT_EQ(RowText(6, 11, 30), "beta.dbf                     |");
    EXPECT_EQ(RowText(7, 11, 30), std::string(30, ' '));  // notes.txt is not listed
    EXPECT_EQ(AttrAt(11, 3), colors.DialogButton);       // the selection
    EXPECT_EQ(AttrAt(11, 4), colors.DialogText);
    EXPECT_EQ(RowText(21, 36, 7), " *.dbf ");
    const std::string title = CurrentDirectory();
    if (title.size() <= 54) {
      EXPECT_EQ(FindText(" " + title + " ").y, 2);
    }
  });
  ASSERT_TRUE(chosen);
  EXPECT_EQ(*chosen, CurrentDirectory() + "/alpha.dbf");
  EXPECT_EQ(SaveScreen(), before);
}

TEST_F(FileDialogTest, EscAndF10LeaveWithoutAChoiceAndTheDirectoryStaysWhereTheUserWalked) {
  VirtualConsole console;
  VirtualBackend& vb = console.backend();
  ::mkdir(dir_.File("sub").c_str(), 0755);
  vb.PushKeys({kKeyDown, kKeyEnter, kKeyEsc});
  EXPECT_FALSE(Run([](int) {}));
  EXPECT_EQ(CurrentDirectory(), dir_.File("sub"));
  vb.PushKeys({kKeyBackspace, kKeyF10});
  EXPECT_FALSE(Run([](int) {}));
  EXPECT_EQ(CurrentDirectory(), dir_.path());
}

TEST_F(FileDialogTest, GoingUpShowsTheDirectoryLeftSelected) {
  VirtualConsole console;
  VirtualBackend& vb = console.backend();
  for (const char* d : {"aaa", "sub", "zzz"}) ::mkdir(dir_.File(d).c_str(), 0755);
  ASSERT_EQ(::chdir("sub"), 0);
  vb.PushKeys({kKeyBackspace});
  vb.PushIdle();
  bool checked = false;
  StandardIdleRoutine() = [&](int, int, int, int) {
    if (vb.ScriptLeft() == 0 && !checked) {
      checked = true;
      EXPECT_EQ(RowText(5, 11, 3), "sub");
      EXPECT_EQ(AttrAt(11, 5), Console().colors.DialogButton);
      vb.PushKey(kKeyEsc);
    }
    return 0;
  };
  EXPECT_FALSE(FileDialog("*.dbf"));
  EXPECT_TRUE(checked);
}

TEST_F(FileDialogTest, MaskPromptChangesTheListingAndTheBottomEdge) {
  VirtualConsole console;
  VirtualBackend& vb = console.backend();
  Touch("a.dbf");
  Touch("notes.txt");
  vb.PushKey(kKeyF9);
  Type(vb, "*.txt");  // the first key replaces the old mask
  vb.PushKeys({kKeyEnter, kKeyDown, kKeyEnter});
  std::optional<std::string> chosen = Run([](int) {});
  ASSERT_TRUE(chosen);
  EXPECT_EQ(*chosen, CurrentDirectory() + "/notes.txt");

  // An empty mask or a cancel keeps the old one.
  vb.PushKeys({kKeyF9, KeyCode(0x1519), kKeyEnter, kKeyF9, kKeyEsc, kKeyDown, kKeyEnter});
  chosen = Run([](int) {});
  ASSERT_TRUE(chosen);
  EXPECT_EQ(*chosen, CurrentDirectory() + "/a.dbf");
}

TEST_F(FileDialogTest, DriveListOffersTheMountPoints) {
  VirtualConsole console;
  VirtualBackend& vb = console.backend();
  vb.PushKeys({kKeyF2, kKeyHome, kKeyEnter, kKeyEsc});
  EXPECT_FALSE(Run([](int) {}));
  EXPECT_EQ(CurrentDirectory(), "/");  // the first mount point in order
}

TEST_F(FileDialogTest, ALongDirectoryIsCutFromTheLeftInTheTitle) {
  VirtualConsole console;
  VirtualBackend& vb = console.backend();
  const std::string name(70, 'n');
  ::mkdir(dir_.File(name + "END").c_str(), 0755);
  ASSERT_EQ(::chdir((name + "END").c_str()), 0);
  vb.PushKey(kKeyEsc);
  Run([&](int) {
    const std::string title = RowText(2, 13, 54);
    EXPECT_EQ(title, std::string(51, 'n') + "END");
  });
}

TEST_F(FileDialogTest, FileNamePromptStartsFromTheExtension) {
  VirtualConsole console;
  VirtualBackend& vb = console.backend();
  Type(vb, "report");
  vb.PushKey(kKeyEnter);
  bool looked = false;
  StandardIdleRoutine() = [&](int context, int, int, int) {
    if (!looked) {
      looked = true;
      EXPECT_EQ(context, 57);
      EXPECT_TRUE(FindText("Filename").found());
      EXPECT_TRUE(FindText(".txt").found());
    }
    return 0;
  };
  EXPECT_EQ(FileNamePrompt(".txt"), "report.txt");
  vb.PushKey(kKeyEsc);
  EXPECT_FALSE(FileNamePrompt(".txt"));
  vb.PushKeys({KeyCode(0x1519), kKeyEnter});  // emptied: no name
  EXPECT_FALSE(FileNamePrompt(".txt"));
  // Typed in the screen code page, returned in UTF-8: "отчет" in CP866.
  Type(vb, "\xAE\xE2\xE7\xA5\xE2");
  vb.PushKey(kKeyEnter);
  EXPECT_EQ(FileNamePrompt(".txt"), "\xD0\xBE\xD1\x82\xD1\x87\xD0\xB5\xD1\x82.txt");
}

}  // namespace
}  // namespace zelt
