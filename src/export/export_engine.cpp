// The export engine: value preparation (memo text, dates, trimming, code page), the records
// of the view read in blocks, and the bands of every format.
#include "export/append_format.h"
#include "export/export_engine.h"

#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "export/code_page.h"
#include "export/export_output.h"
#include "expr/computed_column.h"
#include "table/date_calendar.h"
#include "table/field_value.h"
#include "table/file_io.h"
#include "table/memo.h"
#include "table/record_list.h"
#include "table/records.h"
#include "table/table_file.h"

namespace zelt {

namespace {


void AppendPadded(std::string& out, const std::string& text, size_t width) {
  out += text;
  if (text.size() < width) out.append(width - text.size(), ' ');
}

std::string BaseName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// ---------------------------------------------------------------------------------------
// Code pages of the output.

// Converts the text of a table into the page the export writes.
class TextConverter {
 public:
  TextConverter(const OpenTable& table, int page) : table_(table), page_(page) {}
  bool changes() const { return TargetPage() != TextPage(); }
  // Through the table's own pair: its read hook (configured tables, UTF-8) towards its DOS
  // page, the pair between its DOS and Windows pages, iconv's tables towards UTF-8.
  void Convert(std::string& text) const {
    if (text.empty() || !changes()) return;
    uint8_t* bytes = reinterpret_cast<uint8_t*>(text.data());
    const CodePagePair& pair = PairOf(table_);
    if (page_ == kPageUtf8 && !table_.readTranslate) {
      text = TextInUtf8(TextPage(), text);  // straight from the text's page: nothing is lost
      return;
    }
    if (TextPage() != pair.oemPage) TranslateFromTable(table_, bytes, text.size());
    if (page_ == kPageAnsi) Translate(pair.toAnsi, bytes, text.size());
    if (page_ == kPageUtf8) text = TextInUtf8(pair.oemPage, text);
  }
  bool utf8() const { return page_ == kPageUtf8; }
  // Whether Convert would change this text: every page agrees on the bytes below 0x80.
  bool ChangesAny(std::string_view text) const {
    if (!changes()) return false;
    for (char c : text)
      if (uint8_t(c) >= 0x80) return true;
    return false;
  }
  // Removes the bytes the page of the written text has no character for: an XML parser
  // refuses the whole document at the first one. UTF-8 output has none.
  void DropUndefined(std::string& text) const {
    if (!utf8()) std::erase_if(text, [&](char c) { return !Defined(uint8_t(c)); });
  }
  bool HasUndefined(std::string_view text) const {
    if (!utf8())
      for (char c : text)
        if (!Defined(uint8_t(c))) return true;
    return false;
  }
  // The encoding name an XML declaration gives for the written text.
  const char* EncodingName() const { return CodePageName(TargetPage()); }
  // The code-page mark of a table holding the written text.
  uint8_t CodePageMark() const {
    if (!changes()) return table_.header.codePageMark;
    return page_ == kPageUtf8 ? 0 : MarkOfCodePage(TargetPage());  // UTF-8 has no mark
  }

 private:
  // The page of the table's text, and the page the export writes.
  int TextPage() const {
    if (table_.utf8Text) return kCodePageUtf8;
    return table_.ansiText ? PairOf(table_).ansiPage : PairOf(table_).oemPage;
  }
  int TargetPage() const {
    switch (page_) {
      case kPageAnsi: return PairOf(table_).ansiPage;
      case kPageOem: return PairOf(table_).oemPage;
      case kPageUtf8: return kCodePageUtf8;
      default: return TextPage();
    }
  }
  // Whether the page of the written text gives the byte a character (1251 has none for 0x98).
  bool Defined(uint8_t byte) const {
    if (byte < 0x80 || TargetPage() == kCodePageUtf8) return true;
    const UpperHalf* upper = PageUpperHalf(TargetPage());
    return upper && (*upper)[byte - 0x80u] != 0;
  }
  static void Translate(const std::array<uint8_t, 256>& table, uint8_t* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i) bytes[i] = table[bytes[i]];
  }

  const OpenTable& table_;
  int page_;
};

// ---------------------------------------------------------------------------------------
// Reading the records of the view in blocks, whatever the order.

class ViewReader {
 public:
  explicit ViewReader(OpenTable& table) : table_(table), length_(table.header.recordLength) {}

  // Visits rows in the order given, each record loaded into recordBuffer.
  template <typename Visit>
  bool ForRows(const std::vector<int32_t>& rows, Visit visit) {
    if (length_ == 0) return true;
    const size_t chunk = std::max<size_t>(1, kChunkBytes / length_);
    for (size_t start = 0; start < rows.size(); start += chunk) {
      size_t end = std::min(rows.size(), start + chunk);
      if (!LoadChunk(rows, start, end)) return false;
      for (size_t k = start; k < end; ++k) {
        if (slot_[k - start] < 0) continue;
        std::memcpy(table_.recordBuffer.data(), data_.data() + size_t(slot_[k - start]) * length_, length_);
        if (table_.afterReadRecord) table_.afterReadRecord(table_);
        if (!visit(rows[k])) return true;
      }
    }
    return true;
  }

 private:
  static constexpr size_t kChunkBytes = 4 << 20;
  static constexpr off_t kGapBytes = 16384;  // records this close together are read in one piece

