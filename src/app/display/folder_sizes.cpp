#include "app/display/folder_sizes.h"

#include <atomic>
#include <memory>
#include <unordered_set>

#include "app/base/ui_thread.h"
#include "app/window/display_rows.h"
#include "app/tab/status.h"
#include "app/window/window.h"
#include "app/window/window_list.h"
#include "sys/clock.h"
#include "vfs/measure.h"

namespace orv::app {
namespace {

struct SizesRequest {
  std::vector<std::pair<std::string, std::string>> folders;  // (name, path)
  std::shared_ptr<std::atomic<bool>> stop;
  uint64_t window_key = 0, tab_id = 0, generation = 0;
};

using Sizes = std::vector<std::pair<std::string, uint64_t>>;  // (name, bytes)

// Sizes reach the window at most this often: a folder of many small
// subfolders is measured thousands of times a second.
constexpr int64_t kBatchMs = 100;

void take_sizes(WindowState& w, uint64_t tab_id, uint64_t generation, const Sizes& sizes) {
  auto place = find_tab(w, tab_id);
  if (!place) return;
  Tab& tab = *w.displays[place->display].tabs[place->index];
  if (tab.generation != generation) return;
  std::unordered_set<std::string> names;
  for (const auto& [name, bytes] : sizes) {
    tab.folder_sizes[name] = bytes;
    names.insert(name);
  }
  tab_apply_folder_sizes(tab, &names);
}

void sizes_worker(const SizesRequest& r) {
  Sizes batch;
  int64_t sent_at = sys::steady_ms();
  auto send = [&] {
    if (batch.empty()) return;
    (void)post_to_window(r.window_key, [id = r.tab_id, gen = r.generation, sizes = std::move(batch)](WindowState& w) {
      take_sizes(w, id, gen, sizes);
    });
    batch.clear();
    sent_at = sys::steady_ms();
  };
  for (const auto& [name, path] : r.folders) {
    if (r.stop->load()) break;
    const auto measured = vfs::measure_folder(path, *r.stop);
    if (!measured) break;
    batch.emplace_back(name, measured->bytes);
    if (sys::steady_ms() - sent_at >= kBatchMs) send();
  }
  send();
}

}  // namespace

void stop_tab_folder_sizes(Tab& tab) {
  if (tab.sizes_stop) tab.sizes_stop->store(true);
  tab.sizes_stop.reset();
}

std::vector<std::pair<std::string, std::string>> folders_to_measure(const Tab& tab, std::optional<size_t> entry) {
  std::vector<std::pair<std::string, std::string>> out;
  auto take = [&](const ListedEntry& e) {
    if (e.is_dir() && e.on_disk && !tab.folder_sizes.contains(e.name())) out.emplace_back(e.name(), e.path);
  };
  if (entry) {
    if (*entry < tab.entries.size()) take(tab.entries[*entry]);
  } else {
    for (const ListedEntry& e : tab.entries) take(e);
  }
  return out;
}

void start_folder_sizes(WindowState& w, size_t display, std::optional<size_t> entry) {
  if (display >= w.displays.size()) return;
  const TabRef tab = pane_active_tab(w, display);
  if (!is_plain_folder(tab->location) || tab->location.starts_with("\\\\")) return;
  SizesRequest r;
  r.folders = folders_to_measure(*tab, entry);
  stop_tab_folder_sizes(*tab);
  if (r.folders.empty()) return;
  r.stop = tab->sizes_stop = std::make_shared<std::atomic<bool>>(false);
  r.window_key = w.window_key;
  r.tab_id = tab->id;
  r.generation = tab->generation;
  // Without a thread the sizes stay empty, as for a folder not yet measured.
  (void)start_worker([r = std::move(r)] { sizes_worker(r); });
}

void stop_folder_sizes(WindowState& w) {
  for (Pane& pane : w.displays)
    for (const TabRef& tab : pane.tabs) stop_tab_folder_sizes(*tab);
  if (w.hidden_second_display)
    for (const TabRef& tab : w.hidden_second_display->tabs) stop_tab_folder_sizes(*tab);
}

}  // namespace orv::app
