// The search walk over rows and column positions, and the replacement inside one field.
#include "browse/find_text.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "browse/layout.h"
#include "export/code_page.h"
#include "expr/case_fold.h"
#include "table/field_value.h"
#include "table/records.h"
#include "table/table_file.h"
#include "table/stretch_writer.h"
#include "table/view_reader.h"

namespace zelt {

namespace {

struct WalkStart {
  int32_t row;
  int column;  // first column position searched in the start row
};

WalkStart StartOf(const OpenTable& table, const SearchRequest& request, int columns) {
  const int step = request.direction == kSearchUp ? -1 : 1;
  if (!request.again) return {request.direction == kSearchAll ? 0 : request.startRow, 0};
  if (request.byField) return {request.startRow + step, 0};
  int next = request.lastHitColumn + 1;
  if (next >= columns) return {request.startRow + step, 0};
  (void)table;
  return {request.startRow, next};
}

std::string FoldedNeedle(const OpenTable& table, std::string_view search) {
  std::string needle(search);
  if (table.ignoreCase) FoldUpper(table, needle.data(), needle.size());
  return needle;
}

bool IsBinaryStored(const FieldDescriptor& d) {
  switch (d.type) {
    case 'I': case 'Y': case 'B': case 'G': case 'P': case 'M': case 'W': case 'Q': case 'V':
      return true;
    case 'T':
      return d.width == 8;
    default:
      return false;
  }
}

// A whole number text for an N or F field: optional sign, digits, one point, digits; nothing else.
bool ParsesAsOneNumber(const std::string& text, double& value) {
  size_t a = text.find_first_not_of(' ');
  if (a == std::string::npos) {
    value = 0;
    return true;  // all blank: the field is left blank
  }
  const char* begin = text.c_str() + a;
  size_t i = 0;
  if (begin[i] == '+' || begin[i] == '-') ++i;
  bool digits = false, point = false;
  for (; begin[i]; ++i) {
    if (begin[i] >= '0' && begin[i] <= '9') digits = true;
    else if (begin[i] == '.' && !point) point = true;
    else return false;
  }
  if (!digits) return false;
  errno = 0;
  value = std::strtod(begin, nullptr);
  return errno == 0 && std::isfinite(value);
}

}  // namespace

int32_t SearchRowCount(const OpenTable& table, const SearchRequest& request) {
  const int32_t count = VisibleCount(table);
  WalkStart start = StartOf(table, request, ColumnCount(table));
  if (request.direction == kSearchUp) return std::max<int32_t>(0, start.row + 1);
  return std::max<int32_t>(0, count - std::max<int32_t>(start.row, 0));
}

namespace {

// The byte map from a cell's display text to the text compared with the needle (converted to
// the screen's page for ANSI tables, folded with ignoreCase), when both steps go byte for
// byte; false for a translation that may change the length (UTF-8 text).
bool CellMap(const OpenTable& table, std::array<uint8_t, 256>& map) {
  if (table.ansiText && table.readTranslate) return false;
  for (int b = 0; b < 256; ++b) map[size_t(b)] = uint8_t(b);
  if (table.ansiText) TranslateFromTable(table, map.data(), map.size());
  if (table.ignoreCase) FoldUpper(table, reinterpret_cast<char*>(map.data()), map.size());
  return true;
}

// Whether `text` holds `needle` once each of its bytes is mapped; no copy of the text.
bool ContainsMapped(const char* text, const std::string& needle, const std::array<uint8_t, 256>& map) {
  const size_t n = needle.size();
  const uint8_t first = uint8_t(needle[0]);
  for (const char* p = text; *p; ++p) {
    if (map[uint8_t(*p)] != first) continue;
    size_t i = 1;
    while (i < n && p[i] && map[uint8_t(p[i])] == uint8_t(needle[i])) ++i;
    if (i == n) return true;
  }
  return false;
}

// The cells of the walk that hold the text, in walk order from `start`: `visit` gets the row
// (its record in recordBuffer) and the column position of each and answers whether to go on.
// A row that cannot be read is skipped, or ends the walk when `unreadable` answers false.
// Returns false when the walk ended early (a visit, a tick or an unreadable row).
template <typename Visit, typename Unreadable>
bool WalkCells(OpenTable& table, const SearchRequest& request, WalkStart start, const SearchTick& tick,
               Visit visit, Unreadable unreadable) {
  const int columns = ColumnCount(table);
  const int32_t count = VisibleCount(table);
  const bool up = request.direction == kSearchUp;
  const int step = up ? -1 : 1;
  const std::string needle = FoldedNeedle(table, request.text);
  int firstColumn = request.byField ? request.searchColumn : 0;
  int lastColumn = request.byField ? request.searchColumn : columns - 1;
  if (request.text.empty() || firstColumn < 0 || lastColumn >= columns) return true;
  // Fields of the columns, looked up once.
  std::vector<int> fieldOf(size_t(columns), -1);
  for (int c = firstColumn; c <= lastColumn; ++c) fieldOf[size_t(c)] = FieldAtPosition(table, c);
  ViewRecordReader reader(table, up);
  std::array<uint8_t, 256> map;
  const bool mapped = (table.ansiText || table.ignoreCase) && CellMap(table, map);
  std::string cell;  // the cell's text converted and folded, reused from cell to cell
  int column = std::max(start.column, firstColumn);
  for (int32_t row = start.row; row >= 0 && row < count; row += step, column = firstColumn) {
    if (tick && tick()) return false;
    if (!reader.Load(row)) {
      if (!unreadable(row)) return false;
      continue;
    }
    for (int c = column; c <= lastColumn; ++c) {
      int field = fieldOf[size_t(c)];
      if (field < 0) continue;
      const char* shown = FieldText(table, field);
      if (!shown[0]) continue;
      bool match;
      if (!table.ansiText && !table.ignoreCase) {
        match = std::strstr(shown, needle.c_str()) != nullptr;
      } else if (mapped) {
        match = ContainsMapped(shown, needle, map);
      } else {
        cell.assign(shown);
        if (table.ansiText) TranslateFromTable(table, reinterpret_cast<uint8_t*>(cell.data()), cell.size());
        if (table.ignoreCase) FoldUpper(table, cell.data(), cell.size());
        match = cell.find(needle) != std::string::npos;
      }
      if (match && !visit(row, c, field, reader.Position())) return false;
    }
  }
  return true;
}

}  // namespace

SearchHit FindText(OpenTable& table, const SearchRequest& request, const SearchTick& tick) {
  SearchHit hit;
  WalkCells(table, request, StartOf(table, request, ColumnCount(table)), tick,
            [&](int32_t row, int column, int, off_t) {
              hit = {true, row, column};
              return false;
            },
            [](int32_t) { return true; });
  return hit;
}

ReplaceOutcome ReplaceInBuffer(OpenTable& table, int field, std::string_view search, std::string_view replacement) {
  if (field < 0 || field >= table.fieldCount) return ReplaceOutcome::kNotWritable;
  const FieldDescriptor& d = table.fields[size_t(field)];
  if (IsBinaryStored(d)) return ReplaceOutcome::kNotWritable;
  std::string text = FieldText(table, field);
  if (table.ansiText) TranslateFromTable(table, reinterpret_cast<uint8_t*>(text.data()), text.size());
  std::string folded = text;
  if (table.ignoreCase) FoldUpper(table, folded.data(), folded.size());
  const size_t at = folded.find(FoldedNeedle(table, search));
  if (search.empty() || at == std::string::npos) return ReplaceOutcome::kNotFound;
  std::string result = text.substr(0, at);
  result.append(replacement).append(text, at + search.size());
  while (!result.empty() && result.back() == ' ') result.pop_back();
  if (table.ansiText) TranslateToTable(table, reinterpret_cast<uint8_t*>(result.data()), result.size());

  const size_t offset = d.Offset();
  uint8_t* place = table.recordBuffer.data() + offset;
  double value = 0;
  if (d.type == 'N' || d.type == 'F') {
    if (!ParsesAsOneNumber(result, value)) return ReplaceOutcome::kNotANumber;
  } else if (d.type == 'C' && result.size() > d.width) {
    return ReplaceOutcome::kTooLong;
  }
  const std::vector<uint8_t> old(place, place + d.width);
  BlankField(table, field);
  StoreFieldValue(table, field, result.c_str(), value);
  // The store leaves the field blank when the text does not fit it (a number too wide, a date
  // that is not in the calendar, a letter that is no truth value).
  const bool blankResult = result.find_first_not_of(' ') == std::string::npos;
  if (d.type != 'C' && !blankResult && std::all_of(place, place + d.width, [](uint8_t b) { return b == ' '; })) {
    std::copy(old.begin(), old.end(), place);
    return ReplaceOutcome::kNotANumber;
  }
  return ReplaceOutcome::kReplaced;
}

ReplaceOutcome ReplaceInField(OpenTable& table, int32_t row, int field, std::string_view search,
                              std::string_view replacement) {
  if (field < 0 || field >= table.fieldCount) return ReplaceOutcome::kNotWritable;
  const FieldDescriptor& d = table.fields[size_t(field)];
  if (IsBinaryStored(d)) return ReplaceOutcome::kNotWritable;
  if (!ReadField(table, row, field)) return ReplaceOutcome::kReadFailed;
  uint8_t* place = table.recordBuffer.data() + d.Offset();
  const std::vector<uint8_t> old(place, place + d.width);
  const ReplaceOutcome outcome = ReplaceInBuffer(table, field, search, replacement);
  if (outcome != ReplaceOutcome::kReplaced) return outcome;
  if (!WriteField(table, row, field)) {
    std::copy(old.begin(), old.end(), place);
    return ReplaceOutcome::kWriteFailed;
  }
  return ReplaceOutcome::kReplaced;
}

ReplaceAllResult ReplaceAll(OpenTable& table, const SearchRequest& request, int32_t startRow, int startColumn,
                            std::string_view replacement, const SearchTick& tick) {
  ReplaceAllResult result;
  MultiStepChange change(table);
  // Ciphered tables write each field through WriteField and its hook; the others gather the
  // changed fields into stretches of the file.
  const bool direct = !table.beforeWriteField && !table.beforeWriteRecord;
  StretchWriter writer(table);
  bool backedUp = false;
  std::vector<uint8_t> kept;
  WalkCells(
      table, request, {startRow, startColumn}, tick,
      [&](int32_t row, int column, int field, off_t recordAt) {
        result.lastRow = row;
        result.lastColumn = column;
        const ReplaceOutcome outcome = ReplaceInBuffer(table, field, request.text, replacement);
        if (outcome != ReplaceOutcome::kReplaced) {
          if (outcome != ReplaceOutcome::kNotFound) {
            if (result.refused == 0) result.firstRefusal = outcome;
            ++result.refused;
          }
          return true;
        }
        if (!backedUp) {
          if (!BackupBeforeChange(table)) {
            result.failedRow = row;
            result.failure = ReplaceOutcome::kWriteFailed;
            return false;
          }
          backedUp = true;
        }
        const FieldDescriptor& d = table.fields[size_t(field)];
        const uint8_t* place = table.recordBuffer.data() + d.Offset();
        if (direct) {
          if (!writer.Add(row, recordAt + off_t(d.Offset()), place, d.width)) return false;
          return true;
        }
        kept.assign(place, place + d.width);  // the hook may change the buffer it writes
        if (!WriteField(table, row, field)) {
          result.failedRow = row;
          result.failure = ReplaceOutcome::kWriteFailed;
          return false;
        }
        std::copy(kept.begin(), kept.end(), table.recordBuffer.begin() + ptrdiff_t(d.Offset()));
        ++result.replaced;
        return true;
      },
      [&](int32_t row) {
        result.failedRow = row;
        result.failure = ReplaceOutcome::kReadFailed;
        return false;
      });
  if (writer.failedRow < 0) writer.Flush();
  result.replaced += writer.written;
  if (writer.failedRow >= 0) {
    result.failedRow = writer.failedRow;
    result.failure = ReplaceOutcome::kWriteFailed;
  }
  return result;
}

const char* ReplaceOutcomeText(ReplaceOutcome outcome) {
  switch (outcome) {
    case ReplaceOutcome::kReplaced: return "";
    case ReplaceOutcome::kNotFound: return "The field no longer holds the text.";
    case ReplaceOutcome::kTooLong: return "The new text does not fit the field.";
    case ReplaceOutcome::kNotANumber: return "The new text cannot be stored in this field.";
    case ReplaceOutcome::kNotWritable: return "This field cannot be changed by a replace.";
    case ReplaceOutcome::kReadFailed: return "The record cannot be read.";
    case ReplaceOutcome::kWriteFailed: return "The record cannot be written.";
  }
  return "";
}

}  // namespace zelt
