// The program as a benchmark drives it: its state reset and a table opened as the current
// one.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

#include "app/app_state.h"
#include "app/slots.h"

namespace zelt::bench {

// Resets the program's state and opens `path` as the current table; nullptr, with the
// benchmark skipped, when it does not open.
inline OpenTable* OpenAsCurrentTable(benchmark::State& state, const std::string& path) {
  App() = AppState();
  const int slot = OpenTableSlot(path);
  if (slot < 0) {
    state.SkipWithError("table did not open");
    return nullptr;
  }
  App().currentSlot = slot;
  return &*App().slots[size_t(slot)];
}

}  // namespace zelt::bench
