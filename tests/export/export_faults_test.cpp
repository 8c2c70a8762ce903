// Exports that their consumers must load: SQL literals and NULLs, XML and HTML escaping of
// paths, titles and values, the table-file export's byte copies, code-page marks, columns
// mapped by name, and the refusals that keep a half-written file from standing as an export.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "export/export_engine.h"
#include "expr/small_table.h"
#include "support/table_bytes.h"
#include "support/temp_dir.h"
#include "table/date_calendar.h"
#include "table/field_value.h"
#include "table/records.h"
#include "table/table_file.h"

namespace zelt {
namespace {

std::string ReadText(const std::string& path) {
  auto bytes = test::ReadFileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

std::unique_ptr<OpenTable> OpenTable(const std::string& path, const test::TableSpec& layout) {
  auto table = OpenTableFile(test::WriteTable(path, layout));
  if (table) table->computedColumns = std::make_unique<ColumnTable>();
  return table;
}

// The records of a table file, without the header.
std::string RecordBytes(const std::string& path) {
  std::string bytes = ReadText(path);
  uint16_t headerLength = uint16_t(uint8_t(bytes[8]) | uint8_t(bytes[9]) << 8);
  std::string records = bytes.substr(headerLength);
  if (!records.empty() && records.back() == '\x1A') records.pop_back();
  return records;
}

TEST(ExportFaults, SqlWritesStandardLiteralsQuotedNamesAndNulls) {
  test::TempDir dir;
  test::TableSpec layout;
  layout.fields = {{"NAME", 'C', 8}, {"ORDER", 'N', 6, 1}, {"DAY", 'D', 8}};
  const std::vector<int> widths = {8, 6, 8};
  layout.records = {test::Record({"it's \"x\"", "  12.5", "20200229"}, widths),
                    test::Record({"", "", ""}, widths),                       // blank number and date
                    test::Record({"a--b", "   inf", "20021331"}, widths),     // no number, no date
                    test::Record({"z", " 1e999", "2002x131"}, widths)};
  auto table = OpenTable(dir.File("t.dbf"), layout);
  ASSERT_TRUE(table);
  ExportSettings s;
  s.format = kExportSql;
  s.copyBlank = 1;
  s.columnHeaderBand = 0;
  s.fileName = dir.File("out.sql");
  ASSERT_EQ(RunExport(*table, s), ExportResult::kDone);
  EXPECT_EQ(ReadText(s.fileName),
            "INSERT INTO \"t\" (\"NAME\", \"ORDER\", \"DAY\") VALUES\r\n"
            "('it''s \"x\"', 12.5, '2020-02-29'),\r\n"
            "('', NULL, NULL),\r\n"
            "('a--b', NULL, NULL),\r\n"
            "('z', NULL, NULL);\r\n");
}

TEST(ExportFaults, XmlAndHtmlEscapePathsTitlesAndValues) {
  test::TempDir dir;
  const std::string folder = dir.File("a--b&c<d>");
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  test::TableSpec layout;
  layout.fields = {{"NAME", 'C', 8}};
  layout.records = {test::Record({"x\x01<&>\"y"}, {8})};
  auto table = OpenTable(folder + "/t-.dbf", layout);
  ASSERT_TRUE(table);
  table->useAliases = 1;
  std::strcpy(table->aliases[0].data(), "<N&\">");
  ExportSettings s;
  s.structureBand = 1;
  s.fileName = dir.File("out");

  s.format = kExportXml;
  s.existingFileMode = 1;
  ASSERT_EQ(RunExport(*table, s), ExportResult::kDone);
  std::string xml = ReadText(s.fileName);
  size_t comment = xml.find("<!--") + 4, end = xml.find("-->");
  ASSERT_LT(comment, end);
  EXPECT_EQ(xml.substr(comment, end - comment).find("--"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<Root Database=\"" + dir.path() + "/a--b&amp;c&lt;d&gt;/t-.dbf\">"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<Alias>&lt;N&amp;\"&gt;</Alias>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<NAME>x&lt;&amp;&gt;\"y</NAME>"), std::string::npos) << xml;  // the control byte is gone

  // A byte the declared page has no character for would stop a parser: it goes too.
  table->ansiText = 1;
  test::WriteFileBytes(dir.File("out"), {});
  std::memcpy(table->aliases[0].data(), "a\x98\xe0", 4);
  ASSERT_EQ(RunExport(*table, s), ExportResult::kDone);
  xml = ReadText(s.fileName);
  EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"windows-1251\"?>", 0), 0u) << xml;
  EXPECT_NE(xml.find("<Alias>a\xe0</Alias>"), std::string::npos) << xml;
  table->ansiText = 0;

