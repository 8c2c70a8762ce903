// The structure editor's working list: source fields, type rules and the checks of a list.
#include "table/structure_list.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "table/table_file.h"

namespace zelt {

namespace {

void SetWidth16(FieldDescriptor& d, int width) {
  d.width = uint8_t(width & 0xFF);
  d.decimals = uint8_t((width >> 8) & 0xFF);
}

}  // namespace

int SourceField(const FieldDescriptor& d) { return int16_t(GetLE16(d.displacement.data() + 2)); }

void SetSourceField(FieldDescriptor& d, int source) { PutLE16(d.displacement.data() + 2, uint16_t(int16_t(source))); }

void NewFieldEntry(FieldList& list, int i) {
  if (i < 0 || size_t(i) >= list.size()) return;
  FieldDescriptor& d = list[size_t(i)];
  d.name.fill(0);
  std::memcpy(d.name.data(), "NEWFIELD", 8);
  d.type = 'C';
  SetWidth16(d, 10);
  SetSourceField(d, -1);
}

FieldList ListOfFields(const std::vector<FieldDescriptor>& fields, int fieldCount) {
  FieldList list(fields.begin(), fields.begin() + std::min<ptrdiff_t>(fieldCount, ptrdiff_t(fields.size())));
  for (size_t i = 0; i < list.size(); ++i) SetSourceField(list[i], int(i));
  return list;
}

void FixFieldForType(FieldList& list, int i, char oldType, int dbfVariant) {
  if (i < 0 || size_t(i) >= list.size()) return;
  FieldDescriptor& d = list[size_t(i)];
  switch (d.type) {
    case 'B':
      d.width = 8;
      d.decimals = std::min<uint8_t>(d.decimals, 7);
      break;
    case 'C':
      if (oldType != 'C') {
        d.decimals = 0;
        if (d.width == 0) SetWidth16(d, 10);
      }
      break;
    case 'D': case 'Y': SetWidth16(d, 8); break;
    case 'F': case 'N':
      d.width = std::min<uint8_t>(d.width, 20);
      if (d.width == 0) d.decimals = 0;
      else d.decimals = std::min<uint8_t>(d.decimals, uint8_t(d.width - 1));
      break;
    case 'G': case 'M': SetWidth16(d, dbfVariant == 4 ? 4 : 10); break;
    case 'I': SetWidth16(d, 4); break;
    case 'L': SetWidth16(d, 1); break;
    case 'T': SetWidth16(d, 8); break;
    default: break;
  }
}

int IsFieldNameUnique(const FieldList& list, const std::string& name, int i) {
  for (size_t k = 0; k < list.size(); ++k) {
    if (int(k) == i) continue;
    if (::strcasecmp(list[k].Name().c_str(), name.c_str()) == 0) return 0;
  }
  return 1;
}

int MaxFieldWidth(char type) {
  switch (type) {
    case 'C': return 65534;  // the deletion mark takes one byte of the 65,535
    case 'N': case 'F': return 20;
    case '0': return 255;
    default: return 0;  // fixed by the type
  }
}

StructureCheck CheckStructure(const FieldList& list, int variant) {
  if (list.empty()) return {StructureProblem::kNoFields, -1};
  if (list.size() > size_t(kMaxFields - 1)) return {StructureProblem::kTooManyFields, -1};
  for (size_t i = 0; i < list.size(); ++i) {
    const FieldDescriptor& d = list[i];
    const int row = int(i);
    std::string name = d.Name();
    if (name.find_first_not_of(' ') == std::string::npos) return {StructureProblem::kEmptyName, row};
    if (!IsFieldNameUnique(list, name, row)) return {StructureProblem::kDuplicateName, row};
    if (!IsAcceptedType(d.type)) return {StructureProblem::kBadType, row};
    const int max = MaxFieldWidth(char(d.type));
    const int width = d.type == 'C' ? d.Width16() : d.width;
    if (max > 0 && (width < 1 || width > max)) return {StructureProblem::kBadWidth, row};
    if ((d.type == 'N' || d.type == 'F') && d.decimals > 0 && d.decimals > d.width - 1)
      return {StructureProblem::kBadDecimals, row};
    if (d.type == 'B' && d.width == 8 && d.decimals > 7) return {StructureProblem::kBadDecimals, row};
  }
  FieldList forced = list;
  if (NewTableHeaderBytes(forced, variant).empty()) return {StructureProblem::kRecordTooLong, -1};
  return {};
}

std::string StructureProblemText(const FieldList& list, const StructureCheck& check) {
  std::string field = check.row >= 0 && size_t(check.row) < list.size() ? list[size_t(check.row)].Name() : "";
  const FieldDescriptor* d = check.row >= 0 && size_t(check.row) < list.size() ? &list[size_t(check.row)] : nullptr;
  char text[160];
  switch (check.problem) {
    case StructureProblem::kNone: return "";
    case StructureProblem::kNoFields: return "A table needs at least one field.";
    case StructureProblem::kTooManyFields: return "A table can have at most 2047 fields.";
    case StructureProblem::kEmptyName: std::snprintf(text, sizeof text, "Field %d has no name.", check.row + 1); break;
    case StructureProblem::kDuplicateName:
      std::snprintf(text, sizeof text, "Field name %s is used twice.", field.c_str());
      break;
    case StructureProblem::kBadType: std::snprintf(text, sizeof text, "Field %s: unknown type.", field.c_str()); break;
    case StructureProblem::kBadWidth:
      std::snprintf(text, sizeof text, "Field %s: width must be 1 to %d.", field.c_str(),
                    d ? MaxFieldWidth(char(d->type)) : 0);
      break;
    case StructureProblem::kBadDecimals:
      std::snprintf(text, sizeof text, "Field %s: too many decimals for its width.", field.c_str());
      break;
    case StructureProblem::kRecordTooLong: return "The record would be longer than 65535 bytes.";
  }
  return text;
}

}  // namespace zelt
