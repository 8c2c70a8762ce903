// The program's entry point behind main(): start-up, the main loop and shutdown.
#pragma once

#include <string>

namespace zelt {

int ZeltMain(int argc, char** argv);
// "Cannot open file: <name>...\n", the text-mode message for a table that does not open.
std::string CannotOpenMessage(const std::string& name);

}  // namespace zelt
