// Test tool for the end-to-end console tests (not part of zelt): takes over the terminal,
// draws a box, reports every key WaitKey returns (on screen and in a log file), draws itself
// again at the new size after a resize (logging it), opens a message box on "m", and gives
// the terminal back on "q".
#include <unistd.h>

#include <cstdio>

#include "console/keyboard.h"
#include "console/screen.h"
#include "ui/message_box.h"

namespace {

FILE* g_log = nullptr;

void Log(const char* line) {
  if (!g_log) return;
  std::fprintf(g_log, "%s\n", line);
  std::fflush(g_log);
}

void LogSize() {
  char line[32];
  std::snprintf(line, sizeof(line), "size %dx%d", zelt::Console().columns, zelt::Console().rows);
  Log(line);
}

// The whole screen at its size now.
void Draw() {
  using namespace zelt;
  for (int y = 0; y < Console().rows; ++y) FillSpaces(0, y, Console().columns, 0x1F);
  Console().rightMargin = 0;
  DrawBox(0, 0, Console().columns - 1, Console().rows - 1, Console().colors.Frame, Console().frames.Double, 0);
  Console().rightMargin = 1;
  DrawBox(4, 2, 40, 6, 0x30, Console().frames.Single, 1);
  PutText(6, 3, "CONSOLE DRIVER", 0x3E);
  PutText(6, 4, "\x8F\xE0\xA8\xA2\xA5\xE2 \x10OK\x11", 0x30);  // CP866 text and pictures
}

}  // namespace

int main(int argc, char** argv) {
  using namespace zelt;
  g_log = argc > 1 ? std::fopen(argv[1], "w") : nullptr;
  MeasureScreen();
  SetCursorShape(kCursorHidden);
  Draw();
  LogSize();
  char line[64];
  std::snprintf(line, sizeof(line), "pid %d", static_cast<int>(getpid()));
  Log(line);
  KeyServices().showHelp = [](int context, const IdleRoutine&) {
    char text[32];
    std::snprintf(text, sizeof(text), "help %d", context);
    Log(text);
  };
  // A resize or a return from Ctrl+Z ends the wait with no key: the driver draws itself anew,
  // as the browse view does.
  KeyServices().screenChanged = [](int) { return true; };
  Log("ready");
  for (;;) {
    KeyCode key = WaitKey(10, nullptr);
    if (key == 0) {
      Draw();
      LogSize();
      continue;
    }
    std::snprintf(line, sizeof(line), "key %04X", key);
    Log(line);
    FillSpaces(2, 20, 30, 0x1F);
    PutText(2, 20, line, 0x1E);
    if (key == 0x1071) break;  // q
    if (key == 0x326D) {       // m
      int choice = MessageBox("Do you wish to zap database?", "Attention", "OK\nCancel", 256, 5);
      std::snprintf(line, sizeof(line), "box %d", choice);
      Log(line);
    }
  }
  RestoreStartScreen();
  Log("done");
  return 0;
}
