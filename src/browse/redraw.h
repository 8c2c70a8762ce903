// Drawing what redrawFlags asks for: the full frame, the frame edges that carry the scroll
// bars, and the view itself (titles or labels, rows or values, counters).
#pragma once

#include "table/open_table.h"

namespace zelt {

// The whole frame: status line, main frame, hex pane box, title and key bar. Leaves the flags
// asking for the whole view.
void DrawFrame();
// The bottom and right edges of the grid area, without their scroll bars.
void DrawFrameEdges();
// The frame bits first (as the main loop does), then the view.
void RedrawFrameAndView(OpenTable* table);
// Draws whatever redrawFlags asks for on the table, then clears the flags.
void RedrawView(OpenTable& table);

}  // namespace zelt
