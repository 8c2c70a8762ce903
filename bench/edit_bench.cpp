// Editing costs on the generated table of 1,000,000 records (against 10 where the size must
// not matter): one typed key in the cell editor handled, drawn and flushed; leaving an edited
// record (counter "writes": write calls the process made, from /proc/self/io); append, the
// deletion mark and paste, each one command. Runs on the virtual console.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/app_state.h"
#include "app/main_loop.h"
#include "app/slots.h"
#include "browse/cell_editor.h"
#include "browse/commit_edit.h"
#include "browse/load_record.h"
#include "browse/record_commands.h"
#include "browse/redraw.h"
#include "console/screen.h"
#include "console/virtual_backend.h"
#include "table/records.h"
#include "tools/bench_files.h"

namespace {

using namespace zelt;

const bench::LargeAndSmallTables& Tables() {
  static bench::LargeAndSmallTables tables("edit");
  return tables;
}

VirtualBackend* gBackend = nullptr;

// A fresh program on an 80 x 25 virtual console with `path` open and drawn; nullptr when the
// tables could not be made.
OpenTable* Start(benchmark::State& state, const std::string& path) {
  if (path.empty()) {
    state.SkipWithError("cannot generate the tables");
    return nullptr;
  }
  App() = AppState();
  auto backend = std::make_unique<VirtualBackend>(80, 24);
  gBackend = backend.get();
  InstallConsoleBackend(std::move(backend));
  MeasureScreen();
  const int slot = OpenTableSlot(path);
  App().currentSlot = slot;
  ApplyOptions(slot);
  App().redrawFlags = 0x8000;
  RedrawFrameAndView(CurrentTable());
  Flush();
  return CurrentTable();
}

// One pass of the main loop for a key.
void Key(OpenTable& table, uint16_t key) {
  HandleKey(key);
  if (App().editMode) ShowCellEditor();
  RedrawFrameAndView(&table);
  Flush();
}

// Write calls of this process so far.
long WriteCalls() {
  std::ifstream io("/proc/self/io");
  std::string name;
  long value = 0;
  while (io >> name >> value)
    if (name == "syscw:") return value;
  return -1;
}

void BM_TypedKeyInEditor(benchmark::State& state) {
  OpenTable* table = Start(state, Tables().large);
  if (!table) return;
  table->currentRow = 500000;
  table->topRow = 499995;
  table->currentColumn = 1;  // NAME
  App().redrawFlags = 0x0082;
  Key(*table, 0x3E00);  // F4
  size_t bytes = 0;
  for (auto _ : state) {
    Key(*table, 0x1E61);  // "a"
    bytes = gBackend->lastBytes().size();
    state.PauseTiming();
    Key(*table, 0x0E08);  // Backspace: the text does not fill up
    state.ResumeTiming();
  }
  state.counters["bytes"] = double(bytes);
  CloseTableSlot(0);
}
BENCHMARK(BM_TypedKeyInEditor)->Unit(benchmark::kMicrosecond);

void BM_LeaveEditedRecord(benchmark::State& state) {
  OpenTable* table = Start(state, Tables().large);
  if (!table) return;
  table->currentRow = 500000;
  table->topRow = 499995;
  table->currentColumn = 1;
  App().redrawFlags = 0x0082;
  Key(*table, 0x3E00);
  long writes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Key(*table, 0x1E61);  // "a" typed into NAME
    const long before = WriteCalls();
    state.ResumeTiming();
    Key(*table, 0x5000);  // Down: the record is written
    state.PauseTiming();
    writes = WriteCalls() - before;
    Key(*table, 0x4800);  // Up again: nothing was changed there, nothing is written
    state.ResumeTiming();
  }
  state.counters["writes"] = double(writes);
  CloseTableSlot(0);
}
BENCHMARK(BM_LeaveEditedRecord)->Unit(benchmark::kMicrosecond);

// A record command on the large (1) or the small (0) table, from the middle of it.
template <void (*Command)(OpenTable&)>
void BM_RecordCommand(benchmark::State& state) {
  OpenTable* table = Start(state, state.range(0) ? Tables().large : Tables().small);
  if (!table) return;
  table->currentRow = int32_t(VisibleCount(*table) / 2);
  table->topRow = table->currentRow;
  CopyRecordCmd(*table);
  App().options.deleteDown = 0;
  for (auto _ : state) {
    Command(*table);
    state.PauseTiming();
    table->currentRow = int32_t(VisibleCount(*table) / 2);
    table->topRow = table->currentRow;
    state.ResumeTiming();
  }
  state.SetLabel(state.range(0) ? "1,000,000 records" : "10 records");
  CloseTableSlot(0);
}

void OverwriteFromClipboard(OpenTable& table) {
  PasteFromClipboard(table);
  StoreRecord(table, table.currentRow);
}
BENCHMARK(BM_RecordCommand<AppendBlankAtOnce>)->Name("BM_AppendBlank")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecordCommand<ToggleDeletionCmd>)->Name("BM_DeletionMark")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecordCommand<OverwriteFromClipboard>)->Name("BM_PasteOverwrite")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
