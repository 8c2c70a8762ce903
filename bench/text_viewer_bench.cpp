// The text viewer over a 100 MB text file: reading and opening it, one key in the window
// (moves to either end, a split and a join at the top, a typed character), its memory
// against the file's size, and saving it (the joined text through a temporary file and a
// rename). Runs on the virtual console, so the figures are the program's own work.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "console/screen.h"
#include "console/virtual_backend.h"
#include "table/file_io.h"
#include "ui/edit_text_file.h"
#include "ui/text_viewer.h"

namespace {

constexpr size_t kFileSize = 100u * 1024 * 1024;

// A 100 MB text of lines from 0 to 120 characters, blank ones among them, with LF ends;
// written once per run in a private directory, removed at exit.
struct BenchText {
  std::string directory;
  std::string path;
  BenchText() {
    char pattern[] = "/tmp/zelt-text-bench-XXXXXX";
    if (!::mkdtemp(pattern)) return;
    directory = pattern;
    std::ofstream out(directory + "/big.txt", std::ios::binary);
    std::string chunk;
    size_t written = 0;
    uint32_t seed = 12345;
    while (written < kFileSize) {
      chunk.clear();
      while (chunk.size() < (1u << 20)) {
        seed = seed * 1103515245u + 12345u;
        const size_t length = (seed >> 16) % 121;
        for (size_t i = 0; i < length; ++i) chunk += char('a' + (i + seed) % 26);
        chunk += '\n';
      }
      if (written + chunk.size() > kFileSize) chunk.resize(kFileSize - written);
      out.write(chunk.data(), std::streamsize(chunk.size()));
      written += chunk.size();
    }
    if (out) path = directory + "/big.txt";
  }
  ~BenchText() {
    std::error_code ec;
    if (!directory.empty()) std::filesystem::remove_all(directory, ec);
  }
};

const BenchText& Text() {
  static BenchText text;
  return text;
}

zelt::VirtualBackend* gBackend = nullptr;

void FreshConsole() {
  auto backend = std::make_unique<zelt::VirtualBackend>(80, 24);
  gBackend = backend.get();
  zelt::InstallConsoleBackend(std::move(backend));
  zelt::MeasureScreen();
}

// Resident memory of the process in bytes.
double ResidentBytes() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return double(resident) * double(::sysconf(_SC_PAGESIZE));
}

const zelt::TextArea kArea{9, 3, 69, 20};

std::unique_ptr<zelt::TextViewer> OpenBig() {
  zelt::TextFileRead read = zelt::ReadTextFile(Text().path, 0);
  return zelt::OpenTextViewer(std::move(read.text), kArea, "big.txt");
}

// Reading the file and opening the viewer over it. "memory_x_file" here and below: the
// resident memory the viewer added (at its peak), as a multiple of the file's size.
void BM_OpenText(benchmark::State& state) {
  if (Text().path.empty()) {
    state.SkipWithError("cannot write the text file");
    return;
  }
  FreshConsole();
  double ratio = 0;
  for (auto _ : state) {
    const double before = ResidentBytes();
    auto viewer = OpenBig();
    state.PauseTiming();
    ratio = (ResidentBytes() - before) / double(kFileSize);
    benchmark::DoNotOptimize(viewer->lines.Count());
    viewer.reset();
    state.ResumeTiming();
  }
  state.counters["memory_x_file"] = ratio;
  state.SetLabel("100 MB");
}
BENCHMARK(BM_OpenText)->Unit(benchmark::kMillisecond)->Iterations(3);

constexpr zelt::KeyCode kCtrlHome = 0x7700, kCtrlEnd = 0x7500;

// One round of keys in the window over the open 100 MB text: to the end and back, a page
// down, a split and a join on the first line, a typed character and its deletion. The
// round ends with Esc and "Don't save", so the text stays as loaded; time per key.
void BM_Key(benchmark::State& state) {
  if (Text().path.empty()) {
    state.SkipWithError("cannot write the text file");
    return;
  }
  FreshConsole();
  const double baseline = ResidentBytes();
  auto viewer = OpenBig();
  const std::vector<zelt::KeyCode> round = {kCtrlEnd, zelt::kKeyUp,        kCtrlHome,     zelt::kKeyPgDn,
                                            kCtrlHome, zelt::kKeyRight,    zelt::kKeyEnter, zelt::kKeyBackspace,
                                            0x1E61,    zelt::kKeyBackspace, zelt::kKeyDown, kCtrlEnd};
  double peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (zelt::KeyCode k : round) gBackend->PushKey(k);
    gBackend->PushKeys({zelt::kKeyEsc, zelt::kKeyRight, zelt::kKeyEnter});  // "Don't save"
    state.ResumeTiming();
    if (zelt::RunTextViewer(*viewer, 46) != 1) state.SkipWithError("the round did not leave without saving");
    peak = std::max(peak, ResidentBytes());
  }
  // keys per second: one key costs the inverse.
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(round.size() + 3));
  state.counters["memory_x_file"] = (peak - baseline) / double(kFileSize);
}
BENCHMARK(BM_Key)->Unit(benchmark::kMillisecond);

// Saving the edited text: the lines joined (LF becomes CR LF) and written through a
// temporary file and a rename.
void BM_Save(benchmark::State& state) {
  if (Text().path.empty()) {
    state.SkipWithError("cannot write the text file");
    return;
  }
  FreshConsole();
  const double baseline = ResidentBytes();
  auto viewer = OpenBig();
  viewer->lines.SetLine(0, "changed");
  const std::string out = Text().directory + "/saved.txt";
  double peak = 0;
  for (auto _ : state) {
    viewer->joined = viewer->lines.Join();
    if (!zelt::ReplaceFileContents(out, viewer->joined)) state.SkipWithError("cannot write");
    peak = std::max(peak, ResidentBytes());
    viewer->joined = std::string();
  }
  state.counters["memory_x_file"] = (peak - baseline) / double(kFileSize);
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
