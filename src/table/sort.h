// Record order: a permutation of the visible list (sortMap) built from sort keys made of
// field texts, ascending or descending, stable for equal keys, abortable through sortProgress.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "table/open_table.h"

namespace zelt {

constexpr int kMaxSortKeys = 20;
// A key buffer holds 65,536 bytes: the field part is cut at 65,525 so the ten-digit position
// and the terminator always fit after it.
constexpr size_t kSortKeyBufferSize = 65536;
constexpr size_t kMaxSortKeyText = kSortKeyBufferSize - 11;

// Frees sortMap and forgets the pending keys.
void DropSortOrder(OpenTable& table);
// Splits at ";, \t\n\r"; each word names a field (or a computed column). The first word that
// names nothing ends the list. 0 when at least one key was found, 1 otherwise.
int ParseSortKeys(const OpenTable& table, std::string_view text, int32_t& count,
                  std::array<int32_t, kMaxSortKeys>& keys);
// 1 when the sort ran (also when progress aborted it, which leaves no order at all), 0 when
// no key could be parsed (nothing changes then). progress gets every comparison's result.
int SortBy(OpenTable& table, std::string_view text, const SortProgress& progress = {});
// The same with the memory the keys of all records may take together; beyond it keys are
// built each time they are compared (the default allows half the physical memory).
int SortBy(OpenTable& table, std::string_view text, const SortProgress& progress, size_t keyBudget);
// The key of the record in recordBuffer for the keys in force (sortKeyCount, sortKeyList),
// without case folding and position; at most kMaxSortKeyText bytes.
void BuildSortKey(OpenTable& table, std::string& out);

}  // namespace zelt
