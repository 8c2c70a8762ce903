// The export engine: bands, record ranges, skipping, trimming, each format's records, and
// the refusals (open tables, files that are no tables, block sizes).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "export/export_engine.h"
#include "expr/computed_column.h"
#include "expr/small_table.h"
#include "support/temp_dir.h"
#include "table/sort.h"

namespace zelt {
namespace {

std::string ReadText(const std::string& path) {
  auto bytes = test::ReadFileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

class ExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    table_ = test::OpenSmallTable(dir_, {{"NAME", 'C', 10}, {"AGE", 'N', 3}},
                                  {{"ANN", "  7"}, {"BOB", " 42"}, {"", ""}, {"DAN", "  1"}}, "   *");
    ASSERT_TRUE(table_);
    settings_.fileName = dir_.File("out.txt");
  }
  std::string Export(int format) {
    settings_.format = format;
    ::unlink(settings_.fileName.c_str());
    EXPECT_EQ(RunExport(*table_, settings_), ExportResult::kDone);
    return ReadText(settings_.fileName);
  }
  test::TempDir dir_;
  std::unique_ptr<OpenTable> table_;
  ExportSettings settings_;
};

TEST_F(ExportTest, TextHeaderAndRecordsArePaddedToTheColumnWidths) {
  EXPECT_EQ(Export(kExportText), "NAME      |AGE \r\nANN       |  7 \r\nBOB       | 42 \r\n");
  settings_.txtTrim = 3;
  EXPECT_EQ(Export(kExportText), "NAME      |AGE \r\nANN|7\r\nBOB|42\r\n");
  settings_.txtTrim = 1;
  EXPECT_EQ(Export(kExportText), "NAME      |AGE \r\nANN       |  7 \r\nBOB       | 42 \r\n");
  settings_.txtTrim = 2;
  settings_.txtDelimiters = 0;
  EXPECT_EQ(Export(kExportText), "NAME      AGE \r\nANN       7   \r\nBOB       42  \r\n");
}

TEST_F(ExportTest, DeletedAndBlankRecordsNeedTheirOptions) {
  settings_.columnHeaderBand = 0;
  settings_.copyDeleted = 1;
  settings_.markDeleted = 1;
  settings_.recordNumbers = 1;
  EXPECT_EQ(Export(kExportText), "    1| |ANN       |  7 \r\n    2| |BOB       | 42 \r\n    4|*|DAN       |  1 \r\n");
  settings_.copyBlank = 1;
  settings_.markDeleted = settings_.recordNumbers = 0;
  // The blank record's number was never stored: it is written blank, as it shows.
  EXPECT_EQ(Export(kExportText), "ANN       |  7 \r\nBOB       | 42 \r\n          |    \r\nDAN       |  1 \r\n");
}

TEST_F(ExportTest, RecordRangesFollowTheListAndTheCurrentRow) {
  settings_.columnHeaderBand = 0;
  settings_.copyDeleted = 1;
  settings_.recordRange = 2;
  for (const char* list : {"4,1-2,9", "4;1-2;9"}) {
    SCOPED_TRACE(list);
    settings_.recordList = list;
    EXPECT_EQ(Export(kExportText), "DAN       |  1 \r\nANN       |  7 \r\nBOB       | 42 \r\n");
  }
  settings_.recordList = "5-3";
  EXPECT_EQ(Export(kExportText), "");
  settings_.recordRange = 1;
  table_->currentRow = 1;
  EXPECT_EQ(Export(kExportText), "BOB       | 42 \r\n");
}

TEST_F(ExportTest, RecordsFollowTheViewOrderAndColumns) {
  settings_.columnHeaderBand = 0;
  ASSERT_EQ(SortBy(*table_, "NAME"), 1);
  table_->reverseOrder = 1;
  table_->columnOrder[0] = 1;
  table_->columnOrder[1] = 0;
  EXPECT_EQ(Export(kExportCsv), "AGE,NAME\r\n42,BOB\r\n7,ANN\r\n");
  ASSERT_GE(AddComputedColumn(*table_, "TWICE", "AGE*2"), 0);
  table_->columnOrder[2] = table_->fieldCount;
  table_->computedColumns->visibleCount = 3;
  EXPECT_EQ(Export(kExportCsv), "AGE,NAME,TWICE\r\n42,BOB,84.000000\r\n7,ANN,14.000000\r\n");
}

TEST_F(ExportTest, CsvAlwaysHasItsHeaderButNotWhenAddingToAFile) {
  settings_.columnHeaderBand = 0;
  EXPECT_EQ(Export(kExportCsv), "NAME,AGE\r\nANN,7\r\nBOB,42\r\n");
  settings_.format = kExportCsv;
  ASSERT_EQ(RunExport(*table_, settings_), ExportResult::kDone);
  EXPECT_EQ(ReadText(settings_.fileName), "NAME,AGE\r\nANN,7\r\nBOB,42\r\nANN,7\r\nBOB,42\r\n");
}

TEST_F(ExportTest, XmlWithOnlyTheProloguesAndSecondExportsStayInsideTheRoot) {
  settings_.columnHeaderBand = settings_.detailBand = 0;
  std::string path = table_->tablePath;
  EXPECT_EQ(Export(kExportXml), "<?xml version=\"1.0\" encoding=\"CP866\"?>\r\n<!-- Location: " + path +
                                    " -->\r\n<Root Database=\"" + path + "\">\r\n</Root>\r\n");
  settings_.detailBand = 1;
  std::string one = Export(kExportXml);
  settings_.format = kExportXml;
  ASSERT_EQ(RunExport(*table_, settings_), ExportResult::kDone);
  std::string two = ReadText(settings_.fileName);
  EXPECT_EQ(two.find("<?xml", 1), std::string::npos);
  EXPECT_EQ(two.substr(two.size() - 9), "</Root>\r\n");
  EXPECT_EQ(two.find("</Root>"), two.size() - 9);
  // A file that does not end with the root element is not added to.
  test::WriteFileBytes(settings_.fileName, {'x', '\n'});
  EXPECT_EQ(RunExport(*table_, settings_), ExportResult::kNotAppendable);
  EXPECT_EQ(ReadText(settings_.fileName), "x\n");
}

TEST_F(ExportTest, ProgramStringsSwitchDelimitersAndWriteLineBreaksAsChr) {
  table_ = test::OpenSmallTable(dir_, {{"T", 'C', 12}}, {{"plain"}, {"it's \"x\""}, {"a]b'c\"d"}, {"a\r\nb"}});
  settings_.columnHeaderBand = 0;
  std::string out = Export(kExportClipper);
  EXPECT_EQ(out, "APPEND BLANK\r\nREPLACE T WITH 'plain'\r\n"
                 "APPEND BLANK\r\nREPLACE T WITH [it's \"x\"]\r\n"
                 "APPEND BLANK\r\nREPLACE T WITH \"a]b'c\"+'\"d'\r\n"
                 "APPEND BLANK\r\nREPLACE T WITH 'a'+CHR(13)+CHR(10)+'b'\r\n");
  settings_.prgQuotes = 1;
  out = Export(kExportFoxPro);
  EXPECT_NE(out.find("REPLACE T WITH \"plain\"\r\n"), std::string::npos) << out;
}

TEST_F(ExportTest, RefusesToWriteOverOpenTablesAndNonTables) {
  auto before = test::ReadFileBytes(table_->tablePath);
  settings_.fileName = table_->tablePath;
  for (int format : {kExportText, kExportTable}) {
    settings_.format = format;
    EXPECT_EQ(RunExport(*table_, settings_), ExportResult::kOpenTable);
  }
  EXPECT_EQ(test::ReadFileBytes(table_->tablePath), before);
  settings_.fileName = dir_.File("other.dbf");
  test::WriteFileBytes(settings_.fileName, {'n', 'o', 't', 'e', 's'});
  settings_.format = kExportTable;
  EXPECT_EQ(RunExport(*table_, settings_), ExportResult::kNotATable);
  EXPECT_EQ(ReadText(settings_.fileName), "notes");
  settings_.isOpenTable = [](const std::string&) { return true; };
  EXPECT_EQ(RunExport(*table_, settings_), ExportResult::kOpenTable);
}

TEST_F(ExportTest, WriteErrorsAreReported) {
  int fd = ::open("/dev/full", O_WRONLY);
  ASSERT_GE(fd, 0);
  settings_.format = kExportCsv;
  EXPECT_EQ(RunExportTo(*table_, settings_, fd), ExportResult::kWriteFailed);
  ::close(fd);
}

TEST(ExportNames, DefaultExtension) {
  struct Case {
    const char* name;
    int format;
    const char* result;
  };
  const Case cases[] = {
      {"out", kExportText, "out.txt"},          {"dir.d/out", kExportText, "dir.d/out.txt"},
      {"out.lst", kExportText, "out.lst"},      {".hidden", kExportCsv, ".hidden.csv"},
      {"a/b.c", kExportSql, "a/b.c"},           {"x", kExportTable, "x.dbf"},
  };
  for (const Case& c : cases) EXPECT_EQ(AddDefaultExtension(c.name, c.format), c.result);
}

TEST(ExportHtml, TextToHtmlLinksAndEscapes) {
  struct Case {
    const char* text;
    const char* html;
  };
  const Case cases[] = {
      {"see www.example.org now", "see <a href=\"http://www.example.org\">www.example.org</a> now "},
      {"www.example", "www.example "},
      {"ftp.host.net", "<a href=\"ftp://ftp.host.net\">ftp.host.net</a> "},
      {"http://x", "<a href=\"http://x\">http://x</a> "},
      {"mail a@b.c", "mail <a href=\"mailto:a@b.c\">a@b.c</a> "},
      {"Ann<a@b.c>", "Ann <a href=\"mailto:a@b.c\">&lt;a@b.c&gt;</a> "},
      {"a  &  \"b\"\r\nc", "a &amp; &quot;b&quot; <br>\n c "},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(TextToHtml(c.text), c.html) << c.text;
  // The quick way for plain texts gives what the two passes give, for every kind of text.
  for (const char* text : {"IVAN IVANOV", "a b", " a", "a  b", "a ", "x", "wwwx", "x www.y.z", "x ftp://h",
                           "http://x", "a\tb", "a@b.c", "a&b", "5 < 6", "", "x www.", "ftp.a.b c"}) {
    std::string out = "<";
    AppendTextAsHtml(out, text);
    EXPECT_EQ(out, "<" + TextToHtml(text)) << text;
  }
  for (const Case& c : cases) {
    std::string out;
    AppendTextAsHtml(out, c.text);
    EXPECT_EQ(out, c.html) << c.text;
  }
}

}  // namespace
}  // namespace zelt
