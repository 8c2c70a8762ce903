// The program's entry point behind main(): start-up, the main loop and shutdown.
#pragma once

namespace zelt {

int ZeltMain(int argc, char** argv);

}  // namespace zelt
