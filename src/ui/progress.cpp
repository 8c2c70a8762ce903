// The progress window. It is sent to the terminal when it opens and each time its bar gains
// a cell, never on a step that changes nothing: at most about thirty writes a run, however
// many steps the operation takes.
#include "ui/progress.h"

#include <algorithm>
#include <utility>

#include "console/screen.h"
#include "ui/ui_options.h"

namespace zelt {

namespace {

constexpr int kBarCells = 30;

struct ProgressWindow {
  bool open = false;
  ScreenCopy saved;
  int column = 0, row = 0;
  int64_t total = 0;
  int64_t done = 0;
  int cellsDrawn = 0;
  int flushes = 0;
};

ProgressWindow& Window() {
  static ProgressWindow window;
  return window;
}

void Show(ProgressWindow& window) {
  Flush();
  ++window.flushes;
}

// Full cells for the steps done: 64-bit all the way, so long runs never overflow.
int CellsFor(const ProgressWindow& window) {
  if (window.total <= 0) return kBarCells - 1;
  const int64_t done = std::min(window.done, window.total);
  return int(std::min<int64_t>(done * kBarCells / window.total, kBarCells - 1));
}

}  // namespace

void ProgressStart(int64_t total) {
  if (Window().open) ProgressEnd();
  ProgressWindow& window = Window();
  window = ProgressWindow();
  window.open = true;
  window.total = std::max<int64_t>(total, 0);
  window.saved = SaveScreen();
  const ConsoleState& console = Console();
  const ColorScheme& colors = console.colors;
  const int cx = console.columns / 2, cy = console.rows / 2;
  DrawBox(cx - 16, cy - 2, cx + 15, cy + 2, colors.DialogFrame, console.frames.Single, 1);
  PutCentred(cy - 1, "Please wait...", colors.DialogText);
  window.column = cx - 15;
  window.row = cy + 1;
  if (ToolkitOptions().progressBar) PutRun(window.column, window.row, kBarCells, 0xB0, colors.DialogFill);
  Show(window);
}

void ProgressStep() {
  ProgressWindow& window = Window();
  if (!window.open) return;
  if (window.total > 0 && window.done < window.total) ++window.done;
  const int cells = CellsFor(window);
  if (cells <= window.cellsDrawn) return;
  PutRun(window.column, window.row, cells, 0xDB, Console().colors.DialogFill);
  window.cellsDrawn = cells;
  Show(window);
}

void ProgressTick() {
  if (ToolkitOptions().progressBar) ProgressStep();
}

void ProgressEnd() {
  ProgressWindow& window = Window();
  if (!window.open) return;
  RestoreScreen(std::move(window.saved));
  window = ProgressWindow();
}

ProgressInfo ProgressState() {
  const ProgressWindow& window = Window();
  return {window.open, window.total, window.done, window.cellsDrawn, window.flushes};
}

}  // namespace zelt
