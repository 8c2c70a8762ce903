// The one-line dialogs: a box without a title, a label and one edit line; Enter ends a dialog
// of a single control with OK.
#include "ui/file_name_prompt.h"

#include "console/screen_text.h"
#include "ui/dialog.h"

namespace zelt {

namespace {

constexpr int kPatternDialog = 51;
constexpr int kFileNameDialog = 57;
constexpr int kNameLength = 4095;  // what a Linux path may hold

DialogTemplate LinePromptTemplate(int id, const char* label) {
  DialogTemplate t;
  t.left = 14;
  t.top = 10;
  t.right = 65;
  t.bottom = 14;
  t.id = id;
  t.decorations = {DialogDecoration{15, 11, 15, 11, label}};
  t.controls = {EditControl(17, 12, 46, kNameLength)};
  return t;
}

std::optional<std::string> RunLinePrompt(int id, const char* label, std::string_view initial, bool started) {
  DialogTemplate t = LinePromptTemplate(id, label);
  PrepareDialog(t);
  EditLine& edit = t.controls[0].edit;
  SetEditLineText(edit, initial);
  if (started) edit.mode |= kEditStarted;
  std::optional<std::string> text;
  if (RunDialog(t) != 0) text = t.controls[0].edit.text;
  ReleaseDialog(t);
  return text;
}

}  // namespace

std::optional<std::string> FileNamePrompt(std::string_view defaultExtension) {
  std::optional<std::string> text =
      RunLinePrompt(kFileNameDialog, "Filename", Utf8ToScreen(defaultExtension), true);
  if (!text || text->empty()) return std::nullopt;
  return ScreenToUtf8(*text);
}

std::optional<std::string> PromptForMask(std::string_view currentMask) {
  return RunLinePrompt(kPatternDialog, "Pattern", currentMask, false);
}

}  // namespace zelt
