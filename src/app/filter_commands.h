// Filter (Alt+F3), the quick filter on the current cell (Ctrl+E, Ctrl+Shift+E) and Go to
// record (Alt+F6).
#pragma once

#include <string_view>

#include "table/open_table.h"

namespace zelt {

// The end of every filter command: a pending cell edit is committed, the condition replaces
// or (with the merge choice) narrows the filter in force with the progress window shown, and
// the cursor stays on its record where it can. A condition without a comparison does nothing;
// one that is refused or cannot be evaluated is reported and leaves the view as it was.
// Returns whether the new filter is in force.
bool ApplyFilter(OpenTable& table, std::string_view condition);

void FilterCommand(OpenTable& table);
// `merge`: narrow the filter in force instead of replacing it.
void QuickFilterCommand(OpenTable& table, bool merge);
void QuickFilterKey(OpenTable& table);       // Ctrl+E
void QuickFilterMergeKey(OpenTable& table);  // Ctrl+Shift+E
void GoToCommand(OpenTable& table);

}  // namespace zelt
