// Block reads of view rows: a record already inside the last block comes from memory.
#include "table/view_reader.h"

#include <algorithm>
#include <cstring>

#include "table/file_io.h"
#include "table/records.h"

namespace zelt {

namespace {
constexpr off_t kViewBlockBytes = 1 << 18;
}

ViewRecordReader::ViewRecordReader(OpenTable& table, bool backwards) : table_(table), backwards_(backwards) {}

bool ViewRecordReader::Load(int32_t row) {
  const off_t length = off_t(table_.header.recordLength);
  const off_t at = RecordPosition(table_, row);
  position_ = at;
  if (at < 0 || length <= 0) return false;
  if (at < blockStart_ || at + length > blockEnd_) {
    const off_t span = std::max(length, kViewBlockBytes / length * length);
    const off_t dataStart = off_t(table_.header.headerLength);
    off_t start = at;
    if (backwards_) start = std::max(dataStart, at + length - span);
    block_.resize(size_t(span));
    ssize_t got = ReadAt(table_.tableFile, block_.data(), size_t(span), start);
    blockStart_ = start;
    blockEnd_ = got > 0 ? start + got : start;
    if (at < blockStart_ || at + length > blockEnd_) {
      blockStart_ = blockEnd_ = -1;
      return false;
    }
  }
  std::memcpy(table_.recordBuffer.data(), block_.data() + (at - blockStart_), size_t(length));
  if (table_.afterReadRecord) table_.afterReadRecord(table_);
  return true;
}

void ForEachViewRow(const OpenTable& table, const std::vector<int32_t>* rows, const std::function<bool(int32_t)>& visit) {
  if (rows) {
    for (int32_t row : *rows)
      if (!visit(row)) return;
    return;
  }
  const int32_t count = VisibleCount(table);
  for (int32_t row = 0; row < count; ++row)
    if (!visit(row)) return;
}

}  // namespace zelt
