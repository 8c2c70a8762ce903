// Record lists: parsing "1-3,7;9" into view positions and building one from a selection.
#include "table/record_list.h"

#include <algorithm>

#include "table/records.h"

namespace zelt {

namespace {

// Decimal digits after optional blanks (and an optional '+'); 0 when there are none.
// Values past the row range saturate, so a huge number still means "past the end".
int64_t ReadListNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  if (i < text.size() && text[i] == '+') ++i;
  int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > INT32_MAX) value = int64_t(INT32_MAX) + 1;
  }
  return value;
}

}  // namespace

int32_t ForEachListedRow(int32_t visibleCount, const ListedRecordOperation& operation, std::string_view list) {
  int32_t calls = 0;
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find_first_of(",;", start);
    if (end == std::string_view::npos) end = list.size();
    std::string_view piece = list.substr(start, end - start);
    start = end + 1;
    size_t dash = piece.find('-');
    int64_t first = ReadListNumber(piece.substr(0, dash));
    if (first <= 0) continue;
    int64_t last = dash == std::string_view::npos ? first : ReadListNumber(piece.substr(dash + 1));
    // Positions past the end of the view name no record: the walk stops there instead of
    // handing the operation a row that would read nothing (or the record read last).
    last = std::min<int64_t>(last, visibleCount);
    for (int64_t n = first; n <= last; ++n) {
      operation(int32_t(n - 1));
      ++calls;
    }
  }
  return calls;
}

int32_t ForEachListedRecord(OpenTable& table, const ListedRecordOperation& operation, std::string_view list) {
  return ForEachListedRow(VisibleCount(table), operation, list);
}

std::vector<int32_t> ListedRows(OpenTable& table, std::string_view list) {
  std::vector<int32_t> rows;
  ForEachListedRecord(table, [&](int32_t row) { rows.push_back(row); }, list);
  return rows;
}

bool RowsAreDistinct(const std::vector<int32_t>& rows) {
  // Ranges in ascending order, the usual list, need no copy.
  if (std::is_sorted(rows.begin(), rows.end(), std::less_equal<int32_t>())) return true;
  std::vector<int32_t> sorted = rows;
  std::sort(sorted.begin(), sorted.end());
  return std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
}

bool SelectionText(const std::vector<int32_t>& selection, std::string& text) {
  std::vector<int32_t> rows;
  for (int32_t row : selection)
    if (row >= 0) rows.push_back(row);
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  text.clear();
  for (size_t i = 0; i < rows.size();) {
    size_t j = i;
    while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1) ++j;
    if (!text.empty()) text += ',';
    text += std::to_string(int64_t(rows[i]) + 1);
    if (j > i) text += '-' + std::to_string(int64_t(rows[j]) + 1);
    i = j + 1;
  }
  return !rows.empty();
}

}  // namespace zelt
