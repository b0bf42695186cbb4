// The rows of the file list: one row per shown entry and, when the tab is
// grouped, a heading row per group and filler cells that keep each group on
// whole lines of the icon views; how entries and rows map to each other;
// the column headings and the tab bar rows.
#pragma once
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "app/tab/tab.h"
#include "ui/display_models.h"
#include "ui/records_gen.h"

namespace orv::app {

// The cells of one line: 1 in Details and List, the items per row (at least
// 1) in the icon views.
size_t cells_per_line(const Tab& tab);

// A row made from an entry (runs on the listing worker too).
ui::ListRow entry_to_row(const ListedEntry& entry, const std::set<std::string>& cut_keys, bool selected,
                         const std::vector<uint8_t>& property_numbers);
// A new key for a listing's rows: no property texts, the labels as they are now.
RowKey new_listing_row_key();
// The rows of a listing as the rows model keeps them, made on the listing
// worker: one per entry, no property texts, nothing selected. The entries
// keep their rows, made under `key` (new_listing_row_key); those made ahead
// under it (pack_entry_rows) are taken as they are.
using PackedRow = ui::ListRowModel::Packed;
std::vector<PackedRow> pack_listing_rows(std::vector<ListedEntry>& entries, const std::set<std::string>& cut_keys,
                                         const RowKey& key);
// Makes the rows of `entries` under `key` and keeps them there, on any
// thread (the listing's while it still reads), each entry on one.
void pack_entry_rows(std::span<ListedEntry> entries, const RowKey& key);
// Every row of the tab's shown entries and groups. An entry's kept row is
// used while the tab's row key holds; the others are made and kept.
std::vector<PackedRow> build_tab_rows(Tab& tab);
// How many rows (cells) build_tab_rows makes.
size_t tab_cell_count(const Tab& tab);

// The row of an entry; the entry of a row (none for headings and fillers).
std::optional<size_t> entry_row(const Tab& tab, size_t entry);
std::optional<size_t> row_item_index(const Tab& tab, size_t row);

// The entry `rows` grid lines below (negative: above) an entry.
size_t item_rows_away(const Tab& tab, size_t entry, long rows);

// The rows go to the display showing the tab (nothing while it is in the
// background): all of them, one of them, or the selection flags only.
void tab_put_packed_rows(Tab& tab, std::vector<PackedRow> rows);
// The rows of the same items as shown, in a new order or with new texts: the
// views keep their lines and scroll position where they can.
void tab_update_packed_rows(Tab& tab, std::vector<PackedRow> rows);
// The rows of a new folder in place of the ones shown: the views re-bind the
// lines they have instead of making them anew.
void tab_replace_packed_rows(Tab& tab, std::vector<PackedRow> rows);
// A read for the tab's new rows started: the views may make their lines ready.
void tab_await_rows(Tab& tab);
void tab_put_row(Tab& tab, size_t row, const ui::ListRow& value);
void tab_put_selection(Tab& tab);
// The selection flags of rows about to be put (a read's, made with nothing
// selected) set from the tab's selection: new lines show it from their first
// frame rather than fading to it after.
void tab_mark_selection(const Tab& tab, std::vector<PackedRow>& rows);
// The images model gets one (empty until loaded) picture per cell.
void tab_update_row_count(Tab& tab);
// build_tab_rows into the model, then the row count; `in_place`: as
// tab_update_packed_rows.
void tab_rebuild_rows(Tab& tab, bool in_place = false);

// The column headings of the format, with a Location column at position 1
// when asked; and whether the tab asks for it (a flat view, or a collection
// without headings of its own).
std::vector<ui::HeaderColumn> header_columns(const core::FolderFormat& format, bool with_location);
bool tab_shows_location_column(const Tab& tab);

}  // namespace orv::app
