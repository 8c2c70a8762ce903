// The RC4 key stream and the table hooks and walk built on it.
#include "table/cipher.h"

#include <algorithm>
#include <array>
#include <memory>
#include <numeric>

#include "table/file_io.h"
#include "table/lock.h"
#include "table/records.h"
#include "table/table_file.h"
#include "table/table_format.h"

namespace zelt {

namespace {

// Records are moved through blocks of about this size.
constexpr size_t kWalkBlockSize = 1 << 20;

void Xor(uint8_t* bytes, const uint8_t* stream, size_t length) {
  for (size_t k = 0; k < length; ++k) bytes[k] ^= stream[k];
}

// The key stream covers a whole record; it lives as long as the hooks that share it.
using SharedStream = std::shared_ptr<const std::vector<uint8_t>>;

SharedStream StreamFor(const OpenTable& table, std::string_view password) {
  return std::make_shared<const std::vector<uint8_t>>(
      Rc4KeyStream(password, std::max<size_t>(1, table.header.recordLength)));
}

void XorRecord(OpenTable& table, const SharedStream& stream) {
  Xor(table.recordBuffer.data(), stream->data(), std::min<size_t>(table.header.recordLength, stream->size()));
}

void XorField(OpenTable& table, int field, const SharedStream& stream) {
  const FieldDescriptor* d = FieldDescriptorOf(table, field);
  if (!d) return;
  const size_t offset = d->Offset();
  const size_t width = size_t(FieldWidth(table, field));
  if (offset >= stream->size()) return;
  Xor(table.recordBuffer.data() + offset, stream->data() + offset, std::min(width, stream->size() - offset));
}

}  // namespace

std::vector<uint8_t> Rc4KeyStream(std::string_view password, size_t length) {
  std::string key(password.substr(0, kMaxPasswordLength));
  if (key.size() % 2 == 1) key.push_back(char(kPasswordPadding));
  std::array<uint8_t, 256> s;
  std::iota(s.begin(), s.end(), uint8_t(0));
  if (!key.empty()) {
    uint8_t j = 0;
    for (size_t i = 0; i < 256; ++i) {
      j = uint8_t(j + s[i] + uint8_t(key[i % key.size()]));
      std::swap(s[i], s[j]);
    }
  }
  std::vector<uint8_t> stream(length);
  uint8_t i = 0, j = 0;
  for (uint8_t& out : stream) {
    i = uint8_t(i + 1);
    j = uint8_t(j + s[i]);
    std::swap(s[i], s[j]);
    out = s[uint8_t(s[i] + s[j])];
  }
  return stream;
}

void SetPassword(OpenTable& table, std::string_view password) {
  ClearPassword(table);
  if (password.empty()) return;
  SharedStream stream = StreamFor(table, password);
  auto record = [stream](OpenTable& t) { XorRecord(t, stream); };
  auto field = [stream](OpenTable& t, int f) { XorField(t, f, stream); };
  auto mark = [stream](OpenTable& t) { t.deletionByte ^= (*stream)[0]; };
  table.afterReadRecord = table.beforeWriteRecord = record;
  table.afterReadField = table.beforeWriteField = field;
  table.afterReadMark = table.beforeWriteMark = mark;
}

void ClearPassword(OpenTable& table) {
  table.afterReadRecord = nullptr;
  table.beforeWriteRecord = nullptr;
  table.afterReadField = nullptr;
  table.beforeWriteField = nullptr;
  table.afterReadMark = nullptr;
  table.beforeWriteMark = nullptr;
}

bool HasPassword(const OpenTable& table) { return bool(table.afterReadRecord) || bool(table.beforeWriteRecord); }

int64_t RecordsWithForeignMarks(OpenTable& table, std::string_view password) {
  const size_t length = table.header.recordLength;
  if (length == 0) return 0;
  const uint8_t key = password.empty() ? 0 : Rc4KeyStream(password, 1)[0];
  const int64_t count = WholeRecordsInFile(table.tableFile, table.header.headerLength, table.header.recordLength);
  const size_t perBlock = std::max<size_t>(1, kWalkBlockSize / length);
  std::vector<uint8_t> block(perBlock * length);
  int64_t foreign = 0;
  for (int64_t r = 0; r < count;) {
    const size_t n = size_t(std::min<int64_t>(int64_t(perBlock), count - r));
    if (ReadAt(table.tableFile, block.data(), n * length, PhysicalRecordOffset(table, r)) != ssize_t(n * length))
      return -1;
    for (size_t k = 0; k < n; ++k) {
      const uint8_t mark = uint8_t(block[k * length] ^ key);
      if (mark != kLiveMark && mark != kDeletedMark) ++foreign;
    }
    r += int64_t(n);
  }
  return foreign;
}

WalkResult EncodeTableRecords(OpenTable& table, std::string_view password, const WalkProgress& progress) {
  WalkResult result;
  const size_t length = table.header.recordLength;
  if (password.empty() || length == 0) return result;
  if (table.readOnlyFile) return {0, 0};
  ChangeLock lock(table);
  if (!lock.held() || !BackupBeforeChange(table)) return {0, 0};
  const std::vector<uint8_t> stream = Rc4KeyStream(password, length);
  const int64_t count = table.header.recordCount;
  const size_t perBlock = std::max<size_t>(1, kWalkBlockSize / length);
  std::vector<uint8_t> block(perBlock * length);
  for (int64_t r = 0; r < count;) {
    const size_t n = size_t(std::min<int64_t>(int64_t(perBlock), count - r));
    const off_t at = PhysicalRecordOffset(table, r);
    const ssize_t got = ReadAt(table.tableFile, block.data(), n * length, at);
    if (got < 0) return {0, r};
    // Only whole records are changed; a short read stops at the first record not read whole.
    const size_t whole = size_t(got) / length;
    for (size_t k = 0; k < whole; ++k) Xor(block.data() + k * length, stream.data(), length);
    const ssize_t put = WriteAt(table.tableFile, block.data(), whole * length, at);
    if (put != ssize_t(whole * length)) return {0, r + (put < 0 ? 0 : put / ssize_t(length))};
    if (whole < n) return {0, r + int64_t(whole)};
    r += int64_t(n);
    if (progress) progress(r);
  }
  return result;
}

}  // namespace zelt
