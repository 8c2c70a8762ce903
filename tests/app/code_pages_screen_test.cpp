// The screen and the keyboard follow the code pages of the current table: glyphs of its DOS
// page, frames that look the same on every page, typed letters as bytes of that page, case
// folding of its letters, and UTF-8 tables that are shown but never written.
#include <gtest/gtest.h>

#include <string>

#include "app/main_loop.h"
#include "app/slots.h"
#include "browse/view_harness.h"
#include "console/bios_keys.h"
#include "console/code_page.h"
#include "console/screen.h"
#include "export/code_page.h"
#include "expr/condition.h"
#include "table/records.h"

namespace zelt {
namespace {

constexpr uint16_t kCtrlTab = 0x9400;

class CodePagesOnScreen : public test::ViewTest {
 protected:
  void TearDown() override {
    SelectScreenCodePage(866);
    test::ViewTest::TearDown();
  }
  OpenTable& Table(const std::string& name, uint8_t mark, const std::string& text) {
    std::string path = dir_.File(name);
    test::WriteTestTable(path, {{"TEXT", 'C', 12}}, {{{text}}}, 0x03, mark);
    return Open(path);
  }
  // The whole screen as the terminal shows it, one line per row.
  static std::string ScreenUtf8() {
    std::string out;
    for (int y = 0; y < Console().rows; ++y) {
      for (int x = 0; x < Console().columns; ++x) out += ScreenGlyphs().Utf8(uint8_t(ScreenCell(x, y)));
      out += '\n';
    }
    return out;
  }
  static uint8_t Typed(char32_t c) { return uint8_t(CharKeyCode(c, 0, 0, ScreenGlyphs()) & 0xFF); }
};

TEST_F(CodePagesOnScreen, EachTableIsShownInItsOwnPageAndCtrlTabSwitches) {
  Table("catalan.dbf", 0x02, "vict\x95ria");                 // 850
  Table("russian.dbf", 0xC9, "\xCF\xF0\xE8\xE2\xE5\xF2");     // 1251
  Table("french.dbf", 0x03, "Caf\xE9 cr\xE8me");              // 1252
  Table("polish.dbf", 0x64, "\x9D\xA2" "d\xAB");               // 852
  SwitchTable(0);
  const char* expected[] = {"victòria", "Привет", "Café crème", "Łódź"};
  const int pages[] = {850, 866, 850, 852};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(expected[i]);
    Redraw();
    std::string screen = ScreenUtf8();
    EXPECT_NE(screen.find(expected[i]), std::string::npos) << screen;
    EXPECT_EQ(ScreenGlyphs().number(), pages[i]);
    // The main frame is drawn with the same pictures whatever the page.
    EXPECT_EQ(ScreenGlyphs().Utf8(uint8_t(ScreenCell(0, 1))), "╔");
    EXPECT_EQ(ScreenGlyphs().Utf8(uint8_t(ScreenCell(0, 5))), "║");
    HandleKey(kCtrlTab);
  }
  EXPECT_EQ(App().currentSlot, 0);
}

TEST_F(CodePagesOnScreen, AConfiguredScreenPageStaysFixed) {
  App().options.screenCodePage = 866;
  SelectScreenCodePage(866);
  Table("catalan.dbf", 0x02, "vict\x95ria");
  Table("french.dbf", 0x03, "Caf\xE9");
  SwitchTable(0);
  EXPECT_EQ(ScreenGlyphs().number(), 866);
}

TEST_F(CodePagesOnScreen, TypedLettersBecomeBytesOfTheCurrentPage) {
  Table("catalan.dbf", 0x02, "x");
  Table("polish.dbf", 0x64, "x");
  Table("russian.dbf", 0x65, "x");
  OpenTable& french = Table("french.dbf", 0x03, "x");
  SwitchTable(0);
  EXPECT_EQ(Typed(U'ò'), 0x95);
  EXPECT_EQ(Typed(U'ñ'), 0xA4);
  SwitchTable(1);
  EXPECT_EQ(Typed(U'ł'), 0x88);
  EXPECT_EQ(Typed(U'ż'), 0xBE);
  SwitchTable(2);
  EXPECT_EQ(Typed(U'й'), 0xA9);
  SwitchTable(3);
  uint8_t e = Typed(U'é');
  EXPECT_EQ(e, 0x82);  // on the 850 screen of a 1252 table ...
  TranslateToTable(french, &e, 1);
  EXPECT_EQ(e, 0xE9);  // ... and stored as 1252
}

TEST_F(CodePagesOnScreen, IgnoreCaseFoldsTheLettersOfThePage) {
  struct Case {
    uint8_t mark;
    std::string stored, condition;
  } cases[] = {
      {0x02, "vict\x95ria", "TEXT='VICT\xE3RIA'"},           // 850: ò / Ò
      {0x03, "caf\xE9", "TEXT='CAF\x90'"},                   // 1252 text, typed on the 850 screen
      {0x64, "\x88\xA2" "d\xAB", "TEXT='\x9D\xE0" "D\x8D'"},  // 852: łódź / ŁÓDŹ
      {0x65, "\xAC\xA8\xE0", "TEXT='\x8C\x88\x90'"},           // 866: мир / МИР
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(n);
    OpenTable& t = Table("s" + std::to_string(n++) + ".dbf", c.mark, c.stored);
    t.ignoreCase = 1;
    ASSERT_TRUE(ReadRecord(t, 0));
    EXPECT_EQ(EvaluateCondition(t, c.condition), '1');
    t.ignoreCase = 0;
    EXPECT_EQ(EvaluateCondition(t, c.condition), '0');
  }
}

TEST_F(CodePagesOnScreen, Utf8TablesAreShownButNeverWritten) {
  std::string path = dir_.File("utf8.dbf");
  test::WriteTestTable(path, {{"TEXT", 'C', 12}}, {{{"Caf\xC3\xA9 \xC3\xB2"}}});
  test::WriteFileBytes(dir_.File("utf8.cpg"), {'U', 'T', 'F', '-', '8'});
  const std::vector<uint8_t> before = test::ReadFileBytes(path);
  OpenTable& t = Open(path);
  EXPECT_TRUE(t.utf8Text);
  EXPECT_TRUE(t.readOnlyFile);
  FollowTableCodePage(t);  // as at start-up
  EXPECT_EQ(ScreenGlyphs().number(), 850);
  DrawAll();
  EXPECT_NE(ScreenUtf8().find("Café ò"), std::string::npos) << ScreenUtf8();
  ASSERT_TRUE(ReadRecord(t, 0));
  t.recordBuffer[1] = 'X';
  EXPECT_EQ(WriteRecord(t, 0), 0);  // refused, and the file stays as it was
  EXPECT_EQ(test::ReadFileBytes(path), before);
}

}  // namespace
}  // namespace zelt
