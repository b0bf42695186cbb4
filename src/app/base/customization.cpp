#include "app/base/customization.h"

#include <functional>
#include <optional>
#include <vector>

#include "app/base/command_table.h"
#include "app/base/settings.h"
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

}  // namespace

records::Toolbar default_main_toolbar() {
  records::Toolbar t;
  t.id = "main";
  t.name = std::string(i18n::tr("Main"));
  t.shown = true;
  auto button = [&](const char* id) { t.items.emplace_back(records::Button{id, std::nullopt}); };
  auto separator = [&] { t.items.emplace_back(records::Separator{}); };
  for (const char* id : {"tree", "dual", "layout.flip", "nav.lock"}) button(id);
  separator();
  for (const char* id : {"copy.other", "move.other"}) button(id);
  separator();
  for (const char* id : {"folder.new", "rename"}) button(id);
  separator();
  for (const char* id : {"window.new", "styles", "layouts", "ftp"}) button(id);
  separator();
  for (const char* id : {"view", "filter"}) button(id);
  separator();
  for (const char* id : {"find", "sync"}) button(id);
  t.items.emplace_back(records::Space{});
  button("palette");
  return t;
}

records::Config prepared_customization(std::optional<records::Config> stored) {
  records::Config c = stored.value_or(records::Config{});
  if (c.toolbars.empty()) c.toolbars.push_back(default_main_toolbar());
  records::upgrade_customization(c);
  for (records::Toolbar& t : c.toolbars)
    std::erase_if(t.items, [](const records::Item& item) {
      const auto* b = std::get_if<records::Button>(&item);
      return b && !find_command(b->command) && !b->command.starts_with("user:");
    });
  return c;
}

records::Config customize_config() {
  if (!cache()) cache() = prepared_customization(get_setting_config("customize"));
  return *cache();
}

void set_customize_config(records::Config config) {
  const bool keys_changed = !cache() || cache()->hotkeys != config.hotkeys;
  cache() = std::move(config);
  if (keys_changed)
    for (size_t i = 0; i < hotkeys_listeners().size(); ++i) hotkeys_listeners()[i]();
}

void add_hotkeys_listener(std::function<void()> listener) { hotkeys_listeners().push_back(std::move(listener)); }

void forget_customize_config() { cache().reset(); }

}  // namespace orv::app
