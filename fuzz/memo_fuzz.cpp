// libFuzzer target: memo reads, writes and the memo pack over arbitrary memo-file bytes in
// all three layouts. Input: byte 0 picks the layout (and the pack), bytes 1-4 the block
// number in the record; the rest is the memo file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "table/file_io.h"
#include "table/memo.h"
#include "table/records.h"
#include "table/table_file.h"

namespace {

using namespace zelt;

// One single-record table per layout, in a directory of its own: dBase III (0x83),
// dBase IV (0x8B), FoxPro (0xF5) with a text block number, Visual FoxPro (0x30) with a
// binary one.
struct Tables {
  std::string dir;
  std::unique_ptr<OpenTable> table[4];
  ~Tables() {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
};

Tables& Setup() {
  static Tables t;
  if (!t.dir.empty()) return t;
  char pattern[] = "/tmp/zelt-memo-fuzz-XXXXXX";
  if (!::mkdtemp(pattern)) std::abort();
  t.dir = pattern;
  const int variants[4] = {kDBase3, kDBase4, kFoxPro, kVisualFoxPro};
  for (int i = 0; i < 4; ++i) {
    std::string path = t.dir + "/t" + std::to_string(i) + ".dbf";
    std::vector<FieldDescriptor> fields = {MakeFieldDescriptor("NOTES", 'M', 10)};
    if (!CreateTableFile(path, fields, variants[i], 64, true)) std::abort();
    t.table[i] = OpenTableFile(path);
    if (!t.table[i] || !AppendRecord(*t.table[i], true)) std::abort();
  }
  return t;
}

void WriteWholeFile(const std::string& path, const uint8_t* data, size_t size) {
  FileHandle file(::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
  if (!file.valid() || WriteAt(file.get(), data, size, 0) != ssize_t(size)) std::abort();
}

void StoreBlockNumber(OpenTable& table, uint32_t n) {
  uint8_t* field = table.recordBuffer.data() + FieldOffset(table, 0);
  if (FieldWidth(table, 0) == 4) {
    PutLE32(field, n);
  } else {
    char text[16];
    std::snprintf(text, sizeof text, "%10u", n);
    SetFieldRaw(table, 0, text, 10);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5) return 0;
  Tables& tables = Setup();
  OpenTable& table = *tables.table[data[0] & 3];
  uint32_t n = GetLE32(data + 1);
  if (data[0] & 0x80) n &= 0x3F;  // mostly blocks that can exist in a small file
  const size_t memoSize = size - 5;
  WriteWholeFile(table.memoPath, data + 5, memoSize);

  BlankRecord(table);
  StoreBlockNumber(table, n);
  std::optional<std::string> text = ReadMemo(table, 0);
  if (text && text->size() > memoSize) std::abort();  // never more than the file holds
  MemoBlockSize(table);

  if (data[0] & 0x40) {
    // The pack reads with its own rules (whole texts, every FoxPro block type).
    if (!WriteRecordAtPhysical(table, 0)) std::abort();
    PackTable(table, 2);
    ::unlink(MemoPackTemporaryPath(table.memoPath).c_str());
    return 0;
  }

  // Whatever the header said, a text that was written reads back unchanged.
  const std::string probe = "probe text";
  if (WriteMemo(table, 0, probe)) {
    std::optional<std::string> back = ReadMemo(table, 0);
    if (!back || *back != probe) std::abort();
  }
  return 0;
}
