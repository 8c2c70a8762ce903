// Memo files: reading a memo's text, writing a new memo, a memo file's block size and the
// memo pack. The dBase III and dBase IV .dbt and the FoxPro .fpt layouts; creating an empty
// memo file is CreateMemoFile in table_file.h.
#pragma once

#include <optional>
#include <string>

#include "table/open_table.h"

namespace zelt {

// Text of the memo whose block number field i of recordBuffer holds, or none. The text
// ends at the first NUL byte (and, in dBase III files, at the first 0x1A). `cutShort`, when
// given, tells whether the text is less than the whole memo: cut at a NUL byte or at the
// 65,535-byte limit of dBase III, a memo file that ends inside it, or a FoxPro picture or
// object block (no text); such a text must not be written back in place of the memo.
std::optional<std::string> ReadMemo(OpenTable& table, int i, bool* cutShort = nullptr);
// Writes `text` as a new memo at the end of the memo file and stores its block number in
// field i of recordBuffer (the record itself is not written). 1 when stored, else 0. The
// memo goes after both the next-free block and the end of the file, under the whole-file
// lock (the next-free block is read under it). A dBase III text holding 0x1A is refused:
// the next read would end the memo there.
int WriteMemo(OpenTable& table, int i, const std::string& text);
int MemoBlockSize(OpenTable& table);
// Stores block number n in field i of recordBuffer (32-bit binary for a 4-byte field, else
// right-aligned digits); 0 when it does not fit the field.
int StoreMemoBlockNumber(OpenTable& table, int i, uint32_t n);
void ReleaseMemoCache(OpenTable& table);

// The memo pack: the memo file is renamed to its temporary name (".dbt" -> ".~bt",
// ".fpt" -> ".~pt"), a new one is created, and every memo still referenced by a record
// is copied into it. 1 or 0, or kMemoPackSkipped when the memo file could not be renamed
// (or the table has no memo access) and nothing was changed.
constexpr int kMemoPackSkipped = -1;
int PackMemoFile(OpenTable& table);
// False when the memo file exists but its header cannot be read or gives a block size of
// 0: the pack could not read a single memo and must not start.
bool MemoFileCanBePacked(OpenTable& table);
// The temporary name of a memo file during the pack.
std::string MemoPackTemporaryPath(const std::string& memoPath);

}  // namespace zelt
