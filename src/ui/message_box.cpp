// MessageBox: layout centred on the screen, both colour styles, and its key loop, which
// redraws only the button row between keys.
#include "ui/message_box.h"

#include <algorithm>
#include <string>
#include <vector>

#include "console/keyboard.h"
#include "console/screen.h"

namespace zelt {

namespace {

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (;;) {
    size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return lines;
    start = end + 1;
  }
}

struct Colours {
  uint8_t title, body, selected;
};

void DrawButtons(const std::vector<std::string_view>& buttons, int selected, int row,
                 const Colours& colours) {
  const int width = Console().columns;
  const int count = static_cast<int>(buttons.size());
  if (count == 1) {
    PutButton(width / 2 - 8, row, buttons[0], colours.selected);
    return;
  }
  for (int j = 0; j < count; ++j) {
    PutButton((width - 18 * count) / 2 + 1 + 18 * j, row, buttons[j],
              j == selected ? colours.selected : colours.body);
  }
}

}  // namespace

int MessageBox(std::string_view text, std::string_view title, std::string_view buttons, int style,
               int helpTopic) {
  const ColorScheme& cs = Console().colors;
  const Colours colours = (style & 1) ? Colours{cs.ErrorText1, cs.ErrorFrame, cs.ErrorText2}
                                      : Colours{cs.MBtitle, cs.MBtext1, cs.MBtext2};
  const std::vector<std::string_view> lines = SplitLines(text);
  const std::vector<std::string_view> labels = SplitLines(buttons);
  const int k = static_cast<int>(lines.size()) - 1;
  const int b = static_cast<int>(labels.size());
  int longest = 0;
  for (auto line : lines) longest = std::max(longest, static_cast<int>(line.size()));

  int n = 18 * b;
  if (n < longest + 1) n = longest + 1;
  if (static_cast<int>(title.size()) + 4 >= n) n = static_cast<int>(title.size()) + 4;
  const int W = Console().columns, H = Console().rows;
  const int top = (H - k) / 2 - 3;
  const int bottom = (H + k) / 2 + 3;
  const int left = W / 2 - n / 2 - 2;
  const int right = W / 2 + n / 2 + 1;

  ScreenCopy saved = SaveScreen();
  DrawBox(left, top, right, bottom, colours.body, Console().frames.Double, 1);
  PutCentred(top, title, colours.title);
  for (int i = 0; i <= k; ++i) PutCentred(top + 2 + i, lines[i], colours.body);
  PutRun(left + 1, top + 4 + k, right - left - 1, Console().frames.HorlineSingle, colours.body);

  int selected = std::clamp(style >> 8, 0, b - 1);
  const int buttonRow = top + 5 + k;
  for (;;) {
    DrawButtons(labels, selected, buttonRow, colours);
    KeyCode key = WaitKey(helpTopic, StandardIdleRoutine());
    if (key == kKeyLeft) {
      selected = selected == 0 ? b - 1 : selected - 1;
    } else if (key == kKeyRight) {
      selected = selected == b - 1 ? 0 : selected + 1;
    } else if (KeyChar(key) == 0x0D) {
      RestoreScreen(std::move(saved));
      return selected;
    } else if (KeyChar(key) == 0x1B || key == kKeyF10) {
      RestoreScreen(std::move(saved));
      return -1;
    }
  }
}

}  // namespace zelt
