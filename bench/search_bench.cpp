// Walks over a generated table of 1,000,000 records (122 MB): a search that finds nothing
// (the walk alone and through the search command), Replace All of about 100,000 hits (the
// walk alone and through the replace command with its dialog and question), Sum of AMOUNT,
// Fill of every record with AMOUNT*2 and group "delete all" (also as the dialogs run them),
// each with `cat` of the same file timed in the same run (counter "x_cat": the operation
// over cat's time), and the sort by NAME through its dialog.
// The table goes to $ZELT_BENCH_DIR (default /tmp); ZELT_BENCH_RECORDS changes its size.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/app_state.h"
#include "app/search_commands.h"
#include "app/slots.h"
#include "browse/find_text.h"
#include "console/screen.h"
#include "console/virtual_backend.h"
#include "expr/fill.h"
#include "table/exact_sum.h"
#include "table/group_marks.h"
#include "table/record_list.h"
#include "table/records.h"
#include "table/table_file.h"
#include "tools/bench_timing.h"
#include "tools/bench_files.h"
#include "tools/table_generator.h"
#include "ui/progress.h"

namespace {

using namespace zelt;
using bench::Clock;
using bench::Seconds;

using bench::BenchFiles;

BenchFiles& Files() {
  static BenchFiles files("search");
  return files;
}

double CatSeconds(const std::string& path) {
  auto start = Clock::now();
  if (std::system(("cat '" + path + "' > /dev/null").c_str()) != 0) std::abort();
  return Seconds(start);
}

// Runs `body` on a table opened from `path`, timing it manually against cat.
template <typename Body>
void Timed(benchmark::State& state, const std::string& path, Body body) {
  double cat = 0, total = 0;
  for (auto _ : state) {
    state.PauseTiming();
    cat += CatSeconds(path);
    auto table = OpenTableFile(path);
    if (!table) std::abort();
    state.ResumeTiming();
    auto start = Clock::now();
    body(*table);
    total += Seconds(start);
  }
  state.counters["x_cat"] = cat > 0 ? total / cat : 0;
}

void BM_SearchNothing(benchmark::State& state) {
  Timed(state, Files().source, [](OpenTable& t) {
    SearchRequest r;
    r.text = "ZZQ";
    if (FindText(t, r).found) std::abort();
  });
}

void BM_SearchNothingIgnoreCase(benchmark::State& state) {
  Timed(state, Files().source, [](OpenTable& t) {
    t.ignoreCase = 1;
    SearchRequest r;
    r.text = "zzq";
    if (FindText(t, r).found) std::abort();
  });
}

// The program on an 80 x 25 virtual console with the table in slot 0, its settings in the
// scratch directory; the caller pushes the keys the command will read.
VirtualBackend* FreshProgram(const std::string& path) {
  ::setenv("ZELT_HOME", Files().dir.c_str(), 1);
  App() = AppState();
  auto backend = std::make_unique<VirtualBackend>(80, 24);
  VirtualBackend* raw = backend.get();
  InstallConsoleBackend(std::move(backend));
  MeasureScreen();
  App().currentSlot = OpenTableSlot(path);
  if (App().currentSlot < 0) std::abort();
  return raw;
}

// Alt+F7's path: the progress window, the walk and the "not found" message; the argument is
// "Ignore case" (on in a table opened with the built-in settings).
void BM_SearchNothingCommand(benchmark::State& state) {
  double cat = 0, total = 0;
  for (auto _ : state) {
    state.PauseTiming();
    cat += CatSeconds(Files().source);
    VirtualBackend* backend = FreshProgram(Files().source);
    App().options.searchExpression = "ZZQ";
    CurrentTable()->ignoreCase = int32_t(state.range(0));
    backend->PushKeys({0x1C0D});  // OK on the message
    state.ResumeTiming();
    auto start = Clock::now();
    if (FindNext(*CurrentTable(), false) != 0) std::abort();
    total += Seconds(start);
    if (backend->ScriptLeft() != 0) std::abort();
  }
  state.counters["x_cat"] = cat > 0 ? total / cat : 0;
}

// Every CITY "OSLO" (one record in ten) becomes "BERGEN": the walk with its stretch writes.
void BM_ReplaceAllOslo(benchmark::State& state) {
  double cat = 0, total = 0;
  int32_t replaced = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (std::system(("cp '" + Files().source + "' '" + Files().work + "'").c_str()) != 0) std::abort();
    cat += CatSeconds(Files().work);
    auto table = OpenTableFile(Files().work);
    if (!table) std::abort();
    state.ResumeTiming();
    auto start = Clock::now();
    SearchRequest r;
    r.text = "OSLO";
    ReplaceAllResult result = ReplaceAll(*table, r, 0, 0, "BERGEN");
    total += Seconds(start);
    if (result.failedRow >= 0 || result.refused != 0) std::abort();
    replaced = result.replaced;
  }
  state.counters["x_cat"] = cat > 0 ? total / cat : 0;
  state.counters["hits"] = replaced;
}

