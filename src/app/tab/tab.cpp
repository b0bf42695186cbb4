/*
 * Makes tabs, restores them from snapshots and holds the state shared by all tabs: the id counter
 * and the quick filter's options. Every tab made here goes through the create_tab that takes a
 * Location, which assigns the id and the location's format; tab_from_snapshot then lays a stored
 * format over it.
 */
#include "app/tab/tab.h"

#include <atomic>
#include <mutex>

#include "core/path.h"
#include "vfs/places.h"

namespace orv::app {
namespace {

// Starts at 1, so a tab made by create_tab doesn't get the 0 a plain Tab starts with.
std::atomic<uint64_t> g_next_tab_id{1};

std::mutex g_filter_options_mutex;
core::FilterOptions g_filter_options;

}  // namespace

void apply_resolved_format(Tab& tab) {
  ChosenFormat chosen = choose_format(tab.location);
  tab.format = std::move(chosen.format);
  tab.format_source = chosen.source;
  tab.format_origin = std::move(chosen.origin);
  tab.format_kind = chosen.kind;
  tab.format_set_in_tab = false;
  tab.format_changed = false;
}

Tab::~Tab() {
  if (read_cancel) read_cancel->cancel();
}

TabRef create_tab(core::Location location) {
  auto tab = std::make_shared<Tab>();
  tab->id = g_next_tab_id.fetch_add(1);
  tab->location = std::move(location);
  apply_resolved_format(*tab);
  return tab;
}

TabRef create_tab(std::string location) {
  // A tab keeps no secret: a password in the text (a stored record of an
  // older version, a folder given at start) goes.
  return create_tab(vfs::location_of(core::without_password(location)));
}

TabRef tab_from_snapshot(const std::string& location, const records::TabSnapshot& snapshot) {
  TabRef tab = create_tab(location);
  tab->locked = snapshot.locked;
  // Must follow create_tab, which clears format_set_in_tab while resolving the format.
  if (snapshot.format) {
    tab->format = core::normalize_folder_format(*snapshot.format);
    tab->format_set_in_tab = true;
  }
  return tab;
}

// Only a format set in the tab is stored; otherwise a restored tab chooses by its location again.
records::TabSnapshot tab_snapshot(const Tab& tab) {
  return records::TabSnapshot{tab.location.text(), tab.locked,
                              tab.format_set_in_tab ? std::optional(tab.format) : std::nullopt};
}

bool tab_allows_folder_tree(const Tab& tab) {
  if (tab.flat_view != FlatView::Off || tab.format.view != core::ViewMode::Details || tab.format.group_by)
    return false;
  // The tree shows the folders below a folder whose place lists below it.
  return vfs::can(tab.location, vfs::Ability::Searched);
}

std::optional<core::Location> next_trail(const std::optional<core::Location>& trail, const core::Location& old_location,
                                         const core::Location& new_location) {
  if (old_location.text().empty()) return std::nullopt;
  // With trail C:\a\b\c, moving from C:\a\b to C:\a keeps the trail, as it lies inside both.
  // Moving on to C:\a\b\c itself, or to C:\x, ends it.
  const core::Location& base =
      trail && core::is_same_or_inside(trail->text(), old_location.text()) ? *trail : old_location;
  if (core::path_key(base.text()) != core::path_key(new_location.text()) &&
      core::is_same_or_inside(base.text(), new_location.text()))
    return base;
  return std::nullopt;
}

core::FilterOptions quick_filter_options() {
  // Returned as a copy made under the lock, so callers can use it without holding the mutex.
  std::lock_guard lock(g_filter_options_mutex);
  return g_filter_options;
}

void set_quick_filter_options(const core::FilterOptions& options) {
  std::lock_guard lock(g_filter_options_mutex);
  g_filter_options = options;
}

}  // namespace orv::app
