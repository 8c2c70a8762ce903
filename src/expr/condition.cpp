// Condition evaluation. Everything that depends only on the condition text (where the
// connectives are, how each part's parentheses balance, what substitution will do) is
// worked out once into the work area; per record only the values change.
#include "expr/condition.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "expr/arithmetic.h"
#include "expr/case_fold.h"
#include "expr/parentheses.h"
#include "expr/string_functions.h"
#include "expr/substitute.h"

namespace zelt {

namespace {

// One condition between connectives: `prefix` and `suffix` are its unbalanced parentheses
// (copied into the combination text), the middle is evaluated.
struct ConditionPart {
  std::string prefix;
  SubstitutionPlan plan;
  std::string suffix;
  char connective = 0;  // '*' for &, '+' for |, 0 after the last part
  // When no field follows the operator the right side is the same text for every record,
  // so its numeric value is worked out once.
  bool rightIsConstant = false;
  bool rightKnown = false;
  ArithmeticResult rightValue;
};

void PlanPart(const OpenTable& table, std::string_view text, ConditionPart& part) {
  PlanSubstitution(table, text, part.plan);
  part.rightIsConstant = part.plan.operatorPiece >= 0 && size_t(part.plan.operatorPiece) + 1 == part.plan.pieces.size();
  part.rightKnown = false;
}

// Operator codes: the operator character, or the 8-bit sum of a two-character operator.
constexpr int kExact = 1;  // ==
constexpr int Pair(char a, char b) { return (a + b) & 0xFF; }

}  // namespace

struct ConditionWorkArea {
  // The analysis, valid for `text` under the literalBrackets setting it was made with.
  std::string text;
  bool planned = false;
  int32_t plannedLiteral = 0;
  bool rejected = false;  // unbalanced parentheses or too long: no record matches
  bool unevaluable = false;  // a record's substituted text passed the length limit
  bool compound = false;
  std::vector<ConditionPart> parts;

