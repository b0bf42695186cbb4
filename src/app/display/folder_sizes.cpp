/*
 * Measures folder sizes on workers and posts the results back to the window, by two routes: a run
 * over a tab's folders, and a queue per window for single folders the info tip asks for. A worker
 * gets keys, ids and a shared stop flag, and window state changes only in the closures it posts.
 * Both routes end in take_sizes, which drops results of an older generation. Starting a run raises
 * the flag of the tab's earlier one. After a change, folders measured too recently stay stale
 * until a one-shot timer on the tab starts the next run.
 */
#include "app/display/folder_sizes.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <memory>
#include <set>
#include <unordered_set>

#include <QCoreApplication>
#include <QTimer>
#include <climits>

#include "app/base/prefs.h"
#include "app/base/qt_text.h"
#include "app/base/ui_thread.h"
#include "app/window/display_rows.h"
#include "app/tab/list_builders.h"
#include "app/tab/status.h"
#include "app/window/window.h"
#include "app/window/window_list.h"
#include "sys/clock.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"
#include "vfs/measure.h"
#include "vfs/places.h"

namespace orv::app {
namespace {

struct SizesRequest {
  std::vector<std::string> folders;  // full paths
  std::shared_ptr<std::atomic<bool>> stop;
  uint64_t window_key = 0, tab_id = 0, generation = 0;
};

struct Measured {
  std::string path;  // full path
  uint64_t bytes = 0;
  int64_t began_ns = 0;  // when its measuring began (sizes_clock_ns)
};
using Sizes = std::vector<Measured>;

// Sizes reach the window at most this often: a folder of many small
// subfolders is measured thousands of times a second.
constexpr int64_t kBatchMs = 100;

// Looks the tab up again by id, since it may have closed or moved while the worker ran. A size is
// stored together with its start time, and only here does a path leave the stale set.
void take_sizes(WindowState& w, uint64_t tab_id, uint64_t generation, const Sizes& sizes) {
  auto place = find_tab(w, tab_id);
  if (!place) return;
  Tab& tab = *w.displays[place->display].tabs[place->index];
  if (tab.generation != generation) return;
  std::unordered_set<std::string> paths;
  for (const Measured& m : sizes) {
    tab.folder_sizes[m.path] = m.bytes;
    tab.folder_sizes_at[m.path] = m.began_ns;
    tab.stale_folder_sizes.erase(m.path);
    paths.insert(m.path);
  }
  tab_apply_folder_sizes(tab, &paths);
  // The open tip over one of these folders gains its size.
  ui::InfoTipState* tip = w.globals ? w.globals->info_tip_state() : nullptr;
  if (!tip || !tip->shown() || tip->path().isEmpty()) return;
  const std::string tip_path = tip->path().toStdString();
  if (!paths.contains(tip_path)) return;
  for (const ListedEntry& e : tab.entries) {
    if (e.location.text() != tip_path || e.size_text.empty()) continue;
    const std::string line = QCoreApplication::translate("FileList", "Size: %1").arg(q(e.size_text)).toStdString();
    tip->set_text(q(tip_text_with_size(tip->text().toStdString(), line)));
    return;
  }
}

void sizes_worker(const SizesRequest& r) {
  Sizes batch;
  int64_t sent_at = sys::steady_ms();
  auto send = [&] {
    if (batch.empty()) return;
    (void)post_to_window(r.window_key, [id = r.tab_id, gen = r.generation, sizes = std::move(batch)](WindowState& w) {
      take_sizes(w, id, gen, sizes);
    });
    // The vector was moved into the closure, so clear() makes it surely empty before the loop
    // pushes to it again.
    batch.clear();
    sent_at = sys::steady_ms();
  };
  for (const std::string& path : r.folders) {
    if (r.stop->load()) break;
    // Read before the measuring: a change made while the folder is being walked then has a later
    // time, and folder_sizes_to_measure_again marks the size stale.
    const int64_t began = sizes_clock_ns();
    const auto measured = vfs::measure_folder(path, *r.stop);
    // No result ends the whole run, not just this folder; sizes gathered before it still go out by
    // the last send().
    if (!measured) break;
    batch.push_back({path, measured->bytes, began});
    // Checked after each folder: ones finished 30, 60 and 110 ms after the last send leave
    // together at 110.
    if (sys::steady_ms() - sent_at >= kBatchMs) send();
  }
  send();
}

// The folders the info tip asked for, measured one at a time beside the
// automatic measuring: one queue per window, for one listing of one tab.
struct TipQueue {
  uint64_t tab_id = 0, generation = 0;
  std::deque<std::string> waiting;
  std::set<std::string> asked;  // waiting or being measured
  bool running = false;
  // Also tells queues apart: a result counts only if its worker was started with this same flag
  // object.
  std::shared_ptr<std::atomic<bool>> stop;
};

// Starts a worker for the front folder unless one is running. The posted result frees the slot and
// calls this again, even when the measuring failed, which keeps the queue moving.
void run_next_tip(WindowState& w) {
  TipQueue& q = w.state_slots.get<TipQueue>();
  if (q.running || q.waiting.empty()) return;
  const std::string path = q.waiting.front();
  q.waiting.pop_front();
  q.running = true;
  const bool started = start_worker([key = w.window_key, id = q.tab_id, gen = q.generation, path, stop = q.stop] {
    const int64_t began = sizes_clock_ns();
    const auto measured = vfs::measure_folder(path, *stop);
    (void)post_to_window(key, [id, gen, path, stop, began, bytes = measured ? std::optional<uint64_t>(measured->bytes)
                                                                    : std::nullopt](WindowState& window) {
      TipQueue& queue = window.state_slots.get<TipQueue>();
      if (queue.stop != stop) return;  // a newer listing's queue runs by now
      queue.running = false;
      queue.asked.erase(path);
      if (bytes) take_sizes(window, id, gen, {{path, *bytes, began}});
      run_next_tip(window);
    });
  });
  // No result will come to undo these two, so they are undone here; otherwise the queue would stay
  // blocked and this path could not be asked for again.
  if (!started) {
    q.running = false;
    q.asked.erase(path);
  }
}

}  // namespace

void measure_tip_folder(WindowState& w, size_t display, size_t entry) {
  if (display >= w.displays.size()) return;
  const TabRef tab = display_active_tab(w, display);
  // Wider than the test in start_sizes, which accepts only Shown: here None alone rules a place
  // out.
  if (vfs::place_of(tab->location).folder_sizes(tab->location) == vfs::FolderSizes::None) return;
  const std::vector<std::string> folders = folders_to_measure(*tab, entry);
  if (folders.empty()) return;
  TipQueue& q = w.state_slots.get<TipQueue>();
  if (!q.stop || q.tab_id != tab->id || q.generation != tab->generation) {
    // Raised before the queue is replaced, which lets go of the pointer; the worker holds its own
    // share, so the flag outlives the queue.
    if (q.stop) q.stop->store(true);
    q = TipQueue{};
    q.tab_id = tab->id;
    q.generation = tab->generation;
    q.stop = std::make_shared<std::atomic<bool>>(false);
  }
  if (!q.asked.insert(folders.front()).second) return;
  q.waiting.push_back(folders.front());
  run_next_tip(w);
}

void drop_tip_folder_sizes(WindowState& w) {
  TipQueue* q = w.state_slots.find<TipQueue>();
  if (!q) return;
  if (q->stop) q->stop->store(true);
  w.state_slots.drop<TipQueue>();
}

std::string tip_text_with_size(const std::string& text, const std::string& size_line) {
  std::vector<std::string> lines = tip_lines_without_size(text);
  // With two lines left, min(1, 2) puts the size between them; with none, min(1, 0) puts it at the
  // start, so the position never passes the end.
  lines.insert(lines.begin() + std::ptrdiff_t(std::min<size_t>(1, lines.size())), size_line);
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += '\n';
    out += lines[i];
  }
  return out;
}

