// Edits of the user's customization as the toolbar editor, the window's
// toolbars and the user-command editor make them: pure functions on the
// stored record, and the rows its lists show.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/customize.h"
#include "records/session.h"

namespace orv::app {

// One row of a list of the toolbar editor or of the user's commands.
struct ListRow {
  std::string label;
  std::string detail;
  int kind = 0;  // 0 button, 1 menu button, 2 separator, 3 room
  int icon = 0;
  bool operator==(const ListRow&) const = default;
};

// The row of a toolbar item; a button of an unknown command shows its id.
ListRow toolbar_item_row(const records::Config& config, const records::Item& item);
// The row of one of the user's commands: detail the built-in command's
// name, or the program's file name.
ListRow user_command_row(const records::Config& config, const records::UserCommand& command);

// The command list of the toolbar editor: the built-in commands whose
// translated menu text holds the lower-cased search, then the user's whose
// label does (detail "yours"). `ids` gets the command id of every row.
std::vector<ListRow> command_list_rows(const records::Config& config, std::string_view search,
                                       std::vector<std::string>& ids);

// Inserts after `after` (at the end when it is negative or past the end);
// returns where the item went.
size_t insert_toolbar_item(records::Toolbar& toolbar, int after, records::Item item);
// Moves the item one place earlier (step -1) or later (+1); returns its
// place afterwards (the same when it could not move, -1 for no item).
int move_toolbar_item(records::Toolbar& toolbar, int position, int step);

// What a drag carries: a command from the list, or an item of a toolbar as
// it was when the drag started (stored positions).
struct DragSource {
  std::string command;  // a command id; empty: a toolbar item
  size_t toolbar = 0;
  size_t position = 0;
  std::string toolbar_id;
  records::Item item;
  bool from_editor = false;  // the editor's own item list, not a toolbar of the window
};
// Where it was released: a toolbar (none: off the toolbars), the stored
// position before which it goes (none: the end), or the menu button there.
struct DropPlace {
  std::optional<size_t> toolbar;
  std::optional<size_t> position;
  bool into_menu = false;
};
// Carries out a drop; Ctrl makes a move a copy and keeps a button dragged
// off the toolbars. A source whose toolbar or item changed since the drag
// started changes nothing. Returns whether the customization changed.
bool drop_on_toolbar(records::Config& config, const DragSource& source, const DropPlace& place, bool ctrl);

// Drops the user command of that id (without "user:"), its buttons, its
// entries in menu buttons, its hotkeys and its file-type menu entries.
void drop_user_command(records::Config& config, std::string_view id);

// Drops the saved styles of exactly that name.
void remove_style_by_name(std::vector<records::Style>& styles, std::string_view name);

// ---- Hotkeys ---------------------------------------------------------------

// The scope's text: "In the file list", "In the folder tree", "In the picture
// viewer", "Anywhere on the desktop" (translated).
std::string hotkey_scope_text(records::HotkeyScope scope);
// The keys of the user's hotkeys of a command, in stored order.
std::vector<std::string> keys_of_command(const records::Config& config, std::string_view command);
// Takes out the hotkeys with exactly these keys in the scope.
void drop_hotkey(records::Config& config, std::string_view keys, records::HotkeyScope scope);
// A command's keys as its row shows them: its shortcut (a built-in one),
// then its hotkeys' keys.
std::vector<std::string> shortcut_parts(const records::Config& config, std::string_view command);
// The command list of the Hotkeys page: the built-in commands whose
// translated menu text holds the lower-cased filter, then the user's whose
// label does ("user:" ids); detail the keys joined by ", ". `ids` gets the
// command of every row.
std::vector<ListRow> hotkey_rows(const records::Config& config, std::string_view filter,
                                 std::vector<std::string>& ids);
// The keys list of a command: one row per hotkey, the keys and the scope's text.
std::vector<ListRow> hotkey_key_rows(const records::Config& config, std::string_view command);

// ---- File types -------------------------------------------------------------

// The names of the groups that list the extension, in order.
std::vector<std::string> groups_with_extension(const std::vector<records::TypeGroup>& groups, std::string_view ext);
// The groups-and-types list: the groups whose name holds the search, then at
// most `limit` of the types whose extension or name holds it (extensions
// sorted, names parallel to them). The search is trimmed, loses leading dots
// and is lower-cased. `keys` gets each row's key ("group:" + name, or "." +
// extension); `matching` the number of types that match.
struct TypeList {
  std::vector<ListRow> rows;
  std::vector<std::string> keys;
  size_t matching = 0;
};
TypeList type_rows(const std::vector<records::TypeGroup>& groups, const std::vector<std::string>& extensions,
                   const std::vector<std::string>& names, std::string_view search, size_t limit = 400);
// The search as the type list compares it.
std::string type_search_text(std::string_view search);
// The menu entries of a group's or type's key, in stored order.
std::vector<ListRow> type_menu_rows(const records::Config& config, std::string_view key);
// Positions in type_menus of the entries of that key.
std::vector<size_t> type_menu_positions(const records::Config& config, std::string_view key);
// Takes out the menu entries of the key.
void drop_group_type_menus(records::Config& config, std::string_view key);
// Takes out the group of that name (the groups become the user's) with its menu entries.
void drop_type_group(records::Config& config, std::string_view name);

}  // namespace orv::app
