// Connects the table code to the expression language (computed columns, conditions, case
// folding) through its ExpressionHooks. The program installs them at start-up, before any
// table is opened; adding a computed column installs them too.
#pragma once

namespace zelt {

void InstallExpressionHooks();

}  // namespace zelt
