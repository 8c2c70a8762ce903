// Sibling file names beside a table, case-insensitive on lookup.
#include "table/sibling_path.h"

#include <cctype>
#include <dirent.h>
#include <strings.h>

namespace zelt {

PathParts SplitPath(const std::string& path) {
  PathParts parts;
  size_t slash = path.rfind('/');
  size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  parts.directory = path.substr(0, nameStart);
  std::string name = path.substr(nameStart);
  size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) {
    parts.base = name;
  } else {
    parts.base = name.substr(0, dot);
    parts.extension = name.substr(dot);
  }
  return parts;
}

std::string FindCaseInsensitive(const std::string& directory, const std::string& name) {
  DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
  if (!dir) return "";
  std::string found;
  while (dirent* entry = ::readdir(dir)) {
    if (::strcasecmp(entry->d_name, name.c_str()) == 0) {
      found = entry->d_name;
      if (found == name) break;  // an exact match wins over a case variant
    }
  }
  ::closedir(dir);
  return found.empty() ? "" : directory + found;
}

std::string SiblingWithExtension(const std::string& path, const std::string& ext) {
  PathParts parts = SplitPath(path);
  std::string extension = ext.empty() || ext[0] == '.' ? ext : "." + ext;
  // New names follow the case of the table's own extension: upper when it has upper-case
  // letters and no lower-case ones.
  bool upper = false, lower = false;
  for (char c : parts.extension) {
    if (std::isupper(static_cast<unsigned char>(c))) upper = true;
    if (std::islower(static_cast<unsigned char>(c))) lower = true;
  }
  for (char& c : extension) {
    c = char(upper && !lower ? std::toupper(static_cast<unsigned char>(c))
                             : std::tolower(static_cast<unsigned char>(c)));
  }
  std::string wanted = parts.base + extension;
  std::string existing = FindCaseInsensitive(parts.directory, wanted);
  return existing.empty() ? parts.directory + wanted : existing;
}

}  // namespace zelt
