// libFuzzer target: the maintenance operations on damaged tables. Input: byte 0 picks the
// operations, the rest is the table file. Each operation that reports success must leave a
// file that opens again with the record count the operation left in memory and no journal
// behind; a repair that writes must leave a header the next open finds sound in its count.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "table/change_journal.h"
#include "table/file_io.h"
#include "table/header_repair.h"
#include "table/records.h"
#include "table/table_file.h"

namespace {

using namespace zelt;

// One directory per process, made once: the operations create siblings (journal, backup).
const std::string& WorkDirectory() {
  static const std::string dir = [] {
    std::string pattern = "/tmp/zelt-maintenance-fuzz-XXXXXX";
    return ::mkdtemp(pattern.data()) ? pattern : std::string("/tmp");
  }();
  return dir;
}

// After an operation that reported success: the file opens again and agrees with memory.
void CheckReopens(const std::string& path, const OpenTable& table) {
  if (FileExists(JournalPathOf(path))) __builtin_trap();
  auto again = OpenTableFile(path);
  if (!again) __builtin_trap();
  if (again->header.recordCount != table.header.recordCount) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 1 << 16) return 0;
  const uint8_t ops = data[0];
  const std::string path = WorkDirectory() + "/t.dbf";
  {
    FileHandle file(CreateShared(path));
    if (!file.valid() || WriteAt(file.get(), data + 1, size - 1, 0) != ssize_t(size - 1)) return 0;
  }
  auto table = OpenTableFile(path);
  if (table) {
    if (ops & 1) {
      const char* refusal = nullptr;
      if (table->headerErrors && WriteCorrectedHeader(*table, &refusal)) {
        auto again = OpenTableFile(path);
        if (!again || (again->headerErrors & kErrorRecordCount)) __builtin_trap();
      }
    }
    const int32_t count = int32_t(std::min<uint32_t>(table->header.recordCount, INT32_MAX));
    struct Step {
      uint8_t bit;
      int (*run)(OpenTable&, int32_t);
    };
    const Step steps[] = {
        {2, [](OpenTable& t, int32_t) { return AppendRecord(t, true); }},
        {4, [](OpenTable& t, int32_t n) { return InsertRecord(t, n / 2, true); }},
        {8, [](OpenTable& t, int32_t n) { return MarkDeleted(t, n / 3) ? DeleteRecordPhysically(t, n / 4) : 0; }},
        {16, [](OpenTable& t, int32_t n) { return MarkDeleted(t, n / 5) ? PackTable(t, 0) : 0; }},
        {32, [](OpenTable& t, int32_t n) { return TruncateTable(t, n / 2); }},
        {64, [](OpenTable& t, int32_t) { return ZapTable(t); }},
    };
    for (const Step& step : steps) {
      if (!(ops & step.bit)) continue;
      if (step.run(*table, count) == 1) CheckReopens(path, *table);
      else if (FileExists(JournalPathOf(path)) && !table->readOnlyFile) {
        // A failed change may leave its journal only when it had moved records; the next
        // open must then finish it.
        auto again = OpenTableFile(path);
        if (!again || FileExists(JournalPathOf(path))) __builtin_trap();
      }
    }
  }
  table.reset();
  ::unlink(path.c_str());
  ::unlink(JournalPathOf(path).c_str());
  return 0;
}
