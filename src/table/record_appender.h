// Many records appended in one change: the whole-file lock and the backup are taken once,
// records are gathered and written a block at a time after the last one, and the header's
// count is brought up to date once at the end (or when a write fails, up to the records
// that reached the file).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "table/open_table.h"

namespace zelt {

class RecordAppender {
 public:
  explicit RecordAppender(OpenTable& table);
  ~RecordAppender();
  RecordAppender(const RecordAppender&) = delete;
  RecordAppender& operator=(const RecordAppender&) = delete;

  // False when the change cannot start (read-only file, lock held elsewhere, backup refused).
  bool ready() const { return ready_; }
  // Appends recordBuffer (the write hook applied to it, as WriteRecord does); false when a
  // write failed: nothing more is taken and Finish reports the failure.
  bool Add();
  // Writes what is gathered and the header; 1 when every record added is in the file.
  int Finish();
  // Records added so far (written or gathered), and the ones the file holds; after a failed
  // Finish the second is the number of records really appended.
  int64_t added() const { return added_; }
  int64_t written() const { return written_; }

 private:
  bool Flush();
  OpenTable& table_;
  bool ready_ = false;
  bool failed_ = false;
  bool finished_ = false;
  uint32_t firstNew_ = 0;   // physical number of the first appended record
  int64_t written_ = 0;     // appended records already in the file
  int64_t added_ = 0;
  std::vector<uint8_t> block_;
  size_t gathered_ = 0;     // records in block_
  struct Lock;
  std::unique_ptr<Lock> lock_;
};

}  // namespace zelt
