// Memo files: the three on-disk layouts, memo reads and writes, and the memo pack. New
// texts always go into fresh blocks at the end of the file; old blocks are never reused.
#include "table/memo.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "table/field_value.h"
#include "table/change_journal.h"
#include "table/file_io.h"
#include "table/lock.h"
#include "table/records.h"
#include "table/table_file.h"

namespace zelt {

namespace {

// Memo file layouts, chosen by the table's version byte (as corrected on open).
enum class MemoLayout { kNone, kDBase3, kDBase4, kFoxPro };

MemoLayout LayoutOf(uint8_t version) {
  switch (version) {
    case 0x03: case 0x83: return MemoLayout::kDBase3;
    case 0x04: case 0x8B: return MemoLayout::kDBase4;
    case 0x30: case 0xF5: return MemoLayout::kFoxPro;
    default: return MemoLayout::kNone;
  }
}

constexpr uint32_t kDBase3BlockSize = 512;
// Every layout keeps its fixed header in the first 512 bytes; no memo may start there.
constexpr uint64_t kMemoHeaderArea = 512;
constexpr size_t kDBase3ViewLimit = 65535;
constexpr size_t kScanChunk = 65536;
constexpr uint8_t kDBase4Marker[4] = {0xFF, 0xFF, 0x08, 0x00};
constexpr uint32_t kFoxProText = 1;
constexpr uint32_t kFoxProObject = 2;

uint64_t DivideRoundingUp(uint64_t value, uint64_t divisor) { return value / divisor + (value % divisor != 0); }

// Block number of field i of recordBuffer as memo access uses it: anything below 1 (a
// damaged or negative pointer) is no memo, and huge values are capped far beyond any file.
int64_t BlockNumberOf(const OpenTable& table, int i) {
  int64_t n = MemoBlockNumber(table, i);
  if (n < 1) return 0;
  return std::min<int64_t>(n, int64_t(1e15));
}

// Stores block number n in field i the way BlockNumberOf reads it; 0 when it does not fit.
int StoreBlockNumber(OpenTable& table, int i, uint32_t n) {
  const FieldDescriptor* d = FieldDescriptorOf(table, i);
  if (!d) return 0;
  uint8_t* place = table.recordBuffer.data() + d->Offset();
  if (d->Width16() == 4) {
    PutLE32(place, n);
    return 1;
  }
  char text[300];
  int length = std::snprintf(text, sizeof text, "%*.0f", int(d->width), double(n));
  if (length < 0 || length > int(d->width)) return 0;
  std::memcpy(place, text, size_t(length));
  return 1;
}

struct MemoHeader {
  uint32_t nextFree = 0;
  uint32_t blockSize = 0;
};

bool ReadMemoHeader(int fd, MemoLayout layout, MemoHeader& header) {
  uint8_t bytes[22];
  switch (layout) {
    case MemoLayout::kDBase3:
      if (ReadAt(fd, bytes, 4, 0) != 4) return false;
      header = {GetLE32(bytes), kDBase3BlockSize};
      return true;
    case MemoLayout::kDBase4:
      if (ReadAt(fd, bytes, 22, 0) != 22) return false;
      header = {GetLE32(bytes), GetLE16(bytes + 20)};
      return true;
    case MemoLayout::kFoxPro:
      if (ReadAt(fd, bytes, 8, 0) != 8) return false;
      header = {GetBE32(bytes), GetBE16(bytes + 6)};
      return true;
    case MemoLayout::kNone:
      break;
  }
  return false;
}

// One memo as stored: the FoxPro block type (1 for the other layouts) and its bytes.
struct MemoBlock {
  uint32_t type = kFoxProText;
  std::string bytes;
};

// What a read accepts. Viewing stops a dBase III memo at 65,535 bytes (what one text buffer
// holds) and skips picture blocks; the pack copies everything it can find so that no memo is cut or dropped on the way into the new file.
struct ReadRules {
  size_t dBase3Limit;
  bool anyFoxProType;  // picture blocks (type 0) as well as text and objects
};
constexpr ReadRules kViewRules{kDBase3ViewLimit, false};
constexpr ReadRules kPackRules{std::numeric_limits<size_t>::max(), true};

// Reads the memo at block n. Whatever the header or the block header claims, nothing is
// read or allocated beyond the end of the file: a block size of 0 or a block beyond the end
// gives no memo, and a length running past the end gives the bytes that are there (a memo
// file cut short keeps the start of its last text, and the pack keeps it too).
//
// `cut`, when given, is set when the text read is not the whole memo: a dBase III text that
// reached the length limit, a length running past the end, or a FoxPro block that is no
// text (a picture or an object), which is not read at all.
std::optional<MemoBlock> ReadMemoBlock(int fd, MemoLayout layout, int64_t n, const ReadRules& rules,
                                       bool* cut = nullptr) {
  MemoHeader header;
  off_t fileSize = FileSize(fd);
  if (n <= 0 || fileSize <= 0 || !ReadMemoHeader(fd, layout, header) || header.blockSize == 0) return std::nullopt;
  const uint64_t size = uint64_t(fileSize);
  if (uint64_t(n) >= DivideRoundingUp(size, header.blockSize)) return std::nullopt;
  const uint64_t at = uint64_t(n) * header.blockSize;
  MemoBlock block;

  if (layout == MemoLayout::kDBase3) {
    // The text runs to the first 0x1A; it is looked for chunk by chunk.
    uint64_t want = std::min<uint64_t>(rules.dBase3Limit, size - at);
    std::vector<uint8_t> chunk(size_t(std::min<uint64_t>(want, kScanChunk)));
    while (block.bytes.size() < want) {
      size_t ask = size_t(std::min<uint64_t>(chunk.size(), want - block.bytes.size()));
      ssize_t got = ReadAt(fd, chunk.data(), ask, off_t(at + block.bytes.size()));
      if (got <= 0) break;
      const uint8_t* end = std::find(chunk.data(), chunk.data() + got, kEndOfFile);
      block.bytes.append(reinterpret_cast<const char*>(chunk.data()), size_t(end - chunk.data()));
      if (end != chunk.data() + got || size_t(got) < ask) break;
      if (block.bytes.size() == want && want < size - at && cut) *cut = true;
    }
    return block;
  }

  uint8_t head[8];
  if (at + sizeof head > size || ReadAt(fd, head, sizeof head, off_t(at)) != ssize_t(sizeof head)) return std::nullopt;
  uint64_t length;
  if (layout == MemoLayout::kDBase4) {
    uint32_t total = GetLE32(head + 4);  // counts the 8 header bytes
    if (std::memcmp(head, kDBase4Marker, 4) != 0 || total < 8) return std::nullopt;
    length = total - 8;
  } else {
    block.type = GetBE32(head);
    if (block.type != kFoxProText && cut) *cut = true;
    bool known = block.type == kFoxProText || block.type == kFoxProObject || (rules.anyFoxProType && block.type == 0);
    if (!known) return std::nullopt;
    length = GetBE32(head + 4);
  }
  if (length > size - at - sizeof head && cut) *cut = true;
  block.bytes.resize(size_t(std::min<uint64_t>(length, size - at - sizeof head)));
  ssize_t got = ReadAt(fd, block.bytes.data(), block.bytes.size(), off_t(at + sizeof head));
  block.bytes.resize(got > 0 ? size_t(got) : 0);
  return block;
}

// The bytes of a memo as the layout stores them at its first block.
std::vector<uint8_t> EncodeMemo(MemoLayout layout, const MemoBlock& block) {
  std::vector<uint8_t> bytes;
  const size_t length = block.bytes.size();
  if (layout == MemoLayout::kDBase3) {
    bytes.assign(block.bytes.begin(), block.bytes.end());
    bytes.push_back(kEndOfFile);
    return bytes;
  }
  bytes.resize(8);
  if (layout == MemoLayout::kDBase4) {
    std::memcpy(bytes.data(), kDBase4Marker, 4);
    PutLE32(bytes.data() + 4, uint32_t(length + 8));
  } else {
    PutBE32(bytes.data(), block.type);
    PutBE32(bytes.data() + 4, uint32_t(length));
  }
  bytes.insert(bytes.end(), block.bytes.begin(), block.bytes.end());
  return bytes;
}

// Writes a memo into fresh blocks and advances the next-free block number; returns the
// memo's block number, 0 on failure.
uint32_t AppendMemoBlock(int fd, MemoLayout layout, const MemoBlock& block) {
  MemoHeader header;
  if (block.bytes.size() > 0xFFFFFFFFull - 8) return 0;
  if (!ReadMemoHeader(fd, layout, header) || header.blockSize == 0) return 0;
  const uint64_t blockSize = header.blockSize;
  // A next-free number inside the header area or inside existing memos (a damaged header,
  // another program's write) would overwrite them: the memo goes after the end of the file.
  off_t size = FileSize(fd);
  if (size < 0) return 0;
  uint64_t n = std::max({uint64_t(header.nextFree), DivideRoundingUp(uint64_t(size), blockSize),
                         DivideRoundingUp(kMemoHeaderArea, blockSize)});
  std::vector<uint8_t> bytes = EncodeMemo(layout, block);
  uint64_t next = n + DivideRoundingUp(bytes.size(), blockSize);
  if (next > 0xFFFFFFFFull) return 0;
  if (WriteAt(fd, bytes.data(), bytes.size(), off_t(n * blockSize)) != ssize_t(bytes.size())) return 0;
  uint8_t field[4];
  if (layout == MemoLayout::kFoxPro) PutBE32(field, uint32_t(next));
  else PutLE32(field, uint32_t(next));
  if (WriteAt(fd, field, 4, 0) != 4) return 0;
  return uint32_t(n);
}

// Creates the empty memo file at the table's memoPath. CreateMemoFile names the new file
// after the table; when the memo file had been found under another letter case, the new
// one is moved to that name, and an unrelated file of the other case is never truncated.
bool CreateEmptyMemoFile(OpenTable& table, int blockSize, mode_t mode) {
  const int variant = TableVariantForVersion(table.header.version);
  const std::string made = MemoPathFor(table.tablePath, variant);
  if (made != table.memoPath && FileExists(made)) return false;
  if (!CreateMemoFile(table.tablePath, variant, blockSize)) return false;
  // The new file takes the permissions of the one it replaces.
  ::chmod(made.c_str(), mode);
  if (made != table.memoPath && ::rename(made.c_str(), table.memoPath.c_str()) != 0) {
    ::unlink(made.c_str());
    return false;
  }
  return true;
}

// The bytes of every record's memo-like fields as stored, record after record.
bool StoredMemoPointers(const OpenTable& table, std::vector<uint8_t>& pointers) {
  const size_t length = table.header.recordLength;
  std::vector<uint8_t> record(length);
  for (uint32_t r = 0; r < table.header.recordCount; ++r) {
    if (ReadAt(table.tableFile, record.data(), length, PhysicalRecordOffset(table, r)) != ssize_t(length)) return false;
    for (int f = 0; f < table.fieldCount; ++f) {
      if (!IsMemoField(table, f)) continue;
      const uint8_t* field = record.data() + FieldOffset(table, f);
      pointers.insert(pointers.end(), field, field + FieldWidth(table, f));
    }
  }
  return true;
}

// Renames `path` to the first free name of `path`.1 .. `path`.999.
bool MoveAside(const std::string& path) {
  for (int n = 1; n < 1000; ++n) {
    std::string aside = path + "." + std::to_string(n);
    if (!FileExists(aside)) return ::rename(path.c_str(), aside.c_str()) == 0;
  }
  return false;
}

// The new block number of every memo field of every record, in record order; 0 where the
// field is to be blanked (its memo could not be read or is empty).
using NewBlockNumbers = std::vector<uint32_t>;

// First half of the memo pack: copies every memo that a record references from the old
// file into the new one. No record is written yet, so a failure here (a full disk, a block
// number that does not fit its field) leaves the table exactly as it was.
bool CopyReferencedMemos(OpenTable& table, MemoLayout layout, int oldFile, int newFile, NewBlockNumbers& numbers) {
  const uint32_t count = table.header.recordCount;
  for (uint32_t r = 0; r < count; ++r) {
    if (!ReadRecord(table, int32_t(r))) return false;
    for (int f = 0; f < table.fieldCount; ++f) {
      if (!IsMemoField(table, f)) continue;
      std::optional<MemoBlock> block = ReadMemoBlock(oldFile, layout, BlockNumberOf(table, f), kPackRules);
      uint32_t n = 0;
      if (block && !block->bytes.empty()) {
        n = AppendMemoBlock(newFile, layout, *block);
        // Stored into the scratch record only to learn that it fits.
        if (n == 0 || !StoreBlockNumber(table, f, n)) return false;
      }
      numbers.push_back(n);
    }
  }
  return true;
}

// Second half: every record gets its new block numbers (or blank memo fields).
int RewriteMemoPointers(OpenTable& table, const NewBlockNumbers& numbers) {
  const uint32_t count = table.header.recordCount;
  size_t next = 0;
  for (uint32_t r = 0; r < count; ++r) {
    if (!ReadRecord(table, int32_t(r))) return 0;
    for (int f = 0; f < table.fieldCount; ++f) {
      if (!IsMemoField(table, f)) continue;
      if (next >= numbers.size()) return 0;
      uint32_t n = numbers[next++];
      if (n != 0) StoreBlockNumber(table, f, n);
      else BlankField(table, f);
    }
    if (!WriteRecord(table, int32_t(r))) return 0;
  }
  return 1;
}

}  // namespace

std::optional<std::string> ReadMemo(OpenTable& table, int i, bool* cutShort) {
  if (cutShort) *cutShort = false;
  MemoLayout layout = LayoutOf(table.header.version);
  int64_t n = BlockNumberOf(table, i);
  if (layout == MemoLayout::kNone || n <= 0) return std::nullopt;
  bool readOnly = false;
  FileHandle file(OpenShared(table.memoPath, &readOnly, !table.readOnlyFile));
  if (!file.valid()) return std::nullopt;
  std::optional<MemoBlock> block = ReadMemoBlock(file.get(), layout, n, kViewRules, cutShort);
  file.reset();
  ReleaseMemoCache(table);
  if (!block) return std::nullopt;
  std::string& text = block->bytes;
  const size_t length = ::strnlen(text.c_str(), text.size());
  if (length < text.size() && cutShort) *cutShort = true;
  text.resize(length);
  return std::move(text);
}

int WriteMemo(OpenTable& table, int i, const std::string& text) {
  MemoLayout layout = LayoutOf(table.header.version);
  if (layout == MemoLayout::kNone || text.empty() || !FieldDescriptorOf(table, i)) return 0;
  if (layout == MemoLayout::kDBase3 && text.find(char(kEndOfFile)) != std::string::npos) return 0;
  ChangeLock lock(table);
  if (!lock.held()) return 0;
  bool readOnly = false;
  FileHandle file(OpenShared(table.memoPath, &readOnly));
  if (!file.valid() || readOnly) return 0;
  uint32_t n = AppendMemoBlock(file.get(), layout, MemoBlock{kFoxProText, text});
  file.reset();
  // A block number that does not fit the field is reported: the new text would be lost.
  return n != 0 && StoreBlockNumber(table, i, n) ? 1 : 0;
}

int MemoBlockSize(OpenTable& table) {
  MemoLayout layout = LayoutOf(table.header.version);
  if (layout == MemoLayout::kNone) return 0;
  bool readOnly = false;
  FileHandle file(OpenShared(table.memoPath, &readOnly, !table.readOnlyFile));
  if (!file.valid()) return 0;
  MemoHeader header;
  return ReadMemoHeader(file.get(), layout, header) ? int(header.blockSize) : 256;
}

bool MemoFileCanBePacked(OpenTable& table) {
  MemoLayout layout = LayoutOf(table.header.version);
  if (layout == MemoLayout::kNone || !FileExists(table.memoPath)) return true;  // nothing to read: skipped
  bool readOnly = false;
  FileHandle file(OpenShared(table.memoPath, &readOnly));
  MemoHeader header;
  return file.valid() && ReadMemoHeader(file.get(), layout, header) && header.blockSize != 0;
}

void ReleaseMemoCache(OpenTable& table) {
  table.memoCache.clear();
  table.memoCacheBlock = -1;
}

std::string MemoPackTemporaryPath(const std::string& memoPath) {
  size_t dot = memoPath.rfind('.');
  size_t slash = memoPath.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot + 1 >= memoPath.size())
    return "";
  std::string temporary = memoPath;
  temporary[dot + 1] = '~';
  return temporary;
}

