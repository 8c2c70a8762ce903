// Upper-case folding of texts for comparisons that ignore case: conditions, the search and
// sort keys all fold the same way (the table's own routine when it has one).
#pragma once

#include <cstddef>

#include "table/open_table.h"

namespace zelt {

// Built-in folding: ASCII a-z, and the code-page 866 Cyrillic lower-case letters
// (160..175 down by 32, 224..239 down by 80).
void FoldUpperBuiltIn(char* text, size_t length);
// The table's upperCaseHook when present, else the built-in folding.
void FoldUpper(const OpenTable& table, char* text, size_t length);

}  // namespace zelt
