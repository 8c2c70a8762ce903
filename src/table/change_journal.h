// The change journal: a small file beside the table (".~jn") that lets the changes which
// move records (insert, physical delete, pack) and the memo pack survive a kill at any
// moment. Chosen over a copy and rename: the table keeps its inode, so other programs'
// descriptors, the user's lock, hard links and ownership stay valid, and no second copy of
// a large table has to fit on the disk.
//
// Record moves are rolled forward. The journal holds the operation and its plan (the record
// inserted, or which records a pack keeps), then, alternating between two slots, each chunk
// of records just before it is written over the table together with the point the
// operation resumes from afterwards. Every write lands only on bytes that are either already
// moved or saved in the current slot, so after a kill the newest whole slot is written
// again and the operation runs on to its end. The memo pack is rolled back instead: the
// journal holds every record's old memo pointers, and the old memo file keeps its
// temporary name until the pack is complete.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "table/file_io.h"
#include "table/open_table.h"

namespace zelt {

enum JournalKind : uint32_t { kJournalInsert = 1, kJournalDelete = 2, kJournalPack = 3, kJournalMemoPack = 4 };

std::string JournalPathOf(const std::string& tablePath);

// The journal of one change as it runs.
class ChangeJournal {
 public:
  // Creates the journal for a change of `kind` on `table`, with room for chunks of up to
  // `largestChunk` bytes; false when it cannot be written, and the change must then not
  // start.
  bool Begin(const OpenTable& table, JournalKind kind, uint32_t param, const std::vector<uint8_t>& plan,
             size_t largestChunk);
  // Takes up the journal of an interrupted change, whose newest slot has `sequence`.
  bool Resume(const std::string& path, uint64_t slotBase, uint32_t slotData, uint64_t sequence);
  // Saves a chunk about to be written at `destination`, with the resume point after it.
  bool Note(uint64_t resumeA, uint64_t resumeB, uint64_t destination, const uint8_t* bytes, size_t length);
  // The change is complete (or nothing of it was done): the journal goes.
  void End();
  // Lets go of the journal and leaves it on disk, for RestoreInterruptedMemoPack.
  void Close() {
    file_.reset();
    path_.clear();
  }
  ~ChangeJournal() { file_.reset(); }

 private:
  std::string path_;
  FileHandle file_;
  uint64_t slotBase_ = 0;
  uint32_t slotData_ = 0;
  uint64_t sequence_ = 0;
};

// The record moves of the three kinds, journaled; used by records.cpp and by recovery.
// Each returns 1 when the records are in place (the header is the caller's), 0 on failure.
int JournaledInsertMove(OpenTable& table, ChangeJournal& journal, int64_t p, const std::vector<uint8_t>& record);
int JournaledDeleteMove(OpenTable& table, ChangeJournal& journal, int64_t row);
// Returns the number of records kept (the live ones), -1 on failure.
int64_t JournaledPackMove(OpenTable& table, ChangeJournal& journal, const std::vector<uint8_t>& live);

// Called by OpenTableFile with the table's header and fields read. A record move that was
// interrupted is finished (the records and the count written, the journal removed) and 1
// is returned; an interrupted memo pack is only reported (2), for the program to ask
// before RestoreInterruptedMemoPack puts the old pair back; 0 when there is no journal, -1
// when there is one that cannot be applied (the table is then opened read-only).
int FinishInterruptedChange(OpenTable& table);
// Writes every record's old memo pointers back, puts the old memo file back under its name
// and removes the journal. 1 on success.
int RestoreInterruptedMemoPack(OpenTable& table);

}  // namespace zelt
