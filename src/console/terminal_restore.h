// Gives the terminal back on every way out: normal exit, SIGTERM, SIGHUP, SIGINT and the
// fatal signals; and before the program stops on SIGTSTP. Holds the saved modes and the
// bytes that undo the program's requests.
#pragma once

#include <termios.h>

#include <string_view>

namespace zelt {

// From now on, any exit restores `original` on inFd and writes `exitBytes` to outFd.
void ArmTerminalRestore(int inFd, int outFd, const termios& original, std::string_view exitBytes);
// Restores now (async-signal-safe) and disarms; harmless when not armed.
void RestoreTerminalNow();
// True once after the program was stopped (SIGTSTP: the terminal was given back first) and
// continued: the terminal has to be taken again.
bool TakeContinued();

}  // namespace zelt
