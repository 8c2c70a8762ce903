// Test driver: creates an empty table (and its memo file) with ZELT's CreateTableFile.
// Usage: zelt_create OUT.dbf VARIANT BLOCKSIZE NAME:TYPE:WIDTH[:DECIMALS]...
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "table/table_file.h"

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: zelt_create OUT.dbf VARIANT BLOCKSIZE NAME:TYPE:WIDTH[:DECIMALS]...\n");
    return 2;
  }
  std::vector<zelt::FieldDescriptor> fields;
  for (int i = 4; i < argc; ++i) {
    std::string layout = argv[i];
    size_t a = layout.find(':');
    size_t b = a == std::string::npos ? a : layout.find(':', a + 1);
    if (b == std::string::npos || b != a + 2) {
      std::fprintf(stderr, "zelt_create: bad field %s\n", argv[i]);
      return 2;
    }
    size_t c = layout.find(':', b + 1);
    int width = std::atoi(layout.substr(b + 1, c == std::string::npos ? std::string::npos : c - b - 1).c_str());
    zelt::FieldDescriptor d = zelt::MakeFieldDescriptor(layout.substr(0, a), layout[a + 1], width);
    if (c != std::string::npos) d.decimals = uint8_t(std::atoi(layout.c_str() + c + 1));
    fields.push_back(d);
  }
  if (!zelt::CreateTableFile(argv[1], fields, std::atoi(argv[2]), std::atoi(argv[3]), true)) {
    std::fprintf(stderr, "zelt_create: cannot create %s\n", argv[1]);
    return 1;
  }
  return 0;
}
