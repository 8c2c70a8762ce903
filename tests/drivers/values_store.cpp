// Test driver: creates a Visual FoxPro table and stores typed values into it the way the
// editor does (blank record, then StoreFieldValue per field), one record per input line.
// Usage: values_store TABLE DATEFORMAT < lines of tab-separated texts, one per field:
//   N(8,2) N(3,2) F(10,4) D L I Y T B(8,2) C(10) and a memo field left empty.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "table/field_value.h"
#include "table/file_io.h"
#include "table/records.h"
#include "table/table_file.h"

int main(int argc, char** argv) {
  using namespace zelt;
  if (argc < 3) {
    std::fprintf(stderr, "usage: values_store TABLE DATEFORMAT < values\n");
    return 2;
  }
  struct FieldRow {
    const char* name;
    char type;
    int width, decimals;
  } specs[] = {{"N", 'N', 8, 2}, {"W", 'N', 3, 2}, {"F", 'F', 10, 4}, {"D", 'D', 8, 0}, {"L", 'L', 1, 0},
               {"I", 'I', 4, 0}, {"Y", 'Y', 8, 0}, {"T", 'T', 8, 0},  {"B", 'B', 8, 2}, {"C", 'C', 10, 0},
               {"M", 'M', 4, 0}};
  std::vector<FieldDescriptor> descriptors;
  for (const FieldRow& s : specs) {
    FieldDescriptor d = MakeFieldDescriptor(s.name, s.type, s.width);
    d.decimals = uint8_t(s.decimals);
    descriptors.push_back(d);
  }
  if (!CreateTableFile(argv[1], descriptors, kVisualFoxPro, 64, true)) return 1;
  auto table = OpenTableFile(argv[1]);
  if (!table) return 1;
  SetDateOptions(*table, std::atoi(argv[2]), '.');

  // Records are written straight to the file here: this driver checks the stored bytes,
  // not the record layer.
  uint32_t count = 0;
  std::string line;
  while (std::getline(std::cin, line)) {
    BlankRecord(*table);
    size_t start = 0;
    for (int i = 0; i < table->fieldCount && start <= line.size(); ++i) {
      size_t tab = line.find('\t', start);
      std::string text = line.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
      start = tab == std::string::npos ? line.size() + 1 : tab + 1;
      StoreFieldValue(*table, i, text.c_str(), std::strtod(text.c_str(), nullptr));
    }
    off_t at = off_t(table->header.headerLength) + off_t(count) * table->header.recordLength;
    if (WriteAt(table->tableFile, table->recordBuffer.data(), table->header.recordLength, at) !=
        ssize_t(table->header.recordLength))
      return 1;
    ++count;
  }
  uint8_t bytes[4];
  PutLE32(bytes, count);
  uint8_t eof = kEndOfFile;
  off_t end = off_t(table->header.headerLength) + off_t(count) * table->header.recordLength;
  if (WriteAt(table->tableFile, bytes, 4, 4) != 4 || WriteAt(table->tableFile, &eof, 1, end) != 1) return 1;
  return 0;
}
