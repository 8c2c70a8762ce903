// What the Calculator, Fill, Sum and group commands share: the drop-down list of column names
// and the one message a walk over many records gives at its end.
#pragma once

#include <cstdint>
#include <string>

#include "table/open_table.h"

namespace zelt {

constexpr int kCalcErrorHelp = 100;
// What a record-list line accepts (both separators the list walk reads), and the length it
// holds at least (more for a longer selection, so the user's list is never cut).
constexpr const char* kRecordListCharacters = "0123456789-,;";
constexpr int kRecordListLength = 512;

// The shared drop-down list: the titles of the visible columns in column order.
void FillColumnList(const OpenTable& table);

// The outcome of a walk over records.
struct WalkReport {
  int32_t refused = 0;     // values the field could not hold: its bytes were kept
  int32_t blanked = 0;     // numeric targets left blank: the expression gave no value
  int32_t unreadable = 0;  // records skipped because they could not be read
  int32_t failedRow = -1;  // the walk stopped at this view row
  bool readFailed = false; // ... because it could not be read (else: written)
};
// The report's text, empty when there is nothing to tell.
std::string WalkReportText(const WalkReport& report);
// Shows the report once, when there is something to tell.
void ReportWalk(const WalkReport& report);

}  // namespace zelt
