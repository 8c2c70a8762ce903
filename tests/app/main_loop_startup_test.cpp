// Start-up from the screen take-over to shutdown: the damaged-header question with its three
// answers, the review-order switches, and the screen given back on every way out.
#include <gtest/gtest.h>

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
