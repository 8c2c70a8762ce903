// The Export dialog on Ctrl+F9 and the "Save as" exports: the dialog preset from the
// options and the selection, the rules of its "OK" and record list, what "OK" stores and
// writes, the overwrite question, the message after a failure (no viewer after it), and the
// result shown in the editor or in a new slot.
#include <gtest/gtest.h>

#include <fstream>

#include "app/export_dialog.h"
#include "app/main_loop.h"
#include "browse/view_harness.h"
#include "console/keyboard.h"
#include "support/key_screens.h"
#include "table/records.h"

namespace zelt {
namespace {

constexpr KeyCode kCtrlF9 = 0x6600, kEnter = 0x1C0D, kEsc = 0x011B, kTab = 0x0F09, kSpace = 0x3920,
                  kShiftTab = 0x0F00;

using test::ReadFileText;

class ExportDialog : public test::ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    ConfigOptions& o = App().options;
    o.exportHeader = 1;
    o.exportDetail = 1;
    o.exportShowFile = 0;
    o.txtDelimiters = 1;
    o.txtVerDlm = '|';
    o.txtQuoteChar = '"';
    o.sqlQuoteChar = '"';
  }
  OpenTable& Three() {
    return Open(test::WriteTestTable(dir_.File("three.dbf"), {{"NAME", 'C', 10}, {"AGE", 'N', 3}},
                                     {{{"ANN", "31"}}, {{"BOB", "42"}}, {{"CY", "7"}}}));
  }
  void Type(const std::string& text) {
    for (char c : text) backend().PushKey(KeyCode(uint8_t(c)));
  }
  // In the dialog Ctrl+F9 opens: Tab twice to the file name line, the name typed, then `rest`.
  void ExportAs(const std::string& name, std::initializer_list<KeyCode> rest = {kEnter}) {
    backend().PushKeys({kTab, kTab});
    Type(name);
    backend().PushKeys(rest);
  }
  size_t ScriptLeft() { return backend().ScriptLeft(); }
};

TEST_F(ExportDialog, OkWritesTheExportAndRemembersTheSettings) {
  Three();
  const std::string out = dir_.File("out");
  ExportAs(out);
  HandleKey(kCtrlF9);
  EXPECT_EQ(ScriptLeft(), 0u);
  // The default extension is added; the title line and the records, padded, CR LF.
  EXPECT_EQ(ReadFileText(out + ".txt"),
            "NAME      |AGE \r\nANN       | 31 \r\nBOB       | 42 \r\nCY        |  7 \r\n");
  EXPECT_EQ(App().options.exportFilename, out + ".txt");
  const std::string ini = ReadFileText(home_.File("zelt.ini"));
  EXPECT_NE(ini.find("[Export]"), std::string::npos);
  EXPECT_NE(ini.find("Filename=" + out + ".txt"), std::string::npos);
}

TEST_F(ExportDialog, CancelWritesNothing) {
  Three();
  const std::string out = dir_.File("out.txt");
  ExportAs(out, {kEsc});
  HandleKey(kCtrlF9);
  EXPECT_EQ(ScriptLeft(), 0u);
  EXPECT_FALSE(std::ifstream(out).good());
  EXPECT_FALSE(std::ifstream(home_.File("zelt.ini")).good());
  EXPECT_EQ(App().options.exportFilename, "");
}

TEST_F(ExportDialog, DrawsItsControlsAndPresetsTheSelection) {
  Three();
  App().selectionList = {0, 2};
  test::KeyScreens screens;
  backend().PushKey(kEsc);
  HandleKey(kCtrlF9);
  const test::WaitScreen& s = screens.First();
  EXPECT_EQ(s.Text(4, 6, 14), "Text file (*.t");
  EXPECT_EQ(s.Text(14, 8, 13), "(\x07) Following");
  EXPECT_EQ(s.Text(15, 8, 3), "1,3");
  EXPECT_EQ(s.Text(15, 42, 9), "(\x07) As is");
  EXPECT_EQ(s.Text(16, 42, 9), "( ) UTF-8");
  EXPECT_NE(s.Text(2, 0, 80).find("Export"), std::string::npos);
}

