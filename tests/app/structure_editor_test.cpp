// The structure editor on the virtual console: the first row of a new table, type letters and
// the Tab rules, moving fields with Alt, deleting the only field, the focus of the buttons,
// the structure-extended round trip of F2/F3, and accepting: a new table created, a table
// restructured and opened again in its slot, the question before values are cut.
#include <gtest/gtest.h>

#include "app/main_loop.h"
#include "app/structure_editor.h"
#include "browse/view_harness.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "support/key_screens.h"
#include "table/file_io.h"
#include "table/records.h"
#include "table/table_file.h"

namespace zelt {
namespace {

constexpr KeyCode kEnter = 0x1C0D, kCtrlEnter = 0x1C0A, kEsc = 0x011B, kTab = 0x0F09, kDown = 0x5000,
                  kAltDown = 0xA000, kF2 = 0x3C00, kF3 = 0x3D00, kF5 = 0x3F00, kF8 = 0x4200, kF10 = 0x4400,
                  kCtrlF4 = 0x6100, kSpace = 0x3920, kBackspace = 0x0E08;
// Columns of the cells on an 80-column screen (the window starts at column 5).
constexpr int kNumberX = 6, kNameX = 11, kTypeX = 23, kWidthX = 35, kDecimalsX = 42, kButtonsX = 54;

class StructureEditorTest : public test::ViewTest {
 protected:
  void Type(const std::string& text) {
    for (char c : text) backend().PushKey(KeyCode(uint8_t(c)));
  }
  std::string Row(const test::WaitScreen& s, int row) {
    return s.Text(6 + row, kNumberX, 3) + "|" + s.Text(6 + row, kNameX, 10) + "|" + s.Text(6 + row, kTypeX, 10) +
           "|" + s.Text(6 + row, kWidthX, 5) + "|" + s.Text(6 + row, kDecimalsX, 2);
  }
  OpenTable& People() {
    return Open(test::WriteTestTable(dir_.File("people.dbf"),
                                     {{"NAME", 'C', 10}, {"AGE", 'N', 3}, {"CITY", 'C', 8}},
                                     {{{"ANN", "31", "PARIS"}}, {{"BOB", "45", "ROME"}, true}}));
  }
};

TEST_F(StructureEditorTest, ANewTableStartsWithOneFieldAndAsksForItsName) {
  test::KeyScreens screens;
  backend().PushKey(kCtrlEnter);
  Type(dir_.File("fresh"));
  backend().PushKey(kEnter);
  std::string name;
  EXPECT_EQ(StructureEditor(nullptr, &name, "Create"), 1);
  EXPECT_EQ(backend().ScriptLeft(), 0u);
  const test::WaitScreen& s = screens.First();
  EXPECT_NE(s.Text(3, 0, 80).find("Create"), std::string::npos);
  EXPECT_EQ(s.Text(4, 6, 43), "  #  Name        Type        Width  Decimal");
  EXPECT_EQ(Row(s, 0), "  1|NEWFIELD\xB0\xB0|Character |   10|  ");  // the name's editor
  EXPECT_EQ(s.cursorX, kNameX);
  EXPECT_EQ(name, dir_.File("fresh.dbf"));
  std::unique_ptr<OpenTable> t = OpenTableFile(name, true);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->fieldCount, 1);
  EXPECT_EQ(t->fields[0].Name(), "NEWFIELD");
}

TEST_F(StructureEditorTest, CreatingOverAFileAsksFirstAndAnOpenTableIsRefused) {
  OpenTable& open = People();
  const std::vector<uint8_t> before = test::ReadFileBytes(open.tablePath);
  test::WriteFileBytes(dir_.File("old.dbf"), {1, 2, 3});
  test::KeyScreens screens;
  // Over the open table: refused. Over old.dbf: asked, "Cancel" preselected, then "OK".
  std::string name = open.tablePath;
  backend().PushKeys({kCtrlEnter, kEnter, kF10});
  EXPECT_EQ(StructureEditor(nullptr, &name, "Create"), 0);
  EXPECT_TRUE(screens.Last().Shows("The file is an open table") || screens[1].Shows("The file is an open table"));
  EXPECT_EQ(test::ReadFileBytes(open.tablePath), before);
  name = dir_.File("old.dbf");
  backend().PushKeys({kCtrlEnter, kEnter, kCtrlEnter, 0x4B00, kEnter});
  EXPECT_EQ(StructureEditor(nullptr, &name, "Create"), 1);
  EXPECT_EQ(backend().ScriptLeft(), 0u);
  std::unique_ptr<OpenTable> t = OpenTableFile(name, true);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->fields[0].Name(), "NEWFIELD");
}

