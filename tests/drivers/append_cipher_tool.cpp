// Test driver for the interoperability scripts: encodes or decodes a table with a password,
// or appends to it from a table or a text file, and prints the result.
//
//   append_cipher_tool encode TABLE PASSWORD
//   append_cipher_tool decode TABLE PASSWORD
//   append_cipher_tool fits TABLE PASSWORD         prints the records whose mark does not fit
//   append_cipher_tool table TABLE SOURCE          prints "<appended> <misfits>"
//   append_cipher_tool text TABLE TEXT [sdf] [chars=DELIMITERS] [noblank] [date=N]
// Dates are stored from YYYYMMDD (date format 0) unless date= says otherwise.
// Exit code 0 on success, 1 when the operation reported failure, 2 on bad arguments.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "export/append_from.h"
#include "table/cipher.h"
#include "table/table_file.h"

int main(int argc, char** argv) {
  using namespace zelt;
  if (argc < 4) return 2;
  const std::string command = argv[1];
  std::unique_ptr<OpenTable> table = OpenTableFile(argv[2]);
  if (!table) {
    std::fprintf(stderr, "cannot open %s\n", argv[2]);
    return 1;
  }
  table->dateFormat = 0;
  if (command == "encode" || command == "decode") return EncodeTableRecords(*table, argv[3]).ok ? 0 : 1;
  if (command == "fits") {
    std::printf("%lld\n", static_cast<long long>(RecordsWithForeignMarks(*table, argv[3])));
    return 0;
  }
  AppendResult result;
  if (command == "table") {
    result = AppendFromTable(*table, argv[3]);
  } else if (command == "text") {
    AppendFromSettings settings;
    for (int i = 4; i < argc; ++i) {
      const std::string option = argv[i];
      if (option == "sdf") settings.sdf = true;
      else if (option == "noblank") settings.ignoreBlanks = true;
      else if (option.rfind("chars=", 0) == 0) settings.delimiters = option.substr(6);
      else if (option.rfind("date=", 0) == 0) table->dateFormat = std::atoi(option.c_str() + 5);
      else return 2;
    }
    result = AppendFromText(*table, argv[3], settings);
  } else {
    return 2;
  }
  std::printf("%lld %lld\n", static_cast<long long>(result.appended), static_cast<long long>(result.misfits));
  return result.status == AppendStatus::kDone ? 0 : 1;
}
