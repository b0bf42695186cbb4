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

// The names of the shown toolbars, in order.
std::vector<std::string> shown_toolbar_names(const records::Config& config);
// Drop the saved styles of that name: exactly, or ignoring ASCII case.
void remove_style_by_name(std::vector<records::Style>& styles, std::string_view name);
void drop_style_any_case(std::vector<records::Style>& styles, std::string_view name);

}  // namespace orv::app
