// The Look page of the Customize band and the look of every window: the
// saved and built-in themes (apply, save, delete, export and import as
// files), light or dark, the accent, background and pane colours, the font,
// the type size and the row density. Every change is stored and applied to
// every window at once; a window takes the stored look when it opens.
// UI thread only.
#pragma once
#include <optional>
#include <string>

#include "app/window/window_state.h"

namespace orv::app {

// Connects the page's callbacks and applies the stored look (once per window).
void wire_look_page(WindowState& window);

// Fills the page from the stored look, mode and themes (not the selection or the status).
void show_look_editor(WindowState& window);

// The page's answers, by what they do.
void apply_selected_theme(WindowState& window);
void reset_look(WindowState& window);
void set_theme_mode_everywhere(WindowState& window, int mode);
void check_look_colours(WindowState& window);
void set_look_accent(WindowState& window, const std::string& hex);
void set_look_scale(WindowState& window, int percent);
void set_look_density(WindowState& window, int density);
void set_look_font(WindowState& window, const std::string& font);
void delete_selected_theme(WindowState& window);
// "Save as a theme" (none: accepted; else the refusal).
std::optional<std::string> save_theme_as(WindowState& window, const std::string& name);
// Export to and import from a path the dialogs answered.
void export_selected_theme_to(WindowState& window, const std::string& path);
void import_theme_from(WindowState& window, const std::string& path);

}  // namespace orv::app
