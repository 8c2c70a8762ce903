// Idle work while waiting for a key. Both drawings compare with what was drawn last and
// return at once when nothing changed, because the wait calls this continuously.
#include "browse/idle.h"

#include <cstdio>

#include "browse/key_bar.h"
#include "browse/view_state.h"
#include "console/keyboard.h"
#include "console/screen.h"

namespace zelt {

void DrawClock(const std::tm& now) {
  ViewState& view = View();
  if (now.tm_sec == view.lastClockSecond) return;
  char text[32];
  std::snprintf(text, sizeof text, "%c%2d%c%02d", char(Console().frames.VerlineSingle), now.tm_hour,
                view.clockBlink ? ' ' : ':', now.tm_min);
  PutText(Console().columns - 7, 0, text, Console().colors.Status1);
  view.lastClockSecond = now.tm_sec;
  view.clockBlink = !view.clockBlink;
}

int StandardIdle(int context, int shiftState, int, int) {
  DrawKeyBar(shiftState, context);
  const WaitKeyServices& services = KeyServices();
  if (services.macroRecording && services.macroRecording()) PutCell(0, 1, 'R', 0x4F);
  std::time_t seconds = std::time(nullptr);
  std::tm now{};
  localtime_r(&seconds, &now);
  DrawClock(now);
  return 0;
}

}  // namespace zelt
