// Backup copies of a table file: where the copy goes when backups are kept in the
// temporary directory. The copy itself is MakeBackup (records.h).
#pragma once

#include <string>

namespace zelt {

// $TEMP, else $TMP, else /tmp, then the table's own file name (extension included). A
// path without a directory part keeps the backup beside the table (name.bak).
std::string TemporaryBackupPath(const std::string& tablePath);

}  // namespace zelt
