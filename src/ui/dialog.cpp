// The dialog engine: preparing and releasing templates, drawing the box, decorations and
// controls, the key rules of RunDialog (Enter, the editor first, F3 and F4, focus moves,
// acting on a control), and the history lists of edit lines.
#include "ui/dialog.h"

#include <algorithm>

#include "console/keyboard.h"
#include "console/macros.h"
#include "console/screen.h"
#include "ui/input_history.h"

namespace zelt {

namespace {

constexpr uint8_t kCentredLabelColour = 0x3F;
constexpr int kHistoryHelp = 56;
constexpr int kPatternDialog = 51;  // its edit line is itself a file pattern: no F4 there


// The number of controls before the end of the list or its end mark.
int ControlCount(const DialogTemplate& t) {
  int n = 0;
  for (const DialogControl& c : t.controls) {
    if (c.kind == kDialogEnd) break;
    ++n;
  }
  return n;
}

// The value slot of a check box or radio button; null for an index outside `values`.
int* ValueSlot(DialogTemplate& t, int index) {
  if (index < 0 || index >= static_cast<int>(t.values.size())) return nullptr;
  return &t.values[static_cast<size_t>(index)];
}

bool RadioOn(DialogTemplate& t, const DialogControl& c) {
  const int* slot = ValueSlot(t, c.valueIndex);
  return slot && *slot == c.value;
}

bool CheckOn(DialogTemplate& t, const DialogControl& c) {
  const int* slot = ValueSlot(t, c.valueIndex);
  return slot && *slot != 0;
}

void SwitchOn(DialogTemplate& t, const DialogControl& c) {
  if (int* slot = ValueSlot(t, c.valueIndex)) *slot = c.value;
}

// The template row of a control, for Left and Right (edit lines were moved when prepared).
int RowOf(const DialogTemplate& t, const DialogControl& c) { return c.kind == kDialogEdit ? c.edit.y - t.dy : c.y; }

// ------------------------------------------------------------------ drawing

void DrawCaption(int x, int y, const std::string& text) {
  if (text.empty()) return;
  PutText(x, y, " " + text + " ", Console().colors.DialogFrame);
}

void DrawDecoration(const DialogDecoration& d, int dx, int dy) {
  const ColorScheme& cs = Console().colors;
  const int x1 = d.x1 + dx, x2 = d.x2 + dx, y1 = d.y1 + dy, y2 = d.y2 + dy;
  if (d.y1 != d.y2) {
    DrawBox(x1, y1, x2, y2, cs.DialogText, Console().frames.Single, 0);
    DrawCaption(x1 + 1, y1, d.text);
  } else if (d.x2 == -1) {
    PutCentred(y1, d.text, kCentredLabelColour);
  } else if (d.x1 == d.x2) {
    PutText(x1 + 1, y1, " " + d.text + " ", cs.DialogText);
  } else {
    PutRun(x1, y1, x2 - x1 + 1, Console().frames.HorlineSingle, cs.DialogText);
    DrawCaption(x1 + 1, y1, d.text);
  }
}

// The label a drop-down shows: its item's label without the "&"; blank for an index
// outside the list.
std::string DropDownLabel(int selected) {
  const std::vector<MenuItem>& items = DropDownList().items;
  if (selected < 0 || selected >= static_cast<int>(items.size())) return {};
  ItemLabel label = LabelOf(items[static_cast<size_t>(selected)]);
  return std::string(label.before) + std::string(label.after);
}

void DrawControl(DialogTemplate& t, int index) {
  const ColorScheme& cs = Console().colors;
  DialogControl& c = t.controls[static_cast<size_t>(index)];
  const bool focused = index == t.focus;
  const int x = c.x + t.dx, y = c.y + t.dy;
  const uint8_t text = c.disabled ? cs.DialogDisabled : cs.DialogText;
  switch (c.kind) {
    case kDialogEdit: {
      EditLine& e = c.edit;
      const uint8_t colour = e.textColor;
      if (c.disabled) e.textColor = cs.DialogDisabled;
      if (focused) ShowEditLine(e);
      else DrawEditLine(e);
      e.textColor = colour;
      break;
    }
    case kDialogCheckBox:
    case kDialogRadio: {
      const bool on = c.kind == kDialogCheckBox ? CheckOn(t, c) : RadioOn(t, c);
      const char* mark = c.kind == kDialogCheckBox ? (on ? "[x]" : "[ ]") : (on ? "(\x07)" : "( )");
      PutText(x, y, mark, text);
      PutText(x + 4, y, c.label, text);
      if (focused) {
        SetCursorPos(x + 1, y);
        SetCursorShape(kCursorUnderline);
      }
      break;
    }
    case kDialogButton: {
      const DialogControl& f = t.controls[static_cast<size_t>(t.focus)];
      uint8_t colour = text;
      if (focused) colour = cs.DialogButton;
      else if (c.isDefault && !c.disabled && f.kind != kDialogButton) colour = cs.DialogDefault;
      PutButton(x, y, c.label, colour);
      if (focused) SetCursorShape(kCursorHidden);
      break;
    }
    case kDialogDropDown: {
      const uint8_t colour = focused ? cs.DialogButton : text;
      if (!c.cachedLabel) c.cachedLabel = DropDownLabel(c.selected);
      FillSpaces(x, y, c.width, colour);
      PutTextN(x, y, *c.cachedLabel, colour, c.width);
      if (focused) {
        SetCursorPos(x + 1, y);
        SetCursorShape(kCursorHidden);
      }
      break;
    }
    default:
      break;
  }
}

// A refresh may have put any text into an edit line: bring its cursor and scroll back.
void Refresh(DialogTemplate& t, const DialogRefresh& refresh) {
  if (!refresh) return;
  refresh(t);
  for (DialogControl& c : t.controls)
    if (c.kind == kDialogEdit) ClampEditLine(c.edit);
  if (t.focus < 0 || t.focus >= ControlCount(t)) t.focus = 0;
}

void DrawControls(DialogTemplate& t) {
  const int count = ControlCount(t);
  for (int i = 0; i < count; ++i) DrawControl(t, i);
}

// ------------------------------------------------------------------ keys

// The next control that is not disabled in steps of `step`, wrapping; the focus stays when
// every other control is disabled.
int NextEnabled(const DialogTemplate& t, int step) {
  const int count = ControlCount(t);
  int i = t.focus;
  for (int n = 1; n < count; ++n) {
    i = (i + step + count) % count;
    if (!t.controls[static_cast<size_t>(i)].disabled) return i;
  }
  return t.focus;
}

// The first button with the default flag (and, when asked, enabled); -1 when none.
int FirstDefaultButton(const DialogTemplate& t, bool enabled) {
  const int count = ControlCount(t);
  for (int i = 0; i < count; ++i) {
    const DialogControl& c = t.controls[static_cast<size_t>(i)];
    if (c.kind == kDialogButton && c.isDefault && !(enabled && c.disabled)) return i;
  }
  return -1;
}

// The nearest control on the focused control's row, searching in steps of `step`.
int Neighbour(const DialogTemplate& t, int step) {
  const int count = ControlCount(t);
  const int row = RowOf(t, t.controls[static_cast<size_t>(t.focus)]);
  for (int i = t.focus + step; i >= 0 && i < count; i += step)
    if (RowOf(t, t.controls[static_cast<size_t>(i)]) == row) return i;
  return -1;
}

void FocusIfEnabled(DialogTemplate& t, int index) {
  if (index >= 0 && !t.controls[static_cast<size_t>(index)].disabled) t.focus = index;
}

void OpenDropDown(DialogTemplate& t, DialogControl& c) {
  PickListSpec& list = DropDownList();
  list.centred = 0;
  list.left = c.x + t.dx - 1;
  list.top = c.y + t.dy - 1;
  list.current = c.selected;
  const int chosen = PickList(list, t.id);
  if (chosen >= 0) {
    c.selected = chosen;
    c.cachedLabel.reset();
  }
}

// Space, or F4 on a drop-down list.
void Act(DialogTemplate& t) {
  DialogControl& c = t.controls[static_cast<size_t>(t.focus)];
  if (c.kind == kDialogCheckBox) {
    if (int* slot = ValueSlot(t, c.valueIndex)) *slot = *slot ? 0 : 1;
  } else if (c.kind == kDialogRadio) {
    SwitchOn(t, c);
  } else if (c.kind == kDialogDropDown) {
    OpenDropDown(t, c);
  }
}

// Enter: a result when it ends the dialog.
std::optional<int> Enter(DialogTemplate& t) {
  DialogControl& c = t.controls[static_cast<size_t>(t.focus)];
  if (c.kind == kDialogButton && !c.disabled) {
    if (!c.action) return c.result;
    c.action(t.id);
    return std::nullopt;
  }
  if (c.kind == kDialogRadio && !RadioOn(t, c)) {
    SwitchOn(t, c);
    return std::nullopt;
  }
  if (ControlCount(t) == 1) return 1;
  const int button = FirstDefaultButton(t, true);
  if (button >= 0) return t.controls[static_cast<size_t>(button)].result;
  return std::nullopt;
}

// F4 on an edit line: a chosen file name that fits replaces the text, shown at once.
void ChooseFile(EditLine& e) {
  const auto& choose = DialogHooks().chooseFile;
  if (!choose) return;
  std::optional<std::string> name = choose("*.*");
  if (!name || static_cast<int>(name->size()) >= e.maxLength) return;
  SetEditLineText(e, *name);
  ShowEditLine(e);
}

// The keys of the table after the editor: a result when the dialog ends.
std::optional<int> Navigate(DialogTemplate& t, KeyCode key) {
  if (key == kKeyTab) key = kKeyDown;
  if (KeyChar(key) == ' ' || (key == kKeyF4 && t.controls[static_cast<size_t>(t.focus)].kind == kDialogDropDown)) {
    Act(t);
  } else if (key == kKeyDown) {
    t.focus = NextEnabled(t, 1);
  } else if (key == kKeyUp || key == kKeyShiftTab) {
    t.focus = NextEnabled(t, -1);
  } else if (key == kKeyHome || key == kKeyPgUp || key == kKeyCtrlHome || key == kKeyCtrlPgUp) {
    t.focus = 0;
  } else if (key == kKeyEnd || key == kKeyPgDn || key == kKeyCtrlEnd || key == kKeyCtrlPgDn) {
    FocusIfEnabled(t, FirstDefaultButton(t, false));
  } else if (key == kKeyLeft) {
    FocusIfEnabled(t, Neighbour(t, -1));
  } else if (key == kKeyRight) {
    FocusIfEnabled(t, Neighbour(t, 1));
  } else if (KeyChar(key) == 0x1B || key == kKeyF10) {
    return 0;
  }
  return std::nullopt;
}

void SaveAllHistories(DialogTemplate& t) {
  const int focus = t.focus;
  const int count = ControlCount(t);
  for (int i = 0; i < count; ++i) {
    if (t.controls[static_cast<size_t>(i)].kind != kDialogEdit) continue;
    t.focus = i;
    SaveHistory(t);
  }
  t.focus = focus;
}

}  // namespace

DialogServices& DialogHooks() {
  static DialogServices services;
  return services;
}

DialogTemplate DialogBox(int left, int top, int right, int bottom, int id, std::string title) {
  DialogTemplate t;
  t.left = left;
  t.top = top;
  t.right = right;
  t.bottom = bottom;
  t.id = id;
  t.title = std::move(title);
  return t;
}

PickListSpec& DropDownList() {
  static PickListSpec list;
  return list;
}

namespace {

DialogControl Placed(int kind, int x, int y, std::string label = {}) {
  DialogControl c;
  c.kind = kind;
  c.x = x;
  c.y = y;
  c.label = std::move(label);
  return c;
}

}  // namespace

DialogControl EditControl(int x, int y, int width, int maxLength, std::optional<std::string> allowed) {
  DialogControl c = Placed(kDialogEdit, x, y);
  c.edit = CreateEditLine(x, y, width, maxLength, "", 0x07, std::move(allowed));
  return c;
}

DialogControl CheckBoxControl(int x, int y, std::string label, int valueIndex) {
  DialogControl c = Placed(kDialogCheckBox, x, y, std::move(label));
  c.valueIndex = valueIndex;
  return c;
}

DialogControl RadioControl(int x, int y, std::string label, int valueIndex, int value) {
  DialogControl c = Placed(kDialogRadio, x, y, std::move(label));
  c.valueIndex = valueIndex;
  c.value = value;
  return c;
}

DialogControl ButtonControl(int x, int y, std::string label, int result, int isDefault, DialogAction action) {
  DialogControl c = Placed(kDialogButton, x, y, std::move(label));
  c.result = result;
  c.isDefault = isDefault;
  c.action = std::move(action);
  return c;
}

DialogControl DropDownControl(int x, int y, int width, int selected) {
  DialogControl c = Placed(kDialogDropDown, x, y);
  c.width = width;
  c.selected = selected;
  return c;
}

void PrepareDialog(DialogTemplate& t) {
  if (t.prepared) ReleaseDialog(t);
  const ColorScheme& cs = Console().colors;
  t.dx = (Console().columns - 80) / 2;
  t.dy = (Console().rows - 25) / 2;
  int values = static_cast<int>(t.values.size());
  for (DialogControl& c : t.controls) {
    if (c.kind == kDialogCheckBox || c.kind == kDialogRadio) values = std::max(values, c.valueIndex + 1);
    if (c.kind != kDialogEdit) continue;
    EditLine& e = c.edit;
    e.x += t.dx;
    e.y += t.dy;
    e.textColor = cs.DialogEdit;
    e.fillColor = cs.DialogFill;
    e.text.clear();
    e.modified = e.decimals = e.allowEnd = e.cursor = e.scroll = 0;
    e.mode = 0;
  }
  t.values.resize(static_cast<size_t>(values), 0);
  t.prepared = 1;
}

void ReleaseDialog(DialogTemplate& t) {
  if (!t.prepared) return;
  for (DialogControl& c : t.controls) {
    if (c.kind != kDialogEdit) continue;
    c.edit.x -= t.dx;
    c.edit.y -= t.dy;
    c.edit.text = std::string();
    c.edit.cursor = c.edit.scroll = 0;
  }
  t.prepared = 0;
}

namespace {

// The next key for the dialog; what is typed into a masked line (a password) is never
// recorded into a keyboard macro.
KeyCode ReadDialogKey(const DialogTemplate& t) {
  const DialogControl& focused = t.controls[static_cast<size_t>(t.focus)];
  UnrecordedInput masked(focused.kind == kDialogEdit && (focused.edit.mode & kEditMasked) != 0);
  return WaitKey(t.id, StandardIdleRoutine());
}

}  // namespace

int RunDialog(DialogTemplate& t, const DialogRefresh& refresh) {
  const int count = ControlCount(t);
  if (count == 0) return 0;
  ScreenCopy saved = SaveScreen();
  const ColorScheme& cs = Console().colors;
  DrawBox(t.left + t.dx, t.top + t.dy, t.right + t.dx, t.bottom + t.dy, cs.DialogFrame, Console().frames.Single, 1);
  if (!t.title.empty()) PutCentred(t.top + t.dy, t.title, cs.DialogFrame);
  for (const DialogDecoration& d : t.decorations) {
    if (d.x1 == -1) break;
    DrawDecoration(d, t.dx, t.dy);
  }
  t.focus = 0;
  for (DialogControl& c : t.controls) c.cachedLabel.reset();

  std::optional<int> result;
  bool redraw = true;
  while (!result) {
    if (redraw) {
      Refresh(t, refresh);
      DrawControls(t);
    }
    redraw = true;
    const KeyCode key = ReadDialogKey(t);
    if (key == kKeyEnter) {
      Refresh(t, refresh);
      result = Enter(t);
      continue;
    }
    DialogControl& focused = t.controls[static_cast<size_t>(t.focus)];
    if (focused.kind == kDialogEdit) {
      if (EditLineKey(focused.edit, key)) {
        redraw = false;
        continue;
      }
      if (key == kKeyF4 && t.id != kPatternDialog) {
        ChooseFile(focused.edit);
        redraw = false;
        continue;
      }
      if (key == kKeyF3) {
        ShowHistory(t);
        continue;
      }
    }
    result = Navigate(t, key);
  }
  RestoreScreen(std::move(saved));
  const int value = *result == -1 ? 0 : *result;
  if (value > 0) SaveAllHistories(t);
  return value;
}

std::string_view HistorySection(int dialogId, int control) {
  switch (dialogId) {
    case 21: return "Filter";
    case 22: return "GotoRecord";
    case 29: return control == 0 ? "Calc" : "";  // not the result line below it
    case 27: return "Search";
    case 51: return "Pattern";
    case 57: return "Filenames";
    case 30: return control == 0 ? "Fill" : control == 3 ? "FillRecords" : "";
    case 38: return control == 0 ? "Search" : "Replace";
    case 39: return control == 2 ? "Export" : control == 8 ? "ExportRecords" : "";
    default: return "";
  }
}

namespace {

// The focused edit line when it keeps a history (and a history file is set), with its section.
EditLine* HistoryEdit(DialogTemplate& t, std::string_view* section) {
  *section = HistorySection(t.id, t.focus);
  if (DialogHooks().historyPath.empty() || section->empty()) return nullptr;
  DialogControl& c = t.controls[static_cast<size_t>(t.focus)];
  return c.kind == kDialogEdit ? &c.edit : nullptr;
}

}  // namespace

void ShowHistory(DialogTemplate& t) {
  std::string_view section;
  EditLine* edit = HistoryEdit(t, &section);
  if (!edit) return;
  std::vector<std::string> entries = ReadHistory(DialogHooks().historyPath, section);
  if (entries.empty()) return;
  PickListSpec list;
  list.left = edit->x - 1;
  list.top = edit->y - 1;
  // The whole list above the last two rows, as far as the screen allows.
  const int n = static_cast<int>(entries.size());
  while (list.top > 0 && list.top + n + 2 > Console().rows - 2) --list.top;
  list.items = LiteralItems(entries);
  const int chosen = PickList(list, kHistoryHelp);
  if (chosen >= 0) SetEditLineText(*edit, entries[static_cast<size_t>(chosen)]);
}

void SaveHistory(DialogTemplate& t) {
  std::string_view section;
  if (const EditLine* edit = HistoryEdit(t, &section)) AddToHistory(DialogHooks().historyPath, section, edit->text);
}

}  // namespace zelt
