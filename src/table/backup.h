// Backup copies of a table file: where the copy goes when backups are kept in the
// temporary directory. The copy itself is MakeBackup (records.h).
#pragma once

#include <string>

namespace zelt {

// The backup directory of the program under the temporary directory ($TEMP, else $TMP,
// else /tmp), then the table's own file name (extension included). A path without a
// directory part keeps the backup beside the table (name.bak).
std::string TemporaryBackupPath(const std::string& tablePath);
// "<temporary directory>/zelt-backup-<uid>/<hash of the table's real directory>": private
// to the user (mode 0700, made on the first backup), so a backup never lands on somebody
// else's file of the same name, and two tables of one name in two directories get two
// backups.
std::string BackupDirectoryFor(const std::string& tablePath);

}  // namespace zelt
