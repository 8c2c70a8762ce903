// Header repair and alias files.
#include "table/header_repair.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <vector>

#include "table/file_io.h"
#include "table/records.h"
#include "table/table_file.h"

namespace zelt {

namespace {

// The alias file: a 32-byte signature block, then one 32-byte NUL-padded alias per field.
constexpr char kAliasSignature[] = "Header file ZELT";  // followed by NUL bytes up to 32
constexpr size_t kAliasEntry = 32;
constexpr size_t kAliasAreaMax = kAliasEntry * kMaxFields;

}  // namespace

const char* HeaderRepairRefusal(const OpenTable& table) {
  if (table.headerErrors & kErrorHeaderLength) return "the field list runs past the header";
  const off_t size = FileSize(table.tableFile);
  uint8_t stored[32];
  if (size < 0 || ReadAt(table.tableFile, stored, sizeof stored, 0) != ssize_t(sizeof stored))
    return "the header cannot be read";
  if (size < off_t(table.header.headerLength)) return "the header is longer than the file";
  const uint16_t storedLength = GetLE16(stored + 10);
  const uint16_t length = table.header.recordLength;
  if (storedLength != length) {
    const off_t described = off_t(table.header.headerLength) + off_t(GetLE32(stored + 4)) * length;
    if (size != described && size != described + 1) return "the record length disagrees with the field widths";
  }
  return nullptr;
}

int WriteCorrectedHeader(OpenTable& table, const char** refusal) {
  const char* reason = HeaderRepairRefusal(table);
  if (refusal) *refusal = reason;
  if (reason) return 0;
  return WriteHeader(table);
}

const std::string& AliasPathOf(OpenTable& table) {
  if (table.aliasPath.empty()) table.aliasPath = SiblingPath(table.tablePath, ".hdr");
  return table.aliasPath;
}

// A file with another signature, or a short one, is ignored. Entries are taken as far as
// the file goes; each is kept NUL-terminated whatever its bytes were.
void LoadAliases(OpenTable& table) {
  bool readOnly = false;
  FileHandle file(OpenShared(AliasPathOf(table), &readOnly));
  if (!file.valid()) return;
  uint8_t signature[kAliasEntry];
  if (ReadAt(file.get(), signature, sizeof signature, 0) != ssize_t(sizeof signature)) return;
  if (std::memcmp(signature, kAliasSignature, sizeof kAliasSignature) != 0) return;
  std::vector<uint8_t> area(kAliasAreaMax);
  ssize_t got = ReadAt(file.get(), area.data(), area.size(), off_t(kAliasEntry));
  if (got <= 0) return;
  for (size_t at = 0; at < size_t(got); at += kAliasEntry) {
    auto& alias = table.aliases[at / kAliasEntry];
    size_t length = std::min(kAliasEntry, size_t(got) - at);
    std::memcpy(alias.data(), area.data() + at, length);
    alias[kAliasEntry - 1] = '\0';
  }
}

int SaveAliases(OpenTable& table) {
  std::vector<uint8_t> bytes(kAliasEntry * (1 + size_t(table.fieldCount)), 0);
  std::memcpy(bytes.data(), kAliasSignature, sizeof kAliasSignature);
  for (size_t i = 0; i < table.fieldCount; ++i) {
    const auto& alias = table.aliases[i];
    std::memcpy(bytes.data() + kAliasEntry * (i + 1), alias.data(), ::strnlen(alias.data(), kAliasEntry - 1));
  }
  FileHandle file(CreateShared(AliasPathOf(table)));
  if (!file.valid()) return 0;
  return WriteAt(file.get(), bytes.data(), bytes.size(), 0) == ssize_t(bytes.size()) ? 1 : 0;
}

int StoreOrRemoveAliases(OpenTable& table) {
  bool any = std::any_of(table.aliases.begin(), table.aliases.begin() + table.fieldCount,
                         [](const auto& alias) { return alias[0] != '\0'; });
  if (any) return SaveAliases(table);
  return ::unlink(AliasPathOf(table).c_str()) == 0 || errno == ENOENT ? 1 : 0;
}

int CorrectHeaderInBatch(const std::string& path, const char** refusal) {
  if (refusal) *refusal = nullptr;
  std::unique_ptr<OpenTable> table = OpenTableFile(path);
  if (!table || table->headerErrors == 0) return 0;
  int written = WriteCorrectedHeader(*table, refusal);
  CloseTableFile(std::move(table));
  return written;
}

}  // namespace zelt
