#include "app/window/navigation.h"

#include "app/window/display_rows.h"
#include "app/window/folder_read.h"
#include "app/window/title.h"
#include "app/window/tree.h"
#include "core/path.h"

namespace orv::app {

void open_location(WindowState& w, size_t display, const std::string& location, HistoryMode mode,
                   std::vector<std::string> names) {
  if (display >= w.displays.size()) return;
  Pane& pane = w.displays[display];
  TabRef tab = pane.tabs[pane.active];
  const std::string old = tab->location;
  if (core::path_key(old) != core::path_key(location)) {
    if (mode == HistoryMode::New) {
      tab->history.back.push_back(old);
      tab->history.forward.clear();
    } else if (mode == HistoryMode::Back) {
      tab->history.forward.push_back(old);
    } else {
      tab->history.back.push_back(old);
    }
  }
  tab->trail = next_trail(tab->trail, old, location);
  tab->folder_sizes.clear();
  tab->expanded.clear();
  tab->loaded = false;
  tab->location = location;
  auto [format, source] = resolve_folder_format(location);
  tab->format = std::move(format);
  tab->format_source = source;
  tab->format_set_in_tab = false;
  tab->format_changed = false;
  start_folder_read(w, tab, std::move(names), true);
  update_title(w);
  refresh_pane(w, display);
  sync_tree_to_pane(w);
}

void activate_display(WindowState& w, size_t display) {
  if (display >= w.displays.size() || display == w.active_display) return;
  w.active_display = display;
  refresh_panes(w);
  update_title(w);
  sync_tree_to_pane(w);
}

}  // namespace orv::app
