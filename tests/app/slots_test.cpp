// Open-table slots: one slot per file, the 100-slot limit, closing and switching, the code
// page decided on open, and the recent-files list.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "app/app_state.h"
#include "app/list_file.h"
#include "app/slots.h"
#include "table/backup.h"
#include "browse/key_bar_labels.h"
#include "browse/redraw_flags.h"
#include "support/browse_tables.h"
#include "support/temp_dir.h"

namespace zelt {
namespace {

class Slots : public ::testing::Test {
 protected:
  void SetUp() override {
    App() = AppState();
    ::setenv("ZELT_HOME", home_.path().c_str(), 1);
  }
  void TearDown() override { App() = AppState(); }
  std::string Table(const std::string& name, int records = 3) {
    return test::WriteNumberedTable(dir_.File(name), records);
  }
  std::vector<std::string> Recent() { return ReadListFile(home_.File("zelt.lst")); }
  test::TempDir dir_;
  test::TempDir home_;
};

TEST_F(Slots, TheSameFileUnderAnotherSpellingIsTheOpenTable) {
  std::string a = Table("a.dbf");
  ASSERT_EQ(OpenTableSlot(a), 0);
  std::filesystem::create_directory(dir_.File("sub"));
  ::symlink(a.c_str(), dir_.File("link.dbf").c_str());
  EXPECT_EQ(OpenTableSlot(dir_.File("sub/../a.dbf")), 0);
  EXPECT_EQ(OpenTableSlot(dir_.File("link.dbf")), 0);
  EXPECT_EQ(App().lastSlot, 0);
  EXPECT_EQ(Recent().size(), 1u);
  EXPECT_EQ(OpenTableSlot(dir_.File("missing.dbf")), -3);
  EXPECT_EQ(App().lastSlot, 0);
}

TEST_F(Slots, AHundredTablesAtMost) {
  for (int i = 0; i < 100; ++i) ASSERT_EQ(OpenTableSlot(Table("t" + std::to_string(i) + ".dbf", 1)), i);
  EXPECT_EQ(OpenTableSlot(Table("extra.dbf", 1)), -2);
  EXPECT_EQ(App().lastSlot, 99);
}

TEST_F(Slots, ClosingMovesTheLaterSlotsDown) {
  std::vector<std::string> paths;
  for (int i = 0; i < 5; ++i) {
    paths.push_back(Table("t" + std::to_string(i) + ".dbf"));
    ASSERT_EQ(OpenTableSlot(paths.back()), i);
  }
  EXPECT_EQ(CloseTableSlot(2), 2);
  EXPECT_EQ(App().lastSlot, 3);
  EXPECT_EQ(App().slots[2]->tablePath, paths[3]);
  EXPECT_EQ(CloseTableSlot(3), 2);  // the last slot: the new last one becomes current
  EXPECT_EQ(CloseTableSlot(0), 0);
  EXPECT_EQ(CloseTableSlot(0), 0);
  EXPECT_EQ(CloseTableSlot(0), -1);
  EXPECT_EQ(CloseTableSlot(0), -1);
  EXPECT_EQ(App().lastSlot, -1);
}

TEST_F(Slots, ClosingTheCurrentTableMakesItsSuccessorCurrent) {
  ASSERT_EQ(OpenTableSlot(Table("only.dbf")), 0);
  App().currentSlot = 0;
  CloseCurrentTable();  // the last table open is never closed this way
  EXPECT_EQ(App().lastSlot, 0);

  std::string ansi = dir_.File("ansi.dbf");
  test::WriteTestTable(ansi, {{"TEXT", 'C', 10}}, {{{"plain"}}}, 0x03, 0xC9);
  ASSERT_EQ(OpenTableSlot(ansi), 1);
  ASSERT_EQ(OpenTableSlot(Table("last.dbf")), 2);
  App().keyBarLabels.text[kLabelTableText] = "Ansi  ";
  App().selectionList = {0};
  App().blockMode = 1;
  CloseCurrentTable();  // slot 0 closes; the ANSI table in the same slot number is current
  EXPECT_EQ(App().lastSlot, 1);
  EXPECT_EQ(App().currentSlot, 0);
  EXPECT_EQ(App().slots[0]->tablePath, ansi);
  EXPECT_EQ(App().keyBarLabels.text[kLabelTableText], "OEM   ");
  EXPECT_TRUE(App().selectionList.empty());
  EXPECT_EQ(App().blockMode, 0);
  EXPECT_TRUE(App().redrawFlags & kRedrawFrame);

  App().currentSlot = 1;
  CloseCurrentTable();  // the last slot: the new last one becomes current
  EXPECT_EQ(App().lastSlot, 0);
  EXPECT_EQ(App().currentSlot, 0);
}

TEST_F(Slots, NextAndPreviousWrapAndClearTheSelection) {
  NextTable();  // nothing open: nothing happens
  ASSERT_EQ(OpenTableSlot(Table("a.dbf")), 0);
  App().currentSlot = 0;
  NextTable();
  PreviousTable();
  EXPECT_EQ(App().currentSlot, 0);
  EXPECT_EQ(App().redrawFlags, 0);
  ASSERT_EQ(OpenTableSlot(Table("b.dbf")), 1);
  ASSERT_EQ(OpenTableSlot(Table("c.dbf")), 2);
  App().slots[1]->currentRow = 2;
  App().selectionList = {0, 1};
  App().blockMode = 1;
  NextTable();
  EXPECT_EQ(App().currentSlot, 1);
  EXPECT_TRUE(App().selectionList.empty());
  EXPECT_EQ(App().blockMode, 0);
  EXPECT_TRUE(App().redrawFlags & kRedrawFrame);
  NextTable();
  NextTable();
  EXPECT_EQ(App().currentSlot, 0);
  PreviousTable();
  EXPECT_EQ(App().currentSlot, 2);
  PreviousTable();
  EXPECT_EQ(App().currentSlot, 1);
  EXPECT_EQ(App().slots[1]->currentRow, 2);  // each table keeps its own cursor
}

TEST_F(Slots, TheCodePageOfTheTextIsDecidedOnOpen) {
  struct Case {
    const char* name;
    uint8_t mark;
    std::string text;
    int ansiText;
    int oemAnsi = 0;  // the OEMAnsi option
    bool empty = false;
  };
  const Case cases[] = {
      {"ANSI mark 0xC9 without Cyrillic text", 0xC9, "plain", 1},
      {"ANSI mark 0x03", 0x03, "plain", 1},
      {"more ANSI vowels", 0, "\xC0\xE0\xEE\x8E", 1},
      {"more OEM vowels", 0, "\x80\xA0\xAE\xE0", 0},
      {"equal counts stay OEM", 0, "\xC0\x80", 0},
      {"OEMAnsi 1: no guessing", 0, "\xC0\xE0\xEE", 0, 1},
      {"OEMAnsi 1 still follows the mark", 0xC9, "plain", 1, 1},
      {"OEMAnsi 2: ANSI whatever the text", 0, "\x80\xA0\xAE", 1, 2},
      {"no records: nothing to guess from", 0, "", 0, 0, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    App().options.oemAnsi = c.oemAnsi;
    std::string path = dir_.File("cp" + std::to_string(n++) + ".dbf");
    std::vector<test::TestRecord> records;
    if (!c.empty) records.push_back({{c.text}});
    test::WriteTestTable(path, {{"TEXT", 'C', 10}}, records, 0x03, c.mark);
    int slot = OpenTableSlot(path);
    ASSERT_GE(slot, 0);
    EXPECT_EQ(App().slots[size_t(slot)]->ansiText, c.ansiText);
    EXPECT_EQ(App().keyBarLabels.text[kLabelTableText], c.ansiText ? "OEM   " : "Ansi  ");
  }
}

TEST_F(Slots, FieldTitlesInTheAnsiCodePageSetHeaderAnsi) {
  std::string path = dir_.File("titles.dbf");
  test::WriteTestTable(path, {{"\xC0\xC1", 'C', 5}, {"\xCE\xD0", 'C', 5}, {"\x80\x81", 'C', 5}}, {});
  ASSERT_EQ(OpenTableSlot(path), 0);
  EXPECT_EQ(App().headerAnsi, 1);
  EXPECT_EQ(App().keyBarLabels.text[kLabelTitles], "OEM   ");
}

TEST_F(Slots, ANewTableIsPreparedForTheBrowseView) {
  ASSERT_EQ(OpenTableSlot(Table("a.dbf")), 0);
  const OpenTable& t = *App().slots[0];
  ASSERT_TRUE(t.computedColumns);
  EXPECT_EQ(t.computedColumns->entries[0].visible, 1);
  EXPECT_EQ(t.computedColumns->entries[2047].visible, 1);
  EXPECT_EQ(t.editCopy.size(), 65536u);
  EXPECT_EQ(t.useAliases, 1);
  EXPECT_EQ(t.aliasPath, dir_.File("a.hdr"));
  EXPECT_FALSE(t.readTranslate || t.writeTranslate);  // the built-in translation applies
}

TEST_F(Slots, ATableOpenedByARelativeNameKeepsItsFilesWhenTheDirectoryChanges) {
  Table("rel.dbf");
  const std::string start = std::filesystem::current_path().string();
  ASSERT_EQ(::chdir(dir_.path().c_str()), 0);
  const int slot = OpenTableSlot("./sub/../rel.dbf");
  ASSERT_EQ(::chdir("/"), 0);
  ASSERT_EQ(slot, 0);
  const OpenTable& t = *App().slots[0];
  EXPECT_EQ(t.tablePath, dir_.File("rel.dbf"));
  EXPECT_EQ(t.memoPath.substr(0, dir_.path().size() + 1), dir_.path() + "/");
  EXPECT_EQ(t.aliasPath, dir_.File("rel.hdr"));
  EXPECT_EQ(t.bakPath, dir_.File("rel.bak"));
  ::chdir(start.c_str());
}

TEST_F(Slots, ConfiguredTranslationTablesBecomeTheTablesHooks) {
  App().options.toAnsi = std::string(128, 'a');
  App().options.toOem = std::string(128, 'o');
  ASSERT_EQ(OpenTableSlot(Table("a.dbf")), 0);
  const OpenTable& t = *App().slots[0];
  ASSERT_TRUE(t.readTranslate && t.writeTranslate);
  uint8_t text[] = {'x', 0x80, 0xFF};
  t.readTranslate(text, 3);
  EXPECT_EQ(std::string(text, text + 3), "xoo");
  t.writeTranslate(text, 1);
  EXPECT_EQ(text[0], 'x');
}

TEST_F(Slots, OptionsGoIntoTheTable) {
  App().options.oemAnsi = 2;
  App().options.aliases = 0;
  App().options.filterIgnoreCase = 0;
  App().options.dateFormat = 3;
  App().options.separator = 1;
  App().options.dateChar = '-';
  App().options.memo = 1;
  App().options.bakFiles = 1;
  ASSERT_EQ(OpenTableSlot(Table("a.dbf")), 0);
  ApplyOptions(0);
  const OpenTable& t = *App().slots[0];
  EXPECT_EQ(t.ansiText, 1);
  EXPECT_EQ(t.useAliases, 0);
  EXPECT_EQ(t.ignoreCase, 0);
  EXPECT_EQ(t.dateFormat, 3);
  EXPECT_EQ(t.dateFormats[3].substr(4, 1), "-");
  EXPECT_EQ(t.memoAsNumber, 1);
  EXPECT_EQ(t.bakEnabled, 1);
  EXPECT_EQ(t.bakPath, dir_.File("a.bak"));
  // Backups moved into the temporary directory, and back beside the table.
  ::setenv("TEMP", home_.path().c_str(), 1);
  App().options.bakFiles = 2;
  ApplyOptions(0);
  EXPECT_EQ(t.bakPath, TemporaryBackupPath(t.tablePath));
  EXPECT_EQ(t.bakPath.substr(0, home_.path().size()), home_.path());
  App().options.bakFiles = 1;
  ApplyOptions(0);
  EXPECT_EQ(t.bakPath, dir_.File("a.bak"));
  ::unsetenv("TEMP");
}

TEST_F(Slots, RecentListKeepsTwentyPathsNewestFirst) {
  std::string a = Table("a.dbf"), b = Table("b.dbf");
  OpenTableSlot(a);
  OpenTableSlot(b);
  CloseTableSlot(0);
  OpenTableSlot(a);
  EXPECT_EQ(Recent(), (std::vector<std::string>{a, b}));
  auto bytes = test::ReadFileBytes(home_.File("zelt.lst"));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), a + "\r\n" + b + "\r\n");

