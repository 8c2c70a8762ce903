// Large dBase III tables for benchmarks: ID N(10), NAME C(30), CITY C(20), AMOUNT N(12,2),
// BORN D, ACTIVE L, NOTE C(40), about 2 % deleted; the same seed gives the same file.
#pragma once

#include <fcntl.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "table/file_io.h"
#include "table/table_file.h"
#include "table/table_format.h"

namespace zelt::bench {

inline constexpr const char* kFirstNames[] = {"JOHN",  "MARY",   "PETER",  "ANNA",  "PAUL",   "ELENA", "JAMES",
                                              "SOFIA", "MICHEL", "CLAIRE", "IVAN",  "OLGA",   "DAVID", "LAURA",
                                              "KARL",  "EMMA",   "LUCA",   "MARTA", "HUGO",   "NINA"};
inline constexpr const char* kLastNames[] = {"SMITH",  "MARTIN", "MULLER", "ROSSI",  "GARCIA", "DUBOIS",
                                             "NOVAK",  "IVANOV", "BROWN",  "WAGNER", "BERNARD", "RUSSO",
                                             "LOPEZ",  "PETROV", "TAYLOR", "WEBER",  "MOREAU", "FERRARI"};
inline constexpr const char* kCities[] = {"PARIS", "LONDON", "BERLIN", "MADRID", "ROME",
                                          "VIENNA", "PRAGUE", "WARSAW", "OSLO",   "LISBON"};
inline constexpr const char* kNotes[] = {"",
                                         "PREFERRED CUSTOMER",
                                         "CALL BEFORE DELIVERY",
                                         "INVOICE BY MAIL",
                                         "NEW ACCOUNT, CHECK REFERENCES",
                                         "PAYS LATE",
                                         "MOVED FROM ANOTHER CITY",
                                         "NO NOTES"};

// Field widths and offsets within the 122-byte record (offset 0 is the deletion mark).
inline constexpr int kIdWidth = 10, kNameWidth = 30, kCityWidth = 20, kAmountWidth = 12, kNoteWidth = 40;
inline constexpr int kIdAt = 1, kNameAt = 11, kCityAt = 41, kAmountAt = 61, kBornAt = 73, kActiveAt = 81,
                     kNoteAt = 82, kBenchRecordLength = 122;

class SplitMix64 {
 public:
  explicit SplitMix64(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  uint32_t Below(uint32_t n) { return uint32_t(Next() % n); }

 private:
  uint64_t state_;
};

// Writes `value` right-aligned into `width` bytes (spaces before), digits only.
inline void PutRightDigits(char* out, int width, uint64_t value) {
  int i = width;
  do {
    out[--i] = char('0' + value % 10);
    value /= 10;
  } while (value && i > 0);
  while (i > 0) out[--i] = ' ';
}

inline void PutText(char* out, int width, const char* text) {
  size_t n = std::strlen(text);
  if (n > size_t(width)) n = size_t(width);
  std::memcpy(out, text, n);
  std::memset(out + n, ' ', size_t(width) - n);
}

// One record in the form "%10d", "%-30s", "%-20s", "%12.2f", YYYYMMDD, T/F, "%-40s".
inline void FillBenchRecord(char* r, uint32_t id, SplitMix64& rng) {
  r[0] = rng.Below(50) == 0 ? '*' : ' ';
  PutRightDigits(r + kIdAt, kIdWidth, id);
  char name[64];
  std::snprintf(name, sizeof name, "%s %s", kFirstNames[rng.Below(std::size(kFirstNames))],
                kLastNames[rng.Below(std::size(kLastNames))]);
  PutText(r + kNameAt, kNameWidth, name);
  PutText(r + kCityAt, kCityWidth, kCities[rng.Below(std::size(kCities))]);
  // Amount in cents from -50,000.00 to 99,999.99 (a third of the records above 50,000).
  int64_t cents = int64_t(rng.Below(15000000)) - 5000000;
  uint64_t magnitude = uint64_t(cents < 0 ? -cents : cents);
  char* a = r + kAmountAt;
  a[kAmountWidth - 1] = char('0' + magnitude % 10);
  a[kAmountWidth - 2] = char('0' + magnitude / 10 % 10);
  a[kAmountWidth - 3] = '.';
  PutRightDigits(a, kAmountWidth - 3, magnitude / 100);
  if (cents < 0) {
    int first = 0;
    while (a[first] == ' ') ++first;
    a[first - 1] = '-';
  }
  char born[16];
  std::snprintf(born, sizeof born, "%04u%02u%02u", 1940 + rng.Below(66), 1 + rng.Below(12), 1 + rng.Below(28));
  std::memcpy(r + kBornAt, born, 8);
  r[kActiveAt] = rng.Below(3) == 0 ? 'F' : 'T';
  PutText(r + kNoteAt, kNoteWidth, kNotes[rng.Below(std::size(kNotes))]);
}

// Creates `path` with `count` records; false when a write fails.
inline bool GenerateBenchTable(const std::string& path, uint32_t count, uint64_t seed = 1) {
  std::vector<FieldDescriptor> fields = {
      MakeFieldDescriptor("ID", 'N', kIdWidth),     MakeFieldDescriptor("NAME", 'C', kNameWidth),
      MakeFieldDescriptor("CITY", 'C', kCityWidth), MakeFieldDescriptor("AMOUNT", 'N', kAmountWidth),
      MakeFieldDescriptor("BORN", 'D', 8),          MakeFieldDescriptor("ACTIVE", 'L', 1),
      MakeFieldDescriptor("NOTE", 'C', kNoteWidth),
  };
  fields[3].decimals = 2;
  if (!CreateTableFile(path, fields, kDBase3, 0, false)) return false;
  FileHandle file(::open(path.c_str(), O_RDWR | O_CLOEXEC));
  uint8_t header[32];
  if (!file.valid() || ReadAt(file.get(), header, 32, 0) != 32) return false;
  if (GetLE16(header + 10) != kBenchRecordLength) return false;
  off_t at = GetLE16(header + 8);

  // Records are formatted into a 4 MB block and written a block at a time.
  constexpr uint32_t kPerBlock = (4u << 20) / kBenchRecordLength;
  std::vector<char> block(size_t(kPerBlock) * kBenchRecordLength + 1);
  SplitMix64 rng(seed);
  for (uint32_t done = 0; done < count;) {
    uint32_t n = count - done < kPerBlock ? count - done : kPerBlock;
    for (uint32_t k = 0; k < n; ++k) FillBenchRecord(block.data() + size_t(k) * kBenchRecordLength, done + k + 1, rng);
    size_t bytes = size_t(n) * kBenchRecordLength;
    done += n;
    if (done == count) block[bytes++] = char(kEndOfFile);
    if (WriteAt(file.get(), block.data(), bytes, at) != ssize_t(bytes)) return false;
    at += off_t(bytes);
  }
  if (count == 0 && WriteAt(file.get(), &kEndOfFile, 1, at) != 1) return false;
  PutLE32(header + 4, count);
  return WriteAt(file.get(), header, 32, 0) == 32;
}

}  // namespace zelt::bench
