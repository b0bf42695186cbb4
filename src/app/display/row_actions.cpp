#include "app/display/row_actions.h"

#include "app/window/display_rows.h"
#include "app/display/folder_read.h"
#include "app/tab/rows.h"
#include "app/tab/tab_view.h"
#include "app/window/window.h"
#include "core/path.h"

namespace orv::app {

std::optional<size_t> group_at_row(const Tab& tab, size_t row) {
  const size_t per_line = cells_per_line(tab);
  size_t heading = 0;
  for (size_t g = 0; g < tab.groups.size(); ++g) {
    if (row >= heading && row < heading + per_line) return g;
    const size_t end = g + 1 < tab.groups.size() ? tab.groups[g + 1].first : tab.entries.size();
    const size_t shown = end - tab.groups[g].first;
    heading += per_line * ((shown + per_line - 1) / per_line + 1);
    if (row < heading) return std::nullopt;
  }
  return std::nullopt;
}

void toggle_group_collapsed(WindowState& w, size_t display, size_t heading_row) {
  if (display >= w.displays.size()) return;
  const TabRef tab = display_active_tab(w, display);
  const auto g = group_at_row(*tab, heading_row);
  if (!g) return;
  const std::string& label = tab->groups[*g].label;
  if (!tab->collapsed_groups.erase(label)) tab->collapsed_groups.insert(label);
  apply_tab_view(*tab, false);
  refresh_display(w, display);
}

bool set_folder_expanded(WindowState& w, size_t display, size_t entry, ExpandMode mode) {
  if (display >= w.displays.size()) return false;
  const TabRef tab = display_active_tab(w, display);
  if (entry >= tab->entries.size() || !tab->entries[entry].is_dir() || !tab_allows_folder_tree(*tab)) return false;
  const std::string key = tab->entries[entry].location.text();
  const bool open = tab->expanded.contains(key);
  const bool want = mode == ExpandMode::Toggle ? !open : mode == ExpandMode::Expand;
  if (want == open) return false;
  if (want) {
    tab->expanded.insert(key);
  } else {
    // The folders opened below it close with it.
    const std::string below = key + "\\";
    std::erase_if(tab->expanded, [&](const std::string& k) { return k == key || k.starts_with(below); });
  }
  start_folder_read(w, tab, {}, false);
  return true;
}

}  // namespace orv::app
