// PickList: geometry from the items and the screen, drawing of the visible rows, and the key
// loop with its wrap over separators and disabled items, hot and first letters and submenus.
#include "ui/pick_list.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <utility>

#include "console/keyboard.h"
#include "console/screen.h"

namespace zelt {

MenuHandler& ChosenHandler() {
  static MenuHandler handler = nullptr;
  return handler;
}

std::vector<MenuItem> LiteralItems(const std::vector<std::string>& labels) {
  std::vector<MenuItem> items;
  items.reserve(labels.size());
  for (const std::string& label : labels) items.push_back(MenuItem::Literal(label));
  return items;
}

char ItemLabel::At(int i) const {
  const size_t at = static_cast<size_t>(i);
  return at < before.size() ? before[at] : after[at - before.size()];
}

ItemLabel LabelOf(const MenuItem& item) {
  std::string_view text = item.text;
  const size_t amp = (item.flags & kItemLiteral) ? std::string_view::npos : text.find('&');
  // An "&" with nothing after it marks nothing and is shown as it is.
  if (amp == std::string_view::npos || amp + 1 == text.size()) return ItemLabel{text, {}, -1};
  return ItemLabel{text.substr(0, amp), text.substr(amp + 1), static_cast<int>(amp)};
}

bool IsSeparator(const MenuItem& item) {
  return !(item.flags & kItemLiteral) && !item.text.empty() && item.text[0] == '-';
}

namespace {

uint8_t Upper(uint8_t ch) { return static_cast<uint8_t>(std::toupper(ch)); }

bool Selectable(const MenuItem& item) { return !(item.flags & kItemDisabled) && !IsSeparator(item); }

// The list while it is open: its description, its item count and the frame's inner width.
class OpenList {
 public:
  OpenList(PickListSpec& shape, int count) : shape_(shape), items_(shape.items), count_(count) {}

  // `longest`: the longest visible label.
  void Place(int longest) {
    const int W = Console().columns, H = Console().rows;
    w_ = (longest + 1 >= 20 ? longest + 1 : 20) + 1;
    if (shape_.centred) {
      if (H - 4 < count_) {
        shape_.top = 2;
        shape_.bottom = H - 3;
      } else {
        shape_.top = H / 2 - count_ / 2 - 1;
        shape_.bottom = shape_.top + count_ + 1;
      }
      w_ = std::min(w_, W - 6);
      w_ = std::max(w_, 1);
      shape_.left = W / 2 - (w_ + 2) / 2;
      shape_.right = shape_.left + w_ + 1;
      if ((shape_.right - shape_.left) % 2 == 0) --shape_.left;
    } else {
      w_ = std::max(std::min(w_, W - shape_.left - 4), 1);
      shape_.bottom = std::min(shape_.top + count_ + 1, H - 2);
      shape_.right = shape_.left + w_ + 1;
    }
    // At least one row between the borders, however little room the screen leaves.
    shape_.bottom = std::max(shape_.bottom, shape_.top + 2);
    if (shape_.current < 0 || shape_.current >= count_) shape_.current = 0;
    shape_.first = std::max(shape_.current - (shape_.bottom - shape_.top - 2), 0);
  }

  int VisibleRows() const { return shape_.bottom - shape_.top - 1; }

  void DrawFrame() {
    DrawBox(shape_.left, shape_.top, shape_.right, shape_.bottom, Console().colors.MenuFrame,
            Console().frames.Single, 1);
    SetCursorShape(kCursorHidden);
  }

  void DrawRows() {
    const int rows = std::min(VisibleRows(), count_ - shape_.first);
    for (int r = 0; r < rows; ++r) DrawItem(shape_.first + r, shape_.top + 1 + r);
  }

  // Keeps the current item on a visible row.
  void ScrollToCurrent() {
    const int rows = VisibleRows();
    if (shape_.current >= shape_.first + rows) shape_.first = shape_.current - rows + 1;
    if (shape_.current < shape_.first) shape_.first = shape_.current;
  }

  // The next selectable item from `from` in steps of `step`, wrapping round; `from` itself
  // when the walk comes back to it, so a list without one never loops.
  int Wrap(int from, int step) const {
    int i = from;
    for (int n = 0; n < count_; ++n) {
      i = (i + step + count_) % count_;
      if (i == from) break;
      if (Selectable(items_[i])) return i;
    }
    return from;
  }

  // The first selectable item from `from` in steps of `step`, without wrapping; -1 if none.
  int Scan(int from, int step) const {
    for (int i = from; i >= 0 && i < count_; i += step)
      if (Selectable(items_[i])) return i;
    return -1;
  }

