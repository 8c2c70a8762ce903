// The Calculator (Shift+F4), Fill, Sum (Ctrl+F2) and group dialogs run through their keys:
// what they show, what they store in the file, and the one message a walk gives.
#include <gtest/gtest.h>

#include "app/calc_commands.h"
#include "app/calc_report.h"
#include "app/main_loop.h"
#include "browse/view_harness.h"
#include "console/keyboard.h"
#include "support/key_screens.h"
#include "table/field_value.h"
#include "table/file_io.h"
#include "table/records.h"
#include "ui/dialog.h"

namespace zelt {
namespace {

constexpr KeyCode kShiftF4 = 0x5700, kCtrlF2 = 0x5F00, kEnter = 0x1C0D, kEsc = 0x011B, kTab = 0x0F09,
                  kSpace = 0x3920, kDown = 0x5000, kEnd = 0x4F00, kHome = 0x4700;

// Column positions of the test table.
enum : int { kName = 0, kPrice, kQty, kDay, kOut, kTiny };

class CalcDialogs : public test::ViewTest {
 protected:
  // NAME C(8), PRICE N(6,2), QTY N(3), DAY D(8), OUT N(8,2), TINY N(2); the third record deleted.
  OpenTable& Four(const std::string& name = "calc.dbf") {
    return Open(test::WriteTestTable(dir_.File(name),
                                     {{"NAME", 'C', 8}, {"PRICE", 'N', 6, 2}, {"QTY", 'N', 3}, {"DAY", 'D', 8},
                                      {"OUT", 'N', 8, 2}, {"TINY", 'N', 2}},
                                     {{{"PEN", " 12.50", "  2", "20021231", "    1.00", " 9"}},
                                      {{"INK", "  0.00", "  3", "20030101", "    1.00", " 9"}},
                                      {{"CUP", "  1.25", "  4", "20030102", "    1.00", " 9"}, true},
                                      {{"BOX", "  0.50", "  5", "20030103", "    1.00", " 9"}}}));
  }
  void Type(const std::string& text) {
    for (char c : text) backend().PushKey(KeyCode(uint8_t(c)));
  }
  // The drop-down (focused) opened and its entry `position` chosen.
  void ChooseColumn(int position) {
    backend().PushKeys({kSpace, kHome});
    for (int k = 0; k < position; ++k) backend().PushKey(kDown);
    backend().PushKey(kEnter);
  }
  // Field `field` of every record in file order, as stored.
  std::vector<std::string> Column(int field) {
    OpenTable& t = *CurrentTable();
    std::vector<std::string> values;
    for (int32_t row = 0; row < VisibleCount(t); ++row) {
      EXPECT_TRUE(ReadRecord(t, row));
      values.push_back(std::string(reinterpret_cast<const char*>(t.recordBuffer.data()) + t.fields[size_t(field)].Offset(),
                                   t.fields[size_t(field)].width));
    }
    return values;
  }
  size_t ScriptLeft() { return backend().ScriptLeft(); }
};

TEST_F(CalcDialogs, CalculatorShowsTheValueOrError) {
  Four();
  struct Case {
    const char* expression;
    const char* shown;
  };
  const Case cases[] = {
      {"PRICE*2", "25.000000"},   {"QTY+PRICE", "14.500000"}, {"1/0", "Error"},
      {"SQRT(-1)", "Error"},      {"LOG(0)", "Error"},        {"10^999", "Error"},
      {"PRICE*", "Error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    App().calculatorExpression.clear();
    test::KeyScreens screens;
    Type(c.expression);
    backend().PushKeys({kEnter, kEsc});  // Enter only recalculates: OK is no default button
    HandleKey(kShiftF4);
    EXPECT_EQ(ScriptLeft(), 0u);
    const test::WaitScreen& s = screens.Last();
    EXPECT_NE(s.Text(8, 0, 80).find("Calculator"), std::string::npos);
    EXPECT_EQ(s.Text(12, 6, 12), (c.shown + std::string(12, ' ')).substr(0, 12));
    EXPECT_EQ(App().calculatorExpression, "");  // remembered only on OK
  }
  EXPECT_EQ(Column(kOut)[0], "    1.00");
}

TEST_F(CalcDialogs, CalculatorStoresInTheChosenFieldOfTheCurrentRecord) {
  OpenTable& t = Four();
  t.currentRow = 1;
  const std::string history = home_.File("zelt.hst");
  DialogHooks().historyPath = history;
  Type("QTY*2.5");
  backend().PushKeys({kEnter, kTab});
  ChooseColumn(kOut);
  backend().PushKeys({kTab, kEnter});  // OK
  HandleKey(kShiftF4);
  EXPECT_EQ(ScriptLeft(), 0u);
  EXPECT_EQ(Column(kOut), (std::vector<std::string>{"    1.00", "    7.50", "    1.00", "    1.00"}));
  EXPECT_EQ(App().calculatorExpression, "QTY*2.5");
  // The history keeps the expression, not the result shown under it.
  EXPECT_EQ(test::ReadFileText(history), "[Calc]\r\nItem00=QTY*2.5\r\n");

  // The next run starts with the expression and the target of the last.
  test::KeyScreens screens;
  backend().PushKey(kEsc);
  HandleKey(kShiftF4);
  DialogHooks().historyPath.clear();
  EXPECT_EQ(screens.First().Text(10, 6, 7), "QTY*2.5");
  EXPECT_EQ(screens.First().Text(14, 6, 3), "OUT");
}

TEST_F(CalcDialogs, CalculatorWritesNothingItCannotStore) {
  struct Case {
    const char* what;
    int target;
    const char* expression;
    bool message;  // "does not fit" (else OK stays disabled, so Tab goes on to Cancel)
    bool readOnly = false;
  };
  const Case cases[] = {
      {"a date target", kDay, "1", false},
      {"an expression in error", kOut, "1/0", false},
      {"a value wider than the field", kTiny, "PRICE*100", true},
      {"a read-only run", kOut, "5", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Four(std::string(c.what) + ".dbf");
    App().readOnlySwitch = c.readOnly ? 1 : 0;
    test::KeyScreens screens;
    Type(c.expression);
    backend().PushKeys({kEnter, kTab});
    ChooseColumn(c.target);
    backend().PushKeys({kTab, kEnter});
    if (c.message) backend().PushKey(kEnter);
    HandleKey(kShiftF4);
    EXPECT_EQ(ScriptLeft(), 0u);
    EXPECT_EQ(screens.Last().Shows("The result does not fit the field."), c.message);
    EXPECT_EQ(Column(kDay)[0], "20021231");
    EXPECT_EQ(Column(kOut)[0], "    1.00");
    EXPECT_EQ(Column(kTiny)[0], " 9");
  }
}

TEST_F(CalcDialogs, CalculatorTargetsExcludeMemoLikeFields) {
  struct Case {
    int target;
    bool stored;
  };
  const Case cases[] = {{1, false}, {2, false}, {3, true}};  // B of width 10, G, N
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    OpenTable& t = Open(test::WriteTestTable(dir_.File(std::to_string(c.target) + ".dbf"),
                                             {{"QTY", 'N', 3}, {"PIC", 'B', 10}, {"OLE", 'G', 10}, {"OUT", 'N', 5}},
                                             {{{"  4", "         1", "         2", "    1"}}}, 0x8B));
    Type("QTY*2");
    backend().PushKeys({kEnter, kTab});
    ChooseColumn(c.target);
    backend().PushKeys({kTab, kEnter});  // OK when it is enabled, else Cancel
    HandleKey(kShiftF4);
    EXPECT_EQ(ScriptLeft(), 0u);
    ASSERT_TRUE(ReadRecord(t, 0));
    const std::string record(reinterpret_cast<const char*>(t.recordBuffer.data()), 1 + 3 + 10 + 10 + 5);
    EXPECT_EQ(record, std::string("   4         1         2") + (c.stored ? "    8" : "    1"));
  }
}

// Fill with the settings of the last run preset, confirmed with Enter (OK is the default).
class FillDialog : public CalcDialogs {
 protected:
  void Preset(const char* expression, int column, int records = 0, const char* list = "") {
    AppState& app = App();
    app.fillExpression = expression;
    app.fillColumn = column;
    app.fillRecords = records;
    app.fillList = list;
  }
  void Progression(bool geometrical, double step, double maximum) {
    AppState& app = App();
    app.fillProgression = 1;
    app.fillGeometrical = geometrical;
    app.fillStep = step;
    app.fillMaximum = maximum;
  }
  void Run(std::initializer_list<KeyCode> keys = {kEnter}) {
    backend().PushKeys(keys);
    FillCommand(*CurrentTable());
    EXPECT_EQ(ScriptLeft(), 0u);
  }
};

TEST_F(FillDialog, ProgressionsStopBeforeTheMaximumAndFollowTheViewOrder) {
  struct Case {
    const char* what;
    bool geometrical, reverse;
    double step, maximum;
    std::vector<std::string> out;  // in file order
  };
  const Case cases[] = {
      {"arithmetical up to 22", false, false, 5, 22, {"   10.00", "   15.00", "   20.00", "    1.00"}},
      {"geometrical", false, false, 2, 0, {"   10.00", "   12.00", "   14.00", "   16.00"}},
      {"geometrical times 3", true, false, 3, 100, {"   10.00", "   30.00", "   90.00", "    1.00"}},
      {"reverse view order", false, true, 1, 0, {"   13.00", "   12.00", "   11.00", "   10.00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenTable& t = Four(std::string(c.what) + ".dbf");
    t.reverseOrder = c.reverse ? 1 : 0;
    Preset("10", kOut);
    Progression(c.geometrical, c.step, c.maximum);
    Run();
    t.reverseOrder = 0;
    EXPECT_EQ(Column(kOut), c.out);
  }
}

TEST_F(FillDialog, ShowsItsSettingsAndTheSelectionAsTheList) {
  Four();
  Preset("QTY*2", kOut);
  Progression(false, 2.5, 100);
  App().selectionList = {1, 3};
  test::KeyScreens screens;
  Run();
  const test::WaitScreen& s = screens.First();
  EXPECT_EQ(s.Text(8, 6, 5), "QTY*2");
  EXPECT_EQ(s.Text(11, 7, 13), "(\x07) Following");
  EXPECT_EQ(s.Text(11, 21, 4), "2,4 ");
  EXPECT_EQ(s.Text(14, 6, 4), "OUT ");
  EXPECT_EQ(s.Text(16, 6, 20), "[x] Advanced options");
  EXPECT_EQ(s.Text(14, 64, 4), "2.5 ");
  EXPECT_EQ(s.Text(15, 64, 4), "100 ");
  // QTY*2 = 6 on the second record, then 8.5 (the progression) on the fourth.
  EXPECT_EQ(Column(kOut), (std::vector<std::string>{"    1.00", "    6.00", "    1.00", "    8.50"}));
}

TEST_F(FillDialog, StepAndMaximumComeBackAsTheyWereRead) {
  Four();
  Progression(false, 0.0000005, -12.25);
  test::KeyScreens screens;
  Run({kEsc});
  EXPECT_EQ(screens.First().Text(14, 64, 10), "0.0000005 ");
  EXPECT_EQ(screens.First().Text(15, 64, 10), "-12.25    ");
}

TEST_F(FillDialog, RecordListsAreClampedToTheView) {
  struct Case {
    const char* list;
    std::vector<std::string> out;
  };
  const Case cases[] = {
      {"3-2000000000", {"    1.00", "    1.00", "    7.00", "    7.00"}},
      {"99999999999999999999", {"    1.00", "    1.00", "    1.00", "    1.00"}},
      {"4,1", {"    7.00", "    1.00", "    1.00", "    7.00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    Four(std::to_string(&c - cases) + ".dbf");
    Preset("7", kOut, 1, c.list);
    Run();
    EXPECT_EQ(Column(kOut), c.out);
    EXPECT_EQ(App().fillList, c.list);  // the user's text is kept whole
  }
}

TEST_F(FillDialog, BlanksAndRefusalsAreReportedOnceAtTheEnd) {
  struct Case {
    const char* what;
    const char* expression;
    int column;
    const char* message;
    std::vector<std::string> out;
  };
  const Case cases[] = {
      {"a quotient by zero", "QTY/PRICE", kOut, "1 record was left blank: the expression gave no value.",
       {"    0.16", "        ", "    3.20", "   10.00"}},
      {"values too wide", "PRICE*100", kTiny, "2 values did not fit the field and the old contents were kept.",
       {" 9", " 0", " 9", "50"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Four(std::string(c.what) + ".dbf");
    Preset(c.expression, c.column);
    test::KeyScreens screens;
    Run({kEnter, kEnter});  // OK, then the message
    EXPECT_EQ(screens.size(), 2u);
    EXPECT_TRUE(screens.Last().Shows(c.message));
    EXPECT_EQ(Column(c.column), c.out);
  }
}

TEST_F(FillDialog, AStepThatIsNoNumberFillsNothing) {
  Four();
  Preset("10", kOut);
  Progression(false, 1, 0);
  test::KeyScreens screens;
  // Tab past All, Following (its list is disabled), the field, Advanced and the two radios.
  backend().PushKeys({kTab, kTab, kTab, kTab, kTab, kTab, kTab});
  Type("1-2");
  Run({kEnter, kEnter});
  EXPECT_TRUE(screens.Last().Shows("The step is not a number."));
  EXPECT_EQ(Column(kOut)[0], "    1.00");
}

// A disk that takes no more bytes: the first write fails, the message names its record and
// the file keeps every byte.
TEST_F(FillDialog, AFailedWriteIsReportedWithTheRecordReached) {
  struct Case {
    const char* what;
    bool calculator;
    const char* message;
  };
  const Case cases[] = {
      {"fill", false, "Cannot write record 1."},
      {"calculator", true, "Cannot write record 3."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenTable& t = Four(std::string(c.what) + ".dbf");
    const std::vector<uint8_t> before = test::ReadFileBytes(dir_.File(std::string(c.what) + ".dbf"));
    test::KeyScreens screens;
    FileFault fault;
    fault.writeBytesLeft = 0;
    fault.error = ENOSPC;
    SetFileFault(fault);
    if (c.calculator) {
      t.currentRow = 2;
      App().calculatorColumn = kOut;
      Type("7");
      backend().PushKeys({kEnter, kTab, kTab, kEnter, kEnter});  // recalculate, OK, the message
      HandleKey(kShiftF4);
      EXPECT_EQ(ScriptLeft(), 0u);
    } else {
      Preset("7", kOut);
      Run({kEnter, kEnter});
    }
    ClearFileFault();
    EXPECT_TRUE(screens.Last().Shows(c.message));
    EXPECT_EQ(test::ReadFileBytes(dir_.File(std::string(c.what) + ".dbf")), before);
  }
}

TEST_F(CalcDialogs, SumShowsTheThreeTotals) {
  struct Case {
    const char* what;
    std::vector<int32_t> selection;
    const char* all;
    const char* live;
    const char* deleted;
  };
  const Case cases[] = {
      {"the whole view", {}, "14.000000", "10.000000", "4.000000"},
      {"the selected records", {0, 2}, "6.000000", "2.000000", "4.000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenTable& t = Four(std::string(c.what) + ".dbf");
    t.currentColumn = kQty;
    App().selectionList = c.selection;
    test::KeyScreens screens;
    backend().PushKey(kEsc);
    HandleKey(kCtrlF2);
    const test::WaitScreen& s = screens.Last();
    EXPECT_NE(s.Text(8, 0, 80).find("Sum"), std::string::npos);
    EXPECT_EQ(s.Text(10, 18, 12), " All records");
    auto line = [&](int y) {
      std::string text = s.Text(y, 43, 18);
      return text.substr(0, text.find(' '));
    };
    EXPECT_EQ(line(10), c.all);
    EXPECT_EQ(line(11), c.live);
    EXPECT_EQ(line(12), c.deleted);
  }
}

TEST_F(CalcDialogs, SumLinesHoldTheirWholeNumbers) {
  Open(test::WriteTestTable(dir_.File("wide.dbf"), {{"BIG", 'N', 20}},
                            {{{"99999999999999999999"}}, {{"99999999999999999999"}}}));
  test::KeyScreens screens;
  backend().PushKeys({kEnd, kEsc});
  HandleKey(kCtrlF2);
  // "199999999999999999998.000000" is longer than the line: its end shows after End.
  EXPECT_EQ(screens.First().Text(10, 43, 18), "199999999999999999");
  EXPECT_NE(screens.Last().Text(10, 43, 18).find("998.000000"), std::string::npos);
}

TEST_F(CalcDialogs, SumOfATextColumnIsRefused) {
  Four();
  test::KeyScreens screens;
  backend().PushKey(kEnter);
  HandleKey(kCtrlF2);
  EXPECT_EQ(ScriptLeft(), 0u);
  EXPECT_TRUE(screens.Last().Shows("It's not numeric field."));
}

TEST_F(CalcDialogs, GroupCommandsSetTheMarksOfAllOrOfTheListedRecords) {
  OpenTable& t = Four();
  auto marks = [&] {
    std::string m;
    for (int32_t row = 0; row < VisibleCount(t); ++row) {
      EXPECT_TRUE(ReadMark(t, row));
      m += char(t.deletionByte);
    }
    return m;
  };
  GroupAllInverse(t);
  EXPECT_EQ(marks(), "** *");
  GroupAllRecall(t);
  EXPECT_EQ(marks(), "    ");

  // The selection 2-4 becomes the list; the action comes preset from the menu entry.
  App().selectionList = {1, 2, 3};
  test::KeyScreens screens;
  backend().PushKey(kEnter);
  GroupDelete(t);
  EXPECT_EQ(ScriptLeft(), 0u);
  EXPECT_EQ(screens.First().Text(10, 19, 4), "2-4 ");
  EXPECT_EQ(screens.First().Text(12, 21, 10), "(\x07) Delete");
  EXPECT_EQ(marks(), " ***");

  // A list past the end of the view walks the view only.
  App().selectionList.clear();
  App().groupList = "1-2000000000";
  backend().PushKey(kEnter);
  GroupInverse(t);
  EXPECT_EQ(marks(), "*   ");
  GroupAllDelete(t);
  EXPECT_EQ(marks(), "****");

  // The line takes both separators the list walk reads.
  App().groupList.clear();
  for (char c : std::string("1;3,4")) backend().PushKey(KeyCode(uint8_t(c)));
  backend().PushKey(kEnter);
  GroupRecall(t);
  EXPECT_EQ(ScriptLeft(), 0u);
  EXPECT_EQ(App().groupList, "1;3,4");
  EXPECT_EQ(marks(), " *  ");
}

}  // namespace
}  // namespace zelt
