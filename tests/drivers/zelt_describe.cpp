// Test driver: opens a table with ZELT's table engine and prints what the open found, one
// item per line: version, variant, records, errors, memo file name, then "field NAME T W D".
#include <cstdio>
#include <string>

#include "table/sibling_path.h"
#include "table/table_file.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: zelt_describe TABLE.dbf\n");
    return 2;
  }
  auto table = zelt::OpenTableFile(argv[1]);
  if (!table) {
    std::printf("cannot open\n");
    return 1;
  }
  int variant = zelt::TableVariantOf(*table);
  zelt::PathParts memo = zelt::SplitPath(table->memoPath);
  std::printf("version 0x%02x\n", table->header.version);
  std::printf("variant %s\n", zelt::VariantName(variant));
  std::printf("records %u\n", table->header.recordCount);
  std::printf("errors %u\n", table->headerErrors);
  std::printf("memo %s\n", table->firstMemoField >= 0 ? (memo.base + memo.extension).c_str() : "-");
  for (int i = 0; i < table->fieldCount; ++i) {
    // Type C keeps the high byte of its width in the decimals byte: it has no decimals.
    int decimals = zelt::FieldType(*table, i) == 'C' ? 0 : zelt::FieldDecimals(*table, i);
    std::printf("field %s %c %d %d\n", zelt::FieldName(*table, i).c_str(), zelt::FieldType(*table, i),
                zelt::FieldWidth(*table, i), decimals);
  }
  zelt::CloseTableFile(std::move(table));
  return 0;
}
