// Database information: the items of a table with and without memo fields, the date order of
// each date format, shortened paths, sizes past 4 GiB, and the report appended to a file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include "records_test_tables.h"
#include "table/table_info.h"

namespace zelt {
namespace {

using test::BuildTable;
using test::TempDir;

TEST(TableInfo, ATableWithoutMemoFieldsHasNineItems) {
  TempDir dir;
  const std::string path = BuildTable(dir, "t.dbf", test::kSampleFields, test::SampleRecords(3));
  std::unique_ptr<OpenTable> t = OpenTableFile(path);
  t->header.updateYear = 102;
  t->header.updateMonth = 12;
  t->header.updateDay = 31;
  t->dateFormat = 2;
  const std::vector<InfoItem> items = DatabaseInfoItems(*t);
  ASSERT_EQ(items.size(), 9u);
  const std::string report = DatabaseInfoReport(items);
  const std::string size = std::to_string(test::kSampleHeaderLength + 3 * test::kSampleRecordLength + 1);
  EXPECT_EQ(report, "File:\t" + path + "\r\nType:\tdBase III\r\nLast updated:\t12.31.2002\r\nFile    size:\t" + size +
                        " bytes\r\nHeader  size:\t97 bytes\r\nRecord  size:\t13 bytes\r\nRecord count:\t3\r\n"
                        "Fields count:\t2\r\nMemo-fields:\tNo\r\n");
  const char* expected[] = {"31.12.2002", "31.12.2002", "12.31.2002", "2002.12.31"};
  for (int format = 0; format < 4; ++format) {
    t->dateFormat = format;
    EXPECT_EQ(DatabaseInfoItems(*t)[2].value, expected[format]) << format;
  }
}

TEST(TableInfo, MemoTablesAddTheMemoFileItsSizeAndBlockSize) {
  TempDir dir;
  const std::string path = BuildTable(dir, "m.dbf", {{"NOTE", 'M', 10}}, {}, kDBase3, true);
  std::unique_ptr<OpenTable> t = OpenTableFile(path);
  const std::vector<InfoItem> items = DatabaseInfoItems(*t);
  ASSERT_EQ(items.size(), 12u);
  EXPECT_EQ(items[8].value, "Yes");
  EXPECT_EQ(items[9].value, t->memoPath);
  EXPECT_EQ(items[10].value, "512 bytes");
  EXPECT_EQ(items[11].value, "512 bytes");
  ::unlink(t->memoPath.c_str());
  EXPECT_EQ(DatabaseInfoItems(*t)[10].value, "not found");
}

TEST(TableInfo, SizesAreNotCutAt32Bits) {
  TempDir dir;
  const std::string path = BuildTable(dir, "big.dbf", test::kSampleFields, {});
  ASSERT_EQ(::truncate(path.c_str(), 5'000'000'000LL), 0);  // sparse
  std::unique_ptr<OpenTable> t = OpenTableFile(path, true);
  ASSERT_TRUE(t);
  EXPECT_EQ(DatabaseInfoItems(*t)[3].value, "5000000000 bytes");
}

TEST(TableInfo, LongPathsAreShortenedInTheMiddle) {
  const std::string path = "/" + std::string(59, 'a');
  EXPECT_EQ(ShortenedPath(path, 46), "/aa..." + std::string(40, 'a'));
  EXPECT_EQ(ShortenedPath("/short.dbf", 46), "/short.dbf");
}

TEST(TableInfo, TheReportIsAppendedToATextFile) {
  TempDir dir;
  const std::string out = dir.File("info.txt");
  ASSERT_EQ(AppendTextToFile(out, "a\r\n"), 1);
  ASSERT_EQ(AppendTextToFile(out, "b\r\n"), 1);
  EXPECT_EQ(test::ReadFileText(out), "a\r\nb\r\n");
  EXPECT_EQ(AppendTextToFile(dir.File("no/such/dir.txt"), "x"), 0);
}

}  // namespace
}  // namespace zelt
