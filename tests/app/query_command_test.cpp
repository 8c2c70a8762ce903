// Ctrl+Q: the "Expression" dialog runs a statement on the current table and lays the view
// out again; a refused statement shows a short message and leaves the view as it was.
#include <gtest/gtest.h>

#include "app/main_loop.h"
#include "browse/layout.h"
#include "browse/view_harness.h"
#include "console/keyboard.h"
#include "support/key_screens.h"
#include "table/records.h"

namespace zelt {
namespace {

constexpr KeyCode kCtrlQ = 0x1011, kEnter = 0x1C0D, kEsc = 0x011B;

class QueryCommandTest : public test::ViewTest {
 protected:
  OpenTable& People() {
    return Open(test::WriteTestTable(dir_.File("people.dbf"), {{"NAME", 'C', 10}, {"AGE", 'N', 3}, {"CITY", 'C', 8}},
                                     {{{"ANN", "31", "OSLO"}}, {{"BOB", "42", "RIGA"}}, {{"CY", "7", "KIEV"}}}));
  }
  void Statement(const std::string& text, std::initializer_list<KeyCode> after = {}) {
    for (char c : text) backend().PushKey(KeyCode(uint8_t(c)));
    backend().PushKey(kEnter);
    backend().PushKeys(after);
    HandleKey(kCtrlQ);
    EXPECT_EQ(backend().ScriptLeft(), 0u);
  }
};

TEST_F(QueryCommandTest, SelectReshapesTheView) {
  OpenTable& t = People();
  DrawAll();
  t.currentColumn = 2;
  Statement("SELECT AGE, NAME FROM X WHERE AGE>10 ORDER BY NAME DESC");
  EXPECT_EQ(ColumnCount(t), 2);
  EXPECT_EQ(t.currentColumn, 0);  // the third column is gone
  EXPECT_EQ(VisibleCount(t), 2);
  EXPECT_EQ(App().redrawFlags & kRedrawFrame, kRedrawFrame);
  Redraw();
  EXPECT_NE(Text(0, 2, 80).find("AGE"), std::string::npos);
  EXPECT_LT(Text(0, 2, 80).find("AGE"), Text(0, 2, 80).find("NAME"));
  EXPECT_NE(Text(0, 4, 80).find("BOB"), std::string::npos);  // descending by NAME
}

TEST_F(QueryCommandTest, ARefusedStatementSaysWhyAndChangesNothing) {
  OpenTable& t = People();
  test::KeyScreens screens;
  Statement("SELECT NAME", {kEnter});  // the message wants a key
  bool shown = false;
  for (int y = 0; y < 25; ++y) shown = shown || screens.Last().Text(y, 0, 80).find("FROM is missing") != std::string::npos;
  EXPECT_TRUE(shown);
  EXPECT_EQ(ColumnCount(t), 3);
  // Cancelled or empty: nothing runs and nothing is said.
  backend().PushKey(kEsc);
  HandleKey(kCtrlQ);
  backend().PushKey(kEnter);
  HandleKey(kCtrlQ);
  EXPECT_EQ(backend().ScriptLeft(), 0u);
  EXPECT_EQ(ColumnCount(t), 3);
}

}  // namespace
}  // namespace zelt
