// The one AppState of the running program.
#include "app/app_state.h"

namespace zelt {

AppState& App() {
  static AppState state;
  return state;
}

}  // namespace zelt
