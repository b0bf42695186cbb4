// The Customize band of a main window: its Toolbars page (the toolbars,
// the chosen toolbar's items, the commands that can go on it, and dragging
// commands and items onto the window's toolbars) and its Commands page (the
// user's own commands and their editor). Every change is stored at once and
// shown in every window. Everything shown lives in CustomizeState; what the
// window keeps besides (the chosen toolbar, the drag, the command being
// edited) is kept here by window. UI thread only.
#pragma once
#include <optional>
#include <string>

#include "app/window/window_state.h"

namespace orv::app {

// Connects the band's callbacks and the command "customize" (once per
// window); the demo scenes "customize" and "customize.commands".
void wire_customize(WindowState& window);

// Opens the band on the Toolbars page (the tool panel closes).
void open_customize(WindowState& window);
// "Done": the band closes, any drag ends, the file list takes the keyboard.
void close_customize(WindowState& window);
// Fills the band's lists again from the customization.
void show_customize_commands(WindowState& window);

// The page's callbacks, by what they do.
void choose_customize_toolbar(WindowState& window, int index);
void toggle_customize_toolbar_shown(WindowState& window, int index);
void customize_insert_separator(WindowState& window);
void customize_insert_room(WindowState& window);
void customize_insert_command(WindowState& window);
void customize_move_item(WindowState& window, int step);
void customize_remove_item(WindowState& window);
void customize_reset_main(WindowState& window);
void customize_delete_toolbar(WindowState& window);
// The prompts' answers (none: accepted; else the refusal).
std::optional<std::string> customize_new_toolbar(WindowState& window, const std::string& name);
std::optional<std::string> customize_rename_toolbar(WindowState& window, const std::string& name);
std::optional<std::string> customize_new_menu_button(WindowState& window, const std::string& label);

// A drag from the command list's row, or from a toolbar item (toolbar -1:
// the editor's own item list; else a row of the window's toolbars).
void start_command_drag(WindowState& window, int row);
void start_item_drag(WindowState& window, int toolbar, int position);
// Ends the drag where the window's toolbars say it was released; with
// `ctrl` a move is a copy and a button dragged off the toolbars stays.
void drop_dragged(WindowState& window, bool ctrl);

// The user-command editor: a row of "Your commands", a new command, Save,
// Delete, and the choices of the icon, the built-in command and the program.
void show_command_details(WindowState& window, std::optional<int> row);
void save_user_command(WindowState& window);
void delete_user_command(WindowState& window);
void choose_command_icon(WindowState& window, const std::string& name);
void choose_command_builtin(WindowState& window, const std::string& id);

}  // namespace orv::app