TEST_F(StructureEditorTest, TypeLettersAndTabFollowTheColumnRules) {
  test::KeyScreens screens;
  std::string name = dir_.File("typed.dbf");
  // Row 1: width 30, then "n" in the type column: N(20,0), on to the width column.
  backend().PushKey(kTab);
  backend().PushKey(kTab);
  Type("30");
  backend().PushKeys({0x0F00});  // Shift+Tab back to the type column
  Type("n");
  // Row 2: a new field made a date; Tab from its type column goes to the next row, and
  // from the last row that is the "OK" button.
  backend().PushKeys({kF5, kTab});
  Type("d");
  backend().PushKey(kF10);
  EXPECT_EQ(StructureEditor(nullptr, &name, "Create"), 0);
  EXPECT_EQ(backend().ScriptLeft(), 0u);
  EXPECT_EQ(Row(screens[6], 0), "  1|NEWFIELD  |Numeric   |20\xB0\xB0\xB0| 0");
  EXPECT_EQ(screens[6].cursorX, kWidthX);
  const test::WaitScreen& last = screens.Last();
  EXPECT_EQ(Row(last, 1), "  2|NEWFIELD  |Date      |    8|  ");
  EXPECT_EQ(last.cursorShape, kCursorHidden);
  EXPECT_EQ(last.Attr(kButtonsX + 2, 6), Console().colors.DialogButton);
  EXPECT_FALSE(FileExists(name));  // F10 leaves without writing
}

TEST_F(StructureEditorTest, SpaceOpensTheTypeListAndEscLeavesTheTypeAlone) {
  test::KeyScreens screens;
  std::string name;
  backend().PushKeys({kTab, kSpace, kEsc, kSpace});
  Type("l");  // "&Logical"
  backend().PushKey(kF10);
  EXPECT_EQ(StructureEditor(nullptr, &name, "Create"), 0);
  EXPECT_TRUE(screens[2].Shows("Character"));
  EXPECT_TRUE(screens[2].Shows("Memo"));
  EXPECT_EQ(Row(screens[3], 0), "  1|NEWFIELD  |Character |   10|  ");
  EXPECT_EQ(Row(screens.Last(), 0), "  1|NEWFIELD  |Logical   |    1|  ");
}

TEST_F(StructureEditorTest, AltDownCarriesTheFieldAndDeletingTheOnlyFieldLeavesANewOne) {
  OpenTable& t = People();
  test::KeyScreens screens;
  backend().PushKeys({kAltDown, kF8, kF8, kF8, kF10});
  EXPECT_EQ(StructureEditor(&t, nullptr, "Modify structure"), 0);
  EXPECT_EQ(Row(screens[0], 0), "  1|NAME\xB0\xB0\xB0\xB0\xB0\xB0|Character |   10|  ");
  EXPECT_EQ(Row(screens[1], 0), "  1|AGE       |Numeric   |    3| 0");
  EXPECT_EQ(Row(screens[1], 1), "  2|NAME\xB0\xB0\xB0\xB0\xB0\xB0|Character |   10|  ");
  EXPECT_EQ(screens[1].cursorY, 7);  // the cursor went with it
  EXPECT_EQ(Row(screens.Last(), 0), "  1|NEWFIELD\xB0\xB0|Character |   10|  ");
  EXPECT_EQ(screens.Last().Text(7, kNameX, 10), "          ");
  EXPECT_EQ(t.fieldCount, 3);  // nothing written
}

TEST_F(StructureEditorTest, EscMovesTheFocusToOkAndEnterThereAccepts) {
  OpenTable& t = People();
  const std::vector<uint8_t> before = test::ReadFileBytes(t.tablePath);
  backend().PushKeys({kF5});
  Type("ZIP");
  backend().PushKeys({kEsc, kEnter});
  EXPECT_EQ(StructureEditor(&t, nullptr, "Modify structure"), 1);
  EXPECT_EQ(test::ReadFileBytes(SiblingPath(t.tablePath, ".bak")), before);
  std::unique_ptr<OpenTable> n = OpenTableFile(t.tablePath, true);
  ASSERT_TRUE(n);
  EXPECT_EQ(n->fieldCount, 4);
  EXPECT_EQ(n->fields[3].Name(), "ZIP");
  ASSERT_EQ(ReadRecord(*n, 1), 1);
  EXPECT_EQ(n->recordBuffer[0], kDeletedMark);
}

TEST_F(StructureEditorTest, CtrlF4RestructuresAndOpensTheTableAgainInItsSlot) {
  People();
  Open(test::WriteTestTable(dir_.File("other.dbf"), {{"X", 'C', 1}}, {}));
  App().currentSlot = 0;
  backend().PushKeys({kF5});
  Type("ZIP");
  backend().PushKey(kCtrlEnter);
  HandleKey(kCtrlF4);
  EXPECT_EQ(backend().ScriptLeft(), 0u);
  ASSERT_EQ(App().lastSlot, 1);
  EXPECT_EQ(App().currentSlot, 0);
  EXPECT_EQ(App().slots[0]->fieldCount, 4);
  EXPECT_EQ(App().slots[0]->tablePath, dir_.File("people.dbf"));
  EXPECT_EQ(App().slots[1]->tablePath, dir_.File("other.dbf"));
}

