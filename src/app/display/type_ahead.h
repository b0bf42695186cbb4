// Type-ahead in a display's file list: typed letters select the first name
// that begins with them, and a typed path waits for Return. One typed text
// per window (WindowState::typed); the display it belongs to shows it in its
// find-in-folder bar. UI thread only.
#pragma once
#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "app/window/window_state.h"

namespace orv::app {

// Adds typed characters at `now_ms` (a steady time): another display, or a
// pause of more than 0.9 s after a text that isn't a path, starts a new text.
void type_ahead_add(WindowState& window, size_t display, const QString& characters, int64_t now_ms);
// Searches the display's active tab for the typed text from its cursor,
// wrapping, and moves the cursor to the first name that begins with it; the
// text is emptied 1.2 s later unless it is a path.
void type_ahead_search(WindowState& window, size_t display);
// The entry a typed text selects in the tab: the first shown name from the
// cursor on, wrapping, that begins with it (from one after the cursor when
// every typed character is the same); none when no name does.
std::optional<size_t> type_ahead_match(const Tab& tab, std::string_view text);
// The timer's end: empties a text that isn't a path.
void clear_typed_text(WindowState& window);
// Escape and Return: the text is emptied whatever it holds.
void finish_typed_text(WindowState& window);
// Whether the display has a typed text.
bool typed_text_in(const WindowState& window, size_t display);
// Whether a character typed at `now_ms` goes on with the display's text: a
// path's until it is finished, a name's within the pause.
bool type_ahead_goes_on(const WindowState& window, size_t display, int64_t now_ms);

// Backspace in a typed text: its last character goes and the search runs again.
void type_ahead_backspace(WindowState& window, size_t display);
// A key that types a character into the text: one character, neither a
// control character nor a special key of the toolkit.
bool types_a_character(const QString& key);

// The demo scenes of the find-in-folder bar (--demo type-ahead, ...).
void add_type_ahead_demo_scenes();

}  // namespace orv::app
