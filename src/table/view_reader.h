// Reads the records of the view row after row (or back) many at a time: a walk over the view
// costs a few large reads instead of one read per record, in any view order.
#pragma once

#include <cstdint>
#include <functional>
#include <sys/types.h>
#include <vector>

#include "table/open_table.h"

namespace zelt {

class ViewRecordReader {
 public:
  // `backwards`: the walk goes towards row 0, so blocks are read ending at the wanted record.
  explicit ViewRecordReader(OpenTable& table, bool backwards = false);
  // Loads the record of the view row into recordBuffer (afterReadRecord applied, as ReadRecord
  // leaves it); false when the row maps to no record or the record cannot be read whole.
  bool Load(int32_t row);
  // Offset in the file of the record last loaded.
  off_t Position() const { return position_; }

 private:
  OpenTable& table_;
  bool backwards_;
  std::vector<uint8_t> block_;
  off_t blockStart_ = -1;
  off_t blockEnd_ = -1;
  off_t position_ = -1;
};

// Calls `visit` for the listed rows in their order, or for every row of the view when rows is
// nullptr, until it answers false.
void ForEachViewRow(const OpenTable& table, const std::vector<int32_t>* rows, const std::function<bool(int32_t)>& visit);

}  // namespace zelt
