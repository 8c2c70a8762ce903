// Cell editing through the main loop's keys: the editor's place and colour, the characters
// each type takes and what the file holds afterwards, values that cannot be stored, date
// filling, leaving edit mode, and writes that fail.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "app/block_commands.h"
#include "app/edit_harness.h"
#include "browse/commit_edit.h"
#include "browse/key_bar_labels.h"
#include "browse/selection.h"
#include "console/screen.h"
#include "support/table_bytes.h"
#include "table/field_value.h"
#include "table/memo.h"
#include "table/table_file.h"

namespace zelt {
namespace {

using test::kF4;

class CellEdit : public test::EditTest {
 protected:
  // NAME C(10), NUM N(6,2); ALPHA 1.00, BETA 2.00, GAMMA 3.00.
  OpenTable& ThreeRecords() {
    return Open(test::WriteTestTable(dir_.File("three.dbf"), {{"NAME", 'C', 10}, {"NUM", 'N', 6, 2}},
                                     {{{"ALPHA", "  1.00"}}, {{"BETA", "  2.00"}}, {{"GAMMA", "  3.00"}}}));
  }
};

TEST_F(CellEdit, F4PutsTheEditorOverTheCursorCellInTheGridAndTheForm) {
  OpenTable& t = ThreeRecords();
  DrawAll();
  t.currentColumn = 1;
  t.currentRow = 1;
  Press(kF4);
  ASSERT_EQ(App().editMode, 1);
  EXPECT_EQ(App().keyBarLabels.text[kLabelEdit], "EditOF");
  const EditLine& e = *App().cellEditor;
  EXPECT_EQ(e.x, 3 + 10 + 1);  // after NAME and its delimiter
  EXPECT_EQ(e.y, 5);
  EXPECT_EQ(e.maxLength, 6);
  EXPECT_EQ(e.decimals, 2);
  EXPECT_EQ(e.text, "  2.00");
  EXPECT_EQ(test::AttrAt(14, 5), Console().colors.Edit);
  EXPECT_EQ(Console().cursorX, 14);
  EXPECT_EQ(Console().cursorY, 5);

  Press(0x3C00);  // F2: the form
  EXPECT_EQ(App().cellEditor->x, App().formValueColumn);
  EXPECT_EQ(App().cellEditor->y, 1 + 3);
  Press(kF4);
  EXPECT_EQ(App().editMode, 0);
  EXPECT_FALSE(App().cellEditor.has_value());
  EXPECT_EQ(App().keyBarLabels.text[kLabelEdit], "EditON");
}

TEST_F(CellEdit, TheRecordIsWrittenOnceWhenTheCursorLeavesItAndOnlyThatRecordChanges) {
  OpenTable& t = ThreeRecords();
  DrawAll();
  const std::vector<std::string> before = FileRecords(t);
  Press(kF4);
  test::EditTest::Type("Zed");
  Press(kKeyRight);  // within the record: the text reaches the edit copy only
  Press(kKeyRight);
  EXPECT_EQ(FileRecords(t), before);
  EXPECT_EQ(test::RowText(4, 3, 10), "Zed       ");
  Press(kKeyDown);
  std::vector<std::string> after = FileRecords(t);
  EXPECT_EQ(after[0], " Zed         1.00");
  EXPECT_EQ(after[1], before[1]);
  EXPECT_EQ(after[2], before[2]);
  EXPECT_EQ(t.currentRow, 1);
  EXPECT_EQ(EditorText(), "  2.00");  // the editor reloaded on the next record
}

TEST_F(CellEdit, TheFormEditsFieldsDownwardsAndWritesWhenTheRecordChanges) {
  OpenTable& t = ThreeRecords();
  DrawAll();
  Press(0x3C00);  // F2
  Press(kF4);
  Press(kKeyDown);  // the next field
  EXPECT_EQ(App().cellEditor->y, 4);
  Type("7");
  EXPECT_EQ(test::RowText(4, App().formValueColumn, 6), "7     ");
  Press(kKeyRight);  // the next record
  EXPECT_EQ(t.currentRow, 1);
  EXPECT_EQ(FileRecord(t, 0), " ALPHA       7.00");
  EXPECT_EQ(test::RowText(4, App().formValueColumn, 6), "  2.00");
  EXPECT_EQ(test::AttrAt(App().formValueColumn, 4), Console().colors.Edit);
}

// One field of each type, an old value, the keys typed after F4, and what the field holds
// after F4 saves (or the error that keeps the old bytes).
struct TypeCase {
  const char* name;
  test::TestField field;
  std::string old;       // stored bytes of the field
  int dateFormat;
  std::string typed;
  std::string expected;  // stored bytes afterwards
  bool error;
};

std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += char(v);
  return s;
}

std::string DoubleBytes(double d) {
  std::string s(8, '\0');
  std::memcpy(s.data(), &d, 8);
  return s;
}

class CellTypes : public CellEdit, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(CellTypes, TypedTextReachesTheFileOrKeepsTheOldBytes) {
  const TypeCase& c = GetParam();
  test::TableSpec layout;
  layout.version = 0x30;
  layout.fields = {{"F", c.field.type, c.field.width, c.field.decimals}, {"OTHER", 'C', 3}};
  layout.records = {" " + c.old + "abc", " " + c.old + "xyz"};
  OpenTable& t = Open(test::WriteTable(dir_.File("types.dbf"), layout));
  SetDateOptions(t, c.dateFormat, '.');
  DrawAll();
  const std::vector<std::string> before = FileRecords(t);
  Press(kF4);
  Type(c.typed);
  if (c.error) backend().PushKey(kKeyEnter);  // the error's "OK"
  Press(kF4);
  EXPECT_EQ(FileRecord(t, 0).substr(1, c.old.size()), c.expected) << c.name;
  EXPECT_EQ(FileRecord(t, 1), before[1]) << c.name;
  EXPECT_EQ(App().editMode, c.error ? 1 : 0) << c.name;
  EXPECT_EQ(backend().ScriptLeft(), 0u) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    ByType, CellTypes,
    ::testing::Values(
        TypeCase{"C", {"F", 'C', 6}, "old   ", 0, "new", "new   ", false},
        TypeCase{"N decimal comma", {"F", 'N', 6, 2}, "  1.00", 0, "12,5", " 12.50", false},
        TypeCase{"N letters refused", {"F", 'N', 6, 2}, "  1.00", 0, "x7", "  7.00", false},
        TypeCase{"N too wide", {"F", 'N', 5, 2}, " 1.00", 0, "123.4", " 1.00", true},
        TypeCase{"N negative", {"F", 'N', 5, 2}, " 1.00", 0, "-1.5", "-1.50", false},
        TypeCase{"N no decimals", {"F", 'N', 4}, "   9", 0, "-12", " -12", false},
        TypeCase{"F", {"F", 'F', 8, 3}, "   1.000", 0, "2,5", "   2.500", false},
        TypeCase{"I", {"F", 'I', 4}, Bytes({1, 0, 0, 0}), 0, "-7", Bytes({0xF9, 0xFF, 0xFF, 0xFF}), false},
        TypeCase{"I out of range", {"F", 'I', 4}, Bytes({1, 0, 0, 0}), 0, "3000000000", Bytes({1, 0, 0, 0}), true},
        TypeCase{"Y", {"F", 'Y', 8}, std::string(8, '\0'), 0, "1,5", Bytes({0x98, 0x3A, 0, 0, 0, 0, 0, 0}), false},
        TypeCase{"B", {"F", 'B', 8}, DoubleBytes(1), 0, "2.25", DoubleBytes(2.25), false},
        TypeCase{"L", {"F", 'L', 1}, "F", 0, "xy", "Y", false},
        TypeCase{"D raw", {"F", 'D', 8}, "20000101", 0, "19991231", "19991231", false},
        TypeCase{"D d.m.y", {"F", 'D', 8}, "20000101", 1, "31.12.1999", "19991231", false},
        TypeCase{"D m.d.y", {"F", 'D', 8}, "20000101", 2, "12.31.1999", "19991231", false},
        TypeCase{"D y.m.d", {"F", 'D', 8}, "20000101", 3, "1999.12.31", "19991231", false},
        TypeCase{"D no such day", {"F", 'D', 8}, "20000101", 1, "31.02.2002", "20000101", true},
        TypeCase{"D day 0 clears", {"F", 'D', 8}, "20000101", 1, "00.12.1999", "        ", false},
        TypeCase{"D letters refused", {"F", 'D', 8}, "20000101", 1, "a01.01.2001", "20010101", false},
        TypeCase{"T text", {"F", 'T', 14}, "20000101120000", 1, "31.12.1999.23:59:58", "19991231235958", false},
        TypeCase{"T binary", {"F", 'T', 8}, Bytes({0x59, 0x68, 0x25, 0, 0x00, 0x2E, 0x93, 0x02}), 3,
                 "2000.01.01.12:00:00", Bytes({0x59, 0x68, 0x25, 0, 0x00, 0x2E, 0x93, 0x02}), false},
        TypeCase{"T binary new day", {"F", 'T', 8}, Bytes({0x59, 0x68, 0x25, 0, 0, 0, 0, 0}), 3,
                 "2000.01.02.00:00:01", Bytes({0x5A, 0x68, 0x25, 0, 0xE8, 0x03, 0, 0}), false}),
    [](const ::testing::TestParamInfo<TypeCase>& info) {
      std::string name = info.param.name;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST_F(CellEdit, AValueThatCannotBeStoredKeepsTheCursorOnItsRecordAndTellsOnce) {
  OpenTable& t = ThreeRecords();
  DrawAll();
  t.currentColumn = 1;
  Press(kF4);
  Type("9999");  // 9999.00 does not fit N(6,2)
  backend().PushKey(kKeyEnter);
  Press(kKeyPgDn);  // many moves in one key: one message
  EXPECT_EQ(t.currentRow, 0);
  EXPECT_EQ(EditorText(), "9999");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(t.editCopy.data()) + 11, 6), "  1.00");
  EXPECT_EQ(backend().ScriptLeft(), 0u);
  Type("\b\b\b");  // "9"
  Press(kKeyDown);
  EXPECT_EQ(t.currentRow, 1);
  EXPECT_EQ(FileRecord(t, 0), " ALPHA       9.00");
}

TEST_F(CellEdit, SpaceFillsAnEmptyDateWithTodayAndClearsAFilledOne) {
  SetDateFillClock([]() -> std::time_t {
    std::tm when{};
    when.tm_year = 2024 - 1900;
    when.tm_mon = 2;
    when.tm_mday = 7;
    when.tm_hour = 8;
    when.tm_min = 9;
    when.tm_sec = 10;
    when.tm_isdst = -1;
    return std::mktime(&when);
  });
  OpenTable& t = Open(test::WriteTestTable(dir_.File("d.dbf"), {{"D", 'D', 8}, {"T", 'T', 14}}, {{{"", ""}}}));
  struct Form {
    int format;
    std::string date, dateTime;
  };
  for (const Form& f : {Form{1, "07.03.2024", "07.03.2024 08:09:10"}, Form{2, "03.07.2024", "03.07.2024 08:09:10"},
                        Form{3, "2024.03.07", "2024.03.07 08:09:10"}, Form{0, "20240307", "20240307080910"}}) {
    SetDateOptions(t, f.format, '.');
    t.currentColumn = 0;
    DrawAll();
    Press(kF4);
    Press(' ');
    EXPECT_EQ(EditorText(), f.date) << f.format;
    Press(kKeyTab);
    Press(' ');
    EXPECT_EQ(EditorText(), f.dateTime) << f.format;
    Press(' ');
    EXPECT_EQ(EditorText(), std::string(f.format ? 19 : 14, ' ')) << f.format;
    Press(kF4);
    EXPECT_EQ(FileRecord(t, 0).substr(1, 8), "20240307") << f.format;
    // Clear the date again for the next format.
    Press(kF4);
    Press(kKeyShiftTab);
    Press(' ');
    Press(kF4);
    EXPECT_EQ(FileRecord(t, 0).substr(1, 8), "        ") << f.format;
  }
  SetDateFillClock(nullptr);
}

TEST_F(CellEdit, EscAsksWithConfirmationAndCancelKeepsTheEdit) {
  OpenTable& t = ThreeRecords();
  App().options.confirmation = 1;
  DrawAll();
  const std::vector<std::string> before = FileRecords(t);
  Press(kF4);
  Type("Q");
  backend().PushKey(kKeyEsc);  // the question: Esc is "Cancel"
  Press(kKeyEsc);
  EXPECT_EQ(App().editMode, 1);
  EXPECT_EQ(EditorText(), "Q");
  backend().PushKeys({kKeyRight, kKeyEnter});  // "Don't save"
  Press(kKeyEsc);
  EXPECT_EQ(App().editMode, 0);
  EXPECT_EQ(FileRecords(t), before);
  EXPECT_EQ(App().quitRequested, 0);
  Press(kF4);
  Type("S");
  backend().PushKey(kKeyEnter);  // "Save"
  Press(kKeyEsc);
  EXPECT_EQ(App().editMode, 0);
  EXPECT_EQ(FileRecord(t, 0).substr(1, 10), "S         ");
}

TEST_F(CellEdit, EnterMovesOnAndFromTheLastColumnToTheNextRecordWritingIt) {
  OpenTable& t = ThreeRecords();
  DrawAll();
  Press(kKeyEnter);  // edit mode on
  ASSERT_EQ(App().editMode, 1);
  Type("A");
  Press(kKeyEnter);
  EXPECT_EQ(t.currentColumn, 1);
  Type("5");
  Press(kKeyEnter);
  EXPECT_EQ(t.currentRow, 1);
  EXPECT_EQ(t.currentColumn, 0);
  EXPECT_EQ(FileRecord(t, 0), " A           5.00");
  App().options.enterDown = 0;
  Press(kKeyEnter);
  Press(kKeyEnter);  // last column, EnterDown off: stays
  EXPECT_EQ(t.currentRow, 1);
  EXPECT_EQ(t.currentColumn, 1);
}

TEST_F(CellEdit, ReadOnlyTablesRefuseEditMode) {
  OpenTable& t = ThreeRecords();
  DrawAll();
  App().options.readOnly = 1;
  Press(kF4);
  EXPECT_EQ(App().editMode, 0);
  App().options.readOnly = 0;
  t.readOnlyFile = true;
  Press(kF4);
  Press(kKeyEnter);
  EXPECT_EQ(App().editMode, 0);
}

TEST_F(CellEdit, AFailedWriteIsToldOnceAndTheEditStaysPending) {
  OpenTable& t = ThreeRecords();
  DrawAll();
  const std::vector<std::string> before = FileRecords(t);
  // The descriptor refuses writes behind the table's back (as a full disk would).
  int readOnly = ::open(t.tablePath.c_str(), O_RDONLY);
  ASSERT_GE(readOnly, 0);
  ASSERT_GE(::dup2(readOnly, t.tableFile), 0);
  ::close(readOnly);
  Press(kF4);
  Type("LOST?");
  backend().PushKey(kKeyEnter);
  Press(kKeyPgDn);
  EXPECT_EQ(t.currentRow, 0);
  EXPECT_EQ(App().recordModified, 1);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(t.editCopy.data()) + 1, 5), "LOST?");
  EXPECT_EQ(FileRecords(t), before);
  backend().PushKey(kKeyEnter);
  Press(kF4);  // saving fails too: edit mode goes on
  EXPECT_EQ(App().editMode, 1);
  EXPECT_EQ(backend().ScriptLeft(), 0u);
}

