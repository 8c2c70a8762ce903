// The code pages of an opened table: header marks, .cpg files, the option for unmarked tables,
// the guess from the text, and UTF-8 tables shown through a DOS page.
#include <gtest/gtest.h>

#include <string>

#include "export/code_page.h"
#include "export/table_code_page.h"
#include "support/browse_tables.h"
#include "support/temp_dir.h"
#include "table/table_file.h"

namespace zelt {
namespace {

struct Decided {
  int oemPage, ansiPage, ansiText, utf8Text;
};

class TableCodePage : public ::testing::Test {
 protected:
  Decided Decide(const std::vector<std::string>& texts, uint8_t mark = 0, const char* cpg = nullptr,
                 int oemAnsi = 0, int unmarkedPage = 0) {
    std::string path = dir_.File("t" + std::to_string(n_++) + ".dbf");
    std::vector<test::TestRecord> records;
    for (const std::string& t : texts) records.push_back({{t}});
    test::WriteTestTable(path, {{"TEXT", 'C', 30}}, records, 0x03, mark);
    if (cpg) {
      std::string cpgPath = path.substr(0, path.size() - 4) + ".cpg";
      test::WriteFileBytes(cpgPath, std::vector<uint8_t>(cpg, cpg + std::char_traits<char>::length(cpg)));
    }
    table_ = OpenTableFile(path);
    EXPECT_TRUE(table_);
    if (!table_) return {};
    DecideCodePages(*table_, oemAnsi, unmarkedPage);
    const CodePagePair& pair = PairOf(*table_);
    return {pair.oemPage, pair.ansiPage, table_->ansiText, table_->utf8Text};
  }
  test::TempDir dir_;
  int n_ = 0;
  std::unique_ptr<OpenTable> table_;
};

#define EXPECT_DECIDED(d, oem, ansi, ansiTextValue)  \
  do {                                               \
    Decided got = (d);                               \
    EXPECT_EQ(got.oemPage, oem);                     \
    EXPECT_EQ(got.ansiPage, ansi);                   \
    EXPECT_EQ(got.ansiText, ansiTextValue);          \
  } while (0)

TEST_F(TableCodePage, HeaderMarksChooseThePair) {
  EXPECT_DECIDED(Decide({"Caf\xE9"}, 0x03), 850, 1252, 1);  // Windows 1252: never the Cyrillic pair
  EXPECT_DECIDED(Decide({"Caf\x82"}, 0x02), 850, 1252, 0);
  EXPECT_DECIDED(Decide({"Caf\x82"}, 0x01), 437, 1252, 0);
  EXPECT_DECIDED(Decide({"\xE0\xAE\xA4"}, 0xC9), 866, 1251, 1);
  EXPECT_DECIDED(Decide({"\xA0\xA1"}, 0x65), 866, 1251, 0);
  EXPECT_DECIDED(Decide({"\x88\xA5"}, 0x64), 852, 1250, 0);
  EXPECT_DECIDED(Decide({"\xB3"}, 0xC8), 852, 1250, 1);
  EXPECT_DECIDED(Decide({"\x92"}, 0x69), 620, 1250, 0);  // Mazovia
  EXPECT_DECIDED(Decide({"\x87"}, 0x68), 895, 1250, 0);  // Kamenický
  EXPECT_DECIDED(Decide({"x"}, 0xCB), 737, 1253, 1);
  EXPECT_DECIDED(Decide({"x"}, 0x6B), 857, 1254, 0);
  // A marked DOS table read as ANSI when the OEMAnsi option says so: its own Windows partner.
  EXPECT_DECIDED(Decide({"x"}, 0x02, nullptr, 2), 850, 1252, 1);
}

TEST_F(TableCodePage, CpgFileNamesThePageOfAnUnmarkedTable) {
  EXPECT_DECIDED(Decide({"Caf\xE9"}, 0, "1252"), 850, 1252, 1);
  EXPECT_DECIDED(Decide({"x"}, 0, "CP852\r\n"), 852, 1250, 0);
  // The mark comes first.
  EXPECT_DECIDED(Decide({"x"}, 0x65, "1252"), 866, 1251, 0);
  // A .cpg naming no known page leaves the guess.
  EXPECT_DECIDED(Decide({"plain"}, 0, "ISO 88591"), 866, 1251, 0);
}

TEST_F(TableCodePage, UnmarkedTextIsGuessed) {
  struct Case {
    const char* name;
    std::vector<std::string> texts;
    int oem, ansi, ansiText;
  } cases[] = {
      {"Catalan in 850", {"vict\x95ria", "Pen\x82s", "can\x87\xA3", "Llu\xA1s"}, 850, 1252, 0},
      {"French in 1252", {"Caf\xE9", "\xE9t\xE9", "gar\xE7on", "tr\xE8s"}, 850, 1252, 1},
      {"Spanish in 850", {"Espa\xA4" "a", "se\xA4or", "canci\xA2n"}, 850, 1252, 0},
      {"Polish in 852", {"\x9D\xA2" "d\xAB", "pi\x88ka", "g\xA9\x98"}, 852, 1250, 0},
      {"Polish in 1250", {"\xB3\xF3" "d\x9F", "pi\xB3ka", "g\xEA\x9C"}, 852, 1250, 1},
      {"Czech in 1250", {"\xE8" "esk\xFD", "\xF8" "eka", "\x9A" "kola"}, 852, 1250, 1},
      {"German in 1252", {"Gr\xF6\xDF" "e", "M\xFCller", "sch\xF6n"}, 850, 1252, 1},
      {"Russian in 866", {"\x8F\xE0\xA8\xA2\xA5\xE2", "\xAC\xA8\xE0"}, 866, 1251, 0},
      {"Russian in 1251", {"\xCF\xF0\xE8\xE2\xE5\xF2", "\xEC\xE8\xF0"}, 866, 1251, 1},
      {"ASCII only", {"plain", "text"}, 866, 1251, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_DECIDED(Decide(c.texts), c.oem, c.ansi, c.ansiText);
  }
}

TEST_F(TableCodePage, OptionsDecideForUnmarkedTables) {
  // The page named for unmarked tables is taken as it is, without a guess.
  EXPECT_DECIDED(Decide({"\xCF\xF0\xE8\xE2\xE5\xF2"}, 0, nullptr, 0, 1252), 850, 1252, 1);
  EXPECT_DECIDED(Decide({"x"}, 0, nullptr, 0, 895), 895, 1250, 0);
  // ...but not for a marked one.
  EXPECT_DECIDED(Decide({"x"}, 0x02, nullptr, 0, 1250), 850, 1252, 0);
  // OEMAnsi 1 takes the text of a guessed pair as its DOS page, 2 as its Windows page.
  EXPECT_DECIDED(Decide({"Caf\xE9", "\xE9t\xE9"}, 0, nullptr, 1), 850, 1252, 0);
  EXPECT_DECIDED(Decide({"vict\x95ria", "Pen\x82s"}, 0, nullptr, 2), 850, 1252, 1);
}

TEST_F(TableCodePage, Utf8TablesAreShownThroughADosPage) {
  Decided d = Decide({"Caf\xC3\xA9 \xE2\x82\xAC", "vict\xC3\xB2ria"}, 0, "UTF-8");
  EXPECT_EQ(d.utf8Text, 1);
  EXPECT_EQ(d.oemPage, 850);
  ASSERT_TRUE(table_->readTranslate);
  std::string text = "Caf\xC3\xA9 \xE2\x82\xAC \xC3";  // é, the euro sign 850 lacks, a cut sequence
  table_->readTranslate(reinterpret_cast<uint8_t*>(text.data()), text.size());
  EXPECT_EQ(text, "Caf\x82 ? ?   ");
  // Polish text in UTF-8 goes to 852.
  EXPECT_EQ(Decide({"\xC5\x82\xC3\xB3" "d\xC5\xBA", "\xC5\x9B" "ciana"}, 0, "utf8").oemPage, 852);
}

}  // namespace
}  // namespace zelt

namespace zelt {
namespace {

TEST(CaseFolding, FollowsTheDosPage) {
  struct Case {
    int page;
    std::string small, capital;
  } cases[] = {
      {850, "vict\x95ria \x82\x87\xA4", "VICT\xE3RIA \x90\x80\xA5"},  // ò é ç ñ
      {852, "\x88\xA5\x98\xBE", "\x9D\xA4\x97\xBD"},                  // ł ą ś ż
      {620, "\x92\x86\x9E", "\x9C\x8F\x98"},                          // Mazovia ł ą ś
      {737, "\x98\xE0", "\x80\x97"},                                  // α ω: Α Ω
      {866, "abc\xA0", "ABC\x80"},                                     // а -> А
  };
  for (const Case& c : cases) {
    std::string text = c.small;
    MakeUpperCaseHook(c.page)(text.data(), text.size());
    EXPECT_EQ(text, c.capital) << c.page;
  }
}

}  // namespace
}  // namespace zelt