  // Hot letter of an enabled item, else the next enabled item after the current one (then
  // from the top) with this first letter. Returns the item and whether it is chosen at once.
  std::pair<int, bool> Letter(uint8_t ch) const {
    const uint8_t upper = Upper(ch);
    for (int i = 0; i < count_; ++i)
      if (Selectable(items_[i]) && items_[i].hotLetter != 0 && items_[i].hotLetter == upper) return {i, true};
    auto firstLetterIs = [&](int i) {
      ItemLabel label = LabelOf(items_[i]);
      return Selectable(items_[i]) && label.Length() > 0 && Upper(static_cast<uint8_t>(label.At(0))) == upper;
    };
    for (int i = shape_.current + 1; i < count_; ++i)
      if (firstLetterIs(i)) return {i, false};
    for (int i = 0; i < count_; ++i)
      if (firstLetterIs(i)) return {i, false};
    return {-1, false};
  }

 private:
  void DrawItem(int index, int y) {
    const ColorScheme& cs = Console().colors;
    const MenuItem& item = items_[index];
    const int x = shape_.left + 1;
    if (IsSeparator(item)) {
      for (int i = 0; i < w_; ++i) PutCell(x + i, y, Console().frames.HorlineSingle, cs.MenuFrame);
      return;
    }
    const bool current = index == shape_.current;
    uint8_t text = current ? cs.MenuSelected : cs.MenuText;
    uint8_t hot = current ? cs.MenuHotSelected : cs.MenuHot;
    if (item.flags & kItemDisabled) text = hot = current ? cs.MenuDisabledSelected : cs.MenuDisabled;
    for (int i = 0; i < w_; ++i) PutCell(x + i, y, ' ', text);
    if (item.flags & kItemChecked) PutCell(x, y, 0x07, text);
    const ItemLabel label = LabelOf(item);
    const int room = std::max(w_ - 2, 0);
    const int skip = std::max(label.Length() - room, 0);  // a long label shows its end
    for (int i = skip; i < label.Length(); ++i)
      PutCell(x + 1 + i - skip, y, static_cast<uint8_t>(label.At(i)), i == label.hotIndex ? hot : text);
    if (item.submenu) PutCell(x + w_ - 1, y, 0x10, text);
  }

  PickListSpec& shape_;
  std::vector<MenuItem>& items_;
  int count_;
  int w_ = 0;
};

// Counts the items up to the end mark and sets their hot letters, in one pass over them
// (a list may hold millions); also measures the longest visible label.
int CountItems(std::vector<MenuItem>& items, int* longest) {
  int count = 0;
  *longest = 0;
  for (MenuItem& item : items) {
    if (item.text.empty() && !(item.flags & kItemLiteral)) break;
    ItemLabel label = LabelOf(item);
    item.hotLetter = label.hotIndex >= 0 ? Upper(static_cast<uint8_t>(label.after[0])) : 0;
    *longest = std::max(*longest, label.Length());
    if (++count == INT32_MAX) break;
  }
  return count;
}

}  // namespace

int PickList(PickListSpec& shape, int helpTopic) {
  int longest = 0;
  shape.count = CountItems(shape.items, &longest);
  if (shape.count == 0) return kPickCancel;
  OpenList list(shape, shape.count);
  list.Place(longest);
  ScreenCopy saved = SaveScreen();
  list.DrawFrame();
  list.DrawRows();

  auto close = [&](int result) {
    RestoreScreen(std::move(saved));
    return result;
  };
  for (;;) {
    const KeyCode key = WaitKey(helpTopic, StandardIdleRoutine());
    const int before = shape.current;
    int chosen = -1;
    if (KeyChar(key) == 0x1B || key == kKeyF10) return close(kPickCancel);
    if (key == kKeyRight) return close(kPickRight);
    if (key == kKeyLeft) return close(kPickLeft);
    if (key == kKeyHome || key == kKeyPgUp) {
      int i = list.Scan(0, 1);
      if (i >= 0) shape.current = i;
    } else if (key == kKeyEnd || key == kKeyPgDn) {
      int i = list.Scan(shape.count - 1, -1);
      if (i >= 0) shape.current = i;
    } else if (key == kKeyUp) {
      shape.current = list.Wrap(shape.current, -1);
    } else if (key == kKeyDown) {
      shape.current = list.Wrap(shape.current, 1);
    } else if (KeyChar(key) == 0x0D) {
      chosen = shape.current;
    } else if (KeyChar(key) != 0) {
      auto [i, now] = list.Letter(KeyChar(key));
      if (i >= 0) shape.current = i;
      if (now) chosen = i;
    }
    if (shape.current != before || chosen >= 0) {
      list.ScrollToCurrent();
      list.DrawRows();
    }
    if (chosen < 0 || !Selectable(shape.items[chosen])) continue;
    MenuItem& item = shape.items[chosen];
    if (item.submenu) {
      const int result = PickList(*item.submenu, helpTopic);
      if (result != kPickCancel) return close(result);
      continue;
    }
    ChosenHandler() = item.handler;
    return close(chosen);
  }
}

}  // namespace zelt
