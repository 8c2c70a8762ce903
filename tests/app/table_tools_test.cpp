// The dialogs of database information, append from and encoding, the block commands and the
// small commands, driven by keys on the virtual console: what they show, what they write,
// and what they refuse.
#include <gtest/gtest.h>

#include <fstream>

#include "app/block_commands.h"
#include "app/config.h"
#include "app/main_loop.h"
#include "app/small_commands.h"
#include "app/table_tools.h"
#include "browse/view_harness.h"
#include "console/keyboard.h"
#include "support/key_screens.h"
#include "table/cipher.h"
#include "table/records.h"
#include "ui/edit_line.h"
#include "ui/text_clipboard.h"

namespace zelt {
namespace {

constexpr KeyCode kEnter = 0x1C0D, kEsc = 0x011B, kTab = 0x0F09, kAltF2 = 0x6900, kCtrlIns = 0x9200, kCtrlC = 0x2E03,
                  kCtrlV = 0x2F16;

using test::ReadFileBytes;
using test::ReadFileText;

class TableTools : public test::ViewTest {
 protected:
  void TearDown() override {
    ClipboardClear();
    ViewTest::TearDown();
  }
  OpenTable& People(int count = 3) {
    std::vector<test::TestRecord> records;
    for (int i = 1; i <= count; ++i) records.push_back({{"P" + std::to_string(i), std::to_string(i)}});
    return Open(test::WriteTestTable(dir_.File("people.dbf"), {{"NAME", 'C', 6}, {"AGE", 'N', 3}}, records));
  }
  void Type(const std::string& text) {
    for (char c : text) backend().PushKey(KeyCode(uint8_t(c)));
  }
  // Record n of the file as text (deletion mark first).
  std::string Stored(const OpenTable& t, size_t n) {
    const std::vector<uint8_t> bytes = ReadFileBytes(t.tablePath);
    const size_t at = t.header.headerLength + n * t.header.recordLength;
    if (at + t.header.recordLength > bytes.size()) return "<none>";
    return std::string(bytes.begin() + ptrdiff_t(at), bytes.begin() + ptrdiff_t(at + t.header.recordLength));
  }
};

TEST_F(TableTools, DatabaseInfoShowsTheFactsAndCopyAppendsTheReport) {
  OpenTable& t = People();
  test::KeyScreens screens;
  backend().PushKey(kEnter);  // "Copy"
  Type("info");
  backend().PushKey(kEnter);  // the file name ("info" before the default ".txt")
  ::chdir(dir_.path().c_str());
  HandleKey(kAltF2);
  EXPECT_EQ(backend().ScriptLeft(), 0u);
  const test::WaitScreen& s = screens.First();
  EXPECT_NE(s.Text(4, 0, 80).find("Database info"), std::string::npos);
  EXPECT_EQ(s.Text(5, 6, 5), "File:");
  EXPECT_EQ(s.Text(6, 66, 9), "dBase III");  // right-aligned up to column 74, left of the frame
  EXPECT_EQ(s.Text(11, 74, 1), "3");
  EXPECT_EQ(s.Text(13, 73, 2), "No");
  const std::string report = ReadFileText(dir_.File("info.txt"));
  EXPECT_EQ(report.substr(0, 6 + t.tablePath.size() + 2), "File:\t" + t.tablePath + "\r\n");
  EXPECT_NE(report.find("Memo-fields:\tNo\r\n"), std::string::npos);
}

TEST_F(TableTools, DatabaseInfoNeverAppendsToAnOpenTable) {
  OpenTable& t = People();
  const std::vector<uint8_t> before = ReadFileBytes(t.tablePath);
  test::KeyScreens screens;
  backend().PushKey(kEnter);
  Type(t.tablePath.substr(0, t.tablePath.size() - 4));  // before the default ".txt": the name is replaced below
  backend().PushKeys({0x4F00 /* End */});
  for (int i = 0; i < 4; ++i) backend().PushKey(0x0E08);  // Backspace over ".txt"
  Type(".dbf");
  backend().PushKeys({kEnter, kEnter});  // the name, then the error's OK
  HandleKey(kAltF2);
  EXPECT_TRUE(screens.Last().Shows("The file is an open table or its memo file"));
  EXPECT_EQ(ReadFileBytes(t.tablePath), before);
}

TEST_F(TableTools, AppendFromAskedForATextFileAppendsItsLinesAndTellsMisfits) {
  OpenTable& t = People(1);
  {
    std::ofstream(dir_.File("in.txt"), std::ios::binary) << "ANN;41\r\nBOB;x\r\n";
  }
  test::KeyScreens screens;
  Type(dir_.File("in.txt"));
  backend().PushKeys({kTab, kTab, kTab});  // to the delimiter line (past the two radio buttons)
  Type(";");
  backend().PushKeys({kEnter, kEnter});  // OK, then the message's OK
  AppendFromCommand(t);
  EXPECT_EQ(backend().ScriptLeft(), 0u);
  EXPECT_TRUE(screens.Last().Shows("2 records appended; 1 values did not fit"));
  EXPECT_EQ(Stored(t, 1), " ANN    41");
  EXPECT_EQ(Stored(t, 2), " BOB      ");
  EXPECT_EQ(App().options.appendChars, ";");
  EXPECT_EQ(App().options.appendFilename, dir_.File("in.txt"));
}

TEST_F(TableTools, EncodeKeepsTheTableReadableAndDecodeWantsTheRightPassword) {
  OpenTable& t = People();
  const std::string clear1 = Stored(t, 1);
  Type("secret");
  backend().PushKey(kTab);
  Type("secret");
  backend().PushKey(kEnter);
  EncodeCommand(t, false);
  EXPECT_NE(Stored(t, 1), clear1);
  ASSERT_TRUE(HasPassword(t));
  ASSERT_EQ(ReadRecord(t, 1), 1);
  EXPECT_EQ(std::string(t.recordBuffer.begin(), t.recordBuffer.begin() + 10), clear1);

  // Entries that differ change nothing.
  test::KeyScreens screens;
  Type("secret");
  backend().PushKey(kTab);
  Type("secreT");
  backend().PushKeys({kEnter, kEnter});
  EncodeCommand(t, true);
  EXPECT_TRUE(screens.Last().Shows("Password is not confirmed."));
  EXPECT_NE(Stored(t, 1), clear1);
  // The masked lines show stars only.
  bool stars = false;
  for (size_t i = 0; i < screens.size(); ++i) {
    stars = stars || screens[i].Shows("******");
    EXPECT_FALSE(screens[i].Shows("secret")) << i;
  }
  EXPECT_TRUE(stars);

  // A wrong password is caught before anything changes; Cancel (the preselected answer) keeps it so.
  const std::vector<uint8_t> encoded = ReadFileBytes(t.tablePath);
  Type("wrong");
  backend().PushKey(kTab);
  Type("wrong");
  backend().PushKeys({kEnter, kEnter});
  EncodeCommand(t, true);
  EXPECT_TRUE(screens.Last().Shows("The password does not fit this table. Use it anyway?"));
  EXPECT_EQ(ReadFileBytes(t.tablePath), encoded);

  Type("secret");
  backend().PushKey(kTab);
  Type("secret");
  backend().PushKey(kEnter);
  EncodeCommand(t, true);
  EXPECT_EQ(Stored(t, 1), clear1);
  EXPECT_FALSE(HasPassword(t));
}

TEST_F(TableTools, AMaskedLineGivesNothingToTheClipboardAndThePasswordNoHistory) {
  OpenTable& t = People();
  ClipboardPut("before");
  Type("secret");
  backend().PushKeys({kCtrlC, kEnter});
  DefinePasswordCommand(t);
  EXPECT_EQ(ClipboardGet().value_or(""), "before");
  EXPECT_TRUE(HasPassword(t));
  EXPECT_EQ(ReadFileText(home_.File("zelt.hst")).find("secret"), std::string::npos);
  RemovePasswordCommand(t);
  EXPECT_FALSE(HasPassword(t));
}

TEST_F(TableTools, CopyAndPasteKeysMoveCellsAndReadOnlyRefusesThePaste) {
  OpenTable& t = People();
  App().blockMode = 1;
  App().blockAnchorRow = 0;
  App().blockAnchorColumn = 0;
  t.currentRow = 1;
  t.currentColumn = 1;
  HandleKey(kCtrlIns);
  EXPECT_EQ(ClipboardGet().value_or(""), "P1    \t  1\r\nP2    \t  2\r\n");
  App().blockMode = 0;
  t.currentRow = 2;
  t.currentColumn = 0;
  ToggleReadOnly(t);
  PasteBlockCommand(t);
  EXPECT_EQ(t.header.recordCount, 3u);
  ToggleReadOnly(t);
  PasteBlockCommand(t);
  EXPECT_EQ(Stored(t, 2), " P1      1");
  EXPECT_EQ(Stored(t, 3), " P2      2");
  // A line editor pastes the first line, in the screen's page.
  InstallClipboardPages();
  EditLine e = CreateEditLine(0, 0, 20, 20, "", 0x07);
  EXPECT_EQ(EditLineKey(e, kCtrlV), 1);
  EXPECT_EQ(e.text, "P1    ?  1");
}

TEST_F(TableTools, TheHexPanelOpensWithFourRowsAndAboutShowsTheVersion) {
  OpenTable& t = People();
  ToggleHexPanel(t);
  EXPECT_EQ(App().hexPaneRows, 4);
  ToggleHexPanel(t);
  EXPECT_EQ(App().hexPaneRows, 0);
  test::KeyScreens screens;
  backend().PushKey(kEnter);
  ShowAbout();
  EXPECT_TRUE(screens.First().Shows("ZELT for DOS"));
  EXPECT_TRUE(screens.First().Shows("version 2.99.02"));
  EXPECT_TRUE(screens.First().Shows("About"));
}

}  // namespace
}  // namespace zelt
