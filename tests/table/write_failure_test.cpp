// Write paths failing at their worst moment: a full disk after N bytes, a file-size limit,
// a broken device. The file bytes afterwards are compared with what the operation may leave:
// the table as it was, or (once the operation has passed its point of no return) as it
// should be afterwards.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "table/file_io.h"
#include "table/records.h"
#include "table/records_test_tables.h"

namespace zelt {
namespace {

using namespace test;

// Arms the seam for one scope.
class Fault {
 public:
  explicit Fault(int64_t writeBytes, int error = ENOSPC) {
    FileFault fault;
    fault.writeBytesLeft = writeBytes;
    fault.error = error;
    SetFileFault(fault);
  }
  ~Fault() { ClearFileFault(); }
};

struct Sample {
  TempDir dir;
  std::string path;
  std::unique_ptr<OpenTable> table;
  explicit Sample(int n) {
    path = BuildTable(dir, "t.dbf", kSampleFields, SampleRecords(n));
    table = OpenTableFile(path);
  }
};

TEST(FileFaultSeam, WritesStopAfterTheBudgetWithTheGivenError) {
  TempDir dir;
  std::string path = dir.File("f");
  WriteFileBytes(path, {});
  bool readOnly = false;
  FileHandle file(OpenShared(path, &readOnly));
  {
    Fault fault(3, EIO);
    EXPECT_EQ(WriteAt(file.get(), "abcdef", 6, 0), 3);
    errno = 0;
    EXPECT_EQ(WriteAt(file.get(), "x", 1, 3), 0);
    EXPECT_EQ(errno, EIO);
    EXPECT_FALSE(GrowFile(file.get(), 100));
  }
  EXPECT_EQ(FileSize(file.get()), 3);  // the failed growth was cut back
  EXPECT_EQ(WriteAt(file.get(), "d", 1, 3), 1);
}

// Insert at the start, in the middle and at the end of a tail several transfer buffers
// long, failing at every interesting byte: before the growth, inside it, at its last byte.
// Every failure leaves the file exactly as it was.
TEST(WriteFailure, InsertOnAFullDiskMovesNothing) {
  const int n = int(3 * kMoveBufferSize / kSampleRecordLength);
  for (int row : {0, n / 2, n}) {
    // The growth writes one record length of bytes; any budget below it fails there.
    for (int64_t budget : {0, 1, int(kSampleRecordLength) - 1}) {
      SCOPED_TRACE(testing::Message() << "row " << row << " budget " << budget);
      Sample s(n);
      std::vector<uint8_t> before = ReadFileBytes(s.path);
      {
        Fault fault(budget);
        EXPECT_EQ(InsertRecord(*s.table, row, true), 0);
      }
      EXPECT_TRUE(ReadFileBytes(s.path) == before);
    }
  }
}

TEST(WriteFailure, AppendThatCannotWriteItsRecordLeavesTheFileAsItWas) {
  // Below one record length the growth fails; from there on the record write after it.
  const int length = int(kSampleRecordLength);
  for (int64_t budget : {0, 1, length - 1, length, length + 1, 2 * length - 1}) {
    SCOPED_TRACE(budget);
    Sample s(5);
    std::vector<uint8_t> before = ReadFileBytes(s.path);
    {
      Fault fault(budget);
      EXPECT_EQ(AppendRecord(*s.table, true), 0);
    }
    // When the record write failed after the growth, the device may also have refused the
    // old end byte back: the file then ends after the last record.
    std::vector<uint8_t> after = ReadFileBytes(s.path);
    if (budget >= length && after.size() == before.size() - 1) after.push_back(0x1A);
    EXPECT_TRUE(after == before);
    EXPECT_EQ(s.table->header.recordCount, 5u);
  }
}

// The file-size limit: without SIGXFSZ ignored the process would die; with it, the append
// fails with EFBIG and the table is left as it was. Run in a child so the limit stays there.
TEST(WriteFailure, FileSizeLimitFailsTheWriteInsteadOfKillingTheProgram) {
  Sample s(5);
  std::vector<uint8_t> before = ReadFileBytes(s.path);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    IgnoreFileSizeSignal();
    struct rlimit limit {};
    limit.rlim_cur = limit.rlim_max = rlim_t(before.size());
    ::setrlimit(RLIMIT_FSIZE, &limit);
    int appended = AppendRecord(*s.table, true);
    int inserted = InsertRecord(*s.table, 0, true);
    ::_exit(appended == 0 && inserted == 0 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(ReadFileBytes(s.path) == before);
}

}  // namespace
}  // namespace zelt
