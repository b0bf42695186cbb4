/*
 * Reads a tab's folder on a worker thread and puts the result into the tab. start_folder_read
 * packs the settings into a request stamped with a new generation; the result comes back through
 * take_listing to apply_listing, which drops it unless the tab still has that generation. A
 * navigation (fresh) starts with a new selection and scrolls to the top, while a reread keeps the
 * selection and focus by name. Changes in a watched folder go through folder_changed, which waits
 * for a pause and then starts a reread.
 */
#include "app/window/folder_read.h"

#include <cstdio>
#include <cstdlib>
#include <unordered_set>

#include "app/prefs.h"
#include "app/ui_thread.h"
#include "app/window/display_rows.h"
#include "app/window/folder_sizes.h"
#include "app/window/listing_state.h"
#include "app/window/naming_window.h"
#include "app/window/location_text.h"
#include "app/window/rows.h"
#include "app/window/status.h"
#include "app/window/tab_view.h"
#include "app/window/tree.h"
#include "app/window/window.h"
#include "app/window/window_list.h"
#include "app/window/window_notices.h"
#include "core/format.h"
#include "core/path.h"
#include "core/unicode.h"
#include "i18n/translate.h"
#include "store/ids.h"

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
  // Without this, each arming would add one more handler and a single timeout would run them all,
  // old ones included.
  QObject::disconnect(timer.get(), &QTimer::timeout, nullptr, nullptr);
  // Weak references are captured because the tab owns the timer: a strong one would keep the tab
  // alive through its own timer. The window must also still be found by its key, since a closed
  // one may be held elsewhere for a while.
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
  const char* path = std::getenv("ORVANEL_TIMING");
  if (!path || !*path) return;
  const auto total = r.elapsed + std::chrono::duration_cast<std::chrono::nanoseconds>(apply);
  const std::string line = r.location + "\t" + std::to_string(listed) + " items\t" + debug_duration(total) + " total\t" +
                           debug_duration(r.elapsed) + " read+format\t" +
                           debug_duration(std::chrono::duration_cast<std::chrono::nanoseconds>(apply)) + " apply\n";
  if (FILE* f = std::fopen(path, "a")) {
    std::fwrite(line.data(), 1, line.size(), f);
    std::fclose(f);
  }
}

// The folder watch of the tab's folder: each change posts folder_changed.
void watch(WindowState& w, Tab& tab) {
  // The old watch goes first, so a location that can't be watched, or a watch that fails to start,
  // leaves the tab with none and not with that of its previous folder.
  tab.watcher.reset();
  if (!is_plain_folder(tab.location)) return;
  // The callback carries the window's key and the tab's id instead of pointers, so a change
  // reported after either has closed finds nothing and is dropped.
  auto watching = vfs::watch_folder(tab.location, [key = w.window_key, id = tab.id] {
    (void)post_to_window(key, [id](WindowState& window) { folder_changed(window, id); });
  });
  if (watching) tab.watcher.emplace(std::move(*watching));
}

// Empties all that was derived from the old listing, so no index into the former entries remains.
// loaded becomes true even so: the read is over, and the loading timer must not replace the
// failure panel.
void apply_failure(WindowState& w, Tab& tab, const vfs::ListError& error) {
  tab.entries.clear();
  tab.filtered_out.clear();
  tab.collapsed_entries.clear();
  tab.groups.clear();
  tab.selection = TabSelection{};
  tab.loaded = true;
  tab.listing_error = error;
  tab.free_space.reset();
  tab.hidden_count = 0;
  tab.left_out.clear();
  tab_put_packed_rows(tab, {});
  tab_update_row_count(tab);
  tab.watcher.reset();
  set_failed_state(tab, error);
  tab_update_status(tab);
  (void)w;
}

}  // namespace

