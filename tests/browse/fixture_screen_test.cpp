// Tables written by other programs, shown in the grid: each value where its column puts it,
// in the form the field type gives it (memo marks, binary integers and currency, binary
// date-times, dates in the configured order).
#include "app/view_commands.h"
#include "browse/movement.h"
#include "browse/view_harness.h"
#include "table/table_file.h"

namespace zelt {
namespace {

class FixtureScreen : public test::ViewTest {
 protected:
  OpenTable& OpenFixture(const std::string& name) {
    OpenTable& t = Open(test::CopyFixture(dir_, "fixtures/" + name));
    ApplyOptions(App().currentSlot);
    DrawAll();
    return t;
  }
  // Scrolls the grid so that the named field is the first scrolling column.
  void ShowFrom(OpenTable& t, const char* field) {
    t.currentColumn = t.leftColumn = FieldIndexByName(t, field);
    ASSERT_GE(t.currentColumn, 0) << field;
    App().redrawFlags |= kRedrawView;
    Redraw();
  }
  std::string Row(int y) { return test::RowText(y, 1, 78); }
};

TEST_F(FixtureScreen, DBaseIIIWithMemo) {
  OpenFixture("dbase_83.dbf");
  EXPECT_EQ(Row(2).substr(0, 42), "* ID                  CATCOUNT            ");
  EXPECT_EQ(Row(4).substr(0, 42), " \xB3                 87\xB3                  2\xB3");
  EXPECT_EQ(Row(5).substr(0, 22), " \xB3                 26\xB3");
  OpenTable& t = *CurrentTable();
  ShowFrom(t, "PRICE");
  // PRICE N(13,2), COST N(13,2), DESC memo, WEIGHT N(13,2), TAXABLE and ACTIVE logical.
  EXPECT_EQ(Row(2).substr(0, 69), "* PRICE         COST          DESC       WEIGHT        TAXABLE ACTIVE");
  EXPECT_EQ(Row(4).substr(2, 28), "         0.00\xB3         0.00\xB3");
  EXPECT_EQ(Row(4).substr(30, 25), "Full memo \xB3         5.51\xB3");
  EXPECT_EQ(Row(4).substr(55, 15), "T      \xB3T     \xB3");
}

TEST_F(FixtureScreen, VisualFoxProWithBinaryMemoPointersAndDateTimes) {
  OpenFixture("dbase_30.dbf");
  EXPECT_EQ(Row(2).substr(0, 40), "* ACCESSNO        ACQVALUE     APPNOTES ");
  // ACQVALUE holds blanks, which other readers take for null: it shows blank.
  EXPECT_EQ(Row(4).substr(0, 41), " \xB3" "1999.1         \xB3            \xB3" "Empty memo");
  OpenTable& t = *CurrentTable();
  ShowFrom(t, "UPDATED");
  EXPECT_EQ(Row(2).substr(2, 7), "UPDATED");
  // Stored as 17:13:04.999 by its writer: the moment is 17:13:05.
  EXPECT_EQ(Row(4).substr(2, 20), "04.20.2006 17:13:05\xB3");
  EXPECT_EQ(Row(5).substr(2, 19), "04.20.2006 17:12:52");
}

TEST_F(FixtureScreen, IntegerAndCurrencyFields) {
  OpenFixture("dbase_31.dbf");
  EXPECT_EQ(Row(2).substr(0, 25), "* PRODUCTID   PRODUCTNAM ");
  EXPECT_EQ(Row(4).substr(0, 19), " \xB3          1\xB3" "Chai ");
  EXPECT_EQ(Row(6).substr(0, 27), " \xB3          3\xB3" "Aniseed Syrup");
  OpenTable& t = *CurrentTable();
  ShowFrom(t, "UNITPRICE");
  EXPECT_EQ(Row(2).substr(2, 9), "UNITPRICE");
  EXPECT_EQ(Row(4).substr(2, 25), "                 18.0000\xB3");
  EXPECT_EQ(Row(4).substr(27, 12), "         39\xB3");
}

TEST_F(FixtureScreen, DBaseIVWithMemoFloatAndDates) {
  OpenFixture("dbase_8b.dbf");
  EXPECT_EQ(Row(4).substr(0, 6), " \xB3One ");
  OpenTable& t = *CurrentTable();
  NextColumn(t);  // CHARACTER is 100 wide: the grid scrolls to NUMERICAL
  Redraw();
  EXPECT_EQ(Row(2).substr(0, 67), "* NUMERICAL            DATE       LOGICAL FLOAT                MEMO");
  EXPECT_EQ(Row(4).substr(0, 74),
            " \xB3                1.00\xB3" "01.01.1970\xB3Y      \xB3" "1.234567890123460021\xB3" "Full memo \xB3");
  EXPECT_EQ(Row(5).substr(23, 10), "12.31.1970");
}

TEST_F(FixtureScreen, CyrillicAnsiTableIsShownThroughTheOemTranslation) {
  OpenTable& t = OpenFixture("cp1251.dbf");  // code-page mark 0xC9
  EXPECT_EQ(t.ansiText, 1);
  // "амбулаторно" in the screen's code page 866.
  EXPECT_EQ(Row(4).substr(0, 18), " \xB3   1\xB3\xA0\xAC\xA1\xE3\xAB\xA0\xE2\xAE\xE0\xAD\xAE");
  // F12 shows the stored bytes untranslated (code page 1251 read as 866).
  ToggleTableText(t);
  Redraw();
  EXPECT_EQ(Row(4).substr(7, 3), "\xE0\xEC\xE1");
}

}  // namespace
}  // namespace zelt
