#include "app/display/property_values.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <unordered_map>

#include "app/base/ui_thread.h"
#include "app/tab/rows.h"
#include "app/tab/tab_view.h"
#include "app/window/display_rows.h"
#include "app/window/window_list.h"
#include "core/format.h"
#include "core/meta.h"
#include "core/path.h"
#include "core/properties.h"
#include "jobs/metadata_stream.h"
#include "shell/computed_props.h"
#include "shell/propstore.h"
#include "sys/systime.h"

namespace orv::app {
namespace {

using Cells = std::vector<std::pair<uint8_t, std::pair<std::string, std::string>>>;
using Batch = std::vector<std::pair<std::string, Cells>>;  // (full path, cells)

std::map<uint64_t, std::shared_ptr<std::atomic<uint8_t>>>& running() {
  static std::map<uint64_t, std::shared_ptr<std::atomic<uint8_t>>> r;
  return r;
}

std::pair<std::string, std::string> number_cell(uint64_t n, std::string shown) {
  return {std::move(shown), shell::number_sort_key(double(n))};
}

std::pair<std::string, std::string> text_cell(std::string text) {
  std::string key = text;
  return {std::move(text), std::move(key)};
}

std::pair<std::string, std::string> own_value(std::string_view key, const std::string& path, bool is_dir,
                                              uint64_t size, const std::atomic<uint8_t>& stop) {
  const std::string name = core::path_leaf_name(path);
  auto digest = [&](shell::HashKind kind) -> std::pair<std::string, std::string> {
    if (is_dir) return {};
    auto hex = shell::hash_file(path, kind, stop);
    return hex ? text_cell(*hex) : std::pair<std::string, std::string>{};
  };
  if (key == "orvek:md5") return digest(shell::HashKind::MD5);
  if (key == "orvek:sha1") return digest(shell::HashKind::SHA1);
  if (key == "orvek:sha256") return digest(shell::HashKind::SHA256);
  if (key == "orvek:sha512") return digest(shell::HashKind::SHA512);
  if (key == "orvek:crc32") return digest(shell::HashKind::CRC32);
  if (key == "orvek:blake3") return digest(shell::HashKind::BLAKE3);
  if (key == "orvek:bytes") return is_dir ? std::pair<std::string, std::string>{} : number_cell(size, core::group_digits(size));
  if (key == "orvek:kb") {
    if (is_dir) return {};
    const uint64_t kb = (size + core::kKB - 1) / core::kKB;
    return number_cell(kb, core::group_digits(kb) + " KB");
  }
  if (key == "orvek:mb") {
    if (is_dir) return {};
    const uint64_t mb = (size + core::kMB - 1) / core::kMB;
    return number_cell(mb, core::group_digits(mb) + " MB");
  }
  if (key == "orvek:disk-bytes") {
    if (is_dir) return {};
    auto disk = shell::size_on_disk(path);
    return disk ? number_cell(*disk, core::group_digits(*disk)) : std::pair<std::string, std::string>{};
  }
  if (key == "orvek:name-length") return number_cell(name.size(), core::group_digits(name.size()));
  if (key == "orvek:path-length") return number_cell(path.size(), core::group_digits(path.size()));
  if (key == "orvek:stem") {
    const size_t dot = name.rfind('.');
    return text_cell(is_dir || dot == std::string::npos || dot == 0 ? name : name.substr(0, dot));
  }
  if (key == "orvek:short-name") return text_cell(shell::short_name(path));
  if (key == "orvek:links") {
    auto links = shell::hard_link_count(path);
    return links ? number_cell(*links, core::group_digits(*links)) : std::pair<std::string, std::string>{};
  }
  if (key == "orvek:streams") {
    const std::vector<std::string> names = shell::stream_names(path);
    std::string joined;
    for (const std::string& s : names) joined += (joined.empty() ? "" : "; ") + s;
    return text_cell(joined);
  }
  if (key == "orvek:zone") return text_cell(shell::download_zone(path));
  return {};
}

}  // namespace

std::pair<std::string, std::string> item_property_text(const std::string& path, bool is_dir, uint64_t size,
                                                       uint8_t number, const std::atomic<uint8_t>& stop) {
  if (number >= core::kFirstCustomIndex) {
    const core::MetaField* field = core::custom_field_in_slot(number - core::kFirstCustomIndex);
    if (!field) return {};
    const core::MetaValue v = jobs::read_item_details(path, {*field}).front();
    if (v.index() == 0) return {};
    std::string shown = core::meta_value_text(field->kind, v, sys::local_from_utc);
    if (const auto* n = std::get_if<core::MetaNumber>(&v)) return {std::move(shown), shell::number_sort_key(n->value)};
    if (const auto* d = std::get_if<core::MetaDate>(&v)) return {std::move(shown), shell::number_sort_key(double(d->ms))};
    return text_cell(std::move(shown));
  }
  const core::PropertyDef* row = core::property_row(number);
  if (!row) return {};
  if (core::is_own_property(*row)) return own_value(row->key, path, is_dir, size, stop);
  std::vector<shell::PropertyText> texts = shell::read_property_texts(path, {std::string(row->key)});
  if (texts.empty()) return {};
  return {std::move(texts.front().display), std::move(texts.front().sort_key)};
}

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

bool sorts_by_property(const Tab& tab) {
  if (tab.format.sort.column.is_property()) return true;
  for (const auto& then : tab.format.sort.then)
    if (then && then->column.is_property()) return true;
  return tab.format.view != core::ViewMode::List && tab.format.group_by &&
         tab.format.group_by->kind == core::GroupByKind::Property;
}

void take_cells(WindowState& w, uint64_t tab_id, uint64_t generation, const Batch& batch, bool last) {
  auto place = find_tab(w, tab_id);
  if (!place) return;
  Tab& tab = *w.displays[place->display].tabs[place->index];
  if (tab.generation != generation) return;
  std::unordered_map<std::string, std::vector<size_t>> at;
  for (size_t i = 0; i < tab.entries.size(); ++i) at[tab.entries[i].path].push_back(i);
  const std::vector<uint8_t> shown = core::property_column_indexes(tab.format);
  for (const auto& [path, cells] : batch) {
    auto it = at.find(path);
    if (it == at.end()) continue;
    for (size_t i : it->second) {
      ListedEntry& e = tab.entries[i];
      for (const auto& [number, texts] : cells) {
        if (e.properties.size() <= number) e.properties.resize(size_t(number) + 1);
        e.properties[number] = texts;
      }
      if (!tab.rows_model) continue;
      if (auto row = entry_row(tab, i)) {
        const bool selected = i < tab.selection.selected.size() && tab.selection.selected[i];
        tab_put_row(tab, *row, entry_to_row(e, tab.cut_keys, selected, shown));
      }
    }
  }
  if (last && sorts_by_property(tab)) {
    apply_tab_view(tab, true);
    refresh_pane(w, place->display);
  }
}

struct Item {
  std::string path;
  bool is_dir = false;
  uint64_t size = 0;
};

}  // namespace

