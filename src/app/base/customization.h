// The user's customization as the UI thread reads it: one parsed copy of the
// stored "customize" setting, made on first use with the built-in Main
// toolbar when it has no toolbar, upgraded, and without buttons of commands
// that don't exist.
#pragma once
#include <functional>

#include "records/customize.h"

namespace orv::app {

// The full Main toolbar the program comes with.
records::Toolbar default_main_toolbar();

// A copy of the cached customization, read and made ready on first use.
records::Config customize_config();

// Replaces the cached customization (the caller stores it first).
void set_customize_config(records::Config config);
// Called after set_customize_config changed the hotkeys. UI thread only.
void add_hotkeys_listener(std::function<void()> listener);

// Drops the cached copy, so the next read takes the store's again.
void forget_customize_config();

// What the cache makes of a stored customization (none: nothing stored or
// unreadable): the Main toolbar added when there is no toolbar, the upgrades
// applied, buttons of unknown commands dropped.
records::Config prepared_customization(std::optional<records::Config> stored);

}  // namespace orv::app
