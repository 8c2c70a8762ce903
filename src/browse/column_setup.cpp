// Column setup: the list of columns with three marks each ("Visible", "ReadOnly", "Fixed"),
// moved and changed on a working copy; on acceptance the visible columns come first, then the
// hidden ones, and the cursor keeps its field when that field is still shown.
#include "browse/column_setup.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "browse/commit_edit.h"
#include "browse/keep_position.h"
#include "browse/movement.h"
#include "browse/redraw_flags.h"
#include "browse/view_state.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "export/code_page.h"
#include "table/table_file.h"

namespace zelt {

namespace {

// Cut length for column names, kept equal to the %-32s width in RowText so the three marks always
// land in the same screen columns.
constexpr int kTitleWidth = 32;
// Indexed by flag_; each offset is the character between the brackets of a mark in RowText's row,
// e.g. "%3d %-32s  [" puts the Visible mark at 3+1+32+2+1 = 39.
constexpr int kMarkOffset[3] = {39, 48, 57};  // from the first column inside the frame
// The order matters: Tab and Right step flag_ with (flag_ + 1) % 3, Left and Shift+Tab with (flag_
// + 2) % 3, and flag_ indexes kMarkOffset.
enum Flag : int { kVisible, kReadOnly, kFixed };

// Command keys by scan code (the character is 0, or 0xE0 for the grey keys).
enum Scan : uint8_t {
  // Compared with the high byte of the KeyCode (key >> 8), and only when the character byte is 0
  // or 0xE0.
  kUp = 0x48, kDown = 0x50, kPgUp = 0x49, kPgDn = 0x51, kLeft = 0x4B, kRight = 0x4D, kShiftTab = 0x0F,
  kInsert = 0x52, kF10 = 0x44, kCtrlHome = 0x77, kCtrlEnd = 0x75, kCtrlPgUp = 0x84, kCtrlPgDn = 0x76,
  kAltHome = 0x97, kAltUp = 0x98, kAltPgUp = 0x99, kAltEnd = 0x9F, kAltDown = 0xA0, kAltPgDn = 0xA1,
};

// Works on a copy of the column table plus list_, the field numbers in the view's order; Run loops
// until Handle returns 0 or 1, and Accept then reads List and Work.
class Setup {
 public:
  // The table must already have a column table, which ColumnSetupWindow ensures; list_ stops at
  // the first negative entry of columnOrder.
  explicit Setup(const OpenTable& table) : table_(table), work_(*table.computedColumns) {
    for (int p = 0; p < kMaxFields && table.columnOrder[size_t(p)] >= 0; ++p) list_.push_back(table.columnOrder[size_t(p)]);
  }

  // 1 accepted, 0 left.
  int Run() {
    // The screen and the cursor shape are saved here and restored after the loop, so leaving by
    // any key puts back what was under the window.
    ScreenCopy saved = SaveScreen();
    const uint16_t shape = Console().cursorShape;
    DrawWindow();
    int result = -1;
    while (result < 0) {
      DrawRows();
      const KeyCode key = WaitKey(kColumnSetupContext, StandardIdleRoutine());
      result = Handle(key);
    }
    RestoreScreen(std::move(saved));
    SetCursorShape(shape);
    return result;
  }

  const std::vector<int32_t>& List() const { return list_; }
  const ColumnTable& Work() const { return work_; }

 private:
  // The window is 64 columns wide and centred, e.g. 80 columns gives a left edge of 8.
  int Left() const { return Console().columns / 2 - 32; }
  // List rows run from screen row 6 to just above the bottom frame, e.g. 25 rows give 15 list
  // rows; there is always at least one.
  int Rows() const { return std::max(Console().rows - 10, 1); }
  int Count() const { return static_cast<int>(list_.size()); }

  void DrawWindow() {
    const ColorScheme& cs = Console().colors;
    const int left = Left();
    DrawBox(left, 3, left + 63, Console().rows - 4, cs.DialogText, Console().frames.Single, 1);
    PutCentred(3, "Column setup", cs.DialogFrame);
    PutText(left + 1, 4, "  # Name                             Visible  ReadOnly Fixed", cs.DialogText);
    PutRun(left + 1, 5, 62, Console().frames.HorlineSingle, cs.DialogText);
  }

