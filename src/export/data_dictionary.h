// The data dictionary of 1C:Enterprise 7 ("1Cv7.DD" beside a table): descriptive names for
// a table and its fields, read once when the table is opened.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "table/open_table.h"

namespace zelt {

// An open dictionary file read line by line; searches continue where the last one stopped.
struct DataDictionary {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file{nullptr, std::fclose};
  // Set once the field lines of the matched table have ended (a "#" line or the end of the
  // file): later field searches find nothing rather than reading another table's fields.
  bool fieldLinesEnded = false;
};

// The dictionary in the table's directory, whatever the letter case of its name; none when
// the path names no directory or there is no readable dictionary.
std::unique_ptr<DataDictionary> OpenDataDictionary(const std::string& tablePath);
// The description of the table (the file name without extension, upper-cased), or "".
std::string DictionaryTableAlias(DataDictionary& dictionary, const std::string& tablePath);
void SkipDictionaryLines(DataDictionary& dictionary);
// The description of the next matching field line, translated to OEM, or "".
std::string DictionaryFieldAlias(DataDictionary& dictionary, const std::string& fieldName);

// The whole lookup done when a table is opened: sets tableAlias and, only when the table is
// known, each field's alias (cut to 31 characters). Returns whether the table was found.
bool LoadDictionaryAliases(OpenTable& table);

}  // namespace zelt
