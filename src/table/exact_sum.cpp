// Exact sums: decimal field texts parsed into scaled integers, kept at the finest scale met.
#include "table/exact_sum.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "table/field_value.h"
#include "table/records.h"
#include "table/table_file.h"
#include "table/table_format.h"
#include "table/view_reader.h"

namespace zelt {

namespace {

constexpr int kMaxScale = 30;

__int128 PowerOfTen(int n) {
  __int128 p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

std::string ScaledText(__int128 units, int scale) {
  const bool negative = units < 0;
  unsigned __int128 magnitude = negative ? (unsigned __int128)(-(units + 1)) + 1 : (unsigned __int128)units;
  std::string digits;
  do {
    digits.push_back(char('0' + int(magnitude % 10)));
    magnitude /= 10;
  } while (magnitude);
  while (int(digits.size()) <= scale) digits.push_back('0');
  std::reverse(digits.begin(), digits.end());
  std::string text = negative ? "-" : "";
  text.append(digits, 0, digits.size() - size_t(scale));
  text.push_back('.');
  text.append(digits, digits.size() - size_t(scale), std::string::npos);
  for (int s = scale; s < 6; ++s) text.push_back('0');
  return text;
}

enum class Parsed { kExact, kDouble };

// The number at the start of a decimal field text as FieldNumber reads it: blanks, sign,
// digits, point, digits. Texts with an exponent or too many digits come back as a double.
Parsed ParseDecimal(const uint8_t* p, size_t n, __int128& units, int& scale) {
  size_t at = 0;
  while (at < n && (p[at] == ' ' || p[at] == '\t')) ++at;
  bool negative = false;
  if (at < n && (p[at] == '+' || p[at] == '-')) negative = p[at++] == '-';
  units = 0;
  scale = 0;
  int digits = 0;
  bool point = false;
  for (; at < n; ++at) {
    uint8_t c = p[at];
    if (c >= '0' && c <= '9') {
      if (units == 0 && c == '0' && !point) continue;
      units = units * 10 + (c - '0');
      if (point) ++scale;
      if (++digits > 36 || scale > kMaxScale) break;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  const bool exponent = at < n && (p[at] == 'e' || p[at] == 'E') && at + 1 < n &&
                        ((p[at + 1] >= '0' && p[at + 1] <= '9') ||
                         ((p[at + 1] == '+' || p[at + 1] == '-') && at + 2 < n && p[at + 2] >= '0' && p[at + 2] <= '9'));
  if (digits > 36 || scale > kMaxScale || exponent) return Parsed::kDouble;
  if (negative) units = -units;
  return Parsed::kExact;
}

}  // namespace

void ExactTotal::Rescale(int scale) {
  if (scale <= scale_) return;
  units_ *= PowerOfTen(scale - scale_);
  scale_ = scale;
}

void ExactTotal::AddScaled(__int128 units, int scale) {
  if (scale > scale_) Rescale(scale);
  if (scale < scale_) units *= PowerOfTen(scale_ - scale);
  units_ += units;
}

void ExactTotal::AddDouble(double value) {
  if (!std::isfinite(value)) {
    sum_ += value;
    anyDouble_ = true;
    return;
  }
  anyDouble_ = true;
  double t = sum_ + value;
  if (std::fabs(sum_) >= std::fabs(value)) compensation_ += (sum_ - t) + value;
  else compensation_ += (value - t) + sum_;
  sum_ = t;
}

void ExactTotal::Add(const ExactTotal& other) {
  AddScaled(other.units_, other.scale_);
  if (other.anyDouble_) {
    AddDouble(other.sum_);
    AddDouble(other.compensation_);
  }
}

std::string ExactTotal::Text() const {
  if (!anyDouble_) return ScaledText(units_, scale_);
  double total = sum_ + compensation_;
  if (units_ != 0) total += double(units_) / double(PowerOfTen(scale_));
  char text[400];
  std::snprintf(text, sizeof text, "%f", total);
  return text;
}

std::string SumTotals::AllText() const {
  ExactTotal all = live;
  all.Add(deleted);
  return all.Text();
}

SumTotals SumField(OpenTable& table, int field, const std::vector<int32_t>* rows, const SumTick& tick) {
  SumTotals totals;
  if (!IsNumericField(table, field)) return totals;
  const bool stored = field < table.fieldCount;
  const FieldDescriptor* d = stored ? &table.fields[size_t(field)] : nullptr;
  const uint8_t type = d ? d->type : 0;
  const size_t offset = d ? d->Offset() : 0;
  const size_t width = d ? d->width : 0;
  ViewRecordReader reader(table);
  auto add = [&](int32_t row) {
    if (tick && tick()) return false;
    if (!reader.Load(row)) {
      ++totals.unreadable;
      return true;
    }
    const uint8_t* rec = table.recordBuffer.data();
    ExactTotal& total = rec[0] == kDeletedMark ? totals.deleted : totals.live;
    const uint8_t* p = rec + offset;
    switch (type) {
      case 'N': case 'F': {
        __int128 units;
        int scale;
        if (ParseDecimal(p, width, units, scale) == Parsed::kExact) total.AddScaled(units, scale);
        else total.AddDouble(FieldNumber(table, field));
        break;
      }
      case 'I':
        total.AddScaled(width >= 4 ? int32_t(GetLE32(p)) : 0, 0);
        break;
      case 'Y':
        total.AddScaled(width >= 8 ? int64_t(GetLE64(p)) : 0, 4);
        break;
      default:
        total.AddDouble(FieldNumber(table, field));
        break;
    }
    return true;
  };
  ForEachViewRow(table, rows, add);
  return totals;
}

}  // namespace zelt
