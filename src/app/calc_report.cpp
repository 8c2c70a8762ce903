// The one message at the end of a walk over many records.
#include "app/calc_report.h"

#include "browse/layout.h"
#include "ui/dialog.h"
#include "ui/message_box.h"

namespace zelt {

namespace {

std::string Count(int32_t n, const char* one, const char* many) {
  return std::to_string(n) + ' ' + (n == 1 ? one : many);
}

void AddLine(std::string& text, const std::string& line) {
  if (!text.empty()) text += '\n';
  text += line;
}

}  // namespace

void FillColumnList(const OpenTable& table) {
  PickListSpec& list = DropDownList();
  list.items.clear();
  for (int position = 0; position < ColumnCount(table); ++position)
    list.items.push_back(MenuItem::Literal(ScreenTitle(table, position)));
}

std::string WalkReportText(const WalkReport& r) {
  std::string text;
  if (r.failedRow >= 0)
    AddLine(text, std::string(r.readFailed ? "Cannot read record " : "Cannot write record ") +
                      std::to_string(int64_t(r.failedRow) + 1) + ".");
  if (r.refused > 0)
    AddLine(text, Count(r.refused, "value did not fit the field", "values did not fit the field") +
                      " and the old contents were kept.");
  if (r.blanked > 0)
    AddLine(text, Count(r.blanked, "record was", "records were") + " left blank: the expression gave no value.");
  if (r.unreadable > 0)
    AddLine(text, Count(r.unreadable, "record", "records") + " could not be read and " +
                      (r.unreadable == 1 ? "was" : "were") + " skipped.");
  return text;
}

void ReportWalk(const WalkReport& r) {
  const std::string text = WalkReportText(r);
  if (text.empty()) return;
  const bool failure = r.failedRow >= 0 || r.refused > 0 || r.unreadable > 0;
  MessageBox(text, failure ? "Error" : "Attention", "OK", failure ? 1 : 0, kCalcErrorHelp);
}

}  // namespace zelt
