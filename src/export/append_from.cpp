// The two append walks over RecordAppender, and the check of each stored value.
#include "export/append_from.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include "export/code_page.h"
#include "table/cipher.h"
#include "table/field_value.h"
#include "table/file_io.h"
#include "table/memo.h"
#include "table/record_appender.h"
#include "table/records.h"
#include "table/table_file.h"
#include "table/view_reader.h"

namespace zelt {

namespace {

constexpr size_t kReadChunk = 1 << 20;
constexpr int64_t kProgressEvery = 4096;

// Memo-like fields that hold pictures or other binary data: never filled, never read.
bool IsBinaryMemo(const FieldDescriptor& d) { return IsMemoDescriptor(d) && d.type != 'M'; }

std::string_view TrimBlanks(std::string_view s) {
  const size_t first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The number a whole text spells (blanks around it allowed); false for anything else.
bool WholeNumber(std::string_view text, double* value) {
  const std::string trimmed(TrimBlanks(text));
  if (trimmed.empty()) return false;
  char* end = nullptr;
  *value = std::strtod(trimmed.c_str(), &end);
  return end == trimmed.c_str() + trimmed.size() && std::isfinite(*value);
}

bool FieldIsBlank(const OpenTable& table, int field) {
  const uint8_t* at = table.recordBuffer.data() + FieldOffset(table, field);
  const int width = FieldWidth(table, field);
  return std::all_of(at, at + width, [](uint8_t b) { return b == ' ' || b == 0; });
}

// Stores a value into a field of the target's record buffer; false when it did not fit or
// did not convert (the field is then left blank) or a memo could not be written (*memoFailed).
bool StoreValue(OpenTable& table, int field, std::string_view text, double number, bool numberKnown,
                bool* memoFailed) {
  const FieldDescriptor& d = table.fields[size_t(field)];
  if (TrimBlanks(text).empty() || IsBinaryMemo(d)) return true;
  const std::string value(text);
  switch (d.type) {
    case 'C': {
      StoreFieldValue(table, field, value.c_str(), 0);
      const size_t used = value.find_last_not_of(' ') + 1;
      return used <= size_t(FieldWidth(table, field));
    }
    case 'M':
      if (!WriteMemo(table, field, value)) *memoFailed = true;
      return true;
    case 'N': case 'F': case 'I': case 'B': case 'Y': {
      if (!numberKnown && !WholeNumber(value, &number)) return false;
      if ((d.type == 'I' && std::fabs(number) > 2147483647.0) || (d.type == 'Y' && std::fabs(number) >= 9.2e14))
        return false;
      StoreFieldValue(table, field, value.c_str(), number);
      return d.type == 'I' || d.type == 'B' || d.type == 'Y' || !FieldIsBlank(table, field);
    }
    default:  // D, T, L: a value that stores nothing did not convert
      StoreFieldValue(table, field, value.c_str(), 0);
      return !FieldIsBlank(table, field);
  }
}

// Fields of one type, width and decimals that store their value as text (C, N, F, D, L): the
// stored bytes mean the same in both tables.
bool SameTextLayout(const OpenTable& target, int f, const OpenTable& source, int s) {
  const FieldDescriptor& a = target.fields[size_t(f)];
  const FieldDescriptor& b = source.fields[size_t(s)];
  return a.type == b.type && a.width == b.width && a.decimals == b.decimals && std::strchr("CNFDL", a.type) &&
         FieldWidth(target, f) == FieldWidth(source, s);
}

// Copies the stored bytes of a field of the same layout; false for a number that is not
// stored right-aligned or does not read whole, which then takes the way of every other value
// (stored afresh, or counted).
bool CopySameLayout(OpenTable& target, int f, const OpenTable& source, int s) {
  const size_t width = size_t(FieldWidth(target, f));
  const char* bytes = reinterpret_cast<const char*>(source.recordBuffer.data()) + FieldOffset(source, s);
  const char type = char(target.fields[size_t(f)].type);
  if (type == 'N' || type == 'F') {
    double number;
    const std::string_view text(bytes, width);
    if (!TrimBlanks(text).empty() && (text.back() == ' ' || !WholeNumber(text, &number))) return false;
  }
  std::memcpy(target.recordBuffer.data() + FieldOffset(target, f), bytes, width);
  return true;
}

AppendResult Failed(AppendResult result, int64_t where) {
  result.status = AppendStatus::kFailed;
  result.failedRecord = where;
  return result;
}

// True when the bytes are well-formed UTF-8 with at least one character beyond ASCII.
class Utf8Check {
 public:
  void Feed(const uint8_t* bytes, size_t size) {
    for (size_t i = 0; i < size && valid_; ++i) {
      const uint8_t c = bytes[i];
      if (pending_ > 0) {
        if ((c & 0xC0) != 0x80) valid_ = false;
        --pending_;
        continue;
      }
      if (c < 0x80) continue;
      beyondAscii_ = true;
      if (c >= 0xC2 && c <= 0xDF) pending_ = 1;
      else if (c >= 0xE0 && c <= 0xEF) pending_ = 2;
      else if (c >= 0xF0 && c <= 0xF4) pending_ = 3;
      else valid_ = false;
    }
  }
  bool Utf8() const { return valid_ && pending_ == 0 && beyondAscii_; }

 private:
  bool valid_ = true;
  bool beyondAscii_ = false;
  int pending_ = 0;
};

// Calls `line` for each line of a text file: LF or CR LF ends a line, 0x1A ends the file.
// False when a read failed.
bool ForEachLine(int fd, const std::function<bool(std::string_view)>& line) {
  std::vector<char> chunk(kReadChunk);
  std::string carried;
  off_t at = 0;
  for (;;) {
    const ssize_t got = ReadAt(fd, chunk.data(), chunk.size(), at);
    if (got < 0) return false;
    if (got == 0) break;
    at += got;
    std::string_view data(chunk.data(), size_t(got));
    const size_t eof = data.find('\x1A');
    if (eof != std::string_view::npos) data = data.substr(0, eof);
    size_t start = 0;
    for (size_t end; (end = data.find('\n', start)) != std::string_view::npos; start = end + 1) {
      std::string_view piece = data.substr(start, end - start);
      if (!carried.empty()) {
        carried.append(piece);
        piece = carried;
      }
      if (!piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
      if (!line(piece)) return true;
      carried.clear();
    }
    carried.append(data.substr(start));
    if (eof != std::string_view::npos) break;
  }
  if (!carried.empty() && carried.back() == '\r') carried.pop_back();
  if (!carried.empty()) line(carried);
  return true;
}

}  // namespace

bool IsTableFileName(const std::string& path) {
  if (path.size() < 5) return false;
  std::string tail = path.substr(path.size() - 4);
  std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return tail == ".dbf";
}

AppendResult AppendFromTable(OpenTable& table, const std::string& path, const AppendProgress& progress) {
  AppendResult result;
  if (!FileExists(path)) return {AppendStatus::kCannotOpen};
  if (HasPassword(table) && CanonicalPath(path) == CanonicalPath(table.tablePath)) return {AppendStatus::kSourceEncoded};
  std::unique_ptr<OpenTable> source = OpenTableFile(path, true);
  if (!source || source->header.recordLength == 0) return {AppendStatus::kCannotOpen};
  SetDateOptions(*source, table.dateFormat, '.');
  source->dateFormat = table.dateFormat;
  source->dateFormats = table.dateFormats;
  source->dateTimeFormats = table.dateTimeFormats;
  // Which source field feeds each target field (-1: none); binary memos on either side never.
  std::vector<int> from(table.fieldCount, -1);
  std::vector<char> sameLayout(table.fieldCount, 0);
  for (int f = 0; f < table.fieldCount; ++f) {
    if (IsBinaryMemo(table.fields[size_t(f)])) continue;
    const int s = FieldIndexByName(*source, FieldName(table, f));
    if (s >= 0 && !IsBinaryMemo(source->fields[size_t(s)])) from[size_t(f)] = s;
    if (s >= 0) sameLayout[size_t(f)] = SameTextLayout(table, f, *source, s);
  }
  // The count fixed at the start: records this walk appends to its own source are not read.
  const int64_t count = source->header.recordCount;
  RecordAppender appender(table);
  if (!appender.ready()) return {AppendStatus::kCannotChange};
  ViewRecordReader reader(*source);
  bool memoFailed = false;
  for (int64_t r = 0; r < count; ++r) {
    if (!reader.Load(int32_t(r))) {
      appender.Finish();
      result.appended = appender.written();
      return Failed(result, r);
    }
    BlankRecord(table);
    for (int f = 0; f < table.fieldCount; ++f) {
      const int s = from[size_t(f)];
      if (s < 0) continue;
      const char type = char(source->fields[size_t(s)].type);
      bool fits = true;
      if (sameLayout[size_t(f)] && CopySameLayout(table, f, *source, s)) continue;
      if (type == 'M') {
        std::optional<std::string> memo = ReadMemo(*source, s);
        if (memo) fits = StoreValue(table, f, *memo, 0, false, &memoFailed);
      } else if (type == 'N' || type == 'F') {
        const std::string text(TrimBlanks(FieldRawText(*source, s)));
        fits = StoreValue(table, f, text, FieldNumber(*source, s), !text.empty(), &memoFailed);
      } else {
        const std::string text = FieldText(*source, s);
        fits = StoreValue(table, f, text, 0, false, &memoFailed);
      }
      if (!fits) ++result.misfits;
    }
    if (memoFailed || !appender.Add()) {
      appender.Finish();
      result.appended = appender.written();
      return Failed(result, result.appended);
    }
    if (progress && (r + 1) % kProgressEvery == 0) progress(r + 1);
  }
  const int finished = appender.Finish();
  result.appended = appender.written();
  if (!finished) return Failed(result, result.appended);
  return result;
}

AppendResult AppendFromText(OpenTable& table, const std::string& path, const AppendFromSettings& settings,
                            const AppendProgress& progress) {
  AppendResult result;
  FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file.valid()) return {AppendStatus::kCannotOpen};
  // A text in UTF-8 is converted into the table's own page.
  Utf8Check check;
  std::vector<uint8_t> chunk(kReadChunk);
  for (off_t at = 0;;) {
    const ssize_t got = ReadAt(file.get(), chunk.data(), chunk.size(), at);
    if (got < 0) return {AppendStatus::kCannotOpen};
    if (got == 0) break;
    check.Feed(chunk.data(), size_t(got));
    at += got;
  }
  const CodePagePair& pair = PairOf(table);
  std::optional<Utf8ToPage> convert;
  if (check.Utf8() && !table.utf8Text) convert.emplace(table.ansiText ? pair.ansiPage : pair.oemPage);

  std::vector<int> columns = settings.columns;
  if (columns.empty())
    for (int f = 0; f < table.fieldCount; ++f) columns.push_back(f);
  RecordAppender appender(table);
  if (!appender.ready()) return {AppendStatus::kCannotChange};
  bool memoFailed = false;
  int64_t lineNumber = 0;
  bool failed = false;
  auto store = [&](size_t column, std::string_view value) {
    const int field = columns[column];
    if (field < 0 || field >= table.fieldCount || TrimBlanks(value).empty()) return;
    if (!StoreValue(table, field, value, 0, false, &memoFailed)) ++result.misfits;
  };
  const bool read = ForEachLine(file.get(), [&](std::string_view raw) {
    std::string converted;
    if (convert) {
      converted = (*convert)(raw);
      raw = converted;
    }
    BlankRecord(table);
    if (settings.sdf) {
      size_t at = 0;
      for (size_t c = 0; c < columns.size() && at < raw.size(); ++c) {
        const size_t width = size_t(std::max(0, DisplayWidth(table, columns[c])));
        store(c, raw.substr(at, width));
        at += width;
      }
    } else {
      size_t c = 0, start = 0;
      while (c < columns.size() && start <= raw.size()) {
        size_t end = raw.find_first_of(settings.delimiters, start);
        if (end == std::string_view::npos) end = raw.size();
        std::string_view value = raw.substr(start, end - start);
        if (settings.ignoreBlanks) value.remove_prefix(std::min(value.size(), value.find_first_not_of(' ')));
        store(c++, value);
        start = end + 1;
      }
    }
    if (memoFailed || !appender.Add()) {
      failed = true;
      return false;
    }
    ++lineNumber;
    if (progress && lineNumber % kProgressEvery == 0) progress(lineNumber);
    return true;
  });
  const int finished = appender.Finish();
  result.appended = appender.written();
  // Each line gives one record: the first record not in the file is the line that failed.
  if (failed || !read || !finished) return Failed(result, result.appended);
  return result;
}

std::string AppendResultMessage(const AppendResult& result) {
  char text[160];
  switch (result.status) {
    case AppendStatus::kCannotOpen: return "Cannot open file";
    case AppendStatus::kSourceEncoded: return "Cannot append an encoded table to itself.";
    case AppendStatus::kCannotChange: return "Cannot change the table.";
    case AppendStatus::kFailed:
      std::snprintf(text, sizeof text, "Append stopped at record %lld: the file could not be read or written. "
                    "%lld records appended.", static_cast<long long>(result.failedRecord + 1),
                    static_cast<long long>(result.appended));
      return text;
    case AppendStatus::kDone:
      if (result.misfits == 0) return "";
      std::snprintf(text, sizeof text, "%lld records appended; %lld values did not fit",
                    static_cast<long long>(result.appended), static_cast<long long>(result.misfits));
      return text;
  }
  return "";
}

}  // namespace zelt
