// The user's customization: toolbars, own commands, hotkeys, file-type
// groups and the file-type entries of the item menu; stored as one record.
#pragma once
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "records/codec.h"

namespace orv::records {

// A button that runs a command; `label` replaces the command's own.
struct Button {
  std::string command;
  std::optional<std::string> label;
  bool operator==(const Button&) const = default;
};
// A button that opens a menu of commands.
struct Menu {
  std::string label;
  std::string icon;
  std::vector<std::string> commands;
  bool operator==(const Menu&) const = default;
};
struct Separator {
  bool operator==(const Separator&) const = default;
};
struct Space {
  bool operator==(const Space&) const = default;
};
using Item = std::variant<Button, Menu, Separator, Space>;

struct Toolbar {
  std::string id;  // "main" for the default main toolbar
  std::string name;
  bool shown = false;
  std::vector<Item> items;
  bool operator==(const Toolbar&) const = default;
};

// Runs the built-in command of that id.
struct Builtin {
  std::string command;
  bool operator==(const Builtin&) const = default;
};
// Starts a program; "{files}", "{file}", "{folder}" and "{other}" in `args`
// are filled in when the command runs (fill_command_args).
struct Run {
  std::string program;
  std::string args;
  bool operator==(const Run&) const = default;
};
using Action = std::variant<Builtin, Run>;

struct UserCommand {
  std::string id;  // named elsewhere as "user:" + id
  std::string label;
  std::string icon;
  std::string tooltip;
  Action action;
  bool operator==(const UserCommand&) const = default;
};

enum class HotkeyScope : uint8_t { Window = 0, Tree, Viewer, Global };

struct Hotkey {
  std::string keys;     // "Ctrl+Alt+K", as key_text forms it
  std::string command;  // a built-in id or "user:" + id
  HotkeyScope scope = HotkeyScope::Window;
  bool operator==(const Hotkey&) const = default;
};

struct TypeGroup {
  std::string name;
  std::vector<std::string> exts;  // lower case, without dots
  bool operator==(const TypeGroup&) const = default;
};

struct TypeMenu {
  std::string applies;  // "group:" + group name, or "." + extension
  std::string label;
  std::string command;
  bool operator==(const TypeMenu&) const = default;
};

struct Config {
  std::vector<Toolbar> toolbars;
  std::vector<UserCommand> commands;
  std::vector<Hotkey> hotkeys;
  std::optional<std::vector<TypeGroup>> groups;  // none: the built-in groups
  std::vector<TypeMenu> type_menus;
  uint32_t upgraded = 0;  // one-time toolbar upgrades applied (3: all)
  bool operator==(const Config&) const = default;
};

template <>
struct Codec<Item> {
  static void write(std::string& out, const Item& v);
  static bool read(JsonReader& r, Item& v);
};
template <>
struct Codec<Action> {
  static void write(std::string& out, const Action& v);
  static bool read(JsonReader& r, Action& v);
};
template <>
struct EnumNames<HotkeyScope> {
  static constexpr std::array<std::string_view, 4> names = {"Window", "Tree", "Viewer", "Global"};
};

template <>
struct Record<Button> {
  static constexpr auto fields = std::tuple{field("command", &Button::command, Missing::Required),
                                            field("label", &Button::label, Missing::ObjectDefault)};
};
template <>
struct Record<Menu> {
  static constexpr auto fields = std::tuple{field("label", &Menu::label, Missing::Required),
                                            field("icon", &Menu::icon, Missing::Required),
                                            field("commands", &Menu::commands, Missing::Required)};
};
template <>
struct Record<Run> {
  static constexpr auto fields = std::tuple{field("program", &Run::program, Missing::Required),
                                            field("args", &Run::args, Missing::Required)};
};
template <>
struct Record<Toolbar> {
  static constexpr auto fields = std::tuple{
      field("id", &Toolbar::id, Missing::Required), field("name", &Toolbar::name, Missing::Required),
      field("shown", &Toolbar::shown, Missing::Required), field("items", &Toolbar::items, Missing::Required)};
};
template <>
struct Record<UserCommand> {
  static constexpr auto fields = std::tuple{
      field("id", &UserCommand::id, Missing::Required),       field("label", &UserCommand::label, Missing::Required),
      field("icon", &UserCommand::icon, Missing::Required),   field("tooltip", &UserCommand::tooltip, Missing::Required),
      field("action", &UserCommand::action, Missing::Required)};
};
template <>
struct Record<Hotkey> {
  static constexpr auto fields = std::tuple{field("keys", &Hotkey::keys, Missing::Required),
                                            field("command", &Hotkey::command, Missing::Required),
                                            field("scope", &Hotkey::scope, Missing::Required)};
};
template <>
struct Record<TypeGroup> {
  static constexpr auto fields = std::tuple{field("name", &TypeGroup::name, Missing::Required),
                                            field("exts", &TypeGroup::exts, Missing::Required)};
};
template <>
struct Record<TypeMenu> {
  static constexpr auto fields = std::tuple{field("applies", &TypeMenu::applies, Missing::Required),
                                            field("label", &TypeMenu::label, Missing::Required),
                                            field("command", &TypeMenu::command, Missing::Required)};
};
template <>
struct Record<Config> {
  static constexpr auto fields = std::tuple{
      field("toolbars", &Config::toolbars), field("commands", &Config::commands),
      field("hotkeys", &Config::hotkeys),   field("groups", &Config::groups),
      field("type_menus", &Config::type_menus), field("upgraded", &Config::upgraded)};
};

ReadResult<Config> deserialize_config(std::string_view text);

// ---- What the command layer does with these records ----------------------

// Applies the one-time toolbar upgrades above `upgraded`; `upgraded` becomes 3.
void upgrade_customization(Config& c);

// The user command of a "user:<id>" command id, or none.
std::optional<UserCommand> find_user_command(const Config& c, std::string_view command_id);

// The command of the first hotkey of `scope` whose keys equal `keys`.
std::optional<std::string> find_hotkey_command(const Config& c, std::string_view keys, HotkeyScope scope);

// The user's groups, or the six built-in ones with names in the UI language.
std::vector<TypeGroup> default_type_groups(const Config& c);

// The language-independent key of a built-in group ("Archives") named `name`
// in any offered language, or none.
std::optional<std::string_view> builtin_type_group_key(std::string_view name);

// Whether a type menu entry applies to every chosen path. A built-in group
// named in another language than the current one still matches.
bool type_menu_applies(std::string_view applies, const std::vector<std::string>& paths, const Config& c);

// The arguments of a Run command: the argument text is split into words
// first (blanks separate, double quotes group, \" is a quotation mark), then
// the placeholders of each word are filled. A word that is exactly "{files}"
// becomes one argument per path; elsewhere "{files}" gives the paths joined
// by blanks. Filled-in paths never split or add arguments.
std::vector<std::string> fill_command_args(std::string_view args, const std::vector<std::string>& paths,
                                           std::string_view folder, std::optional<std::string_view> other);

}  // namespace orv::records
