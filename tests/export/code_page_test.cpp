// Code pages: the built-in OEM/ANSI tables, configured translation hooks, guessing the code
// page of a text, and the list of code-table files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iconv.h>
#include <string>

#include "export/code_page.h"
#include "support/temp_dir.h"

namespace zelt {
namespace {

TEST(BuiltInTables, AnsiBackToOemIsTheIdentityForEveryByte) {
  for (int b = 0; b < 256; ++b) {
    uint8_t byte = uint8_t(b);
    EXPECT_EQ(AnsiToOemByte(OemToAnsiByte(byte)), byte) << b;
    EXPECT_EQ(OemToAnsiByte(AnsiToOemByte(byte)), byte) << b;
    if (b < 0x80) {
      EXPECT_EQ(OemToAnsiByte(byte), byte);
      EXPECT_EQ(AnsiToOemByte(byte), byte);
    }
  }
  struct Pair {
    uint8_t oem, ansi;
  } pairs[] = {{0x80, 0xC0}, {0xB3, 0x83}, {0xAF, 0xEF}, {0xB0, 0x80}, {0xDF, 0xAF},
               {0xE0, 0xF0}, {0xEF, 0xFF}, {0xF0, 0xB0}, {0xFF, 0xBF}};
  for (const Pair& p : pairs) {
    EXPECT_EQ(OemToAnsiByte(p.oem), p.ansi) << int(p.oem);
    EXPECT_EQ(AnsiToOemByte(p.ansi), p.oem) << int(p.ansi);
  }
}

TEST(BuiltInTables, InPlaceAndWholeTexts) {
  std::string text = "Abc \x80\xB3\xFF";
  std::string ansi = OemToAnsi(text);
  EXPECT_EQ(ansi, "Abc \xC0\x83\xBF");
  EXPECT_EQ(AnsiToOem(ansi), text);
  auto* p = reinterpret_cast<uint8_t*>(text.data());
  OemToAnsi(p, p, text.size());
  EXPECT_EQ(text, ansi);
}

// The 64 Cyrillic letters of code page 866 land on the same letters of code page 1251.
std::string Decode(const char* codePage, uint8_t byte) {
  iconv_t cd = iconv_open("UTF-8", codePage);
  if (cd == iconv_t(-1)) return "";
  char in[1] = {char(byte)};
  char out[8] = {};
  char* inp = in;
  char* outp = out;
  size_t inLeft = 1, outLeft = sizeof out;
  size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
  iconv_close(cd);
  return r == size_t(-1) ? "" : std::string(out, sizeof out - outLeft);
}

TEST(BuiltInTables, CyrillicLettersKeepTheirMeaning) {
  if (Decode("CP866", 0x80).empty() || Decode("CP1251", 0xC0).empty()) GTEST_SKIP() << "no iconv tables";
  int letters = 0;
  for (int b = 0x80; b < 0x100; ++b) {
    bool cyrillicLetter = b < 0xB0 || (b >= 0xE0 && b < 0xF0);
    if (!cyrillicLetter) continue;
    EXPECT_EQ(Decode("CP866", uint8_t(b)), Decode("CP1251", OemToAnsiByte(uint8_t(b)))) << b;
    ++letters;
  }
  EXPECT_EQ(letters, 64);
}

TEST(TranslationHooks, ConfiguredTablesReplaceTheBuiltInOnes) {
  OpenTable table;
  std::string toAnsi(128, 'A'), toOem(128, 'O');
  toOem[0x05] = 'x';  // byte 0x85
  EXPECT_FALSE(InstallTranslationHooks(table, toAnsi, toOem.substr(0, 127)));
  EXPECT_FALSE(table.readTranslate);
  uint8_t text[] = {'a', 0x85, 0xC0, 0x7F};
  TranslateFromTable(table, text, sizeof text);  // built-in: ANSI 0xC0 -> OEM 0x80
  EXPECT_EQ(text[2], 0x80);
  ASSERT_TRUE(InstallTranslationHooks(table, toAnsi, toOem));
  uint8_t again[] = {'a', 0x85, 0xC0, 0x7F};
  TranslateFromTable(table, again, sizeof again);
  EXPECT_EQ(std::string(again, again + 4), "axO\x7F");
  uint8_t out[] = {0xFF, 'z'};
  TranslateToTable(table, out, sizeof out);
  EXPECT_EQ(std::string(out, out + 2), "Az");
}

TEST(GuessCodePage, CountsVowelsOfEachCodePage) {
  struct Case {
    const char* what;
    std::string bytes;
    int expected;
  } cases[] = {
      {"ANSI \"Мама ела\"", "\xCC\xE0\xEC\xE0 \xE5\xEB\xE0", 1},
      {"OEM \"Мама ела\"", "\x8C\xA0\xAC\xA0 \xA5\xAB\xA0", -1},
      {"one of each", "\xC0\x80", 0},
      {"Latin only", "Hello", 0},
      {"empty", "", 0},
      {"OEM capital vowels", "\x80\x8E\x85\x93", -1},
      {"ANSI u", "\xF3", 1},
      {"OEM u", "\xE3", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(GuessCodePage(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size()), c.expected);
  }
}

TEST(CodeTables, TitlesOfTblFiles) {
  test::TempDir home;
  std::string dir = home.File("tbl");
  std::filesystem::create_directory(dir);
  std::string padded = "Russian KOI-8" + std::string(115, ' ') + "mapping bytes follow";
  test::WriteFileBytes(dir + "/koi8.tbl", std::vector<uint8_t>(padded.begin(), padded.end()));
  test::WriteFileBytes(dir + "/SHORT.TBL", {'S', 'h', 'o', 'r', 't', ' ', ' '});
  test::WriteFileBytes(dir + "/blank.tbl", std::vector<uint8_t>(200, ' '));
  test::WriteFileBytes(dir + "/notes.txt", {'n', 'o'});
  std::filesystem::create_directory(dir + "/sub.tbl");

  std::vector<std::string> expected{"&Default", "Short", " ", "Russian KOI-8"};  // SHORT, blank, koi8
  EXPECT_EQ(ListCodeTablesIn(dir), expected);
  EXPECT_EQ(ListCodeTablesIn(home.File("no-such-directory")), std::vector<std::string>{"&Default"});
}

}  // namespace
}  // namespace zelt
