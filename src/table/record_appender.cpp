// The bulk append: blocks written after the last record, maps and count kept as AppendRecord
// keeps them.
#include "table/record_appender.h"

#include <algorithm>
#include <cstring>

#include "table/file_io.h"
#include "table/lock.h"
#include "table/records.h"
#include "table/table_file.h"

namespace zelt {

namespace {

constexpr size_t kAppendBlockSize = 1 << 20;

void Extend(std::vector<int32_t>& map, int32_t at, int32_t value) {
  if (size_t(at) < map.size()) map[size_t(at)] = value;
  else {
    map.resize(size_t(at));
    map.push_back(value);
  }
}

}  // namespace

struct RecordAppender::Lock {
  explicit Lock(OpenTable& table) : lock(table), change(table) {}
  ChangeLock lock;
  MultiStepChange change;
};

RecordAppender::RecordAppender(OpenTable& table) : table_(table) {
  const size_t length = table.header.recordLength;
  if (table.readOnlyFile || length == 0) return;
  lock_ = std::make_unique<Lock>(table);
  if (!lock_->lock.held() || !BackupBeforeChange(table)) return;
  // Another program may have appended since the count was read: the new records go after
  // every record the file holds now.
  table.header.recordCount = WholeRecordsInFile(table.tableFile, table.header.headerLength, table.header.recordLength);
  firstNew_ = table.header.recordCount;
  block_.resize(std::max<size_t>(1, kAppendBlockSize / length) * length);
  ready_ = true;
}

RecordAppender::~RecordAppender() {
  if (ready_ && !finished_) Finish();
}

bool RecordAppender::Add() {
  if (!ready_ || failed_ || finished_) return false;
  const size_t length = table_.header.recordLength;
  if (int64_t(firstNew_) + added_ >= int64_t(INT32_MAX)) {
    failed_ = true;
    return false;
  }
  if (table_.beforeWriteRecord) table_.beforeWriteRecord(table_);
  std::memcpy(block_.data() + gathered_ * length, table_.recordBuffer.data(), length);
  ++gathered_;
  ++added_;
  if ((gathered_ + 1) * length > block_.size()) return Flush();
  return true;
}

bool RecordAppender::Flush() {
  if (gathered_ == 0 || failed_) return !failed_;
  const size_t length = table_.header.recordLength;
  const off_t at = PhysicalRecordOffset(table_, int64_t(firstNew_) + written_);
  const ssize_t put = WriteAt(table_.tableFile, block_.data(), gathered_ * length, at);
  if (put == ssize_t(gathered_ * length)) {
    written_ += int64_t(gathered_);
    gathered_ = 0;
    return true;
  }
  // Whatever part of the block reached the disk is cut off again: the file ends after the
  // last record written whole.
  ResizeFile(table_.tableFile, at);
  failed_ = true;
  return false;
}

int RecordAppender::Finish() {
  if (!ready_ || finished_) return ready_ && !failed_ ? 1 : 0;
  Flush();
  finished_ = true;
  // The view gains the records that reached the file, last in its order (see AppendRecord).
  const int32_t visible = VisibleCount(table_);
  for (int64_t k = 0; k < written_; ++k) {
    if (table_.hasSortMap) Extend(table_.sortMap, visible + int32_t(k), visible + int32_t(k));
    if (table_.hasFilterMap) {
      Extend(table_.filterMap, table_.filterCount, int32_t(firstNew_ + k));
      table_.filterCount += 1;
    }
  }
  table_.header.recordCount = uint32_t(firstNew_ + written_);
  const int header = written_ > 0 ? WriteHeader(table_) : 1;
  return header && !failed_ ? 1 : 0;
}

}  // namespace zelt
