// Record reads with the table's code-page translation.
#include "browse/load_record.h"

#include <algorithm>
#include <cstring>

#include "browse/view_state.h"
#include "export/code_page.h"
#include "table/records.h"
#include "table/table_file.h"

namespace zelt {

void TranslateCharacterFields(OpenTable& table, bool toScreen) {
  if (!table.ansiText) return;
  for (int i = 0; i < table.fieldCount; ++i) {
    if (FieldType(table, i) != 'C') continue;
    uint8_t* text = table.recordBuffer.data() + FieldOffset(table, i);
    size_t length = size_t(FieldWidth(table, i));
    toScreen ? TranslateFromTable(table, text, length) : TranslateToTable(table, text, length);
  }
}

int LoadRecord(OpenTable& table, int32_t row) {
  if (!ReadRecord(table, row)) {
    BlankRecord(table);
    return 0;
  }
  TranslateCharacterFields(table, true);
  return 1;
}

void LoadShownRecord(OpenTable& table, int32_t row) {
  if (View().editMode && row == table.currentRow) {
    std::memcpy(table.recordBuffer.data(), table.editCopy.data(),
                std::min<size_t>(table.header.recordLength, table.editCopy.size()));
    return;
  }
  LoadRecord(table, row);
}

}  // namespace zelt
