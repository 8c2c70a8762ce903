// Changing the structure of a table: every record (deleted ones with their marks, in the
// order of the file) copied into a new file of the new field list, which then replaces the
// table in one step with the old file kept as ".bak"; and creating an empty table from a list.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "table/lock.h"
#include "table/open_table.h"
#include "table/structure_list.h"

namespace zelt {

struct RestructureOptions {
  int dbfVariant = 0;      // 0 as the table is, 1 dBase III, 2 FoxPro, 3 dBase IV, 4 Visual FoxPro
  int dbfBlockSize = 512;  // block size of a memo file made for the first memo field
  std::function<void()> onRecord;  // after each record copied (a progress display follows it)
};

enum class RestructureStatus : int {
  kDone = 0,
  kReadOnly,       // the table could only be opened for reading
  kLocked,         // another program holds the table's lock
  kBadStructure,   // the list cannot become a table (CheckStructure says why)
  kCannotCreate,   // the new file cannot be made beside the table
  kReadFailed,     // the table or a memo could not be read
  kWriteFailed,    // the new file could not be written (a full disk, a size limit)
  kMemoFailed,     // a text could not be stored in the memo file
  kBackupFailed,   // the ".bak" copy could not be made
  kCannotReplace,  // the new file could not take the table's name
  kEncoded,        // the table is read through a cipher
};
// The message for a status other than kDone.
const char* RestructureStatusText(RestructureStatus status);

// A new file written beside the table and waiting to replace it. It holds the table's lock
// until it is finished or abandoned; abandoned on destruction when neither happened.
class PreparedRestructure {
 public:
  PreparedRestructure() = default;
  ~PreparedRestructure();
  PreparedRestructure(const PreparedRestructure&) = delete;
  PreparedRestructure& operator=(const PreparedRestructure&) = delete;

  FieldList list;              // the new fields as written (widths forced by type)
  std::vector<int64_t> lost;   // per field of `list`: values cut or lost in the copy
  int64_t records = 0;         // records copied
  int64_t LostTotal() const;

  std::string tablePath;
  std::string temporaryPath;  // empty once finished or abandoned

 private:
  friend RestructureStatus PrepareRestructure(const FieldList&, OpenTable&, const RestructureOptions&,
                                              PreparedRestructure&);
  friend RestructureStatus FinishRestructure(PreparedRestructure&);
  friend void AbandonRestructure(PreparedRestructure&);
  std::unique_ptr<ChangeLock> lock_;
  std::string memoPath_;
  bool memoCreated_ = false;     // the memo file was made for this restructure
  int64_t memoSizeBefore_ = -1;  // an existing memo file that new memos were added to
  std::vector<uint8_t> memoHeadBefore_;
  bool writeAliases_ = false;
  std::vector<std::array<char, 32>> aliases_;
};

// Writes the new table beside `table` (a unique temporary file, synced), counting what the
// conversions cut. The table itself is not touched.
RestructureStatus PrepareRestructure(const FieldList& list, OpenTable& table, const RestructureOptions& options,
                                     PreparedRestructure& prepared);
// Puts the new file in the table's place: the old file becomes ".bak" (a hard link, else a
// copy), the new one is renamed over the table, the directory is synced, the alias file
// follows the fields. On a failure the temporary file is deleted and the table stays as it was.
RestructureStatus FinishRestructure(PreparedRestructure& prepared);
// Deletes the temporary file and takes back what was added to the memo file.
void AbandonRestructure(PreparedRestructure& prepared);
// Prepare and finish in one, without asking about cut values.
RestructureStatus RestructureTable(const FieldList& list, OpenTable& table, const RestructureOptions& options);

// "n values will be cut or lost (FIELD: n, FIELD: n). Continue?"; empty when nothing is.
std::string NarrowingQuestion(const PreparedRestructure& prepared);

// Creates an empty table of the list at `path` (variant max(0, dbfVariant - 1)) with its memo
// file when it has memo fields. 1 or 0.
int CreateNewTable(const FieldList& list, const std::string& path, int dbfVariant, int dbfBlockSize);

}  // namespace zelt
