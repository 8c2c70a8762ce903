// The Field info window (Shift+F2): its rows, alias editing kept by Enter and dropped by
// Esc, the code page of stored aliases, and the structure listings of F2-F9 with the
// question before a table listing replaces a file and the refusal to write over an open table.
#include <gtest/gtest.h>

#include <fstream>

#include "app/field_info.h"
#include "app/main_loop.h"
#include "browse/view_harness.h"
#include "console/keyboard.h"
#include "support/key_screens.h"

namespace zelt {
namespace {

constexpr KeyCode kShiftF2 = 0x5500, kEnter = 0x1C0D, kEsc = 0x011B, kDown = 0x5000, kF5 = 0x3F00, kF7 = 0x4100,
                  kF12 = 0x8600;

using test::ReadFileText;

class FieldInfo : public test::ViewTest {
 protected:
  OpenTable& Priced() {
    return Open(test::WriteTestTable(dir_.File("priced.dbf"), {{"NAME", 'C', 10}, {"PRICE", 'N', 8, 2}},
                                     {{{"ANN", "1.50"}}}));
  }
  void Type(const std::string& text) {
    for (char c : text) backend().PushKey(KeyCode(uint8_t(c)));
  }
  bool Shown(const test::KeyScreens& screens, const std::string& text) {
    for (size_t i = 0; i < screens.size(); ++i)
      for (int y = 0; y < 25; ++y)
        if (screens[i].Text(y, 0, 80).find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(FieldInfo, ShowsOneRowPerFieldAndEscChangesNothing) {
  OpenTable& t = Priced();
  test::KeyScreens screens;
  backend().PushKeys({kDown});
  Type("Cost");
  backend().PushKey(kEsc);
  HandleKey(kShiftF2);
  EXPECT_EQ(backend().ScriptLeft(), 0u);
  const test::WaitScreen& s = screens.First();
  EXPECT_EQ(s.Text(4, 6, 41), "  # Name       Type       Width Dec Alias");
  EXPECT_EQ(s.Text(6, 6, 35), "  1 NAME       Character     10    ");
  EXPECT_EQ(s.Text(7, 6, 35), "  2 PRICE      Numeric        8   2");
  EXPECT_NE(s.Text(3, 0, 80).find("Field info"), std::string::npos);
  EXPECT_EQ(t.aliases[1][0], '\0');
  EXPECT_FALSE(std::ifstream(dir_.File("priced.hdr")).good());
}

TEST_F(FieldInfo, EnterKeepsTheTypedAliasAndSavesIt) {
  OpenTable& t = Priced();
  backend().PushKeys({kDown});
  Type("Cost");
  backend().PushKey(kEnter);
  HandleKey(kShiftF2);
  EXPECT_EQ(std::string(t.aliases[1].data()), "Cost");
  EXPECT_EQ(t.aliases[0][0], '\0');
  EXPECT_NE(ReadFileText(dir_.File("priced.hdr")).find("Cost"), std::string::npos);
}

TEST_F(FieldInfo, AliasesAreStoredInTheTitlesCodePage) {
  OpenTable& t = Priced();
  App().headerAnsi = 1;
  Type("\x8F");  // OEM capital Pe, stored as ANSI 0xCF
  backend().PushKey(kEnter);
  HandleKey(kShiftF2);
  EXPECT_EQ(uint8_t(t.aliases[0][0]), 0xCF);
  // F12 in the window flips the code page the typed aliases are stored in; Esc undoes it.
  backend().PushKeys({kF12, kEsc});
  HandleKey(kShiftF2);
  EXPECT_EQ(App().headerAnsi, 1);
}

TEST_F(FieldInfo, F5AppendsTheSqlListing) {
  OpenTable& t = Priced();
  const std::string out = dir_.File("list");
  backend().PushKeys({kF5});
  Type(out);
  backend().PushKeys({kEnter, kF5});
  Type(out);
  backend().PushKeys({kEnter, kEsc});
  HandleKey(kShiftF2);
  EXPECT_EQ(backend().ScriptLeft(), 0u);
  const std::string once = "CREATE TABLE \"" + t.tablePath +
                           "\" (\r\n\tNAME        Character(10),\r\n\tPRICE       Numeric(8,2)\r\n\t);\r\n\r\n";
  EXPECT_EQ(ReadFileText(out + ".sql"), once + once);
}

TEST_F(FieldInfo, TheTableListingAsksBeforeReplacingAndNeverWritesOverAnOpenTable) {
  OpenTable& t = Priced();
  const std::string before = ReadFileText(t.tablePath);
  const std::string other = dir_.File("other.dbf");
  std::ofstream(other) << "keep";
  test::KeyScreens screens;
  // The prompt starts with ".dbf": the names are typed without it. Over a file: Esc on the
  // question keeps it; over the open table: OK, then the message.
  backend().PushKeys({kF7});
  Type(dir_.File("other"));
  backend().PushKeys({kEnter, kEsc, kF7});
  Type(dir_.File("priced"));
  backend().PushKeys({kEnter, kEnter, kEnter, kEsc});
  HandleKey(kShiftF2);
  EXPECT_EQ(backend().ScriptLeft(), 0u);
  EXPECT_EQ(ReadFileText(other), "keep");
  EXPECT_EQ(ReadFileText(t.tablePath), before);
  EXPECT_TRUE(Shown(screens, "Do you wish to overwrite the existing file?"));
  EXPECT_TRUE(Shown(screens, "Cannot open file"));
  // Accepted, the file is replaced by the structure-extended table: one record per field.
  backend().PushKeys({kF7});
  Type(dir_.File("other"));
  backend().PushKeys({kEnter, kEnter, kEsc});
  HandleKey(kShiftF2);
  const std::string listing = ReadFileText(other);
  ASSERT_EQ(listing.size(), 193u + 2 * 50 + 1);
  EXPECT_EQ(listing.substr(193, 11), " NAME      ");
}

}  // namespace
}  // namespace zelt
