// Byte-level writer of small test tables.
#include "support/browse_tables.h"

#include <cstdio>

#include "support/temp_dir.h"
#include "table/table_format.h"

namespace zelt::test {

std::string WriteTestTable(const std::string& path, const std::vector<TestField>& fields,
                           const std::vector<TestRecord>& records, uint8_t version, uint8_t codePageMark) {
  int recordLength = 1;
  for (const TestField& f : fields) recordLength += f.width;
  const size_t headerLength = 32 + 32 * fields.size() + 1;
  std::vector<uint8_t> bytes(headerLength, 0);
  bytes[0] = version;
  bytes[1] = 124;
  bytes[2] = 1;
  bytes[3] = 1;
  PutLE32(&bytes[4], uint32_t(records.size()));
  PutLE16(&bytes[8], uint16_t(headerLength));
  PutLE16(&bytes[10], uint16_t(recordLength));
  bytes[29] = codePageMark;
  int offset = 1;
  for (size_t i = 0; i < fields.size(); ++i) {
    uint8_t* d = &bytes[32 + 32 * i];
    for (size_t k = 0; k < fields[i].name.size() && k < 10; ++k) d[k] = uint8_t(fields[i].name[k]);
    d[11] = uint8_t(fields[i].type);
    PutLE16(d + 12, uint16_t(offset));
    d[16] = uint8_t(fields[i].width & 0xFF);
    d[17] = uint8_t(fields[i].type == 'C' ? (fields[i].width >> 8) : fields[i].decimals);
    offset += fields[i].width;
  }
  bytes[headerLength - 1] = 0x0D;
  for (const TestRecord& r : records) {
    bytes.push_back(r.deleted ? kDeletedMark : kLiveMark);
    for (size_t i = 0; i < fields.size(); ++i) {
      std::string v = i < r.values.size() ? r.values[i] : "";
      v.resize(size_t(fields[i].width), fields[i].type == 'I' || fields[i].type == 'Y' ? '\0' : ' ');
      bytes.insert(bytes.end(), v.begin(), v.end());
    }
  }
  bytes.push_back(kEndOfFile);
  WriteFileBytes(path, bytes);
  return path;
}

std::string WriteNumberedTable(const std::string& path, int count) {
  std::vector<TestRecord> records;
  for (int n = 1; n <= count; ++n) {
    char num[16];
    std::snprintf(num, sizeof num, "%5d", n);
    records.push_back({{"NAME" + std::to_string(n), num}});
  }
  return WriteTestTable(path, {{"NAME", 'C', 10}, {"NUM", 'N', 5}}, records);
}

}  // namespace zelt::test
