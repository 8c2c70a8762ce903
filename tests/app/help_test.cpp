// Help on the virtual console: F1 shows the topic of the waiting window, Shift+F1 the list
// in the order of ORDER with topics opened from it; the screen, the cursor, a cell being
// edited and the read-only setting are as before afterwards; the help files are never
// written; a missing, empty or damaged help table shows nothing and reads no key.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/help.h"
#include "app/main_loop.h"
#include "browse/view_harness.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "support/browse_tables.h"

namespace zelt {
namespace {

constexpr KeyCode kShiftF1 = 0x5400;

struct HelpTopic {
  int number;
  std::string title;
  int order;
  std::string text;
};

std::string Padded(const std::string& text, size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// A help table as the help system reads it: TOPIC, TITLE, ORDER and a dBase III memo.
void WriteHelpTable(const std::string& path, const std::vector<HelpTopic>& topics) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::vector<uint8_t> memo(512, 0);
  std::vector<test::TestRecord> records;
  for (const HelpTopic& t : topics) {
    const size_t block = memo.size() / 512;
    memo.insert(memo.end(), t.text.begin(), t.text.end());
    memo.push_back(0x1A);
    memo.push_back(0x1A);
    memo.resize((memo.size() + 511) / 512 * 512, 0);
    records.push_back({{Padded(std::to_string(t.number), 5), t.title, Padded(std::to_string(t.order), 3),
                        Padded(std::to_string(block), 10)}});
  }
  const uint32_t next = uint32_t(memo.size() / 512);
  for (int i = 0; i < 4; ++i) memo[size_t(i)] = uint8_t(next >> (8 * i));
  test::WriteTestTable(path, {{"TOPIC", 'N', 5}, {"TITLE", 'C', 20}, {"ORDER", 'N', 3}, {"TEXT", 'M', 10}}, records,
                       0x83);
  test::WriteFileBytes(path.substr(0, path.size() - 4) + ".dbt", memo);
}

std::string ScreenText(int firstRow = 0, int lastRow = -1) {
  if (lastRow < 0) lastRow = Console().rows - 1;
  std::string all;
  for (int y = firstRow; y <= lastRow; ++y) all += test::RowText(y) + "\n";
  return all;
}

// The rows between the status line (its clock) and the key bar (drawn by the idle routine).
std::string ViewRows() { return ScreenText(1, Console().rows - 2); }

class Help : public test::ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    helpPath_ = home_.File("help/english.dbf");
    // F1 inside help is the test's look at the screen; elsewhere it is the real help.
    KeyServices().showHelp = [this](int context, const IdleRoutine& idle) {
      if (App().helpActive) {
        looks_.push_back(ScreenText());
        return;
      }
      ShowHelp(context, idle);
    };
  }
  // Whether the look (F1 inside help) shows the text.
  bool Saw(size_t look, const std::string& text) {
    return look < looks_.size() && looks_[look].find(text) != std::string::npos;
  }
  std::string helpPath_;
  std::vector<std::string> looks_;
};

const std::vector<HelpTopic> kTopics = {
    {10, "Browsing", 2, "Arrows move.\r\nF1 shows this."},
    {52, "Damaged header", 3, "Correct writes the header."},
    {200, "Using the help", 1, "Esc closes a topic."},
};

TEST_F(Help, F1InTheMainLoopShowsTopicTenAndPutsTheScreenBack) {
  WriteHelpTable(helpPath_, kTopics);
  Open(test::WriteNumberedTable(dir_.File("t.dbf"), 3));
  DrawAll();
  const std::string before = ViewRows();
  backend().PushKeys({kKeyF1, kKeyF1, kKeyEsc, kKeyEsc});
  RunMainLoop();
  ASSERT_EQ(looks_.size(), 1u);
  EXPECT_TRUE(Saw(0, "Help: Browsing"));
  EXPECT_TRUE(Saw(0, "F1 shows this."));
  EXPECT_FALSE(Saw(0, "Correct writes"));
  // What help covered is back.
  EXPECT_EQ(ViewRows(), before);
}