// Runs inside PackTable, which has switched the view to physical records. After a pack the
// old memo file stays on disk under its temporary name; a pack that fails before the first
// record is rewritten puts it back under its own name. A table without memo access (version bytes
// other than the three layouts) is left alone rather than having all its memo fields blanked.
int PackMemoFile(OpenTable& table) {
  MemoLayout layout = LayoutOf(table.header.version);
  std::string temporary = MemoPackTemporaryPath(table.memoPath);
  if (layout == MemoLayout::kNone || table.firstMemoField < 0 || temporary.empty()) return kMemoPackSkipped;
  if (table.readOnlyFile) return 0;  // the records could not take the new block numbers
  int blockSize = MemoBlockSize(table);
  // The journal keeps every record's memo pointers as stored: a pack killed while it
  // rewrites them is undone by the next open (RestoreInterruptedMemoPack).
  std::vector<uint8_t> pointers;
  if (!StoredMemoPointers(table, pointers)) return 0;
  ChangeJournal journal;
  if (!journal.Begin(table, kJournalMemoPack, 0, pointers, 0)) return 0;
  // A file under the temporary name may be the only copy of memos an earlier pack left
  // there: it is moved aside, never deleted.
  struct stat old {};
  if (::stat(table.memoPath.c_str(), &old) != 0) {
    journal.End();
    return kMemoPackSkipped;
  }
  if (FileExists(temporary) && !MoveAside(temporary)) {
    journal.End();
    return 0;
  }
  if (::rename(table.memoPath.c_str(), temporary.c_str()) != 0) {
    journal.End();
    return kMemoPackSkipped;
  }
  if (!CreateEmptyMemoFile(table, blockSize, old.st_mode & 07777)) {
    // Without a new file the old one goes back to its name, so the memos stay reachable.
    ::rename(temporary.c_str(), table.memoPath.c_str());
    journal.End();
    return 0;
  }
  bool readOnly = false;
  FileHandle oldFile(OpenShared(temporary, &readOnly));
  FileHandle newFile(OpenShared(table.memoPath, &readOnly));
  NewBlockNumbers numbers;
  if (!oldFile.valid() || !newFile.valid() || readOnly ||
      !CopyReferencedMemos(table, layout, oldFile.get(), newFile.get(), numbers)) {
    // Nothing in the table has changed: the old memo file goes back to its name.
    newFile.reset();
    ::unlink(table.memoPath.c_str());
    ::rename(temporary.c_str(), table.memoPath.c_str());
    journal.End();
    return 0;
  }
  oldFile.reset();
  newFile.reset();
  if (RewriteMemoPointers(table, numbers)) {
    journal.End();
    return 1;
  }
  // Some records may already point into the new file: every pointer goes back, and the old
  // file back under its name.
  journal.Close();
  RestoreInterruptedMemoPack(table);
  return 0;
}

int StoreMemoBlockNumber(OpenTable& table, int i, uint32_t n) { return StoreBlockNumber(table, i, n); }

}  // namespace zelt