  // A path longer than old DOS names is stored whole and recognised when it comes again.
  const std::string longPath = "/" + std::string(300, 'd') + "/" + std::string(200, 'n') + ".dbf";
  AddToListFile(longPath, ".lst");
  AddToListFile(a, ".lst");
  AddToListFile(longPath, ".lst");
  EXPECT_EQ(Recent(), (std::vector<std::string>{longPath, a, b}));

  // An older line naming the same file under another spelling gives way to the new one;
  // comments stay where they are.
  const std::string list = ";" + a + "\r\n" + dir_.File("./b.dbf") + "\r\n" + a + "\r\n";
  test::WriteFileBytes(home_.File("zelt.lst"), std::vector<uint8_t>(list.begin(), list.end()));
  AddToListFile(b, ".lst");
  EXPECT_EQ(Recent(), (std::vector<std::string>{b, ";" + a, a}));

  for (int i = 0; i < 25; ++i) AddToListFile("/x/" + std::to_string(i), ".lst");
  auto lines = Recent();
  ASSERT_EQ(lines.size(), 20u);
  EXPECT_EQ(lines.front(), "/x/24");
  EXPECT_EQ(lines.back(), "/x/5");
}

TEST_F(Slots, TemporaryBackupPathUsesTempThenTmp) {
  const char* oldTemp = std::getenv("TEMP");
  std::string savedTemp = oldTemp ? oldTemp : "";
  // Backups go into the program's own directory under the temporary one, in a subdirectory
  // per directory of tables.
  const std::string own = "/zelt-backup-" + std::to_string(::getuid()) + "/";
  auto expectUnder = [&](const std::string& directory) {
    std::string path = TemporaryBackupPath("/data/FOO.DBF");
    EXPECT_EQ(path.substr(0, directory.size() + own.size()), directory + own);
    EXPECT_EQ(path.substr(path.size() - 8), "/FOO.DBF");
    EXPECT_EQ(path.size(), directory.size() + own.size() + 16 + 8);
  };
  ::setenv("TEMP", "/var/tmpdir", 1);
  expectUnder("/var/tmpdir");
  ::setenv("TEMP", "/var/tmpdir/", 1);
  expectUnder("/var/tmpdir");
  ::unsetenv("TEMP");
  ::setenv("TMP", "/scratch", 1);
  expectUnder("/scratch");
  ::unsetenv("TMP");
  expectUnder("/tmp");
  EXPECT_NE(TemporaryBackupPath("/data/FOO.DBF"), TemporaryBackupPath("/other/FOO.DBF"));
  if (oldTemp) ::setenv("TEMP", savedTemp.c_str(), 1);
}

}  // namespace
}  // namespace zelt
