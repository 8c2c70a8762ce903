// Start-up from the screen take-over to shutdown: the damaged-header question with its three
// answers, the review-order switches, and the screen given back on every way out.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "app/startup.h"
#include "browse/view_harness.h"
#include "console/keyboard.h"
#include "support/table_bytes.h"

namespace zelt {
namespace {

constexpr uint16_t kF1 = 0x3B00, kEsc = 0x011B, kEnter = 0x1C0D, kRight = 0x4D00;

class Startup : public test::ViewTest {
 protected:
  // A table whose header claims 5 records while the file holds 2.
  std::string Damaged() {
    test::TableSpec layout;
    layout.fields = {{"NAME", 'C', 5}};
    layout.records = {" alpha", " beta "};
    layout.recordCount = 5;
    return test::WriteTable(dir_.File("damaged.dbf"), layout);
  }
};

TEST_F(Startup, CancellingTheHeaderQuestionEndsWithCodeOneAndTheScreenBack) {
  Open(Damaged());
  ASSERT_NE(CurrentTable()->headerErrors, 0u);
  bool asked = false;
  // F1 inside the question shows its help topic: a look at the screen while the box is up.
  KeyServices().showHelp = [&](int context, const IdleRoutine&) {
    asked = context == 52 && test::FindText("ZELT detected a few errors in a header of the database.").found() &&
            test::FindText("Correct").found();
  };
  backend().PushKeys({kF1, kEsc});
  EXPECT_EQ(RunBrowseSession(), 1);
  EXPECT_TRUE(asked);
  EXPECT_TRUE(backend().givenBack());
}

TEST_F(Startup, ContinuingBrowsesTheTableAsCorrectedInMemory) {
  Open(Damaged());
  backend().PushKeys({kRight, kEnter, kEsc});  // "Continue", then quit the browse
  EXPECT_EQ(RunBrowseSession(), 0);
  EXPECT_TRUE(backend().givenBack());
  EXPECT_EQ(App().lastSlot, -1);
  auto bytes = test::ReadFileBytes(dir_.File("damaged.dbf"));
  EXPECT_EQ(bytes[4], 5);  // nothing was written
}

TEST_F(Startup, AutoCorrectWritesTheHeaderWithoutAsking) {
  App().autoCorrectMode = 1;
  Open(Damaged());
  backend().PushKey(kEsc);
  EXPECT_EQ(RunBrowseSession(), 0);
  EXPECT_EQ(test::ReadFileBytes(dir_.File("damaged.dbf"))[4], 2);
}

TEST_F(Startup, OpeningByNameLaterAsksAndApplies) {
  Open(test::WriteNumberedTable(dir_.File("first.dbf"), 2));
  App().options.startMode = 1;
  bool told = false;
  KeyServices().showHelp = [&](int context, const IdleRoutine&) {
    told = context == 100 && test::FindText("Cannot open file").found();
  };
  backend().PushKeys({kF1, kEnter});
  OpenTableByName(dir_.File("missing.dbf"));
  EXPECT_TRUE(told);
  EXPECT_EQ(App().lastSlot, 0);

  backend().PushKeys({kRight, kEnter});  // "Continue" for the damaged header
  OpenTableByName(Damaged());
  EXPECT_EQ(App().currentSlot, 1);
  EXPECT_EQ(CurrentTable()->formView, 1);
  EXPECT_EQ(CurrentTable()->dateFormat, App().options.dateFormat);
  OpenTableByName(dir_.File("first.dbf"));  // already open: it becomes current
  EXPECT_EQ(App().currentSlot, 0);
  EXPECT_EQ(App().lastSlot, 1);
}

// Names of the files in the test's directory.
std::vector<std::string> Listing(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// "/ro" (or the ReadOnly option) writes nothing, whatever the answer: the question says the
// correction stays in memory and offers no button that writes; Ctrl+B makes no backup.
TEST_F(Startup, AReadOnlyRunNeverWritesTheDamagedTable) {
  constexpr uint16_t kCtrlB = 0x3002;
  struct Case {
    const char* what;
    bool option;  // the ReadOnly option instead of "/ro"
    int autoCorrect;
    std::vector<uint16_t> keys;
    int code;
  };
  const Case cases[] = {
      {"Continue, then Ctrl+B", false, 0, {kF1, kEnter, kCtrlB, kEsc}, 0},
      {"Cancel", false, 0, {kRight, kEnter}, 1},
      {"Esc", false, 0, {kEsc}, 1},
      {"option: Continue, then Ctrl+B", true, 0, {kEnter, kCtrlB, kEsc}, 0},
      {"\"/a\" asks nothing and writes nothing", false, 1, {kCtrlB, kEsc}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    App() = AppState();
    App().readOnlySwitch = c.option ? 0 : 1;
    App().options.readOnly = c.option ? 1 : 0;
    App().options.bakFiles = 1;
    App().autoCorrectMode = c.autoCorrect;
    const std::string path = Damaged();
    const auto before = test::ReadFileBytes(path);
    const auto files = Listing(dir_.path());
    Open(path);
    bool asked = false;
    KeyServices().showHelp = [&](int context, const IdleRoutine&) {
      asked = context == 52 &&
              test::FindText("The table is read-only: the correction stays in memory only.").found() &&
              test::FindText("Continue").found() && !test::FindText("Correct").found();
    };
    for (uint16_t key : c.keys) backend().PushKey(key);
    EXPECT_EQ(RunBrowseSession(), c.code);
    if (c.keys.front() == kF1) {
      EXPECT_TRUE(asked);
    }
    EXPECT_EQ(test::ReadFileBytes(path), before);
    EXPECT_EQ(Listing(dir_.path()), files);
    KeyServices().showHelp = nullptr;
    while (App().lastSlot >= 0) CloseTableSlot(App().lastSlot);
  }
}

// A table the file system lets be read but not written says so once, when it opens; a run
// that is read-only anyway says nothing.
TEST_F(Startup, ATableOnlyReadableSaysSoOnce) {
  for (int readOnlyRun = 0; readOnlyRun <= 1; ++readOnlyRun) {
    App() = AppState();
    App().readOnlySwitch = readOnlyRun;
    const std::string path = test::WriteNumberedTable(dir_.File("ro.dbf"), 2);
    ::chmod(path.c_str(), 0444);
    OpenTable& t = Open(path);
    t.readOnlyFile = true;  // as it is for a user without write permission (root may write anyway)
    int told = 0;
    KeyServices().showHelp = [&](int context, const IdleRoutine&) {
      if (context == 52 && test::FindText("There is no permission to write to this table.").found()) ++told;
    };
    if (readOnlyRun) {
      backend().PushKeys({kF1, kEsc});
    } else {
      backend().PushKeys({kF1, kEnter, kF1, kEsc});  // the notice, then the browse
    }
    EXPECT_EQ(RunBrowseSession(), 0);
    EXPECT_EQ(told, readOnlyRun ? 0 : 1);
    KeyServices().showHelp = nullptr;
    ::chmod(path.c_str(), 0644);
  }
}

TEST_F(Startup, ReviewSwitchesSetTheOrder) {
  struct Case {
    int reviewOrder;
    int reverse;
  };
  for (Case c : {Case{0, 0}, Case{1, 0}, Case{2, 1}}) {
    App().reviewOrder = c.reviewOrder;
    OpenTable& t = Open(test::WriteNumberedTable(dir_.File("n.dbf"), 3));
    int seen = -1;
    KeyServices().showHelp = [&](int, const IdleRoutine&) { seen = t.reverseOrder; };
    backend().PushKeys({kF1, kEsc});
    EXPECT_EQ(RunBrowseSession(), 0);
    EXPECT_EQ(seen, c.reverse) << c.reviewOrder;
  }
}

}  // namespace
}  // namespace zelt
