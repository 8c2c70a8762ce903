// Field substitution. Reading rules: quoted stretches are copied without their quotes and
// without looking inside; the first comparison character outside quotes marks the operator;
// a word's first ten characters are tried as a field name (real fields only, in field order).
#include "expr/substitute.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

#include "export/code_page.h"
#include "table/field_value.h"
#include "table/table_file.h"

namespace zelt {

namespace {

constexpr size_t kCandidateLength = 10;

bool IsComparisonChar(char c) { return c == '<' || c == '=' || c == '>' || c == '~'; }

int FieldNamed(const OpenTable& table, std::string_view candidate) {
  for (int i = 0; i < table.fieldCount; ++i) {
    const auto& name = table.fields[size_t(i)].name;
    size_t n = strnlen(name.data(), name.size());
    if (n == candidate.size() && ::strncasecmp(name.data(), candidate.data(), n) == 0) return i;
  }
  return -1;
}

class PlanBuilder {
 public:
  explicit PlanBuilder(SubstitutionPlan& plan) : plan_(plan) {}
  void Literal(char c) {
    OpenLiteral();
    plan_.literals.push_back(c);
    ++plan_.pieces[size_t(open_)].length;
  }
  // The operator is always a literal character, so its place is an offset in a literal piece.
  void MarkOperator() {
    if (plan_.operatorPiece >= 0) return;
    OpenLiteral();
    plan_.operatorPiece = open_;
    plan_.operatorOffset = plan_.pieces[size_t(open_)].length;
  }
  void Field(int field) {
    plan_.pieces.push_back({field, 0, 0});
    open_ = -1;
  }

 private:
  void OpenLiteral() {
    if (open_ >= 0) return;
    open_ = int32_t(plan_.pieces.size());
    plan_.pieces.push_back({-1, uint32_t(plan_.literals.size()), 0});
  }

  SubstitutionPlan& plan_;
  int32_t open_ = -1;
};

}  // namespace

void PlanSubstitution(const OpenTable& table, std::string_view text, SubstitutionPlan& plan) {
  plan.literals.clear();
  plan.pieces.clear();
  plan.operatorPiece = -1;
  plan.operatorOffset = 0;
  plan.numeric = false;
  bool anyField = false;
  PlanBuilder out(plan);
  char quote = 0;
  bool afterWord = false;
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (quote) {
      if (c == quote) quote = 0;
      else out.Literal(c);
      afterWord = false;
      ++i;
      continue;
    }
    if (c == '"' || c == '\'') {
      quote = c;
      afterWord = false;
      ++i;
      continue;
    }
    if (IsWordChar(c) && !afterWord) {
      size_t n = 0;
      while (n < kCandidateLength && i + n < text.size() && IsWordChar(text[i + n])) ++n;
      int field = FieldNamed(table, text.substr(i, n));
      afterWord = true;
      if (field >= 0) {
        out.Field(field);
        anyField = true;
        if (IsNumericField(table, field)) plan.numeric = true;
        i += n;  // a longer word's remaining characters follow as ordinary word characters
      } else {
        while (i < text.size() && IsWordChar(text[i])) out.Literal(text[i++]);
      }
      continue;
    }
    if (IsComparisonChar(c)) out.MarkOperator();
    out.Literal(c);
    afterWord = IsWordChar(c);
    ++i;
  }
  plan.removePlus = anyField && !plan.numeric;
}

namespace {

bool HasDigit(const char* s) {
  for (; *s; ++s)
    if (*s >= '0' && *s <= '9') return true;
  return false;
}

}  // namespace

bool ApplySubstitution(OpenTable& table, const SubstitutionPlan& plan, std::string& out, int& operatorPosition) {
  out.clear();
  operatorPosition = -1;
  // Appends, dropping "+" when the plan says so; the operator position is taken from the
  // text as it stands after that removal.
  auto append = [&](const char* s, size_t n) {
    if (!plan.removePlus) {
      out.append(s, n);
    } else {
      for (size_t k = 0; k < n; ++k)
        if (s[k] != '+') out.push_back(s[k]);
    }
    return out.size() <= kMaxSubstitutedLength;
  };
  for (size_t p = 0; p < plan.pieces.size(); ++p) {
    const SubstitutionPlan::Piece& piece = plan.pieces[p];
    if (piece.field < 0) {
      const char* s = plan.literals.data() + piece.begin;
      if (int32_t(p) == plan.operatorPiece) {
        if (!append(s, plan.operatorOffset)) return false;
        operatorPosition = int(out.size());
        if (!append(s + plan.operatorOffset, piece.length - plan.operatorOffset)) return false;
      } else if (!append(s, piece.length)) {
        return false;
      }
      continue;
    }
    bool blankNumber = false;
    const std::string_view value = ConditionFieldText(table, piece.field, blankNumber);
    if (!append(value.data(), value.size())) return false;
    if (blankNumber && !append("0", 1)) return false;  // a blank number counts as zero
  }
  return true;
}

std::string_view ConditionFieldText(OpenTable& table, int field, bool& blankNumber) {
  blankNumber = false;
  const char type = FieldType(table, field);
  // Dates go in as their stored digits; a binary date-time has none, so it goes in as the
  // digits a text date-time would store, and compares like one.
  const bool binaryDateTime = type == 'T' && FieldWidth(table, field) == 8;
  const char* value = binaryDateTime                 ? BinaryDateTimeDigits(table, field)
                      : (type == 'D' || type == 'T') ? FieldRawText(table, field)
                                                     : FieldText(table, field);
  size_t n = std::strlen(value);
  if (IsNumericField(table, field)) {
    blankNumber = !HasDigit(value);
    return {value, n};
  }
  if (table.ansiText) {
    // Converted to the screen's code page in the table's text buffer, which the next field
    // read overwrites anyway.
    char* buffer = table.textBuffer.data();
    n = std::min(n, table.textBuffer.size() - 1);
    if (value != buffer) std::memmove(buffer, value, n);
    buffer[n] = '\0';
    TranslateFromTable(table, reinterpret_cast<uint8_t*>(buffer), n);
    value = buffer;
  }
  return {value, n};
}

Substitution SubstituteFields(OpenTable& table, std::string_view text) {
  SubstitutionPlan plan;
  PlanSubstitution(table, text, plan);
  Substitution result;
  result.tooLong = !ApplySubstitution(table, plan, result.text, result.operatorPosition);
  result.numeric = plan.numeric;
  return result;
}

}  // namespace zelt