TEST_F(CellEdit, MemoCellsTakeNoTypingCuttingOrPastingUnlessShownAsNumbers) {
  test::TableSpec layout;
  layout.version = 0x83;
  layout.fields = {{"NAME", 'C', 4}, {"NOTE", 'M', 10}};
  layout.records = {" abcd         7"};
  OpenTable& t = Open(test::WriteTable(dir_.File("memo.dbf"), layout));
  DrawAll();
  t.currentColumn = 1;
  Press(kF4);
  ASSERT_EQ(App().editMode, 1);
  Press(0x2D18);  // Ctrl+X
  Type("12");
  Press(kKeyDel);
  Press(0x2F16);  // Ctrl+V
  EXPECT_EQ(App().cellEditor->modified, 0);
  Press(kF4);
  EXPECT_EQ(FileRecord(t, 0), " abcd         7");

  t.memoAsNumber = 1;
  Press(kF4);
  Type("x12");
  EXPECT_EQ(EditorText(), "12");
  Press(kF4);
  EXPECT_EQ(FileRecord(t, 0), " abcd        12");
}

TEST_F(CellEdit, UntouchedCharacterFieldsKeepTheirStoredBytes) {
  OpenTable& t = Open(test::WriteTestTable(dir_.File("ansi.dbf"), {{"A", 'C', 3}, {"B", 'C', 3}},
                                           {{{"\xC0\xC1\xC2", "xyz"}}}));
  // A lossy screen translation: the round trip would change A's bytes.
  t.ansiText = 1;
  t.readTranslate = [](uint8_t* text, size_t length) {
    for (size_t k = 0; k < length; ++k)
      if (text[k] >= 0x80) text[k] = '?';
  };
  t.writeTranslate = [](uint8_t*, size_t) {};
  DrawAll();
  Press(kF4);
  Press(kKeyTab);
  Type("new");
  Press(kF4);
  EXPECT_EQ(FileRecord(t, 0), " \xC0\xC1\xC2new");
}

