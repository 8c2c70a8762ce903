// Field values. (Placeholder bodies: raw text only, until the value rules are implemented.)
#include "table/field_value.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "table/table_file.h"

namespace zelt {

namespace {
ComputedText gComputedText = nullptr;
ComputedNumber gComputedNumber = nullptr;
}  // namespace

void SetComputedColumnHooks(ComputedText text, ComputedNumber number) {
  gComputedText = text;
  gComputedNumber = number;
}

void SetDateOptions(OpenTable& table, int dateFormat, char) { table.dateFormat = dateFormat; }

const char* FieldRawText(OpenTable& table, int i) {
  int width = FieldWidth(table, i);
  std::memcpy(table.textBuffer.data(), table.recordBuffer.data() + FieldOffset(table, i), size_t(width));
  table.textBuffer[size_t(width)] = '\0';
  return table.textBuffer.data();
}

const char* FieldText(OpenTable& table, int i) {
  if (i >= table.fieldCount) return gComputedText ? gComputedText(table, i) : "";
  return FieldRawText(table, i);
}

void TrimText(OpenTable&, int) {}
double FieldNumber(OpenTable& table, int i) {
  if (i >= table.fieldCount) return gComputedNumber ? gComputedNumber(table, i) : 0;
  return std::strtod(FieldRawText(table, i), nullptr);
}
DateParts DecodeDate(const OpenTable&, int) { return {}; }
int DateIsValid(const OpenTable&, int) { return -1; }
void StoreFieldValue(OpenTable&, int, const char*, double) {}
void StoreDateParts(OpenTable&, int, int, int, int, int, int, int) {}
void StoreDateTimeFromClock(OpenTable&, int, std::time_t) {}
int DisplayWidth(const OpenTable& table, int i) { return FieldWidth(table, i); }
int ColumnWidth(const OpenTable& table, int i) { return FieldWidth(table, i); }
int64_t MemoBlockNumber(const OpenTable&, int) { return 0; }

}  // namespace zelt
