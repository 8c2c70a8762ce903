// The configuration file zelt.ini in the per-user directory: read once at start-up into
// AppState (options, colours, frames), and written back one group of keys at a time.
#pragma once

#include <string>

#include "browse/config_options.h"
#include "console/color_scheme.h"

namespace zelt {

// The groups of keys a confirmed dialog writes back.
enum class ConfigGroup {
  kOptions,        // the options dialog: [Options] without HelpFile, ScreenCodePage, EscapeDelay
  kAppendFrom,     // "Append from"
  kExport,         // the export dialog: [Export]
  kTextExport,     // [ExportTXT]
  kProgramExport,  // [ExportPRG]
  kSqlExport,      // [ExportSQL]
  kHtmlExport,     // [ExportHTML]
  kTableExport,    // [ExportDBF]
  kFilter,         // the filter dialog: [Filter]
  kSearch,         // search and replace: [Search] and IgnoreCase of [Filter]
};

std::string ConfigurationPath();

// Fills options, colours and frames from the file at `path`. Without a file (or with one that
// cannot be read) nothing is read and everything keeps its built-in value; returns whether
// the file was read.
bool ReadConfigurationFrom(const std::string& path, ConfigOptions& options, ColorScheme& colors,
                           FrameChars& frames);
// The start-up read into App().options and Console().colors, shared with the toolkit.
bool ReadConfiguration();
// Copies the options the toolkit's windows follow (file dialog dates, the progress bar)
// into their own slice; run whenever the options change.
void ShareToolkitOptions(const ConfigOptions& options);

// Writes one group of keys into the file at `path` (created when missing); false when the
// file could not be written, or exists but could not be read (it is then left alone). The
// settings in memory are not touched either way.
bool WriteConfigGroupTo(const std::string& path, ConfigGroup group, const ConfigOptions& options);
bool WriteConfigGroup(ConfigGroup group);

}  // namespace zelt
