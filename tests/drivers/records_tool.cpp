// Test driver for the interoperability scripts: runs one record or memo operation of the
// table engine on a table file, or prints its records and memo texts, so that tables
// written by other programs can be read and tables written here can be checked by them.
//
//   records_tool create TABLE VARIANT BLOCKSIZE NAME:TYPE:WIDTH,...
//   records_tool dump TABLE            one line per record: "<mark hex> <field hex>..."
//                                      memo fields print their text (or "-" for none)
//   records_tool append TABLE FIELD=VALUE...      (memo fields take the text; "@file" reads it)
//   records_tool insert TABLE ROW FIELD=VALUE...
//   records_tool delete TABLE ROW
//   records_tool writememo TABLE ROW FIELD TEXT
//   records_tool pack TABLE KIND
// Exit code 0 on success, 1 when the operation reported failure, 2 on bad arguments.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "table/memo.h"
#include "table/records.h"
#include "table/table_file.h"

namespace {

using namespace zelt;

std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out.empty() ? "\"\"" : out;
}

std::string ValueText(const std::string& value) {
  if (value.empty() || value[0] != '@') return value;
  std::ifstream in(value.substr(1), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Fills recordBuffer from FIELD=VALUE arguments: text fields left-aligned, numeric ones
// right-aligned, memo fields get their text written to the memo file.
bool FillRecord(OpenTable& table, char** args, int count) {
  BlankRecord(table);
  for (int a = 0; a < count; ++a) {
    std::string arg = args[a];
    size_t eq = arg.find('=');
    if (eq == std::string::npos) return false;
    int field = FieldIndexByName(table, arg.substr(0, eq));
    if (field < 0) return false;
    std::string value = ValueText(arg.substr(eq + 1));
    if (IsMemoField(table, field)) {
      if (!value.empty() && !WriteMemo(table, field, value)) return false;
      continue;
    }
    size_t width = size_t(FieldWidth(table, field));
    if (IsNumericField(table, field) && value.size() < width) value.insert(0, width - value.size(), ' ');
    SetFieldRaw(table, field, value.data(), value.size());
  }
  return true;
}

int Dump(OpenTable& table) {
  for (uint32_t r = 0; r < table.header.recordCount; ++r) {
    if (!ReadRecord(table, int32_t(r))) return 1;
    std::string line = Hex(std::string(1, char(table.recordBuffer[0])));
    for (int f = 0; f < table.fieldCount; ++f) {
      line += ' ';
      if (IsMemoField(table, f)) {
        std::optional<std::string> text = ReadMemo(table, f);
        line += text ? Hex(*text) : "-";
      } else {
        const char* at = reinterpret_cast<const char*>(table.recordBuffer.data()) + FieldOffset(table, f);
        line += Hex(std::string(at, size_t(FieldWidth(table, f))));
      }
    }
    std::printf("%s\n", line.c_str());
  }
  return 0;
}

int Create(const std::string& path, int variant, int blockSize, const std::string& layout) {
  std::vector<FieldDescriptor> fields;
  size_t start = 0;
  while (start < layout.size()) {
    size_t end = layout.find(',', start);
    if (end == std::string::npos) end = layout.size();
    std::string item = layout.substr(start, end - start);
    size_t c1 = item.find(':'), c2 = item.rfind(':');
    if (c1 == std::string::npos || c2 == c1) return 2;
    fields.push_back(MakeFieldDescriptor(item.substr(0, c1), item[c1 + 1], std::atoi(item.c_str() + c2 + 1)));
    start = end + 1;
  }
  return CreateTableFile(path, fields, variant, blockSize, true) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  std::string op = argv[1], path = argv[2];
  if (op == "create") return argc == 6 ? Create(path, std::atoi(argv[3]), std::atoi(argv[4]), argv[5]) : 2;
  std::unique_ptr<OpenTable> table = OpenTableFile(path);
  if (!table) {
    std::fprintf(stderr, "cannot open %s\n", path.c_str());
    return 1;
  }
  int ok = 0;
  if (op == "dump") return Dump(*table);
  if (op == "append") {
    ok = FillRecord(*table, argv + 3, argc - 3) && AppendRecord(*table, false);
  } else if (op == "insert" && argc >= 4) {
    ok = FillRecord(*table, argv + 4, argc - 4) && InsertRecord(*table, std::atoi(argv[3]), false);
  } else if (op == "delete" && argc == 4) {
    ok = MarkDeleted(*table, std::atoi(argv[3]));
  } else if (op == "writememo" && argc == 6) {
    int32_t row = std::atoi(argv[3]);
    int field = FieldIndexByName(*table, argv[4]);
    ok = field >= 0 && ReadRecord(*table, row) && WriteMemo(*table, field, ValueText(argv[5])) &&
         WriteRecord(*table, row);
  } else if (op == "pack" && argc == 4) {
    ok = PackTable(*table, std::atoi(argv[3]));
  } else {
    return 2;
  }
  return ok ? 0 : 1;
}
