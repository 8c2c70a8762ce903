// Scroll bars. The vertical one sits on the frame's right edge, which ordinary text never
// writes, so it is drawn with the right margin lifted.
#include "browse/scroll_bars.h"

#include "browse/layout.h"
#include "browse/view_state.h"
#include "console/screen.h"
#include "table/records.h"

namespace zelt {

Thumb ScrollThumb(long long position, long long count, int track) {
  if (count <= 0 || track <= 0) return {0, 0};
  int start = int(position * track / count);
  if (count > track) return {start, 1};
  return {start, int((position + 1) * track / count) - start};
}

void DrawScrollBars(const OpenTable& table) {
  if (!View().options.scrollBars) return;
  const ViewState& view = View();
  const FrameChars& frames = Console().frames;
  uint8_t attr = Console().colors.Frame;
  int columnCount = ColumnCount(table);
  if (columnCount > 1) {
    int y = Console().rows - 2 - view.hexPaneRows;
    int track = Console().columns - 6;
    PutCell(2, y, 0x11, attr);
    PutCell(Console().columns - 3, y, 0x10, attr);
    PutRun(3, y, track, frames.HorScrollBar, attr);
    Thumb t = ScrollThumb(table.currentColumn, columnCount, track);
    PutRun(3 + t.start, y, t.length, frames.ScrollBarChar, attr);
  }
  int32_t count = VisibleCount(table);
  if (count > 1) {
    int x = Console().columns - 1;
    int bottom = LastAreaRow();
    int track = Console().rows - 7 - view.hexPaneRows;
    Console().rightMargin = 0;
    PutCell(x, 3, 0x1E, attr);
    PutCell(x, bottom, 0x1F, attr);
    for (int i = 0; i < track; ++i) PutCell(x, 4 + i, frames.VerScrollBar, attr);
    Thumb t = ScrollThumb(table.currentRow, count, track);
    for (int i = 0; i < t.length; ++i) PutCell(x, 4 + t.start + i, frames.ScrollBarChar, attr);
    Console().rightMargin = 1;
  }
}

}  // namespace zelt
