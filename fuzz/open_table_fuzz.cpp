// Fuzz target: opens a table file made of arbitrary bytes and reads everything the open
// produced through the accessors. A damaged file must give a clear result, never a crash.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "table/file_io.h"
#include "table/table_file.h"

namespace {

// The table lives in an anonymous memory file so that each run costs no disk I/O; the
// engine opens it by path like any other file.
std::string WriteInput(const uint8_t* data, size_t size, zelt::FileHandle& file) {
  file.reset(::memfd_create("zelt-fuzz.dbf", 0));
  if (!file.valid()) return "";
  if (size > 0 && zelt::WriteAt(file.get(), data, size, 0) != ssize_t(size)) return "";
  return "/proc/self/fd/" + std::to_string(file.get());
}

void TouchFields(const zelt::OpenTable& table) {
  size_t sink = 0;
  // One past the last field and a negative index probe the edges of every accessor.
  for (int i = -1; i <= table.fieldCount; ++i) {
    sink += zelt::FieldName(table, i).size();
    sink += size_t(zelt::FieldNameLength(table, i));
    sink += zelt::FieldDescriptorOf(table, i) != nullptr;
    sink += size_t(uint8_t(zelt::FieldType(table, i)));
    sink += size_t(zelt::FieldWidth(table, i));
    sink += size_t(zelt::FieldWidthByte(table, i));
    sink += size_t(zelt::FieldDecimals(table, i));
    sink += size_t(zelt::FieldOffset(table, i));
    sink += zelt::TypeName(table, i).size();
    sink += zelt::IsNumericField(table, i);
    sink += zelt::IsMemoField(table, i);
    if (i >= 0 && i < table.fieldCount) {
      const zelt::FieldDescriptor& d = table.fields[size_t(i)];
      sink += zelt::BlankFillByte(d);
      // Every field lies inside the record and the record inside the buffer.
      if (size_t(d.Offset()) + size_t(zelt::FieldWidth(table, i)) > table.header.recordLength) __builtin_trap();
      // Name lookup is linear; probing the first fields keeps each run fast.
      if (i < 16) sink += size_t(zelt::FieldIndexByName(table, d.Name()));
    }
  }
  if (table.header.recordLength > table.recordBuffer.size()) __builtin_trap();
  for (size_t k = 0; k < table.header.recordLength; ++k) sink += table.recordBuffer[k];
  volatile size_t keep = sink;
  (void)keep;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zelt::FileHandle file;
  std::string path = WriteInput(data, size, file);
  if (path.empty()) return 0;
  auto table = zelt::OpenTableFile(path);
  if (!table) return 0;
  TouchFields(*table);
  volatile int variant = zelt::TableVariantOf(*table);
  volatile size_t names = std::string(zelt::VariantName(variant)).size() + table->memoPath.size();
  (void)names;
  zelt::CloseTableFile(std::move(table));
  return 0;
}
