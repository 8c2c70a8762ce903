// The backend for a real terminal: raw mode through termios, the alternate screen, diffed
// ECMA-48 output in one write per frame, and key decoding from the terminal's bytes.
#pragma once

#include <memory>

#include "console/console_backend.h"

namespace zelt {

std::unique_ptr<ConsoleBackend> MakeTerminalBackend(int inFd = 0, int outFd = 1);

}  // namespace zelt
