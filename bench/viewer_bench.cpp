// The browse view's costs: opening a table and showing its first screen (1,000,000 records
// against 10), and one cursor key in the grid handled, drawn and flushed, with the bytes a
// terminal would receive for it. Runs on the virtual console, so the figures are the
// program's own work.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/app_state.h"
#include "app/main_loop.h"
#include "app/slots.h"
#include "browse/idle.h"
#include "browse/redraw.h"
#include "console/screen.h"
#include "console/virtual_backend.h"
#include "tools/bench_files.h"

namespace {

// Tables generated once per run in a private directory, removed at exit.
const zelt::bench::LargeAndSmallTables& Tables() {
  static zelt::bench::LargeAndSmallTables tables("viewer");
  return tables;
}

zelt::VirtualBackend* gBackend = nullptr;

// A fresh program state on an 80 x 25 virtual console.
void FreshProgram() {
  zelt::App() = zelt::AppState();
  auto backend = std::make_unique<zelt::VirtualBackend>(80, 24);
  gBackend = backend.get();
  zelt::InstallConsoleBackend(std::move(backend));
  zelt::MeasureScreen();
}

// What start-up does up to the first key wait: open into a slot, apply the options, draw the
// frame and the view, run the idle routine, flush.
void ShowFirstScreen(const std::string& path) {
  zelt::AppState& app = zelt::App();
  int slot = zelt::OpenTableSlot(path);
  app.currentSlot = slot;
  zelt::ApplyOptions(slot);
  app.redrawFlags = 0x8000;
  zelt::RedrawFrameAndView(zelt::CurrentTable());
  app.lastShiftState = -1;
  zelt::StandardIdle(zelt::kMainLoopHelp, 0, 0, 0);
  zelt::Flush();
}

void BM_OpenFirstScreen(benchmark::State& state) {
  const std::string& path = state.range(0) ? Tables().large : Tables().small;
  if (path.empty()) {
    state.SkipWithError("cannot generate the tables");
    return;
  }
  FreshProgram();
  for (auto _ : state) {
    ShowFirstScreen(path);
    state.PauseTiming();
    zelt::CloseTableSlot(0);
    zelt::App().currentSlot = 0;
    state.ResumeTiming();
  }
  state.SetLabel(state.range(0) ? "1,000,000 records" : "10 records");
}
BENCHMARK(BM_OpenFirstScreen)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// One key on the large table from a set position; the position is restored untimed.
struct KeyCase {
  uint16_t key;
  int row, top, column, left;  // where the cursor stands before the key
};

void RunKey(benchmark::State& state, const KeyCase& c) {
  if (Tables().large.empty()) {
    state.SkipWithError("cannot generate the tables");
    return;
  }
  FreshProgram();
  ShowFirstScreen(Tables().large);
  zelt::OpenTable& table = *zelt::CurrentTable();
  size_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    table.currentRow = c.row;
    table.topRow = c.top;
    table.currentColumn = c.column;
    table.leftColumn = c.left;
    zelt::App().redrawFlags = 0x0082;
    zelt::RedrawFrameAndView(&table);
    zelt::Flush();
    state.ResumeTiming();
    zelt::HandleKey(c.key);
    zelt::RedrawFrameAndView(&table);
    zelt::Flush();
    bytes = gBackend->lastBytes().size();
  }
  state.counters["bytes"] = double(bytes);
  zelt::CloseTableSlot(0);
}

void BM_DownWithoutScroll(benchmark::State& state) { RunKey(state, {0x5000, 5, 0, 1, 0}); }
void BM_DownScrolling(benchmark::State& state) { RunKey(state, {0x5000, 18, 0, 1, 0}); }
void BM_PageDown(benchmark::State& state) { RunKey(state, {0x5100, 5, 0, 1, 0}); }
void BM_CtrlEnd(benchmark::State& state) { RunKey(state, {0x7500, 5, 0, 1, 0}); }
// From the last column that fits to the next one: the grid scrolls sideways.
void BM_RightAcrossScroll(benchmark::State& state) { RunKey(state, {0x4D00, 5, 0, 4, 0}); }
BENCHMARK(BM_DownWithoutScroll)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DownScrolling)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageDown)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CtrlEnd)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RightAcrossScroll)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
