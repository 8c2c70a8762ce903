// The 1C:Enterprise 7 data dictionary: table and field descriptions found for a table, the
// code-page mark, and the search that continues line by line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/data_dictionary.h"
#include "support/temp_dir.h"
#include "table/table_file.h"

namespace zelt {
namespace {

std::string MakeTable(const test::TempDir& dir, const std::string& name, const std::vector<std::string>& fields) {
  std::vector<FieldDescriptor> descriptors;
  for (const std::string& f : fields) descriptors.push_back(MakeFieldDescriptor(f, 'C', 10));
  std::string path = dir.File(name);
  EXPECT_EQ(CreateTableFile(path, descriptors, 0, 512, false), 1);
  return path;
}

void WriteDictionary(const test::TempDir& dir, const std::string& name, const std::string& text) {
  test::WriteFileBytes(dir.File(name), std::vector<uint8_t>(text.begin(), text.end()));
}

std::string Alias(const OpenTable& table, int i) { return std::string(table.aliases[size_t(i)].data()); }

struct Loaded {
  bool found;
  std::string tableAlias;
  std::vector<std::string> fieldAliases;
};
Loaded Load(const std::string& path) {
  auto table = OpenTableFile(path);
  EXPECT_NE(table, nullptr);
  if (!table) return {};
  Loaded out{LoadDictionaryAliases(*table), table->tableAlias, {}};
  for (int i = 0; i < table->fieldCount; ++i) out.fieldAliases.push_back(Alias(*table, i));
  return out;
}

const char* kDictionary =
    "#==TABLE no 1 : Goods\r\n"
    "T=SC123   |Goods catalogue  |SC123|\r\n"
    "# skipped line one\r\n"
    "F=SP101   |skipped line two|\r\n"
    "F=CODE    |Code of the item|C|\r\n"
    "F=SP101   |(12)Name of the item   |C|\r\n"
    "F=SP102   |Price|N|\r\n"
    "#==TABLE no 2 : Other\r\n"
    "T=SC200   |Other table|SC200|\r\n"
    "F=SP103   |Should not reach the first table|\r\n";

TEST(DataDictionary, TableAndFieldDescriptions) {
  test::TempDir dir;
  std::string path = MakeTable(dir, "sc123.dbf", {"CODE", "sp101", "SP102", "SP103"});
  WriteDictionary(dir, "1Cv7.DD", kDictionary);
  Loaded loaded = Load(path);
  EXPECT_TRUE(loaded.found);
  EXPECT_EQ(loaded.tableAlias, "Goods catalogue");
  std::vector<std::string> expected{"Code of the item", "Name of the item", "Price", ""};
  EXPECT_EQ(loaded.fieldAliases, expected);
}

TEST(DataDictionary, EdgeCases) {
  struct Case {
    const char* what;
    const char* tableName;
    const char* dictionaryName;
    std::string text;
    std::vector<std::string> fields;
    bool found;
    std::string tableAlias;
    std::vector<std::string> fieldAliases;
  } cases[] = {
      {"dictionary name in another letter case", "SC123.DBF", "1cv7.dd", kDictionary, {"CODE"}, true,
       "Goods catalogue", {"Code of the item"}},
      {"lower-case names in the dictionary never match", "sc123.dbf", "1Cv7.DD",
       "x\nT=sc123|Goods|\na\nb\nF=CODE|Code|\n", {"CODE"}, false, "", {""}},
      {"field names must be capitals too", "sc123.dbf", "1Cv7.DD", "x\nT=SC123|Goods|\na\nb\nF=code|Code|\n",
       {"CODE"}, true, "Goods", {""}},
      {"T= line without a second bar gives nothing", "sc123.dbf", "1Cv7.DD",
       "x\nT=SC123|Goods\na\nb\nF=CODE|Code|\n", {"CODE"}, false, "", {""}},
      {"a later complete T= line still matches", "sc123.dbf", "1Cv7.DD",
       "x\nT=SC123|Goods\nT=SC123|Goods again|\na\nb\nF=CODE|Code|\n", {"CODE"}, true, "Goods again", {"Code"}},
      {"a missing field consumes the rest of the field lines", "sc123.dbf", "1Cv7.DD",
       "x\nT=SC123|Goods|\na\nb\nF=AAA|A|\nF=BBB|B|\n#\nT=SC124|Next|\nF=BBB|Next B|\n", {"ZZZ", "BBB"}, true,
       "Goods", {"", ""}},
      {"field lines end at #", "sc123.dbf", "1Cv7.DD", "x\nT=SC123|Goods|\na\nb\n#\nF=CODE|Code|\n", {"CODE"},
       true, "Goods", {""}},
      {"field line without its closing bar is skipped", "sc123.dbf", "1Cv7.DD",
       "x\nT=SC123|Goods|\na\nb\nF=CODE|Code\nF=CODE|Code two|\n", {"CODE"}, true, "Goods", {"Code two"}},
      {"prefix shorter than four characters", "sc123.dbf", "1Cv7.DD", "x\nT=SC123|Goods|\na\nb\nF=CODE|(1|\n",
       {"CODE"}, true, "Goods", {""}},
      {"DDCP= after the first line translates the table description", "sc123.dbf", "1Cv7.DD",
       "x\nDDCP=1251\nT=SC123|\xD2\xEE\xE2\xE0\xF0\xFB|\na\nb\nF=CODE|\xCA\xEE\xE4|\n", {"CODE"}, true,
       "\x92\xAE\xA2\xA0\xE0\xEB", {"\x8A\xAE\xA4"}},
      {"DDCP= on the first line does not count; fields are always translated", "sc123.dbf", "1Cv7.DD",
       "DDCP=1251\nT=SC123|\xD2\xEE\xE2\xE0\xF0\xFB|\na\nb\nF=CODE|\xCA\xEE\xE4|\n", {"CODE"}, true,
       "\xD2\xEE\xE2\xE0\xF0\xFB", {"\x8A\xAE\xA4"}},
      {"field alias cut to 31 characters", "sc123.dbf", "1Cv7.DD",
       "x\nT=SC123|Goods|\na\nb\nF=CODE|" + std::string(40, 'd') + "|\n", {"CODE"}, true, "Goods",
       {std::string(31, 'd')}},
      {"long lines are read whole", "sc123.dbf", "1Cv7.DD",
       "x\nT=SC123|Goods|" + std::string(200, 'x') + "#\n" + "a\nb\nF=CODE|Code|" + std::string(200, 'y') +
           "F=X|\n",
       {"CODE"}, true, "Goods", {"Code"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    std::string path = MakeTable(dir, c.tableName, c.fields);
    WriteDictionary(dir, c.dictionaryName, c.text);
    Loaded loaded = Load(path);
    EXPECT_EQ(loaded.found, c.found);
    EXPECT_EQ(loaded.tableAlias, c.tableAlias);
    EXPECT_EQ(loaded.fieldAliases, c.fieldAliases);
  }
}

TEST(DataDictionary, NoDirectoryInThePathOrNoFile) {
  EXPECT_EQ(OpenDataDictionary("sc123.dbf"), nullptr);
  test::TempDir dir;
  EXPECT_EQ(OpenDataDictionary(dir.File("sc123.dbf")), nullptr);
  WriteDictionary(dir, "1Cv7.DD", kDictionary);
  auto dictionary = OpenDataDictionary(dir.File("sc123.dbf"));
  ASSERT_NE(dictionary, nullptr);
  EXPECT_EQ(DictionaryTableAlias(*dictionary, dir.File("sc123.dbf")), "Goods catalogue");
  SkipDictionaryLines(*dictionary);
  EXPECT_EQ(DictionaryFieldAlias(*dictionary, "code"), "Code of the item");
  EXPECT_EQ(DictionaryFieldAlias(*dictionary, "SP102"), "Price");
  // Searched again from the start for another table.
  EXPECT_EQ(DictionaryTableAlias(*dictionary, dir.File("SC200.DBF")), "Other table");
}

}  // namespace
}  // namespace zelt
