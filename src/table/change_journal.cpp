// The change journal: writing it during a change, and finishing or undoing the change on
// the next open after a kill.
#include "table/change_journal.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <unistd.h>

#include "table/memo.h"
#include "table/records.h"
#include "table/table_file.h"

namespace zelt {

namespace {

// Journal layout (little-endian):
//   0  8  "ZELTJNL1"
//   8  4  kind             12 4  param (insert position, deleted row)
//   16 4  record count     20 2  header length    22 2  record length
//   24 4  plan length      28 4  slot data size (the largest chunk, at most kMoveBufferSize)
//   32 4  checksum of bytes 0-31 and the plan
//   36    the plan
// then two slots of 40 bytes + the slot data size each:
//   0 8 sequence (from 1)  8 8 resume A  16 8 resume B  24 8 destination
//   32 4 length            36 4 checksum of bytes 0-35 and the data, then the data.
constexpr char kMagic[8] = {'Z', 'E', 'L', 'T', 'J', 'N', 'L', '1'};
constexpr size_t kHeadSize = 36;
constexpr size_t kSlotHead = 40;

// The checksum of journal entries: four lanes of eight bytes each take every 32 bytes, so
// a chunk is checked at memory speed (the journal sees every byte a move writes), then the
// lanes and the tail are folded together. It finds torn and stale writes; it is no defence
// against anyone forging a journal.
uint64_t Mix(uint64_t x) {
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdULL;
  x ^= x >> 33;
  x *= 0xc4ceb9fe1a85ec53ULL;
  return x ^ (x >> 33);
}

uint32_t Checksum(const uint8_t* bytes, size_t length, uint32_t seed = 2166136261u) {
  constexpr uint64_t kPrime = 0x100000001b3ULL;
  uint64_t lane[4] = {seed ^ 0x9e3779b97f4a7c15ULL, seed ^ 0xbf58476d1ce4e5b9ULL, seed ^ 0x94d049bb133111ebULL,
                      seed ^ 0x2545f4914f6cdd1dULL};
  size_t i = 0;
  for (; i + 32 <= length; i += 32) {
    for (int k = 0; k < 4; ++k) {
      uint64_t word;
      std::memcpy(&word, bytes + i + 8 * k, 8);
      lane[k] = ((lane[k] ^ word) * kPrime) ^ (lane[k] >> 47);
    }
  }
  uint64_t hash = Mix(lane[0]) ^ Mix(lane[1] + 1) ^ Mix(lane[2] + 2) ^ Mix(lane[3] + 3) ^ length;
  for (; i < length; ++i) hash = (hash ^ bytes[i]) * kPrime;
  hash = Mix(hash);
  return uint32_t(hash ^ (hash >> 32));
}

struct JournalHead {
  uint32_t kind = 0;
  uint32_t param = 0;
  uint32_t count = 0;
  uint16_t headerLength = 0;
  uint16_t recordLength = 0;
  uint32_t slotData = 0;
  std::vector<uint8_t> plan;
};

struct Slot {
  uint64_t sequence = 0;
  uint64_t resumeA = 0;
  uint64_t resumeB = 0;
  uint64_t destination = 0;
  std::vector<uint8_t> bytes;
};

uint64_t SlotBase(size_t planLength) { return kHeadSize + planLength; }

bool ReadHead(int fd, JournalHead& head) {
  uint8_t bytes[kHeadSize];
  if (ReadAt(fd, bytes, kHeadSize, 0) != ssize_t(kHeadSize) || std::memcmp(bytes, kMagic, 8) != 0) return false;
  head.kind = GetLE32(bytes + 8);
  head.param = GetLE32(bytes + 12);
  head.count = GetLE32(bytes + 16);
  head.headerLength = GetLE16(bytes + 20);
  head.recordLength = GetLE16(bytes + 22);
  const uint32_t planLength = GetLE32(bytes + 24);
  head.slotData = GetLE32(bytes + 28);
  if (head.slotData > kMoveBufferSize) return false;
  const off_t size = FileSize(fd);
  if (size < 0 || uint64_t(planLength) > uint64_t(size)) return false;
  head.plan.resize(planLength);
  if (ReadAt(fd, head.plan.data(), planLength, kHeadSize) != ssize_t(planLength)) return false;
  return Checksum(head.plan.data(), planLength, Checksum(bytes, 32)) == GetLE32(bytes + 32);
}

// The newest slot whose checksum holds; none when no chunk was saved yet.
std::optional<Slot> NewestSlot(int fd, uint64_t base, uint32_t slotData) {
  std::optional<Slot> newest;
  for (int i = 0; i < 2; ++i) {
    const off_t at = off_t(base + uint64_t(i) * (kSlotHead + slotData));
    uint8_t head[kSlotHead];
    if (ReadAt(fd, head, kSlotHead, at) != ssize_t(kSlotHead)) continue;
    const uint32_t length = GetLE32(head + 32);
    if (length > slotData) continue;
    Slot slot;
    slot.sequence = GetLE64(head);
    slot.resumeA = GetLE64(head + 8);
    slot.resumeB = GetLE64(head + 16);
    slot.destination = GetLE64(head + 24);
    slot.bytes.resize(length);
    if (ReadAt(fd, slot.bytes.data(), length, at + off_t(kSlotHead)) != ssize_t(length)) continue;
    if (Checksum(slot.bytes.data(), length, Checksum(head, 36)) != GetLE32(head + 36)) continue;
    if (slot.sequence == 0) continue;
    if (!newest || slot.sequence > newest->sequence) newest = std::move(slot);
  }
  return newest;
}

// Reads records [r, r + k) raw.
bool ReadRecordsAt(const OpenTable& table, int64_t r, size_t k, std::vector<uint8_t>& into) {
  const size_t bytes = k * table.header.recordLength;
  into.resize(bytes);
  return ReadAt(table.tableFile, into.data(), bytes, PhysicalRecordOffset(table, r)) == ssize_t(bytes);
}

// The moves, each from a resume point; `journal` saves every chunk before it is written.
int InsertMoveFrom(OpenTable& table, ChangeJournal& journal, int64_t p, const std::vector<uint8_t>& record,
                   off_t hi) {
  const off_t length = table.header.recordLength;
  const off_t start = PhysicalRecordOffset(table, p);
  std::vector<uint8_t> buffer;
  while (hi > start) {
    const off_t chunk = std::min<off_t>(off_t(kMoveBufferSize), hi - start);
    const off_t from = hi - chunk;
    buffer.resize(size_t(chunk));
    if (ReadAt(table.tableFile, buffer.data(), size_t(chunk), from) != ssize_t(chunk)) return 0;
    if (!journal.Note(uint64_t(from), 0, uint64_t(from + length), buffer.data(), size_t(chunk))) return 0;
    if (WriteAt(table.tableFile, buffer.data(), size_t(chunk), from + length) != ssize_t(chunk)) return 0;
    hi = from;
  }
  if (!journal.Note(uint64_t(start), 0, 0, nullptr, 0)) return 0;
  return WriteAt(table.tableFile, record.data(), record.size(), start) == ssize_t(record.size()) ? 1 : 0;
}

int DeleteMoveFrom(OpenTable& table, ChangeJournal& journal, off_t lo, off_t end) {
  const off_t length = table.header.recordLength;
  std::vector<uint8_t> buffer;
  while (lo < end) {
    const off_t chunk = std::min<off_t>(off_t(kMoveBufferSize), end - lo);
    buffer.resize(size_t(chunk));
    if (ReadAt(table.tableFile, buffer.data(), size_t(chunk), lo) != ssize_t(chunk)) return 0;
    if (!journal.Note(uint64_t(lo + chunk), 0, uint64_t(lo - length), buffer.data(), size_t(chunk))) return 0;
    if (WriteAt(table.tableFile, buffer.data(), size_t(chunk), lo - length) != ssize_t(chunk)) return 0;
    lo += chunk;
  }
  return journal.Note(uint64_t(end), 0, 0, nullptr, 0) ? 1 : 0;
}

// A record the pack keeps: from the plan when there is one (an encoded table, judged by its
// decoded mark), else by the mark as stored, which the move has not touched yet.
bool IsLive(const std::vector<uint8_t>& live, uint64_t r, const uint8_t* record) {
  return live.empty() ? record[0] != kDeletedMark : (live[size_t(r / 8)] >> (r % 8)) & 1;
}

int64_t PackMoveFrom(OpenTable& table, ChangeJournal& journal, const std::vector<uint8_t>& live, uint64_t count,
                     uint64_t r, uint64_t w) {
  const size_t length = table.header.recordLength;
  const size_t perChunk = std::max<size_t>(1, kMoveBufferSize / length);
  std::vector<uint8_t> in, out;
  while (r < count) {
    const size_t k = size_t(std::min<uint64_t>(perChunk, count - r));
    if (!ReadRecordsAt(table, int64_t(r), k, in)) return -1;
    out.clear();
    for (size_t i = 0; i < k; ++i) {
      if (IsLive(live, r + i, in.data() + i * length)) out.insert(out.end(), in.begin() + ptrdiff_t(i * length), in.begin() + ptrdiff_t((i + 1) * length));
    }
    const uint64_t kept = out.size() / length;
    if (w != r || kept != k) {
      const off_t at = PhysicalRecordOffset(table, int64_t(w));
      if (!journal.Note(r + k, w + kept, uint64_t(at), out.data(), out.size())) return -1;
      if (WriteAt(table.tableFile, out.data(), out.size(), at) != ssize_t(out.size())) return -1;
    }
    r += k;
    w += kept;
  }
  if (!journal.Note(count, w, 0, nullptr, 0)) return -1;
  return int64_t(w);
}

// The record count and end byte after a move finished by recovery: only the count field of
// the header is written (the other corrections of the open are the user's to accept).
bool WriteRecoveredCount(OpenTable& table, uint32_t count) {
  const off_t end = PhysicalRecordOffset(table, count);
  uint8_t bytes[4];
  PutLE32(bytes, count);
  const uint8_t endByte = kEndOfFile;
  return ResizeFile(table.tableFile, end) && WriteAt(table.tableFile, bytes, 4, 4) == 4 &&
         WriteAt(table.tableFile, &endByte, 1, end) == 1;
}

}  // namespace

std::string JournalPathOf(const std::string& tablePath) { return SiblingPath(tablePath, ".~jn"); }

bool ChangeJournal::Begin(const OpenTable& table, JournalKind kind, uint32_t param, const std::vector<uint8_t>& plan,
                          size_t largestChunk) {
  path_ = JournalPathOf(table.tablePath);
  file_.reset(CreateShared(path_));
  if (!file_.valid()) return false;
  std::vector<uint8_t> bytes(kHeadSize);
  std::memcpy(bytes.data(), kMagic, 8);
  PutLE32(bytes.data() + 8, kind);
  PutLE32(bytes.data() + 12, param);
  PutLE32(bytes.data() + 16, table.header.recordCount);
  PutLE16(bytes.data() + 20, table.header.headerLength);
  PutLE16(bytes.data() + 22, table.header.recordLength);
  slotData_ = uint32_t(std::min(largestChunk, kMoveBufferSize));
  PutLE32(bytes.data() + 24, uint32_t(plan.size()));
  PutLE32(bytes.data() + 28, slotData_);
  PutLE32(bytes.data() + 32, Checksum(plan.data(), plan.size(), Checksum(bytes.data(), 32)));
  bytes.insert(bytes.end(), plan.begin(), plan.end());
  slotBase_ = SlotBase(plan.size());
  sequence_ = 0;
  // The slots take their room now: a change that has started never needs more disk space
  // for its journal.
  // The journal guards against the program being killed: what it has written is in the
  // system's hands then, so it is not flushed to the disk (that would cost every insert a
  // disk round trip).
  const size_t slots = 2 * (kSlotHead + slotData_);
  const bool kept = GrowFile(file_.get(), off_t(slotBase_ + slots));
  if (kept && WriteAt(file_.get(), bytes.data(), bytes.size(), 0) == ssize_t(bytes.size())) return true;
  End();
  return false;
}

bool ChangeJournal::Note(uint64_t resumeA, uint64_t resumeB, uint64_t destination, const uint8_t* bytes,
                         size_t length) {
  if (!file_.valid() || length > slotData_) return false;
  ++sequence_;
  uint8_t head[kSlotHead];
  PutLE64(head, sequence_);
  PutLE64(head + 8, resumeA);
  PutLE64(head + 16, resumeB);
  PutLE64(head + 24, destination);
  PutLE32(head + 32, uint32_t(length));
  PutLE32(head + 36, Checksum(bytes, length, Checksum(head, 36)));
  // The chunk goes from the caller's buffer; the slot is whole only when the head and the
  // data both landed, which the checksum tells.
  const off_t at = off_t(slotBase_ + (sequence_ % 2) * (kSlotHead + slotData_));
  return WriteAt(file_.get(), head, kSlotHead, at) == ssize_t(kSlotHead) &&
         (length == 0 || WriteAt(file_.get(), bytes, length, at + off_t(kSlotHead)) == ssize_t(length));
}

bool ChangeJournal::Resume(const std::string& path, uint64_t slotBase, uint32_t slotData, uint64_t sequence) {
  bool readOnly = false;
  file_.reset(OpenShared(path, &readOnly));
  if (!file_.valid() || readOnly) {
    file_.reset();
    return false;
  }
  path_ = path;
  slotBase_ = slotBase;
  slotData_ = slotData;
  sequence_ = sequence;
  return true;
}

void ChangeJournal::End() {
  file_.reset();
  if (!path_.empty()) ::unlink(path_.c_str());
  path_.clear();
}

int JournaledInsertMove(OpenTable& table, ChangeJournal& journal, int64_t p, const std::vector<uint8_t>& record) {
  return InsertMoveFrom(table, journal, p, record, PhysicalRecordOffset(table, table.header.recordCount));
}

int JournaledDeleteMove(OpenTable& table, ChangeJournal& journal, int64_t row) {
  return DeleteMoveFrom(table, journal, PhysicalRecordOffset(table, row + 1),
                        PhysicalRecordOffset(table, table.header.recordCount));
}

int64_t JournaledPackMove(OpenTable& table, ChangeJournal& journal, const std::vector<uint8_t>& live) {
  return PackMoveFrom(table, journal, live, table.header.recordCount, 0, 0);
}

int FinishInterruptedChange(OpenTable& table) {
  const std::string path = JournalPathOf(table.tablePath);
  if (!FileExists(path)) return 0;
  bool readOnly = false;
  FileHandle file(OpenShared(path, &readOnly));
  JournalHead head;
  if (!file.valid() || !ReadHead(file.get(), head)) {
    // A journal cut short before its header was whole: the change had not begun.
    if (file.valid() && !readOnly && !table.readOnlyFile) {
      file.reset();
      ::unlink(path.c_str());
      return 0;
    }
    return -1;
  }
  if (head.headerLength != table.header.headerLength || head.recordLength != table.header.recordLength ||
      table.readOnlyFile || readOnly)
    return -1;
  if (head.kind == kJournalMemoPack) return 2;

  std::optional<Slot> slot = NewestSlot(file.get(), SlotBase(head.plan.size()), head.slotData);
  // The newest chunk may have been cut short on the table: written again whole.
  if (slot && !slot->bytes.empty() &&
      WriteAt(table.tableFile, slot->bytes.data(), slot->bytes.size(), off_t(slot->destination)) !=
          ssize_t(slot->bytes.size()))
    return -1;
  file.reset();
  table.header.recordCount = head.count;
  int done = 0;
  uint32_t newCount = head.count;
  {
    // The run goes on in the same journal, after the newest slot.
    ChangeJournal resumed;
    if (!resumed.Resume(path, SlotBase(head.plan.size()), head.slotData, slot ? slot->sequence : 0)) return -1;
    switch (head.kind) {
      case kJournalInsert: {
        if (head.plan.size() != head.recordLength) return -1;
        const off_t hi = slot ? off_t(slot->resumeA) : PhysicalRecordOffset(table, head.count);
        done = InsertMoveFrom(table, resumed, head.param, head.plan, hi);
        newCount = head.count + 1;
        break;
      }
      case kJournalDelete: {
        const off_t lo = slot ? off_t(slot->resumeA) : PhysicalRecordOffset(table, int64_t(head.param) + 1);
        done = DeleteMoveFrom(table, resumed, lo, PhysicalRecordOffset(table, head.count));
        newCount = head.count - 1;
        break;
      }
      case kJournalPack: {
        if (!head.plan.empty() && head.plan.size() < (uint64_t(head.count) + 7) / 8) return -1;
        int64_t kept = PackMoveFrom(table, resumed, head.plan, head.count, slot ? slot->resumeA : 0,
                                    slot ? slot->resumeB : 0);
        done = kept >= 0;
        newCount = uint32_t(std::max<int64_t>(kept, 0));
        break;
      }
      default:
        return -1;
    }
    if (!done || !WriteRecoveredCount(table, newCount)) return -1;
    resumed.End();
  }
  table.header.recordCount = newCount;
  return 1;
}

int RestoreInterruptedMemoPack(OpenTable& table) {
  const std::string path = JournalPathOf(table.tablePath);
  bool readOnly = false;
  FileHandle file(OpenShared(path, &readOnly));
  JournalHead head;
  if (!file.valid() || !ReadHead(file.get(), head) || head.kind != kJournalMemoPack) return 0;
  // The plan: for every record, the bytes of its memo-like fields in field order.
  std::vector<int> memoFields;
  size_t perRecord = 0;
  for (int f = 0; f < table.fieldCount; ++f) {
    if (IsMemoField(table, f)) {
      memoFields.push_back(f);
      perRecord += size_t(FieldWidth(table, f));
    }
  }
  if (head.plan.size() != perRecord * head.count) return 0;
  size_t at = 0;
  for (uint32_t r = 0; r < head.count; ++r) {
    for (int f : memoFields) {
      const size_t width = size_t(FieldWidth(table, f));
      const off_t place = PhysicalRecordOffset(table, r) + FieldOffset(table, f);
      if (WriteAt(table.tableFile, head.plan.data() + at, width, place) != ssize_t(width)) return 0;
      at += width;
    }
  }
  const std::string temporary = MemoPackTemporaryPath(table.memoPath);
  if (FileExists(temporary)) {
    ::unlink(table.memoPath.c_str());  // the new file holds only copies of the old one's memos
    if (::rename(temporary.c_str(), table.memoPath.c_str()) != 0) return 0;
  }
  file.reset();
  ::unlink(path.c_str());
  table.interruptedMemoPack = false;
  ReleaseMemoCache(table);
  return 1;
}

}  // namespace zelt
