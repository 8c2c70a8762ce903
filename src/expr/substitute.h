// Field substitution: the field names in a condition or expression replaced by the current
// record's field texts, with the place of the first comparison character and a numeric flag.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "table/open_table.h"

namespace zelt {

// Longest condition text after substitution. A longer one is an error (the condition is
// false, a computed column has no value) instead of being cut.
constexpr size_t kMaxSubstitutedLength = 255;

struct Substitution {
  std::string text;
  int operatorPosition = -1;  // index in text of the first < = > ~ outside quotes, -1 none
  bool numeric = false;       // a numeric field was named
  bool tooLong = false;       // the result exceeded kMaxSubstitutedLength (text then incomplete)
};

// The text field `field` of the record in recordBuffer stands for in a condition: D and T
// fields their stored digits, other fields their display text, character text in the
// screen's code page. `blankNumber` is set for a numeric field without a digit, which counts
// as zero ("0" follows it). Valid until the next field of the table is read.
std::string_view ConditionFieldText(OpenTable& table, int field, bool& blankNumber);

// Substitutes the fields of the record in recordBuffer.
Substitution SubstituteFields(OpenTable& table, std::string_view text);

// What substitution does with a text depends only on the text and the field names, so it is
// worked out once (a plan) and then applied to each record.
struct SubstitutionPlan {
  struct Piece {
    int32_t field;   // -1: a literal from `literals`
    uint32_t begin;  // literal start in `literals`
    uint32_t length;
  };
  std::string literals;
  std::vector<Piece> pieces;
  int32_t operatorPiece = -1;   // the literal piece holding the operator, -1 none
  uint32_t operatorOffset = 0;  // its offset within that piece
  bool numeric = false;
  bool removePlus = false;      // fields were named and none was numeric
};

void PlanSubstitution(const OpenTable& table, std::string_view text, SubstitutionPlan& plan);
// Writes the substituted text into `out` (cleared first) and the operator position; false
// when the result would exceed kMaxSubstitutedLength.
bool ApplySubstitution(OpenTable& table, const SubstitutionPlan& plan, std::string& out, int& operatorPosition);

// True for a letter, a digit or "_".
inline bool IsWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace zelt
