// Start-up and shutdown of the program: the command line, the choice of the table, opening
// it into the first slot; the text-mode messages and exit codes before the screen is taken.
#include "app/zelt_main.h"

#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/command_line.h"
#include "app/export_cli.h"
#include "app/config.h"
#include "app/slots.h"
#include "app/startup.h"
#include "app/user_dir.h"
#include "console/code_page.h"
#include "table/file_io.h"
#include "table/header_repair.h"
#include "table/table_file.h"

namespace zelt {

namespace {

// Without arguments the table is picked in the file dialog. The text-mode build has no
// dialog yet, so starting without arguments ends as leaving the dialog does: code 0.
std::optional<std::string> ChooseTableInDialog() { return std::nullopt; }

// "/cr" with a name that cannot be read runs the structure editor in create mode; without
// the editor that is a cancel, which ends the program with code 0.
bool CreateTableInEditor(std::string& /*name*/) { return false; }

// Never blocks: a named pipe counts as readable here and is refused when it is opened.
bool CanOpenForReading(const std::string& path) {
  FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  return file.valid();
}

}  // namespace

std::string CannotOpenMessage(const std::string& name) {
  std::vector<char> text(name.size() + 32);
  std::snprintf(text.data(), text.size(), "%s: %s...\n", "Cannot open file", name.c_str());
  return text.data();
}

int ZeltMain(int argc, char** argv) {
  AppState& app = App();
  PinUserDirectory();
  ReadConfiguration();
  if (IsCommandLineExport(argc, argv)) return RunCommandLineExport(argc, argv);
  if (app.options.screenCodePage != 0 && !SelectScreenCodePage(app.options.screenCodePage)) {
    // Told once the screen is ours; meanwhile the screen follows the tables.
    app.unknownScreenCodePage = app.options.screenCodePage;
    app.options.screenCodePage = 0;
  }
  std::optional<std::string> name;
  if (argc < 2) {
    name = ChooseTableInDialog();
    if (!name) return 0;
  } else if (IsUsageRequest(argv[1])) {
    std::fputs(UsageText(), stdout);
    return 0;
  } else {
    CommandLineResult parsed = ParseCommandLine(argc, argv, app, CorrectHeaderInBatch);
    if (parsed.batchFinished) return 0;
    name = parsed.tableName;
  }

  if (app.createSwitch && (!name || !CanOpenForReading(*name))) {
    std::string created = name.value_or("");
    if (!CreateTableInEditor(created)) return 0;
    if (!name) name = created;
  }
  if (!name) {
    std::fputs("Filename required...\n", stdout);
    return 0;
  }

  int slot = OpenTableSlot(*name);
  if (slot < 0) {
    std::fputs(CannotOpenMessage(*name).c_str(), stdout);
    return 0;
  }
  app.currentSlot = slot;
  // From here on the screen belongs to the program.
  return RunBrowseSession();
}

}  // namespace zelt
