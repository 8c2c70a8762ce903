// The bits of redrawFlags: what the browse view must draw again before the next key is read.
// Commands set them with OR; the redraw clears the whole word when it is done.
#pragma once

#include <cstdint>

namespace zelt {

constexpr uint16_t kRedrawRows = 0x0001;        // data rows / field values, and the counters
constexpr uint16_t kRedrawTitles = 0x0002;      // also the grid titles / the form labels
constexpr uint16_t kRedrawScrolled = 0x0004;    // the grid scrolled vertically
constexpr uint16_t kRedrawEditorOnly = 0x0010;  // alone: only the cell editor
constexpr uint16_t kRedrawClear = 0x0080;       // clear the grid area (and the hex pane) first
constexpr uint16_t kRedrawEdges = 0x4000;       // frame edges carrying the scroll bars, then rows
constexpr uint16_t kRedrawFrame = 0x8000;       // the whole frame; becomes kRedrawView
constexpr uint16_t kRedrawView = kRedrawClear | kRedrawTitles;  // 0x0082

}  // namespace zelt
