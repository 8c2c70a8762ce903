// The idle routine that every key wait of the program runs: the key bar when the held shift
// key changes, the macro-recording mark, and the clock once a second.
#pragma once

#include <ctime>

namespace zelt {

// Passed to the key wait; the mouse position is not used. Always returns 0.
int StandardIdle(int context, int shiftState, int mouseColumn, int mouseRow);
// The clock at the right of the status line, drawn when the second differs from the last drawing.
void DrawClock(const std::tm& now);

}  // namespace zelt
