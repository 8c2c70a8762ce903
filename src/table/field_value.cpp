// Field values: the display text of each field type, numbers and date parts read from the
// record, typed text parsed and stored back, and the widths of fields on screen.
#include "table/field_value.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "table/date_calendar.h"
#include "table/expression_hooks.h"
#include "table/memo.h"
#include "table/records.h"
#include "table/table_file.h"

namespace zelt {

namespace {

// The bytes of field i in recordBuffer. The layout computed on open keeps every field inside
// the 65,535-byte buffer; the clamp only guards tables built by hand.
struct FieldBytes {
  const uint8_t* data = nullptr;
  size_t size = 0;
};
FieldBytes BytesOf(const OpenTable& table, int i) {
  const FieldDescriptor* d = FieldDescriptorOf(table, i);
  if (!d) return {};
  size_t offset = d->Offset();
  size_t size = size_t(FieldWidth(table, i));
  if (offset >= table.recordBuffer.size()) return {};
  size = std::min(size, table.recordBuffer.size() - offset);
  return {table.recordBuffer.data() + offset, size};
}

uint8_t* MutableBytes(OpenTable& table, int i, size_t need) {
  FieldBytes bytes = BytesOf(table, i);
  if (bytes.size < need) return nullptr;
  return table.recordBuffer.data() + (bytes.data - table.recordBuffer.data());
}

char* TextOut(OpenTable& table) {
  if (table.textBuffer.size() < kRecordBufferSize) table.textBuffer.assign(kRecordBufferSize, 0);
  return table.textBuffer.data();
}

// The decimal conversion of a field's text (leading blanks skipped, the number ends at the
// first character that cannot continue it). Only the decimal form is taken: a damaged field
// holding "0x1A", "inf" or "nan" reads as far as its decimal digits go ("0", nothing), never
// as the hexadecimal or special values the C library would also accept. Numeric fields are at
// most 255 bytes wide.
double DecimalOf(const FieldBytes& bytes) {
  char text[257];
  size_t limit = std::min(bytes.size, sizeof text - 1);
  size_t at = 0, n = 0;
  auto peek = [&](size_t k) { return k < limit ? char(bytes.data[k]) : '\0'; };
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  while (at < limit && (peek(at) == ' ' || peek(at) == '\t')) ++at;
  auto take = [&] { text[n++] = peek(at++); };
  if (peek(at) == '+' || peek(at) == '-') take();
  bool digits = false;
  while (digit(peek(at))) take(), digits = true;
  if (peek(at) == '.') {
    take();
    while (digit(peek(at))) take(), digits = true;
  }
  if (digits && (peek(at) == 'e' || peek(at) == 'E')) {
    size_t mark = n, back = at;
    take();
    if (peek(at) == '+' || peek(at) == '-') take();
    if (!digit(peek(at))) n = mark, at = back;  // "1e" alone: the exponent is no part of it
    while (digit(peek(at))) take();
  }
  if (!digits) return 0;
  text[n] = '\0';
  return std::strtod(text, nullptr);
}

// A decimal integer read from at most `count` characters at `at` of a text of `size` bytes:
// leading blanks, a sign, digits; anything else ends it (a text without digits gives 0).
int IntegerAt(const uint8_t* text, size_t size, size_t at, size_t count) {
  if (at >= size) return 0;
  size_t end = std::min(size, at + count);
  size_t p = at;
  while (p < end && (text[p] == ' ' || (text[p] >= '\t' && text[p] <= '\r'))) ++p;
  bool negative = false;
  if (p < end && (text[p] == '+' || text[p] == '-')) negative = text[p++] == '-';
  int value = 0;
  for (; p < end && text[p] >= '0' && text[p] <= '9'; ++p) value = value * 10 + (text[p] - '0');
  return negative ? -value : value;
}

// When only the decimals and their point fit (width - decimals = 1), the zero before the
// point is dropped (0.5 in a 3.2 field is .50); any other integer part stays, so the caller
// sees the text is too wide instead of a number that silently lost its first digit.
int DropLeadingZero(char* out, int n, int width, int decimals) {
  if (decimals != 0 && width - decimals == 1 && out[0] == '0') {
    std::memmove(out, out + 1, size_t(n));  // includes the terminator
    --n;
  }
  return n;
}

// Prints `value` as "%<width>.<decimals>f" the way numeric fields show and store it.
int FormatFixed(char* out, size_t size, int width, int decimals, double value) {
  int n = std::snprintf(out, size, "%*.*f", width, decimals, value);
  if (n < 0) return 0;
  n = std::min<int>(n, int(size) - 1);
  return DropLeadingZero(out, n, width, decimals);
}

bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }

// The same text as FormatFixed(decimal conversion of the field), produced from the field's
// digits without the round trip through a double. Taken only when that round trip is
// exact: a plain decimal (blanks, sign, digits, point, digits, blanks) with no more
// decimals than the field shows and at most 15 significant digits in the result, which a
// double holds exactly enough that printing it rounds back to the same digits. Anything
// else (exponents, stray bytes, more digits) goes the long way.
bool FormatFixedFromText(const FieldBytes& bytes, int width, int decimals, char* out, size_t size) {
  const uint8_t* p = bytes.data;
  const uint8_t* end = p + bytes.size;
  while (p < end && *p == ' ') ++p;
  bool negative = false;
  if (p < end && (*p == '-' || *p == '+')) negative = *p++ == '-';
  const uint8_t* whole = p;
  while (p < end && IsDigit(*p)) ++p;
  const uint8_t* wholeEnd = p;
  const uint8_t* fraction = p;
  const uint8_t* fractionEnd = p;
  if (p < end && *p == '.') {
    fraction = ++p;
    while (p < end && IsDigit(*p)) ++p;
    fractionEnd = p;
  }
  while (p < end && *p == ' ') ++p;
  if (p != end || (wholeEnd == whole && fractionEnd == fraction)) return false;
  if (fractionEnd - fraction > decimals) return false;
  while (whole < wholeEnd && *whole == '0') ++whole;
  if ((wholeEnd - whole) + decimals > 15) return false;

  char number[40];
  size_t n = 0;
  if (negative) number[n++] = '-';
  if (whole == wholeEnd) number[n++] = '0';
  for (const uint8_t* d = whole; d < wholeEnd; ++d) number[n++] = char(*d);
  if (decimals > 0) {
    number[n++] = '.';
    for (const uint8_t* d = fraction; d < fractionEnd; ++d) number[n++] = char(*d);
    for (long k = fractionEnd - fraction; k < decimals; ++k) number[n++] = '0';
  }
  size_t pad = size_t(width) > n ? size_t(width) - n : 0;
  if (pad + n + 1 > size) return false;
  std::memset(out, ' ', pad);
  std::memcpy(out + pad, number, n);
  out[pad + n] = '\0';
  DropLeadingZero(out, int(pad + n), width, decimals);
  return true;
}

bool IsBinaryDateTime(const FieldDescriptor& d) { return d.type == 'T' && d.Width16() == 8; }

constexpr uint32_t kSecondsPerDay = 86400;
constexpr uint32_t kMillisecondsPerDay = kSecondsPerDay * 1000;

// Every value of a 32-bit Integer field, -2147483648 included, in full.
constexpr int kIntegerDisplayWidth = 11;

bool IsBlankNumber(const FieldBytes& bytes) {
  for (size_t k = 0; k < bytes.size; ++k)
    if (bytes.data[k] != ' ') return false;
  return true;
}

// A 64-bit currency amount (units of 1/10,000) printed exactly as "%24.4f" prints the amount.
void FormatCurrency(char* out, size_t size, int64_t amount) {
  uint64_t magnitude = amount < 0 ? uint64_t(0) - uint64_t(amount) : uint64_t(amount);
  char digits[32];
  std::snprintf(digits, sizeof digits, "%s%llu.%04llu", amount < 0 ? "-" : "",
                static_cast<unsigned long long>(magnitude / 10000),
                static_cast<unsigned long long>(magnitude % 10000));
  std::snprintf(out, size, "%24s", digits);
}

void FillSpaces(char* out, int count) {
  std::memset(out, ' ', size_t(count));
  out[count] = '\0';
}

const char* MemoText(OpenTable& table, int i) {
  char* out = TextOut(table);
  int64_t block = MemoBlockNumber(table, i);
  if (table.memoAsNumber) {
    std::snprintf(out, kRecordBufferSize, "%10lld", static_cast<long long>(block));
  } else {
    std::snprintf(out, kRecordBufferSize, "%-10s", block != 0 ? "Full memo" : "Empty memo");
  }
  return out;
}

// The per-table patterns as SetDateOptions leaves them: only the two separators (positions
// 4 and 9) vary. Such a pattern is filled by hand; anything else goes through snprintf.
constexpr const char* kDatePatterns[4] = {"", "%02d.%02d.%04d", "%02d.%02d.%04d", "%04d.%02d.%02d"};
constexpr const char* kDateTimePatterns[4] = {"", "%02d.%02d.%04d %02d:%02d:%02d", "%02d.%02d.%04d %02d:%02d:%02d",
                                              "%04d.%02d.%02d %02d:%02d:%02d"};

bool IsStandardPattern(const std::string& pattern, const char* standard) {
  size_t n = std::strlen(standard);
  if (pattern.size() != n || pattern[4] == '%' || pattern[9] == '%') return false;
  for (size_t k = 0; k < n; ++k) {
    if (k != 4 && k != 9 && pattern[k] != standard[k]) return false;
  }
  return true;
}

char* PutDigits(char* out, int value, int count) {
  for (int k = count - 1; k >= 0; --k, value /= 10) out[k] = char('0' + value % 10);
  return out + count;
}

const char* DateText(OpenTable& table, int i, bool withTime) {
  char* out = TextOut(table);
  int format = table.dateFormat;
  DateParts p = DecodeDate(table, i);
  if (!IsValidDateTime(p.year, p.month, p.day, p.hour, p.minute, p.second)) {
    FillSpaces(out, withTime ? (format > 0 ? 19 : 14) : (format > 0 ? 10 : 8));
    return out;
  }
  if (format < 1 || format > 3) return FieldRawText(table, i);
  int first = p.day, second = p.month, third = p.year;
  if (format == 2) first = p.month, second = p.day;
  if (format == 3) first = p.year, third = p.day;
  const std::string& pattern = withTime ? table.dateTimeFormats[size_t(format)] : table.dateFormats[size_t(format)];
  if (!IsStandardPattern(pattern, withTime ? kDateTimePatterns[format] : kDatePatterns[format])) {
    std::snprintf(out, kRecordBufferSize, pattern.c_str(), first, second, third, p.hour, p.minute, p.second);
    return out;
  }
  // A valid date has every part within its printed width: 2 digits, or 4 for the year.
  bool yearFirst = format == 3;
  char* o = PutDigits(out, first, yearFirst ? 4 : 2);
  *o++ = pattern[4];
  o = PutDigits(o, second, 2);
  *o++ = pattern[9];
  o = PutDigits(o, third, yearFirst ? 2 : 4);
  if (withTime) {
    *o++ = ' ';
    o = PutDigits(o, p.hour, 2);
    *o++ = ':';
    o = PutDigits(o, p.minute, 2);
    *o++ = ':';
    o = PutDigits(o, p.second, 2);
  }
  *o = '\0';
  return out;
}

// Stores exactly the characters of `text` (at most the field's width) at the field's start.
void StoreText(OpenTable& table, int i, const char* text, size_t length) { SetFieldRaw(table, i, text, length); }

// False, writing nothing, when the number does not fit the field.
bool StoreNumericText(OpenTable& table, int i, double value) {
  if (!std::isfinite(value)) return false;  // "nan" or "inf" is no number another program can read
  const FieldDescriptor& d = table.fields[size_t(i)];
  int width = d.width, decimals = d.decimals;
  char text[600];
  if (decimals == 0) {
    int n = std::snprintf(text, sizeof text, "%*.0f", width, value);
    if (n < 0 || n > width) return false;
    StoreText(table, i, text, size_t(width));
    return true;
  }
  int n = FormatFixed(text, sizeof text, width, decimals, value);
  const char* point = std::strchr(text, '.');
  if (!point || point - text > width - decimals - 1) return false;
  StoreText(table, i, text, size_t(n));
  return true;
}

constexpr double kCurrencyLimit = 9.2e14;  // |amount| x 10,000 stays within 64 bits

// value x 10,000 truncated toward zero; a product within a hair of a whole number is that
// number, so typed amounts such as 0.29 are not cut to 0.2899 by binary rounding.
int64_t CurrencyUnits(double value) {
  double units = value * 10000.0;
  double nearest = std::nearbyint(units);
  if (std::fabs(units - nearest) <= 8 * DBL_EPSILON * std::max(1.0, std::fabs(units))) units = nearest;
  return int64_t(std::trunc(units));
}

void StoreTypedDate(OpenTable& table, int i, const char* text, bool withTime) {
  size_t length = std::strlen(text);
  if (!withTime) length = std::min<size_t>(length, table.dateFormat == 0 ? 8 : 10);
  struct Positions {
    int day, month, year, hour, minute, second;
  };
  static constexpr Positions kPositions[4] = {
      {6, 4, 0, 8, 10, 12},    // raw YYYYMMDDhhmmss
      {0, 3, 6, 11, 14, 17},   // day.month.year
      {3, 0, 6, 11, 14, 17},   // month.day.year
      {8, 5, 0, 11, 14, 17}};  // year.month.day
  int format = table.dateFormat >= 1 && table.dateFormat <= 3 ? table.dateFormat : 0;
  const Positions& at = kPositions[format];
  const uint8_t* t = reinterpret_cast<const uint8_t*>(text);
  int day = IntegerAt(t, length, size_t(at.day), 2);
  int month = IntegerAt(t, length, size_t(at.month), 2);
  int year = IntegerAt(t, length, size_t(at.year), 4);
  int hour = 0, minute = 0, second = 0;
  if (withTime) {
    hour = IntegerAt(t, length, size_t(at.hour), 2);
    minute = IntegerAt(t, length, size_t(at.minute), 2);
    second = IntegerAt(t, length, size_t(at.second), 2);
  }
  if (day == 0 || month == 0) {
    BlankField(table, i);
    return;
  }
  StoreDateParts(table, i, year, month, day, hour, minute, second);
}

}  // namespace

