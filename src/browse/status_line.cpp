// Status line texts. The counter ends just before the clock, whatever its length.
#include "browse/status_line.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "browse/scroll_bars.h"
#include "browse/view_state.h"
#include "console/screen.h"
#include "console/screen_text.h"
#include "table/records.h"

namespace zelt {

namespace {

constexpr int kNameLength = 35;

}  // namespace

long long ShownRecordNumber(const OpenTable& table, int32_t row) {
  const off_t at = RecordPosition(table, row);
  if (at < 0 || table.header.recordLength == 0) return 0;
  return (at - off_t(table.header.headerLength)) / table.header.recordLength + 1;
}

void DrawTitle() {
  const ViewState& view = View();
  const OpenTable* table = CurrentTable();
  if (!table) return;
  char slot[16];
  int length = std::snprintf(slot, sizeof slot, "[%d]", view.currentSlot);
  // A table read through a password has its cipher hooks installed.
  bool encoded = bool(table->afterReadRecord);
  PutText(0, 0, slot, encoded ? Console().colors.Status3 : Console().colors.Status2);
  std::string name;
  if (table->useAliases && !table->tableAlias.empty()) {
    name = table->tableAlias;
  } else {
    size_t slash = table->tablePath.rfind('/');
    name = PathToScreen(slash == std::string::npos ? table->tablePath : table->tablePath.substr(slash + 1));
  }
  PutTextN(length, 0, name.c_str(), Console().colors.Status1, kNameLength);
}

void DrawCounters() {
  OpenTable* table = CurrentTable();
  if (!table) return;
  const int32_t count = VisibleCount(*table);
  const int32_t shown = count ? table->currentRow + 1 : 0;
  char text[80];
  uint8_t attr;
  if (table->hasFilterMap || table->hasSortMap) {
    long long physical = count ? ShownRecordNumber(*table, table->currentRow) : 0;
    std::snprintf(text, sizeof text, "%20d (%lld) / %d", shown, physical, count);
    attr = Console().colors.Status2;
  } else {
    std::snprintf(text, sizeof text, "%20d / %d", shown, count);
    attr = Console().colors.Status1;
  }
  PutText(Console().columns - 7 - int(std::strlen(text)), 0, text, attr);
  DrawScrollBars(*table);
}

}  // namespace zelt
