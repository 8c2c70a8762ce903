// Options (Alt+F1): the dialog's values go into the options, every open table takes them,
// the options group is saved (with the page for unmarked tables, never the one-run "/ro"),
// and a new page for unmarked tables decides such open tables again.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/config.h"
#include "app/main_loop.h"
#include "app/options_command.h"
#include "app/slots.h"
#include "app/table_commands.h"
#include "browse/view_harness.h"
#include "console/code_page.h"
#include "export/code_page.h"
#include "support/key_screens.h"
#include "table/field_value.h"
#include "table/records.h"

namespace zelt {
namespace {

constexpr KeyCode kAltF1 = 0x6800, kEnter = 0x1C0D, kEsc = 0x011B, kDown = 0x5000, kSpace = 0x3920,
                  kCtrlY = 0x1519;

std::string Ini() {
  std::ifstream in(ConfigurationPath(), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class OptionsCommandTest : public test::ViewTest {
 protected:
  void TearDown() override {
    SelectScreenCodePage(866);
    test::ViewTest::TearDown();
  }
  OpenTable& Table(const std::string& name, uint8_t mark, const std::string& text) {
    return Open(test::WriteTestTable(dir_.File(name), {{"TEXT", 'C', 12}, {"DAY", 'D', 8}},
                                     {{{text, "20021231"}}}, 0x03, mark));
  }
  // Index of a page in the dialog's drop-down list.
  static int PageEntry(const std::string& label) {
    const auto& items = DropDownList().items;
    for (size_t k = 0; k < items.size(); ++k)
      if (items[k].text == label) return int(k);
    return -1;
  }
};

TEST_F(OptionsCommandTest, DateFormatReachesEveryOpenTableAndIsSaved) {
  OpenTable& first = Table("a.dbf", 0x02, "one");
  OpenTable& second = Table("b.dbf", 0x02, "two");
  DrawAll();
  test::KeyScreens screens;
  // Focus: Browse, Fields, As is, Day-Month-Year, Month-Day-Year, Year-Month-Day.
  backend().PushKeys({kDown, kDown, kDown, kDown, kDown, kSpace, kEnter});
  HandleKey(kAltF1);
  EXPECT_EQ(backend().ScriptLeft(), 0u);
  EXPECT_TRUE(screens.First().Shows("Options"));
  EXPECT_TRUE(screens.First().Shows("Table page"));
  EXPECT_TRUE(screens.First().Shows("Don't retain pos."));
  EXPECT_EQ(App().options.dateFormat, 3);
  for (OpenTable* t : {&first, &second}) {
    EXPECT_EQ(t->dateFormat, 3);
    ReadRecord(*t, 0);
    EXPECT_STREQ(FieldText(*t, 1), "2002.12.31");
  }
  EXPECT_EQ(App().redrawFlags & kRedrawFrame, kRedrawFrame);
  EXPECT_NE(Ini().find("DateFormat=3\r\n"), std::string::npos);
  EXPECT_NE(Ini().find("TableCodePage=0\r\n"), std::string::npos);

  // Esc keeps everything.
  backend().PushKeys({kDown, kDown, kSpace, kEsc});
  HandleKey(kAltF1);
  EXPECT_EQ(App().options.dateFormat, 3);
}

TEST_F(OptionsCommandTest, TheOtherDateDelimiterIsTypedIntoItsLine) {
  OpenTable& t = Table("a.dbf", 0x02, "one");
  test::KeyScreens screens;
  // Focus: six radio buttons, then "Default", "Other" and the separator's line.
  backend().PushKeys({kDown, kDown, kDown, kDown, kDown, kDown, kDown, kSpace, kDown, kCtrlY, KeyCode('/'), kEnter});
  HandleKey(kAltF1);
  EXPECT_EQ(backend().ScriptLeft(), 0u);
  EXPECT_EQ(screens.First().Text(17, 26, 1), ".");  // the separator in force
  EXPECT_EQ(App().options.separator, 1);
  EXPECT_EQ(App().options.dateChar, '/');
  ReadRecord(t, 0);
  EXPECT_STREQ(FieldText(t, 1), "12/31/2002");
  EXPECT_NE(Ini().find("DateChar=/\r\n"), std::string::npos);
  // An empty line keeps the character.
  backend().PushKeys({kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kCtrlY, kEnter});
  HandleKey(kAltF1);
  EXPECT_EQ(App().options.dateChar, '/');
}

// "/ro" holds for one run: the options and Shift+F9 save the ReadOnly the file had.
TEST_F(OptionsCommandTest, TheReadOnlySwitchIsNeverSaved) {
  Table("a.dbf", 0x02, "one");
  App().readOnlySwitch = 1;  // as start-up leaves it after "/ro"
  App().options.readOnly = 1;
  EXPECT_TRUE(ReadOnlyRun());
  backend().PushKey(kEnter);
  HandleKey(kAltF1);
  EXPECT_NE(Ini().find("ReadOnly=0\r\n"), std::string::npos) << Ini();
  SaveSetup(*CurrentTable());
  EXPECT_NE(Ini().find("ReadOnly=0\r\n"), std::string::npos) << Ini();
  EXPECT_TRUE(ReadOnlyRun());
  // A ReadOnly the file had stays.
  App().configuredReadOnly = 1;
  SaveSetup(*CurrentTable());
  EXPECT_NE(Ini().find("ReadOnly=1\r\n"), std::string::npos) << Ini();
}

TEST_F(OptionsCommandTest, ThePageForUnmarkedTablesDecidesThemAgain) {
  OpenTable& unmarked = Table("unmarked.dbf", 0, "vict\x95ria");
  OpenTable& marked = Table("marked.dbf", 0x02, "vict\x95ria");  // 850 by its mark
  ASSERT_EQ(PairOf(unmarked).oemPage, 850);
  DialogTemplate t = OptionsDialogTemplate();
  EXPECT_EQ(t.controls[27].selected, PageEntry("Guess"));
  ASSERT_GE(PageEntry("852"), 0);
  t.controls[27].selected = PageEntry("852");
  TakeOptions(t);
  ReleaseDialog(t);
  EXPECT_EQ(App().options.tableCodePage, 852);
  EXPECT_EQ(PairOf(unmarked).oemPage, 852);
  EXPECT_EQ(PairOf(marked).oemPage, 850);
  EXPECT_EQ(ScreenGlyphs().number(), 850);  // the current table is the marked one
  // Case folding follows the new page: 852's small l with stroke becomes its capital.
  ASSERT_TRUE(unmarked.upperCaseHook);
  char letter[] = "\x88";
  unmarked.upperCaseHook(letter, 1);
  EXPECT_EQ(uint8_t(letter[0]), 0x9D);
  EXPECT_NE(Ini().find("TableCodePage=852\r\n"), std::string::npos);

  // Back to guessing.
  t = OptionsDialogTemplate();
  EXPECT_EQ(t.controls[27].selected, PageEntry("852"));
  t.controls[27].selected = PageEntry("Guess");
  TakeOptions(t);
  ReleaseDialog(t);
  EXPECT_EQ(PairOf(unmarked).oemPage, 850);
}

}  // namespace
}  // namespace zelt
