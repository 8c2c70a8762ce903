// The file dialog over a directory of 100,000 files: the first screen (reading, sorting and
// the shown lines), and one key (a move, End, a letter search) with the page it shows; then
// the same through the whole window on the virtual console (drawing and the flush of each
// frame included).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "console/keyboard.h"
#include "console/screen.h"
#include "console/virtual_backend.h"
#include "ui/file_dialog.h"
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

// An 80 x 25 virtual console whose script holds `keys` and then Esc.
zelt::VirtualBackend& FreshConsole() {
  auto backend = std::make_unique<zelt::VirtualBackend>(80, 24);
  zelt::VirtualBackend& vb = *backend;
  zelt::InstallConsoleBackend(std::move(backend));
  zelt::MeasureScreen();
  return vb;
}

// The window opened and left at once: what the user waits for before the first screen.
void BM_WindowFirstScreen(benchmark::State& bench) {
  if (Directory().empty()) return bench.SkipWithError("no directory");
  zelt::VirtualBackend& vb = FreshConsole();
  for (auto _ : bench) {
    if (::chdir(Directory().c_str()) != 0) return bench.SkipWithError("chdir");
    vb.PushKey(zelt::kKeyEsc);
    benchmark::DoNotOptimize(zelt::FileDialog("*.dbf"));
  }
}
BENCHMARK(BM_WindowFirstScreen)->Unit(benchmark::kMillisecond);

// 2,000 keys in one window, each drawn and flushed: the time of one key is the counter
// "per_key" (seconds), the first screen included once in the whole.
void BM_WindowKeys(benchmark::State& bench, zelt::KeyCode key) {
  if (Directory().empty()) return bench.SkipWithError("no directory");
  zelt::VirtualBackend& vb = FreshConsole();
  constexpr int kKeys = 2000;
  for (auto _ : bench) {
    if (::chdir(Directory().c_str()) != 0) return bench.SkipWithError("chdir");
    for (int i = 0; i < kKeys; ++i) vb.PushKey(key);
    vb.PushKey(zelt::kKeyEsc);
    benchmark::DoNotOptimize(zelt::FileDialog("*.dbf"));
  }
  bench.counters["per_key"] =
      benchmark::Counter(kKeys, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(BM_WindowKeys, Down, zelt::kKeyDown)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WindowKeys, PgDn, zelt::kKeyPgDn)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WindowKeys, LetterNotFound, zelt::KeyCode(0x2D78))->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
