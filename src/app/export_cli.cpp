// Command-line export: parses the long options, opens the table read-only, reshapes the view
// with a SELECT statement, and writes the export to standard output, a device or pipe, or a
// file that is written under a temporary name beside it and renamed when complete.
#include "app/export_cli.h"

#include <fcntl.h>
#include <getopt.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "app/app_state.h"
#include "app/command_line.h"
#include "app/export_settings.h"
#include "app/slots.h"
#include "export/export_engine.h"
#include "expr/query_statement.h"
#include "table/field_value.h"
#include "table/file_io.h"
#include "table/sibling_path.h"
#include "table/table_file.h"

namespace zelt {

namespace {

struct FormatName {
  const char* name;
  int format;
};
constexpr FormatName kFormats[] = {{"text", kExportText}, {"clipper", kExportClipper}, {"foxpro", kExportFoxPro},
                                   {"sql", kExportSql},   {"html", kExportHtml},       {"dbf", kExportTable},
                                   {"xml", kExportXml},   {"csv", kExportCsv}};

constexpr FormatName kEncodings[] = {
    {"asis", kPageAsIs}, {"ansi", kPageAnsi}, {"oem", kPageOem}, {"utf-8", kPageUtf8}, {"utf8", kPageUtf8}};

enum LongOption : int { kExport = 256, kOutput, kSelect, kRecords, kEncoding, kDeleted, kStructure, kHeader, kHelp, kVersion };

constexpr option kLongOptions[] = {
    {"export", required_argument, nullptr, kExport},     {"output", required_argument, nullptr, kOutput},
    {"select", required_argument, nullptr, kSelect},     {"records", required_argument, nullptr, kRecords},
    {"encoding", required_argument, nullptr, kEncoding}, {"deleted", no_argument, nullptr, kDeleted},
    {"structure", no_argument, nullptr, kStructure},     {"header", no_argument, nullptr, kHeader},
    {"help", no_argument, nullptr, kHelp},               {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0}};

template <size_t N>
std::optional<int> Lookup(const FormatName (&names)[N], const char* text) {
  for (const FormatName& n : names)
    if (::strcasecmp(n.name, text) == 0) return n.format;
  return std::nullopt;
}

struct Request {
  std::optional<int> format;
  std::optional<int> encoding;
  std::string output;  // empty or "-": standard output
  std::optional<std::string> statement;
  std::optional<std::string> records;
  bool deleted = false, structure = false, header = false;
  bool help = false, version = false;
  std::string table;
};

void Say(const std::string& text) { std::fprintf(stderr, "zelt: %s\n", text.c_str()); }

int UsageError(const std::string& text) {
  if (!text.empty()) Say(text);
  std::fputs(UsageText(), stderr);
  return kExitUsage;
}

// Reads the options; a message (without the usage) when they are wrong.
std::optional<std::string> ParseRequest(int argc, char** argv, Request& r) {
  optind = 0;  // a fresh scan, also when called again
  opterr = 0;
  int c;
  while ((c = ::getopt_long(argc, argv, ":", kLongOptions, nullptr)) != -1) {
    switch (c) {
      case kExport:
        r.format = Lookup(kFormats, optarg);
        if (!r.format) return std::string("unknown export format '") + optarg + "'";
        break;
      case kEncoding:
        r.encoding = Lookup(kEncodings, optarg);
        if (!r.encoding) return std::string("unknown encoding '") + optarg + "'";
        break;
      case kOutput: r.output = optarg; break;
      case kSelect: r.statement = optarg; break;
      case kRecords: r.records = optarg; break;
      case kDeleted: r.deleted = true; break;
      case kStructure: r.structure = true; break;
      case kHeader: r.header = true; break;
      case kHelp: r.help = true; break;
      case kVersion: r.version = true; break;
      case ':': return std::string("option '") + argv[optind - 1] + "' needs a value";
      default: return std::string("unknown option '") + argv[optind - 1] + "'";
    }
  }
  if (r.help || r.version) return std::nullopt;
  if (!r.format) return std::string("--export=FORMAT is required");
  if (optind >= argc) return std::string("the table is missing");
  if (argc - optind > 1) return std::string("one table only, not also '") + argv[optind + 1] + "'";
  r.table = argv[optind];
  if (r.table.empty()) return std::string("the table name is empty");
  if (*r.format == kExportTable && (r.output.empty() || r.output == "-"))
    return std::string("a dbf export needs --output naming a file");
  return std::nullopt;
}

// The export settings of a command-line export: the format options of the configuration,
// values trimmed, dates in ISO form, memo texts, blank records kept.
ExportSettings SettingsFor(const Request& r) {
  ExportSettings s = ExportSettingsFromOptions(App().options);
  s.format = *r.format;
  s.codePage = r.encoding.value_or(s.format == kExportTable ? kPageAsIs : kPageUtf8);
  s.existingFileMode = 1;
  s.recordRange = r.records ? 2 : 0;
  s.recordList = r.records.value_or("");
  s.copyDeleted = r.deleted;
  s.copyBlank = 1;
  s.memoAsText = 1;
  s.markDeleted = r.deleted;
  s.recordNumbers = 0;
  s.structureBand = r.structure;
  s.columnHeaderBand = r.header;
  s.detailBand = 1;
  s.txtTrim = 3;
  s.valueTrim = 3;
  s.isoDates = 1;
  return s;
}

int ExitFor(ExportResult result, const std::string& output) {
  switch (result) {
    case ExportResult::kDone: return kExitDone;
    case ExportResult::kOpenTable: Say(output + ": is the table being exported or its memo file"); break;
    case ExportResult::kBadBlockSize: Say("memo block size above 65,535 (ExportDBF BlockSize)"); break;
    case ExportResult::kNotAppendable: Say(output + ": holds text that is not an XML export to add to"); break;
    case ExportResult::kCannotOpen: Say(output + ": cannot be created: " + std::strerror(errno)); break;
    default: Say(output + ": write failed"); break;
  }
  return kExitOutputFailed;
}

// Removes a temporary table and its memo file on every path out, unless kept.
class TemporaryOutput {
 public:
  TemporaryOutput() = default;
  TemporaryOutput(const TemporaryOutput&) = delete;
  TemporaryOutput& operator=(const TemporaryOutput&) = delete;
  ~TemporaryOutput() {
    for (const std::string& path : paths_) ::unlink(path.c_str());
  }
  void Add(const std::string& path) { paths_.push_back(path); }
  void Keep() { paths_.clear(); }