  // Per-record buffers, reused so a run allocates nothing per record.
  std::string combination;
  std::string condition;
  std::string left, right;
  std::string expandedLeft, expandedRight;
  StringExpansionScratch scratch;
};

namespace {

void DeleteWorkArea(ConditionWorkArea* work) { std::default_delete<ConditionWorkArea>()(work); }

std::unique_ptr<ConditionWorkArea, void (*)(ConditionWorkArea*)> NewWorkArea() {
  return {std::make_unique<ConditionWorkArea>().release(), &DeleteWorkArea};
}

bool CompareNumbers(int op, double a, double b) {
  switch (op) {
    case '=': case kExact: case '~': return a == b;
    case '<': case Pair('<', '<'): return a < b;
    case '>': case Pair('>', '>'): return a > b;
    case Pair('<', '='): case Pair('~', '<'): return a <= b;
    case Pair('>', '='): case Pair('~', '>'): return a >= b;
    case Pair('<', '>'): return a != b;
    default: return false;  // ~=
  }
}

bool CompareTexts(int op, std::string_view a, std::string_view b) {
  if (op == '~') return a.find(b) != std::string_view::npos;
  if (op == kExact) return a == b;
  // Over the length of the shorter text only: a text and its prefixes compare equal.
  size_t n = std::min(a.size(), b.size());
  int r = n ? std::memcmp(a.data(), b.data(), n) : 0;
  switch (op) {
    case '=': return r == 0;
    case '<': case Pair('<', '<'): return r < 0;
    case '>': case Pair('>', '>'): return r > 0;
    case Pair('<', '='): return r <= 0;
    case Pair('>', '='): return r >= 0;
    case Pair('<', '>'): return r != 0;
    default: return false;  // ~< ~> ~=
  }
}

std::string_view Prepare(OpenTable& table, ConditionWorkArea& work, std::string_view side, std::string& folded,
                         std::string& expanded) {
  if (table.ignoreCase) {
    folded.assign(side);
    FoldUpper(table, folded.data(), folded.size());
    side = folded;
  }
  if (MayHoldStringFunction(side)) {
    expanded.clear();
    ExpandStringFunctionsInto(side, table.dateFormat, expanded, work.scratch);
    side = expanded;
  }
  return side;
}

bool EvaluatePlanned(OpenTable& table, ConditionPart& part, ConditionWorkArea& work) {
  const SubstitutionPlan& plan = part.plan;
  int at;
  if (!ApplySubstitution(table, plan, work.condition, at)) {
    work.unevaluable = true;
    return false;
  }
  if (at < 0) return false;  // no comparison operator: nothing can hold
  std::string_view s = work.condition;
  size_t position = size_t(at);
  char c = s[position];
  char next = position + 1 < s.size() ? s[position + 1] : '\0';
  int op = c;
  size_t rightStart = position + 1;
  if (next == '<' || next == '=' || next == '>') {
    op = (c == '=' && next == '=') ? kExact : Pair(c, next);
    rightStart = position + 2;
  }
  std::string_view left = s.substr(0, position);
  std::string_view right = s.substr(rightStart);
  if (!table.literalBrackets) {
    left = StripUnbalancedParentheses(left);
    right = StripUnbalancedParentheses(right);
  }
  if (plan.numeric) {
    ArithmeticResult a = EvaluateArithmetic(left);
    if (!a.ok) return false;
    if (!part.rightKnown) {
      part.rightValue = EvaluateArithmetic(right);
      part.rightKnown = part.rightIsConstant;
    }
    const ArithmeticResult& b = part.rightValue;
    if (!b.ok) return false;
    return CompareNumbers(op, a.value, b.value);
  }
  left = Prepare(table, work, left, work.left, work.expandedLeft);
  right = Prepare(table, work, right, work.right, work.expandedRight);
  return CompareTexts(op, left, right);
}

void PlanCondition(const OpenTable& table, std::string_view text, ConditionWorkArea& work) {
  work.text.assign(text);
  work.planned = true;
  work.plannedLiteral = table.literalBrackets;
  work.parts.clear();
  work.rejected = text.size() > kMaxConditionLength;
  work.compound = false;
  if (work.rejected) return;
  const bool literal = table.literalBrackets != 0;
  long opens = 0, closes = 0;
  for (char c : text) {
    if (c == '&' || c == '|') work.compound = true;
    else if (c == '(') ++opens;
    else if (c == ')') ++closes;
  }
  if (!literal && opens != closes) {
    work.rejected = true;
    return;
  }
  if (!work.compound) {
    work.parts.emplace_back();
    PlanPart(table, text, work.parts.back());
    return;
  }
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '&' && text[i] != '|') continue;
    std::string_view s = text.substr(start, i - start);
    ConditionPart part;
    part.connective = i == text.size() ? 0 : (text[i] == '&' ? '*' : '+');
    std::string_view middle = s;
    if (!literal) {
      long o = 0, k = 0;
      for (char c : s) {
        if (c == '(') ++o;
        else if (c == ')') ++k;
      }
      if (o > k) {
        // Keep everything up to the last "(" that nothing in the part closes.
        long depth = 0;
        size_t p = s.size();
        while (p-- > 0) {
          if (s[p] == ')') ++depth;
          else if (s[p] == '(' && depth-- == 0) break;
        }
        part.prefix.assign(s.substr(0, p + 1));
        middle = s.substr(p + 1);
      } else if (k > o) {
        // Keep the first ")" that nothing in the part opened, and everything after it.
        long depth = 0;
        size_t p = 0;
        for (; p < s.size(); ++p) {
          if (s[p] == '(') ++depth;
          else if (s[p] == ')' && depth-- == 0) break;
        }
        part.suffix.assign(s.substr(p));
        middle = s.substr(0, p);
      }
    }
    PlanPart(table, middle, part);
    work.parts.push_back(std::move(part));
    start = i + 1;
  }
}

bool Match(OpenTable& table, std::string_view condition, ConditionWorkArea& work) {
  if (!work.planned || work.plannedLiteral != table.literalBrackets || work.text != condition)
    PlanCondition(table, condition, work);
  if (work.rejected) return false;
  if (!work.compound) return EvaluatePlanned(table, work.parts.front(), work);
  work.combination.clear();
  for (ConditionPart& part : work.parts) {
    work.combination.append(part.prefix);
    work.combination.push_back(EvaluatePlanned(table, part, work) ? '1' : '0');
    work.combination.append(part.suffix);
    if (part.connective) work.combination.push_back(part.connective);
  }
  ArithmeticResult r = EvaluateArithmetic(std::string_view(work.combination));
  return r.ok && std::trunc(r.value) != 0.0;
}

}  // namespace

char EvaluateCondition(OpenTable& table, std::string_view condition) {
  ConditionWorkArea work;
  ConditionPart part;
  PlanPart(table, condition, part);
  return EvaluatePlanned(table, part, work) ? '1' : '0';
}

bool MatchRecord(OpenTable& table, std::string_view condition) {
  if (table.hideDeleted && table.recordBuffer[0] == kDeletedMark) return false;
  if (condition == kAllRecords) return true;
  if (table.filterWork) return Match(table, condition, *table.filterWork);
  ConditionWorkArea work;
  return Match(table, condition, work);
}

void AllocateConditionWorkArea(OpenTable& table) { table.filterWork = NewWorkArea(); }

bool ConditionUnevaluable(const OpenTable& table) { return table.filterWork && table.filterWork->unevaluable; }

void FreeConditionWorkArea(OpenTable& table) { table.filterWork.reset(); }

}  // namespace zelt
