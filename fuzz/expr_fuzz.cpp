// Fuzz target: arbitrary condition and expression texts against a small table. The first
// byte picks the record and the settings; the rest is the text, given to MatchRecord,
// EvaluateCondition, EvaluateArithmetic, a filter run, a sort and a computed column. Nothing
// may crash or overflow.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "expr/arithmetic.h"
#include "expr/computed_column.h"
#include "expr/condition.h"
#include "expr/expression_hooks.h"
#include "expr/string_functions.h"
#include "table/field_value.h"
#include "table/file_io.h"
#include "table/filter.h"
#include "table/records.h"
#include "table/sort.h"
#include "table/table_file.h"

namespace {

struct Field {
  const char* name;
  char type;
  int width;
  int decimals;
};

constexpr Field kFields[] = {{"NAME", 'C', 10, 0}, {"PRICE", 'N', 8, 2}, {"QTY", 'N', 4, 0},
                             {"BORN", 'D', 8, 0},  {"LOG", 'N', 3, 0},   {"OK", 'L', 1, 0},
                             {"COUNT", 'I', 4, 0}, {"LONGFIELDX", 'C', 3, 0}};
using namespace std::string_view_literals;
// Mark, NAME, PRICE, QTY, BORN, LOG, OK, COUNT (binary), LONGFIELDX: 42 bytes each.
constexpr std::string_view kRecords[] = {
    " ABCDEF       12.50   320021231  5T\x01\x00\x00\x00xyz"sv,
    "*ab(c)&|'\"    -1.00  -1         -1F\xff\xff\xff\xffTRI"sv,
    " LEFT(X,1)             2002XX31    \x00\x00\x00\x00   "sv,
};

// The table is made once, in an anonymous memory file opened by path like any other.
zelt::OpenTable* Table() {
  static zelt::FileHandle file;
  static std::unique_ptr<zelt::OpenTable> table;
  if (table) return table.get();
  std::vector<zelt::FieldDescriptor> descriptors;
  for (const Field& f : kFields) {
    zelt::FieldDescriptor d = zelt::MakeFieldDescriptor(f.name, f.type, f.width);
    d.decimals = uint8_t(f.decimals);
    descriptors.push_back(d);
  }
  char path[] = "/tmp/zelt-expr-fuzz-XXXXXX";
  int fd = ::mkstemp(path);
  if (fd < 0) __builtin_trap();
  ::close(fd);
  if (!zelt::CreateTableFile(path, descriptors, 0, 512, false)) __builtin_trap();
  auto created = zelt::OpenTableFile(path);
  if (!created) __builtin_trap();
  std::string records;
  for (std::string_view r : kRecords) {
    std::string record(r);
    record.resize(created->header.recordLength, ' ');
    records += record;
  }
  zelt::WriteAt(created->tableFile, records.data(), records.size(), created->header.headerLength);
  created.reset();
  table = zelt::OpenTableFile(path);
  ::unlink(path);
  if (!table || table->header.recordCount != std::size(kRecords)) __builtin_trap();
  table->computedColumns = std::make_unique<zelt::ColumnTable>();
  zelt::InstallExpressionHooks();
  return table.get();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  zelt::OpenTable& table = *Table();
  const uint8_t flags = data[0];
  table.ignoreCase = flags & 1;
  table.literalBrackets = (flags >> 1) & 1;
  table.hideDeleted = (flags >> 2) & 1;
  table.dateFormat = (flags >> 3) & 3;
  if (!zelt::ReadRecord(table, int32_t((flags >> 5) % std::size(kRecords)))) __builtin_trap();
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

  volatile size_t sink = 0;
  sink = sink + zelt::MatchRecord(table, text);
  sink = sink + size_t(zelt::EvaluateCondition(table, text));
  zelt::ArithmeticResult r = zelt::EvaluateArithmetic(std::string_view(text));
  if (!r.ok && r.value != 0) __builtin_trap();
  std::string copy = text;
  zelt::ExpandStringFunctions(copy, table);
  sink = sink + copy.size();

  // The same text as a filter and as a sort key list over the whole table, after which the
  // table is back to all its records for the next input.
  zelt::ClearFilter(table);
  table.reverseOrder = (text.size() >> 1) & 1;
  sink = sink + size_t(zelt::SetFilter(table, std::string_view(text)));
  sink = sink + size_t(zelt::SortBy(table, text));
  sink = sink + size_t(zelt::SortBy(table, text, {}, text.size() & 1 ? 0 : 1024));  // keys built per comparison
  zelt::ClearFilter(table);
  table.reverseOrder = 0;
  if (!zelt::ReadRecord(table, int32_t((flags >> 5) % std::size(kRecords)))) __builtin_trap();

  // The same text as a computed column, read through the ordinary field-value calls.
  int column = zelt::AddComputedColumn(table, "FUZZ", text);
  if (column >= 0) {
    sink = sink + std::string_view(zelt::FieldText(table, column)).size();
    sink = sink + size_t(zelt::FieldNumber(table, column) != 0);
    sink = sink + zelt::IsNumericField(table, column);
    zelt::RemoveComputedColumn(table, column);
  }
  return 0;
}
