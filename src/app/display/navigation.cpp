#include "app/display/navigation.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>

#include "app/base/ui_thread.h"
#include "app/window/display_rows.h"
#include "app/display/folder_read.h"
#include "app/display/listing_state.h"
#include "app/tab/location_text.h"
#include "app/window/title.h"
#include "app/display/typed_location.h"
#include "app/window/window.h"
#include "app/window/window_notices.h"
#include "app/window/wiring.h"
#include "core/path.h"
#include "i18n/translate.h"
#include "store/places.h"
#include "store/store.h"
#include "vfs/places.h"

namespace orv::app {
namespace {

// The folder visits of a database file, written in their order on a worker
// with a store connection of its own: a commit waits on the disk (tens of
// milliseconds, far more on a busy one), which the window, showing the folder
// meanwhile, doesn't wait for. The exit waits for the worker.
class VisitWriter {
 public:
  static VisitWriter& of_run() {
    static auto* writer = new VisitWriter;  // outlives a worker still writing at exit
    return *writer;
  }

  // False when no worker could be started (nothing was taken).
  bool add(const store::Store& origin, std::string file, std::string key, std::string location) {
    std::lock_guard g(lock_);
    queue_.push_back({origin, std::move(file), std::move(key), std::move(location)});
    if (running_) return true;
    running_ = start_worker([this] { write_all(); });
    if (!running_) queue_.pop_back();
    return running_;
  }

  // Until the visits taken so far are written (at most `limit`).
  void wait(std::chrono::milliseconds limit) {
    std::unique_lock g(lock_);
    (void)written_.wait_for(g, limit, [this] { return !running_; });
  }

 private:
  struct Visit {
    store::Store origin;  // the store whose file it is
    std::string file, key, location;
  };

  void write_all() {
    std::optional<store::Store> store;
    std::string opened;
    for (;;) {
      Visit v;
      {
        std::lock_guard g(lock_);
        if (queue_.empty()) {
          running_ = false;
          written_.notify_all();
          return;
        }
        v = std::move(queue_.front());
        queue_.pop_front();
      }
      if (!store || opened != v.file) {
        store.reset();
        // Only the store's own file: never a new database where it has gone.
        if (auto s = store::open_store_again(v.origin)) store = std::move(*s);
        opened = v.file;
      }
      if (store) (void)store::store_record_folder_visit(*store, v.key, v.location);
    }
  }

