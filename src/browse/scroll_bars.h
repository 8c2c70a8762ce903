// The scroll bars on the bottom and right edges of the grid area: where the thumb stands
// for a position among a count, and their drawing.
#pragma once

#include "table/open_table.h"

namespace zelt {

struct Thumb {
  int start;   // offset of the first thumb cell in the track
  int length;  // cells
};

// Thumb of `position` among `count` on a track of `track` cells.
Thumb ScrollThumb(long long position, long long count, int track);
// Both bars (when the scroll-bar option is on), for the current column and row.
void DrawScrollBars(const OpenTable& table);

}  // namespace zelt