TEST_F(ExportDialog, TheListLineComesBackAsTheDialogLeftIt) {
  Three();
  App().selectionList = {0, 2};
  backend().PushKey(kEsc);
  HandleKey(kCtrlF9);
  // Without a selection the next dialog shows the list left last time; the range comes from
  // the options.
  App().selectionList.clear();
  DialogTemplate t = ExportDialogTemplate({});
  EXPECT_EQ(t.controls[8].edit.text, "1,3");
  EXPECT_EQ(t.values[1], 0);
  ReleaseDialog(t);
}

TEST_F(ExportDialog, OkNeedsANameABandAndAListForFollowing) {
  Three();
  const std::string out = dir_.File("none.txt");
  struct Case {
    const char* name;
    bool structure, header, detail, show;
    int range;
    const char* list;
  };
  const Case cases[] = {
      {"no band at all", false, false, false, false, 0, ""},
      {"Following with an empty list", true, true, true, false, 2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConfigOptions& o = App().options;
    o.exportStructure = c.structure;
    o.exportHeader = c.header;
    o.exportDetail = c.detail;
    o.exportShowFile = c.show;
    o.exportRecords = c.range;
    DialogTemplate t = ExportDialogTemplate({});
    SetEditLineText(t.controls[2].edit, out);
    ExportDialogRefresh(t);
    EXPECT_EQ(t.controls[22].disabled, 1);
    EXPECT_EQ(t.controls[8].disabled, c.range == 2 ? 0 : 1);
    ReleaseDialog(t);
  }
  App().options.exportRecords = 0;
  App().options.exportShowFile = 1;
  DialogTemplate t = ExportDialogTemplate({});
  ExportDialogRefresh(t);
  EXPECT_EQ(t.controls[22].disabled, 1);  // no file name
  SetEditLineText(t.controls[2].edit, out);
  ExportDialogRefresh(t);
  EXPECT_EQ(t.controls[22].disabled, 0);
  ReleaseDialog(t);
}

TEST_F(ExportDialog, SelectedRecordsAreExportedInOrder) {
  Three();
  App().selectionList = {0, 2};
  const std::string out = dir_.File("sel.csv");
  App().options.exportType = kExportCsv;
  ExportAs(out);
  HandleKey(kCtrlF9);
  EXPECT_EQ(ReadFileText(out), "NAME,AGE\r\nANN,31\r\nCY,7\r\n");
  EXPECT_EQ(App().options.exportRecords, 2);
}

TEST_F(ExportDialog, TheUtf8ChoiceConvertsText) {
  OpenTable& t = Open(test::WriteTestTable(dir_.File("ansi.dbf"), {{"NAME", 'C', 4}}, {{{"\xCF\xF0\xE8"}}}, 0x03, 0xC9));
  (void)t;
  App().options.exportType = kExportCsv;
  App().options.exportCodepage = kPageUtf8;
  const std::string out = dir_.File("u.csv");
  ExportAs(out);
  HandleKey(kCtrlF9);
  EXPECT_EQ(ReadFileText(out), "NAME\r\n\xD0\x9F\xD1\x80\xD0\xB8\r\n");
}

TEST_F(ExportDialog, OverwriteAsksAndCancelKeepsTheFile) {
  Three();
  const std::string out = dir_.File("keep.txt");
  std::ofstream(out) << "old";
  App().options.exportOverwrite = 1;
  ExportAs(out, {kEnter, kEsc});  // OK, then Esc on the question
  HandleKey(kCtrlF9);
  EXPECT_EQ(ScriptLeft(), 0u);
  EXPECT_EQ(ReadFileText(out), "old");
  ExportAs(out, {kEnter, kEnter});  // OK, then OK on the question
  HandleKey(kCtrlF9);
  EXPECT_EQ(ReadFileText(out).substr(0, 4), "NAME");
}

TEST_F(ExportDialog, AFailureIsReportedAndNothingIsShownAfterIt) {
  OpenTable& t = Three();
  App().options.exportShowFile = 1;
  App().options.exportOverwrite = 1;
  App().options.exportType = kExportTable;
  const std::string before = ReadFileText(t.tablePath);
  test::KeyScreens screens;
  // OK, then the message (no question about replacing the table): one Enter each, and no
  // key for a viewer.
  ExportAs(t.tablePath, {kEnter, kEnter});
  HandleKey(kCtrlF9);
  EXPECT_EQ(ScriptLeft(), 0u);
  bool shown = false;
  for (size_t i = 0; i < screens.size(); ++i)
    for (int y = 0; y < 25; ++y)
      shown = shown || screens[i].Text(y, 0, 80).find("The file is an open table") != std::string::npos;
  EXPECT_TRUE(shown);
  for (size_t i = 0; i < screens.size(); ++i)
    for (int y = 0; y < 25; ++y) EXPECT_EQ(screens[i].Text(y, 0, 80).find("overwrite"), std::string::npos);
  EXPECT_EQ(ReadFileText(t.tablePath), before);
  EXPECT_EQ(App().lastSlot, 0);
}

TEST_F(ExportDialog, TheResultOpensInTheEditorOrANewSlot) {
  Three();
  App().options.exportShowFile = 1;
  test::KeyScreens screens;
  const std::string out = dir_.File("shown.txt");
  ExportAs(out, {kEnter, kEsc});  // Esc leaves the editor
  HandleKey(kCtrlF9);
  EXPECT_EQ(ScriptLeft(), 0u);
  bool editor = false;
  for (int y = 0; y < 25; ++y) editor = editor || screens.Last().Text(y, 0, 80).find("ANN       | 31") != std::string::npos;
  EXPECT_TRUE(editor);

  App().options.exportType = kExportTable;
  const std::string table = dir_.File("copy.dbf");
  ExportAs(table);
  HandleKey(kCtrlF9);
  ASSERT_EQ(App().lastSlot, 1);
  EXPECT_EQ(App().currentSlot, 1);
  EXPECT_EQ(VisibleCount(*App().slots[1]), 3);
}

TEST_F(ExportDialog, QuickExportUsesFixedSettingsAndLeavesTheRememberedOnes) {
  OpenTable& t = Three();
  App().options.exportType = kExportText;
  App().options.exportFilename = "remembered.txt";
  const std::string out = dir_.File("quick");
  // The prompt starts with ".csv" and the name goes in front of it; then Esc leaves the editor.
  for (char c : out) backend().PushKey(KeyCode(uint8_t(c)));
  backend().PushKeys({kEnter, kEsc});
  QuickExport(t, kExportCsv);
  EXPECT_EQ(ScriptLeft(), 0u);
  EXPECT_EQ(ReadFileText(out + ".csv"), "NAME,AGE\r\nANN,31\r\nBOB,42\r\nCY,7\r\n");
  EXPECT_EQ(App().options.exportType, kExportText);
  EXPECT_EQ(App().options.exportFilename, "remembered.txt");
  EXPECT_FALSE(std::ifstream(home_.File("zelt.ini")).good());
}

TEST_F(ExportDialog, SaveAsEntriesExportInTheirFormats) {
  OpenTable& t = Three();
  // Entry, hot key, the extension the prompt starts with.
  const std::pair<char, const char*> entries[] = {{'T', ".txt"}, {'P', ".prg"}, {'S', ".sql"}, {'H', ".htm"},
                                                  {'D', ".dbf"}, {'X', ".xml"}, {'V', ".csv"}};
  for (const auto& [hot, extension] : entries) {
    SCOPED_TRACE(extension);
    const std::string out = dir_.File(std::string("saved") + hot);
    backend().PushKey(KeyCode(uint8_t(hot)));
    Type(out);
    backend().PushKey(kEnter);
    if (hot != 'D') backend().PushKey(kEsc);  // the editor; a table opens in a new slot
    const int chosen = PickList(MenuSpec(SaveAsMenu()), 0);
    ASSERT_GE(chosen, 0);
    ChosenHandler()(t);
    EXPECT_EQ(ScriptLeft(), 0u);
    EXPECT_TRUE(std::ifstream(out + extension).good());
  }
  EXPECT_EQ(App().lastSlot, 1);
}

}  // namespace
}  // namespace zelt
