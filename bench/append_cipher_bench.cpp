// Append from, encoding and the whole-table copy over the generated table of 1,000,000 records
// (122 MB): append from
// a copy of it and from its 1,000,000-line CSV into an empty table of the same structure, and
// encode and decode in place, with the peers timed in the same run: GDAL's ogr2ogr -append
// from the same table and CSV, and `cp` of the table (the encoding runs report "x_cp").
// The table goes to $ZELT_BENCH_DIR (default /tmp); ZELT_BENCH_RECORDS changes its size.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

#include "browse/block_clipboard.h"
#include "export/append_from.h"
#include "table/cipher.h"
#include "table/field_value.h"
#include "table/records.h"
#include "table/table_file.h"
#include "table/view_reader.h"
#include "tools/bench_timing.h"
#include "tools/bench_files.h"

namespace {

using namespace zelt;
using bench::Clock;
using bench::Seconds;
using bench::TimeCommand;

struct Files : bench::BenchFiles {
  std::string csv = dir + "/source.csv";
  std::string target = dir + "/target.dbf";
  Files() : BenchFiles("append") {
    // The CSV: display texts trimmed, dates as YYYYMMDD, commas inside a note replaced.
    std::unique_ptr<OpenTable> table = OpenTableFile(source, true);
    table->dateFormat = 0;
    std::ofstream out(csv, std::ios::binary);
    ViewRecordReader reader(*table);
    std::string line;
    for (uint32_t r = 0; r < table->header.recordCount && reader.Load(int32_t(r)); ++r) {
      line.clear();
      for (int f = 0; f < table->fieldCount; ++f) {
        std::string value = FieldText(*table, f);
        value.erase(0, value.find_first_not_of(' '));
        value.erase(value.find_last_not_of(' ') + 1);
        for (char& c : value)
          if (c == ',') c = ' ';
        if (f) line += ',';
        line += value;
      }
      line += "\r\n";
      out << line;
    }
  }
  void FreshTarget() {
    std::system(("rm -f '" + target + "'").c_str());
    if (!bench::GenerateBenchTable(target, 0)) std::abort();
  }
};

Files& Shared() {
  static Files files;
  return files;
}


void BM_AppendFromTable(benchmark::State& state) {
  Files& f = Shared();
  for (auto _ : state) {
    state.PauseTiming();
    f.FreshTarget();
    std::unique_ptr<OpenTable> table = OpenTableFile(f.target);
    state.ResumeTiming();
    const AppendResult r = AppendFromTable(*table, f.source);
    if (r.appended != int64_t(f.records)) state.SkipWithError("not every record was appended");
  }
  state.counters["records"] = f.records;
}

void BM_AppendFromCsv(benchmark::State& state) {
  Files& f = Shared();
  for (auto _ : state) {
    state.PauseTiming();
    f.FreshTarget();
    std::unique_ptr<OpenTable> table = OpenTableFile(f.target);
    table->dateFormat = 0;
    state.ResumeTiming();
    const AppendResult r = AppendFromText(*table, f.csv, {});
    if (r.appended != int64_t(f.records) || r.misfits != 0) state.SkipWithError("the CSV did not append whole");
  }
  state.counters["records"] = f.records;
}

// ogr2ogr -append from the table (arg 0) or the CSV (arg 1), into a fresh empty copy.
void BM_PeerOgr2ogrAppend(benchmark::State& state) {
  Files& f = Shared();
  const std::string from = state.range(0) ? f.csv : f.source;
  for (auto _ : state) {
    state.PauseTiming();
    f.FreshTarget();
    state.ResumeTiming();
    double seconds = 0;
    TimeCommand(state, "ogr2ogr -append -f 'ESRI Shapefile' '" + f.target + "' '" + from + "' -nln target 2>/dev/null",
        seconds);
  }
}

// Encode (arg 0) or decode (arg 1) the whole table in place; cp of the table in the same run.
void BM_EncodeDecode(benchmark::State& state) {
  Files& f = Shared();
  const std::string work = f.dir + "/work.dbf";
  double walk = 0, copy = 0;
  for (auto _ : state) {
    state.PauseTiming();
    double seconds = 0;
    if (!TimeCommand(state, "cp '" + f.source + "' '" + work + "'", seconds)) break;
    copy += seconds;
    std::unique_ptr<OpenTable> table = OpenTableFile(work);
    if (state.range(0)) EncodeTableRecords(*table, "password");
    state.ResumeTiming();
    const auto start = Clock::now();
    if (!EncodeTableRecords(*table, "password").ok) state.SkipWithError("the walk failed");
    walk += Seconds(start);
  }
  if (copy > 0) state.counters["x_cp"] = walk / copy;
}

// The whole table (7 columns x 1,000,000 rows) copied as clipboard text: one string built in
// one pass, the records read in blocks.
void BM_CopyWholeTable(benchmark::State& state) {
  Files& f = Shared();
  std::unique_ptr<OpenTable> table = OpenTableFile(f.source, true);
  for (int i = 0; i < table->fieldCount; ++i) table->columnOrder[size_t(i)] = i;
  const CellBlock block{0, int32_t(table->header.recordCount) - 1, 0, table->fieldCount - 1};
  size_t bytes = 0;
  for (auto _ : state) {
    BlockResult result;
    bytes = BlockText(*table, block, &result).size();
    if (!result.ok) state.SkipWithError("a record could not be read");
  }
  state.counters["MB"] = double(bytes) / 1e6;
}

BENCHMARK(BM_CopyWholeTable)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppendFromTable)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppendFromCsv)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerOgr2ogrAppend)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeDecode)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
