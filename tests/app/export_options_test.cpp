// The format options dialogs: each preset from the options and writing them back with its
// configuration section on "OK"; reached from the Export dialog's "Options" button and from
// the Field info window (Shift+F5, Shift+F8).
#include <gtest/gtest.h>

#include "app/export_options.h"
#include "app/main_loop.h"
#include "browse/view_harness.h"
#include "console/keyboard.h"
#include "export/structure_listing.h"

namespace zelt {
namespace {

constexpr KeyCode kCtrlF9 = 0x6600, kShiftF2 = 0x5500, kShiftF5 = 0x5800, kShiftF8 = 0x5B00, kEnter = 0x1C0D,
                  kEsc = 0x011B, kTab = 0x0F09, kSpace = 0x3920;

using test::ReadFileText;

class ExportOptions : public test::ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    App().options.txtVerDlm = '|';
    App().options.txtQuoteChar = '"';
    App().options.sqlQuoteChar = '"';
    App().options.dbfBlockSize = 256;
  }
  std::string Ini() { return ReadFileText(home_.File("zelt.ini")); }
};

TEST_F(ExportOptions, EachDialogStoresItsSettingsAndSavesItsSection) {
  ConfigOptions& o = App().options;
  struct Case {
    int format;
    const char* section;
    std::function<void(DialogTemplate&)> change;
    std::function<void()> check;
  };
  const Case cases[] = {
      {kExportText, "[ExportTXT]",
       [](DialogTemplate& t) {
         t.values = {3, 0, 1, 0};
         SetEditLineText(t.controls[8].edit, ";");
       },
       [&] {
         EXPECT_EQ(o.txtTrimText, 3);
         EXPECT_EQ(o.txtDelimiters, 0);
         EXPECT_EQ(o.txtQuoting, 1);
         EXPECT_EQ(o.txtQuoteChar, '\'');
         EXPECT_EQ(o.txtVerDlm, ';');
       }},
      {kExportFoxPro, "[ExportPRG]", [](DialogTemplate& t) { t.values = {2}; }, [&] { EXPECT_EQ(o.prgQuoteChar, 2); }},
      {kExportSql, "[ExportSQL]", [](DialogTemplate& t) { t.values = {1, 0}; },
       [&] {
         EXPECT_EQ(o.sqlSql2000, 1);
         EXPECT_EQ(o.sqlQuoteChar, '\'');
       }},
      {kExportHtml, "[ExportHTML]",
       [](DialogTemplate& t) {
         SetEditLineText(t.controls[0].edit, "<body>");
         SetEditLineText(t.controls[1].edit, "</body>");
       },
       [&] {
         EXPECT_EQ(o.htmlHeader, "<body>");
         EXPECT_EQ(o.htmlFooter, "</body>");
       }},
      {kExportTable, "[ExportDBF]",
       [](DialogTemplate& t) {
         t.values = {4};
         SetEditLineText(t.controls[5].edit, "x12");  // not a number: 0, as the source table
       },
       [&] {
         EXPECT_EQ(o.dbfMemoType, 4);
         EXPECT_EQ(o.dbfBlockSize, 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section);
    DialogTemplate t = FormatOptionsTemplate(c.format);
    ASSERT_FALSE(t.controls.empty());
    c.change(t);
    StoreFormatOptions(c.format, t);
    ReleaseDialog(t);
    c.check();
    EXPECT_NE(Ini().find(c.section), std::string::npos);
  }
  // The presets come back from the options.
  DialogTemplate t = FormatOptionsTemplate(kExportTable);
  EXPECT_EQ(t.values[0], 4);
  EXPECT_EQ(t.controls[5].edit.text, "0");
  ReleaseDialog(t);
  EXPECT_TRUE(FormatOptionsTemplate(kExportCsv).controls.empty());
}

TEST_F(ExportOptions, TheExportDialogsOptionsButtonOpensTheChosenFormatsDialog) {
  Open(test::WriteNumberedTable(dir_.File("n.dbf"), 2));
  // Format list -> Options; in TXT: Tab to "Trim left", Enter selects it, Enter is OK; Esc
  // leaves the Export dialog.
  backend().PushKeys({kTab, kEnter, kTab, kEnter, kEnter, kEsc});
  HandleKey(kCtrlF9);
  EXPECT_EQ(backend().ScriptLeft(), 0u);
  EXPECT_EQ(App().options.txtTrimText, 1);
  EXPECT_NE(Ini().find("TrimText=1"), std::string::npos);
  EXPECT_EQ(Ini().find("[Export]"), std::string::npos);  // the Export dialog was cancelled
}

TEST_F(ExportOptions, FieldInfoOpensTheSqlAndXmlOptions) {
  Open(test::WriteNumberedTable(dir_.File("n.dbf"), 2));
  // Shift+F5: Space checks "SQL 2000", Enter is OK; Shift+F8: the XML list, Enter; Esc.
  backend().PushKeys({kShiftF5, kSpace, kEnter, kShiftF8, kEnter, kEsc});
  HandleKey(kShiftF2);
  EXPECT_EQ(backend().ScriptLeft(), 0u);
  EXPECT_EQ(App().options.sqlSql2000, 1);
  EXPECT_NE(Ini().find("Sql2000=1"), std::string::npos);
}

}  // namespace
}  // namespace zelt
