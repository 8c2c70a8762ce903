// Filters: the list of physical records that satisfy the condition in force (filterMap),
// built by evaluating the condition on every visible record.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "table/open_table.h"

namespace zelt {

// The condition that stands for every record: only hideDeleted decides. It cannot be typed
// (it starts with a control character).
inline constexpr std::string_view kAllRecords{"\x01*ALL RECORDS*"};

// Called after each record of a filter run; a non-zero answer aborts the run.
using FilterProgress = std::function<int()>;

// condition: none (std::nullopt) applies filterText again; kAllRecords keeps every record
// that hideDeleted allows and leaves filterText alone; any other text is combined with
// filterText as "(old)&(new)". Returns the number of records that passed
// (after an abort 0, and the table is left unfiltered). With no condition at all nothing
// happens and the visible count is returned. When the condition could not be evaluated for
// some record (its text too long after substitution) the result is kFilterNotEvaluated and
// the view, filter text included, stays as it was; the command shows
// kConditionNotEvaluatedMessage once.
constexpr int32_t kFilterNotEvaluated = -1;
int32_t SetFilter(OpenTable& table, std::optional<std::string_view> condition, const FilterProgress& progress = {});
// Drops the sort order and the filter map; filterText stays for SetFilter to apply again.
void DropFilterMaps(OpenTable& table);
// Drops the maps and the filter text: the whole table is shown again.
void ClearFilter(OpenTable& table);

// Reads the visible records (through filterMap when it is in use) many at a time for a scan
// over the whole list. Each record still arrives whole in recordBuffer with afterReadRecord
// applied, exactly as ReadRecord would leave it; positions are best read in ascending order.
class VisibleRecordScan {
 public:
  explicit VisibleRecordScan(OpenTable& table);
  int32_t count() const { return count_; }
  // Physical record number of a position in the visible list.
  int32_t Physical(int32_t position) const;
  // Loads the record at `position` into recordBuffer; false when it cannot be read whole.
  bool Load(int32_t position);
  // The same for one record alone, without reading ahead: for positions in no order.
  bool LoadSingle(int32_t position);

 private:
  OpenTable& table_;
  bool mapped_;
  int32_t count_;
  std::vector<uint8_t> block_;
  int64_t first_ = 0;   // physical record at the start of block_
  int64_t loaded_ = 0;  // whole records held in block_
};

}  // namespace zelt
