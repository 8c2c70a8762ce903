// Test driver: adds fields to a table with ZELT's restructuring (the old file kept as .bak).
// A field name the table holds twice is renamed DUP<n> first.
// Usage: zelt_restructure TABLE.dbf NAME:TYPE:WIDTH[:DECIMALS]...
#include <cstdio>
#include <cstdlib>
#include <string>

#include "table/restructure.h"
#include "table/table_file.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: zelt_restructure TABLE.dbf NAME:TYPE:WIDTH[:DECIMALS]...\n");
    return 2;
  }
  std::unique_ptr<zelt::OpenTable> table = zelt::OpenTableFile(argv[1]);
  if (!table) {
    std::fprintf(stderr, "zelt_restructure: cannot open %s\n", argv[1]);
    return 1;
  }
  zelt::FieldList list = zelt::ListOfFields(table->fields, table->fieldCount);
  // A name the table has twice is renamed (DUP<n>), as the structure editor requires.
  for (size_t i = 0; i < list.size(); ++i) {
    if (zelt::IsFieldNameUnique(list, list[i].Name(), int(i))) continue;
    std::string name = "DUP" + std::to_string(i);
    list[i].name.fill(0);
    name.copy(list[i].name.data(), 10);
  }
  for (int i = 2; i < argc; ++i) {
    std::string layout = argv[i];
    size_t a = layout.find(':');
    size_t b = a == std::string::npos ? a : layout.find(':', a + 1);
    if (b == std::string::npos || b != a + 2) {
      std::fprintf(stderr, "zelt_restructure: bad field %s\n", argv[i]);
      return 2;
    }
    size_t c = layout.find(':', b + 1);
    int width = std::atoi(layout.substr(b + 1, c == std::string::npos ? std::string::npos : c - b - 1).c_str());
    zelt::FieldDescriptor d = zelt::MakeFieldDescriptor(layout.substr(0, a), layout[a + 1], width);
    if (c != std::string::npos) d.decimals = uint8_t(std::atoi(layout.c_str() + c + 1));
    zelt::SetSourceField(d, -1);
    list.push_back(d);
  }
  zelt::RestructureStatus status = zelt::RestructureTable(list, *table, {});
  if (status != zelt::RestructureStatus::kDone) {
    std::fprintf(stderr, "zelt_restructure: %s\n", zelt::RestructureStatusText(status));
    return 1;
  }
  return 0;
}
