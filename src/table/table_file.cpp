// Opening a table file (with the in-memory corrections of a damaged header), the field
// accessors, the table variant and memo file name, and creating new table and memo files.
#include "table/table_file.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include "table/change_journal.h"
#include "table/expression_hooks.h"
#include "table/file_io.h"
#include "table/sibling_path.h"

namespace zelt {

namespace {

constexpr uint8_t kAcceptedVersions[] = {0x02, 0x03, 0x04, 0x30, 0x31, 0x43, 0x63, 0x83, 0x8B, 0xCB, 0xF5};
constexpr char kAcceptedTypes[] = "CNFDLMTGYBI0";
constexpr const char* kVariantNames[] = {"dBase III", "FoxPro", "dBase IV", "Visual FoxPro", "Unknown"};
constexpr const char* kTypeNames[] = {"Character", "Numeric", "Float",    "Logical", "Date",
                                      "Memo",      "DateTime", "General", "Double",  "Integer",
                                      "Currency",  "Binary",  "System",   "Picture", "Unknown"};

const ColumnEntry* ComputedEntry(const OpenTable& table, int i) {
  if (i < table.fieldCount || i >= kMaxFields || !table.computedColumns) return nullptr;
  const ColumnEntry& e = table.computedColumns->entries[size_t(i)];
  return e.columnName.empty() ? nullptr : &e;
}

}  // namespace

OpenTable::~OpenTable() {
  if (tableFile >= 0) ::close(tableFile);
  if (memoFile >= 0) ::close(memoFile);
}

bool IsAcceptedVersion(uint8_t version) {
  return std::find(std::begin(kAcceptedVersions), std::end(kAcceptedVersions), version) !=
         std::end(kAcceptedVersions);
}

bool IsAcceptedType(uint8_t type) { return type != 0 && std::strchr(kAcceptedTypes, type) != nullptr; }

bool IsNumericDescriptor(const FieldDescriptor& d) {
  switch (d.type) {
    case 'F': case 'I': case 'N': case 'Y': return true;
    case 'B': return d.width == 8;
    default: return false;
  }
}

bool IsMemoDescriptor(const FieldDescriptor& d) {
  switch (d.type) {
    case 'M': case 'G': return true;
    case 'B': return d.Width16() == 10;
    default: return false;
  }
}

uint8_t BlankFillByte(const FieldDescriptor& d) {
  switch (d.type) {
    case 'C': case 'N': case 'F': case 'D': case 'L': return 0x20;
    case 'M': case 'G': return d.Width16() == 10 ? 0x20 : 0x00;
    case 'B': return (d.width == 8 || d.width == 4) ? 0x00 : 0x20;
    case 'T': return d.width == 14 ? 0x20 : 0x00;
    default: return 0x00;
  }
}

const char* TypeNameOf(const FieldDescriptor& d) {
  switch (d.type) {
    case 'C': return kTypeNames[0];
    case 'N': return kTypeNames[1];
    case 'F': return kTypeNames[2];
    case 'L': return kTypeNames[3];
    case 'D': return kTypeNames[4];
    case 'M': return kTypeNames[5];
    case 'T': return kTypeNames[6];
    case 'G': return kTypeNames[7];
    case 'B': return d.width == 8 ? kTypeNames[8] : kTypeNames[11];
    case 'I': return kTypeNames[9];
    case 'Y': return kTypeNames[10];
    case '0': return kTypeNames[12];
    case 'P': return kTypeNames[13];
    default: return kTypeNames[14];
  }
}

int TableVariantForVersion(uint8_t version) {
  switch (version) {
    case 0xF5: return kFoxPro;
    case 0x04: case 0x8B: return kDBase4;
    case 0x30: return kVisualFoxPro;
    case 0xE5: return kUnknownVariant;
    default: return kDBase3;
  }
}

const char* VariantName(int variant) {
  return variant >= 0 && variant <= 4 ? kVariantNames[variant] : kVariantNames[4];
}

int TableVariantOf(OpenTable& table) {
  int variant = TableVariantForVersion(table.header.version);
  table.memoPath = MemoPathFor(table.tablePath, variant);
  table.memoCache.clear();
  table.memoCacheBlock = -1;
  return variant;
}

std::string MemoPathFor(const std::string& tablePath, int variant) {
  const char* ext;
  switch (variant) {
    case kDBase3: case kDBase4: ext = ".dbt"; break;
    case kFoxPro: case kVisualFoxPro:
      ext = ::strcasecmp(SplitPath(tablePath).extension.c_str(), ".dbc") == 0 ? ".dct" : ".fpt";
      break;
    default: ext = ".smt"; break;
  }
  return SiblingWithExtension(tablePath, ext);
}

std::string SiblingPath(const std::string& path, const std::string& extension, const std::string& name) {
  if (!name.empty()) {
    const std::string directory = SplitPath(path).directory;
    std::string existing = FindCaseInsensitive(directory, name);
    return existing.empty() ? directory + name : existing;
  }
  return SiblingWithExtension(path, extension);
}

int ReopenReadOnly(OpenTable& table) {
  if (table.tableFile < 0) return 0;
  FileHandle readOnly(::open(table.tablePath.c_str(), O_RDONLY | O_CLOEXEC));
  if (!readOnly.valid() || ::dup3(readOnly.get(), table.tableFile, O_CLOEXEC) < 0) return 0;
  table.readOnlyFile = true;
  return 1;
}

namespace {

// Why the file itself did not open: gone, unreadable, a directory, not a plain file.
OpenError FileOpenError(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {OpenFailure::kSystem, errno};
  if (S_ISDIR(st.st_mode)) return {OpenFailure::kSystem, EISDIR};
  if (!S_ISREG(st.st_mode)) return {OpenFailure::kNotRegularFile, 0};
  FileHandle probe(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!probe.valid()) return {OpenFailure::kSystem, errno};
  return {OpenFailure::kSystem, EIO};
}

// dBase 7 keeps a 32-byte language-driver block and 4 reserved bytes after the fixed header,
// then 48-byte field entries ended by 0x0D. Read with the 32-byte layout it would show
// garbage fields, so it is recognised and refused: the version byte says dBase 7 and the
// header length, its terminator and every entry's type letter fit the 48-byte layout.
bool IsDBase7Layout(const TableHeader& header, const uint8_t* area, size_t available) {
  constexpr size_t kEntries = 68, kEntry = 48, kTypeAt = 32;
  if (header.version != 0x04 && header.version != 0x8C) return false;
  const size_t length = header.headerLength;
  if (length < kEntries + kEntry + 1 || (length - kEntries - 1) % kEntry != 0) return false;
  if (length - 1 - 32 >= available || area[length - 1 - 32] != kHeaderTerminator) return false;
  for (size_t at = kEntries - 32; at + kEntry <= length - 1 - 32; at += kEntry) {
    const uint8_t type = area[at + kTypeAt];
    if (!std::isupper(type) && type != '+' && type != '@') return false;
  }
  return true;
}

}  // namespace

std::string OpenErrorText(const OpenError& error) {
  switch (error.failure) {
    case OpenFailure::kNone: return "";
    case OpenFailure::kSystem: return std::strerror(error.systemError);
    case OpenFailure::kNotRegularFile: return "not a regular file";
    case OpenFailure::kCutShort: return "cut short: the file ends inside its header";
    case OpenFailure::kNotATable: return "not a dBase table";
    case OpenFailure::kUnsupportedVersion: return "unsupported version: a dBase 7 table";
  }
  return "";
}

std::unique_ptr<OpenTable> OpenTableFile(const std::string& path, bool readOnlyOpen, OpenError* error) {
  auto fail = [error](OpenError why) -> std::unique_ptr<OpenTable> {
    if (error) *error = why;
    return nullptr;
  };
  auto table = std::make_unique<OpenTable>();
  bool readOnly = false;
  table->tableFile = OpenShared(path, &readOnly, !readOnlyOpen);
  if (table->tableFile < 0) return fail(FileOpenError(path));
  table->readOnlyFile = readOnly;

  uint8_t head[32];
  if (ReadAt(table->tableFile, head, sizeof head, 0) != ssize_t(sizeof head)) return fail({OpenFailure::kCutShort});
  table->header = TableHeader::Unpack(head);
  if (!IsAcceptedVersion(table->header.version)) table->headerErrors |= kErrorVersion;
  if (table->header.headerLength <= 64) return fail({OpenFailure::kNotATable});
  table->tablePath = path;

  std::vector<uint8_t> area(kDescriptorAreaMax);
  ssize_t got = ReadAt(table->tableFile, area.data(), area.size(), 32);
  if (got <= 0) return fail({OpenFailure::kCutShort});
  if (IsDBase7Layout(table->header, area.data(), size_t(got))) return fail({OpenFailure::kUnsupportedVersion});

  // Walk the descriptors. Only whole descriptors that were actually read are taken; bytes
  // never read count as zero (a truncated 2,048th descriptor keeps its missing half blank).
  // A descriptor is taken only when it lies inside the header length; descriptors that run
  // on past it (no terminator inside the header) mark the header damaged.
  int balance = 0;
  uint32_t offset = 1;
  const size_t available = size_t(got);
  const size_t inHeader = table->header.headerLength - 32;  // descriptor bytes the header holds
  int count = 0;
  bool terminated = false;
  for (int i = 0; i < kMaxFields; ++i) {
    size_t at = size_t(i) * 32;
    if (at >= available) break;
    if (at >= inHeader) break;
    if (area[at] == kHeaderTerminator) {
      terminated = true;
      break;
    }
    if (at + 32 > inHeader) break;
    uint8_t bytes[32] = {};
    std::memcpy(bytes, area.data() + at, std::min<size_t>(32, available - at));
    FieldDescriptor d = FieldDescriptor::Unpack(bytes);
    balance += IsAcceptedType(d.type) ? 1 : -1;
    if (IsMemoDescriptor(d) && table->firstMemoField < 0) table->firstMemoField = i;
    d.SetOffset(uint16_t(offset));
    table->fields[size_t(i)] = d;
    table->columnOrder[size_t(i)] = i;
    offset += d.type == 'C' ? d.Width16() : d.width;
    ++count;
  }
  // 2,048 descriptors fill the descriptor area; the header of such a table may end without
  // a terminator the area can hold.
  if (!terminated && count < kMaxFields && size_t(count) * 32 < available) table->headerErrors |= kErrorHeaderLength;
  table->fieldCount = uint16_t(count);
  // Record lengths beyond 16 bits cannot be addressed; such a header is unusable.
  if (offset > 0xFFFF) return fail({OpenFailure::kNotATable});
  table->header.recordLength = uint16_t(offset);

  if (count == 0 || balance != count) {
    if (balance < 0) return fail({OpenFailure::kNotATable});
    table->headerErrors |= kErrorFields;
  }

  table->recordBuffer.assign(kRecordBufferSize, 0);
  table->textBuffer.assign(kRecordBufferSize, 0);
  table->recordBuffer[0] = kLiveMark;
  for (int i = 0; i < count; ++i) {
    const FieldDescriptor& d = table->fields[size_t(i)];
    int width = d.type == 'C' ? d.Width16() : d.width;
    std::memset(table->recordBuffer.data() + d.Offset(), BlankFillByte(d), size_t(width));
  }

  if (table->headerErrors & kErrorVersion)
    table->header.version = VersionFromMemoFile(path, table->firstMemoField >= 0);

  if ((table->headerErrors & kErrorHeaderLength) && !ReopenReadOnly(*table)) return fail(FileOpenError(path));

  // A change killed half-way is finished before anything else reads the records; one that
  // cannot be finished leaves the table read-only.
  if (!table->readOnlyFile) {
    switch (FinishInterruptedChange(*table)) {
      case 2: table->interruptedMemoPack = true; break;
      case -1:
        if (!ReopenReadOnly(*table)) return fail(FileOpenError(path));
        break;
      default: break;
    }
  }
  uint32_t records = WholeRecordsInFile(table->tableFile, table->header.headerLength, table->header.recordLength);
  if (records != table->header.recordCount) table->headerErrors |= kErrorRecordCount;
  table->header.recordCount = records;

  table->bakPath = SiblingWithExtension(path, ".bak");
  TableVariantOf(*table);
  return table;
}

uint32_t WholeRecordsInFile(int fd, uint16_t headerLength, uint16_t recordLength) {
  off_t size = FileSize(fd);
  if (size <= off_t(headerLength) || recordLength == 0) return 0;
  uint8_t last = 0;
  if (recordLength == 1 && ReadAt(fd, &last, 1, size - 1) == 1 && last == kEndOfFile) --size;
  uint64_t whole = uint64_t(size - headerLength) / recordLength;
  return whole > 0xFFFFFFFFull ? 0xFFFFFFFFu : uint32_t(whole);
}

uint8_t VersionFromMemoFile(const std::string& tablePath, bool hasMemoFields) {
  if (!hasMemoFields) return 0x03;
  std::string dbt = SiblingWithExtension(tablePath, ".dbt");
  if (!FileExists(dbt)) return 0xF5;
  // The dBase IV header keeps its block size at offset 20; the dBase III one has none there
  // and its version byte 0x03 at offset 16.
  bool readOnly = false;
  FileHandle memo(OpenShared(dbt, &readOnly));
  uint8_t head[22] = {};
  if (!memo.valid() || ReadAt(memo.get(), head, sizeof head, 0) != ssize_t(sizeof head)) return 0x83;
  return GetLE16(head + 20) != 0 && head[16] != 0x03 ? 0x8B : 0x83;
}

void CloseTableFile(std::unique_ptr<OpenTable> table) {
  // The filter and sort maps, buffers and descriptors are owned by the table and go with it.
  table.reset();
}

int FieldIndexByName(const OpenTable& table, const std::string& name) {
  for (int i = 0; i < table.fieldCount; ++i) {
    if (::strcasecmp(table.fields[size_t(i)].Name().c_str(), name.c_str()) == 0) return i;
  }
  return -1;
}

std::string FieldName(const OpenTable& table, int i) {
  if (i < 0) return "";
  if (i < table.fieldCount) {
    const auto& alias = table.aliases[size_t(i)];
    if (table.useAliases && alias[0] != '\0') return std::string(alias.data(), strnlen(alias.data(), alias.size()));
    return table.fields[size_t(i)].Name();
  }
  const ColumnEntry* e = ComputedEntry(table, i);
  return e ? e->columnName : "";
}

int FieldNameLength(const OpenTable& table, int i) { return int(FieldName(table, i).size()); }

const FieldDescriptor* FieldDescriptorOf(const OpenTable& table, int i) {
  if (i >= 0 && i < table.fieldCount) return &table.fields[size_t(i)];
  return nullptr;
}

char FieldType(const OpenTable& table, int i) {
  if (i >= 0 && i < table.fieldCount) return char(table.fields[size_t(i)].type);
  return '#';
}

int FieldWidth(const OpenTable& table, int i) {
  if (i < 0 || i >= table.fieldCount) return 0;
  const FieldDescriptor& d = table.fields[size_t(i)];
  return d.type == 'C' ? d.Width16() : d.width;
}

int FieldWidthByte(const OpenTable& table, int i) {
  return i >= 0 && i < table.fieldCount ? table.fields[size_t(i)].width : 0;
}

int FieldDecimals(const OpenTable& table, int i) {
  return i >= 0 && i < table.fieldCount ? table.fields[size_t(i)].decimals : 0;
}

int FieldOffset(const OpenTable& table, int i) {
  return i >= 0 && i < table.fieldCount ? table.fields[size_t(i)].Offset() : 0;
}

std::string TypeName(const OpenTable& table, int i) {
  if (i < 0 || i >= table.fieldCount) return kTypeNames[14];
  return TypeNameOf(table.fields[size_t(i)]);
}

bool IsNumericField(const OpenTable& table, int i) {
  if (i >= 0 && i < table.fieldCount) return IsNumericDescriptor(table.fields[size_t(i)]);
  const ExpressionHooks& hooks = TableExpressionHooks();
  return hooks.columnIsNumeric && ComputedEntry(table, i) && hooks.columnIsNumeric(table, i);
}

bool IsMemoField(const OpenTable& table, int i) {
  return i >= 0 && i < table.fieldCount && IsMemoDescriptor(table.fields[size_t(i)]);
}

FieldDescriptor MakeFieldDescriptor(const std::string& name, char type, int width) {
  FieldDescriptor d;
  std::memset(d.name.data(), 0, d.name.size());
  std::memcpy(d.name.data(), name.data(), std::min<size_t>(name.size(), 10));
  d.type = uint8_t(type);
  d.width = uint8_t(width & 0xFF);
  d.decimals = uint8_t((width >> 8) & 0xFF);
  return d;
}

namespace {

// Forces the width of a new field by its type and the variant being created.
void ForceWidth(FieldDescriptor& d, int variant, uint8_t version) {
  auto set16 = [&d](int w) {
    d.width = uint8_t(w & 0xFF);
    d.decimals = uint8_t(w >> 8);
  };
  switch (d.type) {
    case 'D': case 'Y': d.width = 8; break;
    case 'I': d.width = 4; break;
    case 'L': d.width = 1; break;
    case 'T':
      if (d.Width16() == 14) break;
      d.width = variant == kVisualFoxPro ? 8 : 14;
      d.decimals = 0;
      break;
    case 'M': case 'G': set16(variant == kVisualFoxPro ? 4 : 10); break;
    case 'B':
      if (d.Width16() == 8 || d.Width16() == 10) break;
      if (version == 0x8B) set16(10);
      else d.width = 8;
      break;
    default: break;
  }
}

}  // namespace

std::vector<uint8_t> NewTableHeaderBytes(std::vector<FieldDescriptor>& descriptors, int variant, TableHeader* out) {
  TableHeader header;
  static constexpr uint8_t kVersionForVariant[] = {0x83, 0xF5, 0x8B, 0x30};
  header.version = variant >= 0 && variant <= 3 ? kVersionForVariant[variant] : 0x03;
  StampHeaderDate(header);
  // Both lengths are 16-bit on disk: a structure whose header or record would not fit is
  // refused before anything is created, so an existing file of that name stays as it was.
  const size_t headerLength = 32 * descriptors.size() + 33;
  if (headerLength > 0xFFFF) return {};
  header.headerLength = uint16_t(headerLength);
  header.recordCount = 0;

  uint32_t offset = 1;
  bool hasMemo = false;
  for (FieldDescriptor& d : descriptors) {
    d.SetOffset(uint16_t(offset));
    ForceWidth(d, variant, header.version);
    if (IsMemoDescriptor(d)) hasMemo = true;
    offset += d.type == 'C' ? d.Width16() : d.width;
    if (offset > 0xFFFF) return {};
  }
  header.recordLength = uint16_t(offset);
  if (!hasMemo) header.version = 0x03;

  std::vector<uint8_t> bytes(32 + 32 * descriptors.size() + 1);
  header.Pack(bytes.data());
  for (size_t i = 0; i < descriptors.size(); ++i) descriptors[i].Pack(bytes.data() + 32 + 32 * i);
  bytes.back() = kHeaderTerminator;
  if (out) *out = header;
  return bytes;
}

int CreateTableFile(const std::string& path, std::vector<FieldDescriptor>& descriptors, int variant,
                    int memoBlockSize, bool createMemo) {
  TableHeader header;
  std::vector<uint8_t> bytes = NewTableHeaderBytes(descriptors, variant, &header);
  if (bytes.empty()) return 0;
  const bool hasMemo = std::any_of(descriptors.begin(), descriptors.end(), IsMemoDescriptor);

  FileHandle file(CreateShared(path));
  if (!file.valid()) return 0;
  if (WriteAt(file.get(), bytes.data(), bytes.size(), 0) != ssize_t(bytes.size())) return 0;
  file.reset();

  if (hasMemo && createMemo) CreateMemoFile(path, variant, memoBlockSize);
  return 1;
}

int CreateMemoFile(const std::string& tablePath, int variant, int blockSize) {
  if (blockSize <= 0) blockSize = 512;
  if (blockSize > 0xFFFF) return 0;
  size_t area = size_t(std::max(blockSize, 512));
  std::vector<uint8_t> header(area, 0);
  switch (variant) {
    case kDBase3:
      PutLE32(header.data(), 1);
      break;
    case kDBase4:
      PutLE32(header.data(), uint32_t(area / size_t(blockSize)));
      PutLE16(header.data() + 18, 0x0102);
      PutLE16(header.data() + 20, uint16_t(blockSize));
      break;
    case kFoxPro: case kVisualFoxPro:
      PutBE32(header.data(), uint32_t(area / size_t(blockSize)));
      PutBE16(header.data() + 6, uint16_t(blockSize));
      break;
    default:
      break;
  }
  FileHandle file(CreateShared(MemoPathFor(tablePath, variant)));
  if (!file.valid()) return 0;
  return WriteAt(file.get(), header.data(), header.size(), 0) == ssize_t(header.size()) ? 1 : 0;
}

}  // namespace zelt
