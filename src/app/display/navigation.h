// Moving a window's displays from folder to folder and managing their tabs:
// opening a location (history, crumb trail, format, read), stepping through
// the history, going up, inserting, switching, closing and reopening tabs,
// moving a tab to another display, and activating a display.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/window/window_state.h"
#include "core/location.h"
#include "records/session.h"

namespace orv::app {

// How a visit treats the tab's history.
enum class HistoryMode : uint8_t { New = 0, Back = 1, Forward = 2 };

// Shows the location in the display's active tab: the visit is recorded,
// the history records the move (nothing for the location already shown), the
// address keeps its trail, the tab's folder sizes, open folders and quick
// filter go, its format comes afresh, and the folder is read (selecting
// `names` when given). A locked tab opens a new location in a new tab after
// itself instead (only for a New visit).
// The text is read here, as it enters: without its password, normalised.
void open_location(WindowState& window, size_t display, const std::string& location, HistoryMode mode,
                   std::vector<std::string> names = {});
// The same for a location read from its text already (a history entry, a
// level above).
void open_location(WindowState& window, size_t display, core::Location location, HistoryMode mode,
                   std::vector<std::string> names = {});

// Up to `steps` entries (0 counts as 1) back or forward; the entries passed
// over go to the other list.
void step_history(WindowState& window, size_t display, bool forward, size_t steps);
// The parent of the active tab's folder, with the folder selected there.
void go_up(WindowState& window, size_t display);

// Folder visits are written on a worker: what reads or changes the recent
// folders waits here for the visits made so far (a few seconds at most).
void wait_for_folder_visits();

// Puts a tab right after the display's active tab (and makes it the active
// one when asked) and starts its read.
TabRef insert_tab(WindowState& window, size_t display, TabRef tab, bool activate);
// A new tab on the location (normalised), inserted as insert_tab does.
TabRef open_tab_at(WindowState& window, size_t display, const std::string& location, bool activate);
// Makes the tab the display's shown one and the display the active one
// (nothing for an index past the end).
void switch_tab(WindowState& window, size_t display, size_t index);
// Closes a tab (never the display's last one nor a locked one) and keeps it
// in the window's closed tabs.
void close_tab(WindowState& window, size_t display, size_t index);
// Keeps a closed tab among the window's closed tabs: the newest
// kClosedTabsKept of them are kept.
inline constexpr size_t kClosedTabsKept = 100;
void remember_closed_tab(WindowState& window, size_t display, records::TabSnapshot snapshot);
// Opens a closed tab again (index from the oldest); it leaves the list.
void reopen_closed_tab(WindowState& window, size_t index);
// Moves a tab to a slot of a display of this window (nothing for a drop that
// changes nothing; a display keeps at least one tab).
void move_tab(WindowState& window, size_t from_display, size_t from_index, size_t to_display, size_t slot);
// Opens a new main window on the active folder; a notice when it can't.
void open_window_on_current_folder(WindowState& window);

// Makes the display the active one (nothing for the active one or one past
// the last): the displays, the title and the tree follow.
void activate_display(WindowState& window, size_t display);

// The new active index after closing `closed` of a display's tabs, `count`
// being the number of tabs left.
size_t active_after_close(size_t active, size_t closed, size_t count);

// Which tabs "close others" removes, seen from the clicked tab.
enum class CloseMode : uint8_t { Others = 0, Left = 1, Right = 2 };

// Removes from `tabs` every unlocked tab that the mode names (another than
// the clicked one, those before it or those after it), stopping its folder
// watch; returns their snapshots in the former tab order.
std::vector<records::TabSnapshot> take_closing_tabs(std::vector<TabRef>& tabs, CloseMode mode, size_t clicked);

// Opens what a typed text names in the display, or shows its problem as an
// error notice; nothing for a text of blanks and quotes.
void go_to_typed_path(WindowState& window, size_t display, std::string_view text);

}  // namespace orv::app
