// On-disk layout of a table file: the 32-byte fixed header and the 32-byte field descriptors.
// Values are packed and unpacked byte by byte (little-endian); no struct is ever laid over file bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace zelt {

inline uint16_t GetLE16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint32_t GetLE32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline uint64_t GetLE64(const uint8_t* p) { return uint64_t(GetLE32(p)) | (uint64_t(GetLE32(p + 4)) << 32); }
inline uint32_t GetBE32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
inline uint16_t GetBE16(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }
inline void PutLE16(uint8_t* p, uint16_t v) { p[0] = uint8_t(v); p[1] = uint8_t(v >> 8); }
inline void PutLE32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
inline void PutLE64(uint8_t* p, uint64_t v) {
  for (int i = 0; i < 8; ++i) p[i] = uint8_t(v >> (8 * i));
}
inline void PutBE32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * (3 - i)));
}
inline void PutBE16(uint8_t* p, uint16_t v) { p[0] = uint8_t(v >> 8); p[1] = uint8_t(v); }

constexpr int kMaxFields = 2048;
constexpr size_t kDescriptorAreaMax = 65520;  // bytes of descriptors read after the fixed header
constexpr size_t kRecordBufferSize = 65535;
constexpr uint8_t kDeletedMark = 0x2A;
constexpr uint8_t kLiveMark = 0x20;
constexpr uint8_t kHeaderTerminator = 0x0D;
constexpr uint8_t kEndOfFile = 0x1A;

// The 32-byte fixed header. Reserved bytes are kept exactly as read.
struct TableHeader {
  uint8_t version = 0;
  uint8_t updateYear = 0;
  uint8_t updateMonth = 0;
  uint8_t updateDay = 0;
  uint32_t recordCount = 0;
  uint16_t headerLength = 0;
  uint16_t recordLength = 0;
  std::array<uint8_t, 16> reserved12{};  // bytes 12-27
  uint8_t tableFlags = 0;                // byte 28
  uint8_t codePageMark = 0;              // byte 29
  std::array<uint8_t, 2> reserved30{};   // bytes 30-31

  static TableHeader Unpack(const uint8_t* bytes);
  void Pack(uint8_t* bytes) const;
};

// One 32-byte field descriptor. For type C the width is the 16-bit value of bytes 16-17.
struct FieldDescriptor {
  std::array<char, 11> name{};  // NUL-terminated, NUL-padded
  uint8_t type = 0;
  std::array<uint8_t, 4> displacement{};  // in memory bytes 0-1 hold the offset in the record
  uint8_t width = 0;
  uint8_t decimals = 0;
  std::array<uint8_t, 14> reserved{};  // bytes 18-31, kept as read

  static FieldDescriptor Unpack(const uint8_t* bytes);
  void Pack(uint8_t* bytes) const;

  uint16_t Width16() const { return uint16_t(width | (decimals << 8)); }
  uint16_t Offset() const { return GetLE16(displacement.data()); }
  void SetOffset(uint16_t offset) { PutLE16(displacement.data(), offset); }
  std::string Name() const;  // up to the first NUL, at most 11 characters
};

// Stamps today's local date into the header (years past 255 after 1900 lose 100 until they fit).
void StampHeaderDate(TableHeader& header);

}  // namespace zelt
