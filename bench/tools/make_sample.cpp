// Writes the sample table that ships with ZELT (data/sample.dbf and its dBase III memo file):
// text in code page 866, dates, numbers, logicals, memo text, one deleted record.
// Usage: make_sample OUT.dbf   (the output is the same on every run)
#include <fcntl.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "table/file_io.h"
#include "table/table_file.h"
#include "table/table_format.h"

namespace {

using zelt::FieldDescriptor;

// UTF-8 to code page 866 for ASCII and the Cyrillic alphabet, which is all the sample uses.
std::string ToCp866(const std::string& utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      out += char(c);
      ++i;
      continue;
    }
    if ((c & 0xE0) != 0xC0 || i + 1 >= utf8.size()) {
      out += '?';
      ++i;
      continue;
    }
    unsigned code = ((c & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F);
    i += 2;
    if (code >= 0x410 && code <= 0x43F) out += char(0x80 + (code - 0x410));       // А..п
    else if (code >= 0x440 && code <= 0x44F) out += char(0xE0 + (code - 0x440));  // р..я
    else if (code == 0x401) out += char(0xF0);                                      // Ё
    else if (code == 0x451) out += char(0xF1);                                      // ё
    else out += '?';
  }
  return out;
}

struct Row {
  bool deleted;
  const char* name;
  const char* city;
  const char* born;  // YYYYMMDD or "" for an empty date
  const char* salary;
  char active;
  const char* notes;  // "" for no memo
};

const Row kRows[] = {
    {false, "Anna Karenina", "Moscow", "18480415", "1520.50", 'T',
     "Met at the station in Moscow.\r\nPrefers letters to telephone calls."},
    {false, "Иван Петров", "Москва", "19750302", "2300.00", 'T',
     "Ведущий инженер.\r\nОтвечает за склад и поставки."},
    {false, "Jean Dupont", "Paris", "19821130", "-120.75", 'F', ""},
    {false, "Ольга Смирнова", "Санкт-Петербург", "19900718", "3125.40", 'T',
     "Переведена в отдел продаж в 2019 году. Ёлка на Новый год - её идея."},
    {true, "Old Record", "Nowhere", "19000101", "0.00", 'F', "This record is marked deleted."},
    {false, "Maria Rossi", "Rome", "", "880.00", ' ', ""},
    {false, "Hans Mueller", "Berlin", "19691224", "4999.99", 'Y',
     "A longer note that runs over more than one memo block, so that the memo file holds a "
     "text of several blocks. It repeats a sentence to get there. The quick brown fox jumps "
     "over the lazy dog. The quick brown fox jumps over the lazy dog. The quick brown fox "
     "jumps over the lazy dog. The quick brown fox jumps over the lazy dog. The quick brown "
     "fox jumps over the lazy dog. The quick brown fox jumps over the lazy dog. The quick "
     "brown fox jumps over the lazy dog. The quick brown fox jumps over the lazy dog. End."},
    {false, "Пётр Сидоров", "Новосибирск", "20010909", "15.00", 'N', "Стажёр."},
};

std::string Padded(const std::string& text, size_t width, bool right = false) {
  std::string t = text.substr(0, width);
  return right ? std::string(width - t.size(), ' ') + t : t + std::string(width - t.size(), ' ');
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_sample OUT.dbf\n");
    return 2;
  }
  const std::string path = argv[1];
  std::vector<FieldDescriptor> fields = {
      zelt::MakeFieldDescriptor("NAME", 'C', 24), zelt::MakeFieldDescriptor("CITY", 'C', 16),
      zelt::MakeFieldDescriptor("BORN", 'D', 8),  zelt::MakeFieldDescriptor("SALARY", 'N', 10),
      zelt::MakeFieldDescriptor("ACTIVE", 'L', 1), zelt::MakeFieldDescriptor("NOTES", 'M', 10),
  };
  fields[3].decimals = 2;
  if (!zelt::CreateTableFile(path, fields, zelt::kDBase3, 512, true)) {
    std::fprintf(stderr, "make_sample: cannot create %s\n", path.c_str());
    return 1;
  }
  const std::string memoPath = zelt::MemoPathFor(path, zelt::kDBase3);

  // Memo texts go into 512-byte blocks from block 1 on. ZELT stops reading at the first 0x1A;
  // two of them end each text here, as other dBase III readers look for the pair.
  std::vector<uint8_t> memo(512, 0);
  uint32_t nextBlock = 1;
  std::vector<uint8_t> records;
  for (const Row& row : kRows) {
    std::string blockText = "          ";
    std::string notes = ToCp866(row.notes);
    if (!notes.empty()) {
      blockText = Padded(std::to_string(nextBlock), 10, true);
      notes += std::string(2, char(zelt::kEndOfFile));
      memo.resize(size_t(nextBlock) * 512, 0);
      memo.insert(memo.end(), notes.begin(), notes.end());
      nextBlock += uint32_t((notes.size() + 511) / 512);
    }
    std::string record = std::string(1, row.deleted ? '*' : ' ') + Padded(ToCp866(row.name), 24) +
                         Padded(ToCp866(row.city), 16) + Padded(row.born, 8) + Padded(row.salary, 10, true) +
                         std::string(1, row.active) + blockText;
    records.insert(records.end(), record.begin(), record.end());
  }
  memo.resize(size_t(nextBlock) * 512, 0);
  zelt::PutLE32(memo.data(), nextBlock);
  records.push_back(zelt::kEndOfFile);

  zelt::FileHandle table(::open(path.c_str(), O_RDWR));
  zelt::FileHandle memoFile(zelt::CreateShared(memoPath));
  uint8_t header[32];
  if (!table.valid() || !memoFile.valid() || zelt::ReadAt(table.get(), header, 32, 0) != 32) {
    std::fprintf(stderr, "make_sample: cannot reopen %s\n", path.c_str());
    return 1;
  }
  // A fixed update date keeps the file the same from run to run.
  header[1] = 124;
  header[2] = 1;
  header[3] = 15;
  zelt::PutLE32(header + 4, uint32_t(std::size(kRows)));
  const uint16_t headerLength = zelt::GetLE16(header + 8);
  if (zelt::WriteAt(table.get(), header, 32, 0) != 32 ||
      zelt::WriteAt(table.get(), records.data(), records.size(), headerLength) != ssize_t(records.size()) ||
      zelt::WriteAt(memoFile.get(), memo.data(), memo.size(), 0) != ssize_t(memo.size())) {
    std::fprintf(stderr, "make_sample: write failed\n");
    return 1;
  }
  std::printf("%s: %zu records, memo %s with %u blocks\n", path.c_str(), std::size(kRows), memoPath.c_str(),
              nextBlock);
  return 0;
}
