// The progress window: a small centred box with "Please wait..." and a 30-cell bar that long
// operations advance step by step. At most one is open; a second start replaces it.
#pragma once

#include <cstdint>

namespace zelt {

// Opens the window over `total` steps (a total of 0 or less counts as 0), with its bar when
// ToolkitOptions().progressBar is on, and shows it at once.
void ProgressStart(int64_t total);
// One step: the bar shows min(steps done * 30 / total, 29) full cells (29 for a total of
// 0), so the last cell of the track always stays empty. Nothing without a window.
void ProgressStep();
// A step only when the bar is shown (ToolkitOptions().progressBar).
void ProgressTick();
// Puts the screen back as it was before the window opened.
void ProgressEnd();

// The window's numbers, for tests and callers that report them.
struct ProgressInfo {
  bool open = false;
  int64_t total = 0;
  int64_t done = 0;
  int cellsDrawn = 0;
  int flushes = 0;  // times the window was sent to the terminal since it opened
};
ProgressInfo ProgressState();

}  // namespace zelt
