// Packing and unpacking of the fixed header and the field descriptors.
#include "table/table_format.h"

#include <algorithm>
#include <cstring>
#include <ctime>

namespace zelt {

TableHeader TableHeader::Unpack(const uint8_t* b) {
  TableHeader h;
  h.version = b[0];
  h.updateYear = b[1];
  h.updateMonth = b[2];
  h.updateDay = b[3];
  h.recordCount = GetLE32(b + 4);
  h.headerLength = GetLE16(b + 8);
  h.recordLength = GetLE16(b + 10);
  std::copy(b + 12, b + 28, h.reserved12.begin());
  h.tableFlags = b[28];
  h.codePageMark = b[29];
  std::copy(b + 30, b + 32, h.reserved30.begin());
  return h;
}

void TableHeader::Pack(uint8_t* b) const {
  b[0] = version;
  b[1] = updateYear;
  b[2] = updateMonth;
  b[3] = updateDay;
  PutLE32(b + 4, recordCount);
  PutLE16(b + 8, headerLength);
  PutLE16(b + 10, recordLength);
  std::copy(reserved12.begin(), reserved12.end(), b + 12);
  b[28] = tableFlags;
  b[29] = codePageMark;
  std::copy(reserved30.begin(), reserved30.end(), b + 30);
}

FieldDescriptor FieldDescriptor::Unpack(const uint8_t* b) {
  FieldDescriptor d;
  std::memcpy(d.name.data(), b, 11);
  d.type = b[11];
  std::copy(b + 12, b + 16, d.displacement.begin());
  d.width = b[16];
  d.decimals = b[17];
  std::copy(b + 18, b + 32, d.reserved.begin());
  return d;
}

void FieldDescriptor::Pack(uint8_t* b) const {
  std::memcpy(b, name.data(), 11);
  b[11] = type;
  std::copy(displacement.begin(), displacement.end(), b + 12);
  b[16] = width;
  b[17] = decimals;
  std::copy(reserved.begin(), reserved.end(), b + 18);
}

std::string FieldDescriptor::Name() const {
  size_t n = 0;
  while (n < name.size() && name[n] != '\0') ++n;
  return std::string(name.data(), n);
}

void StampHeaderDate(TableHeader& header) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  int year = local.tm_year;  // years since 1900
  while (year > 255) year -= 100;
  header.updateYear = uint8_t(year);
  header.updateMonth = uint8_t(local.tm_mon + 1);
  header.updateDay = uint8_t(local.tm_mday);
}

}  // namespace zelt
