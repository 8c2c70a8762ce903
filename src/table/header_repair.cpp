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

int WriteCorrectedHeader(OpenTable& table) { return WriteHeader(table); }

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

int CorrectHeaderInBatch(const std::string& path) {
  std::unique_ptr<OpenTable> table = OpenTableFile(path);
  if (!table || table->headerErrors == 0) return 0;
  int written = WriteCorrectedHeader(*table);
  CloseTableFile(std::move(table));
  return written;
}

}  // namespace zelt