 private:
  std::vector<std::string> paths_;
};

bool SameFile(const std::string& a, const std::string& b) { return !a.empty() && CanonicalPath(a) == CanonicalPath(b); }

bool IsSourceFile(const OpenTable& table, const std::string& path) {
  return SameFile(path, table.tablePath) || (!table.memoPath.empty() && SameFile(path, table.memoPath));
}

// Output to a regular file or a new name: written beside it under a temporary name, then
// renamed over it, so a failed run leaves no half file.
int ExportToFile(OpenTable& table, const ExportSettings& settings, const std::string& output) {
  std::string target = output;
  struct stat st{};
  bool exists = ::stat(target.c_str(), &st) == 0;
  // A symbolic link stays: the file it names is replaced.
  if (exists) {
    char resolved[PATH_MAX];
    if (::realpath(output.c_str(), resolved)) target = resolved;
  }
  if (IsSourceFile(table, target)) return ExitFor(ExportResult::kOpenTable, output);
  mode_t mode;
  if (exists) {
    mode = st.st_mode & 07777;
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  const PathParts parts = SplitPath(target);
  const bool tableFormat = settings.format == kExportTable;
  // The table keeps an extension, so its memo file is named beside it the usual way.
  std::string pattern = parts.directory + "." + parts.base + parts.extension + "-XXXXXX" + (tableFormat ? ".dbf" : "");
  TemporaryOutput temporary;
  FileHandle file(::mkstemps(pattern.data(), tableFormat ? 4 : 0));
  if (!file.valid()) return ExitFor(ExportResult::kCannotOpen, output);
  temporary.Add(pattern);
  ::fchmod(file.get(), mode);

  ExportResult result;
  std::string memoFrom, memoTo;
  if (tableFormat) {
    file.reset();
    result = RunTableExport(table, settings, pattern, false);
    if (std::unique_ptr<OpenTable> written = OpenTableFile(pattern, true)) {
      if (!written->memoPath.empty() && FileExists(written->memoPath)) {
        memoFrom = written->memoPath;
        temporary.Add(memoFrom);
        std::string extension = SplitPath(memoFrom).extension;
        memoTo = SiblingWithExtension(target, extension);
        ::chmod(memoFrom.c_str(), mode);
      }
    }
    if (result == ExportResult::kDone && !memoTo.empty() && IsSourceFile(table, memoTo))
      return ExitFor(ExportResult::kOpenTable, memoTo);
  } else {
    result = RunExportTo(table, settings, file.get());
    if (::close(file.release()) != 0 && result == ExportResult::kDone) result = ExportResult::kWriteFailed;
  }
  if (result != ExportResult::kDone) return ExitFor(result, output);
  if (!memoFrom.empty() && ::rename(memoFrom.c_str(), memoTo.c_str()) != 0) {
    Say(memoTo + ": cannot be replaced: " + std::strerror(errno));
    return kExitOutputFailed;
  }
  if (::rename(pattern.c_str(), target.c_str()) != 0) {
    Say(output + ": cannot be replaced: " + std::strerror(errno));
    return kExitOutputFailed;
  }
  temporary.Keep();
  return kExitDone;
}

int ExportTo(OpenTable& table, const ExportSettings& settings, const std::string& output) {
  if (output.empty() || output == "-") {
    // Standard output gets a whole document even when it is a file that holds text already.
    ExportResult result = RunExportTo(table, settings, STDOUT_FILENO, nullptr, true);
    return ExitFor(result, "standard output");
  }
  struct stat st{};
  if (::stat(output.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return ExportToFile(table, settings, output);
  if (S_ISDIR(st.st_mode)) {
    Say(output + ": is a directory");
    return kExitOutputFailed;
  }
  // A device or a pipe is written directly.
  if (settings.format == kExportTable) {
    Say(output + ": a dbf export needs a regular file");
    return kExitOutputFailed;
  }
  FileHandle file(::open(output.c_str(), O_WRONLY | O_CLOEXEC));
  if (!file.valid()) return ExitFor(ExportResult::kCannotOpen, output);
  ExportResult result = RunExportTo(table, settings, file.get());
  if (::close(file.release()) != 0 && result == ExportResult::kDone) result = ExportResult::kWriteFailed;
  return ExitFor(result, output);
}

}  // namespace

bool IsCommandLineExport(int argc, char** argv) {
  for (int k = 1; k < argc; ++k) {
    const char* a = argv[k];
    if (std::strcmp(a, "--") == 0) return false;
    if (std::strncmp(a, "--", 2) != 0) continue;
    size_t length = std::strcspn(a + 2, "=");
    for (const option& o : kLongOptions)
      if (o.name && std::strlen(o.name) == length && std::strncmp(o.name, a + 2, length) == 0) return true;
  }
  return false;
}

int RunCommandLineExport(int argc, char** argv) {
  Request request;
  if (std::optional<std::string> wrong = ParseRequest(argc, argv, request)) return UsageError(*wrong);
  if (request.help) {
    std::fputs(UsageText(), stdout);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? kExitDone : kExitOutputFailed;
  }
  if (request.version) {
    std::fputs(VersionText(), stdout);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? kExitDone : kExitOutputFailed;
  }

  // The full path, as the viewer holds it: the structure band and XML name the table by it.
  std::unique_ptr<OpenTable> table = OpenTableFile(FullPath(request.table), true);
  if (!table) {
    Say(request.table + ": cannot open the table");
    return kExitTableFailed;
  }
  table->canonicalPath = CanonicalPath(table->tablePath);
  PrepareOpenedTable(*table);
  const ConfigOptions& options = App().options;
  SetDateOptions(*table, options.dateFormat, options.separator ? options.dateChar : '.');

  if (request.statement) {
    int result = RunStatement(*table, *request.statement);
    if (result != kStatementDone) return UsageError(std::string("--select: ") + StatementResultText(result));
  }
  return ExportTo(*table, SettingsFor(request), request.output);
}

}  // namespace zelt