TEST_F(StructureEditorTest, CuttingValuesAsksFirstWithCancelPreselected) {
  OpenTable& t = People();
  const std::vector<uint8_t> before = test::ReadFileBytes(t.tablePath);
  test::KeyScreens screens;
  // NAME C(10) -> C(2): "ANN" and "BOB" are cut.
  backend().PushKeys({kTab, kTab, kBackspace, kBackspace});
  Type("2");
  backend().PushKeys({kCtrlEnter, kEnter, kF10});
  EXPECT_EQ(StructureEditor(&t, nullptr, "Modify structure"), 0);
  EXPECT_EQ(backend().ScriptLeft(), 0u);
  bool asked = false;
  for (size_t i = 0; i < screens.size(); ++i)
    asked = asked || screens[i].Shows("2 values will be cut or lost (NAME: 2). Continue?");
  EXPECT_TRUE(asked);
  EXPECT_EQ(test::ReadFileBytes(t.tablePath), before);
  EXPECT_FALSE(FileExists(SiblingPath(t.tablePath, ".bak")));
}

TEST_F(StructureEditorTest, ADuplicateNameBlocksMovingAndAccepting) {
  OpenTable& t = People();
  test::KeyScreens screens;
  Type("AGE");
  backend().PushKeys({kDown, kCtrlEnter, kEnter, kF10});
  EXPECT_EQ(StructureEditor(&t, nullptr, "Modify structure"), 0);
  EXPECT_EQ(screens[3].cursorY, 6);  // Down did nothing
  bool told = false;
  for (size_t i = 0; i < screens.size(); ++i) told = told || screens[i].Shows("Field name AGE is used twice.");
  EXPECT_TRUE(told);
  EXPECT_FALSE(FileExists(SiblingPath(t.tablePath, ".bak")));
}

TEST_F(StructureEditorTest, SavedStructureLoadsBackWithAWideCharacterField) {
  test::KeyScreens screens;
  std::string name;
  // NEWFIELD C(300), saved with F2, then the list is emptied by F8 and loaded with F3.
  backend().PushKeys({kTab, kTab, kBackspace, kBackspace});
  Type("300");
  backend().PushKey(kF2);
  Type(dir_.File("layout"));
  backend().PushKeys({kEnter, kF5, kF8, kF8, kF3});
  Type(dir_.File("layout"));
  backend().PushKeys({kEnter, kF10});
  EXPECT_EQ(StructureEditor(nullptr, &name, "Create"), 0);
  EXPECT_EQ(backend().ScriptLeft(), 0u);
  EXPECT_EQ(Row(screens.Last(), 0), "  1|NEWFIELD\xB0\xB0|Character |  300|  ");
  EXPECT_EQ(screens.Last().Text(7, kNameX, 10), "          ");
  std::unique_ptr<OpenTable> saved = OpenTableFile(dir_.File("layout.dbf"), true);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->header.recordCount, 1u);
}

TEST_F(StructureEditorTest, OptimalWidthsShrinkCharacterFieldsToTheLongestTextButNotBelowTen) {
  OpenTable& t = Open(test::WriteTestTable(dir_.File("wide.dbf"), {{"LONG", 'C', 40}, {"SHORT", 'C', 30}, {"N", 'N', 5}},
                                           {{{"A TEXT OF 23 CHARACTERS", "AB", "1"}},
                                            {{"TWELVE CHARS", "", "2"}, true}}));
  test::KeyScreens screens;
  backend().PushKeys({0x3E00, kEnter, kF10});  // F4, "OK"
  EXPECT_EQ(StructureEditor(&t, nullptr, "Modify structure"), 0);
  EXPECT_EQ(backend().ScriptLeft(), 0u);
  EXPECT_TRUE(screens[1].Shows("Do you wish to set optimal width for Character fields?"));
  EXPECT_EQ(screens.Last().Text(6, kWidthX, 5), "   23");
  EXPECT_EQ(screens.Last().Text(7, kWidthX, 5), "   10");
  EXPECT_EQ(screens.Last().Text(8, kWidthX, 5), "    5");
}

TEST_F(StructureEditorTest, ALoadedFileWithoutTheFourFieldsChangesNothing) {
  test::WriteTestTable(dir_.File("plain.dbf"), {{"NAME", 'C', 10}}, {{{"X"}}});
  test::KeyScreens screens;
  std::string name;
  backend().PushKey(kF3);
  Type(dir_.File("plain"));
  backend().PushKeys({kEnter, kEnter, kF10});
  EXPECT_EQ(StructureEditor(nullptr, &name, "Create"), 0);
  bool told = false;
  for (size_t i = 0; i < screens.size(); ++i) told = told || screens[i].Shows("Incorrect structure of the DBF file.");
  EXPECT_TRUE(told);
  EXPECT_EQ(Row(screens.Last(), 0), "  1|NEWFIELD\xB0\xB0|Character |   10|  ");
}

}  // namespace
}  // namespace zelt
