// Changing the interface language: once another language is stored as
// ui.language, the window offers to restart in it, with a notice written in
// that language while the rest of the run keeps its own; the restart brings
// the same windows and tabs back in the new language. UI thread only.
#pragma once
#include <string>
#include <string_view>

#include "app/window/restart.h"
#include "app/window/window_state.h"

namespace orv::app {

// The internal command that the Language menu and the Preferences dialog run
// after they stored a new ui.language.
inline constexpr std::string_view kLanguageChanged = "language.changed";

// After ui.language was stored: nothing when it means the language in use,
// else the notice with "Restart now", which stays until it is dismissed.
void change_ui_language(WindowState& window);

// What the language restart starts: "--restarted" (and "--admin-for" "0"
// when this run is elevated, so the new one stays elevated until it is
// closed), without ORVANEL_LANG.
RestartRequest language_restart_request();

// "Restart now": refused while a file job runs in any window; else every
// window's session is saved, the program starts again in the stored language
// and this run ends; a start that fails says so and the windows stay.
void restart_for_language(WindowState& window);

void wire_language(WindowState& window);

}  // namespace orv::app
