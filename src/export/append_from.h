// Append from: the records of another table (fields matched by name) or the lines of a text
// file (values cut at delimiter characters, or at fixed widths for SDF) added after the last
// record of a table, with a count of the values that did not fit their field.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "table/open_table.h"

namespace zelt {

struct AppendFromSettings {
  std::string delimiters = ",";  // any of these characters ends a value
  bool sdf = false;              // fixed widths: each column takes its display width
  bool ignoreBlanks = false;     // leading blanks of a delimited value are dropped
  // The field of each column position, as the view shows them (computed columns take their
  // value's place but store nothing); empty: every field in file order.
  std::vector<int> columns;
};

enum class AppendStatus {
  kDone,            // every record was appended
  kCannotOpen,      // the source cannot be opened or its header cannot be read
  kSourceEncoded,   // the source is this very table, which is encoded
  kCannotChange,    // the table cannot be changed (read-only, locked elsewhere, no backup)
  kFailed,          // a read or write failed; `failedRecord` says where
};

struct AppendResult {
  AppendStatus status = AppendStatus::kDone;
  int64_t appended = 0;       // records now in the table
  int64_t misfits = 0;        // values that did not fit or convert (their fields stay blank)
  int64_t failedRecord = -1;  // source record (table) or line (text), counted from 0
};

// Called with the number of records or lines read so far, from time to time.
using AppendProgress = std::function<void(int64_t done)>;

AppendResult AppendFromTable(OpenTable& table, const std::string& path, const AppendProgress& progress = {});
AppendResult AppendFromText(OpenTable& table, const std::string& path, const AppendFromSettings& settings,
                            const AppendProgress& progress = {});

// The message a finished append shows, or "" when there is nothing to say:
// "Cannot open file", "n records appended; m values did not fit", the failure with its place.
std::string AppendResultMessage(const AppendResult& result);

// True when a name is appended as a table: at least 5 characters ending in ".dbf" (any case).
bool IsTableFileName(const std::string& path);

}  // namespace zelt
