// The table commands of the main loop: hiding deleted records and showing all, dropping the
// order, refresh after another program appended, the backup copy, the lock with its message,
// and saving the setup.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "console/screen.h"
#include "app/main_loop.h"
#include "browse/selection.h"
#include "browse/key_bar_labels.h"
#include "browse/redraw_flags.h"
#include "browse/view_harness.h"
#include "console/keyboard.h"
#include "table/filter.h"
#include "table/records.h"
#include "table/sort.h"

namespace zelt {
namespace {

constexpr uint16_t kCtrlD = 0x2004, kCtrlR = 0x1312, kCtrlB = 0x3002, kAlt1 = 0x7800, kAltS = 0x1F00,
                   kCtrlF1 = 0x5E00, kShiftF9 = 0x5C00, kF1 = 0x3B00, kEnter = 0x1C0D;

class TableCommands : public test::ViewTest {
 protected:
  // Six records NAME1..NAME6; 2 and 4 are marked for deletion.
  OpenTable& SixRecords() {
    std::vector<test::TestRecord> records;
    for (int n = 1; n <= 6; ++n) records.push_back({{"NAME" + std::to_string(n), std::to_string(n)}, n == 2 || n == 4});
    return Open(test::WriteTestTable(dir_.File("six.dbf"), {{"NAME", 'C', 10}, {"NUM", 'N', 5}}, records));
  }
  // Physical record (from 0) under the cursor.
  long long Physical(const OpenTable& t) {
    return (RecordPosition(t, t.currentRow) - t.header.headerLength) / t.header.recordLength;
  }
};

TEST_F(TableCommands, CtrlDHidesAndShowsDeletedRecordsKeepingTheCursorsRecord) {
  OpenTable& t = SixRecords();
  t.currentRow = 4;  // NAME5
  HandleKey(kCtrlD);
  EXPECT_EQ(t.hideDeleted, 1);
  EXPECT_EQ(VisibleCount(t), 4);
  EXPECT_EQ(Physical(t), 4);
  EXPECT_EQ(t.currentRow, 2);
  HandleKey(kCtrlD);
  EXPECT_EQ(t.hideDeleted, 0);
  EXPECT_EQ(VisibleCount(t), 6);
  EXPECT_EQ(Physical(t), 4);
}

TEST_F(TableCommands, CtrlDKeepsTheConditionInForce) {
  OpenTable& t = SixRecords();
  SetFilter(t, std::string_view("NUM>2"));
  ASSERT_EQ(VisibleCount(t), 4);
  HandleKey(kCtrlD);
  EXPECT_EQ(VisibleCount(t), 3);  // 3, 5, 6
  HandleKey(kCtrlD);
  EXPECT_EQ(VisibleCount(t), 4);
  EXPECT_EQ(t.filterText, "NUM>2");
}

TEST_F(TableCommands, HidingEveryRecordLeavesTheCursorOnRowZero) {
  std::vector<test::TestRecord> records(3, test::TestRecord{{"x", "1"}, true});
  OpenTable& t = Open(test::WriteTestTable(dir_.File("dead.dbf"), {{"NAME", 'C', 10}, {"NUM", 'N', 5}}, records));
  t.currentRow = 2;
  DrawAll();
  ASSERT_EQ(test::RowText(4, 1, 3), "*\xB3x");
  HandleKey(kCtrlD);
  Redraw();
  EXPECT_EQ(test::RowText(4, 1, 78), std::string(78, ' '));  // the hidden rows are gone
  EXPECT_EQ(test::RowText(2, 1, 6), "* NAME");
  EXPECT_EQ(VisibleCount(t), 0);
  EXPECT_EQ(t.currentRow, 0);
  EXPECT_EQ(t.topRow, 0);
  DrawAll();
  EXPECT_NE(test::RowText(0).find(" 0 (0) / 0"), std::string::npos);
}

TEST_F(TableCommands, Alt1ShowsAllButKeepsDeletedHidden) {
  OpenTable& t = SixRecords();
  HandleKey(kCtrlD);
  SetFilter(t, std::string_view("NUM>4"));
  ASSERT_EQ(VisibleCount(t), 2);
  t.currentRow = 1;  // NAME6
  HandleKey(kAlt1);
  EXPECT_TRUE(t.filterText.empty());
  EXPECT_EQ(VisibleCount(t), 4);
  EXPECT_EQ(Physical(t), 5);
  HandleKey(kCtrlD);
  HandleKey(kAlt1);
  EXPECT_EQ(VisibleCount(t), 6);
  EXPECT_FALSE(t.hasFilterMap);
}

TEST_F(TableCommands, AltSDropsTheOrder) {
  OpenTable& t = SixRecords();
  ASSERT_EQ(SortBy(t, "NUM", {}), 1);
  ASSERT_TRUE(t.hasSortMap);
  DrawAll();
  EXPECT_EQ(test::AttrAt(60, 0), Console().colors.Status2);  // "row (record) / count"
  HandleKey(kAltS);
  EXPECT_FALSE(t.hasSortMap);
  EXPECT_EQ(App().reloadRecord, 1);
  Redraw();
  EXPECT_EQ(test::AttrAt(60, 0), Console().colors.Status1);
}

TEST_F(TableCommands, CtrlRShowsRecordsAppendedByAnotherProgram) {
  OpenTable& t = Open(test::WriteNumberedTable(dir_.File("n.dbf"), 1));
  DrawAll();
  EXPECT_EQ(test::CharAt(79, 3), 0xBA);  // one record: no vertical bar
  {
    // Another program appends a record (over the end-of-file byte).
    std::fstream f(dir_.File("n.dbf"), std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(t.header.headerLength + t.header.recordLength);
    f << " NAME2         2";
  }
  HandleKey(kCtrlR);
  EXPECT_EQ(VisibleCount(t), 2);
  EXPECT_TRUE(App().redrawFlags & kRedrawEdges);
  Redraw();
  EXPECT_EQ(test::CharAt(79, 3), 0x1E);
  EXPECT_EQ(test::RowText(5, 3, 5), "NAME2");
}

TEST_F(TableCommands, CtrlBCopiesTheTableNow) {
  OpenTable& t = SixRecords();
  t.bakPath = dir_.File("copy.bak");
  HandleKey(kCtrlB);
  EXPECT_EQ(test::ReadFileBytes(dir_.File("copy.bak")), test::ReadFileBytes(dir_.File("six.dbf")));
}

TEST_F(TableCommands, CtrlF1LocksAndUnlocksAndSaysWhenItCannot) {
  OpenTable& t = SixRecords();
  HandleKey(kCtrlF1);
  EXPECT_EQ(t.locked, 1);
  EXPECT_EQ(App().keyBarLabels.text[kLabelLock], "Unlock");
  HandleKey(kCtrlF1);
  EXPECT_EQ(t.locked, 0);
  EXPECT_EQ(App().keyBarLabels.text[kLabelLock], "Lock  ");

  // Another process holds the lock: the command says so in a box.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t child = ::fork();
  if (child == 0) {
    int fd = ::open(dir_.File("six.dbf").c_str(), O_RDWR);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_len = 0xFFFFFFFF;
    ::fcntl(fd, F_SETLKW, &lock);
    char c = 1;
    (void)!::write(ready[1], &c, 1);
    ::pause();
    ::_exit(0);
  }
  char c;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  bool told = false;
  KeyServices().showHelp = [&](int context, const IdleRoutine&) {
    told = context == 36 && test::FindText("Cannot lock database.").found();
  };
  backend().PushKeys({kF1, kEnter});
  HandleKey(kCtrlF1);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  EXPECT_TRUE(told);
  EXPECT_EQ(t.locked, 0);
  EXPECT_EQ(App().keyBarLabels.text[kLabelLock], "Lock  ");
}

TEST_F(TableCommands, ShiftF9WritesTheOptions) {
  SixRecords();
  App().options.startMode = 1;
  HandleKey(kShiftF9);
  std::ifstream in(home_.File("zelt.ini"));
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("StartMode=1"), std::string::npos);
}

TEST_F(TableCommands, ShowSelectedOnlyKeepsTheMarkedRecordsMarked) {
  OpenTable& t = SixRecords();
  t.currentRow = 5;
  t.topRow = 3;
  App().selectionList = {1, 3};
  ShowSelectedOnly(t);
  EXPECT_EQ(VisibleCount(t), 2);
  EXPECT_EQ(t.filterMap, (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(App().selectionList, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(t.currentRow, 0);
  EXPECT_EQ(t.topRow, 0);
  App().selectionList.clear();
  ShowSelectedOnly(t);  // nothing marked: an empty view
  EXPECT_EQ(VisibleCount(t), 0);
}

TEST_F(TableCommands, ShowSelectedOnlyTakesTheScrollBarAwayWithTheRows) {
  for (std::vector<int32_t> marks : {std::vector<int32_t>{4}, std::vector<int32_t>{}}) {
    SCOPED_TRACE(marks.size());
    OpenTable& t = SixRecords();
    ClearFilter(t);
    DrawAll();
    ASSERT_EQ(test::CharAt(79, 3), 0x1E);
    App().selectionList = marks;
    ShowSelectedOnly(t);
    Redraw();
    for (int y = 3; y <= 22; ++y) EXPECT_EQ(test::CharAt(79, y), 0xBA) << y;
  }
}

}  // namespace
}  // namespace zelt
