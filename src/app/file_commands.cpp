// Picking tables: the start-up file dialog, F3, Alt+0 and the recent-files list. Paths are
// UTF-8 bytes; lists show them in the screen code page and keep the bytes for opening.
#include "app/file_commands.h"

#include <vector>

#include "app/app_state.h"
#include "app/list_file.h"
#include "app/slots.h"
#include "app/startup.h"
#include "app/user_dir.h"
#include "console/screen.h"
#include "console/screen_text.h"
#include "ui/dialog.h"
#include "ui/file_dialog.h"

namespace zelt {

namespace {

constexpr int kChooseTableHelp = 54;
constexpr int kRecentFilesHelp = 55;
constexpr size_t kRecentFiles = 20;

}  // namespace

std::optional<std::string> ChooseTableAtStart() {
  TakeOverScreen();
  std::optional<std::string> path = FileDialog("*.dbf");
  if (!path) RestoreStartScreen();
  return path;
}

void OpenTableCommand(OpenTable&) {
  if (std::optional<std::string> path = FileDialog("*.dbf")) OpenTableByName(*path);
}

void ChooseTable() {
  AppState& app = App();
  std::vector<std::string> paths;
  for (int i = 0; i <= app.lastSlot; ++i) paths.push_back(app.slots[size_t(i)]->tablePath);
  const int chosen = PickPath(paths, app.currentSlot, kChooseTableHelp);
  if (chosen >= 0) SwitchTable(chosen);
}

void ShowRecentFiles() {
  std::vector<std::string> paths;
  for (std::string& line : ReadListFile(ListFilePath(".lst"))) {
    if (line.empty() || line[0] == ';') continue;
    paths.push_back(std::move(line));
    if (paths.size() == kRecentFiles) break;
  }
  const int chosen = PickPath(paths, 0, kRecentFilesHelp);
  if (chosen >= 0) OpenTableByName(paths[size_t(chosen)]);
}

void InstallDialogServices() {
  DialogHooks().historyPath = UserFilePath("zelt.hst");
  // The edit line holds screen text: the chosen path is shown as the screen can.
  DialogHooks().chooseFile = [](std::string_view pattern) -> std::optional<std::string> {
    std::optional<std::string> path = FileDialog(ScreenToUtf8(pattern));
    if (path) return Utf8ToScreen(*path);
    return std::nullopt;
  };
}

}  // namespace zelt
