// The read-only toggle, the hex pane toggle and the About box.
#include "app/small_commands.h"

#include <string>

#include "app/app_state.h"
#include "app/version.h"
#include "browse/commit_edit.h"
#include "browse/layout.h"
#include "browse/redraw_flags.h"
#include "console/screen.h"
#include "ui/dialog.h"

namespace zelt {

void ToggleReadOnly(OpenTable& table) {
  AppState& app = App();
  if (app.editMode) {
    LeaveEditMode(table, true);
    app.redrawFlags |= kRedrawRows;
  }
  // "/ro" sets the option at start; turning read-only off ends both. Tables whose files are
  // open for reading only stay unchangeable.
  const bool readOnly = !ReadOnlyRun();
  app.options.readOnly = readOnly ? 1 : 0;
  if (!readOnly) app.readOnlySwitch = 0;
}

void ToggleHexPanel(OpenTable& table) {
  if (!CommitEdit(table, false)) return;
  AppState& app = App();
  app.hexPaneRows = app.hexPaneRows == 0 ? 4 : 0;
  if (app.hexPaneRows && table.currentRow - table.topRow > Console().rows - 9) table.topRow += 4;
  app.redrawFlags |= kRedrawFrame;
}

void ShowAbout() {
  DialogTemplate t = DialogBox(13, 6, 66, 19, kAboutDialog, "About");
  t.decorations = {{0, 8, -1, 8, "ZELT for DOS"},
                   {0, 9, -1, 9, "version " ZELT_VERSION},
                   {14, 13, 65, 13, ""},
                   {14, 16, 65, 16, ""}};
  t.controls = {ButtonControl(32, 18, "OK", 1, 0)};
  PrepareDialog(t);
  RunDialog(t);
  ReleaseDialog(t);
}

}  // namespace zelt
