// Names of files beside a table: found whatever the letter case of an existing one, and
// made in the case of the table's own extension when new.
#pragma once

#include <string>

namespace zelt {

// Splits "dir/base.ext" into its directory (with the trailing slash), base name and
// extension (with the dot; empty when the name has none).
struct PathParts {
  std::string directory;
  std::string base;
  std::string extension;
};
PathParts SplitPath(const std::string& path);

// The name of a sibling of `path` with extension `ext` (".dbt" or "dbt"): an existing file
// whose name differs only in letter case is preferred; otherwise the extension takes the
// case of `path`'s own extension (FOO.DBF -> FOO.DBT).
std::string SiblingWithExtension(const std::string& path, const std::string& ext);

// An existing file in `directory` whose name equals `name` without regard to case, or "".
std::string FindCaseInsensitive(const std::string& directory, const std::string& name);

}  // namespace zelt
