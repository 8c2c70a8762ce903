// The options dialog. The page for tables that name none of their own (TableCodePage) sits in
// the bottom row beside the buttons; changing it decides the pages of such open tables again.
#include "app/options_command.h"

#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/config.h"
#include "app/slots.h"
#include "browse/key_bar_labels.h"
#include "browse/redraw_flags.h"
#include "export/code_page.h"
#include "export/table_code_page.h"

namespace zelt {

namespace {

constexpr int kOptionsDialog = 20;
constexpr int kDateCharLine = 8;  // the control index of the date separator's line

// The value indexes 0 to 13 and the ConfigOptions member each one edits.
constexpr int ConfigOptions::*kValueFields[] = {
    &ConfigOptions::startMode,   &ConfigOptions::dateFormat,  &ConfigOptions::separator,
    &ConfigOptions::alignment,   &ConfigOptions::oemAnsi,     &ConfigOptions::memo,
    &ConfigOptions::deleteDown,  &ConfigOptions::enterDown,   &ConfigOptions::scrollBars,
    &ConfigOptions::progressBar, &ConfigOptions::confirmation, &ConfigOptions::bakFiles,
    &ConfigOptions::aliases,     &ConfigOptions::dontKeepPos,
};

// Entry 0 of the page list is "Guess" (TableCodePage 0), then the known pages.
std::vector<int> PageChoices() {
  std::vector<int> pages = KnownCodePages();
  pages.insert(pages.begin(), 0);
  return pages;
}

int PageIndexOf(const ConfigOptions& o) {
  const std::vector<int> pages = PageChoices();
  for (size_t k = 0; k < pages.size(); ++k)
    if (pages[k] == o.tableCodePage) return int(k);
  return 0;  // a configured page the program cannot use counts as none
}

int PageListControl(const DialogTemplate& t) { return int(t.controls.size()) - 3; }

}  // namespace

DialogTemplate OptionsDialogTemplate() {
  const ConfigOptions& o = App().options;
  DialogTemplate t = DialogBox(4, 4, 75, 20, kOptionsDialog, "Options");
  t.decorations = {
      {6, 5, 28, 8, "Start mode"}, {6, 9, 28, 14, "Date format"}, {6, 15, 28, 18, "Date delimiter"},
      {29, 5, 48, 9, "Align"},     {29, 10, 48, 14, "Codepage"},  {29, 15, 48, 18, "Memo"},
      {49, 5, 73, 9, ".BAK files"}, {49, 10, 73, 18, ""},         {4, 19, 4, 19, "Table page"},
  };
  t.controls = {
      RadioControl(8, 6, "Browse", 0, 0),
      RadioControl(8, 7, "Fields", 0, 1),
      RadioControl(8, 10, "As is", 1, 0),
      RadioControl(8, 11, "Day-Month-Year", 1, 1),
      RadioControl(8, 12, "Month-Day-Year", 1, 2),
      RadioControl(8, 13, "Year-Month-Day", 1, 3),
      RadioControl(8, 16, "Default", 2, 0),
      RadioControl(8, 17, "Other", 2, 1),
      // kDateCharLine must stay the index of this line.
      EditControl(26, 17, 1, 1),
      RadioControl(31, 6, "None", 3, 0),
      RadioControl(31, 7, "Left", 3, 1),
      RadioControl(31, 8, "Right", 3, 2),
      RadioControl(31, 11, "Autodetect", 4, 0),
      RadioControl(31, 12, "OEM", 4, 1),
      RadioControl(31, 13, "Ansi", 4, 2),
      RadioControl(31, 16, "Text", 5, 0),
      RadioControl(31, 17, "As is", 5, 1),
      RadioControl(51, 6, "Off", 11, 0),
      RadioControl(51, 7, "Current directory", 11, 1),
      RadioControl(51, 8, "%TEMP% directory", 11, 2),
      CheckBoxControl(51, 11, "Delete moves down", 6),
      CheckBoxControl(51, 12, "Enter moves down", 7),
      CheckBoxControl(51, 13, "Scroll bars", 8),
      CheckBoxControl(51, 14, "Progress bar", 9),
      CheckBoxControl(51, 15, "Confirmation", 10),
      CheckBoxControl(51, 16, "Aliases mode", 12),
      CheckBoxControl(51, 17, "Don't retain pos.", 13),
      DropDownControl(17, 19, 5, PageIndexOf(o)),
      ButtonControl(22, 19, "OK", 1, 1),
      ButtonControl(42, 19, "Cancel", 0),
  };
  PrepareDialog(t);
  for (size_t k = 0; k < std::size(kValueFields); ++k) t.values[k] = o.*kValueFields[k];
  t.controls[kDateCharLine].edit.text = o.dateChar ? std::string(1, o.dateChar) : std::string();
  PickListSpec& list = DropDownList();
  list.items.clear();
  for (int page : PageChoices()) list.items.push_back(MenuItem{page ? std::to_string(page) : "Guess"});
  return t;
}

void TakeOptions(const DialogTemplate& t) {
  AppState& app = App();
  ConfigOptions& o = app.options;
  for (size_t k = 0; k < std::size(kValueFields); ++k) o.*kValueFields[k] = t.values[k];
  const std::string& dateChar = t.controls[kDateCharLine].edit.text;
  if (!dateChar.empty()) o.dateChar = dateChar[0];
  const int previousPage = o.tableCodePage;
  o.tableCodePage = PageChoices()[size_t(t.controls[size_t(PageListControl(t))].selected)];

  ShareToolkitOptions(o);
  for (int slot = 0; slot <= app.lastSlot; ++slot) {
    ApplyOptions(slot);
    if (o.tableCodePage != previousPage)
      RedecideUnmarkedCodePages(*app.slots[size_t(slot)], o.oemAnsi, o.tableCodePage);
  }
  if (OpenTable* current = CurrentTable()) {
    FollowTableCodePage(*current);
    app.keyBarLabels.text[kLabelTableText] = CodePageLabel(current->ansiText);
    app.lastShiftState = -1;
  }
  WriteConfigGroup(ConfigGroup::kOptions);
  app.reloadRecord = 1;
  app.redrawFlags |= kRedrawFrame;
}

void OptionsCommand(OpenTable&) {
  DialogTemplate t = OptionsDialogTemplate();
  if (RunDialog(t) > 0) TakeOptions(t);
  ReleaseDialog(t);
}

}  // namespace zelt
