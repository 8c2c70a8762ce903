// Help and macro playback on the virtual console: the help opened (table opened read-only,
// sorted by ORDER, the contents list shown) and a topic shown, each left with Esc; and a
// macro of 10,000 Down keys played in the main loop over the generated 1,000,000-record
// table (every key moves the cursor and redraws what changed).
#include <benchmark/benchmark.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/app_state.h"
#include "app/help.h"
#include "app/macro_file.h"
#include "app/main_loop.h"
#include "app/slots.h"
#include "browse/redraw.h"
#include "browse/redraw_flags.h"
#include "console/key_codes.h"
#include "console/keyboard.h"
#include "console/macros.h"
#include "console/screen.h"
#include "console/virtual_backend.h"
#include "tools/bench_files.h"
#include "tools/bench_program.h"

namespace {

using namespace zelt;

VirtualBackend& FreshConsole() {
  auto owned = std::make_unique<VirtualBackend>(80, 24);
  VirtualBackend& vb = *owned;
  InstallConsoleBackend(std::move(owned));
  MeasureScreen();
  return vb;
}

// The help table built beside the benchmarks (build/help), copied into a scratch ZELT_HOME.
struct HelpHome {
  std::string dir;
  bool ok = false;
  HelpHome() {
    char exe[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return;
    const std::filesystem::path built = std::filesystem::path(std::string(exe, size_t(n))).parent_path().parent_path() / "help";
    char pattern[] = "/tmp/zelt-help-bench-XXXXXX";
    if (!::mkdtemp(pattern)) return;
    dir = pattern;
    std::error_code error;
    std::filesystem::create_directories(dir + "/help", error);
    std::filesystem::copy_file(built / "english.dbf", dir + "/help/english.dbf", error);
    std::filesystem::copy_file(built / "english.dbt", dir + "/help/english.dbt", error);
    ok = !error;
    ::setenv("ZELT_HOME", dir.c_str(), 1);
  }
  ~HelpHome() {
    std::error_code error;
    if (!dir.empty()) std::filesystem::remove_all(dir, error);
  }
};

void ShowHelpAndLeave(benchmark::State& state, int context) {
  static HelpHome home;
  if (!home.ok) {
    state.SkipWithError("help table not built");
    return;
  }
  VirtualBackend& vb = FreshConsole();
  App() = AppState();
  for (auto _ : state) {
    vb.PushKey(kKeyEsc);
    ShowHelp(context, StandardIdleRoutine());
  }
  if (vb.ScriptLeft() != 0) state.SkipWithError("help showed nothing");
}

void BM_HelpContents(benchmark::State& state) { ShowHelpAndLeave(state, 0); }
void BM_HelpTopic(benchmark::State& state) { ShowHelpAndLeave(state, 10); }

void BM_MacroPlayback10000Moves(benchmark::State& state) {
  static bench::BenchFiles files("macro");
  VirtualBackend& vb = FreshConsole();
  OpenTable* opened = bench::OpenAsCurrentTable(state, files.source);
  if (!opened) return;
  OpenTable& table = *opened;
  LoadMacros();
  BindMacro(kKeyF11, std::vector<KeyCode>(10000, kKeyDown));
  for (auto _ : state) {
    state.PauseTiming();
    table.currentRow = 0;
    table.topRow = 0;
    App().redrawFlags = kRedrawFrame;
    RedrawFrameAndView(&table);
    App().quitRequested = 0;
    vb.PushKeys({kKeyF11, kKeyEsc});
    state.ResumeTiming();
    RunMainLoop();
  }
  if (table.currentRow != 10000) state.SkipWithError("the macro did not move 10,000 records");
  FreeMacros();
  App() = AppState();
}

BENCHMARK(BM_HelpContents)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HelpTopic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MacroPlayback10000Moves)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
