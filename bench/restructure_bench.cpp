// Restructuring the generated table of 1,000,000 records (122 MB), with `cp` of the same file
// timed in the same run: adding one field (every old field copied as bytes; reported as
// "x_cp", the time over cp's), and changing all seven fields (ID N(10) -> C(10), NAME C(30) ->
// C(40), CITY C(20) -> C(15), AMOUNT N(12,2) -> F(14,3), BORN D -> C(8), ACTIVE L -> C(1), NOTE
// C(40) -> C(60)). Each run restructures a fresh copy; the new file is synced to the disk
// before it replaces the table, which cp does not do. $ZELT_BENCH_DIR and ZELT_BENCH_RECORDS
// as for the other benchmarks.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

#include "table/restructure.h"
#include "table/table_file.h"
#include "tools/bench_timing.h"
#include "tools/bench_files.h"

namespace {

using namespace zelt;
using bench::Clock;
using bench::Seconds;

bench::BenchFiles& Files() {
  static bench::BenchFiles files("restructure");
  return files;
}

void Retype(FieldDescriptor& d, char type, int width, int decimals) {
  d.type = uint8_t(type);
  d.width = uint8_t(width);
  d.decimals = uint8_t(decimals);
}

void Restructure(benchmark::State& state) {
  const bool convertAll = state.range(0) == 1;
  double restructured = 0, copied = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    if (std::system(("cp '" + Files().source + "' '" + Files().work + "'").c_str()) != 0) state.SkipWithError("cp");
    copied += Seconds(start);
    std::unique_ptr<OpenTable> table = OpenTableFile(Files().work);
    if (!table) {
      state.SkipWithError("open");
      break;
    }
    FieldList list = ListOfFields(table->fields, table->fieldCount);
    if (convertAll) {
      Retype(list[0], 'C', 10, 0);
      Retype(list[1], 'C', 40, 0);
      Retype(list[2], 'C', 15, 0);
      Retype(list[3], 'F', 14, 3);
      Retype(list[4], 'C', 8, 0);
      Retype(list[5], 'C', 1, 0);
      Retype(list[6], 'C', 60, 0);
    } else {
      list.push_back(MakeFieldDescriptor("ADDED", 'C', 20));
      SetSourceField(list.back(), -1);
    }
    start = Clock::now();
    if (RestructureTable(list, *table, {}) != RestructureStatus::kDone) state.SkipWithError("restructure failed");
    double s = Seconds(start);
    state.SetIterationTime(s);
    restructured += s;
    table.reset();
    std::system(("rm -f '" + Files().dir + "'/work.*").c_str());
  }
  state.counters["cp_ms"] = copied * 1000 / double(state.iterations());
  if (copied > 0) state.counters["x_cp"] = restructured / copied;
}
BENCHMARK(Restructure)->Arg(0)->Arg(1)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
