#include "app/base/customization.h"

#include <functional>
#include <optional>
#include <vector>

#include "app/base/command_ids.h"
#include "app/base/command_table.h"
#include "app/base/settings.h"
#include "app/base/test_hooks.h"
#include "i18n/translate.h"

namespace orv::app {
namespace {

// Told when the user's hotkeys change (the global hotkeys register again).
std::vector<std::function<void()>>& hotkeys_listeners() {
  static std::vector<std::function<void()>> listeners;
  return listeners;
}

std::optional<records::Config>& cache() {
  static std::optional<records::Config> cached;
  return cached;
}

// The stored record behind the cache, unknown buttons kept.
std::optional<records::Config>& stored_cache() {
  static std::optional<records::Config> cached;
  return cached;
}

std::vector<std::function<void()>>& change_listeners() {
  static std::vector<std::function<void()>> listeners;
  return listeners;
}

bool known_item(const records::Item& item) {
  const auto* b = std::get_if<records::Button>(&item);
  return !b || find_command(b->command) || b->command.starts_with("user:");
}

}  // namespace

std::string shown_toolbar_name(const records::Toolbar& toolbar) {
  if (toolbar.id == "main" && (toolbar.name == "Main" || toolbar.name == i18n::tr("Main"))) return std::string(i18n::tr("Main"));
  return toolbar.name;
}

records::Toolbar default_main_toolbar() {
  records::Toolbar t;
  t.id = "main";
  t.name = std::string(i18n::tr("Main"));
  t.shown = true;
  auto button = [&](std::string_view id) { t.items.emplace_back(records::Button{std::string(id), std::nullopt}); };
  auto separator = [&] { t.items.emplace_back(records::Separator{}); };
  for (std::string_view id : {cmd::kTree, cmd::kDual, cmd::kLayoutFlip, cmd::kNavLock}) button(id);
  separator();
  for (std::string_view id : {cmd::kCopyOther, cmd::kMoveOther}) button(id);
  separator();
  for (std::string_view id : {cmd::kFolderNew, cmd::kRename}) button(id);
  separator();
  for (std::string_view id : {cmd::kWindowNew, cmd::kStyles, cmd::kLayouts, cmd::kFtp}) button(id);
  separator();
  for (std::string_view id : {cmd::kView, cmd::kFilter}) button(id);
  separator();
  for (std::string_view id : {cmd::kFind, cmd::kSync}) button(id);
  t.items.emplace_back(records::Space{});
  button(cmd::kPalette);
  return t;
}

records::Toolbar simple_main_toolbar() {
  records::Toolbar t;
  t.id = "main";
  t.name = std::string(i18n::tr("Main"));
  t.shown = true;
  auto button = [&](std::string_view id) { t.items.emplace_back(records::Button{std::string(id), std::nullopt}); };
  for (std::string_view id : {cmd::kFolderNew, cmd::kRename}) button(id);
  t.items.emplace_back(records::Separator{});
  for (std::string_view id : {cmd::kView, cmd::kFilter, cmd::kFind}) button(id);
  t.items.emplace_back(records::Space{});
  button(cmd::kPalette);
  return t;
}

std::vector<std::string> toolbar_keys(const records::Toolbar& toolbar) {
  std::vector<std::string> keys;
  for (const records::Item& item : toolbar.items) {
    if (const auto* b = std::get_if<records::Button>(&item))
      keys.push_back(b->command);
    else if (const auto* m = std::get_if<records::Menu>(&item))
      keys.push_back("menu:" + m->label);
    else if (std::holds_alternative<records::Separator>(item))
      keys.push_back("|");
    else
      keys.push_back("_");
  }
  return keys;
}

records::Config stored_customization(std::optional<records::Config> stored) {
  records::Config c = stored.value_or(records::Config{});
  if (c.toolbars.empty()) c.toolbars.push_back(default_main_toolbar());
  records::upgrade_customization(c);
  return c;
}

records::Config keep_known_command_buttons(records::Config c) {
  for (records::Toolbar& t : c.toolbars) std::erase_if(t.items, [](const records::Item& item) { return !known_item(item); });
  return c;
}

records::Config prepared_customization(std::optional<records::Config> stored) {
  return keep_known_command_buttons(stored_customization(std::move(stored)));
}

records::Config stored_customization() {
  if (!stored_cache()) stored_cache() = stored_customization(get_setting_config("customize"));
  return *stored_cache();
}

records::Config customize_config() {
  if (!cache()) cache() = keep_known_command_buttons(stored_customization());
  return *cache();
}

sys::Expected<void, std::string> save_customization(records::Config stored) {
  const SettingStatus saved = set_setting_config("customize", stored);
  set_customize_config(std::move(stored));
  // A listener may save again: walk by index over the list as it was.
  const size_t count = change_listeners().size();
  for (size_t i = 0; i < count; ++i) change_listeners()[i]();
  if (!saved) return std::unexpected(saved.error().text());
  return {};
}

void add_customization_listener(std::function<void()> listener) { change_listeners().push_back(std::move(listener)); }

std::vector<size_t> shown_item_positions(const records::Toolbar& toolbar) {
  std::vector<size_t> positions;
  for (size_t i = 0; i < toolbar.items.size(); ++i)
    if (known_item(toolbar.items[i])) positions.push_back(i);
  return positions;
}

std::vector<size_t> shown_toolbar_positions(const records::Config& config) {
  std::vector<size_t> positions;
  for (size_t i = 0; i < config.toolbars.size(); ++i)
    if (config.toolbars[i].shown) positions.push_back(i);
  return positions;
}

void set_customize_config(records::Config config) {
  const bool keys_changed = !cache() || cache()->hotkeys != config.hotkeys;
  stored_cache() = config;
  cache() = keep_known_command_buttons(std::move(config));
  if (keys_changed)
    for (size_t i = 0; i < hotkeys_listeners().size(); ++i) hotkeys_listeners()[i]();
}

void add_hotkeys_listener(std::function<void()> listener) { hotkeys_listeners().push_back(std::move(listener)); }

void forget_customize_config() {
  cache().reset();
  stored_cache().reset();
}

namespace {
std::vector<RefusedHotkey>& refused_keys() {
  static std::vector<RefusedHotkey> refused;
  return refused;
}
}  // namespace

void set_refused_global_hotkeys(std::vector<RefusedHotkey> refused) { refused_keys() = std::move(refused); }
const std::vector<RefusedHotkey>& refused_global_hotkeys() { return refused_keys(); }

}  // namespace orv::app
