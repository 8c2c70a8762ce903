// The Field info window and its structure listings.
#include "app/field_info.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/export_options.h"
#include "app/slots.h"
#include "browse/key_bar_labels.h"
#include "browse/redraw_flags.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "export/code_page.h"
#include "export/structure_listing.h"
#include "table/file_io.h"
#include "table/header_repair.h"
#include "table/table_file.h"
#include "ui/edit_line.h"
#include "ui/file_name_prompt.h"
#include "ui/message_box.h"

namespace zelt {

namespace {

constexpr int kFieldInfoContext = 40;
constexpr int kAliasWidth = 32;
constexpr int kAliasLength = 31;

constexpr KeyCode kKeyShiftF5 = 0x5800, kKeyShiftF8 = 0x5B00;

using Alias = std::array<char, 32>;

std::string AliasText(const Alias& a) { return std::string(a.data(), strnlen(a.data(), a.size())); }
void SetAlias(Alias& a, const std::string& text) {
  a.fill('\0');
  std::memcpy(a.data(), text.data(), std::min(text.size(), a.size() - 1));
}

struct FieldInfo {
  OpenTable& table;
  std::vector<Alias> aliases;  // the working copy, in the screen's code page
  int left = 0, top = 3, right = 0, bottom = 0;
  int rows = 0;     // field rows shown
  int current = 0;  // field index
  int first = 0;    // first field shown
  EditLine editor;

  explicit FieldInfo(OpenTable& t) : table(t) {}

  std::string Row(int i) const {
    char line[128];
    const std::string name = ListedFieldName(table, i);
    const std::string type = TypeName(table, i);
    const std::string alias = AliasText(aliases[size_t(i)]);
    if (IsNumericField(table, i))
      std::snprintf(line, sizeof line, "%3d %-10s %-10s %5d %3d %-32s", (i + 1) % 1000, name.c_str(), type.c_str(),
                    FieldWidthByte(table, i), FieldDecimals(table, i), alias.c_str());
    else
      std::snprintf(line, sizeof line, "%3d %-10s %-10s %5d     %-32s", (i + 1) % 1000, name.c_str(), type.c_str(),
                    FieldWidth(table, i), alias.c_str());
    return line;
  }

  void Draw() {
    const ColorScheme& cs = Console().colors;
    DrawBox(left, top, right, bottom, cs.DialogText, Console().frames.Single, 1);
    PutCentred(top, "Field info", cs.DialogFrame);
    PutText(left + 1, top + 1, "  # Name       Type       Width Dec Alias", cs.DialogText);
    PutRun(left + 1, top + 2, 68, Console().frames.HorlineSingle, cs.DialogText);
    DrawRows();
  }

  void DrawRows() {
    const ColorScheme& cs = Console().colors;
    for (int r = 0; r < rows; ++r) {
      const int i = first + r;
      FillSpaces(left + 1, 6 + r, right - left - 1, cs.DialogText);
      if (i < table.fieldCount) PutTextN(left + 1, 6 + r, Row(i), cs.DialogText, right - left - 1);
    }
  }

  void PlaceEditor() {
    editor = CreateEditLine(left + 37, 6 + current - first, kAliasWidth, kAliasLength,
                            AliasText(aliases[size_t(current)]), Console().colors.DialogEdit);
  }

  void StoreEditor() { SetAlias(aliases[size_t(current)], editor.text); }