TEST_F(CellEdit, ALetterTypedInAn850TableIsStoredAsTyped) {
  OpenTable& t = Open(test::WriteTestTable(dir_.File("d.dbf"), {{"A", 'C', 4}}, {{{"abcd"}}}, 0x03, 0x02));
  ASSERT_EQ(t.ansiText, 0);
  DrawAll();
  Press(kF4);
  Press(0x0095);  // ò of code page 850, as the keyboard delivers it on an 850 screen
  Press(kF4);
  EXPECT_EQ(FileRecord(t, 0), " \x95   ");
}

TEST_F(CellEdit, ALetterTypedInA1252TableIsStoredInItsOwnPage) {
  // A table marked Windows-1252: the screen shows code page 850, where ò is 0x95.
  OpenTable& t = Open(test::WriteTestTable(dir_.File("w.dbf"), {{"A", 'C', 4}}, {{{"abcd"}}}, 0x03, 0x03));
  ASSERT_EQ(t.ansiText, 1);
  DrawAll();
  Press(kF4);
  Press(0x0095);
  Press(kF4);
  EXPECT_EQ(FileRecord(t, 0), " \xF2   ");
}

TEST_F(CellEdit, CommandsThatChangeTheOrderWriteThePendingEditToItsRecordFirst) {
  std::vector<test::TestRecord> records;
  for (int n = 1; n <= 4; ++n) records.push_back({{"R" + std::to_string(n), " " + std::to_string(n)}, n == 1});
  OpenTable& t = Open(test::WriteTestTable(dir_.File("order.dbf"), {{"NAME", 'C', 4}, {"N", 'N', 2}}, records));
  DrawAll();
  t.currentRow = 2;  // R3
  Press(kF4);
  Type("X");
  Press(test::kCtrlD);  // hide deleted records: R3 moves to row 1
  EXPECT_EQ(FileRecord(t, 2), " X    3");
  EXPECT_EQ(t.currentRow, 1);
  Type("Y");
  Press(test::kAltS);
  EXPECT_EQ(FileRecord(t, 2), " Y    3");
  Press(test::kCtrlD);
  for (int n : {0, 1, 3}) EXPECT_EQ(FileRecord(t, n).substr(1, 2), "R" + std::to_string(n + 1));
  // Showing the selected rows only (the View menu's item): row 3 shows R4 afterwards.
  t.currentRow = 2;
  Redraw();
  Type("Z");
  ToggleSelection(0);
  ToggleSelection(1);
  ShowSelectedOnly(t);
  EXPECT_EQ(FileRecord(t, 2), " Z    3");
  EXPECT_EQ(FileRecord(t, 0).substr(1, 2), "R1");
  EXPECT_EQ(FileRecord(t, 1).substr(1, 2), "R2");
}

