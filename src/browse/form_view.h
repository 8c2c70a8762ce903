// The form layout of the browse view: one record, one field per screen row, labels at the
// left and values after a delimiter.
#pragma once

#include "table/open_table.h"

namespace zelt {

// The labels from leftColumn and the delimiter; sets formValueColumn.
void DrawFormLabels(OpenTable& table);
// The deletion mark and the values of the current record, and its hex pane.
void DrawFormValues(OpenTable& table);

}  // namespace zelt
