// The help system over the program's own table engine: the help table is opened read-only
// for each call, sorted by ORDER, and its topics shown in a read-only text viewer.
#include "app/help.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/app_state.h"
#include "app/user_dir.h"
#include "console/screen.h"
#include "table/field_value.h"
#include "table/memo.h"
#include "table/records.h"
#include "table/sort.h"
#include "table/table_file.h"
#include "ui/pick_list.h"
#include "ui/text_viewer.h"

namespace zelt {

namespace {

constexpr int kContentsContext = 0;
constexpr int kNumberField = 0;
constexpr int kTitleField = 1;

std::string Trimmed(std::string text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  const size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

std::string Title(OpenTable& help) { return Trimmed(FieldText(help, kTitleField)); }

// Makes the first row with that title (or that number) current; false when none has it.
bool FindByTitle(OpenTable& help, const std::string& title) {
  for (int32_t row = 0; row < VisibleCount(help); ++row) {
    if (!ReadRecord(help, row)) continue;
    if (Title(help) == title) {
      help.currentRow = row;
      return true;
    }
  }
  return false;
}

bool FindByNumber(OpenTable& help, int number) {
  for (int32_t row = 0; row < VisibleCount(help); ++row) {
    if (!ReadRecord(help, row)) continue;
    if (std::lround(FieldNumber(help, kNumberField)) == number) {
      help.currentRow = row;
      return true;
    }
  }
  return false;
}

// The current record's text in a read-only viewer titled "Help: <title>".
void ShowTopic(OpenTable& help) {
  if (!ReadRecord(help, help.currentRow)) return;
  const std::string title = "Help: " + Title(help);
  const int field = help.firstMemoField;
  std::string text;
  if (field >= 0 && IsMemoField(help, field)) text = ReadMemo(help, field).value_or(std::string());
  const TextArea area{5, 3, Console().columns - 6, Console().rows - 4};
  std::unique_ptr<TextViewer> viewer = OpenTextViewer(std::move(text), area, title);
  viewer->readOnly = true;
  RunTextViewer(*viewer, kHelpViewerContext);  // whatever it returns, nothing is stored
  CloseTextViewer(std::move(viewer));
}

void ShowContents(OpenTable& help) {
  std::vector<std::string> titles;
  for (int32_t row = 0; row < VisibleCount(help); ++row) {
    if (ReadRecord(help, row)) titles.push_back(Title(help));
  }
  PickListSpec list;
  list.centred = 1;
  list.items = LiteralItems(titles);
  for (;;) {
    const int chosen = PickList(list, kContentsContext);
    if (chosen < 0) return;
    if (FindByTitle(help, titles[size_t(chosen)])) ShowTopic(help);
  }
}

// Puts back what a help window may change around the window that asked: the screen, the
// cursor's place and shape.
class KeepScreen {
 public:
  KeepScreen() : screen_(SaveScreen()), cursor_(GetCursorPos()), shape_(Console().cursorShape) {}
  ~KeepScreen() {
    RestoreScreen(std::move(screen_));
    SetCursorPos(cursor_ & 0xFF, cursor_ >> 8);
    SetCursorShape(shape_);
  }
  KeepScreen(const KeepScreen&) = delete;
  KeepScreen& operator=(const KeepScreen&) = delete;

 private:
  ScreenCopy screen_;
  int cursor_;
  uint16_t shape_;
};

}  // namespace

std::string HelpTablePath() {
  const std::string& name = App().options.helpFile;
  return FindDataFile("help/" + (name.empty() ? std::string("english.dbf") : name));
}

void ShowHelp(int context, const IdleRoutine&) {
  AppState& app = App();
  if (app.helpActive) return;
  const std::string path = HelpTablePath();
  if (path.empty()) return;
  // Read-only at the file: no command reached from the viewer can write to the help.
  std::unique_ptr<OpenTable> help = OpenTableFile(path, true);
  if (!help || VisibleCount(*help) <= 0 || help->fieldCount < 2) {
    if (help) CloseTableFile(std::move(help));
    return;
  }
  app.helpActive = 1;
  {
    KeepScreen keep;
    SortBy(*help, "ORDER");
    if (context == kContentsContext) {
      ShowContents(*help);
    } else if (FindByNumber(*help, context)) {
      ShowTopic(*help);
    }
  }
  CloseTableFile(std::move(help));
  app.helpActive = 0;
}

void InstallHelp() {
  // A service installed before (a test watching F1) is kept.
  if (!KeyServices().showHelp) KeyServices().showHelp = ShowHelp;
}

void HelpContents(OpenTable&) { ShowHelp(kContentsContext, StandardIdleRoutine()); }

}  // namespace zelt
