// Start-up and shutdown of the program: the command line, the choice of the table, opening
// it into the first slot; the text-mode messages and exit codes before the screen is taken.
#include "app/zelt_main.h"

#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/batch_repair.h"
#include "app/command_line.h"
#include "app/export_cli.h"
#include "app/config.h"
#include "app/file_commands.h"
#include "app/help.h"
#include "app/slots.h"
#include "app/startup.h"
#include "app/structure_editor.h"
#include "app/user_dir.h"
#include "console/code_page.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "expr/expression_hooks.h"
#include "table/file_io.h"
#include "table/header_repair.h"
#include "table/table_file.h"

namespace zelt {

namespace {

// "/cr" with a name that cannot be read runs the structure editor in create mode, with the
// screen taken over; a cancel gives the screen back and ends the program with code 0.
bool CreateTableInEditor(std::string& name) {
  TakeOverScreen();
  if (StructureEditor(nullptr, &name, "Create")) return true;
  RestoreStartScreen();
  return false;
}

// Never blocks: a named pipe counts as readable here and is refused when it is opened.
bool CanOpenForReading(const std::string& path) {
  FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  return file.valid();
}

// Without a terminal nothing can be shown or typed: the program says so instead of writing
// escape sequences into a file or a pipe.
int NoTerminal() {
  std::fputs("ZELT needs a terminal on standard input and output\n", stderr);
  return 1;
}

}  // namespace

std::string CannotOpenMessage(const std::string& name) {
  std::vector<char> text(name.size() + 32);
  std::snprintf(text.data(), text.size(), "%s: %s...\n", "Cannot open file", name.c_str());
  return text.data();
}

int ZeltMain(int argc, char** argv) {
  AppState& app = App();
  IgnoreFileSizeSignal();
  InstallExpressionHooks();
  PinUserDirectory();
  ReadConfiguration();
  InstallDialogServices();
  InstallHelp();
  if (IsCommandLineExport(argc, argv)) return RunCommandLineExport(argc, argv);
  if (app.options.screenCodePage != 0 && !SelectScreenCodePage(app.options.screenCodePage)) {
    // Told once the screen is ours; meanwhile the screen follows the tables.
    app.unknownScreenCodePage = app.options.screenCodePage;
    app.options.screenCodePage = 0;
  }
  SetEscapeDelay(app.options.escapeDelay);
  std::vector<std::string> names;
  if (argc < 2) {
    if (!ScreenAvailable()) return NoTerminal();
    std::optional<std::string> chosen = ChooseTableAtStart();
    if (!chosen) return 0;  // the dialog was left: the screen is back
    names.push_back(*chosen);
  } else if (IsUsageRequest(argv[1])) {
    std::fputs(UsageText(), stdout);
    return 0;
  } else {
    CommandLineResult parsed = ParseCommandLine(argc, argv, app, CorrectHeaderReportingRefusals);
    if (!parsed.unknownSwitch.empty()) {
      std::fprintf(stderr, "zelt: unknown switch '%s' (a name that begins with - or / goes after --)\n",
                   parsed.unknownSwitch.c_str());
      std::fputs(UsageText(), stderr);
      return kExitUsage;
    }
    if (parsed.batchFinished) return parsed.exitCode;
    names = parsed.tableNames;
  }

  if (app.createSwitch && (names.empty() || !CanOpenForReading(names.front()))) {
    std::string created = names.empty() ? "" : names.front();
    if (!ScreenAvailable()) return NoTerminal();
    if (!CreateTableInEditor(created)) return 0;
    if (names.empty()) names.push_back(created);
    else names.front() = created;
  }
  if (names.empty()) {
    std::fputs("Filename required...\n", stdout);
    return 0;
  }

  // A name that is no table still gets its text message; a table is shown on the screen,
  // which needs a terminal (checked before any table joins the recent files).
  if (!ScreenAvailable()) {
    for (const std::string& name : names)
      if (OpenTableFile(name, true)) return NoTerminal();
  }
  // Each table into its own slot, as far as the slots go; the first that opens is current.
  int first = -1;
  for (const std::string& name : names) {
    OpenError error;
    int slot = OpenTableSlot(name, &error);
    if (slot >= 0) {
      if (first < 0) first = slot;
      continue;
    }
    // After the file dialog the screen is the program's: the message goes to the terminal
    // the user gets back.
    if (!Console().userScreen.empty()) RestoreStartScreen();
    std::fputs(CannotOpenMessage(name).c_str(), stdout);
    std::fflush(stdout);
    std::string reason = slot == -2 ? "every table slot is in use" : OpenErrorText(error);
    std::fprintf(stderr, "zelt: %s: %s\n", name.c_str(), reason.c_str());
  }
  // A run that opened nothing failed, and says so in its exit code.
  if (first < 0) return kExitTableFailed;
  app.currentSlot = first;
  // From here on the screen belongs to the program.
  return RunBrowseSession();
}

}  // namespace zelt
