// The export settings the configuration file remembers ("Export" and the format sections),
// as the export engine takes them.
#pragma once

#include "browse/config_options.h"
#include "export/export_engine.h"

namespace zelt {

ExportSettings ExportSettingsFromOptions(const ConfigOptions& options);

}  // namespace zelt
