// Benchmark table generator: gen_table OUT.dbf N [seed] writes N records of the benchmark
// table (see table_generator.h) and prints how long it took.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "table_generator.h"

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: gen_table OUT.dbf N [seed]\n");
    return 2;
  }
  char* end = nullptr;
  unsigned long long count = std::strtoull(argv[2], &end, 10);
  if (*end != '\0' || count > 0xFFFFFFFFull) {
    std::fprintf(stderr, "gen_table: bad record count %s\n", argv[2]);
    return 2;
  }
  uint64_t seed = argc == 4 ? std::strtoull(argv[3], nullptr, 10) : 1;
  auto start = std::chrono::steady_clock::now();
  if (!zelt::bench::GenerateBenchTable(argv[1], uint32_t(count), seed)) {
    std::fprintf(stderr, "gen_table: cannot write %s\n", argv[1]);
    return 1;
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%s: %llu records in %.2f s\n", argv[1], count, seconds);
  return 0;
}
