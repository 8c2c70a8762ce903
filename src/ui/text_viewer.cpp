// The text viewer's window: its area, its drawing, and its key loop, which hands the keys
// it does not handle itself to the editor of the current line.
#include "ui/text_viewer.h"

#include <algorithm>
#include <utility>

#include "console/keyboard.h"
#include "console/screen.h"
#include "ui/message_box.h"

namespace zelt {

namespace {

constexpr uint8_t kScanBackspace = 0x0E;
constexpr uint8_t kCtrlY = 0x19;
constexpr uint8_t kCtrlU = 0x15;
constexpr uint8_t kTab = 0x09;
constexpr int kSaveQuestionHelp = 50;

// Results of RunTextViewer.
constexpr int kLeftWithoutSaving = 1;
constexpr int kSaveAfterQuestion = 0;
constexpr int kSaveWithF2 = 10;

int64_t LastLine(const TextViewer& v) { return int64_t(v.lines.Count()) - 1; }

bool IsBackspace(KeyCode key) {
  return KeyScan(key) == kScanBackspace && (KeyChar(key) == 0x08 || KeyChar(key) == 0x7F);
}

void DrawFrame(const TextViewer& v) {
  if (v.zoomed) return;
  const uint8_t attr = Console().colors.MemoFrame;
  DrawBox(v.areaLeft - 1, v.areaTop - 1, v.areaLeft + v.areaWidth + 1, v.areaTop + v.areaHeight + 1, attr,
          Console().frames.Double, 1);
  PutCentred(v.areaTop - 1, v.title, attr);
}

void DrawLines(const TextViewer& v) {
  const uint8_t attr = Console().colors.MemoText;
  const int width = v.areaWidth + 1;
  for (int r = 0; r <= v.areaHeight; ++r) {
    const int64_t index = v.topLine + r;
    std::string_view line;
    if (index < int64_t(v.lines.Count())) line = v.lines.Line(size_t(index));
    const int y = v.areaTop + r;
    for (int i = 0; i < width; ++i) {
      const uint64_t at = uint64_t(v.leftColumn) + uint64_t(i);
      const char c = at < line.size() ? line[at] : ' ';
      PutCell(v.areaLeft + i, y, c == '\t' ? ' ' : uint8_t(c), attr);
    }
  }
}

// The editor's text goes back into its line; a changed text marks the viewer modified.
void StoreEditor(TextViewer& v) {
  if (!v.editor.changed) return;
  v.lines.SetLine(size_t(v.currentLine), v.editor.text);
  v.editor.changed = false;
  v.modified = true;
}

void FollowCurrentLine(TextViewer& v) {
  if (v.currentLine < v.topLine) v.topLine = v.currentLine;
  if (v.currentLine > v.topLine + v.areaHeight) v.topLine = v.currentLine - v.areaHeight;
}

// Puts the current line into the editor; true when that scrolled the text sideways.
bool LoadEditor(TextViewer& v) {
  v.editor.readOnly = v.readOnly;
  v.editor.Load(std::string(v.lines.Line(size_t(v.currentLine))), v.areaWidth + 1);
  const bool scrolled = int64_t(v.editor.scroll) != v.leftColumn;
  v.leftColumn = int64_t(v.editor.scroll);
  return scrolled;
}

bool MoveTo(TextViewer& v, int64_t line) {
  StoreEditor(v);
  const int64_t target = std::clamp<int64_t>(line, 0, LastLine(v));
  const int64_t top = v.topLine;
  v.currentLine = target;
  FollowCurrentLine(v);
  return v.topLine != top;
}

}  // namespace

bool& TextViewerZoomed() {
  static bool zoomed = false;
  return zoomed;
}

void SetTextArea(TextViewer& v) {
  if (v.zoomed) {
    // The rows between the status line and the key bar, the whole width of the screen.
    v.areaLeft = 0;
    v.areaTop = 1;
    v.areaWidth = std::max(Console().columns - 1, 0);
    v.areaHeight = std::max(Console().rows - 3, 0);
  } else {
    v.areaLeft = v.normal.left;
    v.areaTop = v.normal.top;
    v.areaWidth = std::max(v.normal.right - v.normal.left, 0);
    v.areaHeight = std::max(v.normal.bottom - v.normal.top, 0);
  }
  v.editor.width = v.areaWidth + 1;
  FollowCurrentLine(v);
}

std::unique_ptr<TextViewer> OpenTextViewer(std::string text, const TextArea& area, std::string_view title) {
  auto viewer = std::make_unique<TextViewer>();
  viewer->lines = TextLines(std::move(text));
  viewer->normal = area;
  viewer->title = std::string(title);
  viewer->zoomed = TextViewerZoomed();
  SetTextArea(*viewer);
  return viewer;
}

void CloseTextViewer(std::unique_ptr<TextViewer> viewer) {
  if (viewer) TextViewerZoomed() = viewer->zoomed;
}

int RunTextViewer(TextViewer& v, int context) {
  ScreenCopy saved = SaveScreen();
  const uint16_t shape = Console().cursorShape;
  DrawFrame(v);
  bool needEditor = true;
  bool needDraw = true;
  int result = kLeftWithoutSaving;
  for (;;) {
    if (needEditor && LoadEditor(v)) needDraw = true;
    needEditor = false;
    if (needDraw) DrawLines(v);
    needDraw = false;
    v.editor.Show(v.areaLeft, v.areaTop + int(v.currentLine - v.topLine), Console().colors.MemoText);

    const KeyCode key = WaitKey(context, StandardIdleRoutine());
    const uint8_t ch = KeyChar(key);
    if (key == kKeyF2) {
      StoreEditor(v);
      result = v.modified ? kSaveWithF2 : kLeftWithoutSaving;
      break;
    }
    if (key == kKeyEsc || key == kKeyF10) {
      StoreEditor(v);
      if (!v.modified) break;
      int answer = MessageBox("You've made changes since the last save.", "Attention", "Save\nDon't save\nCancel",
                              0, kSaveQuestionHelp);
      if (answer == 0 || answer == 1) {
        result = answer == 0 ? kSaveAfterQuestion : kLeftWithoutSaving;
        break;
      }
      continue;
    }
    if (key == kKeyF3) {
      StoreEditor(v);
      v.zoomed = !v.zoomed;
      SetTextArea(v);
      RestoreScreen(saved);
      DrawFrame(v);
      needEditor = needDraw = true;
      continue;
    }
    if (key == kKeyEnter) {
      if (v.readOnly) continue;
      StoreEditor(v);
      v.lines.Split(size_t(v.currentLine), v.editor.cursor);
      v.modified = true;
      MoveTo(v, v.currentLine + 1);
      needEditor = needDraw = true;
      continue;
    }
    if (IsBackspace(key) && v.editor.cursor == 0 && !v.editor.quoteNext) {
      if (v.readOnly || v.currentLine == 0) continue;
      StoreEditor(v);
      MoveTo(v, v.currentLine - 1);
      v.editor.cursor = v.lines.Line(size_t(v.currentLine)).size();
      v.lines.JoinNext(size_t(v.currentLine));
      v.modified = true;
      needEditor = needDraw = true;
      continue;
    }
    if (key == kKeyDel && v.editor.cursor >= v.editor.text.size() && v.currentLine < LastLine(v)) {
      if (v.readOnly) continue;
      StoreEditor(v);
      v.lines.JoinNext(size_t(v.currentLine));
      v.modified = true;
      needEditor = needDraw = true;
      continue;
    }
    if (ch == kCtrlY && !v.editor.quoteNext) {
      if (v.readOnly) continue;
      StoreEditor(v);
      v.cutText = v.editor.text;
      v.haveCut = true;
      v.lines.SetLine(size_t(v.currentLine), std::string());
      v.lines.JoinNext(size_t(v.currentLine));
      v.modified = true;
      needEditor = needDraw = true;
      continue;
    }
    if (ch == kCtrlU && !v.editor.quoteNext) {
      if (v.readOnly || !v.haveCut) continue;
      StoreEditor(v);
      v.lines.Insert(size_t(v.currentLine), v.cutText, true);
      v.modified = true;
      needEditor = needDraw = true;
      continue;
    }
    int64_t target = 0;
    bool move = true;
    switch (key) {
      case kKeyUp: target = v.currentLine - 1; break;
      case kKeyDown: target = v.currentLine + 1; break;
      case kKeyPgUp: target = v.currentLine - v.areaHeight; break;
      case kKeyPgDn: target = v.currentLine + v.areaHeight; break;
      case kKeyCtrlHome: case kKeyCtrlPgUp: target = 0; break;
      case kKeyCtrlEnd: case kKeyCtrlPgDn: target = LastLine(v); break;
      default: move = false; break;
    }
    if (move) {
      if (MoveTo(v, target)) needDraw = true;
      needEditor = true;
      continue;
    }
    if (ch == kTab && !v.editor.readOnly) v.editor.quoteNext = true;
    const size_t scroll = v.editor.scroll;
    v.editor.HandleKey(key);
    if (v.editor.scroll != scroll) {
      v.leftColumn = int64_t(v.editor.scroll);
      needDraw = true;
    }
  }
  RestoreScreen(std::move(saved));
  SetCursorShape(shape);
  if (result != kLeftWithoutSaving) v.joined = v.lines.Join();
  return result;
}

}  // namespace zelt