// The same through Ctrl+F7: the dialog, the question answered "All", one progress window
// and the closing "not found" message.
void BM_ReplaceAllOsloCommand(benchmark::State& state) {
  double cat = 0, total = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (std::system(("cp '" + Files().source + "' '" + Files().work + "'").c_str()) != 0) std::abort();
    cat += CatSeconds(Files().work);
    VirtualBackend* backend = FreshProgram(Files().work);
    App().options.searchExpression = "OSLO";
    App().options.replaceExpression = "BERGEN";
    // OK in the dialog; Right, Right, Enter: "All" at the first hit; OK on "not found".
    backend->PushKeys({0x1C0D, 0x4D00, 0x4D00, 0x1C0D, 0x1C0D});
    state.ResumeTiming();
    auto start = Clock::now();
    ReplaceCommand(*CurrentTable());
    total += Seconds(start);
    if (backend->ScriptLeft() != 0) std::abort();
    state.PauseTiming();
    App() = AppState();  // closes the table
    state.ResumeTiming();
  }
  state.counters["x_cat"] = cat > 0 ? total / cat : 0;
}

// Ctrl+S on the NAME column: the dialog, the progress window ticking at every comparison and
// the sort itself (the filter and sort tool times SortBy alone: 1.5 s allowed for NAME); the
// argument is "Ignore case".
void BM_SortNameCommand(benchmark::State& state) {
  double cat = 0, total = 0;
  for (auto _ : state) {
    state.PauseTiming();
    cat += CatSeconds(Files().source);
    VirtualBackend* backend = FreshProgram(Files().source);
    CurrentTable()->ignoreCase = int32_t(state.range(0));
    CurrentTable()->currentColumn = 1;  // NAME
    backend->PushKeys({0x1C0D});
    state.ResumeTiming();
    auto start = Clock::now();
    SortCommand(*CurrentTable());
    total += Seconds(start);
    if (backend->ScriptLeft() != 0 || !CurrentTable()->hasSortMap) std::abort();
    state.PauseTiming();
    App() = AppState();
    state.ResumeTiming();
  }
  state.counters["x_cat"] = cat > 0 ? total / cat : 0;
}

void BM_SumAmount(benchmark::State& state) {
  Timed(state, Files().source, [](OpenTable& t) {
    SumTotals s = SumField(t, 3);
    benchmark::DoNotOptimize(s);
  });
}

void BM_FillAmountTimesTwo(benchmark::State& state) {
  if (std::system(("cp '" + Files().source + "' '" + Files().work + "'").c_str()) != 0) std::abort();
  Timed(state, Files().work, [](OpenTable& t) {
    FillRun run(t, {"AMOUNT*2", 3});
    if (!run.AllRows()) std::abort();
  });
}

// Group "delete all" after a recall, timed alone; `listed`: through the record list
// "1-<count>" as the Group dialog walks it.
void GroupDeleteEveryRecord(benchmark::State& state, bool listed) {
  double cat = 0, total = 0;
  if (std::system(("cp '" + Files().source + "' '" + Files().work + "'").c_str()) != 0) std::abort();
  for (auto _ : state) {
    state.PauseTiming();
    cat += CatSeconds(Files().work);
    auto table = OpenTableFile(Files().work);
    ApplyGroupAction(*table, kGroupRecall);
    state.ResumeTiming();
    auto start = Clock::now();
    std::vector<int32_t> rows;
    if (listed) rows = ListedRows(*table, "1-" + std::to_string(VisibleCount(*table)));
    benchmark::DoNotOptimize(ApplyGroupAction(*table, kGroupDelete, listed ? &rows : nullptr));
    total += Seconds(start);
  }
  state.counters["x_cat"] = cat > 0 ? total / cat : 0;
}

void BM_GroupDeleteAllOnly(benchmark::State& state) { GroupDeleteEveryRecord(state, false); }

// The dialogs' paths: Sum with the progress tick, Fill and group marks over the record list
// "1-<count>" (every record, named by the list).
void BM_SumAmountWithProgressTick(benchmark::State& state) {
  Timed(state, Files().source, [](OpenTable& t) {
    SumTotals s = SumField(t, 3, nullptr, [] {
      ProgressTick();  // no window is open here: the cost of the call per record
      return 0;
    });
    benchmark::DoNotOptimize(s);
  });
}

void BM_FillListedEveryRecord(benchmark::State& state) {
  if (std::system(("cp '" + Files().source + "' '" + Files().work + "'").c_str()) != 0) std::abort();
  Timed(state, Files().work, [](OpenTable& t) {
    FillRun run(t, {"AMOUNT*2", 3});
    const std::vector<int32_t> rows = ListedRows(t, "1-" + std::to_string(VisibleCount(t)));
    if (!run.Rows(rows)) std::abort();
  });
}

void BM_GroupListedDeleteEveryRecord(benchmark::State& state) { GroupDeleteEveryRecord(state, true); }

BENCHMARK(BM_SearchNothing)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SearchNothingIgnoreCase)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SearchNothingCommand)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReplaceAllOslo)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReplaceAllOsloCommand)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SortNameCommand)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_SumAmount)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FillAmountTimesTwo)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_GroupDeleteAllOnly)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_SumAmountWithProgressTick)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FillListedEveryRecord)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_GroupListedDeleteEveryRecord)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
