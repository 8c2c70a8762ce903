// Memo files: reading a memo's text, writing a new memo, a memo file's block size. The
// dBase III and dBase IV .dbt and the FoxPro .fpt layouts; creating one is in table_file.h.
#pragma once

#include <optional>
#include <string>

#include "table/open_table.h"

namespace zelt {

// Text of the memo whose block number field i of recordBuffer holds, or none.
std::optional<std::string> ReadMemo(OpenTable& table, int i);
// Writes `text` as a new memo and stores its block number in field i of recordBuffer.
int WriteMemo(OpenTable& table, int i, const std::string& text);
int MemoBlockSize(OpenTable& table);
void ReleaseMemoCache(OpenTable& table);

}  // namespace zelt
