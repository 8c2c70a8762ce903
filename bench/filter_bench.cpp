// Filters on a generated table of 1,000,000 records (122 MB): the engine's filter run alone,
// and the same condition through the step the filter dialog, the quick filter and the
// query's WHERE share (a new filter with a progress call per row, and a merge that narrows
// it), so the shared step's cost over the engine shows. The table goes to $ZELT_BENCH_DIR
// (default /tmp); ZELT_BENCH_RECORDS changes its size.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "expr/expression_hooks.h"
#include "expr/filter_condition.h"
#include "table/filter.h"
#include "table/table_file.h"
#include "tools/bench_files.h"

namespace {

using namespace zelt;

bench::BenchFiles& Files() {
  static bench::BenchFiles files("filter");
  return files;
}

std::unique_ptr<OpenTable> OpenBenchTable() {
  InstallExpressionHooks();
  auto table = OpenTableFile(Files().source);
  if (!table) std::abort();
  return table;
}

void BM_EngineFilter(benchmark::State& state) {
  auto table = OpenBenchTable();
  for (auto _ : state) {
    ClearFilter(*table);
    benchmark::DoNotOptimize(SetFilter(*table, "CITY='PARIS'"));
  }
  state.counters["passed"] = table->filterCount;
}

void BM_SharedStepNewFilter(benchmark::State& state) {
  auto table = OpenBenchTable();
  int64_t ticks = 0;
  for (auto _ : state) {
    const FilterResult result = SetConditionFilter(
        *table, "CITY='PARIS'", false, [](int32_t) {}, [&] { return ++ticks, 0; });
    if (result != FilterResult::kApplied) std::abort();
  }
  state.counters["passed"] = table->filterCount;
}

void BM_SharedStepMerge(benchmark::State& state) {
  auto table = OpenBenchTable();
  for (auto _ : state) {
    state.PauseTiming();
    SetConditionFilter(*table, "CITY='PARIS'", false);
    state.ResumeTiming();
    if (SetConditionFilter(*table, "AMOUNT>50000", true, {}, [] { return 0; }) != FilterResult::kApplied) std::abort();
  }
  state.counters["passed"] = table->filterCount;
}

}  // namespace

BENCHMARK(BM_EngineFilter)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SharedStepNewFilter)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SharedStepMerge)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
