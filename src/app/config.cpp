// The keys of zelt.ini with their defaults, the start-up read and the write groups.
#include "console/screen.h"
#include "app/config.h"

#include <algorithm>
#include <iterator>

#include "app/app_state.h"
#include "app/config_file.h"
#include "app/user_dir.h"
#include "expr/condition.h"
#include "ui/ui_options.h"

namespace zelt {

namespace {

using O = ConfigOptions;

constexpr unsigned Bit(ConfigGroup group) { return 1u << unsigned(group); }

enum class Kind { kInt, kText, kChar };
// What an empty one-character value means.
enum class EmptyChar { kDot, kKeep };

// One key of the file. The built-in value (no file at all) is the member's initialiser in
// ConfigOptions; `fileDefault` is the value of an integer key that an existing file lacks.
struct KeySpec {
  const char* section;
  const char* key;
  Kind kind;
  int O::*intField = nullptr;
  std::string O::*textField = nullptr;
  char O::*charField = nullptr;
  int fileDefault = 0;
  size_t maxLength = 0;
  EmptyChar empty = EmptyChar::kKeep;
  unsigned groups = 0;
};

constexpr KeySpec Int(const char* s, const char* k, int O::*f, int fileDefault, unsigned g) {
  return {.section = s, .key = k, .kind = Kind::kInt, .intField = f, .fileDefault = fileDefault, .groups = g};
}
constexpr KeySpec Text(const char* s, const char* k, std::string O::*f, size_t maxLength, unsigned g) {
  return {.section = s, .key = k, .kind = Kind::kText, .textField = f, .maxLength = maxLength, .groups = g};
}
constexpr KeySpec Char(const char* s, const char* k, char O::*f, EmptyChar empty, unsigned g) {
  return {.section = s, .key = k, .kind = Kind::kChar, .charField = f, .maxLength = 1, .empty = empty, .groups = g};
}

constexpr size_t kPathLength = 260;
constexpr unsigned kOptions = Bit(ConfigGroup::kOptions);
constexpr unsigned kAppend = Bit(ConfigGroup::kAppendFrom);
constexpr unsigned kExport = Bit(ConfigGroup::kExport);

// Grouped by section; each write group writes its keys in this order, so a saved file
// reads the same from one save to the next.
constexpr KeySpec kKeys[] = {
    Int("Options", "StartMode", &O::startMode, 0, kOptions),
    Int("Options", "DateFormat", &O::dateFormat, 1, kOptions),
    Int("Options", "Separator", &O::separator, 0, kOptions),
    Char("Options", "DateChar", &O::dateChar, EmptyChar::kDot, kOptions),
    Int("Options", "Alignment", &O::alignment, 0, kOptions),
    Int("Options", "OEMAnsi", &O::oemAnsi, 0, kOptions),
    Int("Options", "Memo", &O::memo, 0, kOptions),
    Int("Options", "DeleteDown", &O::deleteDown, 1, kOptions),
    Int("Options", "EnterDown", &O::enterDown, 1, kOptions),
    Int("Options", "ScrollBars", &O::scrollBars, 1, kOptions),
    Int("Options", "ProgressBar", &O::progressBar, 1, kOptions),
    Int("Options", "Confirmation", &O::confirmation, 0, kOptions),
    Int("Options", "BakFiles", &O::bakFiles, 0, kOptions),
    Int("Options", "ReadOnly", &O::readOnly, 0, kOptions),
    Int("Options", "Aliases", &O::aliases, 1, kOptions),
    Int("Options", "Dontkeeppos", &O::dontKeepPos, 0, kOptions),
    Text("Options", "HelpFile", &O::helpFile, kPathLength, 0),
    Int("Options", "ScreenCodePage", &O::screenCodePage, 0, 0),
    Int("Options", "TableCodePage", &O::tableCodePage, 0, kOptions),
    Int("Options", "EscapeDelay", &O::escapeDelay, 100, 0),

    Text("Xlat", "ToAnsi", &O::toAnsi, 128, 0),
    Text("Xlat", "ToOem", &O::toOem, 128, 0),

    Text("AppendFrom", "Chars", &O::appendChars, 10, kAppend),  // up to 10 characters, any of which ends a value
    Int("AppendFrom", "SDF", &O::appendSdf, 0, kAppend),
    Int("AppendFrom", "NoBlank", &O::appendNoBlank, 0, kAppend),
    Text("AppendFrom", "Filename", &O::appendFilename, kPathLength, kAppend),

    Int("Export", "Type", &O::exportType, 0, kExport),
    Int("Export", "Overwrite", &O::exportOverwrite, 0, kExport),
    Int("Export", "Records", &O::exportRecords, 0, kExport),
    Int("Export", "CopyDeleted", &O::exportCopyDeleted, 0, kExport),
    Int("Export", "CopyBlank", &O::exportCopyBlank, 0, kExport),
    Int("Export", "MemoAsText", &O::exportMemoAsText, 0, kExport),
    Int("Export", "DeleteMark", &O::exportDeleteMark, 0, kExport),
    Int("Export", "Numeration", &O::exportNumeration, 0, kExport),
    Int("Export", "Codepage", &O::exportCodepage, 0, kExport),
    Int("Export", "Structure", &O::exportStructure, 0, kExport),
    Int("Export", "Header", &O::exportHeader, 1, kExport),
    Int("Export", "Detail", &O::exportDetail, 1, kExport),
    Int("Export", "ShowFile", &O::exportShowFile, 1, kExport),
    Text("Export", "Filename", &O::exportFilename, kPathLength, kExport),

    Int("ExportTXT", "TrimText", &O::txtTrimText, 0, Bit(ConfigGroup::kTextExport)),
    Int("ExportTXT", "Quoting", &O::txtQuoting, 0, Bit(ConfigGroup::kTextExport)),
    Char("ExportTXT", "QuoteChar", &O::txtQuoteChar, EmptyChar::kKeep, Bit(ConfigGroup::kTextExport)),
    Int("ExportTXT", "Delimiters", &O::txtDelimiters, 1, Bit(ConfigGroup::kTextExport)),
    Char("ExportTXT", "VerDlm", &O::txtVerDlm, EmptyChar::kKeep, Bit(ConfigGroup::kTextExport)),

    Int("ExportPRG", "QuoteChar", &O::prgQuoteChar, 0, Bit(ConfigGroup::kProgramExport)),

    Char("ExportSQL", "QuoteChar", &O::sqlQuoteChar, EmptyChar::kKeep, Bit(ConfigGroup::kSqlExport)),
    Int("ExportSQL", "Sql2000", &O::sqlSql2000, 0, Bit(ConfigGroup::kSqlExport)),

    Text("ExportHTML", "Header", &O::htmlHeader, kPathLength, Bit(ConfigGroup::kHtmlExport)),
    Text("ExportHTML", "Footer", &O::htmlFooter, kPathLength, Bit(ConfigGroup::kHtmlExport)),

    Int("ExportDBF", "MemoType", &O::dbfMemoType, 0, Bit(ConfigGroup::kTableExport)),
    Int("ExportDBF", "BlockSize", &O::dbfBlockSize, 256, Bit(ConfigGroup::kTableExport)),

    // As long as the filter line lets it be: a merged filter confirmed again reads back whole.
    Text("Filter", "Expression", &O::filterExpression, kMaxConditionLength, Bit(ConfigGroup::kFilter)),
    Int("Filter", "IgnoreCase", &O::filterIgnoreCase, 1, Bit(ConfigGroup::kFilter) | Bit(ConfigGroup::kSearch)),

    Text("Search", "SExpression", &O::searchExpression, kPathLength, Bit(ConfigGroup::kSearch)),
    Text("Search", "RExpression", &O::replaceExpression, kPathLength, Bit(ConfigGroup::kSearch)),
    Int("Search", "Direction", &O::searchDirection, 0, Bit(ConfigGroup::kSearch)),
    Int("Search", "ByField", &O::searchByField, 0, Bit(ConfigGroup::kSearch)),
};

// The section whose keys a group writes first; keys it shares with other sections follow.
constexpr const char* kGroupSections[] = {"Options",   "AppendFrom", "Export",     "ExportTXT", "ExportPRG",
                                          "ExportSQL", "ExportHTML", "ExportDBF", "Filter",    "Search"};


void ReadKey(const ConfigFile& file, const KeySpec& k, ConfigOptions& options) {
  switch (k.kind) {
    case Kind::kInt:
      options.*k.intField = file.ReadIntKey(k.section, k.key, k.fileDefault);
      break;
    case Kind::kText:
      options.*k.textField = file.ReadTextKey(k.section, k.key, options.*k.textField, k.maxLength);
      break;
    case Kind::kChar: {
      std::string text = file.ReadTextKey(k.section, k.key, std::string(1, options.*k.charField), 1);
      if (!text.empty()) {
        options.*k.charField = text[0];
      } else if (k.empty == EmptyChar::kDot) {
        options.*k.charField = '.';
      }
      break;
    }
  }
}

void WriteKey(ConfigFile& file, const KeySpec& k, const ConfigOptions& options) {
  switch (k.kind) {
    case Kind::kInt: file.WriteIntKey(k.section, k.key, options.*k.intField); break;
    case Kind::kText: file.WriteTextKey(k.section, k.key, options.*k.textField); break;
    case Kind::kChar: {
      // No character is an empty value (read back as the key's empty meaning), never a NUL
      // byte in the text file.
      const char c = options.*k.charField;
      file.WriteTextKey(k.section, k.key, c ? std::string(1, c) : std::string());
      break;
    }
  }
}

}  // namespace

std::string ConfigurationPath() { return UserFilePath("zelt.ini"); }

bool ReadConfigurationFrom(const std::string& path, ConfigOptions& options, ColorScheme& colors,
                           FrameChars& frames) {
  ConfigFile::Source source = ConfigFile::Source::kMissing;
  ConfigFile file = ConfigFile::Load(path, &source);
  // A file that is there but cannot be read gives nothing to read: the built-in values stay.
  if (source != ConfigFile::Source::kRead) return false;
  for (const KeySpec& k : kKeys) ReadKey(file, k, options);
  for (const ColorKey& c : kColorKeys) {
    colors.*c.member = uint8_t(file.ReadIntKey("Colors", c.name, colors.*c.member));
  }
  // A frame value is cut to its length (9 for a set, 1 for a single character) and taken
  // only when it still has that length.
  for (size_t k = 0; k < std::size(kFrameKeys); ++k) {
    const size_t length = k < 3 ? 9 : 1;
    const std::string key(kFrameKeys[k]);
    ApplyFrameValue(frames, key, file.ReadTextKey("Frames", key.c_str(), "", length));
  }
  return true;
}

bool ReadConfiguration() {
  AppState& app = App();
  const bool read = ReadConfigurationFrom(ConfigurationPath(), app.options, Console().colors, Console().designFrames);
  Console().frames = FramesInScreenPage(Console().designFrames);
  ShareToolkitOptions(app.options);
  return read;
}

void ShareToolkitOptions(const ConfigOptions& options) {
  ToolkitOptions().dateFormat = options.dateFormat;
  ToolkitOptions().progressBar = options.progressBar != 0;
}

bool WriteConfigGroupTo(const std::string& path, ConfigGroup group, const ConfigOptions& options) {
  ConfigFile::Source source = ConfigFile::Source::kMissing;
  ConfigFile file = ConfigFile::Load(path, &source);
  // Only a missing file starts from nothing; one that exists but cannot be read would be
  // replaced by this group's keys alone, losing every other setting in it.
  if (source == ConfigFile::Source::kUnreadable) return false;
  const std::string home = kGroupSections[size_t(group)];
  for (bool inHome : {true, false}) {
    for (const KeySpec& k : kKeys) {
      if ((k.groups & Bit(group)) && (home == k.section) == inHome) WriteKey(file, k, options);
    }
  }
  return file.Save(path);
}

bool WriteConfigGroup(ConfigGroup group) {
  const AppState& app = App();
  ConfigOptions saved = app.options;
  // "/ro" holds for one run: while it is in force the file keeps the ReadOnly it had.
  if (app.readOnlySwitch) saved.readOnly = app.configuredReadOnly;
  return WriteConfigGroupTo(ConfigurationPath(), group, saved);
}

}  // namespace zelt
