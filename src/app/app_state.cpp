// The one AppState of the running program.
#include "app/app_state.h"

namespace zelt {

AppState& App() {
  static AppState state;
  return state;
}

bool ReadOnlyRun() { return App().readOnlySwitch != 0 || App().options.readOnly != 0; }

}  // namespace zelt