TEST_F(Help, ShiftF1ListsTheTitlesInTheOrderOfOrderAndOpensTheChosenTopic) {
  WriteHelpTable(helpPath_, kTopics);
  Open(test::WriteNumberedTable(dir_.File("t.dbf"), 3));
  DrawAll();
  // The list, its second entry opened and looked at, back in the list, out.
  backend().PushKeys({kShiftF1, kKeyF1, kKeyDown, kKeyEnter, kKeyF1, kKeyEsc, kKeyF1, kKeyEsc, kKeyEsc});
  RunMainLoop();
  ASSERT_EQ(looks_.size(), 3u);
  const size_t a = looks_[0].find("Using the help"), b = looks_[0].find("Browsing"),
               c = looks_[0].find("Damaged header");
  ASSERT_NE(a, std::string::npos);
  ASSERT_NE(b, std::string::npos);
  ASSERT_NE(c, std::string::npos);
  EXPECT_LT(a, b);
  EXPECT_LT(b, c);
  EXPECT_TRUE(Saw(1, "Help: Browsing"));
  EXPECT_TRUE(Saw(2, "Damaged header"));
  EXPECT_FALSE(Saw(2, "Help: Browsing"));
}

TEST_F(Help, TheListHoldsEveryTopicOfALongTable) {
  std::vector<HelpTopic> many;
  for (int i = 1; i <= 150; ++i) many.push_back({i, "Topic " + std::to_string(i), i, "Text " + std::to_string(i)});
  WriteHelpTable(helpPath_, many);
  backend().PushKeys({kKeyEnd, kKeyEnter, kKeyF1, kKeyEsc, kKeyEsc});
  ShowHelp(0, StandardIdleRoutine());
  ASSERT_EQ(looks_.size(), 1u);
  EXPECT_TRUE(Saw(0, "Help: Topic 150"));
  EXPECT_TRUE(Saw(0, "Text 150"));
}

TEST_F(Help, ATitleUsedTwiceOpensTheFirstTopicWithIt) {
  WriteHelpTable(helpPath_, {{1, "Same", 1, "first text"}, {2, "Same", 2, "second text"}});
  backend().PushKeys({kKeyDown, kKeyEnter, kKeyF1, kKeyEsc, kKeyEsc});
  ShowHelp(0, StandardIdleRoutine());
  ASSERT_EQ(looks_.size(), 1u);
  EXPECT_TRUE(Saw(0, "first text"));
}

TEST_F(Help, HelpDuringACellEditLeavesTheEditTheCursorAndTheFilesAsTheyWere) {
  WriteHelpTable(helpPath_, kTopics);
  const std::vector<uint8_t> table = test::ReadFileBytes(helpPath_);
  const std::vector<uint8_t> memo = test::ReadFileBytes(home_.File("help/english.dbt"));
  App().editMode = 1;
  App().options.readOnly = 0;
  SetCursorPos(12, 5);
  SetCursorShape(kCursorUnderline);
  // Typing, splitting, cutting and F2 (the editor's save) inside the topic.
  backend().PushKeys({'x', kKeyEnter, kKeyDel, kKeyBackspace, 0x1519 /* Ctrl+Y */, kKeyF2});
  ShowHelp(10, StandardIdleRoutine());
  EXPECT_EQ(App().editMode, 1);
  EXPECT_EQ(App().options.readOnly, 0);
  EXPECT_EQ(GetCursorPos(), 5 * 256 + 12);
  EXPECT_EQ(Console().cursorShape, kCursorUnderline);
  EXPECT_EQ(App().helpActive, 0);
  EXPECT_EQ(test::ReadFileBytes(helpPath_), table);
  EXPECT_EQ(test::ReadFileBytes(home_.File("help/english.dbt")), memo);
}

TEST_F(Help, AMissingEmptyOrDamagedHelpTableOrAnUnknownTopicShowsNothing) {
  // No key is pushed: help that waited for one would end the test.
  const std::string before = ScreenText();
  ShowHelp(10, StandardIdleRoutine());
  ShowHelp(0, StandardIdleRoutine());

  WriteHelpTable(helpPath_, {});
  ShowHelp(10, StandardIdleRoutine());
  ShowHelp(0, StandardIdleRoutine());

  test::WriteFileBytes(helpPath_, {0x83, 'n', 'o', 't'});
  ShowHelp(0, StandardIdleRoutine());

  WriteHelpTable(helpPath_, kTopics);
  ShowHelp(999, StandardIdleRoutine());
  EXPECT_EQ(ScreenText(), before);
  EXPECT_EQ(App().helpActive, 0);
}

TEST_F(Help, TheHelpFileOptionChoosesAnotherTableOfTheHelpDirectory) {
  WriteHelpTable(helpPath_, kTopics);
  WriteHelpTable(home_.File("help/other.dbf"), {{10, "Other browsing", 1, "other text"}});
  App().options.helpFile = "other.dbf";
  backend().PushKeys({kKeyF1, kKeyEsc});
  ShowHelp(10, StandardIdleRoutine());
  ASSERT_EQ(looks_.size(), 1u);
  EXPECT_TRUE(Saw(0, "Help: Other browsing"));
}

}  // namespace
}  // namespace zelt
