// The Calculator and Fill dialogs: an arithmetic expression over the fields of a record,
// stored in a field of the current record or of many records.
#include "app/calc_commands.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "app/app_state.h"
#include "app/calc_report.h"
#include "browse/commit_edit.h"
#include "browse/layout.h"
#include "browse/load_record.h"
#include "browse/redraw_flags.h"
#include "expr/arithmetic.h"
#include "expr/fill.h"
#include "expr/substitute.h"
#include "table/field_value.h"
#include "table/record_list.h"
#include "table/records.h"
#include "ui/dialog.h"
#include "ui/message_box.h"

namespace zelt {

namespace {

constexpr int kCalculatorDialog = 29;
constexpr int kFillDialog = 30;
constexpr int kExpressionLength = 512;
constexpr const char* kNumberCharacters = "0123456789-.";

// Calculator controls.
enum : int { kCalcExpression = 0, kCalcResult, kCalcTarget, kCalcOk, kCalcCancel };

// Fill controls and value slots.
enum : int {
  kFillExpression = 0,
  kFillAll,
  kFillFollowing,
  kFillList,
  kFillTarget,
  kFillAdvanced,
  kFillArithmetical,
  kFillGeometrical,
  kFillStep,
  kFillMaximum,
  kFillOk,
  kFillCancel,
};
enum : int { kRecordsValue = 0, kProgressionValue, kAdvancedValue, kFillValueCount };

// A step or maximum for its line: the shortest decimal text that reads back as the same
// number ("%f" with its zeros after the point dropped would turn 0.0000001 into 0).
std::string ShortNumber(double value) {
  char text[400];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
  if (error != std::errc()) return "0";
  return std::string(text, end);
}

// A step or maximum line: empty is 0; otherwise one finite decimal number, the whole text.
bool ReadDecimal(const std::string& text, double& value) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) {
    value = 0;
    return true;
  }
  const size_t last = text.find_last_not_of(' ');
  const char* begin = text.data() + first;
  const char* end = text.data() + last + 1;
  double parsed = 0;
  const auto [at, error] = std::from_chars(begin, end, parsed, std::chars_format::fixed);
  if (error != std::errc() || at != end || !std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

// The field of a drop-down entry, -1 when the position shows none.
int TargetField(const OpenTable& table, int position) { return FieldAtPosition(table, position); }

int ClampColumn(const OpenTable& table, int position) {
  const int count = ColumnCount(table);
  return position >= 0 && position < count ? position : 0;
}

bool AcceptsCalculatorValue(const OpenTable& table, int field) {
  if (!IsFillTarget(table, field)) return false;
  const char type = char(table.fields[size_t(field)].type);
  return std::string_view("CNFYB").find(type) != std::string_view::npos;
}

}  // namespace

bool CalculatorValue(OpenTable& table, std::string_view expression, double& value, std::string& text) {
  const Substitution substituted = SubstituteFields(table, expression);
  if (substituted.tooLong) return false;
  const ArithmeticResult result = EvaluateArithmetic(std::string_view(substituted.text));
  if (!result.ok || !std::isfinite(result.value)) return false;
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%f", result.value);
  value = result.value;
  text = buffer;
  return true;
}

void CalculatorCommand(OpenTable& table) {
  if (!CommitEdit(table, false)) return;
  AppState& app = App();
  FillColumnList(table);
  DialogTemplate t = DialogBox(4, 8, 75, 17, kCalculatorDialog, "Calculator");
  t.decorations = {{4, 9, 4, 9, "Expression"}, {4, 11, 4, 11, "Result"}, {4, 13, 4, 13, "Insert into field"}};
  t.controls = {
      EditControl(6, 10, 68, kExpressionLength),
      EditControl(6, 12, 68, 68),
      DropDownControl(6, 14, 33, ClampColumn(table, app.calculatorColumn)),
      ButtonControl(22, 16, "OK", 1),
      ButtonControl(42, 16, "Cancel", 0),
  };
  PrepareDialog(t);
  t.controls[kCalcResult].disabled = 1;
  SetEditLineText(t.controls[kCalcExpression].edit, app.calculatorExpression);
  const int32_t row = table.currentRow;
  const bool loaded = LoadRecord(table, row) != 0;

  double value = 0;
  std::string result;  // the whole value: the result line shows what fits in it
  bool valid = false;
  const DialogRefresh refresh = [&](DialogTemplate& d) {
    const std::string& expression = d.controls[kCalcExpression].edit.text;
    if (expression.empty()) return;
    valid = CalculatorValue(table, expression, value, result);
    SetEditLineText(d.controls[kCalcResult].edit, valid ? result : "Error");
    const int field = TargetField(table, d.controls[kCalcTarget].selected);
    d.controls[kCalcOk].disabled = valid && loaded && AcceptsCalculatorValue(table, field) ? 0 : 1;
  };
  const int chosen = RunDialog(t, refresh);
  const std::string expression = t.controls[kCalcExpression].edit.text;
  const int position = t.controls[kCalcTarget].selected;
  ReleaseDialog(t);
  app.calculatorColumn = position;
  if (chosen != 1 || ReadOnlyRun() || expression.empty()) return;
  app.calculatorExpression = expression;
  // The value the user saw, for the record as it is now.
  if (!loaded || !LoadRecord(table, row) || !CalculatorValue(table, expression, value, result)) return;
  const int field = TargetField(table, position);
  if (!AcceptsCalculatorValue(table, field)) return;
  const FieldDescriptor& d = table.fields[size_t(field)];
  const auto begin = table.recordBuffer.begin() + ptrdiff_t(d.Offset());
  const std::vector<uint8_t> old(begin, begin + d.width);
  BlankField(table, field);
  if (!StoreFittingValue(table, field, result.c_str(), value)) {
    std::copy(old.begin(), old.end(), begin);
    MessageBox("The result does not fit the field.", "Error", "OK", 1, kCalcErrorHelp);
    return;
  }
  if (!WriteField(table, row, field)) {
    std::copy(old.begin(), old.end(), begin);
    ReportWalk({.failedRow = row});
  }
  app.redrawFlags |= kRedrawRows;
}

void FillCommand(OpenTable& table) {
  if (!CommitEdit(table, true)) return;
  AppState& app = App();
  std::string selection;
  const bool selected = SelectionText(app.selectionList, selection);
  const std::string& listText = selected ? selection : app.fillList;
  const int listLength = std::max<int>(kRecordListLength, int(listText.size()));
  FillColumnList(table);
  DialogTemplate t = DialogBox(4, 6, 75, 18, kFillDialog, "Fill");
  t.decorations = {
      {4, 7, 4, 7, "Expression"},     {5, 9, 39, 12, "Records"}, {4, 13, 4, 13, "Insert into field"},
      {40, 9, 74, 12, "Progression"}, {40, 13, 74, 16, ""},      {40, 14, 40, 14, "Step"},
      {40, 15, 40, 15, "Max value"},
  };
  t.controls = {
      EditControl(6, 8, 68, kExpressionLength),
      RadioControl(7, 10, "All", kRecordsValue, 0),
      RadioControl(7, 11, "Following", kRecordsValue, 1),
      EditControl(21, 11, 18, listLength, kRecordListCharacters),
      DropDownControl(6, 14, 33, ClampColumn(table, app.fillColumn)),
      CheckBoxControl(6, 16, "Advanced options", kAdvancedValue),
      RadioControl(42, 10, "Arithmetical", kProgressionValue, 0),
      RadioControl(42, 11, "Geometrical", kProgressionValue, 1),
      EditControl(64, 14, 10, 10, kNumberCharacters),
      EditControl(64, 15, 10, 10, kNumberCharacters),
      ButtonControl(22, 17, "OK", 1, 1),
      ButtonControl(42, 17, "Cancel", 0),
  };
  PrepareDialog(t);
  std::vector<int>& v = t.values;
  v.resize(kFillValueCount);
  v[kRecordsValue] = selected ? 1 : app.fillRecords;
  v[kProgressionValue] = app.fillGeometrical;
  v[kAdvancedValue] = app.fillProgression;
  SetEditLineText(t.controls[kFillExpression].edit, app.fillExpression);
  SetEditLineText(t.controls[kFillList].edit, listText);
  SetEditLineText(t.controls[kFillStep].edit, ShortNumber(app.fillStep));
  SetEditLineText(t.controls[kFillMaximum].edit, ShortNumber(app.fillMaximum));
  const DialogRefresh refresh = [](DialogTemplate& d) {
    d.controls[kFillList].disabled = d.values[kRecordsValue] == 1 ? 0 : 1;
    const int advanced = d.values[kAdvancedValue] ? 0 : 1;
    for (int c : {kFillArithmetical, kFillGeometrical, kFillStep, kFillMaximum}) d.controls[size_t(c)].disabled = advanced;
  };
  const int chosen = RunDialog(t, refresh);
  const std::string expression = t.controls[kFillExpression].edit.text;
  const std::string list = t.controls[kFillList].edit.text;
  const std::string stepText = t.controls[kFillStep].edit.text;
  const std::string maximumText = t.controls[kFillMaximum].edit.text;
  const int position = t.controls[kFillTarget].selected;
  ReleaseDialog(t);
  app.fillList = list;
  if (chosen != 1 || expression.empty()) return;
  app.fillExpression = expression;
  app.fillRecords = v[kRecordsValue];
  app.fillColumn = position;
  app.fillProgression = v[kAdvancedValue] ? 1 : 0;
  app.fillGeometrical = v[kProgressionValue];
  FillSettings settings{expression, TargetField(table, position), app.fillProgression != 0, app.fillGeometrical != 0};
  if (settings.progression) {
    if (!ReadDecimal(stepText, settings.step)) {
      MessageBox("The step is not a number.", "Error", "OK", 1, kCalcErrorHelp);
      return;
    }
    if (!ReadDecimal(maximumText, settings.maximum)) {
      MessageBox("The maximum is not a number.", "Error", "OK", 1, kCalcErrorHelp);
      return;
    }
    app.fillStep = settings.step;
    app.fillMaximum = settings.maximum;
  }
  if (ReadOnlyRun()) return;
  if (!IsFillTarget(table, settings.target)) {
    MessageBox("This field cannot be filled.", "Error", "OK", 1, kCalcErrorHelp);
    return;
  }
  FillRun run(table, settings);
  if (app.fillRecords == 1) {
    run.Rows(ListedRows(table, list));
  } else {
    run.AllRows();
  }
  app.redrawFlags |= kRedrawRows;
  ReportWalk({.refused = run.refused, .blanked = run.blanked, .failedRow = run.failedRow, .readFailed = run.readFailed});
}

}  // namespace zelt
