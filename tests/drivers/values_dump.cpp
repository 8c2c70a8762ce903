// Test driver: prints the display text of every field of every record of a table, one
// record per line, fields between "|", under a given date format and separator.
// Usage: values_dump TABLE DATEFORMAT [SEPARATOR]
#include <cstdio>
#include <cstdlib>

#include "table/field_value.h"
#include "table/records.h"
#include "table/table_file.h"

int main(int argc, char** argv) {
  using namespace zelt;
  if (argc < 3) {
    std::fprintf(stderr, "usage: values_dump TABLE DATEFORMAT [SEPARATOR]\n");
    return 2;
  }
  auto table = OpenTableFile(argv[1]);
  if (!table) {
    std::fprintf(stderr, "cannot open %s\n", argv[1]);
    return 1;
  }
  SetDateOptions(*table, std::atoi(argv[2]), argc > 3 ? argv[3][0] : '.');
  for (int32_t row = 0; row < int32_t(table->header.recordCount); ++row) {
    if (!ReadRecord(*table, row)) return 1;
    std::printf("|");
    for (int i = 0; i < table->fieldCount; ++i) std::printf("%s|", FieldText(*table, i));
    std::printf("\n");
  }
  return 0;
}