void start_property_values(WindowState& w, Tab& tab) {
  if (auto it = running().find(tab.id); it != running().end()) {
    it->second->store(1);
    running().erase(it);
  }
  const std::vector<uint8_t> numbers = properties_in_use(tab);
  if (numbers.empty() || tab.entries.empty()) return;
  std::vector<Item> items;
  items.reserve(tab.entries.size());
  for (const ListedEntry& e : tab.entries)
    if (e.on_disk) items.push_back({e.path, e.is_dir(), e.facts.size});
  if (items.empty()) return;
  auto stop = std::make_shared<std::atomic<uint8_t>>(0);
  running()[tab.id] = stop;
  // Without a thread the cells stay empty, as before they are read.
  (void)start_worker([key = w.window_key, id = tab.id, gen = tab.generation, numbers, items = std::move(items), stop] {
    for (size_t from = 0; from < items.size(); from += kPropertyBatch) {
      Batch batch;
      const size_t to = std::min(items.size(), from + kPropertyBatch);
      for (size_t i = from; i < to && !stop->load(); ++i) {
        Cells cells;
        for (uint8_t n : numbers) cells.emplace_back(n, item_property_text(items[i].path, items[i].is_dir, items[i].size, n, *stop));
        batch.emplace_back(items[i].path, std::move(cells));
      }
      if (stop->load()) return;
      const bool last = to == items.size();
      (void)post_to_window(key, [id, gen, batch = std::move(batch), last, stop](WindowState& window) {
        if (stop->load()) return;
        take_cells(window, id, gen, batch, last);
        if (last)
          if (auto it = running().find(id); it != running().end() && it->second == stop) running().erase(it);
      });
    }
  });
}

void wire_property_values(WindowState& w) {
  w.listeners.listing_applied.push_back([](WindowState& window, Tab& tab, bool) { start_property_values(window, tab); });
}

}  // namespace orv::app
