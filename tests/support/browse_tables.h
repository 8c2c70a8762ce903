// Small table files written byte by byte for the browse and application tests: any field
// list, any records (deleted or not), and a header that agrees with them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zelt::test {

struct TestField {
  std::string name;
  char type = 'C';
  int width = 10;
  int decimals = 0;
};

struct TestRecord {
  std::vector<std::string> values;  // one per field, padded or cut to the field's width
  bool deleted = false;
};

// Writes a table file (version 0x03 unless given) and returns its path.
std::string WriteTestTable(const std::string& path, const std::vector<TestField>& fields,
                           const std::vector<TestRecord>& records, uint8_t version = 0x03,
                           uint8_t codePageMark = 0);
// A table of `count` records with fields NAME C(10) and NUM N(5): "NAME<n>" and n (from 1).
std::string WriteNumberedTable(const std::string& path, int count);

}  // namespace zelt::test
