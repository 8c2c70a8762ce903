// The input history: the file's sections and keys, whole values, the newest first without
// duplicates of it, other sections kept, an unreadable file left alone, F3 and the saving
// after OK in dialogs, and a round trip read back by Python's configparser.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "console/keyboard.h"
#include "support/key_screens.h"
#include "support/screen_helpers.h"
#include "support/temp_dir.h"
#include "ui/dialog.h"
#include "ui/input_history.h"

namespace zelt {
namespace {

using test::KeyScreens;
using test::TempDir;
using test::VirtualConsole;

constexpr KeyCode kF3 = 0x3D00;

std::string ReadText(const std::string& path) {
  std::vector<uint8_t> bytes = test::ReadFileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

void WriteText(const std::string& path, const std::string& text) {
  test::WriteFileBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// Points the dialog engine at a history file for one test.
struct HistoryFile {
  TempDir dir;
  std::string path = dir.File("zelt.hst");
  HistoryFile() { DialogHooks().historyPath = path; }
  ~HistoryFile() { DialogHooks().historyPath.clear(); }
};

// A one-edit dialog with OK (default) and Cancel, like the search dialog.
DialogTemplate EditDialog(int id, int maxLength) {
  DialogTemplate t;
  t.left = 10;
  t.top = 8;
  t.right = 69;
  t.bottom = 14;
  t.id = id;
  t.controls = {EditControl(12, 10, 40, maxLength), ButtonControl(12, 12, "OK", 1, 1),
                ButtonControl(30, 12, "Cancel", -1)};
  return t;
}

TEST(InputHistory, OkSavesTheNewestFirst) {
  HistoryFile h;
  WriteText(h.path, "[Search]\r\nItem00=DEF\r\nItem01=ABC\r\n");
  VirtualConsole console;
  DialogTemplate t = EditDialog(27, 80);
  PrepareDialog(t);
  SetEditLineText(t.controls[0].edit, "ABC");
  console.backend().PushKeys({kKeyTab, kKeyEnter});
  EXPECT_EQ(RunDialog(t), 1);
  EXPECT_EQ(t.focus, 1);  // put back after the saving
  EXPECT_EQ(ReadText(h.path), "[Search]\r\nItem00=ABC\r\nItem01=DEF\r\n");
  ReleaseDialog(t);

  // Cancelled dialogs save nothing.
  PrepareDialog(t);
  SetEditLineText(t.controls[0].edit, "GHI");
  console.backend().PushKeys({kKeyEsc});
  EXPECT_EQ(RunDialog(t), 0);
  console.backend().PushKeys({kKeyShiftTab, kKeyEnter});
  EXPECT_EQ(RunDialog(t), 0);  // Cancel: result -1
  EXPECT_EQ(ReadText(h.path), "[Search]\r\nItem00=ABC\r\nItem01=DEF\r\n");
  ReleaseDialog(t);
}

TEST(InputHistory, SectionsByDialogAndControl) {
  struct Case {
    int id, control;
    const char* section;
  };
  const Case cases[] = {
      {21, 0, "Filter"},      {22, 0, "GotoRecord"}, {29, 0, "Calc"},    {29, 1, ""},     {30, 0, "Fill"},
      {30, 3, "FillRecords"}, {30, 1, ""},           {27, 0, "Search"},  {38, 0, "Search"},
      {38, 2, "Replace"},     {39, 2, "Export"},     {39, 8, "ExportRecords"}, {39, 0, ""},
      {51, 0, "Pattern"},     {57, 0, "Filenames"},  {20, 0, ""},        {67, 0, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(HistorySection(c.id, c.control), c.section) << c.id << "/" << c.control;

  // Every edit line of a dialog saves into its own section; the others save nothing.
  HistoryFile h;
  VirtualConsole console;
  DialogTemplate replace = EditDialog(38, 80);
  replace.controls.insert(replace.controls.begin() + 1, EditControl(12, 11, 40, 80));
  PrepareDialog(replace);
  SetEditLineText(replace.controls[0].edit, "old");
  SetEditLineText(replace.controls[1].edit, "new");
  console.backend().PushKey(kKeyEnter);
  EXPECT_EQ(RunDialog(replace), 1);
  EXPECT_EQ(ReadHistory(h.path, "Search"), std::vector<std::string>{"old"});
  EXPECT_EQ(ReadHistory(h.path, "Replace"), std::vector<std::string>{"new"});
  ReleaseDialog(replace);

  DialogTemplate options = EditDialog(20, 80);
  PrepareDialog(options);
  console.backend().PushKey(kKeyEnter);
  EXPECT_EQ(RunDialog(options), 1);
  EXPECT_EQ(ReadText(h.path), "[Search]\r\nItem00=old\r\n[Replace]\r\nItem00=new\r\n");
}

TEST(InputHistory, F3ListsTheEntriesAndAChoiceReplacesTheText) {
  HistoryFile h;
  WriteText(h.path, "[Filter]\r\nItem00=AMOUNT>5\r\nItem01=\r\nItem02=R&D $ DEPT\r\n");
  VirtualConsole console;
  KeyScreens screens;
  DialogTemplate t = EditDialog(21, 80);
  PrepareDialog(t);
  SetEditLineText(t.controls[0].edit, "a long text typed before F3");
  console.backend().PushKeys({kKeyEnd, kF3, kKeyDown, kKeyEnter, kKeyEsc});
  RunDialog(t);
  const EditLine& e = t.controls[0].edit;
  EXPECT_EQ(e.text, "R&D $ DEPT");
  EXPECT_EQ(e.cursor, 10);  // clamped to the new text
  // The list: one column left of and one row above the edit line, entries literal, the
  // empty one skipped, help topic 56.
  const auto& list = screens[2];
  EXPECT_EQ(list.context, 56);
  EXPECT_EQ(list.Char(11, 9), 0xDA);
  EXPECT_EQ(list.Text(10, 13, 8), "AMOUNT>5");
  EXPECT_EQ(list.Text(11, 13, 10), "R&D $ DEPT");
  EXPECT_EQ(list.Char(11, 12), 0xC0);
  EXPECT_EQ(screens[4].Text(10, 12, 12), "R&D $ DEPT  ");
  ReleaseDialog(t);
}

TEST(InputHistory, F3ListMovesUpToFitAboveTheLastTwoRows) {
  HistoryFile h;
  std::string text = "[Calc]\r\n";
  for (int i = 0; i < 20; ++i) text += "Item" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
  WriteText(h.path, text);
  VirtualConsole console;
  KeyScreens screens;
  DialogTemplate t = EditDialog(29, 80);
  PrepareDialog(t);
  console.backend().PushKeys({kF3, kKeyEnd, kKeyEnter, kKeyEsc});
  RunDialog(t);
  EXPECT_EQ(t.controls[0].edit.text, "19");
  // top + 20 + 2 may not pass row 23: top = 1, the last entry on row 21.
  EXPECT_EQ(screens[1].Char(11, 1), 0xDA);
  EXPECT_EQ(screens[1].Text(21, 13, 2), "19");
  EXPECT_EQ(screens[1].Char(11, 22), 0xC0);
}

TEST(InputHistory, LongValuesComeBackWhole) {
  HistoryFile h;
  const std::string filter = "NAME = \"" + std::string(291, 'x') + "\"";
  ASSERT_EQ(filter.size(), 300u);
  VirtualConsole console;
  DialogTemplate t = EditDialog(21, 400);
  PrepareDialog(t);
  SetEditLineText(t.controls[0].edit, filter);
  console.backend().PushKey(kKeyEnter);
  EXPECT_EQ(RunDialog(t), 1);
  EXPECT_EQ(ReadHistory(h.path, "Filter"), std::vector<std::string>{filter});
  SetEditLineText(t.controls[0].edit, "");
  console.backend().PushKeys({kF3, kKeyEnter, kKeyEsc});
  RunDialog(t);
  EXPECT_EQ(t.controls[0].edit.text, filter);
  // A shorter edit line takes what fits.
  DialogTemplate narrow = EditDialog(21, 20);
  PrepareDialog(narrow);
  console.backend().PushKeys({kF3, kKeyEnter, kKeyEsc});
  RunDialog(narrow);
  EXPECT_EQ(narrow.controls[0].edit.text, filter.substr(0, 20));
}

TEST(InputHistory, FileRules) {
  TempDir dir;
  const std::string path = dir.File("h.hst");
  // Missing file: nothing to read; the first save creates it.
  EXPECT_TRUE(ReadHistory(path, "Search").empty());
  ASSERT_TRUE(AddToHistory(path, "Search", "A"));
  ASSERT_TRUE(AddToHistory(path, "Search", "B"));
  ASSERT_TRUE(AddToHistory(path, "Search", "A"));
  EXPECT_EQ(ReadHistory(path, "Search"), (std::vector<std::string>{"A", "B"}));
  // Empty texts are written as the newest entry but never listed.
  ASSERT_TRUE(AddToHistory(path, "Search", ""));
  EXPECT_EQ(ReadText(path), "[Search]\r\nItem00=\r\nItem01=A\r\nItem02=B\r\n");
  EXPECT_EQ(ReadHistory(path, "Search"), (std::vector<std::string>{"A", "B"}));
  // A line end would split the file: the text is cut there.
  ASSERT_TRUE(AddToHistory(path, "Search", "one\rtwo"));
  EXPECT_EQ(ReadHistory(path, "Search").front(), "one");

  // Section and key names in any case; comments and other keys of the section stay.
  WriteText(path, "[Options]\nStartMode=1\n[search]\r\n;note\r\nitem00=old=1\r\nWidth=3\r\n\r\n[Filter]\r\nItem00=f\r\n");
  EXPECT_EQ(ReadHistory(path, "Search"), std::vector<std::string>{"old=1"});
  ASSERT_TRUE(AddToHistory(path, "Search", "new"));
  EXPECT_EQ(ReadText(path),
            "[Options]\r\nStartMode=1\r\n[search]\r\nItem00=new\r\nItem01=old=1\r\n;note\r\nWidth=3\r\n"
            "[Filter]\r\nItem00=f\r\n");
}

TEST(InputHistory, UnreadableFileIsNeverReplaced) {
  TempDir dir;
  // A directory where the file should be: there is something, and it cannot be read.
  const std::string path = dir.File("zelt.hst");
  ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
  EXPECT_TRUE(ReadHistory(path, "Search").empty());
  EXPECT_FALSE(AddToHistory(path, "Search", "x"));
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));

  // In a dialog: F3 shows nothing, OK still ends it with its result.
  DialogHooks().historyPath = path;
  VirtualConsole console;
  DialogTemplate t = EditDialog(27, 80);
  PrepareDialog(t);
  console.backend().PushKeys({kF3, 'q', kKeyEnter});
  EXPECT_EQ(RunDialog(t), 1);
  EXPECT_EQ(t.controls[0].edit.text, "q");
  DialogHooks().historyPath.clear();
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
}

// 21 saves into one section of a file that has others; Python's configparser reads it back:
// 20 entries newest first, a 300-character value whole, the other sections unchanged, and
// every line ends in CR LF.
TEST(InputHistory, RoundTripReadByConfigparser) {
  if (std::system("/usr/bin/python3 -c 'import configparser' 2>/dev/null") != 0) GTEST_SKIP() << "no python3";
  TempDir dir;
  const std::string path = dir.File("zelt.hst");
  WriteText(path, "[Options]\r\nStartMode=1\r\n[Filter]\r\nItem00=AMOUNT>50000\r\n");
  auto value = [](int i) { return i == 10 ? "LIKE(\"" + std::string(292, 'w') + "\")" : "entry " + std::to_string(i); };
  ASSERT_EQ(value(10).size(), 300u);
  for (int i = 0; i <= 20; ++i) ASSERT_TRUE(AddToHistory(path, "Search", value(i)));

  const std::string text = ReadText(path);
  size_t lines = 0;
  for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1), ++lines)
    EXPECT_TRUE(at > 0 && text[at - 1] == '\r') << "line " << lines;
  EXPECT_EQ(lines, 25u);

  const std::string script =
      "import configparser, sys\n"
      "c = configparser.RawConfigParser()\n"
      "c.read(sys.argv[1])\n"
      "def value(i): return 'LIKE(\"' + 'w' * 292 + '\")' if i == 10 else 'entry %d' % i\n"
      "s = c['Search']\n"
      "assert list(s.keys()) == ['item%02d' % k for k in range(20)], list(s.keys())\n"
      "for k in range(20): assert s['item%02d' % k] == value(20 - k), (k, s['item%02d' % k])\n"
      "assert c['Options']['StartMode'] == '1'\n"
      "assert c['Filter']['Item00'] == 'AMOUNT>50000'\n"
      "print('ok')\n";
  const std::string scriptPath = dir.File("check.py");
  WriteText(scriptPath, script);
  std::unique_ptr<FILE, int (*)(FILE*)> out(::popen(("/usr/bin/python3 " + scriptPath + " " + path + " 2>&1").c_str(), "r"),
                                            ::pclose);
  ASSERT_TRUE(out);
  std::string printed;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, out.get())) printed += buffer;
  EXPECT_EQ(printed, "ok\n");
}

}  // namespace
}  // namespace zelt
