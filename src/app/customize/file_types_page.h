// The File types page of the Customize band: the groups of file types and
// the types the desktop knows, a group's types, and the commands a group or
// a type puts at the top of the item menu. Every change is stored at once.
// UI thread only.
#pragma once
#include <optional>
#include <string>

#include "app/window/window_state.h"

namespace orv::app {

// Connects the page's callbacks (once per window).
void wire_file_types_page(WindowState& window);

// Fills the page from the customization, the search and the chosen entry.
void show_file_types(WindowState& window);

// The page's answers, by what they do.
void choose_type_row(WindowState& window, int row);
void save_type_group(WindowState& window);
void delete_type_group(WindowState& window);
void remove_type_menu(WindowState& window);
// The prompts' answers (none: accepted; else the refusal).
std::optional<std::string> new_type_group(WindowState& window, const std::string& name);
std::optional<std::string> add_type_menu(WindowState& window, const std::string& command, const std::string& label);

}  // namespace orv::app
