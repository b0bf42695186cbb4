// The pictures of a window's rows: 40 ms after the last change of a display's
// rows, view or scroll position, the visible cells (one line of cells more
// on each side) show the pictures the cache holds and the others are asked
// for, replacing what the display asked for before; as pictures arrive every
// window shows those it waits for. Icons of the trees and bars take the same
// timer: however many arrive, a window re-applies its trees once per pass.
#pragma once
#include <QString>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/window/window_state.h"
#include "core/entry.h"

namespace orv::app {

class GonePaths;

struct WindowPictures {
  std::unique_ptr<QTimer> fill_timer;              // shows arrived pictures, at most every 30 ms
  QElapsedTimer since_pass;                         // since the last pass (invalid before the first)
  std::unordered_map<std::string, QString> urls;   // cache key -> the URL of the window's image provider
  size_t urls_shown = 0;                            // those rows showed when the unshown last went
  bool icons_pending = false;                       // icons arrived since the last pass
  std::vector<std::function<void(WindowState&)>> icon_hooks;  // run by a pass after icons arrived
  uint64_t fill_passes = 0;                         // passes run (benchmarks count them)
  uint64_t icon_passes = 0;                         // passes that ran the icon hooks
};

// The cells first..last that hold an entry and show no picture yet (the
// images model has no picture there, or is shorter), with their entries.
struct WaitingCell {
  size_t cell = 0;
  const ListedEntry* entry = nullptr;
};
std::vector<WaitingCell> cells_without_image(const Tab& tab, const QStringList& images, size_t first, size_t last);

// Restarts the window's 40 ms picture timer.
void schedule_visible_pictures(WindowState& window);
// The timer's work: every display shows its cached pictures and asks for the rest.
void request_visible_thumbnails(WindowState& window);
// Shows the cached pictures of the visible cells of every display; asks for nothing.
void fill_visible_pictures(WindowState& window);
// Icons of the trees or bars arrived: every window's fill timer starts (a
// window without one runs its icon hooks at once).
void icons_arrived();
// Adds what the window's next fill pass after icons arrived runs, once.
void on_icons_arrived(WindowState& window, std::function<void(WindowState&)> hook);
// One pass of the fill timer: the cached pictures shown, then the icon hooks
// when icons arrived since the last pass.
void run_fill_pass(WindowState& window);
// Starts the window's fill timer for what arrived: 8 ms on after a quiet
// spell, else when 30 ms have passed since the last pass.
void start_fill_timer(WindowPictures& pictures);
// Items gone: every cache lets go of their pictures and icons, and so does
// every window's image provider.
void forget_gone_pictures(const GonePaths& gone);
// A read in place of a tab's folder, before the tab takes it: the items its
// lists held that `listed` lacks are gone (and what lay inside the folders
// among them).
void forget_entries_gone(const Tab& tab, const std::vector<ListedEntry>& listed);

// A listing of a folder tells all it holds: the items inside it that the
// caches keep entries of and that it doesn't list are gone (with what lay
// inside them). Of a tab's folder, by the items of its own (those of
// subfolders shown in it aside); of any folder, by the names listed, of the
// items the caches kept entries of before it was listed (cached_names_inside).
void forget_unlisted_entries(const Tab& tab, const std::vector<ListedEntry>& listed);
void forget_unlisted_items(std::string_view folder, const std::vector<std::string>& cached,
                           const std::vector<core::Entry>& listed);

// Installs the process-wide result listener (once) and the window's timers.
void wire_pictures(WindowState& window);

}  // namespace orv::app
