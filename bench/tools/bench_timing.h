// Wall-clock timing for the benchmarks, of the program's own work and of peer commands.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace zelt::bench {

using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

// Wall time of a shell command into `seconds`; the benchmark is skipped, and false returned,
// when the command fails or is missing.
inline bool TimeCommand(benchmark::State& state, const std::string& command, double& seconds) {
  const auto start = Clock::now();
  const int status = std::system(command.c_str());
  seconds = Seconds(start);
  if (status != 0) state.SkipWithError(("failed or missing: " + command).c_str());
  return status == 0;
}

}  // namespace zelt::bench