  std::string RowText(int position) const {
    const int field = list_[size_t(position)];
    std::string title = FieldName(table_, field);
    if (View().headerAnsi) title = TextToOem(table_, std::move(title));
    // A long alias or computed-column name is cut, so the marks stay in their columns.
    if (title.size() > size_t(kTitleWidth)) title.resize(kTitleWidth);
    const ColumnEntry& e = work_.entries[size_t(field)];
    char row[96];
    // The number is taken modulo 1000 so it stays three digits wide; position 999 shows as 0.
    std::snprintf(row, sizeof row, "%3d %-32s  [%c]      [%c]      [%c]", (position + 1) % 1000, title.c_str(),
                  e.visible ? 'x' : ' ', e.readOnly ? 'x' : ' ', position < work_.fixedCount ? 'x' : ' ');
    return row;
  }

  void DrawRows() {
    const ColorScheme& cs = Console().colors;
    const int x = Left() + 1;
    for (int r = 0; r < Rows(); ++r) {
      const int position = first_ + r;
      const uint8_t attr = position == current_ ? cs.DialogEdit : cs.DialogText;
      // Rows past the end of the list are filled in the plain colour so no highlight is left
      // behind after scrolling.
      FillSpaces(x, 6 + r, 62, position < Count() ? attr : cs.DialogText);
      if (position < Count()) PutTextN(x, 6 + r, RowText(position), attr, 62);
    }
    SetCursorPos(x + kMarkOffset[flag_], 6 + current_ - first_);
    SetCursorShape(kCursorUnderline);
  }

  // Moves to `target` (clamped to the list); with `carry` the current column goes along,
  // swapped step by step with its neighbours.
  void MoveTo(int target, bool carry) {
    // An empty list clamps every target to 0.
    target = std::clamp(target, 0, std::max(Count() - 1, 0));
    // Example: current_ 2 and target 5 swap positions 2-3, 3-4 and 4-5, so the column lands at 5
    // and the three it passed each move up one place.
    while (carry && current_ != target) {
      const int next = current_ + (target > current_ ? 1 : -1);
      std::swap(list_[size_t(current_)], list_[size_t(next)]);
      current_ = next;
    }
    current_ = target;
    // first_ is moved just enough to bring current_ into view, e.g. 15 rows and current_ 20 give
    // first_ 6.
    if (current_ < first_) first_ = current_;
    if (current_ >= first_ + Rows()) first_ = current_ - Rows() + 1;
  }

  void Toggle() {
    if (Count() == 0) return;
    ColumnEntry& e = work_.entries[size_t(list_[size_t(current_)])];
    if (flag_ == kVisible) e.visible = !e.visible;
    if (flag_ == kReadOnly) e.readOnly = !e.readOnly;
    // The fixed columns are always the first fixedCount positions.
    if (flag_ == kFixed) work_.fixedCount = current_ >= work_.fixedCount ? current_ + 1 : current_;
  }

  // "*" flips, "+" sets, "-" clears the current flag of every column.
  void All(char how) {
    // Fixed has no per-column mark, so the bulk keys leave it alone.
    if (flag_ == kFixed) return;
    for (int32_t field : list_) {
      ColumnEntry& e = work_.entries[size_t(field)];
      int32_t& mark = flag_ == kVisible ? e.visible : e.readOnly;
      mark = how == '*' ? !mark : how == '+' ? 1 : 0;
    }
  }

  // Enter is refused while this is false, so an accepted setup always has at least one visible
  // column.
  bool AnyVisible() const {
    return std::any_of(list_.begin(), list_.end(), [&](int32_t f) { return work_.entries[size_t(f)].visible != 0; });
  }

