// The screen part of start-up and the shutdown: from taking over the screen with the table in
// slot 0, through the header question, the options and switches, to the main loop and back.
#pragma once

namespace zelt {

// Takes over the screen once (the start screen is kept for the way out) and installs the
// idle routine and key bar of every window's wait.
void TakeOverScreen();

// Runs with the first table open and current; returns the process exit code (1 when the
// header question was cancelled, 0 otherwise). The screen is given back on every path.
int RunBrowseSession();

}  // namespace zelt
