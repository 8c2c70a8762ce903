// The Export dialog and the shared run of an interactive export.
#include "app/export_dialog.h"

#include <algorithm>

#include "app/app_state.h"
#include "app/config.h"
#include "app/export_options.h"
#include "app/export_settings.h"
#include "app/slots.h"
#include "console/screen_text.h"
#include "table/file_io.h"
#include "table/record_list.h"
#include "table/records.h"
#include "ui/edit_text_file.h"
#include "ui/file_name_prompt.h"
#include "ui/message_box.h"
#include "ui/progress.h"

namespace zelt {

namespace {

constexpr int kExportDialog = 39;
constexpr int kOverwriteHelp = 1;
constexpr int kErrorHelp = 100;
constexpr int kListLength = 512;

// Controls of the Export dialog.
enum : int {
  kFormatList = 0,
  kOptionsButton = 1,
  kFileNameLine = 2,
  kRecordListLine = 8,
  kOkButton = 22,
};
// Value slots of its check boxes and radio groups.
enum : int {
  kExistingValue = 0,
  kRangeValue,
  kStructureValue,
  kHeaderValue,
  kDeletedValue,
  kBlankValue,
  kMemoValue,
  kMarkValue,
  kNumbersValue,
  kPageValue,
  kDetailValue,
  kShowValue,
  kValueCount,
};

// The Format list: its entry 7 stands for format 8.
const char* const kFormatEntries[] = {
    "&Text file (*.txt)", "&Clipper file (*.prg)", "&FoxPro file (*.prg)", "&SQL file (*.sql)",
    "&HTML file (*.htm)", "&DBF file (*.dbf)",     "&XML file (*.xml)",    "CS&V file (*.csv)",
};
int FormatOfEntry(int entry) { return entry == 7 ? kExportCsv : entry; }
int EntryOfFormat(int format) { return format == kExportCsv ? 7 : (format >= 0 && format < 7 ? format : 0); }

const char* FailureText(ExportResult result) {
  switch (result) {
    case ExportResult::kCannotOpen: return "Cannot open file";
    case ExportResult::kOpenTable: return "The file is an open table or its memo file";
    case ExportResult::kNotATable: return "The file is not a table";
    case ExportResult::kBadBlockSize: return "Memo block size above 65535";
    case ExportResult::kNotAppendable: return "The file is not an XML export to add to";
    default: return "Cannot write file";
  }
}

void FillFormatList() {
  PickListSpec& list = DropDownList();
  list.items.clear();
  for (const char* entry : kFormatEntries) list.items.push_back(MenuItem{entry});
}

}  // namespace

DialogTemplate ExportDialogTemplate(const std::vector<int32_t>& selection) {
  const ConfigOptions& o = App().options;
  DialogTemplate t = DialogBox(4, 2, 75, 23, kExportDialog, "Export");
  // The code page group has a second row for "UTF-8"; the boxes below it move down one row.
  t.decorations = {
      {4, 3, 4, 3, "Format"},          {4, 5, 4, 5, "Filename"},      {6, 7, 39, 10, "Existing file"},
      {6, 11, 39, 17, "Records"},      {6, 18, 73, 21, "Bands"},      {40, 7, 73, 13, "Options"},
      {40, 14, 73, 17, "Codepage"},
  };
  std::string listText;
  SelectionText(selection, listText);
  const int listLength = std::max<int>(kListLength, int(listText.size()));
  t.controls = {
      DropDownControl(6, 4, 48, EntryOfFormat(o.exportType)),
      ButtonControl(58, 4, "Options", 0),  // its action is set where the template stays put
      EditControl(6, 6, 68, 256),
      RadioControl(8, 8, "Append", kExistingValue, 0),
      RadioControl(8, 9, "Overwrite", kExistingValue, 1),
      RadioControl(8, 12, "All", kRangeValue, 0),
      RadioControl(8, 13, "Current", kRangeValue, 1),
      RadioControl(8, 14, "Following", kRangeValue, 2),
      EditControl(8, 15, 30, listLength),
      CheckBoxControl(8, 19, "Structure", kStructureValue),
      CheckBoxControl(8, 20, "Column headers", kHeaderValue),
      CheckBoxControl(42, 8, "Copy deleted records", kDeletedValue),
      CheckBoxControl(42, 9, "Copy blank records", kBlankValue),
      CheckBoxControl(42, 10, "Memo as text", kMemoValue),
      CheckBoxControl(42, 11, "Mark of deleting", kMarkValue),
      CheckBoxControl(42, 12, "Records numbers", kNumbersValue),
      RadioControl(42, 15, "As is", kPageValue, kPageAsIs),
      RadioControl(53, 15, "Ansi", kPageValue, kPageAnsi),
      RadioControl(65, 15, "OEM", kPageValue, kPageOem),
      RadioControl(42, 16, "UTF-8", kPageValue, kPageUtf8),
      CheckBoxControl(42, 19, "Detail", kDetailValue),
      CheckBoxControl(42, 20, "Show resulting file", kShowValue),
      ButtonControl(22, 22, "OK", 1, 1),
      ButtonControl(42, 22, "Cancel", -1),
  };
  PrepareDialog(t);
  std::vector<int>& v = t.values;
  v.resize(kValueCount);
  v[kExistingValue] = o.exportOverwrite ? 1 : 0;
  v[kRangeValue] = o.exportRecords;
  v[kStructureValue] = o.exportStructure;
  v[kHeaderValue] = o.exportHeader;
  v[kDeletedValue] = o.exportCopyDeleted;
  v[kBlankValue] = o.exportCopyBlank;
  v[kMemoValue] = o.exportMemoAsText;
  v[kMarkValue] = o.exportDeleteMark;
  v[kNumbersValue] = o.exportNumeration;
  v[kPageValue] = o.exportCodepage;
  v[kDetailValue] = o.exportDetail;
  v[kShowValue] = o.exportShowFile;
  if (!o.exportFilename.empty()) SetEditLineText(t.controls[kFileNameLine].edit, Utf8ToScreen(o.exportFilename));
  if (!listText.empty()) {
    v[kRangeValue] = 2;
    SetEditLineText(t.controls[kRecordListLine].edit, listText);
  } else {
    SetEditLineText(t.controls[kRecordListLine].edit, App().exportList);
  }
  return t;
}

void ExportDialogRefresh(DialogTemplate& t) {
  const std::vector<int>& v = t.values;
  const bool following = v[kRangeValue] == 2;
  t.controls[kRecordListLine].disabled = following ? 0 : 1;
  const bool anyBand = v[kStructureValue] || v[kHeaderValue] || v[kDetailValue] || v[kShowValue];
  const bool ready = !t.controls[kFileNameLine].edit.text.empty() &&
                     (!following || !t.controls[kRecordListLine].edit.text.empty()) && anyBand;
  t.controls[kOkButton].disabled = ready ? 0 : 1;
}

bool ExportAndShow(OpenTable& table, ExportSettings settings, bool showResult) {
  settings.isOpenTable = IsOpenTablePath;
  // An open table is refused before any question about replacing it.
  if (IsProtectedOutput(table, settings.fileName, settings.isOpenTable)) {
    MessageBox(FailureText(ExportResult::kOpenTable), "Error", "OK", 1, kErrorHelp);
    return false;
  }
  if (settings.existingFileMode == 1 && FileExists(settings.fileName) &&
      MessageBox("Do you wish to overwrite the existing file?", "Attention", "OK\nCancel", 0, kOverwriteHelp) != 0)
    return false;
  ProgressStart(settings.recordRange == 0 ? VisibleCount(table) : 0);
  settings.onRow = [] { ProgressTick(); };
  const ExportResult result = RunExport(table, settings);
  ProgressEnd();
  if (result != ExportResult::kDone) {
    MessageBox(FailureText(result), "Error", "OK", 1, kErrorHelp);
    return false;
  }
  if (!showResult) return true;
  if (settings.format == kExportTable) OpenTableByName(settings.fileName);
  else if (settings.format != kExportMiva) EditTextFile(settings.fileName, kTextEditorContext, Utf8ToScreen(settings.fileName), 0);
  return true;
}

void ExportCommand(OpenTable& table) {
  FillFormatList();
  DialogTemplate t = ExportDialogTemplate(App().selectionList);
  t.controls[kOptionsButton].action = [&t](int) {
    ExportFormatOptions(FormatOfEntry(t.controls[kFormatList].selected));
    FillFormatList();  // the XML options list the code tables in the same drop-down
  };
  const int chosen = RunDialog(t, ExportDialogRefresh);
  App().exportList = t.controls[kRecordListLine].edit.text;
  if (chosen != 1) {
    ReleaseDialog(t);
    return;
  }
  ConfigOptions& o = App().options;
  const std::vector<int>& v = t.values;
  o.exportType = FormatOfEntry(t.controls[kFormatList].selected);
  o.exportOverwrite = v[kExistingValue];
  o.exportRecords = v[kRangeValue];
  o.exportStructure = v[kStructureValue];
  o.exportHeader = v[kHeaderValue];
  o.exportCopyDeleted = v[kDeletedValue];
  o.exportCopyBlank = v[kBlankValue];
  o.exportMemoAsText = v[kMemoValue];
  o.exportDeleteMark = v[kMarkValue];
  o.exportNumeration = v[kNumbersValue];
  o.exportCodepage = v[kPageValue];
  o.exportDetail = v[kDetailValue];
  o.exportShowFile = v[kShowValue];
  o.exportFilename = AddDefaultExtension(ScreenToUtf8(t.controls[kFileNameLine].edit.text), o.exportType);
  const std::string list = t.controls[kRecordListLine].edit.text;
  ReleaseDialog(t);
  WriteConfigGroup(ConfigGroup::kExport);

  ExportSettings settings = ExportSettingsFromOptions(o);
  settings.recordList = list;
  ExportAndShow(table, settings, o.exportShowFile != 0);
}

void QuickExport(OpenTable& table, int format) {
  if (format < 0 || format >= kExportFormatCount) return;
  std::optional<std::string> name = FileNamePrompt(kExportExtensions[format]);
  if (!name) return;
  // The format options apply; the remembered Export settings do not.
  ExportSettings settings = ExportSettingsFromOptions(App().options);
  settings.format = format;
  settings.recordRange = 0;
  settings.existingFileMode = 1;
  settings.copyDeleted = settings.copyBlank = settings.memoAsText = 1;
  settings.markDeleted = settings.recordNumbers = 0;
  settings.codePage = kPageAsIs;
  settings.structureBand = settings.columnHeaderBand = 0;
  settings.detailBand = 1;
  settings.fileName = *name;
  ExportAndShow(table, settings, true);
}

namespace {

constexpr MenuRow kSaveAsRows[] = {
    {"&Text file (*.txt)", [](OpenTable& t) { QuickExport(t, kExportText); }},
    {"&PRG file (*.prg)", [](OpenTable& t) { QuickExport(t, kExportClipper); }},
    {"&SQL file (*.sql)", [](OpenTable& t) { QuickExport(t, kExportSql); }},
    {"&HTML file (*.htm)", [](OpenTable& t) { QuickExport(t, kExportHtml); }},
    {"&DBF file (*.dbf)", [](OpenTable& t) { QuickExport(t, kExportTable); }},
    {"&XML file (*.xml)", [](OpenTable& t) { QuickExport(t, kExportXml); }},
    {"CS&V file (*.csv)", [](OpenTable& t) { QuickExport(t, kExportCsv); }},
};
constexpr MenuTable kSaveAs{2, 9, kSaveAsRows};

}  // namespace

const MenuTable& SaveAsMenu() { return kSaveAs; }

}  // namespace zelt
