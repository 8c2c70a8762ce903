// Pick-list costs: opening a list of 1,000,000 items (counting, hot letters, width, the
// first screen drawn and flushed) and closing it with Esc, on the virtual console.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "console/key_codes.h"
#include "console/screen.h"
#include "console/virtual_backend.h"
#include "ui/pick_list.h"

namespace {

using namespace zelt;

VirtualBackend& InstallVirtualConsole() {
  auto backend = std::make_unique<VirtualBackend>(80, 24);
  VirtualBackend& vb = *backend;
  InstallConsoleBackend(std::move(backend));
  MeasureScreen();
  return vb;
}

void OpenAndClose(benchmark::State& state, bool literal) {
  VirtualBackend& vb = InstallVirtualConsole();
  PickListSpec shape;
  shape.centred = 1;
  const int count = static_cast<int>(state.range(0));
  shape.items.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    std::string label = (literal ? "Record " : "&Item ") + std::to_string(i);
    shape.items.push_back(literal ? MenuItem::Literal(std::move(label)) : MenuItem{std::move(label)});
  }
  shape.current = count / 2;  // opens scrolled into the middle
  for (auto _ : state) {
    vb.PushKey(kKeyEsc);
    benchmark::DoNotOptimize(PickList(shape, 0));
  }
  state.SetItemsProcessed(state.iterations() * count);
}

void BM_PickListOpenLiteral(benchmark::State& state) { OpenAndClose(state, true); }
void BM_PickListOpenHotLetters(benchmark::State& state) { OpenAndClose(state, false); }

BENCHMARK(BM_PickListOpenLiteral)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PickListOpenHotLetters)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
