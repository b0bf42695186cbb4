#include "app/window/folder_sizes.h"

#include <atomic>
#include <memory>

#include "app/ui_thread.h"
#include "app/window/display_rows.h"
#include "app/window/status.h"
#include "app/window/window.h"
#include "app/window/window_list.h"
#include "vfs/measure.h"

namespace orv::app {
namespace {

struct SizesRequest {
  std::vector<std::pair<std::string, std::string>> folders;  // (name, path)
  std::shared_ptr<std::atomic<bool>> stop;
  uint64_t window_key = 0, tab_id = 0, generation = 0;
};

void take_size(WindowState& w, uint64_t tab_id, uint64_t generation, const std::string& name, uint64_t bytes) {
  auto place = find_tab(w, tab_id);
  if (!place) return;
  Tab& tab = *w.displays[place->display].tabs[place->index];
  if (tab.generation != generation) return;
  tab.folder_sizes[name] = bytes;
  tab_apply_folder_sizes(tab);
}

void sizes_worker(const SizesRequest& r) {
  for (const auto& [name, path] : r.folders) {
    if (r.stop->load()) return;
    const auto measured = vfs::measure_folder(path, *r.stop);
    if (!measured) return;
    (void)post_to_window(r.window_key, [id = r.tab_id, gen = r.generation, name, bytes = measured->bytes](WindowState& w) {
      take_size(w, id, gen, name, bytes);
    });
  }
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
