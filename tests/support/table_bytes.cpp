// Test helper: byte-level table writer.
#include "support/table_bytes.h"

#include <algorithm>

#include "support/temp_dir.h"
#include "table/table_format.h"

namespace zelt::test {

std::vector<uint8_t> DescriptorBytes(const FieldSpec& field, uint32_t displacement) {
  std::vector<uint8_t> d(32, 0);
  std::copy_n(field.name.begin(), std::min<size_t>(field.name.size(), 11), d.begin());
  d[11] = uint8_t(field.type);
  PutLE32(d.data() + 12, displacement);
  d[16] = uint8_t(field.width & 0xFF);
  d[17] = uint8_t((field.width >> 8) + field.decimals);
  return d;
}

std::vector<uint8_t> TableFileBytes(const TableSpec& layout) {
  uint32_t recordLength = 1;
  for (const FieldSpec& f : layout.fields) recordLength += uint32_t(f.width);
  std::vector<uint8_t> bytes(32, 0);
  bytes[0] = layout.version;
  bytes[1] = 124;  // 2024-05-17
  bytes[2] = 5;
  bytes[3] = 17;
  PutLE32(bytes.data() + 4, layout.recordCount.value_or(uint32_t(layout.records.size())));
  PutLE16(bytes.data() + 8, layout.headerLength.value_or(uint16_t(32 * layout.fields.size() + 33)));
  PutLE16(bytes.data() + 10, layout.recordLength.value_or(uint16_t(recordLength)));
  bytes[29] = layout.codePageMark;
  for (const FieldSpec& f : layout.fields) {
    std::vector<uint8_t> d = DescriptorBytes(f);
    bytes.insert(bytes.end(), d.begin(), d.end());
  }
  if (layout.terminator) bytes.push_back(0x0D);
  // Pad (or cut) the header area to the stated header length, as a backlink area would.
  if (layout.headerLength) bytes.resize(std::max<size_t>(bytes.size(), *layout.headerLength), 0);
  for (const std::string& r : layout.records) bytes.insert(bytes.end(), r.begin(), r.end());
  if (layout.endOfFile) bytes.push_back(0x1A);
  bytes.insert(bytes.end(), layout.trailing.begin(), layout.trailing.end());
  return bytes;
}

std::string WriteTable(const std::string& path, const TableSpec& layout) {
  WriteFileBytes(path, TableFileBytes(layout));
  return path;
}

std::string Record(const std::vector<std::string>& values, const std::vector<int>& widths, char mark) {
  std::string r(1, mark);
  for (size_t i = 0; i < widths.size(); ++i) {
    std::string v = i < values.size() ? values[i] : "";
    v.resize(size_t(widths[i]), ' ');
    r += v;
  }
  return r;
}

}  // namespace zelt::test
