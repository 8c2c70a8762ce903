// WaitKey: macro playback, the idle loop with its flush (and the screen's changes of size),
// and the keys served in every context (Ctrl+Del, Ctrl+Z, Alt+F5, F1, macro keys), in that
// order.
#include "console/keyboard.h"
#include "console/screen.h"

namespace zelt {

WaitKeyServices& KeyServices() {
  static WaitKeyServices services;
  return services;
}

IdleRoutine& StandardIdleRoutine() {
  static IdleRoutine routine;
  return routine;
}

namespace {

bool Playing(const WaitKeyServices& s) { return s.macroPlaying && s.macroPlaying(); }
bool Recording(const WaitKeyServices& s) { return s.macroRecording && s.macroRecording(); }

// Alt+F5 (the user screen) and F1 (help) are served in every window, typed or played.
bool ServeEverywhereKey(const WaitKeyServices& s, KeyCode key, int context, const IdleRoutine& idle) {
  if (key == kKeyAltF5) {
    ShowUserScreen();
    return true;
  }
  if (key == kKeyF1) {
    if (s.showHelp) s.showHelp(context, idle);
    return true;
  }
  return false;
}

}  // namespace

KeyCode WaitKey(int context, const IdleRoutine& idle) {
  WaitKeyServices& s = KeyServices();
  ConsoleBackend& backend = Backend();
  for (;;) {
    // Played keys go to the caller as typed keys would, except that they start no macro:
    // F1 and Alt+F5 were recorded before they were served, so they are served here.
    if (Playing(s) && s.nextMacroKey) {
      KeyCode k = s.nextMacroKey();
      if (ServeEverywhereKey(s, k, context, idle)) continue;
      if (k != 0) return k;
    }
    if (s.redrawKeyBar) s.redrawKeyBar();
    if (Recording(s) && s.macroWaitStarts) s.macroWaitStarts(context);
    ShowMouse();
    for (;;) {
      // The idle routine runs before every wait, so it also runs at once after each key;
      // what it drew is flushed with the rest before blocking.
      for (;;) {
        if (RemeasureScreen() && s.screenChanged && s.screenChanged(context)) {
          HideMouse();
          return 0;
        }
        int mouseColumn = 0, mouseRow = 0;
        if (Console().mousePresent) ReadMouse(&mouseColumn, &mouseRow);
        if (idle) idle(context, ShiftState(), mouseColumn, mouseRow);
        Flush();
        if (backend.WaitForKey(backend.IdleTimeoutMs())) break;
      }
      HideMouse();
      KeyCode key = ReadKey();
      if (key == kKeyMacroRecord) {
        if (s.toggleRecording) s.toggleRecording();
        continue;
      }
      if (key == kKeyCtrlZ) {
        backend.Suspend();
        continue;
      }
      // Recorded before F1 and Alt+F5 are served, so a macro replays them too.
      if (Recording(s) && s.recordKey && s.privateInput == 0) s.recordKey(key);
      if (ServeEverywhereKey(s, key, context, idle)) continue;
      if (!Recording(s) && !Playing(s) && s.startMacro && s.startMacro(key)) break;
      return key;
    }
  }
}

}  // namespace zelt
