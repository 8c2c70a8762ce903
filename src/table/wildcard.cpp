// Wildcard matching: iterative, with one backtrack point for the last '*'.
#include "table/wildcard.h"

#include <cctype>

namespace zelt {

namespace {

char Lower(char c) { return char(std::tolower(static_cast<unsigned char>(c))); }

bool MatchFrom(const char* p, const char* n) {
  // Linear in practice and never recursive, whatever the pattern.
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*n) {
    if (*p == '*') {
      star = p++;
      resume = n;
    } else if (*p == '?' || (*p && Lower(*p) == Lower(*n))) {
      ++p;
      ++n;
    } else if (star) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (*p == '*') ++p;
  return *p == '\0';
}

}  // namespace

bool WildcardMatch(const std::string& pattern, const std::string& name) {
  if (MatchFrom(pattern.c_str(), name.c_str())) return true;
  // "NAME.*" finds "NAME" as well, as "*.*" finds every file.
  if (pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0 &&
      name.find('.') == std::string::npos) {
    return MatchFrom(pattern.substr(0, pattern.size() - 2).c_str(), name.c_str());
  }
  return false;
}

}  // namespace zelt
