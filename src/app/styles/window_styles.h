// Window styles: a named arrangement of one window (one display or two,
// side by side or stacked, the tree, the preview pane, a view mode, the
// toolbars shown), six of them built in and the user's own stored under
// "styles"; the Window styles menu, saving the window's style, and giving a
// window a style.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/window/window_state.h"
#include "records/session.h"

namespace orv::app {

// The six styles that come with the program, named in the UI's language.
std::vector<records::Style> builtin_styles();
// Whether two names are one under the naming rule of styles and layouts:
// trimmed, ASCII letters in either case.
bool same_saved_name(std::string_view a, std::string_view b);
// The style of that name: a stored one, else a built-in one; none without.
std::optional<records::Style> find_style(std::string_view name);
// The user's stored styles (none stored, or unreadable: none).
std::vector<records::Style> stored_styles();

// The window takes the style: its displays, their arrangement, the tree and
// the preview pane through the window's own switches, the view mode in every
// display when the style has one, and exactly the style's toolbars when it
// names any (an empty list hides them all). The session follows.
void apply_window_style(WindowState& window, const records::Style& style);
// The window's style as it is now, under a name.
records::Style window_style(WindowState& window, const std::string& name);
// Why a style can't be saved under the typed name; none when it can.
std::optional<std::string> refuse_style_name(std::string_view typed);

// The Window styles menu at (x, y).
void show_styles_menu(WindowState& window, double x, double y);
// The prompt that saves the window's style under a name.
void prompt_save_style(WindowState& window);

void wire_window_styles(WindowState& window);

}  // namespace orv::app
