// DOS-style wildcard patterns (`*`, `?`) over file names, matched without regard to letter
// case, as the command line and the file dialog's mask both use them.
#pragma once

#include <string>

namespace zelt {

// True when `name` matches `pattern`; "NAME.*" also matches a name without an extension.
bool WildcardMatch(const std::string& pattern, const std::string& name);

}  // namespace zelt
