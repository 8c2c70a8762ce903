// Console output and input costs: bytes sent for a full 80x25 redraw after every cell
// changed and for a one-row change, and the time to decode one key and flush its change.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "console/frame_renderer.h"
#include "console/key_decoder.h"

namespace {

using zelt::FrameRenderer;
using zelt::ScreenFrame;

constexpr int kColumns = 80, kRows = 25;

// A browse-like screen: status line, double frame, rows of fields in a few colours with
// column delimiters, the key bar. `variant` changes every character.
std::vector<uint16_t> BrowseScreen(int variant) {
  std::vector<uint16_t> cells(kColumns * kRows);
  auto put = [&](int x, int y, uint8_t ch, uint8_t attr) { cells[y * kColumns + x] = uint16_t(attr << 8 | ch); };
  for (int x = 0; x < kColumns; ++x) put(x, 0, uint8_t('a' + (x + variant) % 26), 0x30);
  for (int y = 1; y < kRows - 1; ++y) {
    for (int x = 0; x < kColumns; ++x) {
      uint8_t ch = uint8_t('A' + (x * 7 + y + variant) % 26);
      uint8_t attr = y == 5 ? 0x30 : 0x1F;
      if (x % 16 == 15) {
        ch = variant % 2 ? 0xB3 : 0xBA;
        attr = 0x17;
      }
      if (x == 0 || x == kColumns - 1) {
        ch = variant % 2 ? 0xBA : 0xB3;
        attr = 0x1F;
      }
      put(x, y, ch, attr);
    }
  }
  for (int x = 0; x < kColumns; ++x) put(x, kRows - 1, uint8_t('0' + (x + variant) % 10), x % 8 < 2 ? 0x0C : 0x30);
  return cells;
}

ScreenFrame Frame(const std::vector<uint16_t>& cells) {
  return ScreenFrame{cells.data(), kColumns, kRows, 0, 0, 0x2000};
}

// Flushes frames a and b in turn (each differs from the last one sent) and reports the
// bytes one flush sends.
void RenderAlternating(benchmark::State& state, const std::vector<uint16_t>& a,
                       const std::vector<uint16_t>& b) {
  FrameRenderer r;
  std::string out;
  r.Render(Frame(a), out);
  size_t bytes = 0;
  bool flip = false;
  for (auto _ : state) {
    out.clear();
    r.Render(Frame(flip ? a : b), out);
    flip = !flip;
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = double(bytes);
}

void BM_FullRedrawEveryCellChanged(benchmark::State& state) {
  RenderAlternating(state, BrowseScreen(0), BrowseScreen(1));
}
BENCHMARK(BM_FullRedrawEveryCellChanged);

// Worst case for colour changes: every cell another attribute than its neighbour.
void BM_FullRedrawAlternatingColours(benchmark::State& state) {
  std::vector<uint16_t> a(kColumns * kRows), b(kColumns * kRows);
  for (int i = 0; i < kColumns * kRows; ++i) {
    a[i] = uint16_t((i % 2 ? 0x1F : 0x4E) << 8 | ('a' + i % 26));
    b[i] = uint16_t((i % 2 ? 0x4E : 0x1F) << 8 | ('A' + i % 26));
  }
  RenderAlternating(state, a, b);
}
BENCHMARK(BM_FullRedrawAlternatingColours);

void BM_OneRowChanged(benchmark::State& state) {
  std::vector<uint16_t> a = BrowseScreen(0);
  std::vector<uint16_t> b = a;
  std::vector<uint16_t> other = BrowseScreen(1);
  for (int x = 0; x < kColumns; ++x) b[12 * kColumns + x] = other[12 * kColumns + x];
  RenderAlternating(state, a, b);
}
BENCHMARK(BM_OneRowChanged);

// One key press as the browse grid handles it: Ctrl+Down arrives, is decoded, and the
// highlight bar moves down one row (two rows change colour), which is flushed.
void BM_DecodeKeyAndFlush(benchmark::State& state) {
  const std::string seq = "\x1b[1;5B";
  const auto* bytes = reinterpret_cast<const uint8_t*>(seq.data());
  std::vector<uint16_t> cells = BrowseScreen(0);
  FrameRenderer r;
  std::string out;
  r.Render(Frame(cells), out);
  zelt::KeyDecoder decoder;
  int bar = 5;
  size_t sent = 0;
  for (auto _ : state) {
    decoder.Feed(std::span<const uint8_t>(bytes, seq.size()));
    decoder.Decode(false, zelt::ScreenGlyphs());
    benchmark::DoNotOptimize(decoder.PopKey());
    int next = bar == 22 ? 1 : bar + 1;
    for (int x = 1; x < kColumns - 1; ++x) {
      cells[bar * kColumns + x] = uint16_t(0x1F00 | (cells[bar * kColumns + x] & 0xFF));
      cells[next * kColumns + x] = uint16_t(0x3000 | (cells[next * kColumns + x] & 0xFF));
    }
    bar = next;
    out.clear();
    r.Render(Frame(cells), out);
    sent = out.size();
  }
  state.counters["bytes"] = double(sent);
}
BENCHMARK(BM_DecodeKeyAndFlush);

}  // namespace

BENCHMARK_MAIN();
