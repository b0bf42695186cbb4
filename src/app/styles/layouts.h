// Layouts: whole sets of windows (their displays, tabs, folders and places on
// the screen) saved under a name in "layouts"; the Layouts menu, saving,
// renaming, moving and deleting a layout, opening one (adding to the windows
// open, or in their place with "layouts.replace"), and the window new starts
// open with ("window.default").
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/window/window_state.h"
#include "records/session.h"

namespace orv::app {

// The stored layouts (none stored, or unreadable: none).
std::vector<records::Layout> stored_layouts();

// Why a layout can't take the typed name; none when it can. `renamed` is the
// stored name of the layout being renamed (its own name in other capitals is
// no clash), none for a new one.
std::optional<std::string> refuse_layout_name(std::string_view typed, const std::vector<records::Layout>& layouts,
                                              const std::optional<std::string>& renamed);

// Opens the windows of the layout; with "layouts.replace" on, the windows
// open before close once one of the new ones has opened (after control is
// back in the event loop, so an answer to the caller goes out first).
void open_layout(WindowState& window, const records::Layout& layout);
// The first stored layout of that name (trimmed, ASCII letters in either
// case) is opened; false when there is none.
bool open_layout_by_name(WindowState& window, std::string_view name);

// The prompt that saves this window (or every window) as a layout.
void prompt_save_layout(WindowState& window, bool all_windows);
// The Layouts menu at (x, y).
void show_layouts_menu(WindowState& window, double x, double y);

void wire_layouts(WindowState& window);

}  // namespace orv::app
