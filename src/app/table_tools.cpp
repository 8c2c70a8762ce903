// Database information, append from and encoding: the dialogs over the engines of table/ and
// export/. A password lives only in the dialog's edit lines and the cipher hooks: the dialogs
// keep no history, and the edit lines are masked (a masked line gives nothing to the clipboard).
#include "app/table_tools.h"

#include <cstdio>
#include <string>

#include "app/app_state.h"
#include "app/block_commands.h"
#include "app/config.h"
#include "app/slots.h"
#include "browse/commit_edit.h"
#include "browse/layout.h"
#include "browse/redraw_flags.h"
#include "console/screen.h"
#include "console/screen_text.h"
#include "export/append_from.h"
#include "export/structure_listing.h"
#include "table/cipher.h"
#include "table/filter.h"
#include "table/table_info.h"
#include "ui/dialog.h"
#include "ui/file_name_prompt.h"
#include "ui/message_box.h"
#include "ui/progress.h"

namespace zelt {

namespace {

constexpr int kErrorHelp = 100;

void ShowError(const std::string& text) { MessageBox(text, "Error", "OK", 1, kErrorHelp); }

// Clears the texts of a dialog's edit lines in place before they are freed.
void WipeEditTexts(DialogTemplate& t) {
  for (DialogControl& c : t.controls)
    if (c.kind == kDialogEdit) std::fill(c.edit.text.begin(), c.edit.text.end(), '\0');
}

// Steps the progress window to `done` of `total` over 100 steps.
class PercentProgress {
 public:
  explicit PercentProgress(int64_t total) : total_(total) { ProgressStart(100); }
  ~PercentProgress() { ProgressEnd(); }
  void To(int64_t done) {
    const int64_t percent = total_ > 0 ? done * 100 / total_ : 100;
    for (; shown_ < percent && shown_ < 100; ++shown_) ProgressTick();
  }

