// Record reads with the table's code-page translation.
#include "browse/load_record.h"

#include <algorithm>
#include <cstring>
#include <vector>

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

int StoreRecord(OpenTable& table, int32_t row, const uint8_t* stored) {
  if (table.ansiText && stored) {
    // The screen form of the stored record, to tell the fields the user changed.
    const size_t length = table.header.recordLength;
    std::vector<uint8_t> shown(stored, stored + length);
    for (int i = 0; i < table.fieldCount; ++i) {
      if (FieldType(table, i) != 'C') continue;
      const size_t at = size_t(FieldOffset(table, i)), width = size_t(FieldWidth(table, i));
      TranslateFromTable(table, shown.data() + at, width);
      uint8_t* field = table.recordBuffer.data() + at;
      if (std::memcmp(field, shown.data() + at, width) == 0) {
        std::memcpy(field, stored + at, width);
      } else {
        TranslateToTable(table, field, width);
      }
    }
  } else {
    TranslateCharacterFields(table, false);
  }
  return WriteRecord(table, row);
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
