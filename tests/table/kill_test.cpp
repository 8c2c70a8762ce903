// Kills and a second writer. A child process packs, inserts, deletes or memo-packs a
// generated table and is killed (SIGKILL, by the file layer's seam) after a given number of
// bytes written; the next open must read every live record exactly once, with its memo.
// Two children appending records with memos at once must lose none and cross-link none.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

#include "table/change_journal.h"
#include "table/file_io.h"
#include "table/lock.h"
#include "table/memo.h"
#include "table/records.h"
#include "table/records_test_tables.h"

namespace zelt {
namespace {

using namespace test;

// Runs `change` on a fresh opening of `path` in a child killed after `bytes` written bytes
// (or ending normally when the change writes fewer). True when the child was killed.
bool RunKilledAfter(const std::string& path, int64_t bytes, const std::function<void(OpenTable&)>& change) {
  pid_t child = ::fork();
  if (child == 0) {
    auto table = OpenTableFile(path);
    if (!table) ::_exit(3);
    FileFault fault;
    fault.writeBytesLeft = bytes;
    fault.kill = true;
    SetFileFault(fault);
    change(*table);
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// Moments of a kill: the first bytes, inside the journal, around chunk boundaries of the
// transfer buffer, and far on.
std::vector<int64_t> KillMoments() {
  std::vector<int64_t> moments = {0, 1, 5, 40, 200, 4000, 70000};
  for (int64_t k = 1; k <= 7; ++k) {
    moments.push_back(k * int64_t(kMoveBufferSize) - 3);
    moments.push_back(k * int64_t(kMoveBufferSize) + 61);
  }
  for (int64_t m : {1200000, 1700000, 2500000}) moments.push_back(m);
  return moments;
}

// A table of `n` records "NAME C 8, NUM N 6" (record i holds "r<i>" and i), every third
// from the second on marked deleted.
constexpr int kRecords = 30000;
std::string Name(int i) { return Pad("r" + std::to_string(i), 8); }
std::string RecordOf(int i) { return std::string(1, i % 3 == 1 ? '*' : ' ') + Name(i) + Pad(std::to_string(i), 6); }

std::vector<std::string> Names(OpenTable& table) {
  std::vector<std::string> names;
  for (uint32_t r = 0; r < table.header.recordCount; ++r) {
    EXPECT_EQ(ReadRecord(table, int32_t(r)), 1);
    names.push_back(std::string(table.recordBuffer.begin() + 1, table.recordBuffer.begin() + 9));
  }
  return names;
}

class KillDuring : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<std::string> records;
    for (int i = 0; i < kRecords; ++i) records.push_back(RecordOf(i));
    path = BuildTable(dir, "big.dbf", {{"NAME", 'C', 8}, {"NUM", 'N', 6}}, records);
    original = ReadFileBytes(path);
    for (int i = 0; i < kRecords; ++i) {
      all.push_back(Name(i));
      if (i % 3 != 1) live.push_back(Name(i));
    }
  }
  // After the kill the next open must give one of the two states, and no journal is left.
  void ExpectOneOf(const std::vector<std::string>& before, const std::vector<std::string>& after) {
    auto table = OpenTableFile(path);
    ASSERT_TRUE(table);
    EXPECT_FALSE(table->readOnlyFile);
    std::vector<std::string> names = Names(*table);
    EXPECT_TRUE(names == before || names == after) << names.size() << " records";
    EXPECT_FALSE(FileExists(JournalPathOf(path)));
    table.reset();
    auto again = OpenTableFile(path);
    EXPECT_EQ(again->headerErrors, 0u);
  }
  TempDir dir;
  std::string path;
  std::vector<uint8_t> original;
  std::vector<std::string> all, live;
};

TEST_F(KillDuring, Pack) {
  for (int64_t moment : KillMoments()) {
    SCOPED_TRACE(moment);
    WriteFileBytes(path, original);
    RunKilledAfter(path, moment, [](OpenTable& t) { PackTable(t, 1); });
    ExpectOneOf(all, live);
  }
}

TEST_F(KillDuring, InsertAndPhysicalDelete) {
  std::vector<std::string> inserted = all;
  inserted.insert(inserted.begin() + 7, std::string(8, ' '));
  std::vector<std::string> deleted = all;
  deleted.erase(deleted.begin() + 7);
  for (int64_t moment : KillMoments()) {
    SCOPED_TRACE(moment);
    WriteFileBytes(path, original);
    RunKilledAfter(path, moment, [](OpenTable& t) { InsertRecord(t, 7, true); });
    ExpectOneOf(all, inserted);
    WriteFileBytes(path, original);
    RunKilledAfter(path, moment, [](OpenTable& t) { DeleteRecordPhysically(t, 7); });
    ExpectOneOf(all, deleted);
  }
}

// The memo pack: killed at any moment, the table and memo file are the old pair, the new
// pair, or an interrupted pack that the next open finds and puts back.
TEST(KillDuringMemoPack, EveryRecordKeepsItsMemo) {
  TempDir dir;
  const int n = 3000;
  std::string path = BuildTable(dir, "m.dbf", {{"NAME", 'C', 8}, {"NOTES", 'M', 10}}, {}, kDBase3, true);
  {
    auto table = OpenTableFile(path);
    for (int i = 0; i < n; ++i) {
      BlankRecord(*table);
      SetFieldRaw(*table, 0, Name(i).c_str(), 8);
      ASSERT_EQ(WriteMemo(*table, 1, "old text " + std::to_string(i)), 1);  // left behind by the pack
      ASSERT_EQ(WriteMemo(*table, 1, "memo of " + std::to_string(i)), 1);
      ASSERT_EQ(AppendRecord(*table, false), 1);
    }
  }
  const std::vector<uint8_t> records = ReadFileBytes(path);
  const std::vector<uint8_t> memo = ReadFileBytes(dir.File("m.dbt"));
  for (int64_t moment : {int64_t(0), int64_t(3), int64_t(20000), int64_t(31000), int64_t(32000), int64_t(100000),
                         int64_t(600000), int64_t(1000000), int64_t(1500000), int64_t(1580000), int64_t(1600000),
                         int64_t(1620000), int64_t(1640000), int64_t(2000000)}) {
    SCOPED_TRACE(moment);
    WriteFileBytes(path, records);
    WriteFileBytes(dir.File("m.dbt"), memo);
    ::unlink(dir.File("m.~bt").c_str());
    RunKilledAfter(path, moment, [](OpenTable& t) { PackTable(t, 2); });
    auto table = OpenTableFile(path);
    ASSERT_TRUE(table);
    if (table->interruptedMemoPack) {
      ASSERT_EQ(RestoreInterruptedMemoPack(*table), 1);
    }
    EXPECT_FALSE(FileExists(JournalPathOf(path)));
    ASSERT_EQ(table->header.recordCount, uint32_t(n));
    for (int i = 0; i < n; ++i) {
      ASSERT_EQ(ReadRecord(*table, i), 1);
      ASSERT_EQ(ReadMemo(*table, 1).value_or("<none>"), "memo of " + std::to_string(i)) << "record " << i;
    }
    // A later pack goes through and keeps an earlier copy rather than deleting it.
    ASSERT_EQ(PackTable(*table, 2), 1);
    ASSERT_EQ(ReadRecord(*table, n - 1), 1);
    EXPECT_EQ(ReadMemo(*table, 1).value_or(""), "memo of " + std::to_string(n - 1));
  }
}

// Two programs appending records with memos to one table at once: every append lands, and
// every record's memo is its own.
TEST(TwoWriters, AppendingWithMemosLosesAndCrossLinksNothing) {
  TempDir dir;
  std::string path = BuildTable(dir, "w.dbf", {{"NAME", 'C', 8}, {"NOTES", 'M', 10}}, {}, kFoxPro, true, 64);
  const int perWriter = 600;
  std::vector<pid_t> children;
  for (int w = 0; w < 2; ++w) {
    pid_t child = ::fork();
    if (child == 0) {
      auto table = OpenTableFile(path);
      int failed = 0;
      for (int i = 0; i < perWriter; ++i) {
        std::string name = Pad(std::string(1, char('a' + w)) + std::to_string(i), 8);
        BlankRecord(*table);
        SetFieldRaw(*table, 0, name.c_str(), 8);
        if (!WriteMemo(*table, 1, "memo " + name + std::string(size_t(i % 90), '.'))) ++failed;
        else if (!AppendRecord(*table, false)) ++failed;
      }
      ::_exit(failed == 0 ? 0 : 1);
    }
    children.push_back(child);
  }
  for (pid_t child : children) {
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  auto table = OpenTableFile(path);
  ASSERT_TRUE(table);
  EXPECT_EQ(table->headerErrors, 0u);
  ASSERT_EQ(table->header.recordCount, uint32_t(2 * perWriter));
  std::map<std::string, int> seen;
  for (uint32_t r = 0; r < table->header.recordCount; ++r) {
    ASSERT_EQ(ReadRecord(*table, int32_t(r)), 1);
    std::string name(table->recordBuffer.begin() + 1, table->recordBuffer.begin() + 9);
    ++seen[name];
    int i = std::stoi(name.substr(1));
    EXPECT_EQ(ReadMemo(*table, 1).value_or(""), "memo " + name + std::string(size_t(i % 90), '.'));
  }
  EXPECT_EQ(seen.size(), size_t(2 * perWriter));
}

// A lock held by another program refuses the changes (after a short wait) and says so.
TEST(TwoWriters, UserLockOfAnotherProgramRefusesChanges) {
  TempDir dir;
  std::string path = BuildTable(dir, "t.dbf", kSampleFields, SampleRecords(3));
  auto holder = OpenTableFile(path);
  ASSERT_EQ(ToggleLock(*holder), kLockTaken);
  auto other = OpenTableFile(path);
  std::vector<uint8_t> before = ReadFileBytes(path);
  EXPECT_EQ(AppendRecord(*other, true), 0);
  EXPECT_TRUE(other->lockRefused);
  EXPECT_EQ(ReadFileBytes(path), before);
  // The holder itself goes on writing under its own lock; reading never waits.
  EXPECT_EQ(AppendRecord(*holder, true), 1);
  EXPECT_EQ(ReadRecord(*other, 0), 1);
  ASSERT_EQ(ToggleLock(*holder), kLockReleased);
  EXPECT_EQ(AppendRecord(*other, true), 1);
  EXPECT_FALSE(other->lockRefused);
}

}  // namespace
}  // namespace zelt
