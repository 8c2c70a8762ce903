// The command line: switch rules, the table name as a full path, wildcard expansion for
// batch header repair, CombinePath, and the text-mode start-up messages and exit codes.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "app/command_line.h"
#include "app/zelt_main.h"
#include "support/table_bytes.h"
#include "support/screen_helpers.h"
#include "support/temp_dir.h"

namespace zelt {
namespace {

using test::TempDir;

struct Switches {
  int readOnly, noMouse, create, modify, autoCorrect, review;
};

Switches SwitchesOf(const AppState& app) {
  return {app.readOnlySwitch, app.noMouseSwitch, app.createSwitch, app.modifySwitch, app.autoCorrectMode,
          app.reviewOrder};
}

bool operator==(const Switches& a, const Switches& b) {
  return a.readOnly == b.readOnly && a.noMouse == b.noMouse && a.create == b.create && a.modify == b.modify &&
         a.autoCorrect == b.autoCorrect && a.review == b.review;
}

std::ostream& operator<<(std::ostream& os, const Switches& s) {
  return os << "ro " << s.readOnly << " mo " << s.noMouse << " cr " << s.create << " ms " << s.modify << " a "
            << s.autoCorrect << " r " << s.review;
}

CommandLineResult Parse(std::vector<std::string> args, AppState& app, std::vector<std::string>* batched = nullptr) {
  std::vector<const char*> argv = {"zelt"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  return ParseCommandLine(int(argv.size()), argv.data(), app, [batched](const std::string& path) {
    if (batched) batched->push_back(path);
    return 0;
  });
}

TEST(CommandLine, UsageRequestIsTheWholeFirstArgument) {
  for (const char* yes : {"/h", "/H", "-h", "-H", "/?", "-?"}) EXPECT_TRUE(IsUsageRequest(yes)) << yes;
  for (const char* no : {"/help", "-help", "h", "/hh", "/ h", "", "?"}) EXPECT_FALSE(IsUsageRequest(no)) << no;
  EXPECT_FALSE(IsUsageRequest(nullptr));
}

TEST(CommandLine, SwitchRules) {
  struct Case {
    std::vector<std::string> args;
    Switches expected;
  };
  const Case cases[] = {
      {{}, {0, 0, 0, 0, 0, 0}},
      {{"/ro"}, {1, 0, 0, 0, 0, 0}},  // starts with "r" but its third character is "o"
      {{"-RO"}, {1, 0, 0, 0, 0, 0}},
      {{"/mo", "/CR", "-Ms"}, {0, 1, 1, 1, 0, 0}},
      {{"/rox", "/crx", "/m", "/moo"}, {0, 0, 0, 0, 0, 0}},  // the whole rest must match
      {{"/a"}, {0, 0, 0, 0, 1, 0}},
      {{"/A"}, {0, 0, 0, 0, 1, 0}},
      {{"/auto"}, {0, 0, 0, 0, 1, 0}},
      {{"-a-"}, {0, 0, 0, 0, 1, 0}},
      {{"/a+"}, {0, 0, 0, 0, 2, 0}},
      {{"-A+"}, {0, 0, 0, 0, 2, 0}},
      {{"/a++x"}, {0, 0, 0, 0, 2, 0}},
      {{"/a+", "/a"}, {0, 0, 0, 0, 1, 0}},  // later switches set their field again
      {{"/r"}, {0, 0, 0, 0, 0, 0}},
      {{"/R+"}, {0, 0, 0, 0, 0, 2}},
      {{"-r-"}, {0, 0, 0, 0, 0, 1}},
      {{"/r+", "/r-"}, {0, 0, 0, 0, 0, 1}},
      {{"/r-", "/r"}, {0, 0, 0, 0, 0, 1}},  // "/r" alone leaves the order as it was
      {{"/ro", "/r+"}, {1, 0, 0, 0, 0, 2}},
      {{"table.dbf", "/ro", "other.dbf", "/r+"}, {1, 0, 0, 0, 0, 2}},
      {{"/h", "/help", "/x", "-", "/"}, {0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    AppState app;
    app.readOnlySwitch = app.noMouseSwitch = app.createSwitch = app.modifySwitch = 1;  // cleared first
    app.autoCorrectMode = 1;
    app.reviewOrder = 2;
    Parse(c.args, app);
    EXPECT_EQ(SwitchesOf(app), c.expected);
  }
}

TEST(CommandLine, ProgramNameIsNeverASwitch) {
  AppState app;
  const char* argv[] = {"/a+", "-ro"};
  CommandLineResult r = ParseCommandLine(1, argv, app);
  EXPECT_EQ(SwitchesOf(app), (Switches{0, 0, 0, 0, 0, 0}));
  EXPECT_FALSE(r.tableName);
  EXPECT_FALSE(r.batchFinished);
}

TEST(CommandLine, WhatIsASwitch) {
  for (const char* s : {"/ro", "-ro", "/a+", "-", "/", "-data/t.dbf", "/t.dbf"}) EXPECT_TRUE(IsSwitch(s)) << s;
  for (const char* s : {"t.dbf", "/data/t.dbf", "//t.dbf", "./-x.dbf", ""}) EXPECT_FALSE(IsSwitch(s)) << s;
}

TEST(CommandLine, FirstNameBecomesTheFullPath) {
  std::string cwd = std::filesystem::current_path().string();
  struct Case {
    std::vector<std::string> args;
    std::optional<std::string> name;
  };
  const Case cases[] = {
      {{"/ro"}, std::nullopt},
      {{"t.dbf"}, cwd + "/t.dbf"},
      {{"/ro", "first.dbf", "second.dbf"}, cwd + "/first.dbf"},
      {{"/data/x/../t.DBF"}, "/data/t.DBF"},
      {{"./sub/./t.dbf"}, cwd + "/sub/t.dbf"},
      {{"*.dbf"}, cwd + "/*.dbf"},  // outside batch mode a pattern is taken literally
      {{"/a", "t.dbf"}, cwd + "/t.dbf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    AppState app;
    std::vector<std::string> batched;
    CommandLineResult r = Parse(c.args, app, &batched);
    EXPECT_EQ(r.tableName, c.name);
    EXPECT_FALSE(r.batchFinished);
    EXPECT_TRUE(batched.empty());
  }
}

TEST(CommandLine, CombinePath) {
  struct Case {
    const char* first;
    const char* second;
    const char* combined;
  };
  const Case cases[] = {
      {"/data/*.dbf", "SALES.DBF", "/data/SALES.DBF"},
      {"*.dbf", "a.dbf", "a.dbf"},
      {"dir/sub/x?.dbf", "/other/place/xy.dbf", "dir/sub/xy.dbf"},
      {"/data/", "t", "/data/t"},
      {"", "t.dbf", "t.dbf"},
  };
  for (const Case& c : cases) EXPECT_EQ(CombinePath(c.first, c.second), c.combined) << c.first << " + " << c.second;
}

TEST(CommandLine, WildcardMatchIgnoresCase) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  const Case cases[] = {
      {"*.dbf", "OLD.DBF", true},      {"*.dbf", "new.dbf", true},     {"*.dbf", "x.dbt", false},
      {"*.dbf", "a.dbf.bak", false},   {"?.dbf", "a.DBF", true},       {"?.dbf", "ab.dbf", false},
      {"s*s.d?f", "SALES.DBF", true},  {"*", "anything.x", true},      {"*.*", "noext", true},
      {"data.*", "DATA", true},        {"data.*", "data.x", true},     {"data.*", "database", false},
      {"t.dbf", "T.DBF", true},        {"t.dbf", "t.dbff", false},     {"**a*", "bab", true},
      {"a*b*c", "aXbYbZc", true},      {"a*b*c", "aXbYbZ", false},     {"", "", true},
  };
  for (const Case& c : cases) EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.matches) << c.pattern << " ~ " << c.name;
}

TEST(CommandLine, BatchModeCorrectsEveryMatchAndEnds) {
  TempDir dir;
  for (const char* f : {"OLD.DBF", "new.dbf", "notes.txt", ".hidden.dbf", "other.DbF"}) test::WriteFileBytes(dir.File(f), {});
  std::filesystem::create_directory(dir.File("folder.dbf"));  // directories never match

  AppState app;
  std::vector<std::string> batched;
  CommandLineResult r = Parse({"-A+", dir.File("*.dbf"), dir.File("NOTES.TXT"), dir.File("none*.x")}, app, &batched);
  EXPECT_TRUE(r.batchFinished);
  EXPECT_FALSE(r.tableName);
  EXPECT_EQ(batched, (std::vector<std::string>{dir.File("OLD.DBF"), dir.File("new.dbf"), dir.File("other.DbF"),
                                               dir.File("notes.txt")}));
}

TEST(CommandLine, BatchModeInTheCurrentDirectory) {
  TempDir dir;
  test::WriteFileBytes(dir.File("A.DBF"), {});
  std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  AppState app;
  std::vector<std::string> batched;
  CommandLineResult r = Parse({"*.dbf", "/a+"}, app, &batched);
  std::filesystem::current_path(before);
  EXPECT_TRUE(r.batchFinished);
  EXPECT_EQ(batched, std::vector<std::string>{"A.DBF"});
}

TEST(CommandLine, FullPath) {
  std::string cwd = std::filesystem::current_path().string();
  EXPECT_EQ(FullPath("a.dbf"), cwd + "/a.dbf");
  EXPECT_EQ(FullPath("/x/./y/../a.dbf"), "/x/a.dbf");
  EXPECT_EQ(FullPath("../a.dbf"), std::filesystem::path(cwd).parent_path().string() + "/a.dbf");
  EXPECT_EQ(FullPath(""), "");
}

// Runs the program's start-up with `args` and returns what it printed. A table that opens is
// browsed on a virtual console and left at once with Esc.
std::string RunZelt(std::vector<std::string> args, int* code) {
  test::VirtualConsole console;
  console.backend().PushKey(0x011B);
  std::vector<std::string> storage = {"zelt"};
  storage.insert(storage.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& s : storage) argv.push_back(s.data());
  testing::internal::CaptureStdout();
  *code = ZeltMain(int(argv.size()), argv.data());
  std::fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

TEST(ZeltMain, TextModeMessagesAndExitCodes) {
  TempDir dir;
  test::TableSpec layout;
  layout.fields = {{"NAME", 'C', 5}};
  std::string table = test::WriteTable(dir.File("t.dbf"), layout);
  ASSERT_EQ(::mkfifo(dir.File("pipe.dbf").c_str(), 0600), 0);
  std::string usage = UsageText();
  struct Case {
    std::vector<std::string> args;
    std::string output;
  };
  const Case cases[] = {
      {{"/h"}, usage},
      {{"-?", "t.dbf"}, usage},
      {{"/H"}, usage},
      {{"/ro"}, "Filename required...\n"},
      {{"/help"}, "Filename required...\n"},
      {{"/ro", "/mo", "/r+"}, "Filename required...\n"},
      {{dir.File("missing.dbf")}, "Cannot open file: " + dir.File("missing.dbf") + "...\n"},
      {{dir.File("t.dbf"), "/h"}, ""},  // "/h" counts only as the first argument
      {{"/ro", table}, ""},
      {{"/cr", table}, ""},  // the table exists: "/cr" has no effect
      {{"/cr", dir.File("pipe.dbf")}, "Cannot open file: " + dir.File("pipe.dbf") + "...\n"},  // never waits
      {{"/a+", dir.File("*.DBF")}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    int code = -1;
    EXPECT_EQ(RunZelt(c.args, &code), c.output);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(App().lastSlot, -1);
  }
}

TEST(ZeltMain, CannotOpenShowsTheFullPath) {
  int code = -1;
  std::string cwd = std::filesystem::current_path().string();
  EXPECT_EQ(RunZelt({"no/such/../file.dbf"}, &code), "Cannot open file: " + cwd + "/no/file.dbf...\n");
  EXPECT_EQ(code, 0);
  EXPECT_EQ(CannotOpenMessage(std::string(5000, 'x')).size(), 5000u + 22);
}

TEST(ZeltMain, UsageTextLines) {
  std::string usage = UsageText();
  EXPECT_EQ(usage.rfind("ZELT for DOS. Version 2.99.02", 0), 0u);
  size_t second = usage.find('\n') + 1;
  size_t third = usage.find('\n', second) + 1;
  EXPECT_EQ(usage.substr(third),
            "Use:\n"
            "\tZELT [switches] [filename.dbf]\n"
            "Switches:\n"
            "\t/ro - Read Only mode\n"
            "\t/mo - Don't use mouse\n"
            "\t/cr - Create new database\n"
            "\t/ms - Modify structure\n"
            "\t/a[+] Auto-correct header\n"
            "\t/r+ - Review in reverse order\n"
            "\t/r- - Review in normal order\n"
            "\t/h  - This help\n"
            "Export without the screen:\n"
            "\tZELT --export=FORMAT [--output=FILE] [--select=STATEMENT] [--records=LIST]\n"
            "\t     [--encoding=ENC] [--deleted] [--structure] [--header] filename.dbf\n"
            "\tFORMAT: text, clipper, foxpro, sql, html, dbf, xml or csv\n"
            "\tENC: asis, ansi, oem or utf-8 (default utf-8, for dbf asis)\n"
            "\tExit codes: 0 done, 1 wrong usage, 2 table cannot be opened, 3 output cannot be written\n"
            "\t--help    - This help\n"
            "\t--version - Version number\n");
}

}  // namespace
}  // namespace zelt
