// Test tables for the browse and application tests, written through the byte-level writer.
#include "support/browse_tables.h"

#include <cstdio>

#include "support/table_bytes.h"

namespace zelt::test {

std::string WriteTestTable(const std::string& path, const std::vector<TestField>& fields,
                           const std::vector<TestRecord>& records, uint8_t version, uint8_t codePageMark) {
  TableSpec layout;
  layout.version = version;
  layout.codePageMark = codePageMark;
  std::vector<int> widths;
  for (const TestField& f : fields) {
    layout.fields.push_back({f.name, f.type, f.width, f.decimals});
    widths.push_back(f.width);
  }
  for (const TestRecord& r : records) {
    std::string record = Record(r.values, widths, r.deleted ? '*' : ' ');
    // Binary fields left empty hold zero bytes, as a blank record of those types does.
    size_t at = 1;
    for (size_t i = 0; i < fields.size(); ++i) {
      bool binary = fields[i].type == 'I' || fields[i].type == 'Y';
      if (binary && (i >= r.values.size() || r.values[i].empty())) record.replace(at, size_t(widths[i]), size_t(widths[i]), '\0');
      at += size_t(widths[i]);
    }
    layout.records.push_back(record);
  }
  return WriteTable(path, layout);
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
