// The help system: topics of the help table (a dBase table with a memo field) shown in the
// text viewer for a context number, and the list of all topics (Shift+F1, Help > Contents).
#pragma once

#include <string>

#include "console/keyboard.h"
#include "table/open_table.h"

namespace zelt {

// The context of the help viewer itself and of the topic on using the help.
constexpr int kHelpViewerContext = 200;

// Context 0: the list of topic titles in the order of the ORDER field, from which topics
// are opened until the list is left; any other number: that topic, or nothing when the
// table has none. A missing or empty help table shows nothing. The table is opened for
// reading only and closed again; the screen, the cursor and the program's state (a cell
// being edited, the read-only setting) are as before afterwards. Inside help it does nothing.
void ShowHelp(int context, const IdleRoutine& idle);

// The help table in use: help/ + the HelpFile option ("english.dbf" when absent), looked
// up in the data directories; "" when there is none.
std::string HelpTablePath();

// Makes F1 in every window show its help, unless another help service is installed.
void InstallHelp();

// Shift+F1 and Help > Contents.
void HelpContents(OpenTable& table);

}  // namespace zelt
