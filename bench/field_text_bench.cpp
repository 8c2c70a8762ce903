// FieldText over a whole table: every field of every record of a generated 1,000,000-record
// table (7 fields: N, C, C, N 12.2, D, L, C), with the records read through ReadRecord and,
// separately, copied from memory so the figure shows the display rules alone.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "table/field_value.h"
#include "table/records.h"
#include "table/table_file.h"
#include "tools/table_generator.h"

namespace {

constexpr uint32_t kRecords = 1000000;

// The generated table lives for the whole run and is removed at exit.
struct BenchTable {
  std::string directory;
  std::string path;
  BenchTable() {
    char pattern[] = "/tmp/zelt-bench-XXXXXX";
    if (::mkdtemp(pattern)) directory = pattern;
    path = directory + "/bench.dbf";
    if (directory.empty() || !zelt::bench::GenerateBenchTable(path, kRecords)) path.clear();
  }
  ~BenchTable() {
    std::error_code ec;
    if (!directory.empty()) std::filesystem::remove_all(directory, ec);
  }
};

const BenchTable& Table() {
  static BenchTable table;
  return table;
}

size_t DisplayAll(zelt::OpenTable& table) {
  size_t bytes = 0;
  for (int i = 0; i < table.fieldCount; ++i) bytes += std::strlen(zelt::FieldText(table, i));
  return bytes;
}

void SetUpTable(benchmark::State& state, std::unique_ptr<zelt::OpenTable>& table) {
  if (Table().path.empty()) state.SkipWithError("cannot generate the table");
  table = zelt::OpenTableFile(Table().path);
  if (!table || table->header.recordCount != kRecords) {
    state.SkipWithError("cannot open the table");
    return;
  }
  zelt::SetDateOptions(*table, 1, '.');
}

void BM_FieldTextEveryFieldReadRecord(benchmark::State& state) {
  std::unique_ptr<zelt::OpenTable> table;
  SetUpTable(state, table);
  if (!table) return;
  for (auto _ : state) {
    size_t bytes = 0;
    for (int32_t row = 0; row < int32_t(kRecords); ++row) {
      zelt::ReadRecord(*table, row);
      bytes += DisplayAll(*table);
    }
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["fields"] = double(kRecords) * table->fieldCount;
}

void BM_FieldTextEveryFieldInMemory(benchmark::State& state) {
  std::unique_ptr<zelt::OpenTable> table;
  SetUpTable(state, table);
  if (!table) return;
  const size_t length = table->header.recordLength;
  std::vector<uint8_t> image(length * kRecords);
  if (zelt::ReadAt(table->tableFile, image.data(), image.size(), table->header.headerLength) !=
      ssize_t(image.size())) {
    state.SkipWithError("short read");
    return;
  }
  for (auto _ : state) {
    size_t bytes = 0;
    for (uint32_t row = 0; row < kRecords; ++row) {
      std::memcpy(table->recordBuffer.data(), image.data() + row * length, length);
      bytes += DisplayAll(*table);
    }
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["fields"] = double(kRecords) * table->fieldCount;
}

BENCHMARK(BM_FieldTextEveryFieldReadRecord)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FieldTextEveryFieldInMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
