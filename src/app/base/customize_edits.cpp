#include "app/base/customize_edits.h"

#include <algorithm>

#include "app/base/command_table.h"
#include "core/unicode.h"
#include "i18n/translate.h"

namespace orv::app {
namespace {

std::string lower_ascii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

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
    if (!filter.empty() && !command_matches_filter(filter, def)) continue;
    rows.push_back({std::string(i18n::tr(def.menu_text)), std::string(def.shortcut), 0, def.icon});
    ids.emplace_back(def.id);
  }
  for (const records::UserCommand& user : config.commands) {
    if (!filter.empty() && core::to_lower_full(user.label).find(filter) == std::string::npos) continue;
    rows.push_back({user.label, "yours", 0, icon_by_name(user.icon)});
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

std::vector<std::string> shown_toolbar_names(const records::Config& config) {
  std::vector<std::string> names;
  for (const records::Toolbar& bar : config.toolbars)
    if (bar.shown) names.push_back(bar.name);
  return names;
}

void remove_style_by_name(std::vector<records::Style>& styles, std::string_view name) {
  std::erase_if(styles, [&](const records::Style& s) { return s.name == name; });
}

void drop_style_any_case(std::vector<records::Style>& styles, std::string_view name) {
  const std::string wanted = lower_ascii(name);
  std::erase_if(styles, [&](const records::Style& s) { return lower_ascii(s.name) == wanted; });
}

}  // namespace orv::app
