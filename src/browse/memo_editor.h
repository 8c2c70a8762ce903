// The memo editor: the memo of the current record opened in the text viewer and stored as
// a new memo when the user saves.
#pragma once

#include <string_view>

#include "table/open_table.h"

namespace zelt {

// What EditMemo did, for the caller to redraw or not.
enum class MemoEditResult {
  kNothing,    // no memo field, the record could not be read, or the user left unchanged
  kStored,     // the new memo (or the blanked field) is in the table
  kNotStored,  // the user saved, but the memo could not be stored; the field is as it was
};

// Edits the memo of field `firstMemoField` in the current record. A memo that was read cut
// short (a NUL byte, the length limit, a memo file ending inside it, a picture or object
// block) opens read-only, as does everything when `readOnly` is set or the table file could
// only be opened for reading. A failed store is reported and leaves the field as it was.
MemoEditResult EditMemo(OpenTable& table, std::string_view title, bool readOnly);

// Space and the "&Memo" command: when the current column shows a memo-like field, that field
// becomes the table's memo field; then its memo is edited.
MemoEditResult MemoCommand(OpenTable& table, bool readOnly);

}  // namespace zelt