  // Moves the current row to `target` (clamped), keeping it in view.
  void MoveTo(int target) {
    target = std::clamp(target, 0, std::max(0, table.fieldCount - 1));
    if (target == current) return;
    StoreEditor();
    current = target;
    if (current < first) first = current;
    if (current >= first + rows) first = current - rows + 1;
    DrawRows();
    PlaceEditor();
  }
};

void SetTitleLabel() {
  App().keyBarLabels.text[kLabelTitles] = CodePageLabel(App().headerAnsi);
  App().lastShiftState = -1;
}

}  // namespace

int FieldInfoWindow(OpenTable& table) {
  FieldInfo w(table);
  const int savedAnsi = App().headerAnsi;
  w.aliases.assign(table.aliases.begin(), table.aliases.end());
  if (savedAnsi)
    for (Alias& a : w.aliases) AnsiToOem(reinterpret_cast<const uint8_t*>(a.data()), reinterpret_cast<uint8_t*>(a.data()), a.size());
  const int width = Console().columns, height = Console().rows;
  w.left = width / 2 - 35;
  w.right = width / 2 + 34;
  w.bottom = height - 4;
  w.rows = std::max(1, height - 10);

  ScreenCopy saved = SaveScreen();
  const int cursor = GetCursorPos();
  w.Draw();
  w.PlaceEditor();
  int result = 0;
  for (;;) {
    if (table.fieldCount > 0) ShowEditLine(w.editor);
    const KeyCode key = WaitKey(kFieldInfoContext, StandardIdleRoutine());
    const int page = height - 6;
    if (KeyChar(key) == 0x0D) {
      if (table.fieldCount > 0) w.StoreEditor();
      std::copy(w.aliases.begin(), w.aliases.end(), table.aliases.begin());
      result = 1;
      break;
    }
    if (KeyChar(key) == 0x1B || key == kKeyF10) {
      App().headerAnsi = savedAnsi;
      SetTitleLabel();
      break;
    }
    if (key >= kKeyF2 && key <= kKeyF9) {
      if (table.fieldCount > 0) w.StoreEditor();
      StructureListingCommand(table, (key >> 8) - (kKeyF2 >> 8));
    } else if (key == kKeyShiftF5 || key == kKeyShiftF8) {
      ExportFormatOptions(key == kKeyShiftF5 ? kExportSql : kExportXml);
    } else if (key == kKeyF12) {
      App().headerAnsi = !App().headerAnsi;
      SetTitleLabel();
    } else if (key == kKeyUp) {
      w.MoveTo(w.current - 1);
    } else if (key == kKeyDown) {
      w.MoveTo(w.current + 1);
    } else if (key == kKeyPgUp) {
      w.MoveTo(w.current - page);
    } else if (key == kKeyPgDn) {
      w.MoveTo(w.current + page);
    } else if (key == kKeyCtrlHome || key == kKeyCtrlPgUp) {
      w.MoveTo(0);
    } else if (key == kKeyCtrlEnd || key == kKeyCtrlPgDn) {
      w.MoveTo(table.fieldCount - 1);
    } else if (table.fieldCount > 0) {
      EditLineKey(w.editor, key);
    }
  }
  RestoreScreen(std::move(saved));
  SetCursorPos(cursor % 256, cursor / 256);
  return result;
}

void FieldInfoCommand(OpenTable& table) {
  if (FieldInfoWindow(table) != 1) return;
  const bool any = std::any_of(table.aliases.begin(), table.aliases.begin() + table.fieldCount,
                               [](const Alias& a) { return a[0] != '\0'; });
  if (any && App().headerAnsi) {
    for (Alias& a : table.aliases)
      OemToAnsi(reinterpret_cast<const uint8_t*>(a.data()), reinterpret_cast<uint8_t*>(a.data()), a.size());
    SetTitleLabel();
  }
  if (!StoreOrRemoveAliases(table)) MessageBox("Cannot write the alias file", "Error", "OK", 1, 100);
  if (table.useAliases) App().redrawFlags |= kRedrawView;
}

void StructureListingCommand(OpenTable& table, int format) {
  if (format < 0 || format > kExportMiva) return;
  const char* extension = format == kExportMiva ? ".txt" : kExportExtensions[format];
  std::optional<std::string> name = FileNamePrompt(extension);
  if (!name) return;
  // An open table is refused before any question; the table listing replaces its file, the
  // text listings add to theirs.
  if (IsProtectedOutput(table, *name, IsOpenTablePath)) {
    MessageBox("The file is an open table or its memo file", "Error", "OK", 1, 100);
    return;
  }
  if (format == kExportTable && FileExists(*name) &&
      MessageBox("Do you wish to overwrite the existing file?", "Attention", "OK\nCancel", 0, 1) != 0)
    return;
  if (!WriteStructureListing(table, format, *name, App().options.sqlSql2000 != 0, IsOpenTablePath))
    MessageBox("Cannot open file", "Error", "OK", 1, 100);
}

}  // namespace zelt
