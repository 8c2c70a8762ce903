// Alt+F4, "Go to field": a list of the displayed columns' titles; the one chosen becomes the
// cursor's column.
#pragma once

#include "table/open_table.h"

namespace zelt {

constexpr int kGoToFieldHelp = 8;

// Starts on the entry chosen last (kept for the run); Esc leaves the cursor where it was.
void GoToField(OpenTable& table);

}  // namespace zelt
