// The per-user directory of the program's own files and the lookup order of its data.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

#include "app/user_dir.h"
#include "support/temp_dir.h"

namespace zelt {
namespace {

// Sets or clears environment variables for one test and restores them afterwards.
class EnvGuard {
 public:
  explicit EnvGuard(std::initializer_list<const char*> names) {
    for (const char* name : names) {
      const char* value = std::getenv(name);
      saved_.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
    }
  }
  ~EnvGuard() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(UserDirectory, EnvironmentOrder) {
  EnvGuard guard{"ZELT_HOME", "XDG_CONFIG_HOME", "HOME"};
  setenv("HOME", "/home/someone", 1);
  unsetenv("ZELT_HOME");
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(UserDirectory(), "/home/someone/.config/zelt");
  setenv("XDG_CONFIG_HOME", "/xdg", 1);
  EXPECT_EQ(UserDirectory(), "/xdg/zelt");
  setenv("ZELT_HOME", "/zelt-home", 1);
  EXPECT_EQ(UserDirectory(), "/zelt-home");
  EXPECT_EQ(UserFilePath("zelt.lst"), "/zelt-home/zelt.lst");
  setenv("ZELT_HOME", "", 1);  // empty counts as unset
  EXPECT_EQ(UserDirectory(), "/xdg/zelt");
}

TEST(UserDirectory, ARelativeNameIsPinnedToTheStartDirectory) {
  EnvGuard guard{"ZELT_HOME"};
  test::TempDir start;
  const std::string before = std::filesystem::current_path().string();
  ASSERT_EQ(::chdir(start.path().c_str()), 0);
  setenv("ZELT_HOME", "home", 1);
  PinUserDirectory();
  ASSERT_EQ(::chdir("/"), 0);  // as the file dialog does
  EXPECT_EQ(UserDirectory(), start.path() + "/home");
  EXPECT_EQ(UserFilePath("zelt.lst"), start.path() + "/home/zelt.lst");
  setenv("ZELT_HOME", "/elsewhere", 1);  // another name is not the pinned one
  EXPECT_EQ(UserDirectory(), "/elsewhere");
  ::chdir(before.c_str());
}

TEST(UserDirectory, DataIsLookedUpInTheUserDirectoryFirst) {
  EnvGuard guard{"ZELT_HOME"};
  test::TempDir home;
  setenv("ZELT_HOME", home.path().c_str(), 1);
  std::vector<std::string> dirs = DataDirectories();
  ASSERT_GE(dirs.size(), 2u);
  EXPECT_EQ(dirs.front(), home.path());
  EXPECT_EQ(FindDataFile("help/no-such-file.dbf"), "");
  std::filesystem::create_directories(home.File("help"));
  test::WriteFileBytes(home.File("help/english.dbf"), {1});
  EXPECT_EQ(FindDataFile("help/english.dbf"), home.File("help/english.dbf"));
}

TEST(UserDirectory, CodeTablesComeFromTheDataDirectories) {
  EnvGuard guard{"ZELT_HOME"};
  test::TempDir home;
  std::filesystem::create_directories(home.File("tbl"));
  test::WriteFileBytes(home.File("tbl/short.tbl"), {'S', 'h', 'o', 'r', 't', ' '});
  setenv("ZELT_HOME", home.path().c_str(), 1);
  EXPECT_EQ(ListCodeTables(), (std::vector<std::string>{"&Default", "Short"}));
  test::TempDir empty;
  setenv("ZELT_HOME", empty.path().c_str(), 1);
  std::vector<std::string> tables = ListCodeTables();
  ASSERT_FALSE(tables.empty());
  EXPECT_EQ(tables[0], "&Default");
}

TEST(ReplaceFileContents, NewAndExistingFiles) {
  test::TempDir dir;
  std::string path = dir.File("a/b/list.lst");
  ASSERT_TRUE(ReplaceFileContents(path, "one\r\n"));
  std::vector<uint8_t> bytes = test::ReadFileBytes(path);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "one\r\n");
  ASSERT_TRUE(ReplaceFileContents(path, ""));
  EXPECT_TRUE(test::ReadFileBytes(path).empty());
}

}  // namespace
}  // namespace zelt
