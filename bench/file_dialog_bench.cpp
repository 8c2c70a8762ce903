// The file dialog over a directory of 100,000 files: the first screen (reading, sorting and
// the shown lines), and one key (a move, End, a letter search) with the page it shows.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "ui/file_list.h"

namespace {

constexpr int kFiles = 100000;

// The directory is generated once per run in a private place, removed at exit.
struct BenchDirectory {
  std::string path;
  BenchDirectory() {
    char pattern[] = "/tmp/zelt-filedialog-bench-XXXXXX";
    if (!::mkdtemp(pattern)) return;
    path = pattern;
    for (int i = 0; i < kFiles; ++i) {
      char name[64];
      std::snprintf(name, sizeof(name), "%s/table_%06d.dbf", pattern, (i * 7919) % kFiles);
      int fd = ::open(name, O_CREAT | O_WRONLY, 0644);
      if (fd >= 0) ::close(fd);
    }
  }
  ~BenchDirectory() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
};

const std::string& Directory() {
  static BenchDirectory directory;
  return directory.path;
}

// The lines of the page the dialog shows.
void FormatPage(zelt::FileListState& state) {
  const int end = std::min<int>(state.firstVisible + state.pageRows, int(state.entries.size()));
  for (int i = state.firstVisible; i < end; ++i) {
    std::string line = zelt::FileLine(state.entries[size_t(i)], 1);
    benchmark::DoNotOptimize(line);
  }
}

void BM_FirstScreen(benchmark::State& bench) {
  if (Directory().empty() || ::chdir(Directory().c_str()) != 0) {
    bench.SkipWithError("no directory");
    return;
  }
  for (auto _ : bench) {
    zelt::FileListState state;
    zelt::ReadDirectory(state);
    FormatPage(state);
    if (state.entries.size() != size_t(kFiles) + 1) bench.SkipWithError("listing incomplete");
  }
}
BENCHMARK(BM_FirstScreen)->Unit(benchmark::kMillisecond);

void BM_Key(benchmark::State& bench, zelt::KeyCode key) {
  if (Directory().empty() || ::chdir(Directory().c_str()) != 0) {
    bench.SkipWithError("no directory");
    return;
  }
  zelt::FileListState state;
  zelt::ReadDirectory(state);
  state.selected = kFiles / 2;
  for (auto _ : bench) {
    if (key == zelt::kKeyEnd) state.selected = 0;
    zelt::FileListKey(state, key, nullptr);
    FormatPage(state);
  }
}
BENCHMARK_CAPTURE(BM_Key, Down, zelt::kKeyDown)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Key, End, zelt::kKeyEnd)->Unit(benchmark::kMicrosecond);
// 'x' begins no name: the search walks all 100,000 entries.
BENCHMARK_CAPTURE(BM_Key, LetterNotFound, zelt::KeyCode(0x2D78))->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
