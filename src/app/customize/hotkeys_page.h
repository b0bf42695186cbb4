// The Hotkeys page of the Customize band: the commands with their keys, the
// chosen command's keys, capturing or typing keys, where they work, and
// assigning (with the question when the keys do something else) or removing
// them. Every change is stored at once and works at once. UI thread only.
#pragma once
#include <optional>
#include <string>

#include "app/window/window_state.h"
#include "records/customize.h"

namespace orv::app {

// Connects the page's callbacks (once per window).
void wire_hotkeys_page(WindowState& window);

// Fills the page from the customization, the search and the chosen command.
void show_hotkeys_editor(WindowState& window);

// The page's answers, by what they do.
void choose_hotkey_command(WindowState& window, int row);
void capture_hotkey_keys(WindowState& window, const QString& key, bool ctrl, bool shift, bool alt, bool meta);
void choose_hotkey_scope(WindowState& window, records::HotkeyScope scope);
void assign_hotkey(WindowState& window, bool anyway);
void remove_hotkey(WindowState& window);

}  // namespace orv::app
