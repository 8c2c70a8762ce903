// The file dialog's window: the box, the directory on its top edge and the mask on its
// bottom edge, the page of entry lines, its key loop, the drive list (F2) and the mask
// prompt (F9).
#include "ui/file_dialog.h"

#include <algorithm>

#include "console/keyboard.h"
#include "console/screen.h"
#include "console/screen_text.h"
#include "ui/file_list.h"
#include "ui/file_name_prompt.h"
#include "ui/pick_list.h"
#include "ui/ui_options.h"

namespace zelt {

namespace {

constexpr int kContext = 35;       // key bar "Drives" / "Filter"; help topic of the dialog
constexpr int kTitleColumns = 54;  // the box's width less room for its corners

struct Layout {
  int left, top, right, bottom;
  int listColumn, listRow;
};

Layout LayoutFor(const ConsoleState& console) {
  const int middle = console.columns / 2;
  return {middle - 30, 2, middle + 29, console.rows - 4, middle - 29, 3};
}

// The directory cut from the left: its end, where the user is, is what matters.
std::string TitleOf(const std::string& directory) {
  std::string shown = Utf8ToScreen(directory);
  if (int(shown.size()) > kTitleColumns) shown.erase(0, shown.size() - size_t(kTitleColumns));
  return shown;
}

void Draw(FileListState& state, const Layout& layout) {
  const ConsoleState& console = Console();
  const ColorScheme& colors = console.colors;
  DrawBox(layout.left, layout.top, layout.right, layout.bottom, colors.DialogFrame,
          console.frames.Single, 1);
  PutCentred(layout.top, TitleOf(state.directory), colors.DialogText);
  PutCentred(layout.bottom, Utf8ToScreen(state.mask), colors.DialogText);
  const int width = layout.right - layout.left - 1;
  for (int row = 0; row < state.pageRows; ++row) {
    const int index = state.firstVisible + row;
    const int y = layout.listRow + row;
    if (index >= int(state.entries.size())) {
      FillSpaces(layout.listColumn, y, width, colors.DialogFill);
      continue;
    }
    const uint8_t attr = index == state.selected ? colors.DialogButton : colors.DialogText;
    PutTextN(layout.listColumn, y, FileLine(state.entries[size_t(index)], ToolkitOptions().dateFormat),
             attr, width);
  }
}

// F2: the mount points stand for the drives; the one holding the current directory is
// selected at the start.
void ChooseDrive(FileListState& state) {
  const std::vector<std::string> points = MountPoints();
  const int chosen = PickPath(points, std::max(MountPointOf(points, state.directory), 0), kContext);
  if (chosen >= 0) ChangeToDirectory(state, points[size_t(chosen)]);
}

// F9: a new mask; an empty text or a cancel keeps the old one.
void ChangeMask(FileListState& state) {
  std::optional<std::string> mask = PromptForMask(Utf8ToScreen(state.mask));
  if (mask && !mask->empty()) SetMask(state, ScreenToUtf8(*mask));
}

}  // namespace

std::optional<std::string> FileDialog(const std::string& mask) {
  ConsoleState& console = Console();
  const Layout layout = LayoutFor(console);
  ScreenCopy saved = SaveScreen();
  const int cursorPos = GetCursorPos();
  const uint16_t cursorShape = console.cursorShape;
  SetCursorShape(kCursorHidden);

  FileListState state;
  state.mask = mask;
  state.pageRows = std::max(console.rows - 7, 1);
  ReadDirectory(state);
  std::optional<std::string> result;
  for (;;) {
    Draw(state, layout);
    const KeyCode key = WaitKey(kContext, StandardIdleRoutine());
    std::string chosen;
    const FileListAction action = FileListKey(state, key, &chosen);
    if (action == FileListAction::kChosen) {
      result = std::move(chosen);
      break;
    }
    if (action == FileListAction::kCancel) break;
    if (action == FileListAction::kDriveList) ChooseDrive(state);
    if (action == FileListAction::kMaskPrompt) ChangeMask(state);
  }
  RestoreScreen(std::move(saved));
  SetCursorPos(cursorPos & 0xFF, cursorPos >> 8);
  SetCursorShape(cursorShape);
  return result;
}

int PickPath(const std::vector<std::string>& paths, int current, int helpTopic) {
  if (paths.empty()) return -1;
  PickListSpec list;
  list.centred = 1;
  for (const std::string& path : paths) list.items.push_back(MenuItem::Literal(Utf8ToScreen(path)));
  list.current = current;
  const int chosen = PickList(list, helpTopic);
  return chosen >= 0 && chosen < int(paths.size()) ? chosen : -1;
}

}  // namespace zelt
