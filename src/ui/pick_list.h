// PickList: a framed vertical list of items picked with the arrow keys, a hot letter or a
// first letter; menus, submenus, history lists, drop-downs and other choices are all these.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelt {

struct OpenTable;
struct PickListSpec;

// What a menu runs when its item is chosen.
using MenuHandler = void (*)(OpenTable&);

inline constexpr int kItemDisabled = 0x01;  // never selected by the keys; separators carry it
inline constexpr int kItemChecked = 0x02;   // a mark is drawn before the label
// The label is shown exactly as written: no "&" hot letter, never a separator, and an empty
// text does not end the list. Lists built from data (names, paths, history) use it.
inline constexpr int kItemLiteral = 0x04;

struct MenuItem {
  // "&" marks the next character as the hot letter; a label starting with "-" is a
  // separator line. Unless the item is literal, an item with an empty text ends the list.
  std::string text;
  uint8_t hotLetter = 0;  // filled in each time a list opens
  int flags = 0;
  MenuHandler handler = nullptr;
  PickListSpec* submenu = nullptr;

  // An item for a label taken from data, shown literally.
  static MenuItem Literal(std::string label, int flags = 0) {
    return MenuItem{std::move(label), 0, flags | kItemLiteral, nullptr, nullptr};
  }
};

// The state of one list. `current` and `first` outlive a call, so a menu reopens on its
// last choice.
struct PickListSpec {
  int left = 0, top = 0, right = 0, bottom = 0;  // frame corners; computed when centred
  int centred = 0;
  int count = 0;    // set when the list opens
  int current = 0;  // 0 when out of range at the start
  int first = 0;    // first visible item
  std::vector<MenuItem> items;
};

// Items for labels taken from data: each shown literally.
std::vector<MenuItem> LiteralItems(const std::vector<std::string>& labels);

// Results of PickList besides an item index.
inline constexpr int kPickCancel = -1;  // Esc or F10
inline constexpr int kPickRight = -2;   // Right arrow: the menu bar moves to the next menu
inline constexpr int kPickLeft = -4;    // Left arrow: the menu bar moves to the previous one

// Runs the list until a choice: the chosen index (0 or more), or one of the results above.
// With no items it returns kPickCancel at once. The screen is as before afterwards.
int PickList(PickListSpec& shape, int helpTopic);

// The handler of the last item chosen without a submenu, for the menu bar to run; null
// when that item had none.
MenuHandler& ChosenHandler();

// The visible form of a label (without its "&") and the index of its hot letter in that
// form, -1 when it has none.
struct ItemLabel {
  std::string_view before;  // text before the "&" (all of it when there is none)
  std::string_view after;   // text after the "&", starting with the hot letter
  int hotIndex = -1;
  int Length() const { return static_cast<int>(before.size() + after.size()); }
  char At(int i) const;
};
ItemLabel LabelOf(const MenuItem& item);
bool IsSeparator(const MenuItem& item);

}  // namespace zelt
