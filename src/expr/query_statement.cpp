// Query statements. Only SELECT changes anything, and only the view: the column table and
// columnOrder, the filter and the sort order; the table file is never written.
#include "expr/query_statement.h"

#include <strings.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "expr/computed_column.h"
#include "expr/filter_condition.h"
#include "table/column_table.h"
#include "table/sort.h"
#include "table/table_file.h"

namespace zelt {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool StartsWith(std::string_view text, std::string_view word) {
  return text.size() >= word.size() && ::strncasecmp(text.data(), word.data(), word.size()) == 0;
}

bool SameWord(std::string_view a, std::string_view b) {
  return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

std::vector<std::string_view> SplitWords(std::string_view text) {
  std::vector<std::string_view> words;
  size_t start = 0;
  for (size_t k = 0; k <= text.size(); ++k) {
    bool separator = k == text.size() || IsBlank(text[k]) || text[k] == ';' || text[k] == ',';
    if (!separator) continue;
    if (k > start) words.push_back(text.substr(start, k - start));
    start = k + 1;
  }
  return words;
}

// The computed column `name` with `expression`: a column of that name already there takes
// the new expression (one name, one column), otherwise a new one is added. -1 when full.
int ComputedColumnFor(OpenTable& table, std::string_view name, std::string_view expression) {
  int existing = FindComputedColumn(table, name);
  if (existing < 0) return AddComputedColumn(table, name, expression);
  table.computedColumns->entries[size_t(existing)].columnExpression.assign(expression);
  return existing;
}

}  // namespace

size_t FindKeyword(std::string_view text, std::string_view keyword, size_t from, size_t end) {
  end = std::min(end, text.size());
  if (keyword.empty() || from > end || end - from < keyword.size()) return std::string_view::npos;
  for (size_t p = from; p + keyword.size() <= end; ++p) {
    if (p == 0 || !IsBlank(text[p - 1])) continue;  // before the text stands the T of SELECT
    size_t after = p + keyword.size();
    if (after < end && !IsBlank(text[after])) continue;
    if (::strncasecmp(text.data() + p, keyword.data(), keyword.size()) == 0) return p;
  }
  return std::string_view::npos;
}

int PlaceColumn(OpenTable& table, int position, int field) {
  if (position < 0 || position >= kMaxFields) return 0;
  std::vector<int32_t>& order = table.columnOrder;
  const int32_t old = order[size_t(position)];
  if (old == field) return 1;
  for (int p = 0; p < position; ++p) {
    if (order[size_t(p)] < 0) break;
    if (order[size_t(p)] == field) return 0;
  }
  // Where the field stands after `position`, or else the first free entry.
  int from = -1;
  for (int p = position + 1; p < kMaxFields; ++p) {
    if (order[size_t(p)] == field || order[size_t(p)] < 0) {
      from = p;
      break;
    }
  }
  order[size_t(position)] = field;
  if (old >= 0 && from >= 0) order[size_t(from)] = old;
  return 1;
}

int RunStatement(OpenTable& table, std::string_view text) {
  if (!text.empty() && (text.front() == '"' || text.front() == '\'')) text.remove_prefix(1);
  if (!text.empty() && (text.back() == '"' || text.back() == '\'')) text.remove_suffix(1);
  if (StartsWith(text, "SELECT")) return RunSelect(table, text.substr(6));
  if (StartsWith(text, "INSERT") || StartsWith(text, "UPDATE") || StartsWith(text, "DELETE") ||
      StartsWith(text, "CREATE TABLE"))
    return kStatementDone;
  return kStatementUnknown;
}

int RunSelect(OpenTable& table, std::string_view rest) {
  constexpr size_t npos = std::string_view::npos;
  const size_t from = FindKeyword(rest, "FROM");
  if (from == npos) return kStatementNoFrom;
  const size_t where = FindKeyword(rest, "WHERE");
  const size_t order = FindKeyword(rest, "ORDER BY");

  std::vector<std::string_view> words = SplitWords(rest.substr(0, from));
  if (words.empty()) return kStatementNoColumns;

  if (!table.computedColumns) {
    table.computedColumns = std::make_unique<ColumnTable>();
    for (ColumnEntry& e : table.computedColumns->entries) e.visible = 1;
  }
  int n = 0;
  for (size_t k = 0; k < words.size(); ++k) {
    std::string_view word = words[k];
    if (word == "*") {
      for (int f = 0; f < table.fieldCount; ++f) n += PlaceColumn(table, n, f);
      continue;
    }
    int field = FieldIndexByName(table, std::string(word));
    if (field >= 0) {
      n += PlaceColumn(table, n, field);
    } else if (SameWord(word, "AS") && k > 0 && k + 1 < words.size()) {
      int column = ComputedColumnFor(table, words[k + 1], words[k - 1]);
      if (column >= 0) n += PlaceColumn(table, n, column);
    }
  }
  ColumnTable& columns = *table.computedColumns;
  columns.visibleCount = n;
  for (int p = 0; p < kMaxFields && table.columnOrder[size_t(p)] >= 0; ++p)
    columns.entries[size_t(table.columnOrder[size_t(p)])].visible = p < n ? 1 : 0;

  if (where != npos) {
    size_t end = order != npos && order > where ? order : rest.size();
    std::string condition(rest.substr(std::min(where + 6, end), end - std::min(where + 6, end)));
    // The blank in front of ORDER BY separates the clauses: in a text comparison it would
    // count, and NAME=AB would no longer find ABC.
    if (end == order)
      while (!condition.empty() && IsBlank(condition.back())) condition.pop_back();
    std::replace(condition.begin(), condition.end(), '{', '<');
    std::replace(condition.begin(), condition.end(), '}', '>');
    SetConditionFilter(table, condition, /*merge=*/false);
  }
  if (order != npos) {
    size_t start = std::min(order + 9, rest.size());
    size_t end = where != npos && where > order ? where : rest.size();
    end = std::max(end, start);
    // ASC and DESC count only as words of their own: ORDER BY DESCRIPT names a field.
    if (size_t asc = FindKeyword(rest, "ASC", start, end); asc != npos) {
      end = asc;
      table.sortDescending = 0;
    }
    if (size_t desc = FindKeyword(rest, "DESC", start, end); desc != npos) {
      end = desc;
      table.sortDescending = 1;
    }
    DropSortOrder(table);
    SortBy(table, rest.substr(start, end - start));
  }
  return kStatementDone;
}

const char* StatementResultText(int result) {
  switch (result) {
    case kStatementDone: return "";
    case kStatementNoColumns: return "No columns to select";
    case kStatementNoFrom: return "FROM is missing";
    default: return "Unknown statement";
  }
}

}  // namespace zelt
