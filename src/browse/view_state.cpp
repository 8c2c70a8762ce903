// The one program state, made on first use.
#include "browse/view_state.h"

namespace zelt {

namespace {

ViewStateMaker gMaker = nullptr;

}  // namespace

void SetViewStateMaker(ViewStateMaker maker) { gMaker = maker; }

ViewState& View() {
  static const std::unique_ptr<ViewState> state = gMaker ? gMaker() : std::make_unique<ViewState>();
  return *state;
}

OpenTable* CurrentTable() {
  ViewState& view = View();
  if (view.currentSlot < 0 || view.currentSlot > view.lastSlot) return nullptr;
  return view.slots[size_t(view.currentSlot)].get();
}

}  // namespace zelt