  std::mutex lock_;
  std::condition_variable written_;
  std::deque<Visit> queue_;
  bool running_ = false;
};

void record_visit(WindowState& w, const core::Location& here) {
  const std::string& location = here.text();
  // A place whose items are references to files elsewhere (found items kept
  // together) is no folder visited.
  if (w.snapshot || vfs::can(here, vfs::Ability::References) || location.empty()) return;
  // Only the location without a password is ever recorded.
  const std::string key = core::path_key(location);
  const store::Store& origin = store::ui_store();
  if (auto file = store::db_host_path(origin); file && VisitWriter::of_run().add(origin, *file, key, location)) return;
  (void)store::store_record_folder_visit(store::ui_store(), key, location);
}

}  // namespace

void wait_for_folder_visits() { VisitWriter::of_run().wait(std::chrono::seconds(5)); }

namespace {

void forget_folder_view(Tab& tab) {
  tab.folder_sizes.clear();
  tab.stale_folder_sizes.clear();
  tab.folder_sizes_at.clear();
  tab.expanded.clear();
  tab.collapsed_groups.clear();
  tab.quick_filter.text.clear();
  tab.quick_filter.shown = false;
  tab.quick_filter.hide_folders = false;
  tab.quick_filter.hide_files = false;
  update_filter_state(tab);
}

// The item of `folder` that `left` is or lies in (the folder a step back or
// up comes out of), or none when `left` isn't below `folder`.
std::vector<std::string> item_came_out_of(const core::Location& folder, const core::Location& left) {
  const std::string key = core::path_key(folder.text());
  const std::vector<core::Crumb> crumbs = core::path_crumbs(left.text());
  for (size_t i = 0; i + 1 < crumbs.size(); ++i)
    if (core::path_key(crumbs[i].path) == key) return {crumbs[i + 1].label};
  return {};
}

void after_tab_change(WindowState& w, size_t display) {
  refresh_display(w, display);
  update_title(w);
  tell(w, w.listeners.active_shown);
  save_session(w);
}

}  // namespace

void open_location(WindowState& w, size_t display, const std::string& location, HistoryMode mode,
                   std::vector<std::string> names) {
  if (display >= w.displays.size()) return;
  // Navigating keeps no secret: a password in the text goes (the path box and
  // the pipe hand a typed one to the sign-in as it enters).
  open_location(w, display, normalized_location(core::without_password(location)), mode, std::move(names));
}

void open_location(WindowState& w, size_t display, core::Location here, HistoryMode mode,
                   std::vector<std::string> names) {
  if (display >= w.displays.size()) return;
  Display& disp = w.displays[display];
  TabRef tab = disp.tabs[disp.active];
  const std::string old = tab->location.text();
  const std::string location = here.text();
  const bool moved = core::path_key(old) != core::path_key(location);
  if (mode == HistoryMode::New && tab->locked && moved) {
    TabRef fresh = insert_tab(w, display, create_tab(std::move(here)), true);
    if (!names.empty()) start_folder_read(w, fresh, std::move(names), true);
    record_visit(w, fresh->location);
    return;
  }
  if (moved) {
    tab->trail = next_trail(tab->trail, tab->location, here);
    forget_folder_view(*tab);
    if (!old.empty()) {
      core::LocationStack& to = mode == HistoryMode::Back ? tab->history.forward : tab->history.back;
      if (mode == HistoryMode::New) tab->history.forward.clear();
      to.push_back(tab->location);
    }
  }
  tab->loaded = false;
  tab->location = std::move(here);
  if (moved) apply_resolved_format(*tab);
  tab->address_editing = false;
  start_folder_read(w, tab, std::move(names), true);
  // Recorded once the read is on its way: the store's write waits on no read.
  record_visit(w, tab->location);
  if (display == w.active_display) {
    update_title(w);
    tell(w, w.listeners.active_shown);
  }
  refresh_display(w, display);
  if (moved) tell(w, w.listeners.location_moved, display, old, location);
}

void step_history(WindowState& w, size_t display, bool forward, size_t steps) {
  if (display >= w.displays.size()) return;
  TabRef tab = display_active_tab(w, display);
  core::LocationStack& from = forward ? tab->history.forward : tab->history.back;
  steps = std::max<size_t>(steps, 1);
  std::vector<core::Location> taken;
  for (size_t i = 0; i < steps && !from.empty(); ++i) taken.push_back(from.take_back());
  if (taken.empty()) return;
  core::Location target = std::move(taken.back());
  taken.pop_back();
  // The location left goes to the other list first, then the entries passed
  // over, so that one step the other way reaches the nearest of them.
  // Back (or forward) out of a folder inside the one reached: that folder is
  // selected and current, as after Up.
  std::vector<std::string> select = item_came_out_of(target, tab->location);
  open_location(w, display, std::move(target), forward ? HistoryMode::Forward : HistoryMode::Back, std::move(select));
  TabRef now = display_active_tab(w, display);
  core::LocationStack& other = forward ? now->history.back : now->history.forward;
  for (const core::Location& passed : taken) other.push_back(passed);
  refresh_display(w, display);
}

void go_up(WindowState& w, size_t display) {
  if (display >= w.displays.size()) return;
  const core::Location& here = display_active_tab(w, display)->location;
  std::optional<core::Location> up = vfs::place_of(here).parent(here);
  if (!up) return;
  // The folder left is selected by its name there: its leaf where the place
  // above nests its folders by path, else the title that place lists it by.
  const std::string name =
      vfs::place_of(*up).can(vfs::Ability::Nested) ? core::path_leaf_name(here.text()) : path_title(here, w.places);
  open_location(w, display, std::move(*up), HistoryMode::New, {name});
}

TabRef insert_tab(WindowState& w, size_t display, TabRef tab, bool activate) {
  if (display >= w.displays.size() || !tab) return tab;
  Display& disp = w.displays[display];
  const size_t at = std::min(disp.active + 1, disp.tabs.size());
  disp.tabs.insert(disp.tabs.begin() + ptrdiff_t(at), tab);
  if (activate) {
    stop_tab_watch(*disp.tabs[disp.active]);
    disp.active = at;
  }
  start_folder_read(w, tab, {}, true);
  if (activate) {
    ++tab->status.focus_revision;
    if (display == w.active_display) {
      update_title(w);
      tell(w, w.listeners.active_shown);
    }
  }
  refresh_display(w, display);
  save_session(w);
  return tab;
}

TabRef open_tab_at(WindowState& w, size_t display, const std::string& location, bool activate) {
  return insert_tab(w, display, create_tab(normalize_location(core::without_password(location))), activate);
}

void switch_tab(WindowState& w, size_t display, size_t index) {
  if (display >= w.displays.size()) return;
  Display& disp = w.displays[display];
  if (index >= disp.tabs.size()) return;
  if (index == disp.active) {
    // The other display's shown tab: that display becomes the active one
    // (and its tab the one used last).
    if (display == w.active_display) return;
    ++disp.tabs[index]->status.focus_revision;
    activate_display(w, display);
    return;
  }
  stop_tab_watch(*disp.tabs[disp.active]);
  disp.active = index;
  TabRef tab = disp.tabs[index];
  start_folder_read(w, tab, {}, !tab->loaded);
  ++tab->status.focus_revision;
  w.active_display = display;
  refresh_displays(w);
  update_title(w);
  tell(w, w.listeners.active_shown);
  save_session(w);
}

size_t active_after_close(size_t active, size_t closed, size_t count) {
  if (active >= count || active > closed || (closed != 0 && active == closed))
    return std::min(count - 1, active == 0 ? 0 : active - 1);
  return active;
}

void close_tab(WindowState& w, size_t display, size_t index) {
  if (display >= w.displays.size()) return;
  Display& disp = w.displays[display];
  if (disp.tabs.size() < 2 || index >= disp.tabs.size() || disp.tabs[index]->locked) return;
  TabRef gone = disp.tabs[index];
  disp.tabs.erase(disp.tabs.begin() + ptrdiff_t(index));
  stop_tab_watch(*gone);
  disp.active = active_after_close(disp.active, index, disp.tabs.size());
  remember_closed_tab(w, display, tab_snapshot(*gone));
  TabRef now = disp.tabs[disp.active];
  start_folder_read(w, now, {}, !now->loaded);
  ++now->status.focus_revision;
  after_tab_change(w, display);
}

void remember_closed_tab(WindowState& w, size_t display, records::TabSnapshot snapshot) {
  w.closed_tabs.push_back(ClosedTab{display, std::move(snapshot)});
  if (w.closed_tabs.size() > kClosedTabsKept)
    w.closed_tabs.erase(w.closed_tabs.begin(), w.closed_tabs.end() - ptrdiff_t(kClosedTabsKept));
}

void reopen_closed_tab(WindowState& w, size_t index) {
  if (index >= w.closed_tabs.size()) return;
  ClosedTab closed = std::move(w.closed_tabs[index]);
  w.closed_tabs.erase(w.closed_tabs.begin() + ptrdiff_t(index));
  const size_t display = std::min(closed.display, w.displays.size() - 1);
  insert_tab(w, display, tab_from_snapshot(normalize_location(closed.snapshot.path), closed.snapshot), true);
  refresh_display(w, display);
}

void move_tab(WindowState& w, size_t from_display, size_t from_index, size_t to_display, size_t slot) {
  if (from_display >= w.displays.size() || to_display >= w.displays.size()) return;
  Display& from = w.displays[from_display];
  if (from_index >= from.tabs.size()) return;
  if (from_display == to_display) {
    slot = std::min(slot, from.tabs.size());
    if (slot == from_index || slot == from_index + 1) return;
    const uint64_t active_id = from.tabs[from.active]->id;
    TabRef tab = from.tabs[from_index];
    from.tabs.erase(from.tabs.begin() + ptrdiff_t(from_index));
    if (slot > from_index) --slot;
    from.tabs.insert(from.tabs.begin() + ptrdiff_t(slot), tab);
    for (size_t i = 0; i < from.tabs.size(); ++i)
      if (from.tabs[i]->id == active_id) from.active = i;
    after_tab_change(w, from_display);
    return;
  }
  if (from.tabs.size() < 2) return;
  Display& to = w.displays[to_display];
  TabRef tab = from.tabs[from_index];
  const bool was_active = from.active == from_index;
  from.tabs.erase(from.tabs.begin() + ptrdiff_t(from_index));
  if (was_active) stop_tab_watch(*tab);
  from.active = active_after_close(from.active, from_index, from.tabs.size());
  if (was_active) start_folder_read(w, from.tabs[from.active], {}, !from.tabs[from.active]->loaded);
  stop_tab_watch(*to.tabs[to.active]);
  slot = std::min(slot, to.tabs.size());
  to.tabs.insert(to.tabs.begin() + ptrdiff_t(slot), tab);
  to.active = slot;
  start_folder_read(w, tab, {}, !tab->loaded);
  ++tab->status.focus_revision;
  w.active_display = to_display;
  refresh_displays(w);
  update_title(w);
  tell(w, w.listeners.active_shown);
  save_session(w);
}

void open_window_on_current_folder(WindowState& w) {
  const std::string folder = display_active_tab(w, w.active_display)->location.text();
  auto opened = open_window(std::nullopt, folder, std::nullopt, std::nullopt);
  if (!opened) show_notice(w, NoticeKind::Error, std::string(i18n::tr("Couldn't open a new window")), opened.error());
}

void activate_display(WindowState& w, size_t display) {
  if (display >= w.displays.size() || display == w.active_display) return;
  w.active_display = display;
  refresh_displays(w);
  update_title(w);
  tell(w, w.listeners.active_shown);
}

std::vector<records::TabSnapshot> take_closing_tabs(std::vector<TabRef>& tabs, CloseMode mode, size_t clicked) {
  std::vector<records::TabSnapshot> closed;
  std::vector<TabRef> kept;
  kept.reserve(tabs.size());
  for (size_t i = 0; i < tabs.size(); ++i) {
    const bool candidate = mode == CloseMode::Others ? i != clicked : mode == CloseMode::Left ? i < clicked : i > clicked;
    if (!candidate || tabs[i]->locked) {
      kept.push_back(std::move(tabs[i]));
      continue;
    }
    stop_tab_watch(*tabs[i]);
    closed.push_back(tab_snapshot(*tabs[i]));
  }
  tabs = std::move(kept);
  return closed;
}

void go_to_typed_path(WindowState& w, size_t display, std::string_view text) {
  if (trim_quotes(std::string(text)).empty()) return;
  TypedTarget target = resolve_typed_location(w, display, text);
  if (target.ok)
    open_location(w, display, std::move(target.location), HistoryMode::New, std::move(target.names));
  else
    show_notice(w, NoticeKind::Error, target.title, target.detail);
}

}  // namespace orv::app
