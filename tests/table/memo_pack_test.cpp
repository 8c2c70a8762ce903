// The memo pack: the memo file moves to its temporary name (.~bt / .~pt), a new one gets
// only the memos that records still reference, and the records get the new block numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <unistd.h>

#include "table/file_io.h"
#include "table/memo.h"
#include "table/records.h"
#include "table/records_test_tables.h"
#include "support/file_limits.h"

namespace zelt {
namespace {

using namespace test;

struct Row {
  const char* name;
  std::string memo;  // empty: none
  bool deleted;
};

// A table "NAME C 4, NOTES M" whose records are appended with their memos.
class MemoPack : public ::testing::Test {
 protected:
  void Build(int variant, const std::vector<Row>& rows, int blockSize = 0, const std::string& name = "p.dbf") {
    path = BuildTable(dir, name, {{"NAME", 'C', 4}, {"NOTES", 'M', 10}}, {}, variant, true, blockSize);
    table = OpenTableFile(path);
    ASSERT_TRUE(table);
    for (const Row& r : rows) {
      BlankRecord(*table);
      SetFieldRaw(*table, 0, Pad(r.name, 4).c_str(), 4);
      if (!r.memo.empty()) {
        ASSERT_EQ(WriteMemo(*table, 1, "an older text, replaced below"), 1);
        ASSERT_EQ(WriteMemo(*table, 1, r.memo), 1);
      }
      table->recordBuffer[0] = r.deleted ? '*' : ' ';
      ASSERT_EQ(AppendRecord(*table, false), 1);
    }
  }
  // Names and memo texts of all records as the file now holds them.
  std::vector<std::pair<std::string, std::optional<std::string>>> Stored() {
    auto reopened = OpenTableFile(path);
    std::vector<std::pair<std::string, std::optional<std::string>>> rows;
    for (uint32_t r = 0; r < reopened->header.recordCount; ++r) {
      EXPECT_EQ(ReadRecord(*reopened, int32_t(r)), 1);
      rows.emplace_back(Slice(reopened->recordBuffer, 0, 5), ReadMemo(*reopened, 1));
    }
    return rows;
  }
  test::TempDir dir;
  std::string path;
  std::unique_ptr<OpenTable> table;
};

using Contents = std::vector<std::pair<std::string, std::optional<std::string>>>;

TEST_F(MemoPack, PackOfRecordsAndMemosKeepsOnlyReferencedTexts) {
  struct Case {
    int variant;
    int blockSize;
    const char* temporary;
  };
  for (Case c : {Case{kDBase3, 0, "p.~bt"}, Case{kDBase4, 64, "p.~bt"}, Case{kFoxPro, 64, "p.~pt"},
                 Case{kVisualFoxPro, 32, "p.~pt"}}) {
    SCOPED_TRACE(c.variant);
    Build(c.variant, {{"one", "alpha", false}, {"two", std::string(700, 'b'), false}, {"thre", "", false},
                      {"four", "gamma", true}}, c.blockSize);
    std::vector<uint8_t> oldMemo = ReadFileBytes(table->memoPath);
    ASSERT_EQ(PackTable(*table, 0), 1);
    EXPECT_EQ(ReadFileBytes(dir.File(c.temporary)), oldMemo);
    EXPECT_EQ(Stored(), (Contents{{" one ", "alpha"}, {" two ", std::string(700, 'b')}, {" thre", std::nullopt}}));
    std::vector<uint8_t> memo = ReadFileBytes(table->memoPath);
    EXPECT_LT(memo.size(), oldMemo.size());
    EXPECT_EQ(MemoBlockSize(*table), c.blockSize == 0 ? 512 : c.blockSize);
  }
}

TEST_F(MemoPack, MemoOnlyPackKeepsDeletedRecordsAndTheirMemos) {
  Build(kDBase3, {{"one", "alpha", true}, {"two", "beta", false}});
  ASSERT_EQ(PackTable(*table, 2), 1);
  EXPECT_EQ(Stored(), (Contents{{"*one ", "alpha"}, {" two ", "beta"}}));
  std::vector<uint8_t> memo = ReadFileBytes(table->memoPath);
  EXPECT_EQ(Slice(memo, 512, 6), "alpha\x1A");
  EXPECT_EQ(Slice(memo, 1024, 5), "beta\x1A");
  EXPECT_EQ(memo.size(), 1024u + 5);
}

TEST_F(MemoPack, RecordsOnlyPackLeavesTheMemoFileAlone) {
  Build(kFoxPro, {{"one", "alpha", true}, {"two", "beta", false}}, 64);
  std::vector<uint8_t> memo = ReadFileBytes(table->memoPath);
  ASSERT_EQ(PackTable(*table, 1), 1);
  EXPECT_EQ(ReadFileBytes(table->memoPath), memo);
  EXPECT_FALSE(FileExists(dir.File("p.~pt")));
  EXPECT_EQ(Stored(), (Contents{{" two ", "beta"}}));
}

// Objects and pictures are copied byte for byte, NULs included, with their block type.
TEST_F(MemoPack, FoxProObjectsAndPicturesSurviveWhole) {
  Build(kFoxPro, {{"obj", "placeholder", false}, {"pic", "placeholder", false}}, 64);
  std::vector<uint8_t> memo = ReadFileBytes(table->memoPath);
  auto blockOf = [&](int32_t row) {
    auto t = OpenTableFile(path);
    EXPECT_EQ(ReadRecord(*t, row), 1);
    return size_t(std::stoul(Slice(t->recordBuffer, 5, 10))) * 64;
  };
  const std::string object("OB\0JE\0CT", 8);
  for (auto [row, type] : {std::pair{0, uint8_t(2)}, std::pair{1, uint8_t(0)}}) {
    size_t at = blockOf(row);
    memo[at + 3] = type;
    memo[at + 7] = 8;
    std::copy(object.begin(), object.end(), memo.begin() + ptrdiff_t(at + 8));
  }
  WriteFileBytes(table->memoPath, memo);
  ASSERT_EQ(PackTable(*table, 2), 1);
  memo = ReadFileBytes(table->memoPath);
  for (auto [row, type] : {std::pair{0, uint8_t(2)}, std::pair{1, uint8_t(0)}}) {
    size_t at = blockOf(row);
    EXPECT_EQ(Slice(memo, at, 16), std::string("\0\0\0", 3) + char(type) + std::string("\0\0\0\x08", 4) + object);
  }
}

TEST_F(MemoPack, UnreadableMemoPointersAreBlanked) {
  Build(kDBase3, {{"one", "alpha", false}, {"two", "beta", false}});
  ASSERT_EQ(ReadRecord(*table, 1), 1);
  SetFieldRaw(*table, 1, "      9999", 10);
  ASSERT_EQ(WriteRecord(*table, 1), 1);
  ASSERT_EQ(PackTable(*table, 0), 1);
  EXPECT_EQ(Stored(), (Contents{{" one ", "alpha"}, {" two ", std::nullopt}}));
  ASSERT_EQ(ReadRecord(*table, 1), 1);
  EXPECT_EQ(Slice(table->recordBuffer, 5, 10), Pad("", 10));
}

// A memo file cut short inside its last text: the pack keeps the bytes that are there
// instead of blanking the field.
TEST_F(MemoPack, TextRunningPastTheEndOfTheFileIsKeptAsFarAsItGoes) {
  for (int variant : {kDBase4, kFoxPro}) {
    SCOPED_TRACE(variant);
    Build(variant, {{"one", "alpha", false}, {"two", "the last text", false}}, 64);
    std::vector<uint8_t> memo = ReadFileBytes(table->memoPath);
    memo.resize(memo.size() - 5);  // "the last" is what is left of it
    WriteFileBytes(table->memoPath, memo);
    ASSERT_EQ(PackTable(*table, 2), 1);
    EXPECT_EQ(Stored(), (Contents{{" one ", "alpha"}, {" two ", "the last"}}));
  }
}

// A memo pack that cannot write the new memo file (the disk is full) changes no record
// and puts the old memo file back: half the records pointing into the new file would read
// other records' texts.
TEST_F(MemoPack, FailureWhileCopyingTheMemosLeavesTableAndMemoFileAsTheyWere) {
  std::vector<Row> rows;
  for (int i = 0; i < 8; ++i) rows.push_back({"r", std::string(700, char('a' + i)), i % 3 == 1});
  Build(kDBase3, rows);
  std::vector<uint8_t> records = ReadFileBytes(path);
  std::vector<uint8_t> memo = ReadFileBytes(table->memoPath);
  ASSERT_GT(memo.size(), 8000u);
  int result;
  {
    FileSizeLimit limit(4096);  // the new memo file fills up after a few texts
    result = PackTable(*table, 2);
  }
  EXPECT_EQ(result, 0);
  EXPECT_EQ(ReadFileBytes(path), records);
  EXPECT_EQ(ReadFileBytes(table->memoPath), memo);
  EXPECT_FALSE(FileExists(dir.File("p.~bt")));
  ASSERT_EQ(PackTable(*table, 0), 1);  // with room the pack goes through
  EXPECT_EQ(Stored(), (Contents{{" r   ", std::string(700, 'a')}, {" r   ", std::string(700, 'c')},
                                {" r   ", std::string(700, 'd')}, {" r   ", std::string(700, 'f')},
                                {" r   ", std::string(700, 'g')}}));
}

TEST_F(MemoPack, WithoutTheMemoFileOnlyTheRecordsArePacked) {
  Build(kDBase3, {{"one", "alpha", true}, {"two", "beta", false}});
  ASSERT_EQ(::unlink(table->memoPath.c_str()), 0);
  ASSERT_EQ(PackTable(*table, 0), 1);
  EXPECT_FALSE(FileExists(table->memoPath));
  EXPECT_EQ(table->header.recordCount, 1u);
  EXPECT_EQ(PackTable(*table, 2), 1);  // nothing to rename: the records part's result
}

// A version byte without memo access keeps its memo fields: blanking them all would lose
// every reference into the memo file.
TEST_F(MemoPack, VersionsWithoutMemoAccessAreLeftAlone) {
  Build(kFoxPro, {{"one", "alpha", false}}, 64);
  table->header.version = 0x31;
  std::vector<uint8_t> records = ReadFileBytes(path);
  std::vector<uint8_t> memo = ReadFileBytes(table->memoPath);
  EXPECT_EQ(PackTable(*table, 2), 1);
  EXPECT_EQ(ReadFileBytes(path), records);
  EXPECT_EQ(ReadFileBytes(table->memoPath), memo);
}

TEST_F(MemoPack, NewMemoFileKeepsTheNameItWasFoundUnder) {
  Build(kDBase3, {{"one", "alpha", false}}, 0, "UP.DBF");
  ASSERT_EQ(::rename(dir.File("UP.DBT").c_str(), dir.File("up.dbt").c_str()), 0);
  table = OpenTableFile(path);
  ASSERT_EQ(table->memoPath, dir.File("up.dbt"));
  ASSERT_EQ(PackTable(*table, 0), 1);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"UP.DBF", "up.dbt", "up.~bt"}));
  EXPECT_EQ(Stored(), (Contents{{" one ", "alpha"}}));
}

TEST(MemoPackPath, TemporaryNameReplacesTheFirstExtensionCharacter) {
  EXPECT_EQ(MemoPackTemporaryPath("/d/a.dbt"), "/d/a.~bt");
  EXPECT_EQ(MemoPackTemporaryPath("/d/A.FPT"), "/d/A.~PT");
  EXPECT_EQ(MemoPackTemporaryPath("/d.x/a.dct"), "/d.x/a.~ct");
  EXPECT_EQ(MemoPackTemporaryPath("/d.x/memo"), "");
}

}  // namespace
}  // namespace zelt
