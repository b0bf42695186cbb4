// The Preferences dialog of a main window: opening it with a working copy of
// every preference, filling the page (sections, the rows of the chosen page
// that match the search), staging edits with the colour theme previewed in
// every window, the choices menu of a choice row, the resets, and leaving by
// Cancel, Apply or OK. Only Apply and OK store, in one transaction, what the
// working copy changed; then every window follows. Opening it also stores
// the real state of folder opening and looks at the outside tools on a
// worker for the page's suggestions. UI thread only.
#pragma once
#include <nlohmann/json.hpp>

#include <string>

#include "app/window/window_state.h"

namespace orv::app {

// Connects the dialog's callbacks and the command "prefs"; the demo scene "prefs".
void wire_preferences(WindowState& window);

// Opens the dialog on "General" with an empty search, from the values in force.
void open_preferences(WindowState& window);
// Fills the page again from the working copy (nothing while closed).
void show_preferences(WindowState& window);

// The page's callbacks, by what they do. A row is a position among the rows
// shown; one out of range does nothing.
void choose_preferences_section(WindowState& window, int section);
void preferences_search_changed(WindowState& window, const std::string& text);
// Puts the text into the search box, as if typed.
void set_preferences_search(WindowState& window, const std::string& text);
void stage_preference(WindowState& window, int row, const nlohmann::json& value);
void stage_preference_text(WindowState& window, int row, const std::string& text);
void show_preference_choices(WindowState& window, int row, double x, double y);
void reset_preference(WindowState& window, int row);
void reset_preferences_page(WindowState& window);
void reset_all_preferences(WindowState& window);
// 0 Cancel, 1 OK, 2 Apply. A changed folder-opening row takes folder
// opening over or gives it back.
void save_preferences(WindowState& window, int mode);

// Shows a message on the page (dropped while the dialog is closed).
void set_preferences_status(WindowState& window, const std::string& text);
// A suggestion's action button and its "No thanks" (which stores the
// suggestion's hidden setting for good).
void run_preferences_suggestion(WindowState& window, const std::string& id);
void dismiss_preferences_suggestion(WindowState& window, const std::string& id);

}  // namespace orv::app
