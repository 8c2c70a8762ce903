// Small writes gathered and written a stretch of the file at a time: the bytes between them
// are read and written back unchanged. For walks that change a few bytes of many records.
#pragma once

#include <cstdint>
#include <sys/types.h>
#include <vector>

#include "table/open_table.h"

namespace zelt {

class StretchWriter {
 public:
  explicit StretchWriter(OpenTable& table) : table_(table) {}
  // Queues `length` bytes for offset `at` (rows in ascending file order write fastest);
  // false when a write failed, and failedRow names the row of the first change not written.
  bool Add(int32_t row, off_t at, const uint8_t* bytes, size_t length);
  bool Flush();
  int32_t failedRow = -1;
  int32_t written = 0;  // changes written

 private:
  struct Pending {
    int32_t row;
    off_t at;
    uint32_t begin;  // in data_
    uint32_t length;
  };
  OpenTable& table_;
  std::vector<Pending> pending_;
  std::vector<uint8_t> data_;
  std::vector<uint8_t> span_;
};

}  // namespace zelt