int64_t sizes_clock_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void folder_sizes_to_measure_again(Tab& tab, int64_t changed_ns) {
  for (const auto& [path, bytes] : tab.folder_sizes) {
    const auto at = tab.folder_sizes_at.find(path);
    // A size without a recorded time counts as old. Equal times do too: with a change at 500, a
    // measuring begun at 500 is repeated and one begun at 501 is kept.
    if (at == tab.folder_sizes_at.end() || at->second <= changed_ns) tab.stale_folder_sizes.insert(path);
  }
}

// Doesn't wait for the worker: a batch already posted is still taken if the generation is
// unchanged. The timer stops too, as it would start a new run.
void stop_tab_folder_sizes(Tab& tab) {
  if (tab.sizes_stop) tab.sizes_stop->store(true);
  tab.sizes_stop.reset();
  if (tab.sizes_timer) tab.sizes_timer->stop();
}

std::vector<std::string> folders_to_measure(const Tab& tab, std::optional<size_t> entry) {
  std::vector<std::string> out;
  auto take = [&](const ListedEntry& e) {
    if (e.is_dir() && e.on_disk && (!tab.folder_sizes.contains(e.location.text()) || tab.stale_folder_sizes.contains(e.location.text())))
      out.push_back(e.location.text());
  };
  if (entry) {
    if (*entry < tab.entries.size()) take(tab.entries[*entry]);
  } else {
    for (const ListedEntry& e : tab.entries) take(e);
  }
  return out;
}

