// Small tables for the record, memo and repair tests: built with the project's own create
// routine, then filled with raw record bytes so each test knows every byte of the file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "support/table_bytes.h"
#include "support/temp_dir.h"
#include "table/open_table.h"
#include "table/table_file.h"

namespace zelt::test {

// `text` cut or padded with spaces to `width`.
inline std::string Pad(const std::string& text, size_t width) {
  std::string s = text.substr(0, width);
  s.resize(width, ' ');
  return s;
}

// Writes a table (through CreateTableFile, so widths are forced by the variant and the
// memo file is made) with these fields and records (each record given as its full bytes,
// deletion mark first), followed by 0x1A; returns its path.
inline std::string BuildTable(const TempDir& dir, const std::string& name, const std::vector<FieldSpec>& fields,
                              const std::vector<std::string>& records, int variant = kDBase3,
                              bool createMemo = false, int memoBlockSize = 0) {
  std::string path = dir.File(name);
  std::vector<FieldDescriptor> descriptors;
  for (const FieldSpec& f : fields) descriptors.push_back(MakeFieldDescriptor(f.name, f.type, f.width));
  CreateTableFile(path, descriptors, variant, memoBlockSize, createMemo);
  std::vector<uint8_t> bytes = ReadFileBytes(path);
  uint32_t count = uint32_t(records.size());
  for (int i = 0; i < 4; ++i) bytes[4 + size_t(i)] = uint8_t(count >> (8 * i));
  for (const std::string& r : records) bytes.insert(bytes.end(), r.begin(), r.end());
  bytes.push_back(0x1A);
  WriteFileBytes(path, bytes);
  return path;
}

// Bytes [from, from + length) of a byte vector as a string, for readable comparisons.
inline std::string Slice(const std::vector<uint8_t>& bytes, size_t from, size_t length) {
  if (from >= bytes.size()) return "";
  return std::string(bytes.begin() + ptrdiff_t(from), bytes.begin() + ptrdiff_t(std::min(bytes.size(), from + length)));
}

// The sample table most tests use: NAME C 8, NUM N 4 (records of 13 bytes behind a header
// of 97 bytes); record i holds "rec<i>" and i.
inline const std::vector<FieldSpec> kSampleFields = {{"NAME", 'C', 8}, {"NUM", 'N', 4}};
constexpr size_t kSampleRecordLength = 13;
constexpr size_t kSampleHeaderLength = 32 * 2 + 33;
inline std::string SampleRecord(int i, char mark = ' ') {
  return std::string(1, mark) + Pad("rec" + std::to_string(i), 8) + Pad(std::to_string(i % 10000), 4);
}
inline std::vector<std::string> SampleRecords(int n) {
  std::vector<std::string> records;
  for (int i = 0; i < n; ++i) records.push_back(SampleRecord(i));
  return records;
}
inline size_t SampleOffset(size_t record) { return kSampleHeaderLength + record * kSampleRecordLength; }

inline uint32_t LE32At(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

}  // namespace zelt::test