  // -1 goes on; 0 leave; 1 accept.
  int Handle(KeyCode key) {
    const uint8_t ch = KeyChar(key);
    // The page step is the screen height less 6, not Rows().
    const int page = Console().rows - 6;
    if (ch == 0x1B) return 0;
    if (ch == 0x0D) return AnyVisible() ? 1 : -1;
    if (ch == 0x09) flag_ = (flag_ + 1) % 3;
    if (ch == ' ') Toggle();
    if (ch == '*' || ch == '+' || ch == '-') All(char(ch));
    // Character keys stop here; only command keys (character 0 or 0xE0) reach the scan-code
    // switch.
    if (ch != 0 && ch != 0xE0) return -1;
    switch (uint8_t(key >> 8)) {
      case kF10: return 0;
      case kUp: MoveTo(current_ - 1, false); break;
      case kDown: MoveTo(current_ + 1, false); break;
      case kPgUp: MoveTo(current_ - page, false); break;
      case kPgDn: MoveTo(current_ + page, false); break;
      case kCtrlHome: case kCtrlPgUp: MoveTo(0, false); break;
      case kCtrlEnd: case kCtrlPgDn: MoveTo(Count() - 1, false); break;
      case kAltUp: MoveTo(current_ - 1, true); break;
      case kAltDown: MoveTo(current_ + 1, true); break;
      case kAltPgUp: MoveTo(current_ - page, true); break;
      case kAltPgDn: MoveTo(current_ + page, true); break;
      case kAltHome: MoveTo(0, true); break;
      case kAltEnd: MoveTo(Count() - 1, true); break;
      case kRight: flag_ = (flag_ + 1) % 3; break;
      case kLeft: case kShiftTab: flag_ = (flag_ + 2) % 3; break;
      // Insert marks and moves down, so holding it marks a run of columns.
      case kInsert: Toggle(); MoveTo(current_ + 1, false); break;
      default: break;
    }
    return -1;
  }

  const OpenTable& table_;
  ColumnTable work_;
  std::vector<int32_t> list_;
  // current_ is a position in list_, first_ is the position shown on the top row, and flag_ is the
  // mark column the cursor is on.
  int current_ = 0, first_ = 0, flag_ = kVisible;
};

// The new order and column table; the cursor stays on its field while that field is shown.
void Accept(OpenTable& table, const Setup& setup) {
  // The cursor's field is read before the order is overwritten; the clamp keeps the index inside
  // the order.
  const int32_t cursorField = table.columnOrder[size_t(std::clamp(table.currentColumn, 0, kMaxFields - 1))];
  *table.computedColumns = setup.Work();
  ColumnTable& columns = *table.computedColumns;
  std::vector<int32_t>& order = table.columnOrder;
  // Unused entries become -1, the end mark that the Setup constructor stops at.
  std::fill(order.begin(), order.end(), -1);
  size_t n = 0;
  // Pass 1 takes the visible fields and pass 0 the hidden ones, each in list order; e.g. list
  // [3,1,4,2] with field 1 hidden gives [3,4,2,1,-1,...].
  for (int pass = 1; pass >= 0; --pass)
    for (int32_t field : setup.List())
      if ((columns.entries[size_t(field)].visible != 0) == (pass == 1)) order[n++] = field;
  columns.visibleCount = int32_t(std::count_if(setup.List().begin(), setup.List().end(),
                                               [&](int32_t f) { return columns.entries[size_t(f)].visible != 0; }));
  const auto shown = order.begin() + columns.visibleCount;
  const auto at = std::find(order.begin(), shown, cursorField);
  // If the cursor's field is still shown the cursor follows it; otherwise it keeps its index,
  // lowered to the last visible column.
  table.currentColumn = at != shown ? int32_t(at - order.begin()) : std::min(table.currentColumn, columns.visibleCount - 1);
  table.leftColumn = std::min(table.leftColumn, table.currentColumn);
}

}  // namespace

int ColumnSetupWindow(OpenTable& table) {
  // A table without a column table gets one with every entry visible before the window opens.
  if (!table.computedColumns) {
    table.computedColumns = std::make_unique<ColumnTable>();
    for (ColumnEntry& e : table.computedColumns->entries) e.visible = 1;
  }
  Setup setup(table);
  // An empty order opens no window and counts as left.
  if (setup.List().empty() || setup.Run() == 0) return 0;
  Accept(table, setup);
  AdjustAfterLayout(table);
  View().reloadRecord = 1;
  View().redrawFlags |= kRedrawFrame;
  return 1;
}

void ColumnSetupCommand(OpenTable& table) {
  // CommitEdit with leaving set writes a changed record; if it fails the window is not opened.
  if (CommitEdit(table, true)) ColumnSetupWindow(table);
}

}  // namespace zelt
