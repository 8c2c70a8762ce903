// The menu bar: seven pull-down menus on the top row, opened with F9 or Alt plus a letter.
// Each menu is a table of rows (src/app/menu_items.cpp); a row names its label, its command,
// the state of its item and its submenu. A row without a command (and without a submenu)
// is shown disabled, so a command that is not part of the program yet is never offered.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "table/open_table.h"
#include "ui/pick_list.h"

namespace zelt {

// The flags of an item (kItemDisabled, kItemChecked) for the current table, computed each
// time its menu opens.
using MenuState = int (*)(const OpenTable& table);

struct MenuRow;

// A pull-down or a submenu: where it opens and its rows.
struct MenuTable {
  int left = 0;  // for the bar's menus the column of the title, set when the menu opens
  int top = 1;
  std::span<const MenuRow> rows;
};

struct MenuRow {
  const char* label;               // "&" before the hot letter; "-" a separator
  MenuHandler command = nullptr;   // none: the item is disabled
  MenuState state = nullptr;       // none: always enabled
  const MenuTable* submenu = nullptr;
};

constexpr int kMenuCount = 7;
enum MenuIndex : int { kFileMenu, kViewMenu, kEditMenu, kCommandsMenu, kToolsMenu, kFavoritesMenu, kHelpMenu };
// Help topic of a pull-down: this plus its index.
constexpr int kMenuHelpBase = 60;
// The favourites follow "Add", "Organize" and a separator in their menu.
constexpr int kFirstFavorite = 3;

// The bar's titles, in bar order, and the table of each menu.
extern const char* const kMenuTitles[kMenuCount];
const MenuTable& MenuTableOf(int menu);
// The screen column of a menu's title.
int MenuTitleColumn(int menu);

// The persistent list of a menu table (its current item outlives the bar).
PickListSpec& MenuSpec(const MenuTable& menu);
// Sets the flags of every item of a menu table and of its submenus from the table's state.
void UpdateMenuStates(const MenuTable& menu, const OpenTable& table);

// Opens the bar on a menu (0-6), or on the menu shown last (-1). Returns when a command has
// run or the bar was left.
void OpenMenuBar(OpenTable& table, int menu);

// The favourites as the Favorites menu lists them: the lines of the favourites file, without
// empty lines and comments (";").
std::vector<std::string> FavoritePaths();

}  // namespace zelt
