// The menu bar's engine: the bar on row 0, the pull-downs as pick lists built once from the
// menu tables, the item states set before each opens, moving between menus, and the command
// or favourite chosen.
#include "app/menu_bar.h"

#include <cstring>

#include "app/app_state.h"
#include "app/list_file.h"
#include "app/slots.h"
#include "browse/status_line.h"
#include "console/screen.h"

namespace zelt {

const char* const kMenuTitles[kMenuCount] = {" File ", " View ", " Edit ", " Commands ",
                                             " Tools ", " Favorites ", " Help "};

int MenuTitleColumn(int menu) {
  int column = 0;
  for (int i = 0; i < menu; ++i) column += static_cast<int>(std::strlen(kMenuTitles[i]));
  return column;
}

PickListSpec& MenuSpec(const MenuTable& menu) {
  auto [at, fresh] = App().menuSpecs.try_emplace(&menu);
  PickListSpec& shape = at->second;
  if (fresh) {
    shape.left = menu.left;
    shape.top = menu.top;
    for (const MenuRow& row : menu.rows) {
      MenuItem item{row.label, 0, 0, row.command, nullptr};
      if (row.submenu) item.submenu = &MenuSpec(*row.submenu);
      shape.items.push_back(std::move(item));
    }
  }
  return shape;
}

namespace {

// A row without a command is disabled but still shows its check mark.
int RowFlags(const MenuRow& row, const OpenTable& table) {
  if (row.label[0] == '-') return kItemDisabled;
  const int flags = row.state ? row.state(table) : 0;
  return (!row.command && !row.submenu) ? flags | kItemDisabled : flags;
}

// The Favorites menu: its fixed rows and, when there are favourites, a separator and one
// literal item per favourite, at most 96 of them.
constexpr size_t kMaxFavorites = 96;

void ListFavorites(PickListSpec& shape, const MenuTable& menu) {
  shape.items.resize(menu.rows.size());
  std::vector<std::string> paths = FavoritePaths();
  if (paths.empty()) return;
  if (paths.size() > kMaxFavorites) paths.resize(kMaxFavorites);
  shape.items.push_back(MenuItem{"-", 0, kItemDisabled, nullptr, nullptr});
  for (std::string& path : paths) shape.items.push_back(MenuItem::Literal(std::move(path)));
}

void DrawBar(int current) {
  const ColorScheme& colors = Console().colors;
  for (int i = 0; i < kMenuCount; ++i)
    PutText(MenuTitleColumn(i), 0, kMenuTitles[i], i == current ? colors.MenuSelected : colors.MenuText);
}

// Row 0 goes back to the status line.
void RestoreStatusLine() {
  FillSpaces(0, 0, Console().columns, Console().colors.Status1);
  if (CurrentTable()) {
    DrawTitle();
    DrawCounters();
  }
}

}  // namespace

void UpdateMenuStates(const MenuTable& menu, const OpenTable& table) {
  PickListSpec& shape = MenuSpec(menu);
  for (size_t i = 0; i < menu.rows.size(); ++i) {
    const MenuRow& row = menu.rows[i];
    shape.items[i].flags = RowFlags(row, table);
    if (row.submenu) UpdateMenuStates(*row.submenu, table);
  }
}

std::vector<std::string> FavoritePaths() {
  std::vector<std::string> paths;
  for (std::string& line : ReadListFile(ListFilePath(".fvr")))
    if (!line.empty() && line[0] != ';') paths.push_back(std::move(line));
  return paths;
}

void OpenMenuBar(OpenTable& table, int menu) {
  AppState& app = App();
  if (menu >= 0 && menu < kMenuCount) app.currentMenu = menu;
  ChosenHandler() = nullptr;
  int result = kPickCancel;
  for (;;) {
    const int current = app.currentMenu;
    DrawBar(current);
    const MenuTable& items = MenuTableOf(current);
    PickListSpec& shape = MenuSpec(items);
    shape.left = MenuTitleColumn(current);
    UpdateMenuStates(items, table);
    if (current == kFavoritesMenu) ListFavorites(shape, items);
    result = PickList(shape, kMenuHelpBase + current);
    if (result == kPickLeft) {
      app.currentMenu = (current + kMenuCount - 1) % kMenuCount;
    } else if (result == kPickRight) {
      app.currentMenu = (current + 1) % kMenuCount;
    } else {
      break;
    }
  }
  RestoreStatusLine();
  if (MenuHandler command = ChosenHandler()) {
    ChosenHandler() = nullptr;
    command(table);
    return;
  }
  // A favourite: its item is the path as written in the favourites file, shown literally,
  // so every character of it (an "&" too) reaches the opening.
  PickListSpec& favorites = MenuSpec(MenuTableOf(kFavoritesMenu));
  if (app.currentMenu == kFavoritesMenu && result >= kFirstFavorite &&
      static_cast<size_t>(result) < favorites.items.size() && (favorites.items[size_t(result)].flags & kItemLiteral))
    OpenTableByName(favorites.items[size_t(result)].text);
}

}  // namespace zelt
