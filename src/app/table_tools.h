// The File and Tools commands on the table file as a whole: database information (Alt+F2),
// append from another table or a text file, and encoding with a password.
#pragma once

#include "table/open_table.h"

namespace zelt {

// Help topics (and ids) of the dialogs.
inline constexpr int kDatabaseInfoDialog = 31;
inline constexpr int kAppendFromDialog = 32;
inline constexpr int kEncodingConfirmDialog = 25;
inline constexpr int kEncodingDialog = 26;

void DatabaseInfoCommand(OpenTable& table);
void AppendFromCommand(OpenTable& table);
// decode false: encode the table with a new password; true: decode it.
void EncodeCommand(OpenTable& table, bool decode);
void DefinePasswordCommand(OpenTable& table);
void RemovePasswordCommand(OpenTable& table);

}  // namespace zelt
