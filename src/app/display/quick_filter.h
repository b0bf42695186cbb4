// The operations behind a display's filter bar: the text typed there
// narrows the active tab to the names that match, two switches hide every
// folder or every file, "Show all" sets every kind of hiding aside, and
// three menus help with the text (the kinds of file in the folder, the
// patterns used before, how the text is read). The options are one value
// for the whole program, kept in "filter.options"; the patterns used
// before in "filter.recent", newest first, at most 12.
#pragma once
#include <cstddef>
#include <string>

#include "app/window/window_state.h"

namespace orv::app {

inline constexpr size_t kRecentFilterPatterns = 12;
inline constexpr size_t kTypesMenuKinds = 30;

void set_filter_text(WindowState& window, size_t display, const std::string& text);
void show_filter_bar(WindowState& window, size_t display);
// --filter at start: the bar opens on the active display with the text.
void apply_start_filter(WindowState& window, const std::string& text);
// Adds "*.ext" to the text's kind patterns, or takes it away (other pieces
// of the text go).
void toggle_filter_pattern(WindowState& window, size_t display, const std::string& extension);
// Remembers the text, empties it, turns the hide switches off and closes
// the bar; the file list takes the keyboard.
void clear_filter(WindowState& window, size_t display);
void toggle_filter_kind(WindowState& window, size_t display, bool files);
void toggle_show_all(WindowState& window, size_t display);
// Keeps the text in "filter.recent" when it holds * or ?.
void remember_filter_pattern(WindowState& window, size_t display);

void open_types_menu(WindowState& window, size_t display, double x, double y);
void open_filter_history_menu(WindowState& window, size_t display, double x, double y);
void open_filter_options_menu(WindowState& window, double x, double y);
// Flips one of the four options (0 regular expression, 1 any of the words,
// 2 the whole name, 3 ignore accents), stores them and filters every
// window's tabs again.
void flip_filter_option(int option);

void wire_quick_filter(WindowState& window);

}  // namespace orv::app
