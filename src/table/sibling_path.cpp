// Sibling file names beside a table, case-insensitive on lookup.
#include "table/sibling_path.h"

#include <cctype>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

namespace zelt {

namespace {

bool IsDirectory(const std::string& directory, const dirent& entry) {
  if (entry.d_type != DT_UNKNOWN && entry.d_type != DT_LNK) return entry.d_type == DT_DIR;
  struct stat st {};
  return ::stat((directory + entry.d_name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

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
  // The exact name wins; among several case variants the first in byte order, so the
  // choice never depends on the order of the directory. Directories are never siblings.
  std::string found;
  while (dirent* entry = ::readdir(dir)) {
    if (::strcasecmp(entry->d_name, name.c_str()) != 0 || IsDirectory(directory, *entry)) continue;
    if (entry->d_name == name) {
      found = name;
      break;
    }
    if (found.empty() || found.compare(entry->d_name) > 0) found = entry->d_name;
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
