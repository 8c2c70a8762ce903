// AppState: the single record of the running program. Each layer owns its slice (ConsoleState
// for the screen, ViewState for the view); the program adds what only it uses.
#pragma once

#include <map>
#include <string>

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
  int configuredReadOnly = 0;     // ReadOnly as zelt.ini had it, before "/ro" set the option
  int filterMerge = 0;            // the filter dialog's choice: 0 a new filter, 1 merge (not saved)
  int helpActive = 0;             // help is shown: F1 inside it does nothing

  // --- calculator, fill and group dialogs (kept for the run, never written to zelt.ini) ---
  std::string calculatorExpression;
  int calculatorColumn = 0;  // column position chosen as the calculator's target
  std::string fillExpression;
  std::string fillList;      // the fill dialog's record list
  int fillColumn = 0;        // column position chosen as the fill target
  int fillRecords = 0;       // 0 all records of the view, 1 the listed records
  int fillProgression = 0;
  int fillGeometrical = 0;
  double fillStep = 0, fillMaximum = 0;
  std::string groupList;     // the group dialog's record list
  std::string exportList;    // the Export dialog's record list as the dialog last left it

  // --- search and sort (the texts and directions live with the options they are saved in) ---
  int lastHitColumn = 0;      // column position of the last hit, for the search again
  int sortSeveralFields = 0;  // the sort dialog's type: 0 one field, 1 a field list
  std::string sortFieldList;  // the last field list of the sort dialog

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
