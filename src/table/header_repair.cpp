// Header repair and alias files. (Placeholder bodies until implemented.)
#include "table/header_repair.h"

namespace zelt {

int WriteCorrectedHeader(OpenTable&) { return 0; }
void LoadAliases(OpenTable&) {}
int SaveAliases(OpenTable&) { return 0; }
int CorrectHeaderInBatch(const std::string&) { return 0; }

}  // namespace zelt
