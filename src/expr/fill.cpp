// The fill step over records: substitution planned once per expression text, values stored
// only when the field can hold them.
#include "expr/fill.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "export/code_page.h"
#include "expr/arithmetic.h"
#include "expr/substitute.h"
#include "table/field_value.h"
#include "table/record_list.h"
#include "table/records.h"
#include "table/stretch_writer.h"
#include "table/table_file.h"
#include "table/view_reader.h"

namespace zelt {

bool IsFillTarget(const OpenTable& table, int field) {
  if (field < 0 || field >= table.fieldCount) return false;
  const FieldDescriptor& d = table.fields[size_t(field)];
  if (d.type == 'G' || d.type == 'P') return false;
  if (d.type == 'B' && d.width != 8) return false;
  return true;
}

FillRun::FillRun(OpenTable& table, const FillSettings& settings)
    : table_(table), settings_(settings), working_(settings.expression),
      numericTarget_(IsNumericField(table, settings.target)) {
  Plan();
}

void FillRun::Plan() {
  plan_ = SubstitutionPlan();
  PlanSubstitution(table_, working_, plan_);
  // A memo-like field stands in the text as its placeholder ("Full memo"), not its contents.
  memoSource_ = std::any_of(plan_.pieces.begin(), plan_.pieces.end(), [&](const SubstitutionPlan::Piece& piece) {
    return piece.field >= 0 && piece.field < table_.fieldCount &&
           (IsMemoField(table_, piece.field) || table_.fields[size_t(piece.field)].type == 'P');
  });
}

bool FillRun::Compute() {
  const FieldDescriptor& d = table_.fields[size_t(settings_.target)];
  const size_t offset = d.Offset();
  old_.assign(table_.recordBuffer.begin() + ptrdiff_t(offset), table_.recordBuffer.begin() + ptrdiff_t(offset + d.width));
  auto refuse = [&] {
    std::copy(old_.begin(), old_.end(), table_.recordBuffer.begin() + ptrdiff_t(offset));
    ++refused;
    return false;
  };
  int operatorPosition = -1;
  const bool substituted = ApplySubstitution(table_, plan_, substituted_, operatorPosition);
  BlankField(table_, settings_.target);
  if (numericTarget_) {
    ArithmeticResult result;
    if (substituted) result = EvaluateArithmetic(std::string_view(substituted_));
    if (!result.ok || !std::isfinite(result.value)) {
      ++blanked;  // the field stays blank
      return true;
    }
    if (!StoreFittingValue(table_, settings_.target, "", result.value)) return refuse();
    if (settings_.progression) {
      double next = settings_.geometrical ? result.value * settings_.step : result.value + settings_.step;
      if (settings_.maximum != 0 && next > settings_.maximum) stopped = true;
      char text[400];
      std::snprintf(text, sizeof text, "%f", next);
      working_ = text;
      Plan();
    }
    return true;
  }
  std::string text = substituted ? substituted_ : std::string();
  if (table_.ansiText) TranslateToTable(table_, reinterpret_cast<uint8_t*>(text.data()), text.size());
  if (!substituted || memoSource_ || !StoreFittingValue(table_, settings_.target, text.c_str(), 0)) return refuse();
  return true;
}

bool FillRun::Record(int32_t row) {
  if (settings_.progression && stopped) return true;
  if (!IsFillTarget(table_, settings_.target)) {
    ++refused;
    return true;
  }
  if (!ReadRecord(table_, row)) {
    readFailed = true;
    failedRow = row;
    return false;
  }
  if (!Compute()) return true;
  if (!WriteField(table_, row, settings_.target)) {
    const size_t offset = table_.fields[size_t(settings_.target)].Offset();
    std::copy(old_.begin(), old_.end(), table_.recordBuffer.begin() + ptrdiff_t(offset));
    failedRow = row;
    return false;
  }
  ++stored;
  return true;
}

bool FillRun::AllRows() { return Walk(nullptr); }

bool FillRun::Rows(const std::vector<int32_t>& rows) { return Walk(&rows); }

bool FillRun::Walk(const std::vector<int32_t>* rows) {
  const int32_t count = rows ? int32_t(rows->size()) : VisibleCount(table_);
  auto rowAt = [&](int32_t k) { return rows ? (*rows)[size_t(k)] : k; };
  // A list that names a record twice must see its first change on the second visit, so it
  // goes record by record, as do targets and tables that need more than their bytes written.
  const bool direct = IsFillTarget(table_, settings_.target) && !table_.beforeWriteField &&
                      !table_.beforeWriteRecord && table_.fields[size_t(settings_.target)].type != 'M' &&
                      (!rows || RowsAreDistinct(*rows));
  if (!direct) {
    for (int32_t k = 0; k < count; ++k)
      if (!Record(rowAt(k))) return false;
    return true;
  }
  const FieldDescriptor& d = table_.fields[size_t(settings_.target)];
  ViewRecordReader reader(table_);
  StretchWriter writer(table_);
  for (int32_t k = 0; k < count && !(settings_.progression && stopped); ++k) {
    const int32_t row = rowAt(k);
    if (!reader.Load(row)) {
      readFailed = true;
      failedRow = row;
      break;
    }
    if (!Compute()) continue;
    if (!writer.Add(row, reader.Position() + off_t(d.Offset()), table_.recordBuffer.data() + d.Offset(), d.width))
      break;
  }
  if (writer.failedRow < 0) writer.Flush();
  stored += writer.written;
  if (writer.failedRow >= 0) failedRow = writer.failedRow;
  return failedRow < 0;
}

}  // namespace zelt
