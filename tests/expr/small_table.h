// Test helper: a small table written byte by byte and opened, for expression, filter and
// sort tests. Numeric texts are given as they stand in the record (right-aligned).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/table_bytes.h"
#include "expr/expression_hooks.h"
#include "support/temp_dir.h"
#include "table/column_table.h"
#include "table/open_table.h"
#include "table/records.h"
#include "table/table_file.h"

namespace zelt::test {

// `marks` holds one deletion mark per row ('*' deleted); missing marks are blanks.
inline std::unique_ptr<OpenTable> OpenSmallTable(const TempDir& dir, const std::vector<FieldSpec>& fields,
                                                 const std::vector<std::vector<std::string>>& rows,
                                                 const std::string& marks = "") {
  InstallExpressionHooks();  // as the program does at start-up
  TableSpec layout;
  layout.fields = fields;
  std::vector<int> widths;
  for (const FieldSpec& f : fields) widths.push_back(f.width);
  for (size_t r = 0; r < rows.size(); ++r) layout.records.push_back(Record(rows[r], widths, r < marks.size() ? marks[r] : ' '));
  auto table = OpenTableFile(WriteTable(dir.File("t.dbf"), layout));
  if (table) {
    table->computedColumns = std::make_unique<ColumnTable>();
    for (ColumnEntry& e : table->computedColumns->entries) e.visible = 1;
  }
  return table;
}

// Fields A, B (N 1) and NAME (C 4); five records, the fourth deleted:
// (1,1,D) (1,2,C) (2,2,B) *(1,2,A) (2,1,E).
inline std::unique_ptr<OpenTable> OpenFiveRecordTable(const TempDir& dir) {
  return OpenSmallTable(dir, {{"A", 'N', 1}, {"B", 'N', 1}, {"NAME", 'C', 4}},
                        {{"1", "1", "D"}, {"1", "2", "C"}, {"2", "2", "B"}, {"1", "2", "A"}, {"2", "1", "E"}},
                        "   * ");
}

// Right-aligns a number's text in `width` characters, as numeric fields store it.
inline std::string Right(const std::string& text, size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// Physical record numbers in the order the view shows them.
// The 8 stored bytes of a binary date-time: day number and milliseconds, little-endian.
inline std::string BinaryDateTime(uint32_t julian, uint32_t ms) {
  std::string bytes(8, '\0');
  for (int k = 0; k < 4; ++k) {
    bytes[size_t(k)] = char(julian >> (8 * k) & 0xFF);
    bytes[size_t(4 + k)] = char(ms >> (8 * k) & 0xFF);
  }
  return bytes;
}

inline std::vector<int32_t> ViewOrder(OpenTable& table) {
  std::vector<int32_t> order;
  for (int32_t row = 0; row < VisibleCount(table); ++row)
    order.push_back(int32_t((RecordPosition(table, row) - table.header.headerLength) / table.header.recordLength));
  return order;
}

// A test over the five-record table, opened afresh for each test.
class FiveRecordTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    table_ = OpenFiveRecordTable(dir_);
    ASSERT_TRUE(table_);
  }
  TempDir dir_;
  std::unique_ptr<OpenTable> table_;
};

}  // namespace zelt::test
