// The built-in commands: one constant table of their ids, the words shown for
// them on a toolbar, in a menu and as a tooltip, their default shortcut and
// their icons; and the lookups that turn a command id into those texts.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/customize.h"

namespace orv::app {

struct CommandDef {
  std::string_view id;
  std::string_view toolbar_label;  // English; empty: the button shows its icon alone
  std::string_view menu_text;      // English
  std::string_view description;    // English; the tooltip
  std::string_view shortcut;       // as shown; empty: none
  int icon = 0;                    // a kind of the UI's icon set
  int menu_icon = 0;               // the menu bar's icon; -1 none
};

inline constexpr size_t kCommandCount = 63;
extern const std::array<CommandDef, kCommandCount> COMMANDS;

// The row whose id equals `id` byte for byte, or null.
const CommandDef* find_command(std::string_view id);

// Whether this desktop has what the command needs, so that it is offered in
// menus, lists and the palette: the PowerShell rows only where pwsh (or
// powershell) is on PATH; every other command always.
bool command_offered(std::string_view id);

// The command's name for menus, lists and messages: the translated menu text
// of a built-in command, the stored label of a user command, else the id.
std::string command_menu_text(const records::Config& config, std::string_view id);

// The text of an entry of the menu bar, translated; empty for an unknown id.
std::string menu_entry_text(std::string_view id);

// The icon kind the menu bar shows beside an entry, or none.
std::optional<int> menu_icon(std::string_view id);

// The kind of a stored icon name; 17 (more) for a name that isn't one.
int icon_by_name(std::string_view name);

// A toolbar button's tooltip: the translated description, with " (shortcut)"
// when the command has one.
std::string command_tooltip(const CommandDef& def);

// Whether the command's translated menu text holds the (lower-cased) filter.
bool command_matches_filter(std::string_view filter, const CommandDef& command);

// The icon names a user command or a menu button may take, in menu order.
const std::vector<std::string_view>& icon_names();

}  // namespace orv::app
