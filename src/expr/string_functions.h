// The string functions of conditions and computed columns (TRIM, LTRIM, RTRIM, SUBSTR, LEFT,
// RIGHT, DTOS, SPACE, REPLICATE): a textual pass that replaces each call by its result.
#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "table/open_table.h"

namespace zelt {

// Rewrites the text in place; the table's dateFormat says how DTOS reads a date.
void ExpandStringFunctions(std::string& text, const OpenTable& table);

// Reusable buffers for nested calls, so a run over many records allocates only once.
struct StringExpansionScratch {
  std::deque<std::string> levels;
};
// Appends the expansion of `in` to `out` (which must not alias `in`).
void ExpandStringFunctionsInto(std::string_view in, int dateFormat, std::string& out,
                               StringExpansionScratch& scratch);
// True when the text cannot hold a call (no "(" at all), so expansion would copy it unchanged.
inline bool MayHoldStringFunction(std::string_view text) { return text.find('(') != std::string_view::npos; }

}  // namespace zelt
