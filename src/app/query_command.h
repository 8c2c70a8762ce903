// Ctrl+Q: a query statement typed in a one-line dialog reshapes the view of the current table.
#pragma once

#include "table/open_table.h"

namespace zelt {

// Runs the "Expression" dialog; a confirmed statement is run on the table and the view is
// laid out again. A refused statement says why in a short message and changes nothing.
void QueryCommand(OpenTable& table);

}  // namespace zelt
