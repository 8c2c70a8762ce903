// The dialog engine: a template of a box, a title, static decorations and controls (edit
// lines, check boxes, radio buttons, buttons, drop-down lists) run by RunDialog, with the
// input history of edit lines on F3 and a file choice on F4.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/edit_line.h"
#include "ui/pick_list.h"

namespace zelt {

// A static decoration; its kind follows from the coordinates:
//   y1 != y2            a group box (single frame) with the text as its caption;
//   y1 == y2, x2 == -1  the text centred on the screen row;
//   y1 == y2, x1 == x2  a label (blank, text, blank from column x1 + 1);
//   otherwise           a horizontal line from x1 to x2 with the text as its caption.
// A list of decorations ends at its end or at an entry with x1 == -1.
struct DialogDecoration {
  int x1 = -1, y1 = 0, x2 = 0, y2 = 0;
  std::string text;  // empty: none
};

enum DialogControlKind : int {
  kDialogEnd = -1,  // ends a list of controls early
  kDialogEdit = 0,
  kDialogCheckBox = 1,
  kDialogRadio = 2,
  kDialogButton = 3,
  kDialogDropDown = 4,
};

// An operation a button runs with the dialog's id; the dialog stays open.
using DialogAction = std::function<void(int dialogId)>;

// One control. Edit lines keep their place, width, maximum length and allowed characters in
// `edit`; the other kinds use x and y. Coordinates are for an 80x25 screen.
struct DialogControl {
  int kind = kDialogEnd;
  int disabled = 0;
  int x = 0, y = 0;
  EditLine edit;
  std::string label;    // check box, radio button, button
  int valueIndex = 0;   // check box and radio button: their slot in DialogTemplate::values
  int value = 0;        // radio button: on when values[valueIndex] equals this
  DialogAction action;  // button: run on Enter instead of ending the dialog
  int isDefault = 0;    // button: Enter on a control that is no button ends with this one
  int result = 0;       // button: what the dialog returns
  int width = 0;        // drop-down list: columns
  int selected = 0;     // drop-down list: index into DropDownList().items
  std::optional<std::string> cachedLabel;  // drop-down list: the label shown, looked up once
};

DialogControl EditControl(int x, int y, int width, int maxLength,
                          std::optional<std::string> allowed = std::nullopt);
DialogControl CheckBoxControl(int x, int y, std::string label, int valueIndex);
DialogControl RadioControl(int x, int y, std::string label, int valueIndex, int value);
DialogControl ButtonControl(int x, int y, std::string label, int result, int isDefault = 0,
                            DialogAction action = nullptr);
DialogControl DropDownControl(int x, int y, int width, int selected = 0);

struct DialogTemplate {
  int left = 0, top = 0, right = 0, bottom = 0;
  int id = 0;         // help topic for F1 and the key of the history sections
  std::string title;  // empty: none
  int focus = 0;      // the focused control; 0 when a run starts
  std::vector<DialogDecoration> decorations;
  std::vector<DialogControl> controls;
  std::vector<int> values;  // of check boxes and radio groups, by value index
  // Set by PrepareDialog: the shift that centres the template on the screen.
  int dx = 0, dy = 0;
  int prepared = 0;
};

// A template of the box (left, top)-(right, bottom) with its help topic and title, still
// without decorations and controls.
DialogTemplate DialogBox(int left, int top, int right, int bottom, int id, std::string title = {});

// Services the dialog engine takes from the program; each may stay empty.
struct DialogServices {
  // The input history file ("zelt.hst" in the per-user directory); empty: no history.
  std::string historyPath;
  // F4 on an edit line: a file chosen for the pattern, or nothing.
  std::function<std::optional<std::string>(std::string_view pattern)> chooseFile;
};
DialogServices& DialogHooks();

// The items every drop-down list offers, filled by the command before a run, and the
// placed list they open in.
PickListSpec& DropDownList();

// Moves the edit lines by the centring shift (dx = (W - 80) / 2, dy = (H - 25) / 2), gives
// them the dialog colours, empty texts and cleared flags, and makes room in `values` for
// every value index. The command then fills in texts and values.
void PrepareDialog(DialogTemplate& t);
// Called before every full redraw and at the start of every Enter.
using DialogRefresh = std::function<void(DialogTemplate&)>;
// The result of the button that ended the dialog, 1 when Enter ended a dialog of a single
// control, 0 when it was cancelled (Esc, F10, or a result of -1). A result above 0 saves
// the history of every edit line. The screen is as before afterwards.
int RunDialog(DialogTemplate& t, const DialogRefresh& refresh = nullptr);
// Moves the edit lines back and frees their texts.
void ReleaseDialog(DialogTemplate& t);

// The history section of a dialog's edit control; empty when it keeps none.
std::string_view HistorySection(int dialogId, int control);
// F3 on the focused edit line: a list of its history; a choice becomes its text.
void ShowHistory(DialogTemplate& t);
// The focused edit line's text becomes the newest entry of its history.
void SaveHistory(DialogTemplate& t);

}  // namespace zelt
