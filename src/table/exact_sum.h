// Exact totals of a numeric field over the view: N, F, I and Y values are added as scaled
// integers (no binary rounding at any count), 8-byte doubles with compensated summation.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "table/open_table.h"

namespace zelt {

class ExactTotal {
 public:
  // Adds units / 10^scale (scale 0..30).
  void AddScaled(__int128 units, int scale);
  void AddDouble(double value);
  void Add(const ExactTotal& other);
  // The total with at least six decimals ("%f" style), as many digits as it needs.
  std::string Text() const;

 private:
  void Rescale(int scale);
  __int128 units_ = 0;
  int scale_ = 0;
  double sum_ = 0, compensation_ = 0;  // Neumaier
  bool anyDouble_ = false;
};

struct SumTotals {
  ExactTotal live;     // records without the deletion mark
  ExactTotal deleted;  // records marked '*'
  int32_t unreadable = 0;  // rows whose record could not be read (skipped)
  std::string AllText() const;
};

// Called once per record; a non-zero answer stops the walk.
using SumTick = std::function<int()>;

// Adds field `field` of every row of the view (rows == nullptr) or of the listed rows.
SumTotals SumField(OpenTable& table, int field, const std::vector<int32_t>* rows = nullptr, const SumTick& tick = {});

}  // namespace zelt
