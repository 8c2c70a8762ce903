// Test helper: builds the bytes of a table file field by field, including the damaged
// headers (wrong lengths and counts, missing terminator, partial records) tests need.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zelt::test {

// One field descriptor. `width` above 255 spills into the decimals byte (as type C stores
// its 16-bit width); `decimals` is added to that byte.
struct FieldSpec {
  std::string name;
  char type = 'C';
  int width = 1;
  int decimals = 0;
};

struct TableSpec {
  uint8_t version = 0x03;
  std::vector<FieldSpec> fields;
  // Whole records as they go to disk, deletion mark first; written exactly as given.
  std::vector<std::string> records;
  std::optional<uint32_t> recordCount;   // stored value; default: records.size()
  std::optional<uint16_t> headerLength;  // default: 32 x fields + 33
  std::optional<uint16_t> recordLength;  // default: 1 + the sum of the widths
  uint8_t codePageMark = 0;
  bool terminator = true;  // the 0x0D after the descriptors
  bool endOfFile = true;   // a 0x1A after the last record
  std::string trailing;    // bytes after everything else (a partial record, garbage)
};

// The 32 bytes of one descriptor; bytes 12-15 carry `displacement`.
std::vector<uint8_t> DescriptorBytes(const FieldSpec& field, uint32_t displacement = 0);
std::vector<uint8_t> TableFileBytes(const TableSpec& layout);
// Writes the table into `path` and returns `path`.
std::string WriteTable(const std::string& path, const TableSpec& layout);

// A record of the given field texts, each padded with spaces or cut to `widths`.
std::string Record(const std::vector<std::string>& values, const std::vector<int>& widths, char mark = ' ');

}  // namespace zelt::test