void SetDateOptions(OpenTable& table, int dateFormat, char separator) {
  table.dateFormat = dateFormat;
  // A '%' would turn the separator into a conversion of the format string.
  if (separator == '\0' || separator == '%') separator = '.';
  for (int f = 1; f <= 3; ++f) {
    for (std::string* pattern : {&table.dateFormats[size_t(f)], &table.dateTimeFormats[size_t(f)]}) {
      if (pattern->size() > 9) (*pattern)[4] = (*pattern)[9] = separator;
    }
  }
}

const char* FieldRawText(OpenTable& table, int i) {
  char* out = TextOut(table);
  FieldBytes bytes = BytesOf(table, i);
  if (bytes.size) std::memcpy(out, bytes.data, bytes.size);
  out[bytes.size] = '\0';
  TrimText(table, table.trimMode);
  return out;
}

const char* BinaryDateTimeDigits(OpenTable& table, int i) {
  char* out = TextOut(table);
  if (DateIsValid(table, i) != 0) {
    FillSpaces(out, 14);
    return out;
  }
  DateParts t = DecodeDate(table, i);
  std::snprintf(out, kRecordBufferSize, "%04d%02d%02d%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  return out;
}

void TrimText(OpenTable& table, int mode) {
  if (mode < 1 || mode > 3) return;
  char* text = TextOut(table);
  size_t length = std::strlen(text);
  if (mode & 1) {
    while (length > 0 && text[length - 1] == ' ') --length;
    text[length] = '\0';
  }
  if (mode & 2) {
    size_t lead = 0;
    while (lead < length && text[lead] == ' ') ++lead;
    std::memmove(text, text + lead, length - lead + 1);
  }
}

const char* FieldText(OpenTable& table, int i) {
  if (i >= table.fieldCount) {
    const ExpressionHooks& hooks = TableExpressionHooks();
    std::string text;
    if (!hooks.columnText || !hooks.columnText(table, i, text)) text.clear();
    char* out = TextOut(table);
    const size_t n = std::min(text.size(), table.textBuffer.size() - 1);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
    return out;
  }
  char* out = TextOut(table);
  if (i < 0) {
    out[0] = '\0';
    return out;
  }
  const FieldDescriptor& d = table.fields[size_t(i)];
  switch (d.type) {
    case 'C': case 'L': case '0':
      return FieldRawText(table, i);
    case 'N': case 'F': {
      FieldBytes bytes = BytesOf(table, i);
      // A number never stored (only blanks) shows blank, as other readers report it as
      // null; as a value (sums, expressions) it still counts as 0.
      if (IsBlankNumber(bytes)) {
        FillSpaces(out, std::min<int>(d.width, int(kRecordBufferSize) - 1));
        return out;
      }
      if (!FormatFixedFromText(bytes, d.width, d.decimals, out, kRecordBufferSize)) {
        FormatFixed(out, kRecordBufferSize, d.width, d.decimals, DecimalOf(bytes));
      }
      return out;
    }
    case 'B':
      if (d.width == 8) {
        std::snprintf(out, kRecordBufferSize, "%20.*f", int(d.decimals), FieldNumber(table, i));
        return out;
      }
      return MemoText(table, i);
    case 'M': case 'G':
      return MemoText(table, i);
    case 'D':
      return DateText(table, i, false);
    case 'T':
      return DateText(table, i, true);
    case 'I': {
      FieldBytes bytes = BytesOf(table, i);
      int32_t value = bytes.size >= 4 ? int32_t(GetLE32(bytes.data)) : 0;
      std::snprintf(out, kRecordBufferSize, "%*d", kIntegerDisplayWidth, value);
      return out;
    }
    case 'Y': {
      FieldBytes bytes = BytesOf(table, i);
      FormatCurrency(out, kRecordBufferSize, bytes.size >= 8 ? int64_t(GetLE64(bytes.data)) : 0);
      return out;
    }
    default:
      out[0] = '\0';
      return out;
  }
}

double FieldNumber(OpenTable& table, int i) {
  if (i >= table.fieldCount) {
    const ExpressionHooks& hooks = TableExpressionHooks();
    return hooks.columnNumber && IsNumericField(table, i) ? hooks.columnNumber(table, i) : 0;
  }
  const FieldDescriptor* d = FieldDescriptorOf(table, i);
  if (!d) return 0;
  FieldBytes bytes = BytesOf(table, i);
  switch (d->type) {
    case 'B': {
      // Only the 8-byte Double holds a number; the other widths hold memo block numbers.
      if (d->width != 8 || bytes.size < 8) return 0;
      uint64_t bits = GetLE64(bytes.data);
      double value;
      std::memcpy(&value, &bits, sizeof value);
      return value;
    }
    case 'F': case 'N':
      return DecimalOf(bytes);
    case 'I':
      return bytes.size >= 4 ? double(int32_t(GetLE32(bytes.data))) : 0;
    case 'Y':
      return bytes.size >= 8 ? double(int64_t(GetLE64(bytes.data))) / 10000.0 : 0;
    default:
      return 0;
  }
}

DateParts DecodeDate(const OpenTable& table, int i) {
  DateParts parts;
  const FieldDescriptor* d = FieldDescriptorOf(table, i);
  if (!d) return parts;
  FieldBytes bytes = BytesOf(table, i);
  if (IsBinaryDateTime(*d)) {
    if (bytes.size < 8) return parts;
    int32_t julian = int32_t(GetLE32(bytes.data));
    // Milliseconds are unsigned: a damaged value shows as an hour past 23, never a negative one.
    uint32_t ms = GetLE32(bytes.data + 4);
    if (julian > kLastJulianDay) return parts;
    // Times are taken to the nearest second: writers that convert through floating point
    // store 12:59:59.999 for 13:00:00, and one moment must not show (or sort) as two.
    // 23:59:59.5 and later is midnight of the next day; a damaged time past the day's end
    // is not rounded, so it still shows as invalid.
    uint32_t seconds = ms / 1000;
    if (ms < kMillisecondsPerDay) {
      seconds = (ms + 500) / 1000;
      if (seconds == kSecondsPerDay && julian < kLastJulianDay) {
        ++julian;
        seconds = 0;
      } else if (seconds == kSecondsPerDay) {
        seconds = kSecondsPerDay - 1;  // the calendar's last day has no next one
      }
    }
    CalendarDate date = JulianToDate(julian);
    parts.year = date.year;
    parts.month = date.month;
    parts.day = date.day;
    parts.hour = int(seconds / 3600);
    parts.minute = int(seconds % 3600 / 60);
    parts.second = int(seconds % 3600 % 60);
    return parts;
  }
  // Characters past the field's width are not the field's: a short field reads as ending there.
  parts.year = IntegerAt(bytes.data, bytes.size, 0, 4);
  parts.month = IntegerAt(bytes.data, bytes.size, 4, 2);
  parts.day = IntegerAt(bytes.data, bytes.size, 6, 2);
  if (d->type == 'T') {
    parts.hour = IntegerAt(bytes.data, bytes.size, 8, 2);
    parts.minute = IntegerAt(bytes.data, bytes.size, 10, 2);
    parts.second = IntegerAt(bytes.data, bytes.size, 12, 2);
  }
  return parts;
}

int DateIsValid(const OpenTable& table, int i) {
  DateParts p = DecodeDate(table, i);
  return IsValidDateTime(p.year, p.month, p.day, p.hour, p.minute, p.second) ? 0 : -1;
}

void StoreFieldValue(OpenTable& table, int i, const char* text, double value) {
  const FieldDescriptor* d = FieldDescriptorOf(table, i);
  if (!d) return;
  if (!text) text = "";
  switch (d->type) {
    case 'C':
      StoreText(table, i, text, std::strlen(text));
      return;
    case 'N': case 'F':
      StoreNumericText(table, i, value);
      return;
    case 'I': {
      uint8_t* out = MutableBytes(table, i, 4);
      if (!out) return;
      int32_t stored = 0;
      if (value <= 2147483647.0 && value >= -2147483648.0) stored = int32_t(std::trunc(value));
      PutLE32(out, uint32_t(stored));
      return;
    }
    case 'B': {
      // The Double; a B field of another width holds a memo block number, not a value.
      uint8_t* out = d->width == 8 ? MutableBytes(table, i, 8) : nullptr;
      if (!out) return;
      uint64_t bits;
      std::memcpy(&bits, &value, sizeof bits);
      PutLE64(out, bits);
      return;
    }
    case 'Y': {
      uint8_t* out = MutableBytes(table, i, 8);
      if (!out) return;
      // Amounts beyond the 64-bit range (and non-numbers) store 0, as the Integer type does.
      int64_t units = 0;
      if (std::fabs(value) < kCurrencyLimit) units = CurrencyUnits(value);
      PutLE64(out, uint64_t(units));
      return;
    }
    case 'L': {
      char letter = char(std::toupper(static_cast<unsigned char>(text[0])));
      if (letter != 'T' && letter != 'F' && letter != 'Y' && letter != 'N') letter = ' ';
      StoreText(table, i, &letter, 1);
      return;
    }
    case 'D':
      StoreTypedDate(table, i, text, false);
      return;
    case 'T':
      StoreTypedDate(table, i, text, true);
      return;
    case 'M':
      WriteMemo(table, i, text);
      return;
    default:
      return;
  }
}

void StoreDateParts(OpenTable& table, int i, int year, int month, int day, int hour, int minute, int second) {
  const FieldDescriptor* d = FieldDescriptorOf(table, i);
  if (!d || (d->type != 'D' && d->type != 'T')) return;
  // A date that is not in the calendar is not written: the field keeps what the caller
  // prepared (blank), which is also how such a date would be shown.
  if (!IsValidDateTime(year, month, day, hour, minute, second)) return;
  if (IsBinaryDateTime(*d)) {
    uint8_t* out = MutableBytes(table, i, 8);
    if (!out) return;
    PutLE32(out, uint32_t(DateToJulian(year, month, day)));
    PutLE32(out + 4, uint32_t(hour * 3600000 + minute * 60000 + second * 1000));
    return;
  }
  char text[64];
  int n = std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", year, month, day, hour, minute, second);
  if (n != 14) return;
  StoreText(table, i, text, 14);
}

void StoreDateTimeFromClock(OpenTable& table, int i, std::time_t time) {
  std::tm local{};
  if (!::localtime_r(&time, &local)) return;
  StoreDateParts(table, i, local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                 std::min(local.tm_sec, 59));
}

bool StoreFittingValue(OpenTable& table, int i, const char* text, double value) {
  const FieldDescriptor* d = FieldDescriptorOf(table, i);
  if (!d) return false;
  if (!text) text = "";
  switch (d->type) {
    case 'C': {
      size_t length = std::strlen(text);
      while (length > 0 && text[length - 1] == ' ') --length;
      if (length > d->width) return false;
      StoreText(table, i, text, length);
      return true;
    }
    case 'N': case 'F':
      return StoreNumericText(table, i, value);
    case 'I':
      if (!std::isfinite(value) || value > 2147483647.0 || value < -2147483648.0) return false;
      break;
    case 'Y':
      if (!std::isfinite(value) || std::fabs(value) >= kCurrencyLimit) return false;
      break;
    case 'B':
      if (d->width != 8 || !std::isfinite(value)) return false;
      break;
    default:
      break;
  }
  StoreFieldValue(table, i, text, value);
  return true;
}

int DisplayWidth(const OpenTable& table, int i) {
  if (i >= table.fieldCount) {
    return table.computedColumns && table.computedColumns->computedCount > 0 ? 20 : 0;
  }
  const FieldDescriptor* d = FieldDescriptorOf(table, i);
  if (!d) return 0;
  switch (d->type) {
    case 'B': return d->Width16() == 10 ? 10 : 20;
    case 'G': case 'M': return 10;
    case 'I': return kIntegerDisplayWidth;
    case 'D': return table.dateFormat > 0 ? 10 : FieldWidth(table, i);
    case 'T': return table.dateFormat > 0 ? 19 : FieldWidth(table, i);
    case 'Y': return 24;
    default: return FieldWidth(table, i);
  }
}

int ColumnWidth(const OpenTable& table, int i) {
  if (i >= table.fieldCount) return DisplayWidth(table, i);
  const FieldDescriptor* d = FieldDescriptorOf(table, i);
  if (!d) return 0;
  return std::max(DisplayWidth(table, i), int(d->Name().size()) + 1);
}

int64_t MemoBlockNumber(const OpenTable& table, int i) {
  const FieldDescriptor* d = FieldDescriptorOf(table, i);
  if (!d) return 0;
  FieldBytes bytes = BytesOf(table, i);
  if (d->Width16() == 4) return bytes.size >= 4 ? int64_t(GetLE32(bytes.data)) : 0;
  double value = DecimalOf(bytes);
  // A damaged pointer that is no representable block number counts as no memo.
  if (!(std::fabs(value) < 9.0e18)) return 0;
  return int64_t(std::trunc(value));
}

}  // namespace zelt
