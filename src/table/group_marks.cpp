// Group marks: rows loaded through the block reader; changed marks gathered and written a
// stretch of the file at a time (the bytes between them written back as they are).
#include "table/group_marks.h"

#include <algorithm>
#include <sys/types.h>

#include "table/file_io.h"
#include "table/records.h"
#include "table/table_format.h"
#include "table/view_reader.h"

namespace zelt {

namespace {

constexpr off_t kMarkSpanBytes = 1 << 18;

// Changed marks waiting to be written, all within one stretch of the file.
class MarkWriter {
 public:
  explicit MarkWriter(OpenTable& table) : table_(table) {}
  // False when a write failed (failedRow then names the row of the first mark not written).
  bool Add(int32_t row, off_t at, uint8_t mark) {
    if (!pending_.empty() && (at < pending_.front().at || at - pending_.front().at >= kMarkSpanBytes)) {
      if (!Flush()) return false;
    }
    pending_.push_back({row, at, mark});
    return true;
  }
  bool Flush() {
    if (pending_.empty()) return true;
    MakeBackup(table_, false);
    const off_t first = pending_.front().at;
    off_t last = first;
    for (const Pending& p : pending_) last = std::max(last, p.at);
    span_.resize(size_t(last - first + 1));
    bool ok = pending_.size() > 1 && ReadAt(table_.tableFile, span_.data(), span_.size(), first) == ssize_t(span_.size());
    if (ok) {
      for (const Pending& p : pending_) span_[size_t(p.at - first)] = p.mark;
      ok = WriteAt(table_.tableFile, span_.data(), span_.size(), first) == ssize_t(span_.size());
      if (!ok) failedRow = pending_.front().row;
    } else {
      ok = true;
      for (const Pending& p : pending_) {
        if (WriteAt(table_.tableFile, &p.mark, 1, p.at) != 1) {
          failedRow = p.row;
          ok = false;
          break;
        }
      }
    }
    written += ok ? int32_t(pending_.size()) : 0;
    pending_.clear();
    return ok;
  }
  int32_t failedRow = -1;
  int32_t written = 0;

 private:
  struct Pending {
    int32_t row;
    off_t at;
    uint8_t mark;
  };
  OpenTable& table_;
  std::vector<Pending> pending_;
  std::vector<uint8_t> span_;
};

}  // namespace

GroupResult ApplyGroupAction(OpenTable& table, int action, const std::vector<int32_t>* rows) {
  GroupResult result;
  ViewRecordReader reader(table);
  // A table with its own mark cipher reads and writes each mark alone, and so does a list,
  // which may name a record twice (its second visit must see the first change).
  const bool ciphered = bool(table.afterReadMark) || bool(table.beforeWriteMark) || rows != nullptr;
  MarkWriter writer(table);
  auto apply = [&](int32_t row) {
    if (!reader.Load(row)) {
      ++result.unreadable;
      return true;
    }
    bool deleted = table.recordBuffer[0] == kDeletedMark;
    if (ciphered) {
      if (!ReadMark(table, row)) {
        ++result.unreadable;
        return true;
      }
      deleted = table.deletionByte == kDeletedMark;
    }
    bool wantDeleted = action == kGroupDelete ? true : action == kGroupRecall ? false : !deleted;
    if (wantDeleted == deleted) return true;
    const uint8_t mark = wantDeleted ? kDeletedMark : kLiveMark;
    if (!ciphered) return writer.Add(row, reader.Position(), mark);
    table.deletionByte = mark;
    if (!WriteMark(table, row)) {
      result.failedRow = row;
      return false;
    }
    ++result.changed;
    return true;
  };
  ForEachViewRow(table, rows, apply);
  if (writer.failedRow < 0) writer.Flush();
  result.changed += writer.written;
  if (writer.failedRow >= 0) result.failedRow = writer.failedRow;
  return result;
}

}  // namespace zelt
