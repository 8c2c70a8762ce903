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
#include "table/records.h"

namespace zelt {
namespace {

constexpr KeyCode kShiftF4 = 0x5700, kCtrlF2 = 0x5F00, kEnter = 0x1C0D, kEsc = 0x011B, kTab = 0x0F09,
                  kSpace = 0x3920, kDown = 0x5000;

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
    backend().PushKey(kSpace);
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
  Type("QTY*2.5");
  backend().PushKeys({kEnter, kTab});
  ChooseColumn(kOut);
  backend().PushKeys({kTab, kEnter});  // OK
  HandleKey(kShiftF4);
  EXPECT_EQ(ScriptLeft(), 0u);
  EXPECT_EQ(Column(kOut), (std::vector<std::string>{"    1.00", "    7.50", "    1.00", "    1.00"}));
  EXPECT_EQ(App().calculatorExpression, "QTY*2.5");

  // The next run starts with the expression and the target of the last.
  test::KeyScreens screens;
  backend().PushKey(kEsc);
  HandleKey(kShiftF4);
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

}  // namespace
}  // namespace zelt
