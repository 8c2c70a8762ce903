// Command-line parsing, wildcard expansion and the usage text.
#include "app/command_line.h"

#include <algorithm>
#include <cctype>
#include <dirent.h>
#include <filesystem>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/batch_repair.h"
#include "app/version.h"
#include "table/header_repair.h"
#include "table/sibling_path.h"
#include "table/wildcard.h"

namespace zelt {

namespace {

constexpr char kUsage[] =
    "ZELT for Linux. Version " ZELT_VERSION " - viewer and editor of dBase, FoxPro and Visual FoxPro tables\n"
    "(c) The ZELT developers. Sources, news and bug reports: see README.md of the ZELT sources\n"
    "Use:\n"
    "\tZELT [switches] [filename.dbf]\n"
    "Switches:\n"
    "\t/ro - Read Only mode\n"
    "\t/mo - Don't use mouse\n"
    "\t/cr - Create new database\n"
    "\t/ms - Modify structure\n"
    "\t/a[+] Auto-correct header\n"
    "\t/r+ - Review in reverse order\n"
    "\t/r- - Review in normal order\n"
    "\t/h  - This help\n"
    "\t--  - End of switches: names after it may begin with - or /\n"
    "Export without the screen:\n"
    "\tZELT --export=FORMAT [--output=FILE] [--select=STATEMENT] [--records=LIST]\n"
    "\t     [--encoding=ENC] [--deleted] [--structure] [--header] filename.dbf\n"
    "\tFORMAT: text, clipper, foxpro, sql, html, dbf, xml or csv\n"
    "\tENC: asis, ansi, oem or utf-8 (default utf-8, for dbf asis)\n"
    "\tExit codes: 0 done, 1 wrong usage, 2 table cannot be opened, 3 output cannot be written\n"
    "\t--help    - This help\n"
    "\t--version - Version number\n";

char Lower(char c) { return char(std::tolower(static_cast<unsigned char>(c))); }

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

const char* UsageText() { return kUsage; }

const char* VersionText() { return "ZELT " ZELT_VERSION "\n"; }

bool IsUsageRequest(const char* argument) {
  if (!argument) return false;
  return ::strcasecmp(argument, "/h") == 0 || ::strcasecmp(argument, "/?") == 0 ||
         ::strcasecmp(argument, "-h") == 0 || ::strcasecmp(argument, "-?") == 0;
}

bool IsSwitch(const std::string& argument) {
  if (argument.empty()) return false;
  if (argument[0] == '-') return true;
  return argument[0] == '/' && argument.find('/', 1) == std::string::npos;
}

void ApplySwitch(const std::string& argument, AppState& app) {
  const std::string rest = argument.substr(1);
  const char third = argument.size() > 2 ? argument[2] : '\0';
  if (::strcasecmp(rest.c_str(), "ro") == 0) app.readOnlySwitch = 1;
  if (::strcasecmp(rest.c_str(), "mo") == 0) app.noMouseSwitch = 1;
  if (::strcasecmp(rest.c_str(), "cr") == 0) app.createSwitch = 1;
  if (::strcasecmp(rest.c_str(), "ms") == 0) app.modifySwitch = 1;
  if (rest.empty()) return;
  // "/a..." and "/r..." look only at their first letter and the element's third character,
  // so "/auto" is "/a" and "/ro" (third character "o") leaves the order alone.
  if (Lower(rest[0]) == 'a') app.autoCorrectMode = third == '+' ? 2 : 1;
  if (Lower(rest[0]) == 'r') {
    if (third == '+') app.reviewOrder = 2;
    if (third == '-') app.reviewOrder = 1;
  }
}

std::string CombinePath(const std::string& first, const std::string& second) {
  PathParts name = SplitPath(second);
  return SplitPath(first).directory + name.base + name.extension;
}

std::vector<std::string> ExpandWildcard(const std::string& pattern) {
  std::vector<std::string> matches;
  PathParts parts = SplitPath(pattern);
  const std::string mask = parts.base + parts.extension;
  if (mask.empty()) return matches;
  DIR* dir = ::opendir(parts.directory.empty() ? "." : parts.directory.c_str());
  if (!dir) return matches;
  while (dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (name[0] == '.' && mask[0] != '.') continue;
    if (!WildcardMatch(mask, name)) continue;
    std::string path = CombinePath(pattern, name);
    if (IsRegularFile(path)) matches.push_back(path);
  }
  ::closedir(dir);
  std::sort(matches.begin(), matches.end());
  return matches;
}

std::string FullPath(const std::string& name) {
  if (name.empty()) return name;
  std::filesystem::path path(name);
  if (path.is_relative()) {
    std::error_code ec;
    std::filesystem::path cwd = std::filesystem::current_path(ec);
    if (ec) return name;
    path = cwd / path;
  }
  return path.lexically_normal().string();
}

bool IsKnownSwitch(const std::string& argument) {
  const std::string rest = argument.substr(1);
  if (rest.empty()) return false;
  for (const char* name : {"ro", "mo", "cr", "ms", "h", "?"})
    if (::strcasecmp(rest.c_str(), name) == 0) return true;
  // "/a..." and "/r..." are read by their first letter, whatever follows.
  return Lower(rest[0]) == 'a' || Lower(rest[0]) == 'r';
}

bool HasWildcard(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }

CommandLineResult ParseCommandLine(int argc, const char* const* argv, AppState& app, const BatchCorrector& correct) {
  app.readOnlySwitch = 0;
  app.noMouseSwitch = 0;
  app.createSwitch = 0;
  app.modifySwitch = 0;
  app.autoCorrectMode = 0;
  app.reviewOrder = 0;
  CommandLineResult result;
  // The program name is a path here and often starts with "/": it is never a switch. "--"
  // ends the switches: every element after it is a name, "-x.dbf" and "/x.dbf" included.
  std::vector<std::string> names;
  bool switches = true;
  for (int i = 1; i < argc; ++i) {
    if (!argv[i]) continue;
    const std::string argument = argv[i];
    if (switches && argument == "--") {
      switches = false;
    } else if (switches && IsSwitch(argument)) {
      if (!IsKnownSwitch(argument)) {
        result.unknownSwitch = argument;
        return result;
      }
      ApplySwitch(argument, app);
    } else {
      names.push_back(argument);
    }
  }

  if (app.autoCorrectMode == 2) {
    result.batchFinished = true;
    const bool readOnly = app.readOnlySwitch != 0 || app.options.readOnly != 0;
    result.exitCode = RunBatchRepair(names, correct ? correct : BatchCorrector(CorrectHeaderReportingRefusals), readOnly);
    return result;
  }
  // Each name is a table of its own; a pattern opens every table it matches (one that
  // matches nothing stays as typed, and fails to open as such).
  for (const std::string& name : names) {
    std::vector<std::string> matches;
    if (HasWildcard(name)) matches = ExpandWildcard(name);
    if (matches.empty()) matches.push_back(name);
    for (const std::string& match : matches) result.tableNames.push_back(FullPath(match));
  }
  if (!result.tableNames.empty()) result.tableName = result.tableNames.front();
  return result;
}

}  // namespace zelt
