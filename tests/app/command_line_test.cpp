// The command line: switch rules, the table name as a full path, wildcard expansion for
// batch header repair, CombinePath, and the text-mode start-up messages and exit codes.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "app/command_line.h"
#include "app/slots.h"
#include "app/zelt_main.h"
#include "console/keyboard.h"
#include "support/table_bytes.h"
#include "support/screen_helpers.h"
#include "support/temp_dir.h"
#include "ui/dialog.h"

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
      {{"/h", "/?", "-H"}, {0, 0, 0, 0, 0, 0}},  // the usage switch counts only as the first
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

// An unknown switch stops the parse; "--" ends the switches, so names may then start with
// "-" or "/" (a name after "--" is never a switch, "--" itself never a name).
TEST(CommandLine, UnknownSwitchesAndTheEndOfSwitches) {
  std::string cwd = std::filesystem::current_path().string();
  struct Case {
    std::vector<std::string> args;
    std::string unknown;
    std::vector<std::string> names;
    int readOnly;
  };
  const Case cases[] = {
      {{"/x"}, "/x", {}, 0},
      {{"-x.dbf"}, "-x.dbf", {}, 0},
      {{"/help"}, "/help", {}, 0},  // only the whole "/h" is the usage switch
      {{"-"}, "-", {}, 0},
      {{"/"}, "/", {}, 0},
      {{"--verbose", "t.dbf"}, "--verbose", {}, 0},
      {{"t.dbf", "/ro", "/q"}, "/q", {}, 1},
      {{"/ro", "--", "-x.dbf", "/x.dbf", "/ro", "--"}, "", {cwd + "/-x.dbf", "/x.dbf", "/ro", cwd + "/--"}, 1},
      {{"--", "/a+"}, "", {"/a+"}, 0},  // after "--" not even batch mode
      {{"/auto", "/r", "/RX", "/ms"}, "", {}, 0},  // "/a..." and "/r..." are known by their first letter
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    AppState app;
    std::vector<std::string> batched;
    CommandLineResult r = Parse(c.args, app, &batched);
    EXPECT_EQ(r.unknownSwitch, c.unknown);
    EXPECT_EQ(r.tableNames, c.names);
    EXPECT_EQ(app.readOnlySwitch, c.readOnly);
    EXPECT_FALSE(r.batchFinished);
    EXPECT_TRUE(batched.empty());
  }
}

