// Restructuring: the new file is built beside the table under a unique name, and only a
// complete, synced file ever takes the table's name. Fields the user left as they were are
// copied byte for byte; only changed fields go through their values, and every value such
// a conversion cuts or loses is counted, so nothing is narrowed without the user knowing.
#include "table/restructure.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "table/field_value.h"
#include "table/file_io.h"
#include "table/header_repair.h"
#include "table/memo.h"
#include "table/records.h"
#include "table/table_file.h"

namespace zelt {

namespace {

constexpr size_t kBatchBytes = 1 << 20;

// How one new field gets its value from the old record.
enum class StepKind {
  kCopy,         // same type, width and decimals: the bytes as they are
  kText,         // C to C of another width: cut or padded
  kNumber,       // N/F to N/F with the same decimals: the digits moved to the new width
  kMemoPointer,  // memo-like to memo-like of another width: the block number
  kMemoToValue,  // memo-like to a value: the memo's text
  kValueToMemo,  // a value to a memo-like field: a new memo
  kConvert,      // any other change: the display text and value stored anew
};

struct Step {
  StepKind kind;
  int from, to;  // old and new field
  uint16_t fromAt, toAt, fromWidth, toWidth;
};

int Width16Of(const FieldDescriptor& d) { return d.type == 'C' ? d.Width16() : d.width; }

bool SameField(const FieldDescriptor& a, const FieldDescriptor& b) {
  return a.type == b.type && a.width == b.width && a.decimals == b.decimals;
}

bool IsTextNumber(const FieldDescriptor& d) { return d.type == 'N' || d.type == 'F'; }

bool IsBlankByte(uint8_t b) { return b == ' ' || b == 0; }

// The text without blanks (and NUL padding) on either side.
std::string_view TrimView(std::string_view s) {
  size_t begin = s.find_first_not_of(std::string_view(" \t\r\n\0", 5));
  if (begin == std::string_view::npos) return {};
  size_t end = s.find_last_not_of(std::string_view(" \t\r\n\0", 5));
  return s.substr(begin, end - begin + 1);
}

std::string Trimmed(std::string_view text) { return std::string(TrimView(text)); }

// An OpenTable over no file of its own: its record buffer is filled and read by the copy.
// It stands inside the restructure's lock, so memo writes through it take none of their own.
std::unique_ptr<OpenTable> ScratchTable(const TableHeader& header, const FieldList& fields, const std::string& tablePath,
                                        const std::string& memoPath) {
  auto t = std::make_unique<OpenTable>();
  t->header = header;
  t->fieldCount = uint16_t(fields.size());
  uint32_t offset = 1;
  for (size_t i = 0; i < fields.size(); ++i) {
    t->fields[i] = fields[i];
    t->fields[i].SetOffset(uint16_t(offset));
    offset += uint32_t(Width16Of(fields[i]));
    t->columnOrder[i] = int32_t(i);
    if (t->firstMemoField < 0 && IsMemoDescriptor(fields[i])) t->firstMemoField = int32_t(i);
  }
  t->tablePath = tablePath;
  t->memoPath = memoPath;
  t->recordBuffer.assign(kRecordBufferSize, 0);
  t->textBuffer.assign(kRecordBufferSize, 0);
  t->changeLockDepth = 1;
  return t;
}

void CopyDateOptions(const OpenTable& from, OpenTable& to) {
  to.dateFormat = from.dateFormat;
  to.dateFormats = from.dateFormats;
  to.dateTimeFormats = from.dateTimeFormats;
}

// The text a value becomes in a text or memo field: numbers lose their alignment blanks.
std::string ValueText(OpenTable& old, int g) {
  const char* text = FieldText(old, g);
  return IsNumericField(old, g) ? Trimmed(text) : std::string(text);
}

// Whether the value of old field g did not survive in new field c.
bool ValueLost(OpenTable& old, int g, OpenTable& now, int c, const std::string& oldText) {
  const std::string_view before = TrimView(oldText);
  if (before.empty()) return false;
  const FieldDescriptor& to = now.fields[size_t(c)];
  if (to.type == 'C') {
    std::string_view after(reinterpret_cast<const char*>(now.recordBuffer.data() + to.Offset()), to.Width16());
    return TrimView(after) != before;
  }
  if (IsNumericDescriptor(to)) {
    double was;
    if (IsNumericField(old, g)) {
      was = FieldNumber(old, g);
    } else {
      const std::string number(before);
      char* end = nullptr;
      was = std::strtod(number.c_str(), &end);
      if (end == number.c_str() || !TrimView(end).empty()) return true;  // no number at all
    }
    if (IsTextNumber(to) && TrimView(FieldText(now, c)).empty()) return true;
    const int decimals = to.type == 'I' ? 0 : to.type == 'Y' ? 4 : to.decimals;
    const double step = std::pow(10.0, -decimals);
    return std::fabs(FieldNumber(now, c) - was) > step / 2 + std::fabs(was) * 1e-12;
  }
  return TrimView(FieldText(now, c)).empty();
}

// The version byte of the new file: a table keeps its own as long as its variant stays and
// its memo fields neither come nor all go; otherwise the byte of the variant.
uint8_t NewVersion(uint8_t oldVersion, bool oldMemo, bool newMemo, bool sameVariant, int variant, uint8_t created) {
  if (!sameVariant) return created;
  if (oldMemo == newMemo || variant == kVisualFoxPro) return oldVersion;
  return created;
}

bool SyncDirectory(const std::string& path) {
  FileHandle dir(::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  return dir.valid() && ::fsync(dir.get()) == 0;
}

// A file of a unique name beside `path`, created exclusively; its name in `created`.
int CreateBeside(const std::string& path, const std::string& suffix, std::string& created) {
  std::string name = path + ".XXXXXX" + suffix;
  int fd = ::mkostemps(name.data(), int(suffix.size()), O_CLOEXEC);
  if (fd >= 0) created = name;
  return fd;
}

// The ".bak" of the table: a hard link to the old file when the file system has them,
// else a synced copy; either takes the name in one rename.
bool MakeBackupBeside(const std::string& tablePath, const std::string& bakPath) {
  std::string linkName;
  int fd = CreateBeside(bakPath, "", linkName);
  if (fd < 0) return false;
  ::close(fd);
  ::unlink(linkName.c_str());
  if (::link(tablePath.c_str(), linkName.c_str()) == 0) {
    if (::rename(linkName.c_str(), bakPath.c_str()) == 0) return true;
    ::unlink(linkName.c_str());
    return false;
  }
  bool readOnly = false;
  FileHandle from(OpenShared(tablePath, &readOnly, false));
  std::string copyName;
  FileHandle to(CreateBeside(bakPath, "", copyName));
  if (!from.valid() || !to.valid()) {
    if (to.valid()) ::unlink(copyName.c_str());
    return false;
  }
  std::vector<uint8_t> buffer(kBatchBytes);
  bool ok = true;
  for (off_t at = 0;;) {
    ssize_t n = ReadAt(from.get(), buffer.data(), buffer.size(), at);
    if (n < 0) ok = false;
    if (n <= 0) break;
    if (WriteAt(to.get(), buffer.data(), size_t(n), at) != n) {
      ok = false;
      break;
    }
    at += n;
  }
  struct stat st{};
  if (ok && ::fstat(from.get(), &st) == 0) ::fchmod(to.get(), st.st_mode & 07777);
  ok = ok && SyncFile(to.get());
  to.reset();
  if (ok && ::rename(copyName.c_str(), bakPath.c_str()) == 0) return true;
  ::unlink(copyName.c_str());
  return false;
}

}  // namespace

const char* RestructureStatusText(RestructureStatus status) {
  switch (status) {
    case RestructureStatus::kDone: return "";
    case RestructureStatus::kReadOnly: return "The database is open read-only: its structure cannot be changed.";
    case RestructureStatus::kLocked: return "Cannot lock database.";
    case RestructureStatus::kBadStructure: return "This structure cannot be created.";
    case RestructureStatus::kCannotCreate: return "Cannot create the new file beside the database.";
    case RestructureStatus::kReadFailed: return "Cannot read the database. Its structure was not changed.";
    case RestructureStatus::kWriteFailed:
      return "Cannot write the new file (is the disk full?). The database was not changed.";
    case RestructureStatus::kMemoFailed: return "Cannot write the memo file. The database was not changed.";
    case RestructureStatus::kBackupFailed: return "Cannot make the backup copy. The database was not changed.";
    case RestructureStatus::kCannotReplace: return "Cannot replace the database. It was not changed.";
    case RestructureStatus::kEncoded: return "Decode the database before changing its structure.";
  }
  return "";
}

PreparedRestructure::~PreparedRestructure() {
  if (!temporaryPath.empty()) AbandonRestructure(*this);
}

int64_t PreparedRestructure::LostTotal() const {
  int64_t total = 0;
  for (int64_t n : lost) total += n;
  return total;
}

RestructureStatus PrepareRestructure(const FieldList& requested, OpenTable& table, const RestructureOptions& options,
                                     PreparedRestructure& out) {
  if (table.readOnlyFile || table.utf8Text) return RestructureStatus::kReadOnly;
  // The copy converts values from the bytes on disk: encoded bytes would turn into garbage.
  if (table.afterReadRecord || table.beforeWriteRecord || table.afterReadField || table.beforeWriteField)
    return RestructureStatus::kEncoded;
  out.lock_ = std::make_unique<ChangeLock>(table);
  if (!out.lock_->held()) {
    out.lock_.reset();
    return RestructureStatus::kLocked;
  }
  auto fail = [&](RestructureStatus status) {
    AbandonRestructure(out);
    return status;
  };
  out.tablePath = table.tablePath;

  // A fresh reading of the file: the slot's view settings (trimming, translation, maps)
  // play no part in the copy.
  std::unique_ptr<OpenTable> old = OpenTableFile(table.tablePath, true);
  if (!old || old->fieldCount != table.fieldCount || old->header.recordLength != table.header.recordLength)
    return fail(RestructureStatus::kReadFailed);
  CopyDateOptions(table, *old);

  const bool oldMemo = old->firstMemoField >= 0;
  int oldVariant = TableVariantForVersion(old->header.version);
  if (oldVariant > kVisualFoxPro) oldVariant = kDBase3;
  int variant = oldMemo || options.dbfVariant <= 0 || options.dbfVariant > 4 ? oldVariant : options.dbfVariant - 1;
  const bool sameVariant = variant == oldVariant;

  out.list = requested;
  if (CheckStructure(out.list, variant).problem != StructureProblem::kNone) return fail(RestructureStatus::kBadStructure);
  TableHeader header;
  std::vector<uint8_t> headerBytes = NewTableHeaderBytes(out.list, variant, &header);
  if (headerBytes.empty()) return fail(RestructureStatus::kBadStructure);
  const bool newMemo = std::any_of(out.list.begin(), out.list.end(), IsMemoDescriptor);

  // The fixed header keeps what the old one said beyond the counts (flags, code-page mark);
  // the area after the terminator (Visual FoxPro's backlink) stays with the variant.
  header.version = NewVersion(old->header.version, oldMemo, newMemo, sameVariant, variant, header.version);
  header.reserved12 = old->header.reserved12;
  header.tableFlags = old->header.tableFlags;
  header.codePageMark = old->header.codePageMark;
  header.reserved30 = old->header.reserved30;
  if (variant == kVisualFoxPro) header.tableFlags = uint8_t(newMemo ? header.tableFlags | 0x02 : header.tableFlags & ~0x02);
  const size_t oldDescriptorEnd = 32 + 32 * size_t(old->fieldCount) + 1;
  if (sameVariant && old->header.headerLength > oldDescriptorEnd) {
    std::vector<uint8_t> extra(old->header.headerLength - oldDescriptorEnd);
    if (ReadAt(old->tableFile, extra.data(), extra.size(), off_t(oldDescriptorEnd)) == ssize_t(extra.size()) &&
        headerBytes.size() + extra.size() <= 0xFFFF)
      headerBytes.insert(headerBytes.end(), extra.begin(), extra.end());
  }
  header.headerLength = uint16_t(headerBytes.size());

  // Memo fields of the new table use the memo file beside the table; one is made for the
  // first memo field, and an existing one is only ever added to.
  std::string memoPath = MemoPathFor(table.tablePath, variant);
  bool valueToMemo = false;
  for (const FieldDescriptor& d : out.list) {
    int g = SourceField(d);
    if (IsMemoDescriptor(d) && g >= 0 && g < old->fieldCount && !IsMemoField(*old, g)) valueToMemo = true;
  }
  if (newMemo) {
    // A table whose memo file is missing does not get an empty one: its block numbers would
    // point into it, and the real file could no longer be put back.
    if (!FileExists(memoPath) && !oldMemo) {
      if (!CreateMemoFile(table.tablePath, variant, options.dbfBlockSize)) return fail(RestructureStatus::kMemoFailed);
      out.memoPath_ = memoPath;
      out.memoCreated_ = true;
    } else if (valueToMemo) {
      bool readOnly = false;
      FileHandle memo(OpenShared(memoPath, &readOnly));
      if (!memo.valid() || readOnly) return fail(RestructureStatus::kMemoFailed);
      out.memoPath_ = memoPath;
      out.memoSizeBefore_ = FileSize(memo.get());
      out.memoHeadBefore_.resize(512);
      ssize_t n = ReadAt(memo.get(), out.memoHeadBefore_.data(), out.memoHeadBefore_.size(), 0);
      out.memoHeadBefore_.resize(size_t(std::max<ssize_t>(0, n)));
    }
  }

  std::unique_ptr<OpenTable> now = ScratchTable(header, out.list, table.tablePath, memoPath);
  CopyDateOptions(table, *now);

  // The plan: one step per new field that has an old one.
  std::vector<Step> steps;
  for (size_t c = 0; c < out.list.size(); ++c) {
    const FieldDescriptor& to = now->fields[c];
    int g = SourceField(out.list[c]);
    if (g < 0 || g >= old->fieldCount) continue;
    const FieldDescriptor& from = old->fields[size_t(g)];
    Step s{StepKind::kConvert, g, int(c), from.Offset(), to.Offset(), uint16_t(Width16Of(from)), uint16_t(Width16Of(to))};
    const bool fromMemo = IsMemoDescriptor(from), toMemo = IsMemoDescriptor(to);
    if (SameField(from, to)) s.kind = StepKind::kCopy;
    else if (from.type == 'C' && to.type == 'C') s.kind = StepKind::kText;
    else if (IsTextNumber(from) && IsTextNumber(to) && from.decimals == to.decimals) s.kind = StepKind::kNumber;
    else if (fromMemo && toMemo) s.kind = StepKind::kMemoPointer;
    else if (fromMemo) s.kind = StepKind::kMemoToValue;
    else if (toMemo) s.kind = StepKind::kValueToMemo;
    steps.push_back(s);
  }
  // Neighbouring copies become one.
  struct Range {
    uint16_t from, to, length;
  };
  std::vector<Range> copies;
  std::vector<Step> others;
  for (const Step& s : steps) {
    if (s.kind != StepKind::kCopy) {
      others.push_back(s);
      continue;
    }
    if (!copies.empty() && copies.back().from + copies.back().length == s.fromAt &&
        copies.back().to + copies.back().length == s.toAt)
      copies.back().length = uint16_t(copies.back().length + s.fromWidth);
    else copies.push_back({s.fromAt, s.toAt, s.fromWidth});
  }
  bool needOldValues = std::any_of(others.begin(), others.end(), [](const Step& s) {
    return s.kind != StepKind::kText && s.kind != StepKind::kNumber;
  });

  std::string tempPath;
  FileHandle temp(CreateBeside(table.tablePath, ".tmp", tempPath));
  if (!temp.valid()) return fail(RestructureStatus::kCannotCreate);
  out.temporaryPath = tempPath;
  struct stat st{};
  if (::fstat(old->tableFile, &st) == 0) {
    if (::fchown(temp.get(), st.st_uid, st.st_gid) != 0) {
      // Another owner cannot be given by an ordinary user: the file stays the user's.
    }
    ::fchmod(temp.get(), st.st_mode & 07777);
  }

  BlankRecord(*now);
  const size_t oldLength = old->header.recordLength, newLength = header.recordLength;
  std::vector<uint8_t> blank(now->recordBuffer.begin(), now->recordBuffer.begin() + ptrdiff_t(newLength));
  out.lost.assign(out.list.size(), 0);

  const uint32_t count = old->header.recordCount;
  const size_t readBatch = std::max<size_t>(1, kBatchBytes / oldLength);
  std::vector<uint8_t> input(readBatch * oldLength);
  std::vector<uint8_t> output;
  output.reserve(std::max<size_t>(1, kBatchBytes / newLength) * newLength + newLength);
  off_t writeAt = off_t(header.headerLength);
  uint8_t* record = now->recordBuffer.data();
  const uint8_t* source = nullptr;

  for (uint32_t first = 0; first < count;) {
    const size_t n = std::min<size_t>(readBatch, count - first);
    const off_t readAt = off_t(old->header.headerLength) + off_t(first) * off_t(oldLength);
    if (ReadAt(old->tableFile, input.data(), n * oldLength, readAt) != ssize_t(n * oldLength))
      return fail(RestructureStatus::kReadFailed);
    for (size_t r = 0; r < n; ++r) {
      source = input.data() + r * oldLength;
      std::memcpy(record, blank.data(), newLength);
      record[0] = source[0];  // the deletion mark as it was
      for (const Range& c : copies) std::memcpy(record + c.to, source + c.from, c.length);
      if (needOldValues) std::memcpy(old->recordBuffer.data(), source, oldLength);
      for (const Step& s : others) {
        uint8_t* to = record + s.toAt;
        const uint8_t* from = source + s.fromAt;
        switch (s.kind) {
          case StepKind::kCopy: break;
          case StepKind::kText: {
            std::memcpy(to, from, std::min(s.fromWidth, s.toWidth));
            for (size_t k = s.toWidth; k < s.fromWidth; ++k) {
              if (!IsBlankByte(from[k])) {
                ++out.lost[size_t(s.to)];
                break;
              }
            }
            break;
          }
          case StepKind::kNumber: {
            size_t b = 0, e = s.fromWidth;
            while (b < e && IsBlankByte(from[b])) ++b;
            while (e > b && IsBlankByte(from[e - 1])) --e;
            if (e - b <= s.toWidth) std::memcpy(to + s.toWidth - (e - b), from + b, e - b);
            else ++out.lost[size_t(s.to)];
            break;
          }
          case StepKind::kMemoPointer: {
            int64_t block = MemoBlockNumber(*old, s.from);
            if (block <= 0) break;
            if (s.toWidth == 4) {
              PutLE32(to, uint32_t(block));
            } else {
              char text[32];
              int length = std::snprintf(text, sizeof text, "%*lld", int(s.toWidth), static_cast<long long>(block));
              if (length == s.toWidth) std::memcpy(to, text, s.toWidth);
              else ++out.lost[size_t(s.to)];
            }
            break;
          }
          case StepKind::kMemoToValue: {
            bool cut = false;
            std::optional<std::string> memo = ReadMemo(*old, s.from, &cut);
            if (!memo || memo->empty()) break;
            StoreFieldValue(*now, s.to, memo->c_str(), std::strtod(memo->c_str(), nullptr));
            if (ValueLost(*old, s.from, *now, s.to, *memo)) ++out.lost[size_t(s.to)];
            break;
          }
          case StepKind::kValueToMemo: {
            std::string text = ValueText(*old, s.from);
            while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
            if (text.empty()) break;  // a blank value stores no memo
            if (!WriteMemo(*now, s.to, text)) return fail(RestructureStatus::kMemoFailed);
            break;
          }
          case StepKind::kConvert: {
            std::string text = ValueText(*old, s.from);
            double value = 0;
            if (IsNumericField(*old, s.from)) value = FieldNumber(*old, s.from);
            else if (IsNumericDescriptor(now->fields[size_t(s.to)])) value = std::strtod(text.c_str(), nullptr);
            StoreFieldValue(*now, s.to, text.c_str(), value);
            if (ValueLost(*old, s.from, *now, s.to, text)) ++out.lost[size_t(s.to)];
            break;
          }
        }
      }
      output.insert(output.end(), record, record + newLength);
      if (options.onRecord) options.onRecord();
      if (output.size() >= kBatchBytes) {
        if (WriteAt(temp.get(), output.data(), output.size(), writeAt) != ssize_t(output.size()))
          return fail(RestructureStatus::kWriteFailed);
        writeAt += off_t(output.size());
        output.clear();
      }
    }
    first += uint32_t(n);
  }
  output.push_back(kEndOfFile);
  if (WriteAt(temp.get(), output.data(), output.size(), writeAt) != ssize_t(output.size()))
    return fail(RestructureStatus::kWriteFailed);

  // The header last, with the count of the records written and no source fields left in
  // bytes 14-15 of the descriptors.
  header.recordCount = count;
  StampHeaderDate(header);
  header.Pack(headerBytes.data());
  for (size_t i = 0; i < out.list.size(); ++i) {
    SetSourceField(out.list[i], 0);
    headerBytes[32 + 32 * i + 14] = headerBytes[32 + 32 * i + 15] = 0;
  }
  if (WriteAt(temp.get(), headerBytes.data(), headerBytes.size(), 0) != ssize_t(headerBytes.size()) ||
      !SyncFile(temp.get()))
    return fail(RestructureStatus::kWriteFailed);
  if (::close(temp.release()) != 0) return fail(RestructureStatus::kWriteFailed);
  out.records = count;

  // Aliases move with their fields.
  LoadAliases(*old);
  if (FileExists(AliasPathOf(*old))) {
    out.writeAliases_ = true;
    out.aliases_.assign(out.list.size(), {});
    for (size_t c = 0; c < requested.size(); ++c) {
      int g = SourceField(requested[c]);
      if (g >= 0 && g < old->fieldCount) out.aliases_[c] = old->aliases[size_t(g)];
    }
  }
  return RestructureStatus::kDone;
}

void AbandonRestructure(PreparedRestructure& p) {
  if (!p.temporaryPath.empty()) ::unlink(p.temporaryPath.c_str());
  p.temporaryPath.clear();
  if (p.memoCreated_) {
    ::unlink(p.memoPath_.c_str());
  } else if (p.memoSizeBefore_ >= 0) {
    // The memos written for the new file go again: the memo file is as it was.
    bool readOnly = false;
    FileHandle memo(OpenShared(p.memoPath_, &readOnly));
    if (memo.valid() && !readOnly) {
      WriteAt(memo.get(), p.memoHeadBefore_.data(), p.memoHeadBefore_.size(), 0);
      ResizeFile(memo.get(), off_t(p.memoSizeBefore_));
    }
  }
  p.memoCreated_ = false;
  p.memoSizeBefore_ = -1;
  p.lock_.reset();
}

RestructureStatus FinishRestructure(PreparedRestructure& p) {
  if (p.temporaryPath.empty()) return RestructureStatus::kCannotReplace;
  if (!MakeBackupBeside(p.tablePath, SiblingPath(p.tablePath, ".bak"))) {
    AbandonRestructure(p);
    return RestructureStatus::kBackupFailed;
  }
  if (::rename(p.temporaryPath.c_str(), p.tablePath.c_str()) != 0) {
    AbandonRestructure(p);
    return RestructureStatus::kCannotReplace;
  }
  p.temporaryPath.clear();
  SyncDirectory(p.tablePath);
  if (p.writeAliases_) {
    OpenTable names;
    names.tablePath = p.tablePath;
    names.fieldCount = uint16_t(p.list.size());
    for (size_t i = 0; i < p.aliases_.size(); ++i) names.aliases[i] = p.aliases_[i];
    StoreOrRemoveAliases(names);
  }
  p.memoCreated_ = false;
  p.memoSizeBefore_ = -1;
  p.lock_.reset();
  return RestructureStatus::kDone;
}

RestructureStatus RestructureTable(const FieldList& list, OpenTable& table, const RestructureOptions& options) {
  PreparedRestructure prepared;
  RestructureStatus status = PrepareRestructure(list, table, options, prepared);
  if (status != RestructureStatus::kDone) return status;
  return FinishRestructure(prepared);
}

std::string NarrowingQuestion(const PreparedRestructure& p) {
  const int64_t total = p.LostTotal();
  if (total == 0) return "";
  std::string text = std::to_string(total) + (total == 1 ? " value" : " values") + " will be cut or lost (";
  bool first = true;
  for (size_t i = 0; i < p.lost.size() && i < p.list.size(); ++i) {
    if (p.lost[i] == 0) continue;
    if (!first) text += ", ";
    first = false;
    text += p.list[i].Name() + ": " + std::to_string(p.lost[i]);
  }
  return text + "). Continue?";
}

int CreateNewTable(const FieldList& list, const std::string& path, int dbfVariant, int dbfBlockSize) {
  FieldList fields = list;
  const int variant = std::max(0, dbfVariant - 1);
  if (CheckStructure(fields, variant).problem != StructureProblem::kNone) return 0;
  for (FieldDescriptor& d : fields) SetSourceField(d, 0);
  if (!CreateTableFile(path, fields, variant, dbfBlockSize, true)) return 0;
  // The end byte after the (no) records, as every write of the header leaves it.
  bool readOnly = false;
  FileHandle file(OpenShared(path, &readOnly));
  const uint8_t end = kEndOfFile;
  if (!file.valid() || readOnly || WriteAt(file.get(), &end, 1, FileSize(file.get())) != 1) return 0;
  return 1;
}

}  // namespace zelt