  s.format = kExportHtml;
  std::strcpy(table->aliases[0].data(), "<N&\">");
  ASSERT_EQ(RunExport(*table, s), ExportResult::kDone);
  std::string html = ReadText(s.fileName);
  EXPECT_NE(html.find("<p align=center>" + dir.path() + "/a--b&amp;c&lt;d&gt;/t-.dbf</p>"), std::string::npos);
  EXPECT_NE(html.find("<td>&lt;N&amp;&quot;&gt;</td>"), std::string::npos) << html;  // the title
  EXPECT_EQ(html.find("<N&"), std::string::npos) << html;
}

TEST(ExportFaults, Utf8AndXmlEncodingFollowTheTablesCodePageMark) {
  struct Case {
    uint8_t mark;
    int ansiText;
    const char* text;   // in the table's page
    const char* utf8;   // the same text in UTF-8
    const char* asIs;   // the encoding an XML export as is declares
  };
  const Case cases[] = {
      {0x57, 1, "caf\xe9", "caf\xc3\xa9", "windows-1252"},    // Western ANSI: opening makes the text ANSI
      {0x01, 0, "\x9c" "5", "\xc2\xa3" "5", "CP437"},              // the pound sign of the US DOS page
      {0x65, 0, "\x8f\xe0\xa8", "\xd0\x9f\xd1\x80\xd0\xb8", "CP866"},
      {0x65, 1, "\xcf\xf0\xe8", "\xd0\x9f\xd1\x80\xd0\xb8", "windows-1251"},  // marked OEM, taken for ANSI
      {0x00, 1, "\xcf\xf0\xe8", "\xd0\x9f\xd1\x80\xd0\xb8", "windows-1251"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asIs);
    test::TempDir dir;
    test::TableSpec layout;
    layout.codePageMark = c.mark;
    layout.fields = {{"T", 'C', 6}};
    layout.records = {test::Record({c.text}, {6})};
    auto table = OpenTable(dir.File("t.dbf"), layout);
    ASSERT_TRUE(table);
    table->ansiText = c.ansiText;
    ExportSettings s;
    s.fileName = dir.File("out");
    s.existingFileMode = 1;
    s.format = kExportCsv;
    s.codePage = kPageUtf8;
    ASSERT_EQ(RunExport(*table, s), ExportResult::kDone);
    EXPECT_EQ(ReadText(s.fileName), std::string("T\r\n") + c.utf8 + "\r\n");
    s.format = kExportXml;
    s.codePage = kPageAsIs;
    ASSERT_EQ(RunExport(*table, s), ExportResult::kDone);
    EXPECT_EQ(ReadText(s.fileName).rfind(std::string("<?xml version=\"1.0\" encoding=\"") + c.asIs + "\"?>", 0), 0u);
  }
}

TEST(ExportFaults, NumbersAndDatesAreWhatTheViewShowsTrimmed) {
  // Number and date texts of every shape: each CSV value must be the display text without
  // its blanks (dates in ISO form), or nothing where the field holds no number or date.
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"   12.50", "20200229"}, {"  -12.50", "19991231"}, {"    0.50", "20210229"}, {"   -0.50", "2020022x"},
      {"   12.5 ", "        "}, {"  012.50", "00000101"}, {"     -0 ", "99991231"}, {"  1e3   ", "2020 229"},
      {"12345.67", "20201301"}, {"   .50  ", "20200230"}, {"  +1.00 ", "20200101"}, {"-       ", "20200101"},
  };
  test::TempDir dir;
  test::TableSpec layout;
  layout.fields = {{"N", 'N', 8, 2}, {"D", 'D', 8}, {"W", 'N', 3, 2}};
  for (const auto& [number, date] : rows) layout.records.push_back(test::Record({number, date, number.substr(5)}, {8, 8, 3}));
  auto table = OpenTable(dir.File("t.dbf"), layout);
  ASSERT_TRUE(table);
  ExportSettings s;
  s.format = kExportCsv;
  s.isoDates = 1;
  s.valueTrim = 3;
  s.copyBlank = 1;
  s.fileName = dir.File("out.csv");
  ASSERT_EQ(RunExport(*table, s), ExportResult::kDone);
  std::string want = "N,D,W\r\n";
  auto trimmed = [](std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text.erase(0, std::min(text.find_first_not_of(' '), text.size()));
  };
  for (size_t r = 0; r < rows.size(); ++r) {
    ASSERT_TRUE(ReadRecord(*table, int32_t(r)));
    for (int f : {0, 1, 2}) {
      std::string shown = trimmed(FieldText(*table, f));
      const FieldDescriptor& d = table->fields[size_t(f)];
      std::string raw(reinterpret_cast<const char*>(table->recordBuffer.data()) + d.Offset(), d.width);
      if (f != 1 && raw.find_first_of("0123456789") == std::string::npos) shown.clear();
      if (f == 1) {
        DateParts p = DecodeDate(*table, 1);
        char iso[16] = "";
        if (IsValidDateTime(p.year, p.month, p.day, 0, 0, 0)) std::snprintf(iso, sizeof iso, "%04d-%02d-%02d", p.year, p.month, p.day);
        shown = iso;
      }
      want += shown + (f < 2 ? "," : "\r\n");
    }
  }
  EXPECT_EQ(ReadText(s.fileName), want);
}

class TableExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::TableSpec layout;
    layout.codePageMark = 0x65;
    layout.fields = {{"NAME", 'C', 6}, {"BIG", 'N', 20}, {"BLANK", 'N', 5, 2}, {"DAY", 'D', 8}};
    const std::vector<int> widths = {6, 20, 5, 8};
    layout.records = {test::Record({"\x8f\xe0\xa8", "12345678901234567891", "", "20021331"}, widths),
                      test::Record({"two", "                  -1", " 1.50", "        "}, widths)};
    table_ = OpenTable(dir_.File("src.dbf"), layout);
    ASSERT_TRUE(table_);
    settings_.format = kExportTable;
    settings_.fileName = dir_.File("out.dbf");
    settings_.existingFileMode = 1;
  }
  test::TempDir dir_;
  std::unique_ptr<zelt::OpenTable> table_;
  ExportSettings settings_;
};

TEST_F(TableExportTest, EqualFieldsAreCopiedByteForByteWithTheCodePageMark) {
  ASSERT_EQ(RunExport(*table_, settings_), ExportResult::kDone);
  EXPECT_EQ(RecordBytes(settings_.fileName), RecordBytes(table_->tablePath));
  EXPECT_EQ(test::ReadFileBytes(settings_.fileName)[29], 0x65);
  // Converted to ANSI: the mark says so, and the text is converted.
  settings_.codePage = kPageAnsi;
  ASSERT_EQ(RunExport(*table_, settings_), ExportResult::kDone);
  auto bytes = test::ReadFileBytes(settings_.fileName);
  EXPECT_EQ(bytes[29], 0xC9);
  EXPECT_EQ(RecordBytes(settings_.fileName).substr(1, 3), "\xcf\xf0\xe8");
}

TEST_F(TableExportTest, AddingToAnotherStructureMapsColumnsByName) {
  test::TableSpec other;
  other.fields = {{"DAY", 'D', 8}, {"EXTRA", 'C', 2}, {"NAME", 'C', 8}};
  other.records = {test::Record({"19990101", "ok", "first"}, {8, 2, 8})};
  test::WriteTable(settings_.fileName, other);
  settings_.existingFileMode = 0;
  ASSERT_EQ(RunExport(*table_, settings_), ExportResult::kDone);
  EXPECT_EQ(RecordBytes(settings_.fileName), test::Record({"19990101", "ok", "first"}, {8, 2, 8}) +
                                                  test::Record({"20021331", "", "\x8f\xe0\xa8"}, {8, 2, 8}) +
                                                  test::Record({"", "", "two"}, {8, 2, 8}));
}

TEST_F(TableExportTest, BlockSizesAboveSixteenBitsAreRefusedAndNothingIsLeft) {
  settings_.dbfBlockSize = 65536;
  EXPECT_EQ(RunExport(*table_, settings_), ExportResult::kBadBlockSize);
  EXPECT_NE(::access(settings_.fileName.c_str(), F_OK), 0);
  settings_.dbfBlockSize = 65535;
  EXPECT_EQ(RunExport(*table_, settings_), ExportResult::kDone);
}

}  // namespace
}  // namespace zelt
