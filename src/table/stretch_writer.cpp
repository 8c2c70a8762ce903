// Gathered writes: one read and one write per stretch, or each change alone when the
// stretch cannot be read.
#include "table/stretch_writer.h"

#include <algorithm>
#include <cstring>

#include "table/file_io.h"
#include "table/records.h"

namespace zelt {

namespace {
constexpr off_t kStretchBytes = 1 << 18;
}

bool StretchWriter::Add(int32_t row, off_t at, const uint8_t* bytes, size_t length) {
  if (!pending_.empty() && (at < pending_.back().at + off_t(pending_.back().length) ||
                            at + off_t(length) - pending_.front().at > kStretchBytes)) {
    if (!Flush()) return false;
  }
  pending_.push_back({row, at, uint32_t(data_.size()), uint32_t(length)});
  data_.insert(data_.end(), bytes, bytes + length);
  return true;
}

bool StretchWriter::Flush() {
  if (pending_.empty()) return true;
  // No backup and the user would not go on without one: nothing of the walk is written.
  if (!BackupBeforeChange(table_)) {
    failedRow = pending_.front().row;
    pending_.clear();
    data_.clear();
    return false;
  }
  const off_t first = pending_.front().at;
  const off_t end = pending_.back().at + off_t(pending_.back().length);
  span_.resize(size_t(end - first));
  bool ok = pending_.size() > 1 && ReadAt(table_.tableFile, span_.data(), span_.size(), first) == ssize_t(span_.size());
  if (ok) {
    for (const Pending& p : pending_) std::memcpy(span_.data() + (p.at - first), data_.data() + p.begin, p.length);
    ok = WriteAt(table_.tableFile, span_.data(), span_.size(), first) == ssize_t(span_.size());
    if (!ok) failedRow = pending_.front().row;
  } else {
    ok = true;
    for (const Pending& p : pending_) {
      if (WriteAt(table_.tableFile, data_.data() + p.begin, p.length, p.at) != ssize_t(p.length)) {
        failedRow = p.row;
        ok = false;
        break;
      }
    }
  }
  if (ok) written += int32_t(pending_.size());
  pending_.clear();
  data_.clear();
  return ok;
}

}  // namespace zelt
