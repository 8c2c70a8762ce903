// The command line: switches into AppState, the table name as a full path, wildcard
// patterns expanded case-insensitively for batch header repair, and the usage text.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "table/wildcard.h"

namespace zelt {

// The text printed for "/h": two lines naming the program, then the switch list.
const char* UsageText();
// The line printed for "--version".
const char* VersionText();
// True when `argument` asks for the usage text: "/h", "/?", "-h" or "-?" in any case.
bool IsUsageRequest(const char* argument);

// True when `argument` is a switch: it starts with "-", or with "/" and holds no other "/"
// (a POSIX path such as "/data/t.dbf" is a name, "/ro" a switch).
bool IsSwitch(const std::string& argument);
// Sets the AppState field that one switch names; unknown switches change nothing.
void ApplySwitch(const std::string& argument, AppState& app);

// Drive and directory of `first` (here: its directory part) with the name and extension of
// `second`.
std::string CombinePath(const std::string& first, const std::string& second);
// The regular files matching the last component of `pattern`, each as CombinePath(pattern,
// match), sorted by name. Names beginning with "." match only a pattern beginning with ".".
std::vector<std::string> ExpandWildcard(const std::string& pattern);
// `name` with the current directory applied and "." and ".." resolved (symlinks are kept).
std::string FullPath(const std::string& name);

using BatchCorrector = std::function<int(const std::string& path)>;

struct CommandLineResult {
  std::optional<std::string> tableName;  // full path of the first name given
  bool batchFinished = false;            // batch repair ran: the program ends with code 0
};

// Clears and sets the switch fields of `app`; the first name becomes the table name. With
// "/a+" every file matching each name pattern is handed to `correct` and batchFinished is
// set instead. The program name (argv[0]) is never read as a switch.
CommandLineResult ParseCommandLine(int argc, const char* const* argv, AppState& app,
                                   const BatchCorrector& correct = {});

}  // namespace zelt
