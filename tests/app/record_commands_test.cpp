// The record commands on the file's bytes: append, insert, delete, pack, zap, truncate, the
// deletion mark, copy and paste, with their questions' default buttons, with and without
// maps and reverse order, and with a cell edit pending when they run.
#include <gtest/gtest.h>

#include "app/edit_harness.h"
#include "browse/record_commands.h"
#include "support/key_screens.h"
#include "table/file_io.h"
#include "table/filter.h"

namespace zelt {
namespace {

using namespace test;

class RecordCommands : public EditTest {
 protected:
  // N C(2): R1..R4; R2 marked for deletion.
  OpenTable& FourRecords() {
    std::vector<TestRecord> records;
    for (int n = 1; n <= 4; ++n) records.push_back({{"R" + std::to_string(n)}, n == 2});
    return Open(WriteTestTable(dir_.File("four.dbf"), {{"N", 'C', 2}}, records));
  }
  // The file's records as their texts with the mark: "*R2", " R1" ...
  std::vector<std::string> Records(const OpenTable& t) { return FileRecords(t); }
};

TEST_F(RecordCommands, AppendAsksOnF5AndNotOnShiftF5) {
  OpenTable& t = FourRecords();
  DrawAll();
  {
    KeyScreens screens;
    backend().PushKey(kKeyEsc);
    Press(kF5);
    EXPECT_TRUE(screens.First().Shows("Do you wish to append record to database?"));
    EXPECT_EQ(screens.First().context, 1);
  }
  EXPECT_EQ(t.header.recordCount, 4u);
  Press(kShiftF5);
  EXPECT_EQ(Records(t), (std::vector<std::string>{" R1", "*R2", " R3", " R4", "   "}));
  EXPECT_EQ(t.currentRow, 4);
  backend().PushKey(kKeyEnter);  // "OK" is the default
  Press(kF5);
  EXPECT_EQ(t.header.recordCount, 6u);
}

TEST_F(RecordCommands, CtrlF5AppendsTheRecordWithItsStoredBytes) {
  OpenTable& t = Open(WriteTestTable(dir_.File("w.dbf"), {{"A", 'C', 2}}, {{{"\xF2\xE9"}}}, 0x03, 0x03));
  ASSERT_EQ(t.ansiText, 1);
  DrawAll();
  backend().PushKey(kKeyEnter);
  Press(kCtrlF5);
  EXPECT_EQ(FileRecord(t, 1), " \xF2\xE9");
}

TEST_F(RecordCommands, InsertPutsARecordAtTheCursorAndRefusesMaps) {
  OpenTable& t = FourRecords();
  DrawAll();
  t.currentRow = 1;
  Press(kShiftF6);
  EXPECT_EQ(Records(t), (std::vector<std::string>{" R1", "   ", "*R2", " R3", " R4"}));
  t.currentRow = 0;
  backend().PushKey(kKeyEnter);
  Press(kCtrlF6);  // a copy of R1
  EXPECT_EQ(FileRecord(t, 0), " R1");
  EXPECT_EQ(FileRecord(t, 1), " R1");
  EXPECT_EQ(t.header.recordCount, 6u);
  SetFilter(t, std::string_view("N='R3'"));
  Press(kShiftF6);
  EXPECT_EQ(t.header.recordCount, 6u);
}

TEST_F(RecordCommands, InsertInReverseOrderMovesOntoTheNewRecord) {
  OpenTable& t = FourRecords();
  t.reverseOrder = 1;
  DrawAll();
  t.currentRow = 1;  // R3
  Press(kShiftF6);
  EXPECT_EQ(Records(t), (std::vector<std::string>{" R1", "*R2", "   ", " R3", " R4"}));
  EXPECT_EQ(t.currentRow, 2);
  EXPECT_EQ(RecordPosition(t, t.currentRow), off_t(t.header.headerLength + 2 * t.header.recordLength));
}

TEST_F(RecordCommands, InsertOnAnEmptyTableAppends) {
  OpenTable& t = Open(WriteTestTable(dir_.File("empty.dbf"), {{"N", 'C', 3}}, {}));
  DrawAll();
  Press(kShiftF6);
  EXPECT_EQ(t.header.recordCount, 1u);
}

TEST_F(RecordCommands, DeleteRemovesTheRecordAndNotUnderMapsOrReverseOrder) {
  OpenTable& t = FourRecords();
  DrawAll();
  t.currentRow = 3;
  Press(kShiftF8);
  EXPECT_EQ(Records(t), (std::vector<std::string>{" R1", "*R2", " R3"}));
  EXPECT_EQ(t.currentRow, 2);
  t.reverseOrder = 1;
  Press(kShiftF8);
  t.reverseOrder = 0;
  SetFilter(t, std::string_view("N='R1'"));
  Press(kShiftF8);
  EXPECT_EQ(t.header.recordCount, 3u);
}

TEST_F(RecordCommands, PackDropsTheMarkedRecords) {
  OpenTable& t = FourRecords();
  DrawAll();
  t.currentRow = 3;
  backend().PushKey(kKeyEnter);
  Press(kAltF8);
  EXPECT_EQ(Records(t), (std::vector<std::string>{" R1", " R3", " R4"}));
  EXPECT_EQ(t.currentRow, 0);
}

TEST_F(RecordCommands, ZapAndTruncateStartOnCancel) {
  OpenTable& t = FourRecords();
  DrawAll();
  t.currentRow = 1;
  backend().PushKey(kKeyEnter);
  Press(kCtrlF10);
  backend().PushKey(kKeyEnter);
  Press(kCtrlF8);
  EXPECT_EQ(t.header.recordCount, 4u);
  backend().PushKeys({kKeyLeft, kKeyEnter});
  Press(kCtrlF10);
  EXPECT_EQ(Records(t), (std::vector<std::string>{" R1", "*R2"}));
  t.reverseOrder = 1;
  SetFilter(t, std::string_view("N='R1'"));
  backend().PushKeys({kKeyLeft, kKeyEnter});
  Press(kCtrlF8);
  EXPECT_EQ(t.header.recordCount, 0u);
  EXPECT_EQ(VisibleCount(t), 0);
}

TEST_F(RecordCommands, DelTogglesTheMarkAndMovesDown) {
  OpenTable& t = FourRecords();
  DrawAll();
  Press(kDel);
  EXPECT_EQ(FileRecord(t, 0), "*R1");
  EXPECT_EQ(t.currentRow, 1);
  Press(kDel);
  EXPECT_EQ(FileRecord(t, 1), " R2");
  App().options.deleteDown = 0;
  Press(kDel);
  Press(kDel);
  EXPECT_EQ(FileRecord(t, 2), " R3");
  EXPECT_EQ(t.currentRow, 2);
}

TEST_F(RecordCommands, PasteOverwritesOrInsertsWhereverTheInsertPutTheRecord) {
  OpenTable& t = FourRecords();
  DrawAll();
  Press(kCopyRecord);  // R1
  t.currentRow = 2;
  backend().PushKeys({kKeyRight, kKeyEnter});  // "Overwrite"
  Press(kPasteRecord);
  EXPECT_EQ(Records(t), (std::vector<std::string>{" R1", "*R2", " R1", " R4"}));
  t.reverseOrder = 1;
  t.currentRow = 0;  // R4
  backend().PushKey(kKeyEnter);  // "Insert"
  Press(kPasteRecord);
  EXPECT_EQ(Records(t), (std::vector<std::string>{" R1", "*R2", " R1", " R1", " R4"}));
  t.reverseOrder = 0;
  SetFilter(t, std::string_view("N='R4'"));
  backend().PushKey(kKeyEnter);  // "Overwrite" is the first choice under a filter
  Press(kPasteRecord);
  EXPECT_EQ(FileRecord(t, 4), " R1");
}

TEST_F(RecordCommands, AMarkToggledWhileEditingIsNotUndoneByTheNextWrite) {
  OpenTable& t = FourRecords();
  DrawAll();
  App().options.deleteDown = 0;
  Press(kF4);
  Type("X");
  ToggleDeletionCmd(t);  // as the menu's item does while the cell is being edited
  EXPECT_EQ(FileRecord(t, 0), "*R1");
  Press(kKeyDown);
  EXPECT_EQ(FileRecord(t, 0), "*X ");
}

TEST_F(RecordCommands, EachQuestionHasItsTextTitleHelpTopicAndDefaultButton) {
  struct Case {
    uint16_t key;
    const char* text;
    const char* title;
    int help;
  } cases[] = {
      {kF5, "Do you wish to append record to database?", "Append", 1},
      {kCtrlF5, "Do you wish to append record to database?", "Append", 1},
      {kF6, "Do you wish to insert record to database?", "Insert", 2},
      {kCtrlF6, "Do you wish to insert record to database?", "Insert", 2},
      {kF8, "Do you wish to delete record from database?", "Delete", 3},
      {kAltF8, "Do you wish to pack database?", "Pack", 4},
      {kCtrlF8, "Do you wish to zap database?", "Zap", 5},
      {kCtrlF10, "Do you wish to truncate database?", "Truncate", 6},
      {kPasteRecord, "Do you want to paste record from internal clipboard?", "Paste", 7},
  };
  OpenTable& t = FourRecords();
  DrawAll();
  Press(kCopyRecord);
  const std::vector<std::string> before = Records(t);
  for (const Case& c : cases) {
    KeyScreens screens;
    backend().PushKey(kKeyEsc);
    Press(c.key);
    ASSERT_EQ(screens.size(), 1u) << c.title;
    const WaitScreen& box = screens.First();
    EXPECT_TRUE(box.Shows(c.text)) << c.title;
    EXPECT_TRUE(box.Shows(c.title)) << c.title;
    EXPECT_EQ(box.context, c.help) << c.title;
    EXPECT_EQ(Records(t), before) << c.title;
  }
  // The default button decides what Enter does: append and insert go on, zap and truncate not.
  backend().PushKey(kKeyEnter);
  Press(kCtrlF8);
  backend().PushKey(kKeyEnter);
  Press(kCtrlF10);
  EXPECT_EQ(Records(t), before);
  backend().PushKey(kKeyEnter);
  Press(kF6);
  EXPECT_EQ(t.header.recordCount, 5u);
}

TEST_F(RecordCommands, FailuresAreToldAndChangeNothing) {
  OpenTable& t = FourRecords();
  DrawAll();
  Press(kCopyRecord);
  const std::vector<uint8_t> before = ReadFileBytes(t.tablePath);
  struct Case {
    std::vector<uint16_t> keys;
    const char* error;
  } cases[] = {
      {{kShiftF5}, "Cannot append record to database."},
      {{kShiftF6}, "Cannot insert record to database."},
      {{kPasteRecord}, "Cannot insert record to database."},  // "Insert" first
      {{kShiftF8}, "Cannot delete record from database."},
  };
  for (const Case& c : cases) {
    KeyScreens screens;
    FileFault fault;
    fault.writeBytesLeft = 0;
    SetFileFault(fault);
    if (c.keys[0] == kPasteRecord) backend().PushKey(kKeyEnter);
    backend().PushKey(kKeyEnter);  // the error's "OK"
    for (uint16_t key : c.keys) Press(key);
    ClearFileFault();
    EXPECT_TRUE(screens.Last().Shows(c.error)) << c.error;
    EXPECT_EQ(ReadFileBytes(t.tablePath), before) << c.error;
    EXPECT_EQ(t.header.recordCount, 4u) << c.error;
  }
}

TEST_F(RecordCommands, AppendUnderAFilterShowsTheNewRecordLast) {
  OpenTable& t = FourRecords();
  SetFilter(t, std::string_view("N='R3'"));
  DrawAll();
  Press(kShiftF5);
  EXPECT_EQ(VisibleCount(t), 2);
  EXPECT_EQ(t.currentRow, 1);
  EXPECT_EQ(RecordPosition(t, 1), off_t(t.header.headerLength + 4 * t.header.recordLength));
  Press(kF4);
  Type("NW");
  Press(kF4);
  EXPECT_EQ(FileRecord(t, 4), " NW");
}

// A cell edit pending in row 1 (R3 under the commands that keep the order) when a command
// runs: the edit reaches its own record, and every other record is as the command leaves it.
struct PendingCase {
  const char* name;
  std::vector<uint16_t> keys;     // the command's keys
  std::vector<uint16_t> answers;  // the answers to its question
  std::vector<std::string> file;  // the records afterwards
};

class PendingEdit : public RecordCommands, public ::testing::WithParamInterface<PendingCase> {};

TEST_P(PendingEdit, TheEditLandsOnItsOwnRecord) {
  const PendingCase& c = GetParam();
  OpenTable& t = FourRecords();
  DrawAll();
  t.currentRow = 2;  // R3
  Press(kF4);
  Type("X");
  for (uint16_t answer : c.answers) backend().PushKey(answer);
  for (uint16_t key : c.keys) Press(key);
  EXPECT_EQ(Records(t), c.file) << c.name;
  EXPECT_EQ(backend().ScriptLeft(), 0u) << c.name;
  // The editor reads its record again: leaving it writes nothing new.
  const std::vector<std::string> after = Records(t);
  Press(kF4);
  EXPECT_EQ(Records(t), after) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Commands, PendingEdit,
    ::testing::Values(
        PendingCase{"append", {kShiftF5}, {}, {" R1", "*R2", " X ", " R4", "   "}},
        PendingCase{"append_copy", {kCtrlF5}, {kKeyEnter}, {" R1", "*R2", " X ", " R4", " X "}},
        PendingCase{"insert", {kShiftF6}, {}, {" R1", "*R2", "   ", " X ", " R4"}},
        PendingCase{"insert_copy", {kCtrlF6}, {kKeyEnter}, {" R1", "*R2", " X ", " X ", " R4"}},
        PendingCase{"delete", {kShiftF8}, {}, {" R1", "*R2", " R4"}},
        PendingCase{"pack", {kAltF8}, {kKeyEnter}, {" R1", " X ", " R4"}},
        PendingCase{"truncate", {kCtrlF10}, {kKeyLeft, kKeyEnter}, {" R1", "*R2", " X "}},
        PendingCase{"paste_insert", {kCopyRecord, kPasteRecord}, {kKeyEnter}, {" R1", "*R2", " R3", " X ", " R4"}},
        PendingCase{"paste_overwrite", {kCopyRecord, kPasteRecord}, {kKeyRight, kKeyEnter}, {" R1", "*R2", " R3", " R4"}},
        PendingCase{"hide_deleted", {kCtrlD}, {}, {" R1", "*R2", " X ", " R4"}},
        PendingCase{"drop_order", {kAltS}, {}, {" R1", "*R2", " X ", " R4"}},
        PendingCase{"reverse_from_menu", {0x2F00}, {'r'}, {" R1", "*R2", " X ", " R4"}},
        PendingCase{"column_setup", {0x7000}, {kKeyEnter}, {" R1", "*R2", " X ", " R4"}},
        PendingCase{"filter", {0x6A00}, {0x1519, 'N', '>', '\'', 'R', '1', '\'', kKeyEnter},
                    {" R1", "*R2", " X ", " R4"}}),
    [](const ::testing::TestParamInfo<PendingCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zelt
