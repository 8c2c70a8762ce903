// AppState: the single record of the running program. Each layer owns its slice (ConsoleState
// for the screen, ViewState for the view); the program adds what only it uses.
#pragma once

#include <map>

#include "browse/view_state.h"
#include "ui/pick_list.h"

namespace zelt {

// The program state: the view's slice (slots, view state, options) and the switches of the
// command line. Screen geometry, colours and frames live in ConsoleState.
struct AppState : ViewState {
  // --- command-line switches ---
  int readOnlySwitch = 0;
  int noMouseSwitch = 0;
  int createSwitch = 0;
  int modifySwitch = 0;
  int autoCorrectMode = 0;  // 0 ask, 1 correct without asking, 2 batch
  int reviewOrder = 0;      // 0 none, 1 "/r-", 2 "/r+"

  int unknownScreenCodePage = 0;  // a ScreenCodePage no page answers to, told once at start
  int filterMerge = 0;            // the filter dialog's choice: 0 a new filter, 1 merge (not saved)

  // --- menu bar ---
  int currentMenu = 0;  // the menu shown last (0-6)
  // The list of each menu and submenu, kept for the run so each reopens on its last item.
  std::map<const void*, PickListSpec> menuSpecs;
  int goToFieldEntry = 0;  // the entry of "Go to field" chosen last
};

AppState& App();
// True when nothing may be written in this run: "/ro" or the ReadOnly option.
bool ReadOnlyRun();

}  // namespace zelt
