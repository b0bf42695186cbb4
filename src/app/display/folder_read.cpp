#include "app/display/folder_read.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <unordered_set>

#include "app/base/job_engine.h"
#include "app/base/notices.h"
#include "app/base/prefs.h"
#include "app/base/ui_thread.h"
#include "app/base/window_memory.h"
#include "app/window/display_rows.h"
#include "app/display/folder_sizes.h"
#include "app/display/item_pictures.h"
#include "app/display/pictures.h"
#include "app/display/listing_state.h"
#include "app/tab/location_text.h"
#include "app/tab/rows.h"
#include "app/tab/status.h"
#include "app/tab/tab_view.h"
#include "app/window/window.h"
#include "app/window/window_jobs.h"
#include "app/window/window_list.h"
#include "app/window/window_notices.h"
#include "app/window/wiring.h"
#include "core/format.h"
#include "core/path.h"
#include "core/unicode.h"
#include "i18n/translate.h"
#include "store/ids.h"
#include "sys/environment.h"
#include "sys/host_files.h"
#include "vfs/listing.h"
#include "vfs/places.h"

namespace orv::app {
namespace {

using Clock = std::chrono::steady_clock;

// Arms a single-shot timer of the tab that runs `fire` with the window and
// the tab while both exist (a running timer restarts).
void arm(std::unique_ptr<QTimer>& timer, int ms, WindowWeak window, TabWeak tab,
         std::function<void(WindowState&, const TabRef&)> fire) {
  if (!timer) {
    timer = std::make_unique<QTimer>();
    timer->setSingleShot(true);
  }
  QObject::disconnect(timer.get(), &QTimer::timeout, nullptr, nullptr);
  QObject::connect(timer.get(), &QTimer::timeout, [window, tab, fire = std::move(fire)] {
    WindowRef w = window.lock();
    TabRef t = tab.lock();
    if (w && t && window_by_key(w->window_key)) fire(*w, t);
  });
  timer->start(ms);
}

// The display showing the tab as its active tab, if any.
std::optional<size_t> display_showing(const WindowState& w, const Tab& tab) {
  for (size_t d = 0; d < w.displays.size(); ++d)
    if (w.displays[d].tabs[w.displays[d].active].get() == &tab) return d;
  return std::nullopt;
}

TabRef tab_by_id(const WindowState& w, uint64_t id) {
  if (auto place = find_tab(w, id)) return w.displays[place->display].tabs[place->index];
  return nullptr;
}

void write_timing_line(const ListingResult& r, size_t listed, Clock::duration apply) {
  const auto path = sys::env_nonempty("ORVANEL_TIMING");
  if (!path) return;
  const auto total = r.elapsed + std::chrono::duration_cast<std::chrono::nanoseconds>(apply);
  const std::string line = r.location.text() + "\t" + std::to_string(listed) + " items\t" + debug_duration(total) + " total\t" +
                           debug_duration(r.elapsed) + " read+format\t" +
                           debug_duration(std::chrono::duration_cast<std::chrono::nanoseconds>(apply)) + " apply\n";
  (void)sys::append_to_host_file(*path, line);
}

// Frees `data` on a worker (here when no thread can be had).
template <class T>
void free_on_worker(T&& data) {
  auto* held = new std::decay_t<T>(std::move(data));
  if (!start_worker([held] { delete held; })) delete held;
}

// A running watch that its last holder lets go of is stopped on a worker.
std::shared_ptr<vfs::FolderWatch> watch_box(vfs::FolderWatch watch) {
  return std::shared_ptr<vfs::FolderWatch>(new vfs::FolderWatch(std::move(watch)), [](vfs::FolderWatch* held) {
    if (!held->running() || !start_worker([held] { delete held; })) delete held;
  });
}

// Asks for the folder watch of the tab's folder: the work that sets it up,
// for a worker (opening and closing a watch may wait on the system), or none
// when the location can't be watched. Changes post folder_changed, one at a
// time: changes that come while one waits for the UI thread ride on it.
std::function<void()> ask_for_watch(WindowState& w, Tab& tab) {
  stop_tab_watch(tab);
  // Only the system's own folders tell of their changes.
  if (!vfs::can(tab.location, vfs::Ability::SystemFiles)) return {};
  tab.watching = true;
  const uint64_t serial = tab.watch_serial;
  return [key = w.window_key, id = tab.id, serial, location = tab.location] {
    auto waiting = std::make_shared<std::atomic<bool>>(false);
    auto watching = vfs::place_of(location).watch(location, [key, id, serial, waiting] {
      if (waiting->exchange(true)) return;
      const bool posted = post_to_window(key, [id, serial, waiting](WindowState& window) {
        waiting->store(false);
        // A change reported after the tab stopped watching (or watched anew) is not its own.
        TabRef t = tab_by_id(window, id);
        if (t && t->watching && t->watch_serial == serial) folder_changed(window, id);
      });
      if (!posted) waiting->store(false);
    }, sys::ChangeKinds::All);
    if (!watching) return;  // the tab goes without a watch, silently
    // Taken by the tab that still wants it; otherwise stopped off the UI thread.
    (void)post_to_window(key, [id, serial, box = watch_box(std::move(*watching))](WindowState& window) {
      TabRef t = tab_by_id(window, id);
      if (!t || !t->watching || t->watch_serial != serial) return;
      t->watcher.emplace(std::move(*box));
      // Set up while a job changes the folder: held with the others (what it keeps is from now only).
      if (folder_watch_held(window, core::path_key(t->location.text()))) (void)t->watcher->hold(true);
    });
  };
}

// The folder watch of the tab's folder, set up on a worker.
void watch(WindowState& w, Tab& tab) {
  auto set_up = ask_for_watch(w, tab);
  if (set_up && !start_worker(std::move(set_up))) tab.watching = false;
}

// Every tab of the window, shown or not.
template <class F>
void each_tab(WindowState& w, F&& f) {
  for (Display& disp : w.displays)
    for (const TabRef& tab : disp.tabs) f(tab);
  if (w.hidden_second_display)
    for (const TabRef& tab : w.hidden_second_display->tabs) f(tab);
}

// Whether a job that keeps the changes holds the watches of a folder (its path key).
bool folder_watch_keeping(const WindowState& w, std::string_view key) {
  for (const auto& [job, keys] : w.watch_holds)
    if (w.watch_holds_keeping.contains(job) && std::find(keys.begin(), keys.end(), key) != keys.end()) return true;
  return false;
}

// The tabs' watches held or let go as the window's holds now say.
void follow_watch_holds(WindowState& w) {
  each_tab(w, [&](const TabRef& tab) {
    const std::string key = core::path_key(tab->location.text());
    if (tab->watcher) (void)tab->watcher->hold(folder_watch_held(w, key), folder_watch_keeping(w, key));
  });
  tell(w, w.listeners.watch_holds_changed);
}

void apply_failure(WindowState& w, Tab& tab, const vfs::ListError& error) {
  retire_entries(std::exchange(tab.entries, {}));
  retire_entries(std::exchange(tab.filtered_out, {}));
  retire_entries(std::exchange(tab.collapsed_entries, {}));
  tab.groups.clear();
  tab.selection = TabSelection{};
  tab.loaded = true;
  tab.listing_error = error;
  tab.free_space.reset();
  tab.hidden_count = 0;
  tab.left_out.clear();
  tab_put_packed_rows(tab, {});
  tab_update_row_count(tab);
  stop_tab_watch(tab);
  set_failed_state(tab, error);
  tab_update_status(tab);
  (void)w;
}

}  // namespace

std::string debug_duration(std::chrono::nanoseconds d) {
  const uint64_t ns = uint64_t(std::max<int64_t>(0, d.count()));
  auto scaled = [](uint64_t whole, uint64_t frac, int digits, const char* unit) {
    std::string text = std::to_string(whole);
    if (frac != 0) {
      std::string f = std::to_string(frac);
      f.insert(0, size_t(digits) - f.size(), '0');
      while (!f.empty() && f.back() == '0') f.pop_back();
      text += "." + f;
    }
    return text + unit;
  };
  if (ns >= 1'000'000'000) return scaled(ns / 1'000'000'000, ns % 1'000'000'000, 9, "s");
  if (ns >= 1'000'000) return scaled(ns / 1'000'000, ns % 1'000'000, 6, "ms");
  if (ns >= 1'000) return scaled(ns / 1'000, ns % 1'000, 3, "µs");
  return std::to_string(ns) + "ns";
}

void start_folder_read(WindowState& w, const TabRef& tab, std::vector<std::string> names, bool fresh) {
  // A read asked for while the tab's first read of its folder is on its way (a
  // job's end, the Recycle Bin read again) takes that read's place as one of a
  // new folder: the selection and focus of the folder left stay behind.
  if (!tab->loaded) fresh = true;
  tab->renamed_in_place = false;
  tab->kept_changes.reset();
  stop_tab_folder_sizes(*tab);
  // What the read shows for folder sizes: a read the watch asked for shows the
  // changes it told, others (F5, a job's end, a visit) all made until now.
  const int64_t now = sizes_clock_ns();
  const bool by_watch = std::exchange(tab->read_by_watch, false);
  tab->read_changes_ns = by_watch && tab->change_seen_ns ? std::min(tab->change_seen_ns, now) : now;
  tab->reading_for_watch = by_watch;
  if (by_watch || fresh) tab->change_seen_ns = 0;
  // The read before this one is no longer wanted: a server read ends now.
  if (tab->read_cancel) std::exchange(tab->read_cancel, nullptr)->cancel();
  // A fresh read shows whatever changed before it; a change waiting to be read would
  // replace it with a read in place that keeps the old selection.
  if (fresh && tab->change_timer) tab->change_timer->stop();
  ListingRequest r;
  r.generation = ++tab->generation;
  r.location = tab->location;
  r.format = listing_format(*tab, tab->show_all ? std::string() : pref(kHideAlways));
  r.select_names = std::move(names);
  r.cut_keys = tab->cut_keys;
  r.expanded = tab->expanded;
  r.started_ms = store::now_ms();
  r.window_key = w.window_key;
  r.tab_id = tab->id;
  r.navigation = fresh;
  r.flat_view = tab->flat_view;
  // A place whose reads wait on others gives the token that cuts them short.
  r.cancel = tab->read_cancel = vfs::place_of(r.location).cancel_token();
  // A shown folder that the read will leave watched is watched before it is
  // read, so that a change made between the two is still told.
  if (display_showing(w, *tab) && (fresh || !tab->watching)) r.watch_first = ask_for_watch(w, *tab);

  if (fresh) {
    tab_await_rows(*tab);
    arm(tab->progress_timer, kLoadingDelayMs, w.weak_from_this(), tab,
        [generation = r.generation](WindowState& window, const TabRef& t) {
          if (t->generation != generation || t->loaded) return;
          tab_put_packed_rows(*t, {});
          tab_update_row_count(*t);
          t->status.listing_state = ListingState::Loading;
          if (auto d = display_showing(window, *t)) refresh_display(window, *d);
        });
  }

  ListingRequest copy = r;
  auto started = spawn_worker([r = std::move(r)]() mutable { listing_worker(std::move(r), &take_listing); });
  if (!started) {
    // No thread: the read fails now, with the system's words and "Try again".
    ListingResult failed;
    failed.read.outcome = ListFailed{vfs::ListError{vfs::ListError::Other, started.error()}};
    failed.location = copy.location;
    failed.tab_id = copy.tab_id;
    failed.generation = copy.generation;
    failed.navigation = copy.navigation;
    failed.window_key = copy.window_key;
    apply_listing(w, std::move(failed));
    if (tab->progress_timer) tab->progress_timer->stop();
    tab->status.panel_hint = started.error() + ".";
    if (auto d = display_showing(w, *tab)) refresh_display(w, *d);
  }
}

void take_listing(ListingResult result) {
  if (WindowRef w = window_by_key(result.window_key)) apply_listing(*w, std::move(result));
}

void apply_listing(WindowState& w, ListingResult r) {
  TabRef tab = tab_by_id(w, r.tab_id);
  if (!tab || tab->generation != r.generation) return;
  tab->read_cancel.reset();
  const auto started = Clock::now();
  const bool fresh = r.navigation;
  const bool by_watch = tab->reading_for_watch;

  if (auto* failed = std::get_if<ListFailed>(&r.read.outcome)) {
    // The folder shown went: so did everything in it.
    if (!fresh && failed->error.kind == vfs::ListError::NotFound) forget_gone_pictures(GonePaths({tab->location.text()}));
    apply_failure(w, *tab, failed->error);
    tell(w, w.listeners.listing_failed, tab->id);
  } else {
    if (r.read.truncated)
      show_notice(w, NoticeKind::Info,
                  i18n::fill_placeholders(i18n::tr("Flat view shows the first {0} items"), {core::group_digits(kListingCap)}),
                  std::string(i18n::tr("Open a subfolder, or turn Flat view off, to see the rest.")));

    // What stays selected (by name, letter case aside) and focused.
    std::unordered_set<std::string> keep;
    std::optional<std::string> focus_name;
    if (!r.select_names.empty()) {
      for (const std::string& n : r.select_names) keep.insert(core::to_upper_full(n));
    } else if (!fresh) {
      for (size_t i = 0; i < tab->entries.size() && i < tab->selection.selected.size(); ++i)
        if (tab->selection.selected[i]) keep.insert(core::to_upper_full(tab->entries[i].name()));
    }
    // Items the read was asked to select (a job's new pictures, copies) take
    // the focus with the selection: the ring marks what the keys act on.
    if (!fresh && r.select_names.empty() && tab->selection.focus && *tab->selection.focus < tab->entries.size())
      focus_name = tab->entries[*tab->selection.focus].name();
    // Where the focus was: an entry gone (deleted, moved away) leaves it on
    // the one that took its place, so that a row stays current.
    const std::optional<size_t> focus_at = fresh ? std::nullopt : tab->selection.focus;

    // What the read no longer lists is gone, and no cache keeps it: of the
    // entries shown before a read in place, and of the items the caches hold
    // inside the folder when the read left none out.
    if (!fresh && !r.read.truncated) forget_entries_gone(*tab, r.read.entries);
    if (!r.read.truncated && r.read.hidden_count == 0 && r.read.left_out.empty())
      forget_unlisted_entries(*tab, r.read.entries);
    tab->hidden_count = r.read.hidden_count;
    tab->left_out = std::move(r.read.left_out);
    tab->free_space = std::get<Listed>(r.read.outcome).free_space;
    retire_entries(std::exchange(tab->entries, std::move(r.read.entries)));
    tab->row_key = std::move(r.read.row_key);
    retire_entries(std::exchange(tab->filtered_out, {}));
    retire_entries(std::exchange(tab->collapsed_entries, {}));
    tab->groups.clear();
    TabSelection& sel = tab->selection;
    // The names selected before the last change live as long as the tab.
    std::vector<std::string> previous = std::move(sel.previous);
    sel = TabSelection{};
    sel.previous = std::move(previous);
    sel.selected.assign(tab->entries.size(), false);
    std::optional<size_t> first_selected;
    for (size_t i = 0; i < tab->entries.size(); ++i) {
      const std::string& name = tab->entries[i].name();
      if (!keep.empty() && keep.contains(core::to_upper_full(name))) {
        sel.selected[i] = true;
        if (!first_selected) first_selected = i;
      }
      if (!sel.focus && focus_name && name == *focus_name) sel.focus = i;
    }
    if (!sel.focus) sel.focus = first_selected;
    if (!sel.focus && focus_at && !tab->entries.empty()) {
      sel.focus = std::min(*focus_at, tab->entries.size() - 1);
      // The focused entry went (deleted, moved away) and no selection stays
      // (a delete takes its items out of the selection as it starts): the
      // row that took its place is selected too, so that the keys act on it.
      if (focus_name && !first_selected) {
        sel.selected[*sel.focus] = true;
        first_selected = sel.focus;
      }
    }
    sel.anchor = sel.focus;
    tab->loaded = true;
    tab->listing_error.reset();
    const size_t listed = tab->entries.size();

    // A new folder's rows take the place of the last one's (its list goes to
    // the top below), and the same folder's rows read again change in place:
    // the views keep the lines they have, and rows read again unchanged (a
    // tab shown again, a change to nothing listed) leave them as they are. A
    // grouped or filtered tab makes its rows from the entries, once. Rows
    // where an item is (or is about to be) named in place are made anew: a
    // line kept in place takes the keyboard back from the new editor. So are
    // rows a read was asked to select (a job's renamed or new items): they
    // take the focus, and a new line tells assistive technology so.
    if (tab_needs_view(*tab)) {
      apply_tab_view(*tab, false);
    } else {
      if (first_selected) tab_mark_selection(*tab, r.read.rows);
      if (!fresh && (tab->pending_rename || tab->rename.entry || !r.select_names.empty()))
        tab_put_packed_rows(*tab, std::move(r.read.rows));
      else
        tab_replace_packed_rows(*tab, std::move(r.read.rows));
      tab_update_row_count(*tab);
    }
    tab_apply_folder_sizes(*tab);
    folder_sizes_to_measure_again(*tab, tab->read_changes_ns);

    set_listed_state(*tab, listed, tab->entries.size());
    if (fresh) ++tab->status.top_serial;
    if (sel.focus) {
      tab->status.scroll_to = uint32_t(*sel.focus);
      ++tab->status.scroll_revision;
    }
    tab_update_status(*tab);

    const std::optional<size_t> shown_in = display_showing(w, *tab);
    // Folder sizes of a local folder (not a network path), worked out while it shows.
    if (shown_in && pref(kSizesAuto)) {
      if (by_watch)
        start_folder_sizes_after_change(w, *shown_in);
      else
        start_folder_sizes(w, *shown_in, std::nullopt);
    }
    // Watched already when the read set the watch up first, unless that was stopped since.
    if (shown_in && (!tab->watching || (fresh && !r.watched_first))) watch(w, *tab);

    if (fresh) save_session(w);
    // A server that shows a listing can be reached and is signed in to: what
    // an upload cut off left on it goes now.
    if (tab->location.server()) remove_server_leftovers_when_signed_in(tab->location.server());
    tell(w, w.listeners.listing_applied, *tab, fresh);
    // The listing it replaced has gone (or goes on a worker).
    trim_heap_when_quiet();
    write_timing_line(r, listed, Clock::now() - started);
    // A folder read again may have new or fewer subfolders in the tree.
    if (!fresh) tell(w, w.listeners.folders_changed, FoldersChanged{{tab->location.text()}, {}, {}});
  }
  if (tab->progress_timer) tab->progress_timer->stop();
  if (auto d = display_showing(w, *tab)) {
    refresh_display(w, *d);
    draw_at_once(w);
  }
}

void folder_changed(WindowState& w, uint64_t tab_id) {
  TabRef tab = tab_by_id(w, tab_id);
  if (!tab) return;
  if (!tab->change_seen_ns) tab->change_seen_ns = sizes_clock_ns();
  arm(tab->change_timer, kChangeDelayMs, w.weak_from_this(), tab, [](WindowState& window, const TabRef& t) {
    // While a fresh read is on its way it is left to finish; the change is looked at after it.
    if (!t->loaded) {
      folder_changed(window, t->id);
      return;
    }
    t->read_by_watch = true;
    start_folder_read(window, t, {}, false);
  });
}

void stop_tab_watch(Tab& tab, bool now) {
  ++tab.watch_serial;
  tab.watching = false;
  if (tab.change_timer) tab.change_timer->stop();
  if (!tab.watcher) return;
  if (!now && tab.watcher->running()) free_on_worker(std::move(*tab.watcher));
  tab.watcher.reset();
}

void stop_folder_watches(WindowState& w, bool now) {
  each_tab(w, [now](const TabRef& tab) { stop_tab_watch(*tab, now); });
}

namespace {

// Listings given to workers to free and not freed yet; what waits for them
// (UI thread only), and the listings a test holds back from the workers.
std::atomic<size_t> g_retiring{0};
std::vector<std::function<void()>> g_retired_waiters;
bool g_hold_retired = false;
std::vector<std::vector<ListedEntry>> g_held_retired;

void run_retired_waiters() {
  if (g_retiring.load() != 0) return;  // the last one freed runs them
  for (auto& then : std::exchange(g_retired_waiters, {})) then();
}

void retired_one() {
  if (g_retiring.fetch_sub(1) == 1) (void)post_to_ui(run_retired_waiters);
}

}  // namespace

void retire_entries(std::vector<ListedEntry>&& entries) {
  // Below this many a worker costs more than freeing them here.
  constexpr size_t kRetireOnWorker = 2000;
  if (entries.size() < kRetireOnWorker) {
    std::vector<ListedEntry>().swap(entries);
    return;
  }
  ++g_retiring;
  if (g_hold_retired) {
    g_held_retired.push_back(std::move(entries));
    return;
  }
  auto* held = new std::vector<ListedEntry>(std::move(entries));
  if (!start_worker([held] {
        delete held;
        retired_one();
      })) {
    delete held;
    retired_one();
  }
}

void when_entries_retired(std::function<void()> then) {
  if (g_retiring.load() == 0) {
    then();
    return;
  }
  g_retired_waiters.push_back(std::move(then));
}

void hold_retired_entries_for_testing(bool held) {
  g_hold_retired = held;
  if (held) return;
  for (auto& entries : std::exchange(g_held_retired, {})) {
    std::vector<ListedEntry>().swap(entries);
    retired_one();
  }
}

void list_touched_folders(const std::vector<std::string>& folders, const std::vector<std::string>& select,
                          std::optional<uint64_t> starter) {
  if (folders.empty()) return;
  std::vector<std::string> keys;
  for (const std::string& f : folders) keys.push_back(core::path_key(f));
  std::unordered_set<std::string> read;  // the keys of folders a tab reads again below
  for (const WindowRef& w : all_windows()) {
    // A folder whose rows took the job's renames in place saw those alone, of files: its subfolders are as
    // they were.
    std::vector<std::string> unchanged_folders;
    for (Display& disp : w->displays) {
      TabRef tab = disp.tabs[disp.active];
      const std::string key = core::path_key(tab->location.text());
      if (std::find(keys.begin(), keys.end(), key) == keys.end()) continue;
      if (std::exchange(tab->renamed_in_place, false)) {
        unchanged_folders.push_back(key);
        continue;
      }
      start_folder_read(*w, tab, starter == w->window_key ? select : std::vector<std::string>{}, false);
      read.insert(key);
    }
    // The tree's rows of the other folders are listed again too (shown or not).
    std::vector<std::string> changed;
    for (const std::string& f : folders)
      if (std::find(unchanged_folders.begin(), unchanged_folders.end(), core::path_key(f)) == unchanged_folders.end())
        changed.push_back(f);
    if (!changed.empty()) tell(*w, w->listeners.folders_changed, FoldersChanged{std::move(changed), {}, {}});
  }
  // A folder the job changed that no display shows: a listing of its own on
  // a worker tells the caches what of theirs went from it (the job's moves
  // and deletes), when they keep anything inside it.
  for (size_t i = 0; i < folders.size(); ++i) {
    const std::string& folder = folders[i];
    if (read.contains(keys[i]) || !vfs::place_at(folder).can(vfs::Ability::SystemFiles)) continue;
    std::vector<std::string> cached = cached_names_inside(folder);
    if (cached.empty()) continue;
    (void)start_worker([folder, cached = std::move(cached)]() mutable {
      auto listed = vfs::list_folder(folder);
      if (!listed && listed.error().kind != vfs::ListError::NotFound) return;
      post_to_ui([folder, cached = std::move(cached), listed = std::move(listed)] {
        if (listed)
          forget_unlisted_items(folder, cached, *listed);
        else
          forget_gone_pictures(GonePaths({folder}));
      });
    });
  }
}

std::optional<std::string> submit_job_holding_watches(WindowState& w, jobs::JobSpec spec,
                                                      const std::vector<std::string>& folders, bool keep_changes,
                                                      std::function<void(const std::string&)> started) {
  // Only a job that starts at once is held: one that waits (paused, or behind
  // other work) would leave the folders unwatched for as long.
  const jobs::JobEngine* engine = job_engine();
  if (w.next_job_paused || !engine || !jobs::engine_idle(*engine))
    return submit_window_job(w, std::move(spec), std::move(started));
  // Held before the job is queued, so that none of its changes is told; the
  // hold waits under no id until the engine gives one.
  std::vector<std::string>& keys = w.watch_holds[std::string()];
  for (const std::string& f : folders) keys.push_back(core::path_key(f));
  if (keep_changes) w.watch_holds_keeping.insert(std::string());
  follow_watch_holds(w);
  auto id = submit_window_job(w, std::move(spec), std::move(started));
  auto held = w.watch_holds.extract(std::string());
  const bool keeping = w.watch_holds_keeping.erase(std::string()) > 0;
  if (!id) {
    follow_watch_holds(w);
    return id;
  }
  held.key() = *id;
  w.watch_holds.insert(std::move(held));
  if (keeping) w.watch_holds_keeping.insert(*id);
  return id;
}

void release_job_watches(WindowState& w, std::string_view job_id, const std::vector<std::string>& refresh) {
  auto it = w.watch_holds.find(job_id);
  if (it == w.watch_holds.end()) return;
  std::vector<std::string> released = std::move(it->second);
  // What the watches kept goes to their tabs before they are let go.
  const auto keeping = w.watch_holds_keeping.find(job_id);
  const bool kept = keeping != w.watch_holds_keeping.end();
  if (kept) w.watch_holds_keeping.erase(keeping);
  each_tab(w, [&](const TabRef& tab) {
    const std::string key = core::path_key(tab->location.text());
    if (std::find(released.begin(), released.end(), key) == released.end()) return;
    if (kept && tab->watcher)
      if (auto changes = tab->watcher->take_held_changes()) tab->kept_changes = std::move(changes);
  });
  w.watch_holds.erase(it);
  follow_watch_holds(w);
  // Folders the job's end doesn't read again (it failed before its first
  // change) are read here, for what others changed while they were held.
  for (const std::string& f : refresh) std::erase(released, core::path_key(f));
  std::vector<std::string> unread;
  each_tab(w, [&](const TabRef& tab) {
    const std::string key = core::path_key(tab->location.text());
    if (std::find(released.begin(), released.end(), key) == released.end() || folder_watch_held(w, key)) return;
    unread.push_back(tab->location.text());
    if (display_showing(w, *tab)) start_folder_read(w, tab, {}, false);
  });
  if (!unread.empty()) tell(w, w.listeners.folders_changed, FoldersChanged{std::move(unread), {}, {}});
}

bool folder_watch_held(const WindowState& w, std::string_view key) {
  for (const auto& [job, keys] : w.watch_holds)
    if (std::find(keys.begin(), keys.end(), key) != keys.end()) return true;
  return false;
}

}  // namespace orv::app
