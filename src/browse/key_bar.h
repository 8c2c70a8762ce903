// The key bar on the last row: what the twelve function keys do under the shift key held now,
// in the main loop (context 10) or in another window.
#pragma once

namespace zelt {

// Context numbers of the windows whose key-bar labels differ.
constexpr int kMainLoopContext = 10;

// Draws the labels for a shift state (0 none, 1 Shift, 4 Ctrl, 8 Alt) unless they are drawn.
void DrawKeyBar(int shiftState, int context);
// The next DrawKeyBar draws whatever the shift state.
void ForceKeyBarRedraw();
// Lets every key wait force the key bar to be drawn again as it starts.
void InstallKeyBarRedraw();

}  // namespace zelt
