// The text viewer on the virtual console: texts taken through the window and saved again
// (LF, CR LF, blank lines, the empty text), the edits on lines, read-only mode, the framed
// and the zoomed area, and EditTextFile's refusals and failed saves.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/keyboard.h"
#include "console/screen.h"
#include "support/file_limits.h"
#include "support/key_screens.h"
#include "support/screen_helpers.h"
#include "support/temp_dir.h"
#include "ui/edit_text_file.h"
#include "ui/text_viewer.h"

namespace zelt {
namespace {

using test::KeyScreens;
using test::TempDir;
using test::VirtualConsole;

constexpr KeyCode kF2 = 0x3C00, kF3 = 0x3D00, kCtrlY = 0x1519, kCtrlU = 0x1615, kCtrlEnd = 0x7500;

KeyCode Char(char c) { return KeyCode(0x1E00 | uint8_t(c)); }

const TextArea kArea{9, 3, 69, 20};

bool Shows(const test::WaitScreen& screen, const std::string& text) {
  for (int y = 0; y < 25; ++y)
    if (screen.Text(y, 0, 80).find(text) != std::string::npos) return true;
  return false;
}

struct ViewerRun {
  int result;
  std::string joined;
  std::vector<std::string> lines;
};

ViewerRun RunViewer(const std::string& text, const std::vector<KeyCode>& keys, bool readOnly = false) {
  VirtualConsole console;
  for (KeyCode k : keys) console.backend().PushKey(k);
  TextViewerZoomed() = false;
  auto viewer = OpenTextViewer(text, kArea, "Memo editor");
  viewer->readOnly = readOnly;
  ViewerRun run;
  run.result = RunTextViewer(*viewer, 50);
  run.joined = viewer->joined;
  for (size_t i = 0; i < viewer->lines.Count(); ++i) run.lines.emplace_back(viewer->lines.Line(i));
  CloseTextViewer(std::move(viewer));
  return run;
}

struct RoundTrip {
  const char* name;
  std::string text;
  std::vector<KeyCode> keys;
  int result;
  std::string joined;  // only when the result is not 1
};

TEST(TextViewer, TextsGoThroughTheWindowAndComeBack) {
  const RoundTrip cases[] = {
      {"unchanged LF text leaves without saving", "a\nb\n", {kF2}, 1, ""},
      {"LF lines come back with CR LF", "a\nb\nc\n", {Char('x'), kF2}, 10, "xa\r\nb\r\nc\r\n"},
      {"CR LF kept", "a\r\nb\r\n", {kKeyDown, Char('y'), kF2}, 10, "a\r\nyb\r\n"},
      {"blank LF lines survive", "a\n\n\nb\n", {Char('x'), kF2}, 10, "xa\r\n\r\n\r\nb\r\n"},
      {"blank CR LF lines survive", "a\r\n\r\n\r\nb\r\n", {kKeyDown, kKeyDown, Char('z'), kF2}, 10,
       "a\r\n\r\nz\r\nb\r\n"},
      {"empty text left unchanged", "", {kF2}, 1, ""},
      {"new text typed into the empty viewer uses LF", "", {Char('h'), Char('i'), kKeyEnter, Char('y'), Char('o'), kF2}, 10,
       "hi\nyo\n"},
      {"text emptied is the empty text", "ab", {kKeyDel, kKeyDel, kF2}, 10, ""},
      {"Enter splits at the cursor", "abcd\n", {kKeyRight, kKeyRight, kKeyEnter, kF2}, 10, "ab\r\ncd\r\n"},
      {"Backspace at a line start joins", "ab\ncd\n", {kKeyDown, kKeyBackspace, kF2}, 10, "abcd\r\n"},
      {"Delete at a line end joins", "ab\ncd\n", {kKeyEnd, kKeyDel, kF2}, 10, "abcd\r\n"},
      {"Backspace on the first line start does nothing", "ab\n", {kKeyBackspace, kF2}, 1, ""},
      {"Delete at the end of the last line does nothing", "ab\ncd", {kKeyDown, kKeyEnd, kKeyDel, kF2}, 1, ""},
      {"Ctrl+Y cuts a line, Ctrl+U pastes it above", "one\ntwo\nthree\n",
       {kCtrlY, kKeyDown, kCtrlU, kF2}, 10, "two\r\none\r\nthree\r\n"},
      {"Ctrl+Y on the last line empties it", "one\ntwo", {kCtrlEnd, kCtrlY, kF2}, 10, "one\r\n\r\n"},
      {"Esc after a change asks; Save saves", "a\n", {Char('b'), kKeyEsc, kKeyEnter}, 0, "ba\r\n"},
  };
  for (const RoundTrip& c : cases) {
    SCOPED_TRACE(c.name);
    ViewerRun run = RunViewer(c.text, c.keys);
    EXPECT_EQ(run.result, c.result);
    if (c.result != 1) EXPECT_EQ(run.joined, c.joined);
    else EXPECT_EQ(run.joined, "");
  }
}

TEST(TextViewer, ReadOnlyChangesNothingButMovesAndLeaves) {
  ViewerRun run = RunViewer("a\nb\n\nc\n",
                      {Char('x'), kKeyEnter, kKeyDel, kCtrlY, kKeyDown, kKeyBackspace, kCtrlU, Char('y'), kF2},
                      /*readOnly=*/true);
  EXPECT_EQ(run.result, 1);
  EXPECT_EQ(run.joined, "");
  EXPECT_EQ(run.lines, (std::vector<std::string>{"a", "b", "", "c"}));
}

TEST(TextViewer, FramedAreaShowsTitleAndLinesZoomedUsesTheWholeWidth) {
  VirtualConsole console;
  KeyScreens screens;
  std::string longLine(100, 'w');
  longLine[79] = 'E';  // the 80th column of the screen when zoomed
  console.backend().PushKeys({kF3, kF2});
  TextViewerZoomed() = false;
  auto viewer = OpenTextViewer("first\t1\n\n" + longLine + "\n", kArea, "Memo editor");
  EXPECT_EQ(RunTextViewer(*viewer, 50), 1);
  CloseTextViewer(std::move(viewer));

  const auto& framed = screens[0];
  EXPECT_NE(framed.Text(2, 0, 80).find("Memo editor"), std::string::npos);
  EXPECT_EQ(framed.Text(3, 9, 8), "first 1 ");  // a tab shows as a space
  EXPECT_EQ(framed.Text(4, 9, 5), "     ");
  EXPECT_EQ(framed.Text(5, 9, 61), std::string(61, 'w'));
  EXPECT_EQ(framed.Text(5, 70, 1), "\xBA");  // the double frame right of the text

  const auto& zoomed = screens[1];
  EXPECT_EQ(zoomed.Text(1, 0, 5), "first");
  EXPECT_EQ(zoomed.Text(3, 0, 80), longLine.substr(0, 80));
  EXPECT_TRUE(TextViewerZoomed());  // the next viewer opens zoomed
  TextViewerZoomed() = false;
}

TEST(EditTextFile, SavesThroughTheViewerWithCrLf) {
  TempDir dir;
  const std::string path = dir.File("notes.txt");
  test::WriteFileBytes(path, {'a', '\n', '\n', 'b', '\n'});
  VirtualConsole console;
  console.backend().PushKeys({Char('x'), kF2});
  EXPECT_EQ(EditTextFile(path, 46, "Notes", 0), 1);
  const std::string want = "xa\r\n\r\nb\r\n";
  EXPECT_EQ(test::ReadFileBytes(path), std::vector<uint8_t>(want.begin(), want.end()));
}

TEST(EditTextFile, FailedSaveSaysSoAndKeepsTheOldFileWhole) {
  TempDir dir;
  const std::string path = dir.File("notes.txt");
  const std::string old = "line one\nline two\n";
  test::WriteFileBytes(path, std::vector<uint8_t>(old.begin(), old.end()));
  VirtualConsole console;
  KeyScreens screens;
  // The new text is larger than the process may write, as on a full disk.
  std::vector<KeyCode> keys;
  for (int i = 0; i < 40; ++i) keys.push_back(Char('z'));
  keys.push_back(kF2);
  keys.push_back(kKeyEnter);  // the error message
  for (KeyCode k : keys) console.backend().PushKey(k);
  int saved;
  {
    test::FileSizeLimit limit(30);
    saved = EditTextFile(path, 46, "Notes", 0);
  }
  EXPECT_EQ(saved, 0);
  EXPECT_TRUE(Shows(screens.Last(), "Cannot write file"));
  EXPECT_EQ(test::ReadFileBytes(path), std::vector<uint8_t>(old.begin(), old.end()));
  // No temporary file is left beside it.
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) (void)e, ++entries;
  EXPECT_EQ(entries, 1);
}

TEST(EditTextFile, UnreadableFileIsRefusedNotShownEmpty) {
  TempDir dir;
  const std::string path = dir.File("adir");
  ::mkdir(path.c_str(), 0755);
  VirtualConsole console;
  KeyScreens screens;
  console.backend().PushKey(kKeyEnter);  // the error message; the viewer never opens
  EXPECT_EQ(EditTextFile(path, 46, "Notes", 0), 0);
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_TRUE(Shows(screens.First(), "Cannot open file"));
  EXPECT_EQ(ReadTextFile(path, 0).status, TextFileRead::Status::kUnreadable);
  EXPECT_EQ(ReadTextFile(dir.File("missing"), 0).status, TextFileRead::Status::kMissing);
}

TEST(EditTextFile, FileLargerThanTheLimitOpensReadOnly) {
  TempDir dir;
  const std::string path = dir.File("big.txt");
  const std::string old = "0123456789\nabc\n";
  test::WriteFileBytes(path, std::vector<uint8_t>(old.begin(), old.end()));
  VirtualConsole console;
  console.backend().PushKeys({Char('q'), kKeyEnter, kF2});
  EXPECT_EQ(EditTextFile(path, 46, "Notes", 8), 0);
  EXPECT_EQ(test::ReadFileBytes(path), std::vector<uint8_t>(old.begin(), old.end()));
}

}  // namespace
}  // namespace zelt
