// Code-page costs on opening a table and switching tables: deciding the pair (marked, .cpg,
// guessed from 64 records, UTF-8), building a pair's tables the first time, and selecting
// another screen page with its frame characters.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "console/code_page.h"
#include "export/code_page.h"
#include "export/table_code_page.h"
#include "table/table_file.h"

namespace {

// A table of 200 records, one C(40) field, in the given mark, written byte by byte.
std::string WriteTable(const std::string& name, uint8_t mark, const std::string& text) {
  static std::string dir = [] {
    char pattern[] = "/tmp/zelt-cp-bench-XXXXXX";
    return std::string(::mkdtemp(pattern));
  }();
  std::string path = dir + "/" + name;
  const int width = 40, records = 200;
  std::vector<uint8_t> bytes(32 + 32 + 1, 0);
  bytes[0] = 0x03;
  bytes[4] = records;
  bytes[8] = 65;
  bytes[10] = width + 1;
  bytes[29] = mark;
  const char field[] = "NAME";
  std::copy(field, field + 4, bytes.begin() + 32);
  bytes[32 + 11] = 'C';
  bytes[32 + 16] = width;
  bytes[64] = 0x0D;
  for (int r = 0; r < records; ++r) {
    bytes.push_back(' ');
    std::string value = text + " " + std::to_string(r);
    value.resize(width, ' ');
    bytes.insert(bytes.end(), value.begin(), value.end());
  }
  bytes.push_back(0x1A);
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  return path;
}

void Decide(benchmark::State& state, uint8_t mark, const std::string& text) {
  std::unique_ptr<zelt::OpenTable> table = zelt::OpenTableFile(WriteTable("t" + std::to_string(mark) + ".dbf", mark, text));
  for (auto _ : state) {
    table->upperCaseHook = nullptr;
    table->readTranslate = nullptr;
    zelt::DecideCodePages(*table, 0, 0);
    benchmark::DoNotOptimize(table->codePages);
  }
}

// The first use of a pair builds its tables (iconv for both pages); later opens reuse them.
void BM_FirstBuildOfAPair(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(zelt::CodePagePairOf(857, 1254));
}
BENCHMARK(BM_FirstBuildOfAPair)->Iterations(1)->Unit(benchmark::kMicrosecond);

void BM_DecideMarkedTable(benchmark::State& state) { Decide(state, 0x02, "vict\x95ria"); }
BENCHMARK(BM_DecideMarkedTable)->Unit(benchmark::kMicrosecond);

void BM_DecideGuessedLatinTable(benchmark::State& state) { Decide(state, 0, "Caf\xE9 cr\xE8me br\xFBl\xE9" "e"); }
BENCHMARK(BM_DecideGuessedLatinTable)->Unit(benchmark::kMicrosecond);

void BM_DecideGuessedCyrillicTable(benchmark::State& state) { Decide(state, 0, "\x8F\xE0\xA8\xA2\xA5\xE2 \xAC\xA8\xE0"); }
BENCHMARK(BM_DecideGuessedCyrillicTable)->Unit(benchmark::kMicrosecond);

// Switching between tables of two pages: the screen page and its frame characters.
void BM_SwitchScreenPage(benchmark::State& state) {
  int k = 0;
  for (auto _ : state) benchmark::DoNotOptimize(zelt::SelectScreenCodePage(++k % 2 ? 850 : 866));
}
BENCHMARK(BM_SwitchScreenPage)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
