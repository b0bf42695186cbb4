// The menu bar's six menus (File, Edit, View, Go, Tools, Help): their rows of
// commands, opening by the pointer, F10, Alt with an access letter and Alt
// pressed alone, walking the titles and menus with the arrows, and switching
// menus by pointing at another title.
#pragma once
#include <QString>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "app/window/window_state.h"

namespace orv::app {

struct MenuBarMenu {
  std::string_view title;                  // English
  std::vector<std::string_view> entries;   // command ids, "-", "@new", "@toolbars", "@language"
};
const std::array<MenuBarMenu, 6>& menu_bar_menus();

// The menus' access letters (lower case) for titles as shown.
std::vector<QString> access_letters(const std::vector<QString>& titles);

void show_menubar_menu(WindowState& window, int index, double x, double y);
void request_menubar_menu(WindowState& window, int index);
void open_menubar_menu(WindowState& window, int index, double x, double y);
void menubar_title_hovered(WindowState& window, int index, double x, double y);
// F10 and Alt+letter; true when taken.
bool menubar_key_press(WindowState& window, const QString& key, bool ctrl, bool shift, bool alt);
// The keys while a title has the keyboard focus; true when taken.
bool menubar_navigate_key(WindowState& window, const QString& key, bool alt);
// Alt pressed (or another key) and Alt released alone.
void note_key_for_menubar(WindowState& window, bool alt_alone);
void toggle_menubar_after_alt(WindowState& window);

void wire_menu_bar(WindowState& window);

}  // namespace orv::app
