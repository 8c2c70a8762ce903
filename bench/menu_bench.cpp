// The menu bar's cost on the generated 1,000,000-record table: a pull-down opened (states
// set from the table, the bar and the list drawn) and closed with Esc, and the flushes the
// terminal sees for it (one: the menu shows at once, in one piece).
#include <benchmark/benchmark.h>

#include <memory>

#include "app/app_state.h"
#include "app/menu_bar.h"
#include "app/slots.h"
#include "browse/redraw.h"
#include "browse/redraw_flags.h"
#include "console/key_codes.h"
#include "console/screen.h"
#include "console/virtual_backend.h"
#include "tools/bench_files.h"
#include "tools/bench_program.h"

namespace {

using namespace zelt;

void OpenMenu(benchmark::State& state, int menu) {
  static bench::BenchFiles files("menu");
  auto owned = std::make_unique<VirtualBackend>(80, 24);
  VirtualBackend& vb = *owned;
  InstallConsoleBackend(std::move(owned));
  MeasureScreen();
  OpenTable* opened = bench::OpenAsCurrentTable(state, files.source);
  if (!opened) return;
  OpenTable& table = *opened;
  App().redrawFlags = kRedrawFrame;
  RedrawFrameAndView(&table);
  Flush();
  int flushes = 0;
  for (auto _ : state) {
    vb.PushKey(kKeyEsc);
    const int before = vb.presents();
    OpenMenuBar(table, menu);
    flushes = vb.presents() - before;
  }
  state.counters["flushes"] = flushes;
  App() = AppState();
}

// The Commands menu sets the most states (VisibleCount, maps, read-only) from the table.
void BM_MenuOpenCommands(benchmark::State& state) { OpenMenu(state, kCommandsMenu); }
void BM_MenuOpenView(benchmark::State& state) { OpenMenu(state, kViewMenu); }

BENCHMARK(BM_MenuOpenCommands)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuOpenView)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