std::string debug_duration(std::chrono::nanoseconds d) {
  const uint64_t ns = uint64_t(std::max<int64_t>(0, d.count()));
  // The fraction is padded to its full number of digits before trailing zeros are cut: 1,050,000
  // ns is 1 whole and 50000 left, padded to 050000 and trimmed to "1.05ms". Without the padding it
  // would read 1.5.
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
  stop_tab_folder_sizes(*tab);
  ListingRequest r;
  // Raising the tab's generation makes results of reads still under way stale, so a slow old
  // folder can't overwrite a newer one.
  r.generation = ++tab->generation;
  r.location = tab->location;
  r.format = tab->format;
  // The filters are lifted in the request's copy; the tab's own format stays as it is for when
  // show_all is turned off.
  if (tab->show_all) {
    r.format.show_hidden = true;
    r.format.show_files.clear();
    r.format.hide.clear();
  } else {
    r.format.hide = names_to_hide(tab->format.hide, pref_text("hide.always"));
  }
  r.select_names = std::move(names);
  r.cut_keys = tab->cut_keys;
  r.expanded = tab->expanded;
  r.started_ms = store::now_ms();
  r.window_key = w.window_key;
  r.tab_id = tab->id;
  r.navigation = fresh;
  r.flat_view = tab->flat_view;

  // A navigation shows the loading state only if it takes longer than the delay, so quick folders
  // don't flicker. A reread leaves the present rows on screen until the new ones arrive.
  if (fresh) {
    arm(tab->progress_timer, kLoadingDelayMs, w.weak_from_this(), tab,
        [generation = r.generation](WindowState& window, const TabRef& t) {
          if (t->generation != generation || t->loaded) return;
          tab_put_packed_rows(*t, {});
          tab_update_row_count(*t);
          t->status.listing_state = ListingState::Loading;
          if (auto d = display_showing(window, *t)) refresh_pane(window, *d);
        });
  }

  // The request is moved into the worker's function, so a copy is kept to describe the failure if
  // no thread starts.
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
    // The generation is still the tab's current one, so apply_listing accepts this result as it
    // would a worker's. It has also refreshed the display already, which is why the hint set
    // afterwards needs a second refresh.
    apply_listing(w, std::move(failed));
    if (tab->progress_timer) tab->progress_timer->stop();
    tab->status.panel_hint = started.error() + ".";
    if (auto d = display_showing(w, *tab)) refresh_pane(w, *d);
  }
}

void take_listing(ListingResult result) {
  if (WindowRef w = window_by_key(result.window_key)) apply_listing(*w, std::move(result));
}

