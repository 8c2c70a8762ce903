// The column table of an open table: which columns are shown, read-only or fixed, and the
// computed columns (field numbers from fieldCount on) with their names and expressions.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "table/table_format.h"

namespace zelt {

struct ColumnEntry {
  int32_t visible = 0;
  int32_t readOnly = 0;
  int32_t third = 0;              // set with the other two when a computed column is added
  std::string columnName;         // computed columns only; empty = free entry
  std::string columnExpression;   // computed columns only
};

struct ColumnTable {
  int32_t visibleCount = 0;  // 0 = all fields
  int32_t computedCount = 0;
  int32_t fixedCount = 0;
  std::array<ColumnEntry, kMaxFields> entries{};
};

}  // namespace zelt
