// The one AppState of the running program: the view's state is made as an AppState, so the
// view's slice and the program's are the same object.
#include "app/app_state.h"

namespace zelt {

namespace {

std::unique_ptr<ViewState> MakeAppState() { return std::make_unique<AppState>(); }

// Installed before main runs, so the first View() or App() call makes the whole state.
[[maybe_unused]] const bool kMakerInstalled = (SetViewStateMaker(&MakeAppState), true);

}  // namespace

AppState& App() {
  static AppState& state = static_cast<AppState&>(View());
  return state;
}

bool ReadOnlyRun() { return App().readOnlySwitch != 0 || App().options.readOnly != 0; }

}  // namespace zelt
