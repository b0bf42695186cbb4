/*
 * Keeps each tab's property cells filled, from the choice of property numbers to the cells shown
 * in its rows. On the UI thread a load copies what it needs out of the tab and registers a stop
 * flag under the tab's id; the worker then computes texts from those copies and posts them back
 * batch by batch. The posted step writes into the entries and their visible rows. Two checks guard
 * it: the stop flag, shared by the worker and its posts, and the tab's generation, which must
 * still be that of the listing the load began with.
 */
#include "app/display/property_values.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <unordered_map>

#include "app/base/command_ids.h"
#include "app/base/ui_thread.h"
#include "app/display/folder_sizes.h"
#include "app/tab/rows.h"
#include "app/tab/tab_view.h"
#include "app/window/commands.h"
#include "app/window/display_rows.h"
#include "app/window/window_list.h"
#include "core/format.h"
#include "core/meta.h"
#include "core/path.h"
#include "core/properties.h"
#include "jobs/metadata_stream.h"
#include "shell/computed_props.h"
#include "i18n/translate.h"
#include "shell/local_time.h"
#include "shell/propstore.h"
#include "sys/clock.h"
#include "sys/files.h"
#include "sys/fs_list.h"
#include "sys/systime.h"

namespace orv::app {
namespace {

using Cells = std::vector<std::pair<uint8_t, std::pair<std::string, std::string>>>;
// The cells of one item: its path, and its place in the tab's entries when
// the values were asked for (still its place unless the entries changed).
struct ItemCells {
  size_t index = 0;
  std::string path;
  Cells cells;
};
using Batch = std::vector<ItemCells>;

// Stop flags of the loads under way, by tab id. The flag is shared because the worker and its
// posted batches may still hold it after the entry here has been erased or replaced.
std::map<uint64_t, std::shared_ptr<std::atomic<uint8_t>>>& running() {
  static std::map<uint64_t, std::shared_ptr<std::atomic<uint8_t>>> r;
  return r;
}

}  // namespace

// Column numbers come first, in the order the format gives them; sort keys and the grouping add
// theirs only if missing. With columns 3 and 7, sorting by 7 and then by 9 gives {3, 7, 9}.
std::vector<uint8_t> properties_in_use(const Tab& tab) {
  std::vector<uint8_t> out = core::property_column_indexes(tab.format);
  auto add = [&](const core::Column& c) {
    if (c.is_property() && std::find(out.begin(), out.end(), c.index) == out.end()) out.push_back(c.index);
  };
  add(tab.format.sort.column);
  for (const auto& then : tab.format.sort.then)
    if (then) add(then->column);
  if (tab.format.group_by && tab.format.group_by->kind == core::GroupByKind::Property)
    add(core::Column::property(tab.format.group_by->index));
  return out;
}

namespace {

// Whether new values can change the order of the rows. Grouping counts only outside the List view,
// although properties_in_use asks for its number in every view.
bool sorts_by_property(const Tab& tab) {
  if (tab.format.sort.column.is_property()) return true;
  for (const auto& then : tab.format.sort.then)
    if (then && then->column.is_property()) return true;
  return tab.format.view != core::ViewMode::List && tab.format.group_by &&
         tab.format.group_by->kind == core::GroupByKind::Property;
}

// Looks the tab up again by id, since it may have closed or moved to another display while the
// worker was reading.
void take_cells(WindowState& w, uint64_t tab_id, uint64_t generation, const Batch& batch, bool last) {
  auto place = find_tab(w, tab_id);
  if (!place) return;
  Tab& tab = *w.displays[place->display].tabs[place->index];
  if (tab.generation != generation) return;
  const std::vector<uint8_t> shown = core::property_column_indexes(tab.format);
  auto put = [&](size_t i, const Cells& cells) {
    ListedEntry& e = tab.entries[i];
    for (const auto& [number, texts] : cells) {
      // The property number is the position in this vector, so it grows on demand: number 5 on an
      // empty vector makes six slots, of which 0 to 4 stay blank.
      if (e.properties.size() <= number) e.properties.resize(size_t(number) + 1);
      e.properties[number] = texts;
    }
    if (!tab.rows_model) return;
    if (auto row = entry_row(tab, i)) {
      // The selection may be shorter than the entries; an item past its end counts as not
      // selected.
      const bool selected = i < tab.selection.selected.size() && tab.selection.selected[i];
      tab_put_row(tab, *row, entry_to_row(e, tab.cut_keys, selected, shown));
    }
  };
  // Entries by path, made only when an item is no longer at its place.
  std::unordered_map<std::string, std::vector<size_t>> at;
  for (const auto& [index, path, cells] : batch) {
    if (index < tab.entries.size() && tab.entries[index].location.text() == path) {
      put(index, cells);
      continue;
    }
    // A path maps to a list of places, so if several entries share one path, each of them gets the
    // cells.
    if (at.empty())
      for (size_t i = 0; i < tab.entries.size(); ++i) at[tab.entries[i].location.text()].push_back(i);
    if (auto it = at.find(path); it != at.end())
      for (size_t i : it->second) put(i, cells);
  }
  if (last && sorts_by_property(tab)) {
    apply_tab_view(tab, true);
    refresh_display(w, place->display);
  }
}

// A copy of what the worker needs of an entry, so that it never touches the tab, which the UI
// thread may change meanwhile.
struct Item {
  size_t index = 0;  // in the tab's entries
  std::string path;
  bool is_dir = false;
  uint64_t size = 0;
  int64_t modified = 0;
};

}  // namespace

void start_property_values(WindowState& w, Tab& tab) {
  // The older load is stopped before the early returns below, so it also ends when the format no
  // longer uses a property or the listing is empty.
  if (auto it = running().find(tab.id); it != running().end()) {
    it->second->store(1);
    running().erase(it);
  }
  const std::vector<uint8_t> numbers = properties_in_use(tab);
  if (numbers.empty() || tab.entries.empty()) return;
  std::vector<Item> items;
  items.reserve(tab.entries.size());
  for (size_t i = 0; i < tab.entries.size(); ++i)
    if (const ListedEntry& e = tab.entries[i]; e.on_disk)
      items.push_back({i, e.location.text(), e.is_dir(), e.facts.size, e.facts.modified});
  if (items.empty()) return;
  auto stop = std::make_shared<std::atomic<uint8_t>>(0);
  running()[tab.id] = stop;
  // Without a thread the cells stay empty, as before they are read.
  (void)start_worker([key = w.window_key, id = tab.id, gen = tab.generation, numbers, items = std::move(items), stop] {
    // With 150 items the batches cover 0 to 63, 64 to 127 and 128 to 149; the third ends at the
    // item count and is marked last.
    for (size_t from = 0; from < items.size(); from += kPropertyBatch) {
      Batch batch;
      const size_t to = std::min(items.size(), from + kPropertyBatch);
      for (size_t i = from; i < to && !stop->load(); ++i) {
        Cells cells;
        for (uint8_t n : numbers) cells.emplace_back(n, item_property_text(items[i].path, items[i].is_dir, items[i].size, items[i].modified, n, *stop));
        batch.push_back({items[i].index, items[i].path, std::move(cells)});
      }
      // A stop may have cut this batch short, so it is dropped rather than posted.
      if (stop->load()) return;
      const bool last = to == items.size();
      (void)post_to_window(key, [id, gen, batch = std::move(batch), last, stop](WindowState& window) {
        // Checked again on arrival: the load may have been stopped after this batch was posted.
        if (stop->load()) return;
        take_cells(window, id, gen, batch, last);
        // Compares the flag itself, not just the id, so that a finished load never removes the
        // entry of a newer load of the same tab.
        if (last)
          if (auto it = running().find(id); it != running().end() && it->second == stop) running().erase(it);
      });
    }
  });
}

void wire_property_values(WindowState& w) {
  w.listeners.listing_applied.push_back([](WindowState& window, Tab& tab, bool) { start_property_values(window, tab); });
  // "Calculate folder sizes": every folder of the display's active tab.
  add_command(w, cmd::kFolderSizes, [](WindowState& window, const CommandCall& call) {
    start_folder_sizes(window, call.display, std::nullopt);
  });
}

}  // namespace orv::app
