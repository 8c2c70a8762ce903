// Commands reached only from the menu bar: leaving the program at once, the layout and order
// of the view, the table's code page as a choice, the favourites, and the Help menu's boxes.
#pragma once

#include "table/open_table.h"

namespace zelt {

// "Exit": ends the program at once, without a question; a cell edit is dropped.
void ExitCommand(OpenTable& table);
// "Browse" and "Fields": the grid or the form, whichever is asked for.
void GridCommand(OpenTable& table);
void FormCommand(OpenTable& table);
// "Reverse": the rows in the opposite order. A pending edit is written first.
void ReverseCommand(OpenTable& table);
// "Hide deleted records" and "Show selected only", with a pending edit written first while
// the row still shows its record.
void HideDeletedCommand(OpenTable& table);
void ShowSelectedCommand(OpenTable& table);
// Unmarks every marked row.
void ClearSelectionCommand(OpenTable& table);
// "ANSI charset" and "OEM charset": act only when the table's text is in the other page.
void AnsiTextCommand(OpenTable& table);
void OemTextCommand(OpenTable& table);
// "Close": closes the current table while another one is open.
void CloseTableCommand(OpenTable& table);
void RecentFilesCommand(OpenTable& table);

// "Add to favorites": the table's path on top of the favourites file.
void AddToFavourites(OpenTable& table);
// "Organize favorites": the favourites file in the text editor.
void OrganizeFavourites(OpenTable& table);

// "Internet Homepage" and "Email support": where the program comes from and where to write.
void HomepageCommand(OpenTable& table);
void EmailCommand(OpenTable& table);

}  // namespace zelt
