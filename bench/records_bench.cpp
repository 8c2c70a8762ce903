// Table maintenance on a generated table of 1,000,000 records (122 MB): insert at row 0,
// pack with 2 % deleted records and the backup copy, each against `cp` of the same file
// in the same run (counter "x_cp"); append of one record on small and large tables.
// The table goes to $ZELT_BENCH_DIR (default /tmp); ZELT_BENCH_RECORDS changes its size.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "table/records.h"
#include "table/table_file.h"
#include "tools/bench_timing.h"
#include "tools/bench_files.h"
#include "tools/table_generator.h"

namespace {

using namespace zelt;
using bench::Clock;
using bench::Seconds;

using bench::BenchFiles;

BenchFiles& Files() {
  static BenchFiles files("records");
  return files;
}

void Run(const std::string& command) {
  if (std::system(command.c_str()) != 0) std::abort();
}

void CopySource(const std::string& to) { Run("cp '" + Files().source + "' '" + to + "'"); }

// `cp` of the table, timed right before each measured operation so that both see the same
// load on the machine; "x_cp" is the operation's total time over cp's.
class AgainstCp {
 public:
  explicit AgainstCp(benchmark::State& state) : state_(state) {}
  ~AgainstCp() {
    state_.counters["x_cp"] = op_ / cp_;
    state_.counters["cp_ms"] = cp_ * 1000 / double(state_.iterations());
  }
  void TimeCp() {
    std::string to = Files().dir + "/cp.dbf";
    ::unlink(to.c_str());
    auto start = Clock::now();
    CopySource(to);
    cp_ += Seconds(start);
    ::unlink(to.c_str());
  }
  void Start() { start_ = Clock::now(); }
  void Stop() {
    double s = Seconds(start_);
    op_ += s;
    state_.SetIterationTime(s);
  }

 private:
  benchmark::State& state_;
  Clock::time_point start_;
  double op_ = 0, cp_ = 0;
};

void BM_InsertAtRow0(benchmark::State& state) {
  CopySource(Files().work);
  auto table = OpenTableFile(Files().work);
  AgainstCp timing(state);
  for (auto _ : state) {
    timing.TimeCp();
    timing.Start();
    if (!InsertRecord(*table, 0, true)) state.SkipWithError("insert failed");
    timing.Stop();
  }
}

void BM_Pack2PercentDeleted(benchmark::State& state) {
  AgainstCp timing(state);
  for (auto _ : state) {
    CopySource(Files().work);
    auto table = OpenTableFile(Files().work);
    timing.TimeCp();
    timing.Start();
    if (!PackTable(*table, 1)) state.SkipWithError("pack failed");
    timing.Stop();
    state.counters["deleted"] = double(Files().records - table->header.recordCount);
  }
}

void BM_Backup(benchmark::State& state) {
  auto table = OpenTableFile(Files().source);
  table->bakPath = Files().dir + "/source.bak";
  AgainstCp timing(state);
  for (auto _ : state) {
    ::unlink(table->bakPath.c_str());
    timing.TimeCp();
    timing.Start();
    if (!MakeBackup(*table, true)) state.SkipWithError("backup failed");
    timing.Stop();
  }
  ::unlink(table->bakPath.c_str());
}

// Append must not depend on the table's size: the same cost for 1,000 and 1,000,000
// records, also with a filter map covering the whole table.
void BM_Append(benchmark::State& state) {
  std::string path = Files().dir + "/append.dbf";
  if (!bench::GenerateBenchTable(path, uint32_t(state.range(0)))) std::abort();
  auto table = OpenTableFile(path);
  if (state.range(1)) {
    table->hasFilterMap = true;
    for (uint32_t r = 0; r < table->header.recordCount; r += 2) table->filterMap.push_back(int32_t(r));
    table->filterCount = int32_t(table->filterMap.size());
  }
  for (auto _ : state) {
    if (!AppendRecord(*table, true)) state.SkipWithError("append failed");
  }
  table.reset();
  ::unlink(path.c_str());
}

}  // namespace

BENCHMARK(BM_InsertAtRow0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Pack2PercentDeleted)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Backup)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Append)->Args({1000, 0})->Args({1000000, 0})->Args({1000000, 1})->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
