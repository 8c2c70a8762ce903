// Backup copies made before the first change after opening, beside the table or in the
// temporary directory, and the whole-file lock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include "table/backup.h"
#include "table/file_io.h"
#include "table/header_repair.h"
#include "table/lock.h"
#include "table/records.h"
#include "table/stretch_writer.h"
#include "table/records_test_tables.h"

namespace zelt {
namespace {

using namespace test;

const std::vector<test::FieldSpec> kFields = {{"NAME", 'C', 6}};

std::vector<std::string> Records() { return {" " + Pad("one", 6), " " + Pad("two", 6), " " + Pad("three", 6)}; }

// Sets or clears an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (had_) ::setenv(name_, old_.c_str(), 1);
    else ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

TEST(Backup, MadeOnceBeforeTheFirstChangeOfEachOpening) {
  test::TempDir dir;
  std::string path = BuildTable(dir, "Data.DBF", kFields, Records());
  std::vector<uint8_t> original = ReadFileBytes(path);
  auto table = OpenTableFile(path);
  ASSERT_TRUE(table);
  table->bakEnabled = 1;
  ASSERT_EQ(table->bakPath, dir.File("Data.BAK"));  // new siblings take the table's case
  ASSERT_EQ(ReadRecord(*table, 0), 1);
  EXPECT_FALSE(FileExists(table->bakPath));  // reading makes no backup
  ASSERT_EQ(MarkDeleted(*table, 0), 1);
  EXPECT_EQ(ReadFileBytes(table->bakPath), original);
  EXPECT_EQ(table->bakDone, 1);

  std::vector<uint8_t> afterFirst = ReadFileBytes(path);
  ASSERT_EQ(AppendRecord(*table, true), 1);
  ASSERT_EQ(DeleteRecordPhysically(*table, 1), 1);
  EXPECT_EQ(ReadFileBytes(table->bakPath), original);  // still the table as opened

  table = OpenTableFile(path);
  table->bakEnabled = 1;
  std::vector<uint8_t> reopened = ReadFileBytes(path);
  ASSERT_EQ(InsertRecord(*table, 0, true), 1);
  EXPECT_EQ(ReadFileBytes(table->bakPath), reopened);
  EXPECT_NE(reopened, afterFirst);
}

TEST(Backup, EveryKindOfChangeMakesIt) {
  using Change = std::function<int(OpenTable&)>;
  const std::pair<const char*, Change> changes[] = {
      {"record", [](OpenTable& t) { return WriteRecord(t, 0); }},
      {"field", [](OpenTable& t) { return WriteField(t, 1, 0); }},
      {"mark", [](OpenTable& t) { return ToggleMark(t, 2); }},
      {"append", [](OpenTable& t) { return AppendRecord(t, true); }},
      {"insert", [](OpenTable& t) { return InsertRecord(t, 1, true); }},
      {"delete", [](OpenTable& t) { return DeleteRecordPhysically(t, 1); }},
      {"truncate", [](OpenTable& t) { return TruncateTable(t, 1); }},
      {"zap", [](OpenTable& t) { return ZapTable(t); }},
  };
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    test::TempDir dir;
    std::string path = BuildTable(dir, "t.dbf", kFields, Records());
    std::vector<uint8_t> original = ReadFileBytes(path);
    auto table = OpenTableFile(path);
    table->bakEnabled = 1;
    ASSERT_EQ(change(*table), 1);
    EXPECT_EQ(ReadFileBytes(dir.File("t.bak")), original);
  }
}

TEST(Backup, HeaderWritesAndDisabledBackupsMakeNone) {
  test::TempDir dir;
  std::string path = BuildTable(dir, "t.dbf", kFields, Records());
  auto table = OpenTableFile(path);
  table->bakEnabled = 1;
  ASSERT_EQ(WriteCorrectedHeader(*table), 1);
  EXPECT_FALSE(FileExists(dir.File("t.bak")));
  table->bakEnabled = 0;
  ASSERT_EQ(ToggleMark(*table, 0), 1);
  EXPECT_FALSE(FileExists(dir.File("t.bak")));
  std::vector<uint8_t> now = ReadFileBytes(path);
  ASSERT_EQ(MakeBackup(*table, true), 1);  // forced, whatever the option
  EXPECT_EQ(ReadFileBytes(dir.File("t.bak")), now);
}

TEST(Backup, InTheTemporaryDirectory) {
  test::TempDir dir, temp, tmp;
  std::string path = BuildTable(dir, "Stock.dbf", kFields, Records());
  const std::string own = "/zelt-backup-" + std::to_string(::getuid()) + "/";
  auto under = [&](const std::string& directory) {
    return DirectoryOf(DirectoryOf(TemporaryBackupPath(path))) == directory + own.substr(0, own.size() - 1);
  };
  {
    ScopedEnv a("TEMP", temp.path().c_str()), b("TMP", tmp.path().c_str());
    EXPECT_TRUE(under(temp.path()));
  }
  {
    ScopedEnv a("TEMP", nullptr), b("TMP", (tmp.path() + "/").c_str());
    EXPECT_TRUE(under(tmp.path()));
  }
  {
    ScopedEnv a("TEMP", nullptr), b("TMP", nullptr);
    EXPECT_TRUE(under("/tmp"));
  }
  EXPECT_EQ(TemporaryBackupPath("Stock.dbf"), "Stock.bak");

  std::vector<uint8_t> original = ReadFileBytes(path);
  auto table = OpenTableFile(path);
  ScopedEnv a("TEMP", temp.path().c_str());
  table->bakEnabled = 2;
  table->bakPath = TemporaryBackupPath(table->tablePath);
  EXPECT_EQ(table->bakPath.substr(table->bakPath.size() - 10), "/Stock.dbf");
  // An unrelated file of the table's name in the temporary directory is never touched.
  WriteFileBytes(temp.File("Stock.dbf"), {'m', 'i', 'n', 'e'});
  ASSERT_EQ(WriteRecord(*table, 0), 1);
  EXPECT_EQ(ReadFileBytes(table->bakPath), original);
  EXPECT_EQ(ReadFileBytes(temp.File("Stock.dbf")), (std::vector<uint8_t>{'m', 'i', 'n', 'e'}));
  EXPECT_FALSE(FileExists(dir.File("Stock.bak")));
  // Both levels of the backup directory are the user's alone.
  for (const std::string& level : {DirectoryOf(table->bakPath), DirectoryOf(DirectoryOf(table->bakPath))}) {
    struct stat info {};
    ASSERT_EQ(::stat(level.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
  }
  // A table of the same name in another directory gets its own backup.
  test::TempDir elsewhere;
  std::string twin = BuildTable(elsewhere, "Stock.dbf", kFields, {" " + Pad("twin", 6)});
  auto other = OpenTableFile(twin);
  other->bakEnabled = 2;
  other->bakPath = TemporaryBackupPath(other->tablePath);
  EXPECT_NE(other->bakPath, table->bakPath);
  std::vector<uint8_t> twinBytes = ReadFileBytes(twin);
  ASSERT_EQ(WriteRecord(*other, 0), 1);
  EXPECT_EQ(ReadFileBytes(other->bakPath), twinBytes);
  EXPECT_EQ(ReadFileBytes(table->bakPath), original);
}

// A copy that fails (the disk fills up) leaves the previous backup as it was and no partial
// file; when the program asks, the change is refused unless the user lets it go on.
TEST(Backup, FailedCopyKeepsThePreviousBackupAndAsks) {
  test::TempDir dir;
  std::string path = BuildTable(dir, "t.dbf", kFields, Records());
  WriteFileBytes(dir.File("t.bak"), {'g', 'o', 'o', 'd'});
  auto table = OpenTableFile(path);
  table->bakEnabled = 1;
  std::vector<uint8_t> before = ReadFileBytes(path);
  int asked = 0;
  bool goOn = false;
  table->continueWithoutBackup = [&](OpenTable&) {
    ++asked;
    return goOn;
  };
  {
    FileFault fault;
    fault.writeBytesLeft = 10;
    SetFileFault(fault);
    EXPECT_EQ(ToggleMark(*table, 0), 0);
    EXPECT_EQ(InsertRecord(*table, 0, true), 0);
    StretchWriter walk(*table);  // a bulk walk (fill, group marks, replace all)
    const uint8_t mark = '*';
    EXPECT_TRUE(walk.Add(0, PhysicalRecordOffset(*table, 0), &mark, 1));
    EXPECT_FALSE(walk.Flush());
    EXPECT_EQ(walk.failedRow, 0);
    ClearFileFault();
  }
  EXPECT_EQ(asked, 3);  // once per change, also for the steps of an insert
  EXPECT_EQ(ReadFileBytes(path), before);
  EXPECT_EQ(ReadFileBytes(dir.File("t.bak")), (std::vector<uint8_t>{'g', 'o', 'o', 'd'}));
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) files += entry.is_regular_file();
  EXPECT_EQ(files, 2u);  // the table and the old backup: no partial copy left
  goOn = true;
  table->bakPath = dir.File("missing/t.bak");
  EXPECT_EQ(ToggleMark(*table, 0), 1);
  EXPECT_EQ(asked, 4);
  EXPECT_EQ(ToggleMark(*table, 0), 1);  // the user chose to go on: not asked again
  EXPECT_EQ(asked, 4);
}

// A table that already lives where its backup would go must not be replaced by the copy.
TEST(Backup, NeverReplacesTheTableItself) {
  test::TempDir dir;
  std::string path = BuildTable(dir, "t.dbf", kFields, Records());
  auto table = OpenTableFile(path);
  table->bakEnabled = 2;
  table->bakPath = path;
  EXPECT_EQ(MakeBackup(*table, false), 0);
  ASSERT_EQ(AppendRecord(*table, true), 1);
  table = OpenTableFile(path);
  ASSERT_TRUE(table);
  EXPECT_EQ(table->header.recordCount, 4u);
  EXPECT_EQ(table->headerErrors, 0u);
}

// A backup that fails at the start of a change of several steps is not tried again by a
// later step: the copy would hold the half-changed table and pass for the one as opened.
// The next change tries afresh.
TEST(Backup, FailedCopyIsNotRetriedHalfWayThroughAChange) {
  test::TempDir dir;
  std::vector<std::string> records;
  for (int i = 0; i < 20000; ++i) records.push_back((i == 0 ? "*" : " ") + Pad(std::to_string(i), 6));
  std::string path = BuildTable(dir, "t.dbf", kFields, records);
  auto table = OpenTableFile(path);
  table->bakEnabled = 1;
  table->bakPath = dir.File("missing/t.bak");  // the first copy fails
  // Once the pack has written its first buffer of records, the backup could succeed.
  const size_t firstBuffer = kMoveBufferSize / 7;
  size_t reads = 0;
  table->afterReadRecord = [&](OpenTable& t) {
    if (++reads > firstBuffer + 1) t.bakPath = dir.File("t.bak");
  };
  ASSERT_EQ(PackTable(*table, 1), 1);
  ASSERT_GT(reads, firstBuffer + 1);
  EXPECT_EQ(table->header.recordCount, 19999u);
  EXPECT_FALSE(FileExists(dir.File("t.bak")));
  EXPECT_EQ(table->bakDone, 0);

  // The same within any scope of several steps; after it the copy is tried again.
  table->bakPath = dir.File("missing/t.bak");
  {
    MultiStepChange change(*table);
    EXPECT_EQ(MakeBackup(*table, false), 0);
    table->bakPath = dir.File("t.bak");
    EXPECT_EQ(MakeBackup(*table, false), 0);
    EXPECT_FALSE(FileExists(dir.File("t.bak")));
  }
  std::vector<uint8_t> packed = ReadFileBytes(path);
  ASSERT_EQ(ToggleMark(*table, 0), 1);
  EXPECT_EQ(ReadFileBytes(dir.File("t.bak")), packed);
  EXPECT_EQ(table->bakDone, 1);
}

TEST(Lock, TakesAndReleasesAWriteLockOverTheWholeFile) {
  test::TempDir dir;
  std::string path = BuildTable(dir, "t.dbf", kFields, Records());
  auto table = OpenTableFile(path);
  auto other = OpenTableFile(path);
  EXPECT_STREQ(LockKeyLabel(*table), "Lock  ");
  ASSERT_EQ(ToggleLock(*table), kLockTaken);
  EXPECT_EQ(table->locked, 1);
  EXPECT_STREQ(LockKeyLabel(*table), "Unlock");

  // Another opening of the file sees every byte locked, also those beyond 4 GiB.
  struct flock probe {};
  probe.l_type = F_WRLCK;
  probe.l_whence = SEEK_SET;
  probe.l_start = off_t(1) << 33;
  probe.l_len = 1;
  ASSERT_EQ(::fcntl(other->tableFile, F_OFD_GETLK, &probe), 0);
  EXPECT_EQ(probe.l_type, F_WRLCK);
  EXPECT_EQ(probe.l_start, 0);
  EXPECT_EQ(probe.l_len, 0);
  int result = ToggleLock(*other);
  EXPECT_EQ(result, kCannotLock);
  EXPECT_STREQ(LockResultMessage(result), "Cannot lock database.");
  EXPECT_EQ(other->locked, 0);

  // Closing an unrelated descriptor of the same file keeps the lock.
  ::close(::open(path.c_str(), O_RDONLY));
  EXPECT_EQ(ToggleLock(*other), kCannotLock);

  ASSERT_EQ(ToggleLock(*table), kLockReleased);
  EXPECT_EQ(table->locked, 0);
  EXPECT_EQ(LockResultMessage(kLockReleased), nullptr);
  EXPECT_STREQ(LockResultMessage(kCannotUnlock), "Cannot unlock database.");
  EXPECT_EQ(ToggleLock(*other), kLockTaken);
}

}  // namespace
}  // namespace zelt
