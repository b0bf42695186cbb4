// What the UI shows of each display: one stable DisplayRow object per
// display (tab bar, crumbs, file list models, listing panel, filter bar,
// status strip, rename editor, scroll and focus requests), built from the
// display's active tab and pushed by refresh_display (one display) or
// refresh_displays (all). The rows models are the tab's: when a display shows
// another tab, that tab's rows move in.
#pragma once
#include <cstddef>
#include <vector>

#include "app/window/window_state.h"
#include "ui/records_gen.h"

namespace orv::app {

// The text typed into a display's file list to find a name, or a path to go
// to (a slot of the window: the list's keys type it); the display's
// find-in-folder bar shows it.
struct TypedText {
  std::string text;
  std::optional<int64_t> last_key;  // steady ms of the last added text
  size_t display = 0;
  bool no_match = false;  // the last search found no name
  std::unique_ptr<QTimer> timer;  // empties a text that isn't a path
  // A path is typed: "%", "/" or "\" first, or ":" second.
  bool path_like() const {
    return !text.empty() && (text[0] == '%' || text[0] == '/' || text[0] == '\\' || (text.size() >= 2 && text[1] == ':'));
  }
};

// The fields of a display row besides its rows and images models.
struct DisplayRowData {
  int display = 0;
  bool active = false, dimmed = false;
  bool can_back = false, can_forward = false, can_up = false;
  QStringList crumbs;
  int current_crumb = -1;
  bool address_editing = false;
  QString address_text;
  std::vector<ui::TabRow> tabs;
  int active_tab = 0;
  std::vector<ui::HeaderColumn> columns;
  double content_width = 0;
  int view_mode = 0;
  double thumb_size = 128;
  bool can_expand_folders = false;
  int current_row = -1;
  int focus_serial = 0, scroll_serial = 0, scroll_row = -1, top_serial = 0;
  int menu_serial = 0;
  QString list_label;
  int listing_state = 0;
  QString panel_title, panel_hint, panel_action;
  bool panel_is_failure = false;
  bool filter_shown = false;
  QString filter_text, filter_error;
  bool filter_active = false, hide_folders = false, hide_files = false;
  QString folders_text, files_text;
  bool show_all = false;
  int hidden_count = 0;
  QString hidden_tip, status_text, free_text;
  double used_fraction = 0;
  QString format_source;
  QString typed_text, typed_action;
  bool typed_no_match = false;
  int rename_row = -1;
  ui::RenameEditor rename_editor;
};

DisplayRowData build_display_row(WindowState& window, size_t display);
// The name of a display ("Left display", "Top display" ...): empty with one display.
std::string display_label(const WindowState& window, size_t display);
// Pushes one display to the UI (nothing for a display past the last).
void refresh_display(WindowState& window, size_t display);
// Pushes every display; the model changes its count only when the number of
// displays changed.
void refresh_displays(WindowState& window);
// The frame that shows what was just pushed is drawn as soon as the loop
// comes back, not after the window system's usual wait for more changes: for
// a result the user waits for (a folder's rows, a dialog).
void draw_at_once(WindowState& window);

// The active tab moves to the front of the window's recently used tabs.
void note_active_tab_mru(WindowState& window);
// Where a tab is: its display and index, or none once it has closed.
struct TabPlace {
  size_t display = 0, index = 0;
};
std::optional<TabPlace> find_tab(const WindowState& window, uint64_t tab_id);

// The text of "{0} free of {1}"... as the strip's texts come from the tab.
QString hidden_tip_text(const Tab& tab);

}  // namespace orv::app
