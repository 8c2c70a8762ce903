// Memo files. (Placeholder bodies until the memo layouts are implemented.)
#include "table/memo.h"

namespace zelt {

std::optional<std::string> ReadMemo(OpenTable&, int) { return std::nullopt; }
int WriteMemo(OpenTable&, int, const std::string&) { return 0; }
int MemoBlockSize(OpenTable&) { return 0; }
void ReleaseMemoCache(OpenTable& table) {
  table.memoCache.clear();
  table.memoCacheBlock = -1;
}

}  // namespace zelt
