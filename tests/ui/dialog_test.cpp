// The dialog engine on small test templates: Enter, Tab, Home, End, Left and Right rules,
// acting on check boxes, radio buttons and drop-down lists, drawing and colours, centring
// on larger screens, the refresh callback, and F4 through the file-choice hook.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keyboard.h"
#include "console/macros.h"
#include "console/screen.h"
#include "support/key_screens.h"
#include "support/screen_helpers.h"
#include "ui/dialog.h"
#include "ui/edit_line.h"

namespace zelt {
namespace {

using test::KeyScreens;
using test::VirtualConsole;

constexpr KeyCode kSpace = 0x3920, kF3 = 0x3D00, kF4 = 0x3E00, kCtrlEnd = 0x7500, kCtrlHome = 0x7700;

// 0 edit (22,10); 1 check "Check" (22,12) -> values[0]; 2 radio "One" (40,12) and 3 radio "Two"
// (40,13) -> values[1]; 4 "OK" (22,14) result 1, default; 5 "Cancel" (40,14) result -1.
DialogTemplate Box(int left, int top, int right, int bottom, int id) { return DialogBox(left, top, right, bottom, id); }

DialogTemplate TestDialog() {
  DialogTemplate t = Box(20, 8, 59, 16, 99);
  t.title = "Test";
  t.controls = {EditControl(22, 10, 10, 20),     CheckBoxControl(22, 12, "Check", 0),
                RadioControl(40, 12, "One", 1, 0), RadioControl(40, 13, "Two", 1, 1),
                ButtonControl(22, 14, "OK", 1, 1), ButtonControl(40, 14, "Cancel", -1)};
  return t;
}

struct DialogRun {
  int result;
  DialogTemplate t;
};

DialogRun RunKeys(DialogTemplate t, std::initializer_list<KeyCode> keys, const DialogRefresh& refresh = nullptr) {
  VirtualConsole console;
  for (KeyCode k : keys) console.backend().PushKey(k);
  PrepareDialog(t);
  ScreenCopy before = SaveScreen();
  int result = RunDialog(t, refresh);
  EXPECT_EQ(SaveScreen(), before);
  EXPECT_EQ(console.backend().ScriptLeft(), 0u);
  return DialogRun{result, std::move(t)};  // still prepared: its texts can be read
}

TEST(Dialog, EnterRules) {
  struct Case {
    const char* name;
    std::vector<KeyCode> keys;
    int result;
    int radio;  // values[1] afterwards
  };
  const Case cases[] = {
      {"Enter on an edit line: the default button", {kKeyEnter}, 1, 0},
      {"Enter on a check box: the default button", {kKeyTab, kKeyEnter}, 1, 0},
      {"Enter on a radio that is off selects it", {kKeyTab, kKeyTab, kKeyTab, kKeyEnter, kKeyEsc}, 0, 1},
      {"a second Enter ends the dialog", {kKeyTab, kKeyTab, kKeyTab, kKeyEnter, kKeyEnter}, 1, 1},
      {"Enter on a radio that is on: the default button", {kKeyTab, kKeyTab, kKeyEnter}, 1, 0},
      {"Enter on a button: its result", {kKeyShiftTab, kKeyLeft, kKeyEnter}, 1, 0},
      {"a result of -1 is 0", {kKeyShiftTab, kKeyEnter}, 0, 0},
      {"Esc", {kKeyTab, kKeyEsc}, 0, 0},
      {"F10", {kKeyF10}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VirtualConsole console;
    for (KeyCode k : c.keys) console.backend().PushKey(k);
    DialogTemplate t = TestDialog();
    PrepareDialog(t);
    EXPECT_EQ(RunDialog(t), c.result);
    EXPECT_EQ(t.values[1], c.radio);
    EXPECT_EQ(console.backend().ScriptLeft(), 0u);
    ReleaseDialog(t);
  }
}

TEST(Dialog, FocusKeys) {
  struct Case {
    const char* name;
    std::vector<int> disabled;
    std::vector<KeyCode> keys;
    int focus;
  };
  const Case cases[] = {
      {"Tab", {}, {kKeyTab}, 1},
      {"Down", {}, {kKeyDown, kKeyDown}, 2},
      {"Tab from the last wraps to the first", {}, {kKeyShiftTab, kKeyTab}, 0},
      {"Up from the first wraps to the last", {}, {kKeyUp}, 5},
      {"Tab skips disabled", {1, 2}, {kKeyTab}, 3},
      {"Up skips disabled", {5}, {kKeyUp}, 4},
      {"wrap skips a disabled first control", {0}, {kKeyTab, kKeyTab, kKeyTab, kKeyTab, kKeyTab, kKeyTab}, 1},
      {"all others disabled: Tab stays", {1, 2, 3, 4, 5}, {kKeyTab, kKeyUp}, 0},
      {"Home", {}, {kKeyTab, kKeyTab, kKeyHome}, 0},
      {"Home focuses a disabled control 0", {0}, {kKeyTab, kKeyHome}, 0},
      {"Ctrl+Home", {}, {kKeyTab, kKeyTab, kCtrlHome}, 0},
      {"PgUp", {}, {kKeyTab, kKeyPgUp}, 0},
      {"End: the default button", {}, {kKeyTab, kKeyEnd}, 4},
      {"End on an edit line is the editor's", {}, {kKeyEnd}, 0},
      {"PgDn", {}, {kKeyPgDn}, 4},
      {"Ctrl+End", {}, {kCtrlEnd}, 4},
      {"End with the default button disabled", {4}, {kKeyTab, kKeyEnd}, 1},
      {"Right on the same row", {}, {kKeyTab, kKeyRight}, 2},
      {"Left on the same row", {}, {kKeyTab, kKeyTab, kKeyLeft}, 1},
      {"Right without a neighbour", {}, {kKeyTab, kKeyTab, kKeyTab, kKeyRight}, 3},
      {"Left without a neighbour", {}, {kKeyTab, kKeyTab, kKeyTab, kKeyLeft}, 3},
      {"Left from an empty edit line", {}, {kKeyLeft}, 0},
      {"Right between buttons", {}, {kKeyPgDn, kKeyRight}, 5},
      {"Left to a disabled neighbour does nothing", {4}, {kKeyShiftTab, kKeyLeft}, 5},
      {"other keys do nothing", {}, {kKeyTab, kKeyF1 + 0x0400, kKeyIns, kF4}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DialogTemplate t = TestDialog();
    for (int i : c.disabled) t.controls[static_cast<size_t>(i)].disabled = 1;
    std::vector<KeyCode> keys = c.keys;
    VirtualConsole console;
    for (KeyCode k : keys) console.backend().PushKey(k);
    console.backend().PushKey(kKeyEsc);
    PrepareDialog(t);
    EXPECT_EQ(RunDialog(t), 0);
    EXPECT_EQ(t.focus, c.focus);
    ReleaseDialog(t);
  }
}

TEST(Dialog, SpaceActsOnTheFocusedControl) {
  DialogRun r = RunKeys(TestDialog(), {kKeyTab, kSpace, kKeyTab, kKeyTab, kSpace, kKeyEsc});
  EXPECT_EQ(r.t.values[0], 1);  // the check box toggled on
  EXPECT_EQ(r.t.values[1], 1);  // radio "Two" switched on
  r = RunKeys(TestDialog(), {kKeyTab, kSpace, kSpace, kKeyTab, kKeyTab, kKeyEnter, kKeyShiftTab, kSpace, kKeyEsc});
  EXPECT_EQ(r.t.values[0], 0);  // toggled twice
  EXPECT_EQ(r.t.values[1], 0);  // "Two" by Enter, then "One" by Space
  // Space on an edit line is typed; on a button nothing happens.
  r = RunKeys(TestDialog(), {kSpace, kKeyPgDn, kSpace, kKeyEnter});
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.t.controls[0].edit.text, " ");
}

TEST(Dialog, SingleControlEndsOnEnter) {
  DialogTemplate go = Box(25, 10, 54, 14, 22);
  go.decorations = {{27, 12, 27, 12, "Go to record #"}};
  go.controls = {EditControl(44, 12, 8, 10, "0123456789")};
  VirtualConsole console;
  console.backend().PushKeys({'1', 'x', '2', kKeyEnter, kKeyEsc});
  PrepareDialog(go);
  EXPECT_EQ(RunDialog(go), 1);
  EXPECT_EQ(go.controls[0].edit.text, "12");
  EXPECT_EQ(RunDialog(go), 0);
  ReleaseDialog(go);
}

TEST(Dialog, ButtonActionKeepsTheDialogOpen) {
  std::vector<int> calls;
  DialogTemplate t = TestDialog();
  t.controls[5] = ButtonControl(40, 14, "Info", 7, 0, [&calls](int id) { calls.push_back(id); });
  t.controls[5].disabled = 0;
  DialogRun r = RunKeys(std::move(t), {kKeyShiftTab, kKeyEnter, kKeyEnter, kKeyEsc});
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(calls, (std::vector<int>{99, 99}));
}

TEST(Dialog, DefaultButtonMustBeEnabled) {
  DialogTemplate t = TestDialog();
  t.controls[4].disabled = 1;
  EXPECT_EQ(RunKeys(t, {kKeyEnter, kKeyEsc}).result, 0);  // nothing on Enter
  t.controls[5].isDefault = 1;                             // an enabled default further on
  EXPECT_EQ(RunKeys(t, {kKeyEnter}).result, 0);            // Cancel's -1
  t.controls[5].result = 5;
  EXPECT_EQ(RunKeys(t, {kKeyEnter}).result, 5);
  // Without any default button Enter on an edit line does nothing.
  t.controls[4].isDefault = t.controls[5].isDefault = 0;
  EXPECT_EQ(RunKeys(t, {kKeyEnter, kKeyEsc}).result, 0);
}

TEST(Dialog, Drawing) {
  VirtualConsole console;
  KeyScreens screens;
  DialogTemplate t = TestDialog();
  t.decorations = {{21, 9, 58, 15, "Group"},
                   {0, 11, -1, 11, "Centred"},
                   {40, 10, 40, 10, "Label"},
                   {21, 13, 58, 13, "Line"},
                   {-1, 0, 0, 0, ""},
                   {1, 1, 1, 1, "after the end mark"}};
  t.controls[3].disabled = 1;
  console.backend().PushKeys({kKeyTab, kKeyEnd, kKeyEsc});
  PrepareDialog(t);
  t.values[0] = 1;
  t.values[1] = 0;
  SetEditLineText(t.controls[0].edit, "abc");
  RunDialog(t);
  ReleaseDialog(t);
  const auto& s = screens.First();
  EXPECT_EQ(s.context, 99);
  EXPECT_EQ(s.Char(20, 8), 0xDA);
  EXPECT_EQ(s.Attr(20, 8), 0x3E);  // DialogFrame
  EXPECT_EQ(s.Char(59, 16), 0xD9);
  EXPECT_EQ(s.Attr(61, 12), 0x07 ^ 0x08);  // shadow
  EXPECT_EQ(s.Text(8, 37, 6), " Test ");
  EXPECT_EQ(s.Char(21, 9), 0xDA);
  EXPECT_EQ(s.Attr(21, 9), 0x30);  // DialogText
  EXPECT_EQ(s.Text(9, 22, 7), " Group ");
  EXPECT_EQ(s.Attr(23, 9), 0x3E);
  EXPECT_EQ(s.Text(11, 35, 9), " Centred ");
  EXPECT_EQ(s.Attr(36, 11), 0x3F);
  EXPECT_EQ(s.Text(10, 41, 7), " Label ");
  EXPECT_EQ(s.Attr(42, 10), 0x30);
  EXPECT_EQ(s.Char(21, 13), 0xC4);
  EXPECT_EQ(s.Text(13, 22, 6), " Line ");
  EXPECT_EQ(s.Char(58, 13), 0xC4);
  EXPECT_EQ(s.Text(1, 1, 5), std::string(5, ' '));
  // Controls: the edit line focused, in DialogEdit on DialogFill.
  EXPECT_EQ(s.Text(10, 22, 10), "abc       ");
  EXPECT_EQ(s.Attr(22, 10), 0x0F);
  EXPECT_EQ(s.Attr(26, 10), 0x30);
  EXPECT_EQ(s.cursorX, 22);
  EXPECT_EQ(s.cursorY, 10);
  EXPECT_EQ(s.Text(12, 22, 9), "[x] Check");
  EXPECT_EQ(s.Text(12, 40, 7), "(\x07) One");
  EXPECT_EQ(s.Text(13, 40, 3), "( )");  // column x + 3 is left as it was (here the line)
  EXPECT_EQ(s.Text(13, 44, 3), "Two");
  EXPECT_EQ(s.Attr(41, 13), 0x38);  // disabled
  EXPECT_EQ(s.Text(14, 22, 16), "\x10      OK      \x11");
  EXPECT_EQ(s.Attr(22, 14), 0x3F);  // default button while an edit line has the focus
  EXPECT_EQ(s.Attr(40, 14), 0x30);
  // Focus on the check box: the cursor in its brackets; the default button still marked.
  EXPECT_EQ(screens[1].cursorX, 23);
  EXPECT_EQ(screens[1].cursorY, 12);
  EXPECT_EQ(screens[1].cursorShape, kCursorUnderline);
  EXPECT_EQ(screens[1].Attr(22, 14), 0x3F);
  // Focus on the button: DialogButton and a hidden cursor.
  EXPECT_EQ(screens[2].Attr(22, 14), 0x0F);
  EXPECT_EQ(screens[2].cursorShape, kCursorHidden);
}

TEST(Dialog, CentredOnLargerScreens) {
  VirtualConsole console(132, 42);
  KeyScreens screens;
  DialogTemplate t = TestDialog();
  console.backend().PushKeys({'z', kKeyTab, kKeyEsc});
  PrepareDialog(t);
  EXPECT_EQ(t.dx, 26);
  EXPECT_EQ(t.dy, 9);
  EXPECT_EQ(t.controls[0].edit.x, 48);
  EXPECT_EQ(t.controls[0].edit.y, 19);
  RunDialog(t);
  EXPECT_EQ(screens.First().Char(46, 17), 0xDA);
  EXPECT_EQ(screens.First().Text(21, 48, 9), "[ ] Check");
  EXPECT_EQ(screens[1].Char(48, 19), 'z');
  EXPECT_EQ(t.focus, 1);
  ReleaseDialog(t);
  EXPECT_EQ(t.controls[0].edit.x, 22);
  EXPECT_EQ(t.controls[0].edit.y, 10);
  EXPECT_EQ(t.controls[0].edit.text, "");
  // Left and Right compare template rows, edit lines included.
  t.controls.push_back(CheckBoxControl(40, 10, "Beside", 2));
  console.backend().PushKeys({kKeyShiftTab, kKeyLeft, kKeyEsc});
  PrepareDialog(t);
  RunDialog(t);
  EXPECT_EQ(t.focus, 0);
  ReleaseDialog(t);
}

TEST(Dialog, DropDownLists) {
  DropDownList().items = LiteralItems({"NAME", "CITY", "R&D"});
  DialogTemplate t = Box(20, 8, 59, 16, 39);
  t.controls = {DropDownControl(30, 10, 12, 0), DropDownControl(30, 12, 3, 7), ButtonControl(22, 14, "OK", 1, 1)};
  VirtualConsole console;
  KeyScreens screens;
  console.backend().PushKeys({kSpace, kKeyDown, kKeyDown, kKeyEnter, kF4, kKeyEsc, kKeyTab, kF4, kKeyDown,
                              kKeyEnter, kKeyEnter});
  PrepareDialog(t);
  EXPECT_EQ(RunDialog(t), 1);
  ReleaseDialog(t);
  EXPECT_EQ(t.controls[0].selected, 2);
  EXPECT_EQ(t.controls[1].selected, 1);  // from 7 (beyond the list) the list starts at 0
  const auto& s = screens.First();
  EXPECT_EQ(s.Text(10, 30, 12), "NAME        ");
  EXPECT_EQ(s.Attr(30, 10), 0x0F);  // focused: DialogButton
  EXPECT_EQ(s.cursorX, 31);
  EXPECT_EQ(s.cursorShape, kCursorHidden);
  EXPECT_EQ(s.Text(12, 30, 3), "   ");  // an index beyond the list shows blank
  EXPECT_EQ(s.Attr(30, 12), 0x30);
  // The list's frame: one column left of and one row above the drop-down.
  EXPECT_EQ(screens[1].Char(29, 9), 0xDA);
  EXPECT_EQ(screens[1].Text(10, 30, 6), " NAME ");
  EXPECT_EQ(screens[4].Text(10, 30, 12), "R&D         ");  // a literal label keeps its "&"
  EXPECT_EQ(screens[7].Text(12, 30, 3), "   ");
  EXPECT_EQ(screens[10].Text(12, 30, 3), "CIT");  // cut to the width
  DropDownList().items.clear();
}

TEST(Dialog, RefreshRunsBeforeRedrawsAndItsTextsAreClamped) {
  DialogTemplate t = TestDialog();
  int calls = 0;
  DialogRefresh refresh = [&calls](DialogTemplate& d) {
    ++calls;
    d.controls[1].disabled = d.values[1] == 1;  // the check box only with radio "One"
    if (calls == 3) d.controls[0].edit.text = "xy";
  };
  VirtualConsole console;
  console.backend().PushKeys({kKeyHome, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', kKeyTab,
                              kKeyDown, kKeyDown, kSpace, kKeyHome, kKeyTab, kKeyEsc});
  PrepareDialog(t);
  EXPECT_EQ(RunDialog(t, refresh), 0);
  // One refresh before the first drawing, then one after each key the editor did not take:
  // Tab, Down, Down, Space, Home, Tab.
  EXPECT_EQ(calls, 7);
  const EditLine& e = t.controls[0].edit;
  EXPECT_EQ(e.text, "xy");
  EXPECT_EQ(e.cursor, 2);
  EXPECT_EQ(e.scroll, 0);
  // Radio "Two" disabled the check box: Tab from the edit line went past it.
  EXPECT_EQ(t.focus, 2);
  ReleaseDialog(t);
}

TEST(Dialog, F4ChoosesAFile) {
  std::vector<std::string> patterns;
  std::string name = "a.dbf";
  DialogHooks().chooseFile = [&](std::string_view pattern) -> std::optional<std::string> {
    patterns.emplace_back(pattern);
    return name;
  };
  DialogTemplate t = TestDialog();
  t.controls[0] = EditControl(22, 10, 10, 9);
  {
    VirtualConsole console;
    KeyScreens screens;
    console.backend().PushKeys({kKeyHome, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', kF4, kKeyEsc});
    PrepareDialog(t);
    RunDialog(t);
    EXPECT_EQ(t.controls[0].edit.text, "a.dbf");
    EXPECT_EQ(t.controls[0].edit.cursor, 5);  // clamped from 8
    EXPECT_EQ(screens.Last().Text(10, 22, 10), "a.dbf     ");  // shown at once
    ReleaseDialog(t);
  }
  name = "toolong.dbf";  // not shorter than the maximum: dropped
  EXPECT_EQ(RunKeys(t, {'x', kF4, kKeyEnter}).t.controls[0].edit.text, "x");
  t.id = 51;  // the pattern prompt has no file choice
  RunKeys(t, {kF4, kKeyEsc});
  EXPECT_EQ(patterns, (std::vector<std::string>{"*.*", "*.*"}));
  DialogHooks().chooseFile = nullptr;
  RunKeys(TestDialog(), {kF4, kKeyEsc});  // without a hook F4 does nothing
}

// Long runs of keys drawn from every kind the dialog and its lists react to: whatever the
// order, the focus stays on a control, every edit line keeps its invariant and each run
// leaves the screen as it found it.
TEST(Dialog, RandomKeyRunsKeepTheDialogSound) {
  const KeyCode pool[] = {kKeyEnter, kKeyEsc,  kKeyTab,   kKeyShiftTab, kKeyUp,  kKeyDown, kKeyLeft, kKeyRight,
                          kKeyHome,  kKeyEnd,  kKeyPgUp,  kKeyPgDn,     kSpace,  kF3,      kF4,      kKeyIns,
                          kKeyDel,   kKeyBackspace, 0x1011, 0x2F16,     0x2D18,  'a',      '.',      '7'};
  DropDownList().items = LiteralItems({"one", "two"});
  DialogHooks().chooseFile = [](std::string_view) -> std::optional<std::string> { return "f.dbf"; };
  uint32_t state = 12345;
  auto next = [&state] {
    state = state * 1103515245u + 12345u;
    return state >> 16;
  };
  VirtualConsole console;
  for (int run = 0; run < 200; ++run) {
    DialogTemplate t = TestDialog();
    t.controls.push_back(DropDownControl(40, 10, 8, static_cast<int>(next() % 4)));
    t.controls.push_back(EditControl(22, 11, 3, 12));
    t.controls[next() % t.controls.size()].disabled = 1;
    PrepareDialog(t);
    t.controls[7].edit.decimals = 2;
    // Enough keys to end the run; Esc at the end closes whatever is still open.
    for (int k = 0; k < 40; ++k) console.backend().PushKey(pool[next() % std::size(pool)]);
    for (int k = 0; k < 4; ++k) console.backend().PushKey(kKeyEsc);
    ScreenCopy before = SaveScreen();
    RunDialog(t, [](DialogTemplate& d) {
      for (DialogControl& c : d.controls) {
        const EditLine& e = c.edit;
        ASSERT_TRUE(e.scroll >= 0 && e.scroll <= e.cursor && e.cursor <= static_cast<int>(e.text.size()) &&
                    static_cast<int>(e.text.size()) <= e.maxLength && e.cursor - e.scroll < e.width);
      }
    });
    EXPECT_GE(t.focus, 0);
    EXPECT_LT(t.focus, static_cast<int>(t.controls.size()));
    EXPECT_EQ(SaveScreen(), before);
    ReleaseDialog(t);
    // Keys the run did not need are dropped before the next one.
    while (console.backend().ScriptLeft() > 0) console.backend().TakeKey();
  }
  DialogHooks().chooseFile = nullptr;
  DropDownList().items.clear();
}

TEST(Dialog, EmptyTemplateReturnsAtOnce) {
  VirtualConsole console;
  DialogTemplate t;
  t.controls = {DialogControl{}};  // only the end mark
  EXPECT_EQ(RunDialog(t), 0);
}

TEST(Dialog, WhatIsTypedIntoAMaskedLineIsNotRecordedIntoAMacro) {
  VirtualConsole console;
  FreeMacros();
  WaitKeyServices& s = KeyServices();
  s.macroRecording = MacroRecording;
  s.recordKey = RecordKey;
  s.toggleRecording = [] { ToggleRecording(); };
  DialogTemplate t = Box(20, 8, 59, 13, 25);
  t.controls = {EditControl(40, 10, 21, 32), EditControl(40, 11, 21, 32), ButtonControl(22, 12, "OK", 1, 1)};
  PrepareDialog(t);
  t.controls[0].edit.mode |= kEditMasked;
  // Recording starts in the masked line: "pw" there, Tab, "x" in the plain line, Enter.
  console.backend().PushKeys({kKeyCtrlDel, 'p', 'w', kKeyTab, 'x', kKeyEnter});
  EXPECT_EQ(RunDialog(t), 1);
  EXPECT_EQ(t.controls[0].edit.text, "pw");
  console.backend().PushKeys({kKeyCtrlDel, kKeyF11, kKeyEsc});
  EXPECT_EQ(WaitKey(10, nullptr), kKeyEsc);
  ASSERT_EQ(Macros().size(), 1u);
  EXPECT_EQ(Macros()[0].keys, (std::vector<KeyCode>{'x', kKeyEnter}));
  ReleaseDialog(t);
  FreeMacros();
}

}  // namespace
}  // namespace zelt
