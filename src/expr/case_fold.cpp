// Upper-case folding shared by conditions, the search and sort keys.
#include "expr/case_fold.h"

#include <cstdint>

namespace zelt {

void FoldUpperBuiltIn(char* text, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    uint8_t c = uint8_t(text[i]);
    if (c >= 'a' && c <= 'z') text[i] = char(c - 32);
    else if (c >= 160 && c <= 175) text[i] = char(c - 32);
    else if (c >= 224 && c <= 239) text[i] = char(c - 80);
  }
}

void FoldUpper(const OpenTable& table, char* text, size_t length) {
  if (table.upperCaseHook) table.upperCaseHook(text, length);
  else FoldUpperBuiltIn(text, length);
}

}  // namespace zelt
