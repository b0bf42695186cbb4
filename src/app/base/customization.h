// The user's customization as the UI thread reads it: one parsed copy of the
// stored "customize" setting, made on first use with the built-in Main
// toolbar when it has no toolbar, upgraded, and without buttons of commands
// that don't exist.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "records/customize.h"
#include "sys/expected.h"

namespace orv::app {

// The full Main toolbar the program comes with.
records::Toolbar default_main_toolbar();
// A toolbar's name as shown: the built-in main toolbar under its default
// name in the user's language, whichever language made it; others as named.
std::string shown_toolbar_name(const records::Toolbar& toolbar);
// The short Main toolbar of the simple start (8 items).
records::Toolbar simple_main_toolbar();
// One key text per item of a toolbar: a button's command id, "menu:" and a
// menu's label, "|" for a separator, "_" for a space. Two toolbars are the
// same when their keys are.
std::vector<std::string> toolbar_keys(const records::Toolbar& toolbar);

// A copy of the cached customization, read and made ready on first use.
records::Config customize_config();

// Replaces the cached customization with a stored record (the caller stores
// it first); the shown copy leaves out buttons of unknown commands.
void set_customize_config(records::Config config);
// Called after set_customize_config changed the hotkeys. UI thread only.
void add_hotkeys_listener(std::function<void()> listener);

// The global hotkeys the last registration refused: held by another program,
// or `unavailable` where the desktop lets no program take global keys.
struct RefusedHotkey {
  std::string keys;
  bool unavailable = false;
  bool operator==(const RefusedHotkey&) const = default;
};
void set_refused_global_hotkeys(std::vector<RefusedHotkey> refused);
const std::vector<RefusedHotkey>& refused_global_hotkeys();

// The customization as stored, made ready like the cache but keeping the
// buttons of commands this version doesn't know: every edit starts from it,
// so what is written back is never narrower than what was read.
records::Config stored_customization();
records::Config stored_customization(std::optional<records::Config> stored);

// The shown copy of a stored customization: buttons of unknown built-in
// commands left out.
records::Config keep_known_command_buttons(records::Config config);

// Writes the edited stored customization under "customize", then makes it
// the run's (the shown copy follows) and tells the customization listeners.
// A failed write keeps the change for the run and returns the store's error.
sys::Expected<void, std::string> save_customization(records::Config stored);
// Called after every save_customization, once per save. UI thread only.
void add_customization_listener(std::function<void()> listener);

// Where each shown item of a toolbar is among its stored items, in order.
std::vector<size_t> shown_item_positions(const records::Toolbar& toolbar);
// The positions in the customization of the toolbars a window shows, in order.
std::vector<size_t> shown_toolbar_positions(const records::Config& config);

}  // namespace orv::app
