// Filter and sort benchmark: filter_sort_compare [TABLE.dbf [N]] times the filter runs
// CITY='PARIS' and AMOUNT>50000 and the sorts by NAME and by NAME,AMOUNT on a generated
// table (made when missing, 1,000,000 records by default), with the sort's extra memory,
// and the same work done by GDAL's ogr2ogr (-where, -sql ... ORDER BY, CSV output).
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "expr/expression_hooks.h"
#include "table/filter.h"
#include "table/records.h"
#include "table/sort.h"
#include "table/table_file.h"
#include "table_generator.h"

namespace {

constexpr int kRuns = 3;

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Resident set size now and its peak since the last reset, in bytes (Linux /proc).
long StatusKiB(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::string(key).size());
  return -1;
}
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// Wall time of one ogr2ogr run writing CSV; negative when it cannot run.
double TimeOgr(const std::vector<std::string>& args) {
  std::string out = "/tmp/zelt-bench-ogr-" + std::to_string(::getpid()) + ".csv";
  std::remove(out.c_str());
  std::vector<std::string> all = {"ogr2ogr", "-f", "CSV", out};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  auto start = std::chrono::steady_clock::now();
  pid_t pid = ::fork();
  if (pid == 0) {
    std::freopen("/dev/null", "w", stderr);
    ::execvp("ogr2ogr", argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  double seconds = Seconds(start);
  std::remove(out.c_str());
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string path = argc > 1 ? argv[1] : "/tmp/zelt-bench-1m.dbf";
  uint32_t count = argc > 2 ? uint32_t(std::strtoul(argv[2], nullptr, 10)) : 1000000;
  if (::access(path.c_str(), R_OK) != 0) {
    std::printf("generating %s with %u records\n", path.c_str(), count);
    if (!zelt::bench::GenerateBenchTable(path, count)) return 1;
  }
  zelt::InstallExpressionHooks();
  auto table = zelt::OpenTableFile(path);
  if (!table) return 1;
  std::printf("table %s: %u records of %u bytes; median of %d runs\n", path.c_str(), table->header.recordCount,
              table->header.recordLength, kRuns);
  std::string layer = path.substr(path.find_last_of('/') + 1);
  layer = layer.substr(0, layer.find_last_of('.'));

  int ticks = 0;  // the commands' progress routine only counts
  zelt::FilterProgress filterTick = [&] { return ++ticks, 0; };
  zelt::SortProgress sortTick = [&](int) { return ++ticks, 0; };

  struct Work {
    const char* title;
    const char* text;
    bool sort;
    double limit;
    std::vector<std::string> ogr;
  };
  const Work works[] = {
      {"filter CITY='PARIS'", "CITY='PARIS'", false, 0.5, {path, "-where", "CITY='PARIS'"}},
      {"filter AMOUNT>50000", "AMOUNT>50000", false, 0.7, {path, "-where", "AMOUNT>50000"}},
      {"sort NAME", "NAME", true, 1.5, {path, "-sql", "SELECT * FROM \"" + layer + "\" ORDER BY NAME"}},
      {"sort NAME,AMOUNT", "NAME,AMOUNT", true, 2.0, {path, "-sql", "SELECT * FROM \"" + layer + "\" ORDER BY NAME, AMOUNT"}},
  };
  std::printf("%-22s %10s %8s %10s %12s %14s\n", "work", "zelt s", "limit", "ogr2ogr s", "result", "extra memory");
  for (const Work& w : works) {
    std::vector<double> times;
    long result = 0, extra = 0;
    for (int run = 0; run < kRuns; ++run) {
      zelt::ClearFilter(*table);
      ResetPeak();
      long before = StatusKiB("VmRSS:");
      auto start = std::chrono::steady_clock::now();
      if (w.sort) {
        zelt::SortBy(*table, w.text, sortTick);
        result = table->hasSortMap ? long(table->sortMap.size()) : -1;
      } else {
        result = zelt::SetFilter(*table, std::string_view(w.text), filterTick);
      }
      times.push_back(Seconds(start));
      extra = std::max(extra, StatusKiB("VmHWM:") - before);
    }
    std::vector<double> ogr;
    for (int run = 0; run < kRuns; ++run) ogr.push_back(TimeOgr(w.ogr));
    char memory[64] = "";
    if (w.sort)
      std::snprintf(memory, sizeof memory, "%.1f MiB", double(extra) / 1024);
    std::printf("%-22s %10.3f %8.1f %10.3f %12ld %14s\n", w.title, Median(times), w.limit, Median(ogr), result, memory);
  }
  // The budget for a sort: the key bytes plus 8 bytes per record.
  const double records = table->header.recordCount;
  std::printf("sort memory budget: NAME %.1f MiB, NAME,AMOUNT %.1f MiB (keys + 8 bytes per record)\n",
              records * (30 + 8) / 1048576, records * (30 + 12 + 8) / 1048576);
  return 0;
}
