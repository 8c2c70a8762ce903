// String functions: each call is found by name (ASCII case ignored), its argument runs to the
// parenthesis that closes it (or the end of the text), inner calls are expanded first.
#include "expr/string_functions.h"

#include <climits>
#include <cstdint>

namespace zelt {

namespace {

enum Function { kTrim, kLTrim, kRTrim, kSubstr, kLeft, kRight, kDtos, kSpace, kReplicate };
// Tried in this order at every position.
constexpr std::string_view kNames[] = {"TRIM(", "LTRIM(", "RTRIM(", "SUBSTR(", "LEFT(",
                                       "RIGHT(", "DTOS(", "SPACE(", "REPLICATE("};

// Calls nested deeper than this keep their inner text unexpanded; no condition can get near
// it (a condition holds at most 255 characters), it only bounds the recursion.
constexpr size_t kMaxNesting = 256;

char Upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }

bool NameAt(std::string_view text, size_t at, std::string_view name) {
  if (text.size() - at < name.size()) return false;
  for (size_t i = 0; i < name.size(); ++i)
    if (Upper(text[at + i]) != name[i]) return false;
  return true;
}

// Decimal integer as the C library reads one: leading white space, a sign, digits up to the
// first non-digit; nothing numeric gives 0. Values beyond the int range are clamped.
int ReadInteger(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  int64_t v = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    v = v * 10 + (s[i] - '0');
    if (v > int64_t(INT_MAX) + 1) v = int64_t(INT_MAX) + 1;
  }
  if (negative) v = -v;
  if (v > INT_MAX) v = INT_MAX;
  return int(v);
}

std::string_view TrimLeft(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  return s.substr(i);
}

std::string_view TrimRight(std::string_view s) {
  size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return s.substr(0, n);
}

// Fixed character positions of year, month, day and hour, minute, second by date format.
struct DatePositions {
  int year, month, day, hour, minute, second;
};
constexpr DatePositions kDatePositions[] = {
    {0, 4, 6, 8, 10, 12}, {6, 3, 0, 11, 14, 17}, {6, 0, 3, 11, 14, 17}, {0, 5, 8, 11, 14, 17}};

// Characters past the end of a short date text are read as blanks.
void AppendPart(std::string& out, std::string_view d, int at, int count) {
  for (int i = 0; i < count; ++i) {
    size_t p = size_t(at + i);
    out.push_back(p < d.size() ? d[p] : ' ');
  }
}

void AppendDtos(std::string& out, std::string_view d, int dateFormat) {
  const DatePositions& p = kDatePositions[(dateFormat >= 1 && dateFormat <= 3) ? dateFormat : 0];
  AppendPart(out, d, p.year, 4);
  AppendPart(out, d, p.month, 2);
  AppendPart(out, d, p.day, 2);
  if (d.size() > 10) {
    AppendPart(out, d, p.hour, 2);
    AppendPart(out, d, p.minute, 2);
    AppendPart(out, d, p.second, 2);
  }
}

void Apply(Function f, std::string_view arg, int dateFormat, std::string& out) {
  size_t comma = arg.find(',');
  std::string_view s = arg.substr(0, comma);
  switch (f) {
    case kTrim: out.append(TrimRight(TrimLeft(arg))); return;
    case kLTrim: out.append(TrimLeft(arg)); return;
    case kRTrim: out.append(TrimRight(arg)); return;
    case kSubstr: {
      if (comma == std::string_view::npos) break;
      std::string_view rest = arg.substr(comma + 1);
      size_t comma2 = rest.find(',');
      int start = ReadInteger(rest.substr(0, comma2));
      int count = comma2 == std::string_view::npos ? -1 : ReadInteger(rest.substr(comma2 + 1));
      if (start < 0 || size_t(start) >= s.size()) return;
      std::string_view tail = s.substr(size_t(start));
      out.append(count < 0 ? tail : tail.substr(0, size_t(count)));
      return;
    }
    case kLeft: {
      if (comma == std::string_view::npos) break;
      int n = ReadInteger(arg.substr(comma + 1));
      out.append(n < 0 || size_t(n) >= s.size() ? s : s.substr(0, size_t(n)));
      return;
    }
    case kRight: {
      if (comma == std::string_view::npos) break;
      int n = ReadInteger(arg.substr(comma + 1));
      if (n <= 0) return;
      out.append(size_t(n) >= s.size() ? s : s.substr(s.size() - size_t(n)));
      return;
    }
    case kDtos: AppendDtos(out, arg, dateFormat); return;
    case kSpace:
    case kReplicate:
      break;  // recognised, but they leave their argument as it is
  }
  out.append(arg);
}

void Expand(std::string_view in, int dateFormat, std::string& out, StringExpansionScratch& scratch, size_t depth) {
  size_t i = 0;
  while (i < in.size()) {
    int match = -1;
    if (in[i] != '(' && in[i] != ')') {
      for (int f = 0; f < int(std::size(kNames)); ++f) {
        if (NameAt(in, i, kNames[f])) {
          match = f;
          break;
        }
      }
    }
    if (match < 0) {
      out.push_back(in[i++]);
      continue;
    }
    size_t argStart = i + kNames[match].size();
    size_t j = argStart;
    int level = 1;  // the name's own "("
    bool nested = false;
    for (; j < in.size(); ++j) {
      if (in[j] == '(') {
        ++level;
        nested = true;
      } else if (in[j] == ')' && --level == 0) {
        break;
      }
    }
    std::string_view arg = in.substr(argStart, j - argStart);
    if (nested && depth < kMaxNesting) {
      // deque elements stay where they are when deeper levels are added.
      if (scratch.levels.size() <= depth) scratch.levels.resize(depth + 1);
      std::string& inner = scratch.levels[depth];
      inner.clear();
      Expand(arg, dateFormat, inner, scratch, depth + 1);
      arg = inner;
    }
    Apply(Function(match), arg, dateFormat, out);
    i = j < in.size() ? j + 1 : in.size();
  }
}

}  // namespace

void ExpandStringFunctionsInto(std::string_view in, int dateFormat, std::string& out,
                               StringExpansionScratch& scratch) {
  Expand(in, dateFormat, out, scratch, 0);
}

void ExpandStringFunctions(std::string& text, const OpenTable& table) {
  if (!MayHoldStringFunction(text)) return;
  StringExpansionScratch scratch;
  std::string out;
  out.reserve(text.size());
  ExpandStringFunctionsInto(text, table.dateFormat, out, scratch);
  text.swap(out);
}

}  // namespace zelt