  bool LoadChunk(const std::vector<int32_t>& rows, size_t start, size_t end) {
    const size_t n = end - start;
    struct Wanted {
      off_t at;
      size_t index;
    };
    std::vector<Wanted> wanted;
    wanted.reserve(n);
    slot_.assign(n, -1);
    for (size_t k = 0; k < n; ++k) {
      off_t at = RecordPosition(table_, rows[start + k]);
      if (at >= 0) wanted.push_back({at, k});
    }
    auto byPosition = [](const Wanted& a, const Wanted& b) { return a.at < b.at; };
    if (!std::is_sorted(wanted.begin(), wanted.end(), byPosition))  // the natural order is
      std::sort(wanted.begin(), wanted.end(), byPosition);
    data_.resize(std::max<size_t>(1, wanted.size()) * length_);
    size_t stored = 0;
    std::vector<uint8_t> piece;
    for (size_t a = 0; a < wanted.size();) {
      size_t b = a;
      while (b + 1 < wanted.size() && wanted[b + 1].at - wanted[b].at <= kGapBytes &&
             wanted[b + 1].at + off_t(length_) - wanted[a].at <= off_t(kChunkBytes))
        ++b;
      size_t bytes = size_t(wanted[b].at - wanted[a].at) + length_;
      piece.resize(bytes);
      ssize_t got = ReadAt(table_.tableFile, piece.data(), bytes, wanted[a].at);
      if (got < 0) return false;
      for (size_t k = a; k <= b; ++k) {
        size_t offset = size_t(wanted[k].at - wanted[a].at);
        if (offset + length_ > size_t(got)) continue;  // a record cut short by the file's end
        if (k > a && wanted[k].at == wanted[k - 1].at && slot_[wanted[k - 1].index] >= 0) {
          slot_[wanted[k].index] = slot_[wanted[k - 1].index];
          continue;
        }
        std::memcpy(data_.data() + stored * length_, piece.data() + offset, length_);
        slot_[wanted[k].index] = int64_t(stored++);
      }
      a = b + 1;
    }
    return true;
  }

