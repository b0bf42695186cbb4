/*
 * Turns a tab's lists into the texts shown around its rows, and writes measured folder sizes into
 * its entries. Shown, collapsed and filtered-out entries live in three separate lists, and each
 * function picks the ones it needs. Selection flags pair by index with the shown entries only, and
 * loops over them stop at the shorter list, so an entry without a flag counts as unselected.
 * Folder sizes don't enter the selected total, so applying them leaves the status text valid.
 */
#include "app/tab/status.h"

#include <algorithm>

#include "app/tab/location_kinds.h"
#include "app/tab/rows.h"
#include "core/filter.h"
#include "core/format.h"
#include "i18n/translate.h"

namespace orv::app {
namespace {

std::string items_text(uint64_t n) {
  return core::count_text(i18n::translate_plural("", "{n} item", "{n} items", int64_t(n)), n);
}

// Number and text change together, and the cleared row_key marks the kept row as not made; without
// that it would go on showing the old size.
void measure(ListedEntry& e, uint64_t size) {
  e.facts.size = size;
  e.size_text = core::format_size_kb(size);
  e.row_key = 0;
}

}  // namespace

void tab_update_status(Tab& tab) {
  // Collapsed entries belong to the total, filtered ones get their own part: 10 shown, 5 collapsed
  // and 3 filtered out give a total of 15 and "3 filtered out".
  const uint64_t n = tab.entries.size() + tab.collapsed_entries.size();
  uint64_t selected = 0, bytes = 0;
  bool any_file = false;
  for (size_t i = 0; i < tab.entries.size() && i < tab.selection.selected.size(); ++i) {
    if (!tab.selection.selected[i]) continue;
    ++selected;
    // Folders count as selected but add no bytes, even when their size has been measured.
    if (!tab.entries[i].is_dir()) {
      any_file = true;
      bytes += tab.entries[i].facts.size;
    }
  }
  std::string text;
  if (selected > 0) {
    // Asks for a file rather than for bytes above 0, so that one selected empty file still shows
    // its size while folders alone show none.
    const std::string size_part = any_file ? " · " + core::format_size(bytes) : std::string();
    // The word for the items follows the total ("1 of 3 items", German "1 von 3 Elementen").
    const auto total = int64_t(std::min<uint64_t>(n, INT64_MAX));
    // The printed numbers come from the uncapped counts; the capped `total` only serves the signed
    // parameters.
    text = i18n::fill_placeholders(
        i18n::translate_plural("", "{0} of {1} item selected{2}", "{0} of {1} items selected{2}", total),
        {core::group_digits(selected), core::group_digits(n), size_part}, total);
  } else {
    text = items_text(n);
  }
  if (!tab.filtered_out.empty())
    text += i18n::fill_placeholders(i18n::tr(" · {0} filtered out"), {core::group_digits(tab.filtered_out.size())});
  tab.status.status_text = std::move(text);
  // A total of 0 is treated like an unknown one, which also keeps the division below defined. 25
  // free of 100 gives a used fraction of 0.75.
  if (tab.free_space && tab.free_space->total != 0) {
    tab.status.free_text = i18n::fill_placeholders(
        i18n::tr("{0} free of {1}"), {core::format_size(tab.free_space->free), core::format_size(tab.free_space->total)});
    tab.status.used_fraction = float(1.0 - double(tab.free_space->free) / double(tab.free_space->total));
  } else {
    tab.status.free_text.clear();
    tab.status.used_fraction = 0;
  }
}

std::pair<std::string, std::string> tab_kind_counts(const Tab& tab) {
  // Every entry the filter text lets through: the shown and the collapsed
  // ones passed it already; of those hidden, the ones a switch hid (a switch
  // turned off keeps its count).
  uint64_t folders = 0, all = 0;
  const auto count = [&](const ListedEntry& e) {
    ++all;
    folders += e.is_dir() ? 1 : 0;
  };
  for (const auto* list : {&tab.entries, &tab.collapsed_entries})
    for (const ListedEntry& e : *list) count(e);
  if (!tab.filtered_out.empty()) {
    // Stays empty under show_all or when the text doesn't compile; then every hidden entry is
    // counted.
    std::optional<core::NameFilter> filter;
    if (!tab.show_all)
      if (auto compiled = core::compile_name_filter(tab.quick_filter.text, quick_filter_options()); compiled)
        filter = std::move(*compiled);
    for (const ListedEntry& e : tab.filtered_out)
      if (!filter || core::name_filter_matches(*filter, e.name())) count(e);
  }
  return {i18n::fill_placeholders(i18n::tr("Folders {0}"), {std::to_string(folders)}),
          i18n::fill_placeholders(i18n::tr("Files {0}"), {std::to_string(all - folders)})};
}

std::vector<std::string> tab_selected_paths(const Tab& tab) {
  std::vector<std::string> paths;
  for (size_t i = 0; i < tab.entries.size() && i < tab.selection.selected.size(); ++i)
    if (tab.selection.selected[i]) paths.push_back(tab.entries[i].location.text());
  return paths;
}

std::vector<core::Location> tab_selected_items(const Tab& tab) {
  std::vector<core::Location> items;
  for (size_t i = 0; i < tab.entries.size() && i < tab.selection.selected.size(); ++i)
    if (tab.selection.selected[i]) items.push_back(job_item_location(tab.entries[i].location));
  return items;
}

std::string quick_filter_error(const QuickFilter& filter) {
  auto compiled = core::compile_name_filter(filter.text, quick_filter_options());
  return compiled ? std::string() : compiled.error();
}

void tab_apply_folder_sizes(Tab& tab, const std::unordered_set<std::string>* only) {
  if (tab.folder_sizes.empty()) return;
  // Without `only`, every folder is wanted; files never are, even if a size is stored under their
  // path.
  auto wanted = [&](const ListedEntry& e) { return e.is_dir() && (!only || only->contains(e.location.text())); };
  std::vector<size_t> changed;
  for (size_t i = 0; i < tab.entries.size(); ++i) {
    ListedEntry& e = tab.entries[i];
    if (!wanted(e)) continue;
    auto it = tab.folder_sizes.find(e.location.text());
    // An equal size is skipped only if its text exists: a folder measured at 0 bytes whose size
    // was 0 before still needs its text made.
    if (it == tab.folder_sizes.end() || (it->second == e.facts.size && !e.size_text.empty())) continue;
    measure(e, it->second);
    changed.push_back(i);
  }
  // These entries have no row to replace, so their indexes aren't noted; they carry the new size
  // when they are shown again.
  for (auto* list : {&tab.filtered_out, &tab.collapsed_entries})
    for (ListedEntry& e : *list)
      if (wanted(e))
        if (auto it = tab.folder_sizes.find(e.location.text()); it != tab.folder_sizes.end()) measure(e, it->second);
  // The entries are up to date by now, so a tab without a rows model has nothing left to do.
  if (!tab.rows_model) return;
  const std::vector<uint8_t> props = core::property_column_indexes(tab.format);
  for (size_t i : changed) {
    // An entry's index is not its row number, so the row is looked up, and an entry without one is
    // passed over.
    auto row = entry_row(tab, i);
    if (!row) continue;
    const bool selected = i < tab.selection.selected.size() && tab.selection.selected[i];
    tab_put_row(tab, *row, entry_to_row(tab.entries[i], tab.cut_keys, selected, props));
  }
}

}  // namespace orv::app