// Cutting or deleting a block while a cell of the same record is being edited: the typed
// text is written first and the cleared cells stay cleared when the record is left.
TEST_F(CellEdit, ABlockCommandDuringAnEditKeepsBothChanges) {
  int n = 0;
  for (void (*command)(OpenTable&) : {CutBlockCommand, DeleteBlockCommand}) {
    OpenTable& t = Open(test::WriteTestTable(dir_.File("block" + std::to_string(++n) + ".dbf"),
                                             {{"NAME", 'C', 10}, {"NUM", 'N', 6, 2}},
                                             {{{"ALPHA", "  1.00"}}, {{"BETA", "  2.00"}}}));
    DrawAll();
    Press(kF4);
    test::EditTest::Type("Zed");
    Press(kKeyRight);  // to NUM: the text is in the edit copy only
    command(t);
    Press(kKeyDown);
    const std::vector<std::string> after = FileRecords(t);
    EXPECT_EQ(after[0], " Zed             ");
    EXPECT_EQ(after[1], " BETA        2.00");
    Press(kF4);
  }
}

}  // namespace
}  // namespace zelt

namespace zelt {
namespace {

class ReadOnlyCells : public test::EditTest {};

TEST_F(ReadOnlyCells, OnlyFieldsATypedTextCanBeStoredInAreEditable) {
  test::TableSpec layout;
  layout.version = 0x30;
  layout.fields = {{"C", 'C', 2},  {"M", 'M', 4}, {"G", 'G', 4},  {"B8", 'B', 8},
                 {"B10", 'B', 10}, {"X", 'X', 2}, {"_NullFlags", '0', 1}, {"N", 'N', 3}};
  layout.records = {" " + std::string(2 + 4 + 4 + 8 + 10 + 2 + 1 + 3, ' ')};
  OpenTable& t = Open(test::WriteTable(dir_.File("ro.dbf"), layout));
  ASSERT_EQ(t.fieldCount, 8);
  struct Case {
    int field;
    bool readOnly, asNumbers;
  } cases[] = {{0, false, false}, {1, true, false}, {1, false, true}, {2, true, false}, {3, false, false},
               {4, true, false},  {4, false, true}, {5, true, true},  {6, true, true}, {7, false, false}};
  for (const Case& c : cases) {
    t.memoAsNumber = c.asNumbers;
    t.columnOrder[0] = c.field;
    EXPECT_EQ(IsCellReadOnly(t, 0), c.readOnly) << c.field << " " << c.asNumbers;
  }
  t.memoAsNumber = 0;
  t.columnOrder[0] = t.fieldCount;  // a computed column
  EXPECT_TRUE(IsCellReadOnly(t, 0));
  t.columnOrder[0] = 7;
  t.computedColumns = std::make_unique<ColumnTable>();
  t.computedColumns->entries[7].readOnly = 1;
  EXPECT_TRUE(IsCellReadOnly(t, 0));
}

TEST_F(ReadOnlyCells, AColumnSetReadOnlyScrollsInsideButTakesNoTyping) {
  OpenTable& t = Open(test::WriteTestTable(dir_.File("c.dbf"), {{"NAME", 'C', 6}, {"NUM", 'N', 3}},
                                          {{{"abcdef", "  1"}}, {{"ghijkl", "  2"}}}));
  t.computedColumns = std::make_unique<ColumnTable>();
  t.computedColumns->entries[0].readOnly = 1;
  DrawAll();
  const std::vector<std::string> before = FileRecords(t);
  Press(test::kF4);
  Type("zz\b");
  Press(kKeyRight);
  Press(kKeyRight);
  EXPECT_EQ(EditorText(), "abcdef");
  EXPECT_EQ(App().cellEditor->cursor, 2);
  Press(0x2D18);  // Ctrl+X
  EXPECT_EQ(EditorText(), "abcdef");
  Press(kKeyDown);  // Up and Down still move between records
  EXPECT_EQ(t.currentRow, 1);
  Press(test::kF4);
  EXPECT_EQ(FileRecords(t), before);
}

TEST_F(ReadOnlyCells, EnterOnAMemoOpensItAndAStoredMemoReachesTheEditCopy) {
  std::vector<FieldDescriptor> fields = {MakeFieldDescriptor("NAME", 'C', 4), MakeFieldDescriptor("NOTE", 'M', 10)};
  const std::string path = dir_.File("memo.dbf");
  ASSERT_EQ(CreateTableFile(path, fields, kDBase3, 512, true), 1);
  OpenTable& t = Open(path);
  ASSERT_EQ(AppendRecord(t, true), 1);
  DrawAll();
  Press(test::kF4);
  Type("ab");
  Press(kKeyTab);
  backend().PushKeys({KeyCode(0x1E00 | 'x'), 0x3C00});  // "x", F2 saves
  Press(kKeyEnter);
  EXPECT_EQ(App().editMode, 1);
  Press(test::kF4);  // the record is written with the new memo's pointer
  ASSERT_EQ(ReadRecord(t, 0), 1);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(t.recordBuffer.data()) + 1, 4), "ab  ");
  EXPECT_EQ(ReadMemo(t, 1).value_or("<none>"), "x\n");
  EXPECT_EQ(backend().ScriptLeft(), 0u);
}

}  // namespace
}  // namespace zelt
