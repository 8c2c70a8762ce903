// The command line: switches into AppState, the tables to open as full paths, wildcard
// patterns expanded case-insensitively (for browsing and for batch header repair), and the
// usage text.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/batch_repair.h"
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

// True for the switches the program knows: "ro", "mo", "cr", "ms", "h", "?" (whole, any
// case) and every switch whose first letter is "a" or "r".
bool IsKnownSwitch(const std::string& argument);

struct CommandLineResult {
  std::optional<std::string> tableName;  // full path of the first table (tableNames' first)
  std::vector<std::string> tableNames;   // every table named, full paths, patterns expanded
  bool batchFinished = false;            // batch repair ran: the program ends with exitCode
  int exitCode = 0;                      // of the batch repair: 0, or 2 when a table failed
  std::string unknownSwitch;             // a switch the program does not know: nothing ran
};

// Clears and sets the switch fields of `app`. Every name (a pattern: each matching table)
// becomes a table to open. With "/a+" every file matching each name is repaired through
// `correct` instead (RunBatchRepair) and batchFinished is set. The program name (argv[0])
// is never read as a switch; "--" ends the switches. An unknown switch stops the parse.
CommandLineResult ParseCommandLine(int argc, const char* const* argv, AppState& app,
                                   const BatchCorrector& correct = {});

}  // namespace zelt
