// WaitKey on the virtual console: the order of its steps (macro playback, idle loop and
// flush, Ctrl+Del, recording, Alt+F5, F1, macro keys), ReadKey's shift-dependent codes,
// and a script that runs out failing the test instead of hanging it.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "console/keyboard.h"
#include "console/screen.h"
#include "support/screen_helpers.h"

namespace zelt {
namespace {

using test::RowText;
using test::VirtualConsole;

TEST(WaitKey, F1GoesToHelpAndTheWaitGoesOn) {
  VirtualConsole console;
  std::vector<int> helpContexts;
  KeyServices().showHelp = [&](int context, const IdleRoutine& idle) {
    helpContexts.push_back(context);
    EXPECT_TRUE(static_cast<bool>(idle));  // help runs with the caller's idle routine
  };
  console.backend().PushKeys({kKeyF1, 0x1E61});
  IdleRoutine idle = [](int, int, int, int) { return 0; };
  EXPECT_EQ(WaitKey(35, idle), 0x1E61);
  EXPECT_EQ(helpContexts, std::vector<int>{35});
}

TEST(WaitKey, F1WithoutHelpDoesNothing) {
  VirtualConsole console;
  console.backend().PushKeys({kKeyF1, kKeyEsc});
  EXPECT_EQ(WaitKey(10, nullptr), kKeyEsc);
}

TEST(WaitKey, AltF5ShowsTheUserScreenUntilAKeyWhichIsConsumed) {
  VirtualConsole console(80, 24, 0x0755);  // user's screen full of 'U'
  VirtualBackend& vb = console.backend();
  PutText(0, 0, "browse", 0x30);
  vb.PushKeys({kKeyAltF5, 0x1E61, kKeyEnter});
  EXPECT_EQ(WaitKey(10, nullptr), kKeyEnter);
  EXPECT_EQ(vb.userScreenShows(), 1);
  EXPECT_EQ(vb.userScreenSeen()[0], 0x0755);
  EXPECT_EQ(RowText(0, 0, 6), "browse");
  EXPECT_EQ(vb.shown()[0], 0x3062);  // 'b' in 0x30: the program's screen is back
}

TEST(WaitKey, MacroServicesInTheirOrder) {
  VirtualConsole console;
  bool recording = false;
  int toggles = 0;
  std::vector<KeyCode> recorded;
  std::deque<KeyCode> playing;
  WaitKeyServices& s = KeyServices();
  s.macroRecording = [&] { return recording; };
  s.toggleRecording = [&] {
    ++toggles;
    recording = !recording;
  };
  s.recordKey = [&](KeyCode k) { recorded.push_back(k); };
  s.macroPlaying = [&] { return !playing.empty(); };
  s.nextMacroKey = [&]() -> KeyCode {
    if (playing.empty()) return 0;
    KeyCode k = playing.front();
    playing.pop_front();
    return k;
  };
  s.startMacro = [&](KeyCode k) {
    if (k != 0x1519) return false;  // Ctrl+Y is bound to "ab"
    playing = {0x1E61, 0x3062};
    return true;
  };

  VirtualBackend& vb = console.backend();
  // Ctrl+Del starts recording; F1 and Alt+F5 are recorded before they are served.
  vb.PushKeys({kKeyCtrlDel, kKeyF1, kKeyAltF5, 0x1E00, 0x2064});
  EXPECT_EQ(WaitKey(10, nullptr), 0x2064);
  EXPECT_EQ(toggles, 1);
  EXPECT_EQ(recorded, (std::vector<KeyCode>{kKeyF1, kKeyAltF5, 0x2064}));

  // While recording, a bound key is returned as it is.
  vb.PushKey(0x1519);
  EXPECT_EQ(WaitKey(10, nullptr), 0x1519);
  recording = false;

  // Not recording: the bound key starts its macro and is not returned; the played keys are.
  vb.PushKey(0x1519);
  EXPECT_EQ(WaitKey(10, nullptr), 0x1E61);
  EXPECT_EQ(WaitKey(10, nullptr), 0x3062);  // straight from the macro: the script is empty
  EXPECT_EQ(vb.ScriptLeft(), 0u);
}

TEST(WaitKey, IdleRunsBeforeEachWaitAndSeesShiftChanges) {
  VirtualConsole console;
  VirtualBackend& vb = console.backend();
  std::vector<int> shiftSeen;
  std::vector<int> lastShiftSeen;
  int lastShift = 4;  // as a key bar drawn for Ctrl before this wait
  KeyServices().redrawKeyBar = [&] { lastShift = -1; };
  IdleRoutine idle = [&](int context, int shift, int, int) {
    EXPECT_EQ(context, 10);
    shiftSeen.push_back(shift);
    lastShiftSeen.push_back(lastShift);
    lastShift = shift;  // as the key bar does
    PutText(70, 0, "12:00", 0x30);
    return 0;
  };
  vb.PushIdle();
  vb.PushModifiers(kModCtrl);
  vb.PushModifiers(kModCtrl | kModAlt);
  vb.PushModifiers(kModLeftShift);
  vb.PushKey(kKeyEsc);
  EXPECT_EQ(WaitKey(10, idle), kKeyEsc);
  EXPECT_EQ(shiftSeen, (std::vector<int>{0, 0, 4, 8, 1}));
  EXPECT_EQ(lastShiftSeen.front(), -1);  // the key bar was told to redraw as the wait started
  // What the idle routine drew was flushed before the wait.
  EXPECT_EQ((vb.shown()[70] & 0xFF), '1');
}

TEST(WaitKey, AResizeMeasuresTheScreenAgainKeepingWhatFits) {
  struct Case {
    int columns, rows;      // the terminal's new size
    int wantColumns, wantRows;
    int context;            // the wait ends (0) only where screenChanged says so
    KeyCode first;
  };
  const Case cases[] = {
      {120, 40, 120, 40, 10, 0},
      {120, 40, 120, 40, 20, kKeyEsc},
      {60, 10, 60, 25, 10, 0},  // narrower, and the rows stay at least 25
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.columns << "x" << c.rows << " context " << c.context);
    VirtualConsole console;
    VirtualBackend& vb = console.backend();
    std::vector<int> contexts;
    KeyServices().screenChanged = [&](int context) {
      contexts.push_back(context);
      return context == 10;
    };
    PutText(0, 0, "kept", 0x1F);
    PutText(50, 24, "corner", 0x1F);
    vb.PushResize(c.columns, c.rows);
    vb.PushKey(kKeyEsc);
    EXPECT_EQ(WaitKey(c.context, nullptr), c.first);
    EXPECT_EQ(contexts, std::vector<int>{c.context});
    EXPECT_EQ(Console().columns, c.wantColumns);
    EXPECT_EQ(Console().rows, c.wantRows);
    EXPECT_EQ(Console().cells.size(), size_t(c.wantColumns) * c.wantRows);
    EXPECT_EQ(RowText(0, 0, 4), "kept");
    EXPECT_EQ(RowText(24, 50, 6), "corner");
    if (c.first == 0) {
      EXPECT_EQ(WaitKey(c.context, nullptr), kKeyEsc);
    }
    // The whole screen went out at the new size.
    EXPECT_EQ(vb.shown().size(), size_t(c.wantColumns) * c.wantRows);
    EXPECT_EQ(int(vb.lastTouchedRows().size()), c.wantRows);
  }
}

TEST(WaitKey, CtrlZStopsTheProgramAndTheWholeScreenGoesOutAgain) {
  VirtualConsole console;
  VirtualBackend& vb = console.backend();
  int changes = 0;
  KeyServices().screenChanged = [&](int) { return ++changes, false; };
  std::vector<KeyCode> recorded;
  KeyServices().macroRecording = [] { return true; };
  KeyServices().recordKey = [&](KeyCode k) { recorded.push_back(k); };
  vb.PushKeys({kKeyEsc, kKeyEsc, kKeyCtrlZ, kKeyEnter});
  EXPECT_EQ(WaitKey(10, nullptr), kKeyEsc);  // the first flush sends every row
  PutText(0, 3, "screen", 0x1F);
  EXPECT_EQ(WaitKey(10, nullptr), kKeyEsc);
  EXPECT_EQ(vb.lastTouchedRows(), std::vector<int>{3});
  EXPECT_EQ(WaitKey(10, nullptr), kKeyEnter);  // Ctrl+Z is served, not returned
  EXPECT_EQ(vb.suspends(), 1);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(vb.lastTouchedRows().size(), 25u);  // every row, after the return
  EXPECT_EQ(RowText(3, 0, 6), "screen");
  EXPECT_EQ(recorded, (std::vector<KeyCode>{kKeyEsc, kKeyEsc, kKeyEnter}));  // a stop is no macro key
}

TEST(WaitKey, FlushesOnlyWhatChangedBeforeWaiting) {
  VirtualConsole console;
  VirtualBackend& vb = console.backend();
  SetCursorShape(kCursorHidden);  // as the browse grid runs
  vb.PushKeys({kKeyEsc, kKeyEsc});
  WaitKey(10, nullptr);
  PutText(0, 5, "changed", 0x1F);
  WaitKey(10, nullptr);
  EXPECT_EQ(vb.lastTouchedRows(), std::vector<int>{5});
  EXPECT_EQ(vb.lastBytes(), "\x1b[6H\x1b[97;44mchanged");
}

TEST(ReadKey, ShiftHeldGivesTheShiftForms) {
  VirtualConsole console;
  VirtualBackend& vb = console.backend();
  vb.PushKeys({kKeyCtrlTab, kKeyCtrlE});
  vb.PushModifiers(kModLeftShift | kModCtrl);
  vb.PushKeys({kKeyCtrlTab, kKeyCtrlE});
  vb.PushModifiers(0);
  vb.PushKey(kKeyCtrlTab, kModShift);  // the terminal reported Shift with the key itself
  vb.PushKeys({0x48E0, 0x4800, 0xE00D, kKeyCtrlDel});
  std::vector<KeyCode> got;
  for (int i = 0; i < 9; ++i) got.push_back(ReadKey());
  EXPECT_EQ(got, (std::vector<KeyCode>{0x9400, 0x1205, 0x9409, 0x12F5, 0x9409, 0x4800, 0x4800,
                                       0x1C0D, 0xBE00}));
}

TEST(ShiftState, AltWinsOverCtrlAndCtrlOverShift) {
  EXPECT_EQ(ShiftStateFromFlags(0), 0);
  EXPECT_EQ(ShiftStateFromFlags(kModRightShift), 1);
  EXPECT_EQ(ShiftStateFromFlags(kModShift | kModCtrl), 4);
  EXPECT_EQ(ShiftStateFromFlags(kModShift | kModCtrl | kModAlt), 8);
  EXPECT_EQ(DetectMouse(), 0);
}

void WaitWithEmptyScript() {
  try {
    WaitKey(10, nullptr);
  } catch (const test::ScriptExhausted&) {
  }
}

TEST(VirtualConsole, ARunOutScriptFailsInsteadOfHanging) {
  VirtualConsole console;
  EXPECT_NONFATAL_FAILURE(WaitWithEmptyScript(), "script ran out");
}

}  // namespace
}  // namespace zelt