namespace {

// Starts measuring the folders of the display's active tab that wait for a
// size, but for those measured at or after `recent_since`; gives the tab.
TabRef start_sizes(WindowState& w, size_t display, std::optional<size_t> entry,
                   std::optional<int64_t> recent_since) {
  if (display >= w.displays.size()) return nullptr;
  const TabRef tab = display_active_tab(w, display);
  if (vfs::place_of(tab->location).folder_sizes(tab->location) != vfs::FolderSizes::Shown) return nullptr;
  SizesRequest r;
  r.folders = folders_to_measure(*tab, entry);
  // For a whole-tab run, folders the earlier run hadn't delivered are already in the new list,
  // because a folder leaves it only once take_sizes has stored its size.
  stop_tab_folder_sizes(*tab);
  if (recent_since)
    std::erase_if(r.folders, [&](const std::string& path) {
      const auto at = tab->folder_sizes_at.find(path);
      return tab->folder_sizes.contains(path) && at != tab->folder_sizes_at.end() && at->second >= *recent_since;
    });
  // Gives the tab even with nothing to start, so that start_folder_sizes_after_change can still
  // set the timer for the folders left out.
  if (r.folders.empty()) return tab;
  r.stop = tab->sizes_stop = std::make_shared<std::atomic<bool>>(false);
  r.window_key = w.window_key;
  r.tab_id = tab->id;
  r.generation = tab->generation;
  // Without a thread the sizes stay empty, as for a folder not yet measured.
  (void)start_worker([r = std::move(r)] { sizes_worker(r); });
  return tab;
}

}  // namespace

void start_folder_sizes(WindowState& w, size_t display, std::optional<size_t> entry) {
  (void)start_sizes(w, display, entry, std::nullopt);
}

void start_folder_sizes_after_change(WindowState& w, size_t display) {
  constexpr int64_t kGapNs = kRemeasureGapMs * 1'000'000;
  // One reading serves both the run and the loop below. With a later second one, a folder just
  // inside the gap could be left out of the run and get no timer either.
  const int64_t now = sizes_clock_ns();
  const TabRef tab = start_sizes(w, display, std::nullopt, now - kGapNs);
  if (!tab) return;
  // The folders left waiting are measured when the first of them is due.
  std::optional<int64_t> due;
  for (const std::string& path : tab->stale_folder_sizes) {
    const auto at = tab->folder_sizes_at.find(path);
    if (at != tab->folder_sizes_at.end() && at->second >= now - kGapNs)
      due = std::min(due.value_or(INT64_MAX), at->second + kGapNs);
  }
  if (!due) return;
  if (!tab->sizes_timer) {
    tab->sizes_timer = std::make_unique<QTimer>();
    tab->sizes_timer->setSingleShot(true);
  }
  // The timer is reused, so without this each call would add a connection and one timeout would
  // start several runs.
  QObject::disconnect(tab->sizes_timer.get(), &QTimer::timeout, nullptr, nullptr);
  // The tab owns the timer, so a strong reference held here would keep the tab alive through its
  // own timer.
  QObject::connect(tab->sizes_timer.get(), &QTimer::timeout,
                   [window = w.weak_from_this(), weak = TabWeak(tab), key = w.window_key] {
                     WindowRef win = window.lock();
                     TabRef t = weak.lock();
                     if (!win || !t || !window_by_key(key) || !pref(kSizesAuto)) return;
                     for (size_t d = 0; d < win->displays.size(); ++d)
                       if (display_active_tab(*win, d) == t && t->loaded) start_folder_sizes_after_change(*win, d);
                   });
  // Rounded up so as not to fire early: 200,400,000 ns left gives 201 ms. A folder due exactly now
  // gives 0, still counts as recent by the >= test, and is looked at again after 1 ms.
  tab->sizes_timer->start(int(std::max<int64_t>(1, (*due - now + 999'999) / 1'000'000)));
}

void stop_folder_sizes(WindowState& w) {
  drop_tip_folder_sizes(w);
  for (Display& disp : w.displays)
    for (const TabRef& tab : disp.tabs) stop_tab_folder_sizes(*tab);
  // The hidden display is held apart from w.displays, so the loop above doesn't reach its tabs.
  if (w.hidden_second_display)
    for (const TabRef& tab : w.hidden_second_display->tabs) stop_tab_folder_sizes(*tab);
}

}  // namespace orv::app
