// libFuzzer target: key streams fed to the line editor on a virtual screen; the editor's
// invariant (scroll <= cursor <= length <= maximum, cursor visible) must hold after each key.
// Seed corpus: tests/data/edit_line_keys (see edit_line_stream.h for the layout).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "console/screen.h"
#include "console/virtual_backend.h"
#include "edit_line_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = [] {
    zelt::InstallConsoleBackend(std::make_unique<zelt::VirtualBackend>(80, 24));
    zelt::MeasureScreen();
    return true;
  }();
  (void)ready;
  const std::string failure = zelt::fuzz::ReplayEditLineKeys(data, size);
  if (!failure.empty()) {
    std::fprintf(stderr, "line editor invariant broken %s\n", failure.c_str());
    std::abort();
  }
  return 0;
}
