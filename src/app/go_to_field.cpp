// Go to field: the titles as the grid shows them, in column order, in a centred list.
#include "app/go_to_field.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "browse/commit_edit.h"
#include "browse/layout.h"
#include "browse/movement.h"
#include "browse/redraw_flags.h"
#include "ui/pick_list.h"

namespace zelt {

void GoToField(OpenTable& table) {
  const int count = ColumnCount(table);
  if (count <= 0) return;
  std::vector<std::string> titles;
  titles.reserve(size_t(count));
  for (int position = 0; position < count; ++position) titles.push_back(ScreenTitle(table, position));
  PickListSpec list;
  list.centred = 1;
  list.items = LiteralItems(titles);
  list.current = std::clamp(App().goToFieldEntry, 0, count - 1);
  const int chosen = PickList(list, kGoToFieldHelp);
  if (chosen < 0 || !CommitEdit(table, false)) return;
  App().goToFieldEntry = chosen;
  table.currentColumn = chosen;
  AdjustAfterLayout(table);
  App().redrawFlags |= kRedrawView;
}

}  // namespace zelt