 private:
  int64_t total_;
  int64_t shown_ = 0;
};

}  // namespace

// --- database information ---

void DatabaseInfoCommand(OpenTable& table) {
  static constexpr const char* kLabels[] = {"File:",          "Type:",         "Last updated:", "File    size:",
                                            "Header  size:",  "Record  size:", "Record count:", "Fields count:",
                                            "Memo-fields:",   "Memo-file:",    "Memo-file size:", "Blocksize:"};
  DialogTemplate t = DialogBox(4, 4, 75, 18, kDatabaseInfoDialog, "Database info");
  for (int i = 0; i < 12; ++i) t.decorations.push_back({4, 5 + i, 4, 5 + i, kLabels[i]});
  t.controls = {ButtonControl(22, 17, "Copy", 1, 1), ButtonControl(42, 17, "Cancel", 0)};
  PrepareDialog(t);
  std::string report;
  const auto refresh = [&](DialogTemplate& d) {
    const std::vector<InfoItem> items = DatabaseInfoItems(table);
    const int right = d.right - 1 + d.dx;
    const size_t width = size_t(d.right - d.left - 25);
    for (size_t i = 0; i < items.size(); ++i) {
      std::string value = items[i].value;
      if (i == 0 || i == 9) value = ShortenedPath(value, width);
      value = Utf8ToScreen(value);
      PutText(right - int(value.size()) + 1, d.top + 1 + int(i) + d.dy, value, Console().colors.DialogText);
    }
    report = DatabaseInfoReport(items);
  };
  const int result = RunDialog(t, refresh);
  ReleaseDialog(t);
  if (result != 1 || report.empty()) return;
  const std::optional<std::string> name = FileNamePrompt(".txt");
  if (!name) return;
  // The report is text: it is never appended to a table (or a memo file) that is open.
  if (IsProtectedOutput(table, *name, IsOpenTablePath)) {
    ShowError("The file is an open table or its memo file");
    return;
  }
  AppendTextToFile(*name, report);  // a file that cannot be opened is skipped, as a cancel would be
}

// --- append from ---

void AppendFromCommand(OpenTable& table) {
  if (TableIsReadOnly(table) || !CommitEdit(table, true)) return;
  ConfigOptions& o = App().options;
  DialogTemplate t = DialogBox(4, 8, 75, 16, kAppendFromDialog, "Append from");
  t.decorations = {{4, 9, 4, 9, "Filename"}, {6, 11, 73, 14, "Options for TXT-files"}};
  t.controls = {EditControl(6, 10, 68, 256),       RadioControl(8, 12, "Delimited with", 0, 0),
                RadioControl(8, 13, "SDF", 0, 1),  EditControl(30, 12, 10, 10),
                CheckBoxControl(42, 12, "Ignore blank characters", 1),
                ButtonControl(22, 15, "OK", 1, 1), ButtonControl(42, 15, "Cancel", 0)};
  PrepareDialog(t);
  SetEditLineText(t.controls[0].edit, Utf8ToScreen(o.appendFilename));
  SetEditLineText(t.controls[3].edit, o.appendChars);
  t.values[0] = o.appendSdf ? 1 : 0;
  t.values[1] = o.appendNoBlank;
  const int result = RunDialog(t);
  const std::string name = ScreenToUtf8(t.controls[0].edit.text);
  const std::string delimiters = t.controls[3].edit.text;
  const int sdf = t.values[0], noBlank = t.values[1];
  ReleaseDialog(t);
  if (result != 1 || name.empty() || delimiters.empty()) return;
  o.appendFilename = name;
  o.appendChars = delimiters;
  o.appendSdf = sdf;
  o.appendNoBlank = noBlank;
  WriteConfigGroup(ConfigGroup::kAppendFrom);

  AppendResult r;
  ProgressStart(0);
  if (IsTableFileName(name)) {
    r = AppendFromTable(table, name, [](int64_t) { ProgressTick(); });
  } else {
    AppendFromSettings settings;
    settings.delimiters = delimiters;
    settings.sdf = sdf != 0;
    settings.ignoreBlanks = noBlank != 0;
    for (int p = 0; p < ColumnCount(table); ++p) settings.columns.push_back(FieldAtPosition(table, p));
    r = AppendFromText(table, name, settings, [](int64_t) { ProgressTick(); });
  }
  ProgressEnd();
  App().redrawFlags |= kRedrawRows;
  const std::string message = AppendResultMessage(r);
  if (message.empty()) return;
  if (r.status == AppendStatus::kDone) MessageBox(message, "Append from", "OK", 0, kAppendFromDialog);
  else ShowError(message);
}

// --- encoding ---

namespace {

// Runs a password dialog: with `confirm` the two-line one (25), else the one-line one (26).
// The password typed, or nothing (cancelled, empty, or the two entries differ, which is told).
std::optional<std::string> AskPassword(bool confirm) {
  DialogTemplate t = confirm ? DialogBox(17, 8, 62, 14, kEncodingConfirmDialog, "Encoding")
                             : DialogBox(17, 8, 62, 13, kEncodingDialog, "Encoding");
  t.decorations = {{17, 10, 17, 10, "Enter password"}};
  t.controls = {EditControl(40, 10, 21, int(kMaxPasswordLength))};
  if (confirm) {
    t.decorations.push_back({17, 11, 17, 11, "Re-enter password"});
    t.controls.push_back(EditControl(40, 11, 21, int(kMaxPasswordLength)));
  }
  const int buttons = confirm ? 13 : 12;
  t.controls.push_back(ButtonControl(22, buttons, "OK", 1, 1));
  t.controls.push_back(ButtonControl(42, buttons, "Cancel", 0));
  PrepareDialog(t);
  for (DialogControl& c : t.controls)
    if (c.kind == kDialogEdit) c.edit.mode |= kEditMasked;
  const int result = RunDialog(t);
  std::optional<std::string> password;
  if (result == 1 && !t.controls[0].edit.text.empty()) {
    if (confirm && t.controls[0].edit.text != t.controls[1].edit.text) {
      MessageBox("Password is not confirmed.", "Error", "OK", 1, kErrorHelp);
    } else {
      password = t.controls[0].edit.text;
    }
  }
  WipeEditTexts(t);
  ReleaseDialog(t);
  return password;
}

void Wipe(std::optional<std::string>& password) {
  if (password) std::fill(password->begin(), password->end(), '\0');
}

}  // namespace

void EncodeCommand(OpenTable& table, bool decode) {
  if (TableIsReadOnly(table) || !CommitEdit(table, true)) return;
  std::optional<std::string> password = AskPassword(true);
  if (!password) return;
  // A wrong password, or a table encoded already, is caught before a record changes: a
  // decoded deletion mark is " " or "*".
  const int64_t foreign = RecordsWithForeignMarks(table, decode ? *password : std::string());
  if (foreign < 0) {
    ShowError("Cannot read the table.");
    Wipe(password);
    return;
  }
  if (foreign > 0) {
    const char* question = decode ? "The password does not fit this table. Use it anyway?"
                                  : "The table looks encoded already. Encode it again?";
    if (MessageBox(question, "Encoding", "OK\nCancel", 256, kEncodingConfirmDialog) != 0) {
      Wipe(password);
      return;
    }
  }
  ClearFilter(table);
  ClearPassword(table);
  WalkResult result;
  {
    PercentProgress progress(table.header.recordCount);
    result = EncodeTableRecords(table, *password, [&](int64_t done) { progress.To(done); });
  }
  if (!decode) SetPassword(table, *password);  // the table stays readable in this run
  Wipe(password);
  App().redrawFlags |= kRedrawRows;
  if (!result.ok) {
    char text[64];
    std::snprintf(text, sizeof text, "Cannot write record %lld.",
                  static_cast<long long>(result.failedRecord) + 1);
    ShowError(text);
  }
}

void DefinePasswordCommand(OpenTable& table) {
  std::optional<std::string> password = AskPassword(false);
  if (!password) return;
  SetPassword(table, *password);
  Wipe(password);
  App().redrawFlags |= kRedrawRows;
}

void RemovePasswordCommand(OpenTable& table) {
  ClearPassword(table);
  App().redrawFlags |= kRedrawRows;
}

}  // namespace zelt
