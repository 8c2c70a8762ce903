// Filter runs. A run evaluates the condition once per visible record in
// file order and collects the physical numbers that pass, so the map is always ascending,
// whichever direction the view runs.
#include "table/filter.h"

#include <algorithm>

#include "table/expression_hooks.h"
#include "table/file_io.h"
#include "table/records.h"
#include "table/sort.h"

namespace zelt {

namespace {

constexpr size_t kScanBlockBytes = 1 << 20;

}  // namespace

VisibleRecordScan::VisibleRecordScan(OpenTable& table)
    : table_(table), mapped_(table.hasFilterMap && table.useFilterMap), count_(VisibleCount(table)) {
  if (mapped_) count_ = std::min<int32_t>(count_, int32_t(table.filterMap.size()));
  // A file holding more records than a row number can count (a damaged header over a huge
  // file) gives a negative count; such a list cannot be addressed row by row, so it is empty.
  count_ = std::max<int32_t>(count_, 0);
}

int32_t VisibleRecordScan::Physical(int32_t position) const {
  return mapped_ ? table_.filterMap[size_t(position)] : position;
}

bool VisibleRecordScan::Load(int32_t position) {
  const size_t length = table_.header.recordLength;
  if (position < 0 || position >= count_ || length == 0) return false;
  const int64_t record = Physical(position);
  if (record < 0) return false;
  if (record < first_ || record >= first_ + loaded_) {
    // Read from this record up to the last visible record that fits in one block.
    const int64_t span = std::max<int64_t>(1, int64_t(kScanBlockBytes / length));
    int64_t last = record;
    if (mapped_) {
      for (int32_t p = position + 1; p < count_; ++p) {
        int64_t r = Physical(p);
        if (r <= last || r >= record + span) break;
        last = r;
      }
    } else {
      last = std::min<int64_t>(record + span, count_) - 1;
    }
    size_t bytes = size_t(last - record + 1) * length;
    if (block_.size() < bytes) block_.resize(bytes);
    ssize_t got = ReadAt(table_.tableFile, block_.data(), bytes,
                         off_t(table_.header.headerLength) + off_t(record) * off_t(length));
    first_ = record;
    loaded_ = got > 0 ? int64_t(size_t(got) / length) : 0;
    if (loaded_ == 0) return false;
  }
  std::copy_n(block_.data() + size_t(record - first_) * length, length, table_.recordBuffer.data());
  if (table_.afterReadRecord) table_.afterReadRecord(table_);
  return true;
}

bool VisibleRecordScan::LoadSingle(int32_t position) {
  const size_t length = table_.header.recordLength;
  if (position < 0 || position >= count_ || length == 0) return false;
  const int64_t record = Physical(position);
  if (record < 0) return false;
  if (record >= first_ && record < first_ + loaded_) return Load(position);
  if (ReadAt(table_.tableFile, table_.recordBuffer.data(), length,
             off_t(table_.header.headerLength) + off_t(record) * off_t(length)) != ssize_t(length))
    return false;
  if (table_.afterReadRecord) table_.afterReadRecord(table_);
  return true;
}

int32_t SetFilter(OpenTable& table, std::optional<std::string_view> condition, const FilterProgress& progress) {
  const bool allRecords = condition && *condition == kAllRecords;
  const std::string previousText = table.filterText;
  if (condition && !allRecords) {
    if (!table.filterText.empty()) {
      std::string combined;
      combined.reserve(table.filterText.size() + condition->size() + 5);
      combined.append("(").append(table.filterText).append(")&(").append(*condition).append(")");
      table.filterText.swap(combined);
    } else {
      table.filterText.assign(*condition);
    }
  }
  if (!allRecords && table.filterText.empty()) return VisibleCount(table);

  VisibleRecordScan scan(table);
  std::vector<int32_t> passed;
  passed.reserve(size_t(scan.count()));
  const ExpressionHooks& hooks = TableExpressionHooks();
  if (hooks.allocateConditionWorkArea) hooks.allocateConditionWorkArea(table);
  const std::string_view text = allRecords ? kAllRecords : std::string_view(table.filterText);
  for (int32_t position = 0; position < scan.count(); ++position) {
    // A record that cannot be read whole does not pass.
    if (scan.Load(position) && hooks.matchRecord && hooks.matchRecord(table, text))
      passed.push_back(scan.Physical(position));
    if (progress && progress()) {
      if (hooks.freeConditionWorkArea) hooks.freeConditionWorkArea(table);
      table.filterMap = {};
      table.hasFilterMap = false;
      table.filterCount = 0;
      return 0;
    }
  }
  // A condition some record could not be evaluated for says nothing about the others: the
  // view stays as it was (maps, order and filter text), and the caller reports it once.
  const bool unevaluable = hooks.conditionUnevaluable && hooks.conditionUnevaluable(table);
  if (hooks.freeConditionWorkArea) hooks.freeConditionWorkArea(table);
  if (unevaluable) {
    table.filterText = previousText;
    return kFilterNotEvaluated;
  }
  DropSortOrder(table);  // an order is over the old list; it has to be made again
  passed.shrink_to_fit();
  table.filterMap = std::move(passed);
  table.hasFilterMap = true;
  table.filterCount = int32_t(table.filterMap.size());
  return table.filterCount;
}

void DropFilterMaps(OpenTable& table) {
  DropSortOrder(table);
  table.filterMap = {};
  table.hasFilterMap = false;
  table.filterCount = 0;
}

void ClearFilter(OpenTable& table) {
  DropFilterMaps(table);
  table.filterText = {};
}

}  // namespace zelt
