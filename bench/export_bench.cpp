// Export of the generated table of 1,000,000 records (122 MB) through the command-line
// export, format by format, with the peers timed in the same run: `cp` of the table (the
// table-file export also reports "x_cp"), GDAL's ogr2ogr writing CSV, pgdbf writing SQL,
// python3-dbfread reading every record. The CSV export of a reversed and of a sorted view
// shows the records are still read in blocks when the view reorders them.
// Besides the wall time, "cpu_ms" gives the processor time per run (this process for the
// exports, the child for the peers): on a machine shared with other work it is the fairer
// comparison. The table goes to $ZELT_BENCH_DIR (default /tmp); ZELT_BENCH_RECORDS changes
// its size.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/export_cli.h"
#include "export/export_engine.h"
#include "table/sort.h"
#include "table/table_file.h"
#include "tools/bench_files.h"
#include "tools/bench_timing.h"
#include "tools/table_generator.h"

namespace {

using namespace zelt;
using bench::Clock;
using bench::Seconds;
using bench::TimeCommand;

// Processor time (user and system) of this process, or of its finished children.
double CpuSeconds(int who) {
  rusage usage{};
  ::getrusage(who, &usage);
  auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

bench::BenchFiles& Files() {
  static bench::BenchFiles files("export");
  return files;
}


constexpr const char* kFormats[] = {"text", "clipper", "foxpro", "sql", "html", "dbf", "xml", "csv"};

void CommandLineExport(benchmark::State& state) {
  const std::string format = kFormats[state.range(0)];
  const std::string output = Files().dir + "/out." + format;
  std::vector<std::string> args = {"zelt", "--export=" + format, "--output=" + output, Files().source};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  double exported = 0, copied = 0, cpu = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    double cpuStart = CpuSeconds(RUSAGE_SELF);
    if (RunCommandLineExport(int(args.size()), argv.data()) != kExitDone) state.SkipWithError("export failed");
    cpu += CpuSeconds(RUSAGE_SELF) - cpuStart;
    double s = Seconds(start);
    state.SetIterationTime(s);
    exported += s;
    if (format == "dbf") {
      double cp = 0;
      TimeCommand(state, "cp '" + Files().source + "' '" + Files().dir + "/cp.dbf'", cp);
      copied += cp;
    }
    std::system(("rm -f '" + Files().dir + "'/out.* '" + Files().dir + "/cp.dbf'").c_str());
  }
  state.SetLabel(format);
  state.counters["records"] = Files().records;
  state.counters["cpu_ms"] = cpu * 1000 / double(state.iterations());
  if (copied > 0) state.counters["x_cp"] = exported / copied;
}
BENCHMARK(CommandLineExport)->DenseRange(0, 7)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// CSV of a view in reverse order (range 0) and sorted by NAME (range 1); the sort is not timed.
void ReorderedViewExport(benchmark::State& state) {
  std::unique_ptr<OpenTable> table = OpenTableFile(Files().source, true);
  if (!table) std::abort();
  if (state.range(0) == 0) table->reverseOrder = 1;
  else if (SortBy(*table, "NAME") != 1) std::abort();
  ExportSettings s;
  s.format = kExportCsv;
  s.existingFileMode = 1;
  s.valueTrim = 3;
  s.fileName = Files().dir + "/view.csv";
  double cpu = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    double cpuStart = CpuSeconds(RUSAGE_SELF);
    if (RunExport(*table, s) != ExportResult::kDone) state.SkipWithError("export failed");
    cpu += CpuSeconds(RUSAGE_SELF) - cpuStart;
    state.SetIterationTime(Seconds(start));
  }
  state.counters["cpu_ms"] = cpu * 1000 / double(state.iterations());
  state.SetLabel(state.range(0) == 0 ? "reverse" : "sorted by NAME");
}
BENCHMARK(ReorderedViewExport)->DenseRange(0, 1)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

struct Peer {
  const char* label;
  const char* command;  // %1$s: the table, %2$s: the bench directory
};
constexpr Peer kPeers[] = {
    {"cp", "cp '%1$s' '%2$s/peer.dbf'"},
    {"ogr2ogr CSV", "ogr2ogr -f CSV '%2$s/peer.csv' '%1$s' 2>/dev/null"},
    {"pgdbf SQL", "pgdbf '%1$s' > '%2$s/peer.sql' 2>/dev/null"},
    {"python3-dbfread", "/usr/bin/python3 -c 'import dbfread, sys\nfor r in dbfread.DBF(sys.argv[1]): pass' '%1$s'"},
};

void PeerTool(benchmark::State& state) {
  const Peer& peer = kPeers[state.range(0)];
  std::vector<char> command(4096);
  std::snprintf(command.data(), command.size(), peer.command, Files().source.c_str(), Files().dir.c_str());
  double cpu = 0;
  for (auto _ : state) {
    double s = 0;
    double cpuStart = CpuSeconds(RUSAGE_CHILDREN);
    if (!TimeCommand(state, command.data(), s)) break;
    cpu += CpuSeconds(RUSAGE_CHILDREN) - cpuStart;
    state.SetIterationTime(s);
    std::system(("rm -rf '" + Files().dir + "'/peer.*").c_str());
  }
  state.SetLabel(peer.label);
  state.counters["cpu_ms"] = cpu * 1000 / double(state.iterations());
}
BENCHMARK(PeerTool)->Arg(0)->Arg(2)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PeerTool)->Arg(1)->Arg(3)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
