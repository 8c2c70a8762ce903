// The working field list of the structure editor: descriptors whose bytes 14-15 say which
// field of the old table each row came from, the type rules applied when a row's type
// changes, and the checks a list must pass before a table is made from it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "table/table_format.h"

namespace zelt {

using FieldList = std::vector<FieldDescriptor>;

// The row's field in the old table (signed 16-bit in bytes 14-15), -1 for a new field.
int SourceField(const FieldDescriptor& d);
void SetSourceField(FieldDescriptor& d, int source);

// Row i becomes "NEWFIELD", C(10), no source field; its other bytes stay as they were.
void NewFieldEntry(FieldList& list, int i);
// The list of an open table's fields, row i coming from field i.
FieldList ListOfFields(const std::vector<FieldDescriptor>& fields, int fieldCount);

// Width and decimals after row i changed its type from `oldType`. `dbfVariant` is the
// configured variant of new tables (4 Visual FoxPro gives memo fields their 4-byte width).
void FixFieldForType(FieldList& list, int i, char oldType, int dbfVariant);
// 1 when no row but i has `name` (compared without regard to case).
int IsFieldNameUnique(const FieldList& list, const std::string& name, int i);

// What keeps a list from becoming a table.
enum class StructureProblem {
  kNone,
  kNoFields,
  kTooManyFields,  // more than 2,047
  kEmptyName,
  kDuplicateName,
  kBadType,
  kBadWidth,       // outside the type's limits
  kBadDecimals,
  kRecordTooLong,  // more than 65,535 bytes with the deletion mark
};
struct StructureCheck {
  StructureProblem problem = StructureProblem::kNone;
  int row = -1;  // the row at fault
};
// Checks the list as it would be created for `variant` (fixed widths forced first).
StructureCheck CheckStructure(const FieldList& list, int variant);
// The message for a problem, naming the row's field, e.g. "Field AMOUNT: width must be 1 to 20".
std::string StructureProblemText(const FieldList& list, const StructureCheck& check);

// The largest width a type may be given, and the largest number of decimals for a width.
int MaxFieldWidth(char type);

}  // namespace zelt
