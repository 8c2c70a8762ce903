// The six format options dialogs.
#include "app/export_options.h"

#include <cstdlib>
#include <string>

#include "app/app_state.h"
#include "app/config.h"
#include "app/user_dir.h"
#include "console/screen_text.h"
#include "export/structure_listing.h"

namespace zelt {

namespace {

constexpr int kSqlHelp = 41, kPrgHelp = 42, kTxtHelp = 43, kDbfHelp = 44, kHtmlXmlHelp = 45;
constexpr int kHtmlTextLength = 256;

// "OK" and "Cancel" on the second-last row.
void AddButtons(DialogTemplate& t) {
  t.controls.push_back(ButtonControl(22, t.bottom - 1, "OK", 1, 1));
  t.controls.push_back(ButtonControl(42, t.bottom - 1, "Cancel", -1));
}

int QuoteValue(char quote) { return quote == '"' ? 1 : 0; }
char QuoteOf(int value) { return value == 1 ? '"' : '\''; }

}  // namespace

DialogTemplate FormatOptionsTemplate(int format) {
  const ConfigOptions& o = App().options;
  DialogTemplate t;
  switch (format) {
    case kExportText:
      t = DialogBox(20, 7, 59, 17, kTxtHelp, "TXT");
      t.controls = {RadioControl(22, 9, "No trim", 0, 0),       RadioControl(22, 10, "Trim left", 0, 1),
                    RadioControl(22, 11, "Trim right", 0, 2),   RadioControl(22, 12, "All trim", 0, 3),
                    CheckBoxControl(22, 14, "Delimiter", 1),    CheckBoxControl(41, 9, "Quoting", 2),
                    RadioControl(41, 11, "Single quotes", 3, 0), RadioControl(41, 12, "Double quotes", 3, 1),
                    EditControl(41, 14, 1, 1)};
      break;
    case kExportClipper:
    case kExportFoxPro:
      t = DialogBox(20, 9, 59, 15, kPrgHelp, "PRG");
      t.controls = {RadioControl(22, 11, "Single quotes", 0, 0), RadioControl(22, 12, "Double quotes", 0, 1),
                    RadioControl(41, 11, "Square quotes", 0, 2)};
      break;
    case kExportSql:
      t = DialogBox(20, 9, 59, 15, kSqlHelp, "SQL");
      t.controls = {CheckBoxControl(22, 11, "SQL 2000", 0), RadioControl(41, 11, "Single quotes", 1, 0),
                    RadioControl(41, 12, "Double quotes", 1, 1)};
      break;
    case kExportHtml:
      t = DialogBox(10, 9, 69, 15, kHtmlXmlHelp, "HTML");
      t.decorations = {{10, 10, 10, 10, "Header"}, {10, 12, 10, 12, "Footer"}};
      t.controls = {EditControl(12, 11, 56, kHtmlTextLength), EditControl(12, 13, 56, kHtmlTextLength)};
      break;
    case kExportTable:
      t = DialogBox(20, 7, 59, 16, kDbfHelp, "DBF");
      t.decorations = {{20, 13, 20, 13, "Blocksize:"}};
      t.controls = {RadioControl(22, 9, "As is", 0, 0),   RadioControl(22, 10, "dBase III", 0, 1),
                    RadioControl(22, 11, "FoxPro", 0, 2), RadioControl(41, 10, "dBase IV", 0, 3),
                    RadioControl(41, 11, "Visual FoxPro", 0, 4), EditControl(41, 13, 6, 5)};
      break;
    case kExportXml: {
      t = DialogBox(10, 9, 69, 15, kHtmlXmlHelp, "XML");
      t.controls = {DropDownControl(12, 11, 56)};
      DropDownList().items.clear();
      for (const std::string& title : ListCodeTables()) DropDownList().items.push_back(MenuItem{title});
      break;
    }
    default:
      return t;
  }
  AddButtons(t);
  PrepareDialog(t);
  std::vector<int>& v = t.values;
  switch (format) {
    case kExportText:
      v[0] = o.txtTrimText;
      v[1] = o.txtDelimiters;
      v[2] = o.txtQuoting;
      v[3] = QuoteValue(o.txtQuoteChar);
      SetEditLineText(t.controls[8].edit, std::string(1, o.txtVerDlm));
      break;
    case kExportClipper:
    case kExportFoxPro: v[0] = o.prgQuoteChar; break;
    case kExportSql:
      v[0] = o.sqlSql2000;
      v[1] = QuoteValue(o.sqlQuoteChar);
      break;
    case kExportHtml:
      SetEditLineText(t.controls[0].edit, Utf8ToScreen(o.htmlHeader));
      SetEditLineText(t.controls[1].edit, Utf8ToScreen(o.htmlFooter));
      break;
    case kExportTable:
      v[0] = o.dbfMemoType;
      SetEditLineText(t.controls[5].edit, std::to_string(o.dbfBlockSize));
      break;
  }
  return t;
}

void StoreFormatOptions(int format, const DialogTemplate& t) {
  ConfigOptions& o = App().options;
  const std::vector<int>& v = t.values;
  switch (format) {
    case kExportText: {
      o.txtTrimText = v[0];
      o.txtDelimiters = v[1];
      o.txtQuoting = v[2];
      o.txtQuoteChar = QuoteOf(v[3]);
      const std::string& delimiter = t.controls[8].edit.text;
      if (!delimiter.empty()) o.txtVerDlm = delimiter[0];
      WriteConfigGroup(ConfigGroup::kTextExport);
      break;
    }
    case kExportClipper:
    case kExportFoxPro:
      o.prgQuoteChar = v[0];
      WriteConfigGroup(ConfigGroup::kProgramExport);
      break;
    case kExportSql:
      o.sqlSql2000 = v[0];
      o.sqlQuoteChar = QuoteOf(v[1]);
      WriteConfigGroup(ConfigGroup::kSqlExport);
      break;
    case kExportHtml:
      o.htmlHeader = ScreenToUtf8(t.controls[0].edit.text);
      o.htmlFooter = ScreenToUtf8(t.controls[1].edit.text);
      WriteConfigGroup(ConfigGroup::kHtmlExport);
      break;
    case kExportTable:
      o.dbfMemoType = v[0];
      o.dbfBlockSize = std::atoi(t.controls[5].edit.text.c_str());
      WriteConfigGroup(ConfigGroup::kTableExport);
      break;
    default: break;  // XML: the choice is not kept
  }
}

int ExportFormatOptions(int format) {
  DialogTemplate t = FormatOptionsTemplate(format);
  if (t.controls.empty()) return 0;
  const int confirmed = RunDialog(t) == 1 ? 1 : 0;
  if (confirmed) StoreFormatOptions(format, t);
  ReleaseDialog(t);
  return confirmed;
}

}  // namespace zelt