TEST(CommandLine, EveryNameAndEveryMatchOfAPatternIsATable) {
  TempDir dir;
  for (const char* f : {"b.dbf", "A.DBF", "notes.txt"}) test::WriteFileBytes(dir.File(f), {});
  std::filesystem::create_directory(dir.File("folder.dbf"));  // directories never match
  AppState app;
  CommandLineResult r = Parse({dir.File("*.dbf"), dir.File("notes.txt"), dir.File("none*.dbf")}, app);
  EXPECT_EQ(r.tableNames, (std::vector<std::string>{dir.File("A.DBF"), dir.File("b.dbf"), dir.File("notes.txt"),
                                                    dir.File("none*.dbf")}));  // no match: as typed
  EXPECT_EQ(r.tableName, dir.File("A.DBF"));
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
      {{"nothing-matches-*.dbf"}, cwd + "/nothing-matches-*.dbf"},  // a pattern without a match stays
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

test::TableSpec SmallLayout() {
  test::TableSpec layout;
  layout.fields = {{"NAME", 'C', 5}};
  layout.records = {" alpha"};
  return layout;
}

TEST(CommandLine, BatchModeCorrectsEveryMatchAndEnds) {
  TempDir dir;
  for (const char* f : {"OLD.DBF", "new.dbf", "notes.txt", ".hidden.dbf", "other.DbF"})
    test::WriteTable(dir.File(f), SmallLayout());
  std::filesystem::create_directory(dir.File("folder.dbf"));  // directories never match

  AppState app;
  std::vector<std::string> batched;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  CommandLineResult r = Parse({"-A+", dir.File("*.dbf"), dir.File("NOTES.TXT"), dir.File("none*.x")}, app, &batched);
  std::string out = testing::internal::GetCapturedStdout();
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(r.batchFinished);
  EXPECT_FALSE(r.tableName);
  EXPECT_EQ(batched, (std::vector<std::string>{dir.File("OLD.DBF"), dir.File("new.dbf"), dir.File("other.DbF"),
                                               dir.File("notes.txt")}));
  EXPECT_EQ(out, "0 tables corrected\n");  // this corrector never writes
  EXPECT_EQ(err, "zelt: " + dir.File("none*.x") + ": no file matches\n");
  EXPECT_EQ(r.exitCode, 2);
}

TEST(CommandLine, BatchModeInTheCurrentDirectory) {
  TempDir dir;
  test::WriteTable(dir.File("A.DBF"), SmallLayout());
  std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  AppState app;
  std::vector<std::string> batched;
  testing::internal::CaptureStdout();
  CommandLineResult r = Parse({"*.dbf", "/a+"}, app, &batched);
  testing::internal::GetCapturedStdout();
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

struct RunResult {
  std::string out, err;
  int code = -1;
};

// Runs the program's start-up with `args` and returns what it printed. A table that opens is
// browsed on a virtual console with `keys` (by default Esc, which leaves at once).
// F1 while browsing calls `onHelp`: a look at the program's state in the middle of the run.
RunResult RunZelt(std::vector<std::string> args, std::vector<KeyCode> keys = {0x011B},
                  std::function<void()> onHelp = {}) {
  App() = AppState();
  test::VirtualConsole console;
  if (onHelp) KeyServices().showHelp = [onHelp](int, const IdleRoutine&) { onHelp(); };
  for (KeyCode key : keys) console.backend().PushKey(key);
  std::vector<std::string> storage = {"zelt"};
  storage.insert(storage.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& s : storage) argv.push_back(s.data());
  RunResult run;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  run.code = ZeltMain(int(argv.size()), argv.data());
  DialogHooks() = DialogServices();  // installed by start-up over this run's directories
  std::fflush(stdout);
  run.out = testing::internal::GetCapturedStdout();
  run.err = testing::internal::GetCapturedStderr();
  return run;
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
    int code;
  };
  const Case cases[] = {
      {{"/h"}, usage, 0},
      {{"-?", "t.dbf"}, usage, 0},
      {{"/H"}, usage, 0},
      {{"/ro"}, "Filename required...\n", 0},
      {{"/ro", "/mo", "/r+"}, "Filename required...\n", 0},
      {{dir.File("missing.dbf")}, "Cannot open file: " + dir.File("missing.dbf") + "...\n", 2},
      {{dir.File("t.dbf"), "/h"}, "", 0},  // "/h" counts only as the first argument
      {{"/ro", table}, "", 0},
      {{"/cr", table}, "", 0},  // the table exists: "/cr" has no effect
      {{"/cr", dir.File("pipe.dbf")}, "Cannot open file: " + dir.File("pipe.dbf") + "...\n", 2},  // never waits
      {{"/a+", dir.File("*.DBF")}, "0 tables corrected\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    RunResult run = RunZelt(c.args);
    EXPECT_EQ(run.out, c.output);
    EXPECT_EQ(run.code, c.code);
    EXPECT_EQ(App().lastSlot, -1);
  }
}

TEST(ZeltMain, CannotOpenShowsTheFullPath) {
  std::string cwd = std::filesystem::current_path().string();
  RunResult run = RunZelt({"no/such/../file.dbf"});
  EXPECT_EQ(run.out, "Cannot open file: " + cwd + "/no/file.dbf...\n");
  EXPECT_EQ(run.err, "zelt: " + cwd + "/no/file.dbf: No such file or directory\n");
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(CannotOpenMessage(std::string(5000, 'x')).size(), 5000u + 22);
}

// A dBase 7 header: 32 fixed bytes, a language-driver block, 4 reserved bytes, 48-byte field
// entries and the 0x0D terminator.
std::vector<uint8_t> DBase7Table() {
  std::vector<uint8_t> bytes(68 + 48 + 1 + 11, 0);
  bytes[0] = 0x04;
  bytes[4] = 1;
  bytes[8] = uint8_t(bytes.size() - 11);  // header length 117
  bytes[10] = 11;                          // record length
  std::memcpy(bytes.data() + 32, "DBWINUS0", 8);
  std::memcpy(bytes.data() + 68, "NAME", 4);
  bytes[68 + 32] = 'C';
  bytes[68 + 33] = 10;
  bytes[116] = 0x0D;
  std::memset(bytes.data() + 117, ' ', 11);
  return bytes;
}

// Why a table did not open follows "Cannot open file" on standard error; the exit code is 2.
TEST(ZeltMain, TheReasonATableDidNotOpen) {
  TempDir dir;
  std::filesystem::create_directory(dir.File("folder.dbf"));
  test::WriteFileBytes(dir.File("text.dbf"), std::vector<uint8_t>(200, 'x'));
  test::WriteFileBytes(dir.File("short.dbf"), {0x03, 0x7C, 0x01, 0x01, 0x05});
  test::WriteFileBytes(dir.File("seven.dbf"), DBase7Table());
  test::WriteTable(dir.File("locked.dbf"), SmallLayout());
  ::chmod(dir.File("locked.dbf").c_str(), 0);
  const bool rootReadsAnything = ::access(dir.File("locked.dbf").c_str(), R_OK) == 0;
  struct Case {
    const char* name;
    std::string reason;
  };
  const Case cases[] = {
      {"missing.dbf", "No such file or directory"},
      {"folder.dbf", "Is a directory"},
      {"text.dbf", "not a dBase table"},
      {"short.dbf", "cut short: the file ends inside its header"},
      {"seven.dbf", "unsupported version: a dBase 7 table"},
      {"locked.dbf", "Permission denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (rootReadsAnything && c.reason == "Permission denied") continue;
    RunResult run = RunZelt({dir.File(c.name)});
    EXPECT_EQ(run.out, "Cannot open file: " + dir.File(c.name) + "...\n");
    EXPECT_EQ(run.err, "zelt: " + dir.File(c.name) + ": " + c.reason + "\n");
    EXPECT_EQ(run.code, 2);
  }
}

TEST(ZeltMain, AnUnknownSwitchIsAUsageError) {
  RunResult run = RunZelt({"-x.dbf"});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err.rfind("zelt: unknown switch '-x.dbf'", 0), 0u) << run.err;
  EXPECT_NE(run.err.find(UsageText()), std::string::npos);
  EXPECT_EQ(App().lastSlot, -1);
}

// "-x.dbf" after "--" is a table, as is "./-x.dbf" without it.
TEST(ZeltMain, NamesAfterTheEndOfSwitches) {
  TempDir dir;
  test::WriteTable(dir.File("-x.dbf"), SmallLayout());
  std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  RunResult afterDashes = RunZelt({"--", "-x.dbf"});
  RunResult dotted = RunZelt({"./-x.dbf"});
  std::filesystem::current_path(before);
  EXPECT_EQ(afterDashes.code, 0);
  EXPECT_EQ(afterDashes.out + afterDashes.err, "");
  EXPECT_EQ(dotted.code, 0);
  EXPECT_EQ(dotted.out + dotted.err, "");
}

// Several names and a pattern: each table in its own slot, the first current; Ctrl+Tab goes
// to the next. A name that does not open is reported and the others are browsed.
TEST(ZeltMain, EveryTableNamedOpensInItsOwnSlot) {
  TempDir dir;
  for (const char* f : {"a1.dbf", "a2.dbf", "b.dbf"}) test::WriteTable(dir.File(f), SmallLayout());
  constexpr KeyCode kCtrlTab = 0x9400, kEsc = 0x011B;
  bool seen = false;
  RunResult run = RunZelt({dir.File("a*.dbf"), dir.File("missing.dbf"), dir.File("b.dbf")}, {kCtrlTab, 0x3B00, kEsc},
                          [&seen] {
                            seen = App().lastSlot == 2 && App().currentSlot == 1 &&
                                   test::RowText(0).find("[1]a2.dbf") == 0;
                          });
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.out, "Cannot open file: " + dir.File("missing.dbf") + "...\n");
  EXPECT_TRUE(seen);
  // Shutdown closes the current table (a2); the others stay in their slots.
  ASSERT_EQ(App().lastSlot, 1);
  EXPECT_EQ(App().slots[0]->tablePath, dir.File("a1.dbf"));
  EXPECT_EQ(App().slots[1]->tablePath, dir.File("b.dbf"));
  while (App().lastSlot >= 0) CloseTableSlot(App().lastSlot);
}

// Batch repair on a directory with two damaged tables and a file that is no table: a line
// for each correction, the count last, the file that failed on standard error, code 2.
TEST(ZeltMain, BatchRepairSaysWhatItChanged) {
  TempDir dir;
  test::TableSpec countWrong = SmallLayout();
  countWrong.recordCount = 9;
  test::TableSpec versionWrong = SmallLayout();
  versionWrong.version = 0x00;
  test::WriteTable(dir.File("count.dbf"), countWrong);
  test::WriteTable(dir.File("version.dbf"), versionWrong);
  test::WriteTable(dir.File("sound.dbf"), SmallLayout());
  test::WriteFileBytes(dir.File("junk.dbf"), std::vector<uint8_t>(100, 'j'));
  const auto soundBytes = test::ReadFileBytes(dir.File("sound.dbf"));

  RunResult readOnly = RunZelt({"/ro", "/a+", dir.File("*.dbf")});
  EXPECT_EQ(readOnly.out, dir.File("count.dbf") + ": record count 9 -> 1 (read-only: not written)\n" +
                              dir.File("version.dbf") + ": version byte 0x00 -> 0x03 (read-only: not written)\n" +
                              "2 tables to correct (read-only: nothing written)\n");
  EXPECT_EQ(test::ReadFileBytes(dir.File("count.dbf"))[4], 9);
  EXPECT_EQ(test::ReadFileBytes(dir.File("version.dbf"))[0], 0x00);

  RunResult run = RunZelt({"/a+", dir.File("*.dbf")});
  EXPECT_EQ(run.out, dir.File("count.dbf") + ": record count 9 -> 1\n" + dir.File("version.dbf") +
                         ": version byte 0x00 -> 0x03\n" + "2 tables corrected\n");
  EXPECT_EQ(run.err, "zelt: " + dir.File("junk.dbf") + ": not a dBase table\n");
  EXPECT_EQ(readOnly.err, run.err);
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(readOnly.code, 2);
  EXPECT_EQ(test::ReadFileBytes(dir.File("count.dbf"))[4], 1);
  EXPECT_EQ(test::ReadFileBytes(dir.File("version.dbf"))[0], 0x03);
  EXPECT_EQ(test::ReadFileBytes(dir.File("sound.dbf")), soundBytes);  // undamaged: not written
}

TEST(ZeltMain, UsageTextLines) {
  std::string usage = UsageText();
  EXPECT_EQ(usage.rfind("ZELT for Linux. Version 2.99.02", 0), 0u);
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
            "\t--  - End of switches: names after it may begin with - or /\n"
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