  OpenTable& table_;
  size_t length_;
  std::vector<uint8_t> data_;
  std::vector<int64_t> slot_;
};

// ---------------------------------------------------------------------------------------
// Columns and values.

// Character fields are mostly padding: the blanks go eight at a time.
std::string_view WithoutTrailingBlanks(std::string_view text) {
  static constexpr char kBlanks[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  while (text.size() >= 8 && std::memcmp(text.data() + text.size() - 8, kBlanks, 8) == 0) text.remove_suffix(8);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

enum class Kind { kText, kNumber, kLogical, kDate, kDateTime, kMemo };

struct Column {
  int field = -1;
  char type = 'C';
  Kind kind = Kind::kText;
  bool converted = false;  // its text passes through the code-page conversion
  std::string name;        // the field's own name (or the computed column's)
  std::string title;       // the column title (alias when shown)
  int width = 0;           // text column width
  std::string element;     // XML element name
};

Kind KindOf(const OpenTable& table, int field) {
  if (field >= table.fieldCount) return IsNumericField(table, field) ? Kind::kNumber : Kind::kText;
  switch (FieldType(table, field)) {
    case 'N': case 'F': case 'I': case 'Y': return Kind::kNumber;
    case 'B': return FieldWidthByte(table, field) == 8 ? Kind::kNumber : Kind::kMemo;
    case 'L': return Kind::kLogical;
    case 'D': return Kind::kDate;
    case 'T': return Kind::kDateTime;
    case 'M': case 'G': return Kind::kMemo;
    default: return Kind::kText;
  }
}

// A name XML accepts as an element: letters, digits, '_', '-', '.'; not starting with a
// digit, '-' or '.'.
std::string XmlElementName(const std::string& name) {
  std::string out;
  for (char c : name) {
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
              c == '.';
    out += ok ? c : '_';
  }
  if (out.empty() || !((out[0] >= 'A' && out[0] <= 'Z') || (out[0] >= 'a' && out[0] <= 'z') || out[0] == '_'))
    out.insert(out.begin(), '_');
  if (out.size() >= 3 && (out[0] == 'x' || out[0] == 'X') && (out[1] == 'm' || out[1] == 'M') &&
      (out[2] == 'l' || out[2] == 'L'))
    out.insert(out.begin(), '_');
  return out;
}

std::string SqlIdentifier(const std::string& name) {
  std::string out = "\"";
  for (char c : name) {
    if (c == '"') out += '"';
    if (c != '\0') out += c;
  }
  return out + "\"";
}

struct Run {
  OpenTable& table;
  const ExportSettings& s;
  TextConverter converter;
  std::vector<Column> columns;
  std::vector<int> fields;  // the field of each column
  // The value of each column for the record in recordBuffer: a view of the record itself
  // where the value is the field's bytes, else of the column's own text in `storage`.
  std::vector<std::string_view> values;
  std::vector<std::string> storage;
  std::string scratch;
  bool xml = false;  // values drop the bytes the declared encoding lacks
  int64_t written = 0;
  bool memoFailed = false;

  Run(OpenTable& t, const ExportSettings& settings) : table(t), s(settings), converter(t, settings.codePage) {
    for (int field : ExportedColumns(t)) {
      Column c;
      c.field = field;
      c.type = FieldType(t, field);
      c.kind = KindOf(t, field);
      c.converted = c.kind == Kind::kText || c.kind == Kind::kMemo;
      c.name = ListedFieldName(t, field);
      c.title = FieldName(t, field);
      c.width = field >= t.fieldCount ? 20 : ColumnWidth(t, field);
      c.element = XmlElementName(c.name);
      columns.push_back(std::move(c));
      fields.push_back(field);
    }
    values.resize(columns.size());
    storage.resize(columns.size());
    xml = settings.format == kExportXml;
  }

  std::string Title(const Column& c) const {
    std::string title = c.title;
    converter.Convert(title);
    return title;
  }

  bool IsoDates() const { return s.isoDates || s.format == kExportSql; }

  // The value of one column of the record in recordBuffer, ready for the format.
  void Prepare(size_t k) {
    const Column& c = columns[k];
    std::string& own = storage[k];
    std::string_view& value = values[k];
    if (c.kind == Kind::kMemo && s.memoAsText) {
      std::optional<std::string> memo = ReadMemo(table, c.field);
      own = memo ? std::move(*memo) : std::string();
      value = own;
    } else if (c.kind == Kind::kDate && IsoDates() && IsoDateFromDigits(c, own)) {
      value = own;
    } else if ((c.kind == Kind::kDate || c.kind == Kind::kDateTime) && IsoDates()) {
      DateParts p = DecodeDate(table, c.field);
      own.clear();
      if (IsValidDateTime(p.year, p.month, p.day, p.hour, p.minute, p.second)) {
        // "%04d-%02d-%02d" and " %02d:%02d:%02d": the parts of a valid date fit their places.
        char text[19];
        auto put = [&](int at, int number, int digits) {
          for (int k = digits - 1; k >= 0; --k, number /= 10) text[at + k] = char('0' + number % 10);
        };
        put(0, p.year, 4), text[4] = '-', put(5, p.month, 2), text[7] = '-', put(8, p.day, 2);
        if (c.kind == Kind::kDateTime)
          text[10] = ' ', put(11, p.hour, 2), text[13] = ':', put(14, p.minute, 2), text[16] = ':', put(17, p.second, 2);
        own.assign(text, c.kind == Kind::kDate ? 10 : 19);
      }
      value = own;
    } else if (c.kind == Kind::kNumber && s.format != kExportText && HoldsNoNumber(c.field)) {
      value = {};  // no number at all, not 0: SQL writes NULL, CSV an empty value
    } else if (c.kind == Kind::kNumber && s.format != kExportText && PlainNumber(c, value)) {
      // The field's own digits, which is what its display text shows.
    } else {
      std::string_view text = DisplayText(c);
      int trim = s.format == kExportText ? s.txtTrim : s.valueTrim;
      // Numbers, dates and logical values stand padded on screen; the padding is no data.
      if (s.format != kExportText && c.kind != Kind::kText && c.kind != Kind::kMemo) trim = 3;
      if (trim & 1) text = WithoutTrailingBlanks(text);
      if (trim & 2)
        while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
      // The text buffer serves the next column too; the record's own bytes stay put.
      if (InRecord(text) && !(c.converted && converter.ChangesAny(text)) &&
          !(c.converted && xml && converter.HasUndefined(text))) {
        value = text;
        return;
      }
      own.assign(text);
      value = own;
    }
    if (c.converted && !own.empty()) {
      converter.Convert(own);
      if (xml) converter.DropUndefined(own);
      value = own;
    }
  }

  // The bytes of a number field when its display text, trimmed, is exactly them: a sign,
  // digits without a needless leading zero, and as many decimals as the field shows, with
  // at most 15 digits (FormatFixedFromText gives the same then). Anything else goes the
  // way of the display text.
  bool PlainNumber(const Column& c, std::string_view& out) const {
    if (c.field >= table.fieldCount || (c.type != 'N' && c.type != 'F')) return false;
    const FieldDescriptor& d = table.fields[size_t(c.field)];
    if (d.Offset() + d.width > table.recordBuffer.size()) return false;
    std::string_view text(reinterpret_cast<const char*>(table.recordBuffer.data()) + d.Offset(), d.width);
    text = WithoutTrailingBlanks(text);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    size_t k = text.size() > 0 && text[0] == '-' ? 1 : 0;
    size_t whole = k;
    while (k < text.size() && text[k] >= '0' && text[k] <= '9') ++k;
    size_t wholeDigits = k - whole;
    if (wholeDigits == 0 || (wholeDigits > 1 && text[whole] == '0')) return false;
    if (d.decimals > 0) {
      if (k >= text.size() || text[k] != '.' || d.width - d.decimals == 1) return false;
      size_t fraction = ++k;
      while (k < text.size() && text[k] >= '0' && text[k] <= '9') ++k;
      if (k - fraction != d.decimals) return false;
    }
    size_t significant = (text[whole] == '0' ? 0 : wholeDigits) + d.decimals;
    if (k != text.size() || significant > 15) return false;
    out = text;
    return true;
  }

  // "YYYY-MM-DD" straight from a date field's eight digits when they make a valid date.
  bool IsoDateFromDigits(const Column& c, std::string& out) const {
    if (c.field >= table.fieldCount || c.type != 'D') return false;
    const FieldDescriptor& d = table.fields[size_t(c.field)];
    if (d.width != 8 || size_t(d.Offset()) + 8 > table.recordBuffer.size()) return false;
    const uint8_t* b = table.recordBuffer.data() + d.Offset();
    for (int k = 0; k < 8; ++k)
      if (b[k] < '0' || b[k] > '9') return false;
    auto number = [&](int at, int digits) {
      int n = 0;
      for (int k = 0; k < digits; ++k) n = n * 10 + (b[at + k] - '0');
      return n;
    };
    if (!IsValidDateTime(number(0, 4), number(4, 2), number(6, 2), 0, 0, 0)) return false;
    const char text[10] = {char(b[0]), char(b[1]), char(b[2]), char(b[3]), '-', char(b[4]),
                           char(b[5]), '-', char(b[6]), char(b[7])};
    out.assign(text, 10);
    return true;
  }

  bool InRecord(std::string_view text) const {
    const char* begin = reinterpret_cast<const char*>(table.recordBuffer.data());
    return text.data() >= begin && text.data() + text.size() <= begin + table.recordBuffer.size();
  }

  // The field's display text (FieldText). A character field is its bytes up to the first
  // NUL, taken straight from the record when no trimming of the view applies.
  std::string_view DisplayText(const Column& c) {
    if (c.type == 'C' && c.field < table.fieldCount && table.trimMode == 0) {
      const FieldDescriptor& d = table.fields[size_t(c.field)];
      size_t at = d.Offset(), width = d.Width16();
      if (at + width <= table.recordBuffer.size()) {
        const char* bytes = reinterpret_cast<const char*>(table.recordBuffer.data()) + at;
        const void* nul = std::memchr(bytes, 0, width);
        return {bytes, nul ? size_t(static_cast<const char*>(nul) - bytes) : width};
      }
    }
    return FieldText(table, c.field);
  }

  // A number stored as text (N, F) without a single digit: blank, or damaged ("inf").
  bool HoldsNoNumber(int field) const {
    if (field >= table.fieldCount) return false;
    const FieldDescriptor& d = table.fields[size_t(field)];
    if (d.type != 'N' && d.type != 'F') return false;
    size_t end = std::min<size_t>(d.Offset() + d.width, table.recordBuffer.size());
    // From the end: a number stands right-aligned, its digits come last.
    for (size_t k = end; k > d.Offset(); --k)
      if (table.recordBuffer[k - 1] >= '0' && table.recordBuffer[k - 1] <= '9') return false;
    return true;
  }

  void PrepareAll() {
    for (size_t k = 0; k < columns.size(); ++k) Prepare(k);
  }

  bool Skip() {
    if (!s.copyDeleted && table.recordBuffer[0] == kDeletedMark) return true;
    if (!s.copyBlank && IsBlankRecord(table, fields)) return true;
    return false;
  }
};

// ---------------------------------------------------------------------------------------
// Per-format record writers.

void QuoteInto(std::string& out, std::string_view value, char quote) {
  out += quote;
  for (char c : value) {
    if (c == quote) out += quote;
    out += c;
  }
  out += quote;
}

void WriteTextRecord(Run& run, std::string& out, int32_t row) {
  const ExportSettings& s = run.s;
  if (s.recordNumbers) {
    AppendFormat(out, "%5d", row + 1);
    if (s.txtDelimiters) out += s.txtDelimiter;
  }
  if (s.markDeleted) {
    out += char(run.table.recordBuffer[0]);
    if (s.txtDelimiters) out += s.txtDelimiter;
  }
  for (size_t k = 0; k < run.columns.size(); ++k) {
    const Column& c = run.columns[k];
    std::string_view value = run.values[k];
    size_t start = out.size();
    if (s.txtQuoting && (c.kind == Kind::kText || c.kind == Kind::kMemo)) QuoteInto(out, value, s.txtQuoteChar);
    else out += value;
    size_t length = out.size() - start;
    if (s.txtTrim != 3 && length < size_t(c.width)) out.append(size_t(c.width) - length, ' ');
    if (s.txtDelimiters && k + 1 < run.columns.size()) out += s.txtDelimiter;
  }
  out += "\r\n";
}

// Whether a value holds one of the bytes that make a CSV value need quotes (RFC 4180):
// "," '"' CR LF. Eight bytes at a time: a byte equal to c leaves a zero byte in x ^ c.
bool NeedsCsvQuotes(std::string_view value) {
  constexpr uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
  auto holds = [](uint64_t x, uint8_t c) {
    uint64_t y = x ^ (kOnes * c);
    return (y - kOnes) & ~y & kHighs;
  };
  size_t k = 0;
  for (; k + 8 <= value.size(); k += 8) {
    uint64_t x;
    std::memcpy(&x, value.data() + k, 8);
    if (holds(x, ',') | holds(x, '"') | holds(x, '\r') | holds(x, '\n')) return true;
  }
  for (; k < value.size(); ++k)
    if (value[k] == ',' || value[k] == '"' || value[k] == '\r' || value[k] == '\n') return true;
  return false;
}

void CsvValue(std::string& out, std::string_view value) {
  if (NeedsCsvQuotes(value)) QuoteInto(out, value, '"');
  else out += value;
}

void WriteCsvRecord(Run& run, std::string& out, int32_t row) {
  bool first = true;
  auto separator = [&] {
    if (!first) out += ',';
    first = false;
  };
  if (run.s.recordNumbers) separator(), AppendFormat(out, "%d", row + 1);
  if (run.s.markDeleted) separator(), out += run.table.recordBuffer[0] == kDeletedMark ? "*" : "";
  for (size_t k = 0; k < run.columns.size(); ++k) {
    separator();
    CsvValue(out, run.values[k]);
  }
  out += "\r\n";
}

// A number in decimal form that SQL and program source take as it is: [+-]digits[.digits]
// with an optional exponent. Hexadecimal, "inf" and "nan" are no numbers; an exponent must
// leave the value finite.
bool IsFiniteNumberText(std::string_view text) {
  size_t k = 0, n = text.size();
  auto digits = [&] {
    size_t from = k;
    while (k < n && text[k] >= '0' && text[k] <= '9') ++k;
    return k - from;
  };
  if (k < n && (text[k] == '+' || text[k] == '-')) ++k;
  size_t mantissa = digits();
  if (k < n && text[k] == '.') ++k, mantissa += digits();
  if (mantissa == 0) return false;
  if (k == n) return true;
  if (text[k] != 'e' && text[k] != 'E') return false;
  ++k;
  if (k < n && (text[k] == '+' || text[k] == '-')) ++k;
  if (digits() == 0 || k != n) return false;
  return std::isfinite(std::strtod(std::string(text).c_str(), nullptr));
}

void SqlString(std::string& out, std::string_view value) {
  out += '\'';
  size_t plain = 0;
  while (plain < value.size() && value[plain] != '\'' && value[plain] != '\0') ++plain;
  out.append(value.data(), plain);  // most texts hold neither
  for (size_t k = plain; k < value.size(); ++k) {
    char c = value[k];
    if (c == '\0') continue;  // no SQL text can hold a NUL
    if (c == '\'') out += '\'';
    out += c;
  }
  out += '\'';
}

const char* LogicalWord(std::string_view value, const char* yes, const char* no, const char* none) {
  char c = value.empty() ? ' ' : value[0];
  if (c == 'T' || c == 't' || c == 'Y' || c == 'y') return yes;
  if (c == 'F' || c == 'f' || c == 'N' || c == 'n') return no;
  return none;
}

// Rows of one INSERT statement: many rows share the statement's head, and every engine
// that takes a list of rows takes this many (one of them stops at 1,000).
constexpr int kSqlRowsPerInsert = 500;

// One row of an INSERT; `inStatement` rows were written before it in the same statement.
void WriteSqlRecord(Run& run, std::string& out, const std::string& tableName, int32_t row, int inStatement) {
  if (inStatement == 0) {
    out += "INSERT INTO ";
    out += tableName;
    out += " (";
    for (size_t k = 0; k < run.columns.size(); ++k) {
      if (k) out += ", ";
      out += SqlIdentifier(run.columns[k].name);
    }
    out += ") VALUES\r\n";
  } else {
    out += ",\r\n";
  }
  if (run.s.recordNumbers || (run.s.markDeleted && run.table.recordBuffer[0] == kDeletedMark)) {
    out += "-- record ";
    if (run.s.recordNumbers) AppendFormat(out, "%d", row + 1);
    if (run.s.markDeleted && run.table.recordBuffer[0] == kDeletedMark) out += " deleted";
    out += "\r\n";
  }
  out += "(";
  for (size_t k = 0; k < run.columns.size(); ++k) {
    if (k) out += ", ";
    std::string_view value = run.values[k];
    switch (run.columns[k].kind) {
      case Kind::kNumber:
        if (IsFiniteNumberText(value)) out += value;
        else out += "NULL";
        break;
      case Kind::kLogical: out += LogicalWord(value, "TRUE", "FALSE", "NULL"); break;
      case Kind::kDate:
      case Kind::kDateTime:
        if (value.empty()) out += "NULL";
        else SqlString(out, value);
        break;
      default: SqlString(out, value);
    }
  }
  out += ")";
}

void WriteHtmlRecord(Run& run, std::string& out, int32_t row) {
  out += "<tr>";
  if (run.s.recordNumbers) AppendFormat(out, "<td align=right>%d</td>", row + 1);
  if (run.s.markDeleted) {
    out += "<td>";
    out += run.table.recordBuffer[0] == kDeletedMark ? "*" : "&nbsp;";
    out += "</td>";
  }
  for (size_t k = 0; k < run.columns.size(); ++k) {
    std::string_view value = run.values[k];
    out += run.columns[k].kind == Kind::kNumber ? "<td align=right>" : "<td>";
    size_t before = out.size();
    if (value.find_first_not_of(' ') != std::string::npos) AppendTextAsHtml(out, value);
    if (out.size() == before) out += "&nbsp;";
    out += "</td>";
  }
  out += "</tr>\r\n";
}

void WriteXmlRecord(Run& run, std::string& out, int32_t row) {
  out += "      <Record";
  if (run.s.recordNumbers) AppendFormat(out, " RecNo=\"%d\"", row + 1);
  if (run.s.markDeleted) out += run.table.recordBuffer[0] == kDeletedMark ? " Deleted=\"*\"" : " Deleted=\"\"";
  out += ">\r\n";
  for (size_t k = 0; k < run.columns.size(); ++k) {
    out += "         ";
    AppendXmlTextElement(out, run.columns[k].element, run.values[k]);
    out += "\r\n";
  }
  out += "      </Record>\r\n";
}

// A string in program source: runs of text in the preferred delimiters, switching to
// another pair where the text holds the closing one, control bytes as CHR(n), all joined
// with "+" (so a line break is CHR(13)+CHR(10)).
void PrgString(std::string& out, std::string_view value, int quotes) {
  static constexpr char kOpen[3] = {'\'', '"', '['};
  static constexpr char kClose[3] = {'\'', '"', ']'};
  int preferred = std::clamp(quotes, 0, 2);
  if (value.empty()) {
    out += kOpen[preferred];
    out += kClose[preferred];
    return;
  }
  bool firstPiece = true;
  auto join = [&] {
    if (!firstPiece) out += "+";
    firstPiece = false;
  };
  size_t k = 0;
  while (k < value.size()) {
    uint8_t c = uint8_t(value[k]);
    if (c < 0x20) {
      join();
      AppendFormat(out, "CHR(%d)", int(c));
      ++k;
      continue;
    }
    // The longest run of printable text one pair can hold, trying the preferred pair first.
    size_t bestEnd = k;
    int best = preferred;
    for (int n = 0; n < 3; ++n) {
      int q = (preferred + n) % 3;
      size_t e = k;
      while (e < value.size() && uint8_t(value[e]) >= 0x20 && value[e] != kClose[q]) ++e;
      if (e > bestEnd) bestEnd = e, best = q;
    }
    join();
    out += kOpen[best];
    out.append(value, k, bestEnd - k);
    out += kClose[best];
    k = bestEnd;
  }
}

void WritePrgRecord(Run& run, std::string& out, int32_t row, bool foxPro) {
  if (run.s.recordNumbers) AppendFormat(out, "* Record %d\r\n", row + 1);
  out += "APPEND BLANK\r\n";
  for (size_t k = 0; k < run.columns.size(); ++k) {
    const Column& c = run.columns[k];
    std::string_view value = run.values[k];
    out += "REPLACE ";
    out += c.name;
    out += " WITH ";
    switch (c.kind) {
      case Kind::kNumber:
        if (IsFiniteNumberText(value)) out += value;
        else out += '0';
        break;
      case Kind::kLogical: out += LogicalWord(value, ".T.", ".F.", ".F."); break;
      case Kind::kDate:
      case Kind::kDateTime: {
        DateParts p = DecodeDate(run.table, c.field);
        bool valid = c.field < run.table.fieldCount &&
                     IsValidDateTime(p.year, p.month, p.day, p.hour, p.minute, p.second);
        if (foxPro) {
          if (!valid) out += "{}";
          else if (c.kind == Kind::kDate) AppendFormat(out, "{^%04d-%02d-%02d}", p.year, p.month, p.day);
          else AppendFormat(out, "{^%04d-%02d-%02d %02d:%02d:%02d}", p.year, p.month, p.day, p.hour, p.minute, p.second);
        } else {
          if (!valid) out += "CTOD(\"\")";
          else if (c.kind == Kind::kDate) AppendFormat(out, "STOD(\"%04d%02d%02d\")", p.year, p.month, p.day);
          else PrgString(out, value, run.s.prgQuotes);
        }
        break;
      }
      default: PrgString(out, value, run.s.prgQuotes);
    }
    out += "\r\n";
  }
  if (run.s.markDeleted && run.table.recordBuffer[0] == kDeletedMark) out += "DELETE\r\n";
}

// ---------------------------------------------------------------------------------------
// Rows of the view to export.

std::vector<int32_t> RowsToExport(OpenTable& table, const ExportSettings& s) {
  std::vector<int32_t> rows;
  if (s.recordRange == 1) {
    if (table.currentRow >= 0 && table.currentRow < VisibleCount(table)) rows.push_back(table.currentRow);
  } else if (s.recordRange == 2) {
    rows = ListedRows(table, s.recordList);
  } else {
    int32_t count = std::max<int32_t>(0, VisibleCount(table));
    rows.resize(size_t(count));
    for (int32_t r = 0; r < count; ++r) rows[size_t(r)] = r;
  }
  return rows;
}

// The text bands of formats 0-4, 6 and 8 through `out`. `append` says the output already
// holds text (CSV leaves out its header line then; XML adds to the root element it found).
void WriteTextExport(Run& run, ExportOutput& output, bool append) {
  OpenTable& table = run.table;
  const ExportSettings& s = run.s;
  const int format = s.format;
  std::string& out = output.text();
  const std::string tableName = BaseName(table.tablePath);
  std::string tableBase = tableName;
  if (size_t dot = tableBase.find_last_of('.'); dot != std::string::npos) tableBase.erase(dot);

  if (format == kExportHtml && !s.htmlHeader.empty()) out += s.htmlHeader + "\r\n";
  if (format == kExportXml && !append) out += XmlPrologue(table.tablePath, run.converter.EncodingName());

  // Structure band.
  if (s.structureBand && format != kExportTable && format != kExportCsv) {
    switch (format) {
      case kExportText: AppendFormat(out, "File: %s\r\nName        Type          Length\r\n", table.tablePath.c_str()); break;
      case kExportClipper: AppendFormat(out, "DBCREATE(\"%s\", {;\r\n", tableName.c_str()); break;
      case kExportFoxPro: AppendFormat(out, "CREATE TABLE \"%s\" ( ;\r\n", tableName.c_str()); break;
      case kExportSql: AppendFormat(out, "CREATE TABLE %s (\r\n", SqlIdentifier(tableBase).c_str()); break;
      case kExportHtml:
        AppendFormat(out, "<p align=center>%s</p><table border=1>\r\n", HtmlEscape(table.tablePath).c_str());
        break;
      case kExportXml: out += "   <Structure>\r\n"; break;
    }
    for (size_t k = 0; k < run.columns.size(); ++k) {
      int field = run.columns[k].field;
      bool last = k + 1 == run.columns.size();
      switch (format) {
        case kExportText: WriteTextRow(out, table, field); break;
        case kExportClipper: WriteClipperRow(out, table, field); break;
        case kExportFoxPro: WriteFoxProRow(out, table, field, last); break;
        case kExportSql: WriteSqlRow(out, table, field, last, s.sql2000 != 0, true); break;
        case kExportHtml: WriteHtmlRow(out, table, field); break;
        case kExportXml:
          WriteXmlRow(out, table, field, [&](std::string& text) {
            run.converter.Convert(text);
            run.converter.DropUndefined(text);
          });
          break;
      }
    }
    switch (format) {
      case kExportText: out += "\r\n"; break;
      case kExportClipper: out += "\t})\r\n\r\n"; break;
      case kExportFoxPro: out += "\t)\r\n\r\n"; break;
      case kExportSql: out += "\t);\r\n\r\n"; break;
      case kExportHtml: out += "</table><p>\r\n"; break;
      case kExportXml: out += "   </Structure>\r\n"; break;
    }
  }

  // Column-header band (CSV always has its header line, unless it adds to a file).
  if ((s.columnHeaderBand && format != kExportCsv) || (format == kExportCsv && !append)) {
    if (format == kExportHtml) out += "\r\n<table border=1><tr>";
    if (s.recordNumbers) {
      if (format == kExportText) out += "RecNo|";
      if (format == kExportHtml) out += "<td align=right>RecNo</td>";
    }
    if (s.markDeleted) {
      if (format == kExportText) out += "*|";
      if (format == kExportHtml) out += "<td>*</td>";
    }
    bool firstCsv = true;
    if (format == kExportCsv) {
      if (s.recordNumbers) out += "RecNo", firstCsv = false;
      if (s.markDeleted) out += firstCsv ? "*" : ",*", firstCsv = false;
    }
    for (size_t k = 0; k < run.columns.size(); ++k) {
      const Column& c = run.columns[k];
      std::string title = run.Title(c);
      bool last = k + 1 == run.columns.size();
      if (format == kExportText) {
        AppendPadded(out, title, size_t(c.width));
        if (s.txtDelimiters && !last) out += s.txtDelimiter;
      } else if (format == kExportHtml) {
        out += "<td>" + HtmlEscape(title) + "</td>";
      } else if (format == kExportCsv) {
        if (!firstCsv) out += ',';
        firstCsv = false;
        CsvValue(out, title);
      }
    }
    if (format == kExportHtml) {
      out += "</tr>\r\n";
      if (!s.detailBand) out += "</table><p>\r\n";
    }
    out += "\r\n";
    // The HTML row of titles already ended its line; an empty line between them is harmless.
  }

  // Detail band.
  if (s.detailBand) {
    if (format == kExportHtml && !s.columnHeaderBand) out += "<table border=1>\r\n";
    if (format == kExportXml) out += "   <Information>\r\n";
    const std::string sqlTable = SqlIdentifier(tableBase);
    ViewReader reader(table);
    std::vector<int32_t> rows = RowsToExport(table, s);
    int sqlRows = 0;
    reader.ForRows(rows, [&](int32_t row) {
      if (s.onRow) s.onRow();
      if (run.Skip()) return true;
      run.PrepareAll();
      std::string& o = output.text();
      switch (format) {
        case kExportText: WriteTextRecord(run, o, row); break;
        case kExportClipper: WritePrgRecord(run, o, row, false); break;
        case kExportFoxPro: WritePrgRecord(run, o, row, true); break;
        case kExportSql:
          WriteSqlRecord(run, o, sqlTable, row, sqlRows);
          if (++sqlRows == kSqlRowsPerInsert) o += ";\r\n", sqlRows = 0;
          break;
        case kExportHtml: WriteHtmlRecord(run, o, row); break;
        case kExportXml: WriteXmlRecord(run, o, row); break;
        case kExportCsv: WriteCsvRecord(run, o, row); break;
      }
      ++run.written;
      output.Ready();
      return !output.failed();
    });
    std::string& o = output.text();
    if (sqlRows > 0) o += ";\r\n";
    if (format == kExportHtml) o += "</table><p>\r\n";
    if (format == kExportXml) o += "   </Information>\r\n";
  }
  std::string& o = output.text();
  if (format == kExportXml) o += "</Root>\r\n";
  if (format == kExportHtml && !s.htmlFooter.empty()) o += s.htmlFooter + "\r\n";
}

// Where an XML file that is added to ends its root element: the offset of its last
// "</Root>" when only blanks follow it, else -1.
off_t XmlRootEnd(int fd) {
  off_t size = FileSize(fd);
  if (size <= 0) return -1;
  off_t from = std::max<off_t>(0, size - 4096);
  std::string tail(size_t(size - from), '\0');
  if (ReadAt(fd, tail.data(), tail.size(), from) != ssize_t(tail.size())) return -1;
  size_t end = tail.find_last_not_of(" \t\r\n\x1A");
  if (end == std::string::npos) return -1;
  const std::string close = "</Root>";
  if (end + 1 < close.size() || tail.compare(end + 1 - close.size(), close.size(), close) != 0) return -1;
  return from + off_t(end + 1 - close.size());
}


// ---------------------------------------------------------------------------------------
// Format 5: the records stored into a table file.

ExportResult CreateTargetTable(OpenTable& table, const ExportSettings& s, const std::string& path) {
  std::vector<FieldDescriptor> descriptors;
  for (int field : ExportedColumns(table)) {
    if (field >= table.fieldCount) {
      bool numeric = IsComputedColumnNumeric(table, field);
      FieldDescriptor d = MakeFieldDescriptor(FieldName(table, field), numeric ? 'F' : 'C', 20);
      if (numeric) d.decimals = 6;
      descriptors.push_back(d);
      continue;
    }
    const FieldDescriptor& source = table.fields[size_t(field)];
    FieldDescriptor d = MakeFieldDescriptor(ListedFieldName(table, field), char(source.type), FieldWidth(table, field));
    if (source.type != 'C') d.decimals = source.decimals;
    descriptors.push_back(d);
  }
  if (descriptors.empty()) return ExportResult::kCannotOpen;
  int variant = s.dbfVariant >= 1 && s.dbfVariant <= 4 ? s.dbfVariant - 1 : TableVariantForVersion(table.header.version);
  if (variant > kVisualFoxPro) variant = kDBase3;
  bool hasMemo = false;
  for (const FieldDescriptor& d : descriptors) hasMemo = hasMemo || IsMemoDescriptor(d);
  int blockSize = s.dbfBlockSize > 0 ? s.dbfBlockSize : (hasMemo ? MemoBlockSize(table) : 512);
  if (blockSize > 0xFFFF) return ExportResult::kBadBlockSize;
  if (blockSize <= 0) blockSize = 512;
  if (!CreateTableFile(path, descriptors, variant, blockSize, hasMemo)) return ExportResult::kCannotOpen;
  if (hasMemo && !FileExists(MemoPathFor(path, variant))) {
    ::unlink(path.c_str());  // a table whose memo file is missing is no export
    return ExportResult::kWriteFailed;
  }
  return ExportResult::kDone;
}

bool SameDescriptor(const FieldDescriptor& a, const FieldDescriptor& b) {
  return a.type == b.type && a.width == b.width && a.decimals == b.decimals;
}

}  // namespace

std::vector<int> ExportedColumns(const OpenTable& table) {
  int shown = table.computedColumns ? table.computedColumns->visibleCount : 0;
  int count = shown > 0 ? std::min(shown, kMaxFields) : int(table.fieldCount);
  std::vector<int> columns;
  for (int p = 0; p < count; ++p) {
    int field = table.columnOrder[size_t(p)];
    if (field < 0) break;
    columns.push_back(field);
  }
  return columns;
}

bool IsBlankRecord(OpenTable& table, const std::vector<int>& columns) {
  for (int field : columns) {
    if (IsMemoField(table, field)) {
      if (MemoBlockNumber(table, field) != 0) return false;
    } else if (IsNumericField(table, field)) {
      if (FieldNumber(table, field) != 0) return false;
    } else {
      const char* text = FieldText(table, field);
      while (*text == ' ') ++text;
      if (*text != '\0') return false;
    }
  }
  return true;
}

std::string AddDefaultExtension(const std::string& name, int format) {
  size_t slash = name.find_last_of('/');
  size_t dot = name.find_last_of('.');
  bool hasExtension = slash == std::string::npos ? (dot != std::string::npos && dot != 0)
                                                 : (dot != std::string::npos && dot > slash);
  if (hasExtension || format < 0 || format >= kExportFormatCount) return name;
  return name + kExportExtensions[format];
}

ExportResult RunExportTo(OpenTable& table, const ExportSettings& settings, int fd, ExportStats* stats,
                         bool newDocument) {
  if (settings.format < 0 || settings.format >= kExportFormatCount || settings.format == kExportTable ||
      settings.format == kExportMiva)
    return ExportResult::kBadFormat;
  struct stat st{};
  bool append = !newDocument && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
  if (append && settings.format == kExportXml) {
    off_t end = XmlRootEnd(fd);
    if (end < 0) return ExportResult::kNotAppendable;
    // The new elements go inside the root element already there.
    if (::ftruncate(fd, end) != 0 || ::lseek(fd, 0, SEEK_END) < 0) return ExportResult::kWriteFailed;
  }
  Run run(table, settings);
  ExportOutput output(fd);
  WriteTextExport(run, output, append);
  if (stats) stats->records = run.written;
  return output.Flush() ? ExportResult::kDone : ExportResult::kWriteFailed;
}

ExportResult RunExport(OpenTable& table, const ExportSettings& settings, ExportStats* stats) {
  const std::string& path = settings.fileName;
  if (path.empty()) return ExportResult::kCannotOpen;
  if (IsProtectedOutput(table, path, settings.isOpenTable)) return ExportResult::kOpenTable;
  if (settings.format == kExportTable) {
    bool exists = FileExists(path);
    if (exists && settings.existingFileMode == 1 && ::unlink(path.c_str()) != 0) return ExportResult::kCannotOpen;
    return RunTableExport(table, settings, path, exists && settings.existingFileMode != 1, stats);
  }
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (settings.existingFileMode == 1 ? O_TRUNC : O_APPEND);
  // XML added to a file goes inside its root element: the end is read and cut there.
  if (settings.format == kExportXml && settings.existingFileMode != 1) flags = (flags & ~(O_APPEND | O_WRONLY)) | O_RDWR;
  FileHandle file(::open(path.c_str(), flags, 0666));
  if (!file.valid()) return ExportResult::kCannotOpen;
  if (settings.format == kExportXml) ::lseek(file.get(), 0, SEEK_END);
  ExportResult result = RunExportTo(table, settings, file.get(), stats);
  if (::close(file.release()) != 0 && result == ExportResult::kDone) result = ExportResult::kWriteFailed;
  return result;
}

int CreateExportTable(OpenTable& table, const ExportSettings& settings, const std::string& path) {
  return CreateTargetTable(table, settings, path) == ExportResult::kDone ? 1 : 0;
}

ExportResult RunTableExport(OpenTable& table, const ExportSettings& settings, const std::string& path, bool append,
                            ExportStats* stats) {
  if (IsProtectedOutput(table, path, settings.isOpenTable)) return ExportResult::kOpenTable;
  if (!append) {
    ExportResult created = CreateTargetTable(table, settings, path);
    if (created != ExportResult::kDone) return created;
  }
  std::unique_ptr<OpenTable> target = OpenTableFile(path);
  // A file that does not open as a table is never created over when records are added.
  if (!target) return append ? ExportResult::kNotATable : ExportResult::kCannotOpen;
  if (target->readOnlyFile) return ExportResult::kCannotOpen;
  Run run(table, settings);
  if (!append) target->header.codePageMark = run.converter.CodePageMark();

  // Columns are stored into the target's field of the same name.
  struct Mapping {
    size_t column;
    int field;
    bool copyBytes;
    bool memoToMemo;
  };
  std::vector<Mapping> mappings;
  for (size_t k = 0; k < run.columns.size(); ++k) {
    const Column& c = run.columns[k];
    int field = FieldIndexByName(*target, c.name);
    if (field < 0) continue;
    Mapping m{k, field, false, false};
    const FieldDescriptor& to = target->fields[size_t(field)];
    if (c.field < table.fieldCount) {
      const FieldDescriptor& from = table.fields[size_t(c.field)];
      m.memoToMemo = IsMemoDescriptor(from) && IsMemoDescriptor(to);
      m.copyBytes = !m.memoToMemo && !IsMemoDescriptor(from) && SameDescriptor(from, to) &&
                    !(c.converted && run.converter.changes());
    }
    mappings.push_back(m);
  }

  const size_t length = target->header.recordLength;
  const size_t batchRecords = std::max<size_t>(1, (1 << 20) / std::max<size_t>(1, length));
  std::vector<uint8_t> batch;
  batch.reserve(batchRecords * length);
  uint32_t count = target->header.recordCount;
  bool failed = false;
  auto flush = [&] {
    if (batch.empty() || failed) return;
    off_t at = PhysicalRecordOffset(*target, count);
    if (WriteAt(target->tableFile, batch.data(), batch.size(), at) != ssize_t(batch.size())) failed = true;
    else count += uint32_t(batch.size() / length);
    batch.clear();
  };

  ViewReader reader(table);
  std::vector<int32_t> rows = RowsToExport(table, settings);
  // Every field copied byte for byte into the same place: the record is copied whole.
  bool wholeRecords = length == table.header.recordLength && int(mappings.size()) == target->fieldCount;
  for (const Mapping& m : mappings) {
    const Column& c = run.columns[m.column];
    wholeRecords = wholeRecords && m.copyBytes && size_t(m.field) == m.column &&
                   table.fields[size_t(c.field)].Offset() == target->fields[size_t(m.field)].Offset();
  }

  reader.ForRows(rows, [&](int32_t) {
    if (settings.onRow) settings.onRow();
    if (run.Skip()) return true;
    if (wholeRecords) {
      size_t at = batch.size();
      batch.insert(batch.end(), table.recordBuffer.begin(), table.recordBuffer.begin() + ptrdiff_t(length));
      batch[at] = run.table.recordBuffer[0] == kDeletedMark && settings.markDeleted ? kDeletedMark : kLiveMark;
      ++run.written;
      if (batch.size() >= batchRecords * length) flush();
      return !failed;
    }
    BlankRecord(*target);
    target->recordBuffer[0] = run.table.recordBuffer[0] == kDeletedMark && settings.markDeleted ? kDeletedMark
                                                                                                : kLiveMark;
    for (const Mapping& m : mappings) {
      const Column& c = run.columns[m.column];
      if (m.copyBytes) {
        const FieldDescriptor& from = table.fields[size_t(c.field)];
        const FieldDescriptor& to = target->fields[size_t(m.field)];
        size_t width = from.type == 'C' ? from.Width16() : from.width;
        if (from.Offset() + width <= table.recordBuffer.size() && to.Offset() + width <= target->recordBuffer.size())
          std::memcpy(target->recordBuffer.data() + to.Offset(), table.recordBuffer.data() + from.Offset(), width);
        continue;
      }
      if (m.memoToMemo) {
        std::optional<std::string> memo = ReadMemo(table, c.field);
        if (!memo || memo->empty()) continue;
        if (c.converted) run.converter.Convert(*memo);
        if (!WriteMemo(*target, m.field, *memo)) run.memoFailed = true;
        continue;
      }
      char toType = FieldType(*target, m.field);
      if ((toType == 'D' || toType == 'T') && (c.kind == Kind::kDate || c.kind == Kind::kDateTime)) {
        DateParts p = DecodeDate(table, c.field);
        if (IsValidDateTime(p.year, p.month, p.day, p.hour, p.minute, p.second))
          StoreDateParts(*target, m.field, p.year, p.month, p.day, p.hour, p.minute, p.second);
        continue;
      }
      run.Prepare(m.column);
      std::string value(run.values[m.column]);
      double number = c.kind == Kind::kNumber ? FieldNumber(table, c.field) : std::strtod(value.c_str(), nullptr);
      if (toType == 'N' || toType == 'F') {
        // A blank source number stays blank rather than becoming 0.
        if (c.kind == Kind::kNumber && value.find_first_not_of(' ') == std::string::npos) continue;
      }
      if (toType == 'C' && run.converter.utf8()) {
        // A text cut to the field's width ends before a character, not inside one.
        size_t width = size_t(FieldWidth(*target, m.field));
        if (value.size() > width) {
          while (width > 0 && (uint8_t(value[width]) & 0xC0) == 0x80) --width;
          value.resize(width);
        }
      }
      StoreFieldValue(*target, m.field, value.c_str(), number);
    }
    batch.insert(batch.end(), target->recordBuffer.begin(), target->recordBuffer.begin() + ptrdiff_t(length));
    ++run.written;
    if (batch.size() >= batchRecords * length) flush();
    return !failed && !run.memoFailed;
  });
  flush();
  target->header.recordCount = count;
  if (!WriteHeader(*target)) failed = true;
  int fd = target->tableFile;
  target->tableFile = -1;
  if (::close(fd) != 0) failed = true;
  target.reset();
  if (stats) stats->records = run.written;
  return failed || run.memoFailed ? ExportResult::kWriteFailed : ExportResult::kDone;
}

}  // namespace zelt
