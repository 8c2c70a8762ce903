// The progress window on the virtual console: its box and bar, the cells a run of steps
// fills, totals of 0 or less, runs beyond the 32-bit range, the screen put back, and how
// often it is sent to the terminal.
#include <gtest/gtest.h>

#include <string>

#include "console/screen.h"
#include "support/screen_helpers.h"
#include "ui/progress.h"
#include "ui/ui_options.h"

namespace zelt {
namespace {

using test::AttrAt;
using test::CharAt;
using test::RowText;
using test::VirtualConsole;

// Bar cells on an 80 x 25 screen: columns 25 to 54 of row 13.
std::string Bar() { return RowText(13, 25, 30); }
std::string Filled(int full) { return std::string(size_t(full), '\xDB') + std::string(size_t(30 - full), '\xB0'); }

class ProgressTest : public ::testing::Test {
 protected:
  void TearDown() override {
    ProgressEnd();
    ToolkitOptions().progressBar = true;
  }
  VirtualConsole console_;
};

TEST_F(ProgressTest, BoxTextAndEmptyBarShownAtOnce) {
  const ScreenCopy before = SaveScreen();
  const int presents = console_.backend().presents();
  ProgressStart(10);
  EXPECT_EQ(console_.backend().presents(), presents + 1);  // visible before the first step
  EXPECT_EQ(console_.backend().shown(), SaveScreen());
  const ColorScheme& colors = Console().colors;
  EXPECT_EQ(CharAt(24, 10), 0xDA);
  EXPECT_EQ(CharAt(55, 14), 0xD9);
  EXPECT_EQ(AttrAt(24, 10), colors.DialogFrame);
  EXPECT_EQ(RowText(11, 33, 14), "Please wait...");
  EXPECT_EQ(AttrAt(33, 11), colors.DialogText);
  EXPECT_EQ(Bar(), Filled(0));
  EXPECT_EQ(AttrAt(25, 13), colors.DialogFill);
  ProgressEnd();
  EXPECT_EQ(SaveScreen(), before);
  EXPECT_FALSE(ProgressState().open);
}

TEST_F(ProgressTest, StepsFillTheBarButNeverItsLastCell) {
  struct Case {
    int64_t total;
    int steps;
    int full;
  };
  const Case cases[] = {
      {10, 10, 29}, {10, 5, 15}, {10, 1, 3}, {10, 20, 29}, {3, 1, 10},
      {100, 3, 0},  {0, 1, 29},  {-5, 1, 29}, {0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.total << " " << c.steps);
    ProgressStart(c.total);
    for (int i = 0; i < c.steps; ++i) ProgressStep();
    EXPECT_EQ(Bar(), Filled(c.full));
    EXPECT_EQ(ProgressState().total, c.total < 0 ? 0 : c.total);
  }
}

TEST_F(ProgressTest, SentToTheTerminalOnlyWhenTheBarGrows) {
  ProgressStart(1000000);
  const int opened = console_.backend().presents();
  for (int i = 0; i < 1000000; ++i) ProgressStep();
  EXPECT_EQ(Bar(), Filled(29));
  EXPECT_EQ(console_.backend().presents() - opened, 29);
  EXPECT_EQ(ProgressState().flushes, 30);
  EXPECT_EQ(console_.backend().shown(), SaveScreen());
}

TEST_F(ProgressTest, RunsBeyondThe32BitRange) {
  // 72,000,000 steps of a total of 80,000,000: 7.2e7 * 30 does not fit 32 bits.
  ProgressStart(80000000);
  for (int i = 0; i < 72000000; ++i) ProgressStep();
  EXPECT_EQ(Bar(), Filled(27));
  ProgressStart(int64_t(5) << 32);
  EXPECT_EQ(ProgressState().total, int64_t(5) << 32);
  ProgressStep();
  EXPECT_EQ(Bar(), Filled(0));
}

TEST_F(ProgressTest, WithoutTheBarOptionTicksDoNothing) {
  ToolkitOptions().progressBar = false;
  ProgressStart(10);
  EXPECT_EQ(Bar(), std::string(30, ' '));
  for (int i = 0; i < 10; ++i) ProgressTick();
  EXPECT_EQ(ProgressState().done, 0);
  ToolkitOptions().progressBar = true;
  ProgressTick();
  EXPECT_EQ(ProgressState().done, 1);
}

TEST_F(ProgressTest, ASecondStartReplacesTheFirstAndStepsWithoutAWindowDoNothing) {
  const ScreenCopy before = SaveScreen();
  ProgressStep();
  EXPECT_EQ(SaveScreen(), before);
  ProgressStart(10);
  ProgressStep();
  ProgressStart(10);
  EXPECT_EQ(Bar(), Filled(0));
  ProgressEnd();
  EXPECT_EQ(SaveScreen(), before);  // the first window's screen, not the second's
  ProgressEnd();
  EXPECT_EQ(SaveScreen(), before);
}

}  // namespace
}  // namespace zelt