void apply_listing(WindowState& w, ListingResult r) {
  TabRef tab = tab_by_id(w, r.tab_id);
  if (!tab || tab->generation != r.generation) return;
  const auto started = Clock::now();
  const bool fresh = r.navigation;

  if (auto* failed = std::get_if<ListFailed>(&r.read.outcome)) {
    apply_failure(w, *tab, failed->error);
  } else {
    if (r.read.truncated)
      show_notice(w, NoticeKind::Info,
                  i18n::fill_placeholders(i18n::tr("Flat view shows the first {0} items"), {core::group_digits(kListingCap)}),
                  std::string(i18n::tr("Open a subfolder, or turn Flat view off, to see the rest.")));

    // What stays selected and focused, by name (letter case aside for given names).
    std::unordered_set<std::string> keep;
    bool by_upper = false;
    std::optional<std::string> focus_name;
    if (!r.select_names.empty()) {
      by_upper = true;
      for (const std::string& n : r.select_names) keep.insert(core::to_upper_full(n));
    } else if (!fresh) {
      for (size_t i = 0; i < tab->entries.size() && i < tab->selection.selected.size(); ++i)
        if (tab->selection.selected[i]) keep.insert(tab->entries[i].name());
    }
    if (!fresh && tab->selection.focus && *tab->selection.focus < tab->entries.size())
      focus_name = tab->entries[*tab->selection.focus].name();

    tab->hidden_count = r.read.hidden_count;
    tab->left_out = std::move(r.read.left_out);
    tab->free_space = std::get<Listed>(r.read.outcome).free_space;
    tab->entries = std::move(r.read.entries);
    tab->filtered_out.clear();
    tab->collapsed_entries.clear();
    tab->groups.clear();
    TabSelection& sel = tab->selection;
    sel = TabSelection{};
    // The selection has one flag for each entry, in the same order, so it is sized anew with them.
    sel.selected.assign(tab->entries.size(), false);
    std::optional<size_t> first_selected;
    for (size_t i = 0; i < tab->entries.size(); ++i) {
      const std::string& name = tab->entries[i].name();
      if (!keep.empty() && keep.contains(by_upper ? core::to_upper_full(name) : name)) {
        sel.selected[i] = true;
        if (!first_selected) first_selected = i;
      }
      if (!sel.focus && focus_name && name == *focus_name) sel.focus = i;
    }
    // A focus found again by name comes first, even when names to select were given; the first
    // selected entry stands in when it is gone. With neither, nothing has focus.
    if (!sel.focus) sel.focus = first_selected;
    sel.anchor = sel.focus;
    tab->loaded = true;
    tab->listing_error.reset();
    // Counted before apply_tab_view, which may take entries out; set_listed_state below gets both
    // numbers.
    const size_t listed = tab->entries.size();

    tab_put_packed_rows(*tab, std::move(r.read.rows));
    if (first_selected) tab_put_selection(*tab);
    if (tab_needs_view(*tab))
      apply_tab_view(*tab, false);
    else
      tab_update_row_count(*tab);
    tab_apply_folder_sizes(*tab);

    set_listed_state(*tab, listed, tab->entries.size());
    if (fresh) ++tab->status.top_serial;
    // sel refers to the tab's own selection, so this reads the focus as the view left it. The
    // scroll request follows the jump to the top, so a focused entry is still brought into view.
    if (sel.focus) {
      tab->status.scroll_to = uint32_t(*sel.focus);
      ++tab->status.scroll_revision;
    }
    tab_update_status(*tab);

    const std::optional<size_t> shown_in = display_showing(w, *tab);
    // Folder sizes of a local folder (not a network path), worked out while it shows.
    if (shown_in && pref_bool("sizes.auto"))
      start_folder_sizes(w, *shown_in, std::nullopt);
    // Tabs in the background aren't watched here. A reread keeps the watch it has, and starts one
    // if a failure or stop_folder_watches had removed it.
    if (shown_in && (fresh || !tab->watcher)) watch(w, *tab);

    if (fresh) save_session(w);
    select_pending_new_item(w, *tab);
    write_timing_line(r, listed, Clock::now() - started);
    // A folder read again may have new or fewer subfolders in the tree.
    if (!fresh) queue_tree_relisting(w, {tab->location});
  }
  // Reached after success and failure alike, so the loading state can't appear once the read has
  // ended.
  if (tab->progress_timer) tab->progress_timer->stop();
  if (auto d = display_showing(w, *tab)) refresh_pane(w, *d);
}

void folder_changed(WindowState& w, uint64_t tab_id) {
  TabRef tab = tab_by_id(w, tab_id);
  if (!tab) return;
  // Each change restarts the delay, so a burst such as many files being copied leads to one reread
  // after it pauses.
  arm(tab->change_timer, kChangeDelayMs, w.weak_from_this(), tab,
      [](WindowState& window, const TabRef& t) { start_folder_read(window, t, {}, false); });
}

void stop_folder_watches(WindowState& w) {
  for (Pane& pane : w.displays)
    for (const TabRef& tab : pane.tabs) tab->watcher.reset();
  // The hidden second display isn't in the displays list, so its tabs need their own pass or their
  // watches would go on.
  if (w.hidden_second_display)
    for (const TabRef& tab : w.hidden_second_display->tabs) tab->watcher.reset();
}

}  // namespace orv::app
