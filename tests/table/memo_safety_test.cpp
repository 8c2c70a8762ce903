// Memo writes and the memo pack where the memo file is damaged or the disk runs out: no
// memo is overwritten, no pointer blanked on a guess, and a partial success is reported.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "table/file_io.h"
#include "table/memo.h"
#include "table/records.h"
#include "table/records_test_tables.h"
#include "support/file_limits.h"

namespace zelt {
namespace {

using namespace test;

// NAME C 4, NOTES M: record i holds memo "memo <i>"; every second record is deleted.
struct MemoTable {
  TempDir dir;
  std::string path;
  std::unique_ptr<OpenTable> table;
  MemoTable(int variant, int n, int blockSize = 0) {
    path = BuildTable(dir, "m.dbf", {{"NAME", 'C', 4}, {"NOTES", 'M', 10}}, {}, variant, true, blockSize);
    table = OpenTableFile(path);
    for (int i = 0; i < n; ++i) {
      BlankRecord(*table);
      SetFieldRaw(*table, 0, Pad(std::to_string(i), 4).c_str(), 4);
      EXPECT_EQ(WriteMemo(*table, 1, "memo " + std::to_string(i)), 1);
      table->recordBuffer[0] = i % 2 ? '*' : ' ';
      EXPECT_EQ(AppendRecord(*table, false), 1);
    }
  }
  std::string MemoOf(int row) {
    EXPECT_EQ(ReadRecord(*table, row), 1);
    return ReadMemo(*table, 1).value_or("<none>");
  }
};

// A memo header the pack cannot read: refused with its own result and message, nothing
// changed (records included, for the pack of both).
TEST(MemoSafety, PackWithAnUnreadableMemoHeaderChangesNothing) {
  struct Case {
    const char* what;
    int variant;
    size_t keep;  // bytes of the memo file kept; the block size bytes zeroed when keep is large
  };
  for (const Case& c : {Case{"empty dBase III memo file", kDBase3, 0}, Case{"FoxPro block size 0", kFoxPro, 100000},
                        Case{"dBase IV block size 0", kDBase4, 100000}}) {
    for (int kind : {0, 2}) {
      SCOPED_TRACE(testing::Message() << c.what << " kind " << kind);
      MemoTable t(c.variant, 4, 64);
      std::vector<uint8_t> memo = ReadFileBytes(t.table->memoPath);
      if (c.keep < memo.size()) memo.resize(c.keep);
      else if (c.variant == kFoxPro) memo[6] = memo[7] = 0;
      else memo[20] = memo[21] = 0;
      WriteFileBytes(t.table->memoPath, memo);
      std::vector<uint8_t> records = ReadFileBytes(t.path);
      int result = PackTable(*t.table, kind);
      EXPECT_EQ(result, kPackMemoUnreadable);
      EXPECT_STREQ(PackResultMessage(result), "Cannot pack the memo file: its header cannot be read.");
      EXPECT_TRUE(ReadFileBytes(t.path) == records);
      EXPECT_TRUE(ReadFileBytes(t.table->memoPath) == memo);
      EXPECT_FALSE(FileExists(MemoPackTemporaryPath(t.table->memoPath)));
    }
  }
}

// The records packed, the memo file not (a full disk while copying the memos): reported as
// such, the table consistent and every memo still readable from the old file.
TEST(MemoSafety, PackOfBothReportsAMemoFileThatCouldNotBePacked) {
  MemoTable t(kFoxPro, 6, 64);
  int result;
  {
    // Room for the table (far smaller) and the new memo file's header, not for its memos.
    FileSizeLimit limit(530);
    result = PackTable(*t.table, 0);
  }
  EXPECT_EQ(result, kPackMemoFailed);
  EXPECT_STREQ(PackResultMessage(result), "The records were packed, but the memo file could not be packed.");
  auto reopened = OpenTableFile(t.path);
  ASSERT_EQ(reopened->header.recordCount, 3u);
  t.table = std::move(reopened);
  for (int row = 0; row < 3; ++row) EXPECT_EQ(t.MemoOf(row), "memo " + std::to_string(2 * row));
}

// A next-free block pointing back into existing memos: the new memo goes after the end of
// the file, the others keep their texts.
TEST(MemoSafety, NextFreeBlockInsideExistingMemosOverwritesNone) {
  for (int variant : {kDBase3, kDBase4, kFoxPro}) {
    SCOPED_TRACE(variant);
    MemoTable t(variant, 3, 64);
    std::vector<uint8_t> memo = ReadFileBytes(t.table->memoPath);
    const size_t size = memo.size();
    if (variant == kFoxPro) PutBE32(memo.data(), 512 / 64);  // the first memo's block
    else PutLE32(memo.data(), variant == kDBase3 ? 1 : 512 / 64);
    WriteFileBytes(t.table->memoPath, memo);
    ASSERT_EQ(t.table->header.recordCount, 3u);
    BlankRecord(*t.table);
    ASSERT_EQ(WriteMemo(*t.table, 1, "the newest"), 1);
    ASSERT_EQ(AppendRecord(*t.table, false), 1);
    EXPECT_GE(ReadFileBytes(t.table->memoPath).size(), size + 10);
    for (int row = 0; row < 3; ++row) EXPECT_EQ(t.MemoOf(row), "memo " + std::to_string(row));
    EXPECT_EQ(t.MemoOf(3), "the newest");
  }
}

TEST(MemoSafety, EndByteInADBase3TextIsRefused) {
  MemoTable t(kDBase3, 1);
  std::vector<uint8_t> memo = ReadFileBytes(t.table->memoPath);
  ASSERT_EQ(ReadRecord(*t.table, 0), 1);
  EXPECT_EQ(WriteMemo(*t.table, 1, std::string("half\x1A" "lost")), 0);
  EXPECT_TRUE(ReadFileBytes(t.table->memoPath) == memo);
  EXPECT_EQ(t.MemoOf(0), "memo 0");
  // The other layouts store a length and keep such a text whole.
  MemoTable fox(kFoxPro, 1, 64);
  ASSERT_EQ(ReadRecord(*fox.table, 0), 1);
  ASSERT_EQ(WriteMemo(*fox.table, 1, std::string("half\x1A" "kept")), 1);
  EXPECT_EQ(ReadMemo(*fox.table, 1).value_or(""), std::string("half\x1A" "kept"));
}

// The packed memo file keeps the old one's permission bits; a leftover of an earlier pack
// under the temporary name is moved aside, never deleted.
TEST(MemoSafety, PackKeepsPermissionsAndEveryEarlierCopy) {
  MemoTable t(kDBase3, 4);
  ASSERT_EQ(::chmod(t.table->memoPath.c_str(), 0640), 0);
  const std::string temporary = MemoPackTemporaryPath(t.table->memoPath);
  WriteFileBytes(temporary, {'o', 'l', 'd'});
  ASSERT_EQ(PackTable(*t.table, 0), 1);
  struct stat info {};
  ASSERT_EQ(::stat(t.table->memoPath.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_TRUE(FileExists(temporary));
  EXPECT_EQ(ReadFileBytes(temporary + ".1"), (std::vector<uint8_t>{'o', 'l', 'd'}));
  EXPECT_EQ(t.MemoOf(0), "memo 0");
  EXPECT_EQ(t.MemoOf(1), "memo 2");
}

}  // namespace
}  // namespace zelt
