// The file dialog's listing without a screen: order, line formats under each date format,
// 64-bit sizes, file names converted for the screen, the keys that walk the list and the
// directories, ways out of directories that cannot be listed, and the mount points.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "console/code_page.h"
#include "support/temp_dir.h"
#include "ui/file_list.h"

namespace zelt {
namespace {

using test::TempDir;


std::string LastPathPart(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// Every test walks the process's current directory; it goes back where it was, and the
// times are read in UTC.
class FileListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    start_ = CurrentDirectory();
    const char* tz = std::getenv("TZ");
    if (tz) oldTz_ = tz, hadTz_ = true;
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    SelectScreenCodePage(866);
  }
  void TearDown() override {
    ASSERT_EQ(::chdir(start_.c_str()), 0);
    if (hadTz_) ::setenv("TZ", oldTz_.c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
  }

  // 2024-03-05 07:08:09 UTC
  static constexpr time_t kStamp = 1709622489;

  std::string Make(const std::string& relative, bool directory, off_t size = 0) {
    const std::string path = dir_.File(relative);
    if (directory) {
      EXPECT_EQ(::mkdir(path.c_str(), 0755), 0) << path;
    } else {
      int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
      EXPECT_GE(fd, 0) << path;
      if (size) {
        EXPECT_EQ(::ftruncate(fd, size), 0);  // sparse: a 5 GiB file costs nothing
      }
      ::close(fd);
    }
    timespec times[2] = {{kStamp, 0}, {kStamp, 0}};
    EXPECT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    return path;
  }

  FileListState ListIn(const std::string& directory, const std::string& mask = "*.dbf") {
    EXPECT_EQ(::chdir(directory.c_str()), 0);
    FileListState state;
    state.mask = mask;
    state.pageRows = 18;
    ReadDirectory(state);
    return state;
  }

  static std::vector<std::string> Names(const FileListState& state) {
    std::vector<std::string> names;
    for (const FileEntry& e : state.entries) names.push_back(e.name);
    return names;
  }
  static std::string SelectedName(const FileListState& state) {
    return state.entries.empty() ? "" : state.entries[size_t(state.selected)].name;
  }

  TempDir dir_;
  std::string start_, oldTz_;
  bool hadTz_ = false;
};

TEST_F(FileListTest, DirectoriesFirstWithParentOnTopThenMatchingFilesIgnoringCase) {
  Make("sub", true);
  Make("Alpha", true);
  Make(".hidden", true);
  Make("b.dbf", false);
  Make("A.DBF", false);
  Make("notes.txt", false);
  Make("c.Dbf", false);
  Make(".secret.dbf", false);
  FileListState state = ListIn(dir_.path());
  EXPECT_EQ(Names(state), (std::vector<std::string>{"..", ".hidden", "Alpha", "sub", "A.DBF", "b.dbf",
                                                    "c.Dbf"}));
  EXPECT_EQ(state.selected, 0);
  EXPECT_TRUE(state.readable);
  EXPECT_EQ(state.directory, CurrentDirectory());

  SetMask(state, "*.*");
  EXPECT_EQ(Names(state), (std::vector<std::string>{"..", ".hidden", "Alpha", "sub", "A.DBF", "b.dbf",
                                                    "c.Dbf", "notes.txt"}));
  SetMask(state, ".*");
  EXPECT_EQ(Names(state).back(), ".secret.dbf");
}

TEST_F(FileListTest, RootHasNoParentEntryAndBackspaceDoesNothingThere) {
  FileListState state = ListIn("/");
  ASSERT_FALSE(state.entries.empty());
  EXPECT_NE(state.entries[0].name, "..");
  EXPECT_EQ(state.directory, "/");
  EXPECT_EQ(FileListKey(state, kKeyBackspace, nullptr), FileListAction::kNone);
  EXPECT_EQ(CurrentDirectory(), "/");
}

TEST_F(FileListTest, LinesUnderEachDateFormat) {
  Make("sub", true);
  Make("table.dbf", false, 1234);
  Make("big.dbf", false, off_t(5) << 30);
  FileListState state = ListIn(dir_.path());
  ASSERT_EQ(Names(state), (std::vector<std::string>{"..", "sub", "big.dbf", "table.dbf"}));
  struct Case {
    int dateFormat;
    const char* date;
  };
  const Case cases[] = {{1, "05.03.24"}, {3, "24.03.05"}, {2, "03.05.24"}, {0, "03.05.24"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dateFormat);
    EXPECT_EQ(FileLine(state.entries[0], c.dateFormat),
              "..                           |[UP---DIR]|  Date  |  Time  ");
    EXPECT_EQ(FileLine(state.entries[1], c.dateFormat),
              std::string("sub                          |[SUB--DIR]|") + c.date + "|07:08:09");
    EXPECT_EQ(FileLine(state.entries[2], c.dateFormat),
              std::string("big.dbf                      |5368709120|") + c.date + "|07:08:09");
    EXPECT_EQ(FileLine(state.entries[3], c.dateFormat),
              std::string("table.dbf                    |      1234|") + c.date + "|07:08:09");
    EXPECT_EQ(FileLine(state.entries[3], c.dateFormat).size(), 58u);
  }
}

TEST_F(FileListTest, SizesBeyondTenDigitsShowInUnits) {
  struct Case {
    int64_t size;
    const char* text;
  };
  const Case cases[] = {
      {0, "         0"},
      {5368709120LL, "5368709120"},
      {9999999999LL, "9999999999"},
      {10000000000LL, "  9765625K"},
      {int64_t(1) << 50, "  1048576G"},
  };
  for (const Case& c : cases) EXPECT_EQ(SizeText(c.size), c.text) << c.size;
  EXPECT_EQ(SizeText(INT64_MAX).size(), 10u);
}

TEST_F(FileListTest, NamesAreShownInTheScreenCodePageAndReturnedAsTheirBytes) {
  const std::string cyrillic = "\xD1\x82\xD0\xB0\xD0\xB1\xD0\xBB\xD0\xB8\xD1\x86\xD0\xB0.dbf";  // таблица.dbf
  const std::string chinese = "\xE8\xA1\xA8.dbf";  // 表.dbf
  const std::string invalid = "x\xFF.dbf";
  const std::string longName = "a_name_longer_than_twenty_nine_characters.dbf";
  for (const std::string& n : {cyrillic, chinese, invalid, longName}) Make(n, false);
  FileListState state = ListIn(dir_.path());
  auto find = [&](const std::string& name) -> FileEntry& {
    for (FileEntry& e : state.entries)
      if (e.name == name) return e;
    ADD_FAILURE() << name;
    return state.entries[0];
  };
  EXPECT_EQ(find(cyrillic).shown, "\xE2\xA0\xA1\xAB\xA8\xE6\xA0.dbf");  // CP866
  EXPECT_EQ(find(chinese).shown, "?.dbf");
  EXPECT_EQ(find(invalid).shown, "x?.dbf");
  EXPECT_EQ(FileLine(find(longName), 1).substr(0, 30), longName.substr(0, 29) + "|");

  // Chosen with Enter: the whole name, as its bytes, after the directory.
  for (const std::string& n : {cyrillic, longName}) {
    state.selected = int(&find(n) - state.entries.data());
    std::string chosen;
    EXPECT_EQ(FileListKey(state, kKeyEnter, &chosen), FileListAction::kChosen);
    EXPECT_EQ(chosen, CurrentDirectory() + "/" + n);
  }
}

TEST_F(FileListTest, GoingUpSelectsTheDirectoryLeft) {
  Make("DATA", true);
  Make("DATA/aaa", true);
  Make("DATA/SUB", true);
  Make("DATA/zzz", true);
  FileListState state = ListIn(dir_.File("DATA/SUB"));
  EXPECT_EQ(Names(state), (std::vector<std::string>{".."}));
  EXPECT_EQ(FileListKey(state, kKeyEnter, nullptr), FileListAction::kRedraw);
  EXPECT_EQ(state.directory, CurrentDirectory());
  EXPECT_EQ(SelectedName(state), "SUB");

  // Enter on another directory forgets the name: the first entry is selected there.
  FileListKey(state, kKeyDown, nullptr);
  ASSERT_EQ(SelectedName(state), "zzz");
  FileListKey(state, kKeyEnter, nullptr);
  EXPECT_EQ(LastPathPart(state.directory), "zzz");
  EXPECT_EQ(state.selected, 0);

  // Backspace goes up from wherever the selection is.
  FileListKey(state, kKeyBackspace, nullptr);
  EXPECT_EQ(SelectedName(state), "zzz");
}

TEST_F(FileListTest, SelectionKeysAndThePage) {
  for (int i = 0; i < 40; ++i) {
    char name[16];
    std::snprintf(name, sizeof(name), "t%02d.dbf", i);
    Make(name, false);
  }
  FileListState state = ListIn(dir_.path());
  ASSERT_EQ(state.entries.size(), 41u);  // ".." and 40 files
  struct Step {
    KeyCode key;
    int selected, firstVisible;
  };
  const Step steps[] = {
      {kKeyUp, 0, 0},       {kKeyDown, 1, 0},   {kKeyRight, 2, 0},   {kKeyLeft, 1, 0},
      {kKeyPgDn, 18, 1},    {kKeyPgDn, 35, 18}, {kKeyPgDn, 40, 23},  {kKeyDown, 40, 23},
      {kKeyPgUp, 23, 23},   {kKeyUp, 22, 22},   {kKeyHome, 0, 0},    {kKeyEnd, 40, 23},
      {kKeyPgUp, 23, 23},   {kKeyPgUp, 6, 6},   {kKeyPgUp, 0, 0},
  };
  for (const Step& s : steps) {
    FileListKey(state, s.key, nullptr);
    EXPECT_EQ(state.selected, s.selected) << std::hex << s.key;
    EXPECT_EQ(state.firstVisible, s.firstVisible) << std::hex << s.key;
  }
  EXPECT_EQ(FileListKey(state, kKeyEsc, nullptr), FileListAction::kCancel);
  EXPECT_EQ(FileListKey(state, kKeyF10, nullptr), FileListAction::kCancel);
  EXPECT_EQ(FileListKey(state, kKeyF2, nullptr), FileListAction::kDriveList);
  EXPECT_EQ(FileListKey(state, kKeyF9, nullptr), FileListAction::kMaskPrompt);
}

TEST_F(FileListTest, ACharacterWalksTheNamesBeginningWithItInEitherCase) {
  for (const char* n : {"apple.dbf", "Delta.dbf", "dog.dbf", "echo.dbf"}) Make(n, false);
  Make("docs", true);
  FileListState state = ListIn(dir_.path());
  ASSERT_EQ(Names(state), (std::vector<std::string>{"..", "docs", "apple.dbf", "Delta.dbf", "dog.dbf",
                                                    "echo.dbf"}));
  const std::vector<std::string> walk = {"docs", "Delta.dbf", "dog.dbf", "docs"};
  for (size_t i = 0; i < walk.size(); ++i) {
    FileListKey(state, KeyCode(i % 2 ? 0x2044 : 0x2064), nullptr);  // 'd', then 'D'
    EXPECT_EQ(SelectedName(state), walk[i]) << i;
  }
  FileListKey(state, 0x2C7A, nullptr);  // 'z': nothing begins with it
  EXPECT_EQ(SelectedName(state), "docs");
}

TEST_F(FileListTest, ADirectoryThatCannotBeEnteredOrWasRemovedNeverTrapsTheUser) {
  Make("gone", true);
  Make("gone/inner", true);
  Make("kept", true);
  // A link to nowhere lists as a file; a directory removed under the dialog still has ".."
  ASSERT_EQ(::symlink(dir_.File("nowhere").c_str(), dir_.File("dangling.dbf").c_str()), 0);
  FileListState state = ListIn(dir_.path());
  EXPECT_EQ(Names(state), (std::vector<std::string>{"..", "gone", "kept", "dangling.dbf"}));

  state.selected = 1;
  FileListKey(state, kKeyEnter, nullptr);
  ASSERT_EQ(SelectedName(state), "..");
  ASSERT_EQ(::rmdir(dir_.File("gone/inner").c_str()), 0);
  ASSERT_EQ(::rmdir(dir_.File("gone").c_str()), 0);
  SetMask(state, "*.*");  // listing the removed directory again
  EXPECT_EQ(Names(state), (std::vector<std::string>{".."}));
  EXPECT_EQ(LastPathPart(state.directory), "gone");
  FileListKey(state, kKeyBackspace, nullptr);
  EXPECT_EQ(state.directory, CurrentDirectory());
  EXPECT_EQ(Names(state), (std::vector<std::string>{"..", "kept", "dangling.dbf"}));

  // A directory that vanished between the listing and Enter: the listing is read again.
  ASSERT_EQ(::rmdir(dir_.File("kept").c_str()), 0);
  state.selected = 1;
  const std::string before = CurrentDirectory();
  EXPECT_EQ(FileListKey(state, kKeyEnter, nullptr), FileListAction::kRedraw);
  EXPECT_EQ(CurrentDirectory(), before);
  EXPECT_EQ(Names(state), (std::vector<std::string>{"..", "dangling.dbf"}));

  // Opened inside a directory already removed: no path to show, ".." still leads out.
  Make("vanished", true);
  ASSERT_EQ(::chdir(dir_.File("vanished").c_str()), 0);
  ASSERT_EQ(::rmdir(dir_.File("vanished").c_str()), 0);
  FileListState fresh;
  ReadDirectory(fresh);
  EXPECT_EQ(fresh.directory, "");
  EXPECT_EQ(Names(fresh), (std::vector<std::string>{".."}));
  FileListKey(fresh, kKeyBackspace, nullptr);
  EXPECT_EQ(fresh.directory, dir_.path());

  EXPECT_FALSE(ChangeToDirectory(state, dir_.File("no such place")));
  EXPECT_EQ(CurrentDirectory(), before);
  EXPECT_TRUE(ChangeToDirectory(state, "/"));
  EXPECT_EQ(state.directory, "/");
}

TEST_F(FileListTest, ADirectoryThatCannotBeReadOffersOnlyTheWayBack) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  Make("locked", true);
  Make("passable", true);
  Make("passable/inner.dbf", false);
  ASSERT_EQ(::chmod(dir_.File("locked").c_str(), 0), 0);
  ASSERT_EQ(::chmod(dir_.File("passable").c_str(), 0311), 0);  // may be entered, not listed
  FileListState state = ListIn(dir_.path());
  ASSERT_EQ(Names(state), (std::vector<std::string>{"..", "locked", "passable"}));
  state.selected = 1;
  FileListKey(state, kKeyEnter, nullptr);  // cannot be entered: the directory stays
  EXPECT_EQ(state.directory, dir_.path());
  state.selected = 2;
  FileListKey(state, kKeyEnter, nullptr);
  EXPECT_EQ(state.directory, dir_.File("passable"));
  EXPECT_FALSE(state.readable);
  EXPECT_EQ(Names(state), (std::vector<std::string>{".."}));
  FileListKey(state, kKeyBackspace, nullptr);
  EXPECT_EQ(state.directory, dir_.path());
  EXPECT_EQ(SelectedName(state), "passable");
  ::chmod(dir_.File("locked").c_str(), 0755);
  ::chmod(dir_.File("passable").c_str(), 0755);
}

TEST_F(FileListTest, CtrlBackslashGoesToTheRoot) {
  Make("sub", true);
  FileListState state = ListIn(dir_.File("sub"));
  state.rememberedName = "sub";
  EXPECT_EQ(FileListKey(state, kKeyCtrlBackslash, nullptr), FileListAction::kRedraw);
  EXPECT_EQ(state.directory, "/");
  EXPECT_EQ(state.selected, 0);
  EXPECT_TRUE(state.rememberedName.empty());
}

TEST_F(FileListTest, NoLimitOnTheCurrentDirectorysLength) {
  // Thirty levels of 200 characters: beyond 259 and beyond the kernel's 4096 of one path.
  const std::string level(200, 'd');
  ASSERT_EQ(::chdir(dir_.path().c_str()), 0);
  for (int i = 0; i < 30; ++i) {
    ASSERT_EQ(::mkdir(level.c_str(), 0755), 0);
    ASSERT_EQ(::chdir(level.c_str()), 0);
  }
  int fd = ::open("deep.dbf", O_CREAT | O_WRONLY, 0644);
  ::close(fd);
  FileListState state;
  ReadDirectory(state);
  EXPECT_GT(state.directory.size(), 6000u);
  EXPECT_EQ(state.directory.substr(0, dir_.path().size()), dir_.path());
  ASSERT_EQ(Names(state), (std::vector<std::string>{"..", "deep.dbf"}));
  state.selected = 1;
  std::string chosen;
  ASSERT_EQ(FileListKey(state, kKeyEnter, &chosen), FileListAction::kChosen);
  EXPECT_EQ(chosen, state.directory + "/deep.dbf");
  FileListKey(state, kKeyBackspace, nullptr);
  EXPECT_EQ(SelectedName(state), level);
  // The tree goes away one relative step at a time: its whole path is too long for rmdir.
  ASSERT_EQ(::chdir(state.directory.substr(0, dir_.path().size()).c_str()), 0);
  for (int i = 0; i < 30; ++i) ASSERT_EQ(::chdir(level.c_str()), 0);
  EXPECT_EQ(::unlink("deep.dbf"), 0);
  for (int i = 0; i < 30; ++i) {
    ASSERT_EQ(::chdir(".."), 0);
    EXPECT_EQ(::rmdir(level.c_str()), 0);
  }
}

TEST(FileListMounts, MountPointsFromTheKernelsTable) {
  const char* text =
      "proc /proc proc rw,nosuid 0 0\n"
      "/dev/sda1 / ext4 rw 0 0\n"
      "/dev/sdb1 /media/My\\040Disk vfat rw 0 0\n"
      "tmpfs /tmp tmpfs rw 0 0\n"
      "overlay / overlay rw 0 0\n"
      "bad\n";
  const std::vector<std::string> points = ParseMountPoints(text);
  EXPECT_EQ(points, (std::vector<std::string>{"/", "/media/My Disk", "/proc", "/tmp"}));
  EXPECT_EQ(MountPointOf(points, "/tmp/x/y"), 3);
  EXPECT_EQ(MountPointOf(points, "/tmpfoo"), 0);
  EXPECT_EQ(MountPointOf(points, "/media/My Disk"), 1);
  EXPECT_FALSE(MountPoints().empty());
  EXPECT_EQ(MountPoints().front(), "/");
}

}  // namespace
}  // namespace zelt
