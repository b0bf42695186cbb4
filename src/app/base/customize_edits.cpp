#include "app/base/customize_edits.h"

#include <algorithm>

#include "app/base/command_table.h"
#include "core/unicode.h"
#include "i18n/keys.h"
#include "i18n/translate.h"

namespace orv::app {
namespace {

std::string file_name_of(std::string_view program) {
  const size_t cut = program.find_last_of("\\/");
  return std::string(cut == std::string_view::npos ? program : program.substr(cut + 1));
}

}  // namespace

ListRow toolbar_item_row(const records::Config& config, const records::Item& item) {
  ListRow row;
  if (std::holds_alternative<records::Separator>(item)) {
    row.label = std::string(i18n::tr("Separator"));
    row.kind = 2;
  } else if (std::holds_alternative<records::Space>(item)) {
    row.label = std::string(i18n::tr("Room"));
    row.kind = 3;
  } else if (const auto* menu = std::get_if<records::Menu>(&item)) {
    row.label = i18n::fill_placeholders(i18n::tr("Menu: {0}"), {menu->label});
    row.detail = i18n::fill_placeholders(
        i18n::translate_plural("", "{n} command", "{n} commands", int64_t(menu->commands.size())), {},
        int64_t(menu->commands.size()));
    row.kind = 1;
    row.icon = icon_by_name(menu->icon);
  } else if (const auto* button = std::get_if<records::Button>(&item)) {
    row.label = command_menu_text(config, button->command);
    if (button->label) row.detail = i18n::fill_placeholders(i18n::tr("shows “{0}”"), {*button->label});
    if (const CommandDef* def = find_command(button->command))
      row.icon = def->icon;
    else if (auto user = records::find_user_command(config, button->command))
      row.icon = icon_by_name(user->icon);
  }
  return row;
}

ListRow user_command_row(const records::Config& config, const records::UserCommand& command) {
  ListRow row;
  row.label = command.label;
  if (const auto* builtin = std::get_if<records::Builtin>(&command.action))
    row.detail = command_menu_text(config, builtin->command);
  else
    row.detail = file_name_of(std::get<records::Run>(command.action).program);
  row.icon = icon_by_name(command.icon);
  return row;
}

std::vector<ListRow> command_list_rows(const records::Config& config, std::string_view search,
                                       std::vector<std::string>& ids) {
  const std::string filter = core::to_lower_full(search);
  std::vector<ListRow> rows;
  ids.clear();
  for (const CommandDef& def : COMMANDS) {
    if (!command_offered(def.id) || (!filter.empty() && !command_matches_filter(filter, def))) continue;
    rows.push_back({std::string(i18n::tr(def.menu_text)), i18n::shown_keys(def.shortcut), 0, def.icon});
    ids.emplace_back(def.id);
  }
  for (const records::UserCommand& user : config.commands) {
    if (!filter.empty() && core::to_lower_full(user.label).find(filter) == std::string::npos) continue;
    rows.push_back({user.label, std::string(i18n::tr("yours")), 0, icon_by_name(user.icon)});
    ids.push_back("user:" + user.id);
  }
  return rows;
}

size_t insert_toolbar_item(records::Toolbar& toolbar, int after, records::Item item) {
  size_t at = after < 0 || size_t(after) + 1 > toolbar.items.size() ? toolbar.items.size() : size_t(after) + 1;
  toolbar.items.insert(toolbar.items.begin() + long(at), std::move(item));
  return at;
}

int move_toolbar_item(records::Toolbar& toolbar, int position, int step) {
  if (position < 0 || size_t(position) >= toolbar.items.size()) return -1;
  const int to = position + step;
  if (to < 0 || size_t(to) >= toolbar.items.size()) return position;
  std::swap(toolbar.items[size_t(position)], toolbar.items[size_t(to)]);
  return to;
}

bool drop_on_toolbar(records::Config& config, const DragSource& source, const DropPlace& place, bool ctrl) {
  const bool from_toolbar = source.command.empty();
  records::Item item;
  if (from_toolbar) {
    if (source.toolbar >= config.toolbars.size()) return false;
    const records::Toolbar& bar = config.toolbars[source.toolbar];
    if (bar.id != source.toolbar_id || source.position >= bar.items.size() || bar.items[source.position] != source.item)
      return false;
    item = source.item;
  } else {
    item = records::Button{source.command, std::nullopt};
  }
  const bool move = from_toolbar && !ctrl;
  if (place.toolbar && *place.toolbar >= config.toolbars.size()) return false;
  if (!place.toolbar) {
    // Off the toolbars: a button dragged off a toolbar of the window goes.
    if (!move || source.from_editor) return false;
    auto& items = config.toolbars[source.toolbar].items;
    items.erase(items.begin() + long(source.position));
    return true;
  }
  records::Toolbar& target = config.toolbars[*place.toolbar];
  if (place.into_menu && place.position && *place.position < target.items.size()) {
    auto* menu = std::get_if<records::Menu>(&target.items[*place.position]);
    const auto* button = std::get_if<records::Button>(&item);
    if (menu && button) {
      bool changed = false;
      if (std::find(menu->commands.begin(), menu->commands.end(), button->command) == menu->commands.end()) {
        menu->commands.push_back(button->command);
        changed = true;
      }
      if (move) {
        auto& items = config.toolbars[source.toolbar].items;
        items.erase(items.begin() + long(source.position));
        changed = true;
      }
      return changed;
    }
  }
  std::optional<size_t> slot = place.position;
  if (move) {
    auto& items = config.toolbars[source.toolbar].items;
    if (source.toolbar == *place.toolbar && slot) {
      // Dropped on its own place or the gap right after it: nothing moves.
      if (*slot == source.position || *slot == source.position + 1) return false;
      if (source.position < *slot) --*slot;
    }
    items.erase(items.begin() + long(source.position));
  }
  auto& items = target.items;
  const size_t at = slot && *slot <= items.size() ? *slot : items.size();
  items.insert(items.begin() + long(at), std::move(item));
  return true;
}

void drop_user_command(records::Config& config, std::string_view id) {
  const std::string command = "user:" + std::string(id);
  std::erase_if(config.commands, [&](const records::UserCommand& c) { return c.id == id; });
  for (records::Toolbar& bar : config.toolbars) {
    std::erase_if(bar.items, [&](const records::Item& item) {
      const auto* b = std::get_if<records::Button>(&item);
      return b && b->command == command;
    });
    for (records::Item& item : bar.items)
      if (auto* menu = std::get_if<records::Menu>(&item)) std::erase(menu->commands, command);
  }
  std::erase_if(config.hotkeys, [&](const records::Hotkey& h) { return h.command == command; });
  std::erase_if(config.type_menus, [&](const records::TypeMenu& m) { return m.command == command; });
}

void remove_style_by_name(std::vector<records::Style>& styles, std::string_view name) {
  std::erase_if(styles, [&](const records::Style& s) { return s.name == name; });
}

std::string hotkey_scope_text(records::HotkeyScope scope) {
  switch (scope) {
    case records::HotkeyScope::Window: return std::string(i18n::tr("In the file list"));
    case records::HotkeyScope::Tree: return std::string(i18n::tr("In the folder tree"));
    case records::HotkeyScope::Viewer: return std::string(i18n::tr("In the picture viewer"));
    case records::HotkeyScope::Global: return std::string(i18n::tr("Anywhere on the desktop"));
  }
  return {};
}

std::vector<std::string> keys_of_command(const records::Config& config, std::string_view command) {
  std::vector<std::string> out;
  for (const records::Hotkey& h : config.hotkeys)
    if (h.command == command) out.push_back(h.keys);
  return out;
}

void drop_hotkey(records::Config& config, std::string_view keys, records::HotkeyScope scope) {
  std::erase_if(config.hotkeys, [&](const records::Hotkey& h) { return h.keys == keys && h.scope == scope; });
}

std::vector<std::string> shortcut_parts(const records::Config& config, std::string_view command) {
  std::vector<std::string> out;
  if (const CommandDef* def = find_command(command); def && !def->shortcut.empty())
    out.push_back(std::string(def->shortcut));
  for (std::string& k : keys_of_command(config, command)) out.push_back(std::move(k));
  return out;
}

namespace {
std::string joined(const std::vector<std::string>& parts, std::string_view by) {
  std::string out;
  for (const std::string& p : parts) {
    if (!out.empty()) out += by;
    out += p;
  }
  return out;
}
}  // namespace

std::vector<ListRow> hotkey_rows(const records::Config& config, std::string_view filter,
                                 std::vector<std::string>& ids) {
  const std::string f = core::to_lower_full(filter);
  std::vector<ListRow> rows;
  ids.clear();
  for (const CommandDef& def : COMMANDS) {
    if (!command_offered(def.id) || (!f.empty() && !command_matches_filter(f, def))) continue;
    std::vector<std::string> keys = shortcut_parts(config, def.id);
    for (std::string& k : keys) k = i18n::shown_keys(k);
    rows.push_back({std::string(i18n::tr(def.menu_text)), joined(keys, ", "), 0, def.icon});
    ids.push_back(std::string(def.id));
  }
  for (const records::UserCommand& c : config.commands) {
    if (!f.empty() && core::to_lower_full(c.label).find(f) == std::string::npos) continue;
    const std::string id = "user:" + c.id;
    rows.push_back({c.label, joined(keys_of_command(config, id), ", "), 0, icon_by_name(c.icon)});
    ids.push_back(id);
  }
  return rows;
}

std::vector<ListRow> hotkey_key_rows(const records::Config& config, std::string_view command) {
  std::vector<ListRow> rows;
  for (const records::Hotkey& h : config.hotkeys)
    if (h.command == command)
      rows.push_back({i18n::shown_keys(h.keys), hotkey_scope_text(h.scope), 4, icon_by_name("grid")});
  return rows;
}

std::vector<std::string> groups_with_extension(const std::vector<records::TypeGroup>& groups, std::string_view ext) {
  std::vector<std::string> out;
  for (const records::TypeGroup& g : groups)
    if (std::find(g.exts.begin(), g.exts.end(), ext) != g.exts.end()) out.push_back(g.name);
  return out;
}

std::string type_search_text(std::string_view search) {
  std::string_view t = core::trim_white(search);
  while (!t.empty() && t.front() == '.') t.remove_prefix(1);
  return core::to_lower_full(t);
}

TypeList type_rows(const std::vector<records::TypeGroup>& groups, const std::vector<std::string>& extensions,
                   const std::vector<std::string>& names, std::string_view search, size_t limit) {
  const std::string f = type_search_text(search);
  TypeList out;
  const int grid = icon_by_name("grid"), more = icon_by_name("more");
  for (const records::TypeGroup& g : groups) {
    if (!f.empty() && core::to_lower_full(g.name).find(f) == std::string::npos) continue;
    const auto n = int64_t(g.exts.size());
    out.rows.push_back({i18n::fill_placeholders(i18n::translate("", "{0} (group)"), {g.name}),
                        i18n::fill_placeholders(i18n::translate_plural("", "{n} type", "{n} types", n), {}, n), 4,
                        grid});
    out.keys.push_back("group:" + g.name);
  }
  for (size_t i = 0; i < extensions.size(); ++i) {
    const std::string& ext = extensions[i];
    const std::string& name = i < names.size() ? names[i] : std::string();
    if (!f.empty() && ext.find(f) == std::string::npos && core::to_lower_full(name).find(f) == std::string::npos)
      continue;
    if (++out.matching > limit) continue;
    std::string detail = name;
    if (const auto in = groups_with_extension(groups, ext); !in.empty()) detail += " · " + joined(in, ", ");
    out.rows.push_back({"." + ext, std::move(detail), 0, more});
    out.keys.push_back("." + ext);
  }
  return out;
}

std::vector<size_t> type_menu_positions(const records::Config& config, std::string_view key) {
  std::vector<size_t> out;
  for (size_t i = 0; i < config.type_menus.size(); ++i)
    if (config.type_menus[i].applies == key) out.push_back(i);
  return out;
}

std::vector<ListRow> type_menu_rows(const records::Config& config, std::string_view key) {
  std::vector<ListRow> rows;
  const int chevron = icon_by_name("chevron-right");
  for (size_t i : type_menu_positions(config, key)) {
    const records::TypeMenu& m = config.type_menus[i];
    rows.push_back({m.label, command_menu_text(config, m.command), 4, chevron});
  }
  return rows;
}

void drop_group_type_menus(records::Config& config, std::string_view key) {
  std::erase_if(config.type_menus, [&](const records::TypeMenu& m) { return m.applies == key; });
}

void drop_type_group(records::Config& config, std::string_view name) {
  std::vector<records::TypeGroup> groups = records::default_type_groups(config);
  std::erase_if(groups, [&](const records::TypeGroup& g) { return g.name == name; });
  config.groups = std::move(groups);
  drop_group_type_menus(config, "group:" + std::string(name));
}

}  // namespace orv::app
