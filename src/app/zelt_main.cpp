// Start-up and shutdown of the program.
#include "app/zelt_main.h"

#include <cstdio>

#include "table/table_file.h"

namespace zelt {

int ZeltMain(int argc, char** argv) {
  if (argc < 2) {
    std::printf("Filename required...\n");
    return 0;
  }
  auto table = OpenTableFile(argv[1]);
  if (!table) {
    std::printf("%s: %s...\n", "Cannot open file", argv[1]);
    return 0;
  }
  return 0;
}

}  // namespace zelt
