// A generated benchmark table in a scratch directory of its own, removed at exit. The
// directory goes under $ZELT_BENCH_DIR (default /tmp); ZELT_BENCH_RECORDS changes the size.
#pragma once

#include <unistd.h>

#include <filesystem>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "table_generator.h"

namespace zelt::bench {

struct BenchFiles {
  std::string dir;
  std::string source;  // never changed
  std::string work;
  uint32_t records = 1000000;

  // `name` tells the benchmark programs' scratch directories apart.
  explicit BenchFiles(const std::string& name) {
    const char* base = std::getenv("ZELT_BENCH_DIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/zelt-" + name + "-bench-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data())) std::abort();
    dir = buffer.data();
    if (const char* n = std::getenv("ZELT_BENCH_RECORDS")) records = uint32_t(std::strtoul(n, nullptr, 10));
    source = dir + "/source.dbf";
    work = dir + "/work.dbf";
    if (!GenerateBenchTable(source, records)) std::abort();
  }
  ~BenchFiles() { std::system(("rm -rf '" + dir + "'").c_str()); }
  BenchFiles(const BenchFiles&) = delete;
  BenchFiles& operator=(const BenchFiles&) = delete;
};

// Two generated tables, 1,000,000 and 10 records, in a private directory that also serves as
// ZELT_HOME; removed at exit. A path stays empty when its table could not be made.
struct LargeAndSmallTables {
  std::string directory;
  std::string large;  // 1,000,000 records
  std::string small;  // 10 records

  explicit LargeAndSmallTables(const std::string& name) {
    std::string pattern = "/tmp/zelt-" + name + "-bench-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data())) return;
    directory = buffer.data();
    ::setenv("ZELT_HOME", directory.c_str(), 1);
    if (GenerateBenchTable(directory + "/large.dbf", 1000000)) large = directory + "/large.dbf";
    if (GenerateBenchTable(directory + "/small.dbf", 10)) small = directory + "/small.dbf";
  }
  ~LargeAndSmallTables() {
    std::error_code ec;
    if (!directory.empty()) std::filesystem::remove_all(directory, ec);
  }
  LargeAndSmallTables(const LargeAndSmallTables&) = delete;
  LargeAndSmallTables& operator=(const LargeAndSmallTables&) = delete;
};

}  // namespace zelt::bench
