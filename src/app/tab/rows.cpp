#include "app/tab/rows.h"
#include "app/base/qt_text.h"

#include <algorithm>
#include <array>
#include <atomic>

#include "store/collections.h"
#include "app/base/labels.h"
#include "core/path.h"
#include "sys/host_names.h"
#include "sys/memory.h"
#include "sys/parts.h"
#include "ui/display_models.h"
#include "vfs/places.h"

namespace orv::app {
namespace {


// A carried name or path as the user reads it: the text itself when it
// needs no change (no copy), else its shown form kept in `shown`.
std::string_view shown_text(std::string_view text, std::string& shown) {
  if (!sys::display_may_differ(text)) return text;
  shown = sys::display_name(text);
  return shown;
}

// An item's folder as the Location column shows it: a path of this machine
// as its host path; a folder below the listed one ("twin\\deep", a flat
// view's) with the host's separators.
std::string_view shown_location(std::string_view folder, std::string& shown) {
  if (!folder.empty() && folder.find(":\\") == std::string_view::npos && !folder.starts_with("\\\\") &&
      folder.find("://") == std::string_view::npos && folder.find('\\') != std::string_view::npos) {
    shown = sys::display_name(folder);
    std::replace(shown.begin(), shown.end(), '\\', '/');
    return shown;
  }
  return shown_text(folder, shown);
}

bool icon_view(core::ViewMode m) { return m != core::ViewMode::Details && m != core::ViewMode::List; }

// The shown entries of group g: [first, end).
size_t group_end(const Tab& tab, size_t g) {
  return g + 1 < tab.groups.size() ? tab.groups[g + 1].first : tab.entries.size();
}

size_t ceil_div(size_t a, size_t b) { return (a + b - 1) / b; }

// Rows made on one thread at least, and the threads at most, of a big listing.
constexpr size_t kRowsPerPart = 2000;
constexpr size_t kMostRowParts = 4;

// Where the fields of a row live in a packed row.
struct RowPlaces {
  enum Text {
    Attributes, Created, Extension, Type, Label, Location, Modified, Name, Size, Heading,
    P0, kTexts = P0 + 16
  };
  std::array<int, kTexts> order;  // the text fields in slot order
  std::array<int, kTexts> slot;
  int cloud, depth, label_colour, group_count;  // number slots
  int cut, hidden, is_folder, label_bold, expanded, selected, filler, collapsed, is_heading;  // flag bits

  RowPlaces() {
    using M = ui::ListRowModel;
    const char* names[P0] = {"attributes", "created", "extension", "type", "label",
                             "location",   "modified", "name",     "size", "heading"};
    for (int t = 0; t < kTexts; ++t) {
      const std::string field = t < P0 ? std::string(names[t]) : "p" + std::to_string(t - P0);
      slot[size_t(t)] = M::place_of(field.c_str()).at;
      order[size_t(t)] = t;
    }
    std::sort(order.begin(), order.end(), [this](int a, int b) { return slot[size_t(a)] < slot[size_t(b)]; });
    cloud = M::place_of("cloud").at;
    depth = M::place_of("depth").at;
    label_colour = M::place_of("label_colour").at;
    group_count = M::place_of("group_count").at;
    cut = M::place_of("cut").at;
    hidden = M::place_of("hidden").at;
    is_folder = M::place_of("is_folder").at;
    label_bold = M::place_of("label_bold").at;
    expanded = M::place_of("expanded").at;
    selected = M::place_of("selected").at;
    filler = M::place_of("filler").at;
    collapsed = M::place_of("collapsed").at;
    is_heading = M::place_of("is_heading").at;
  }
};

const RowPlaces& row_places() {
  static const RowPlaces places;
  return places;
}

void set_flag(PackedRow& p, int bit, bool on) {
  if (on) p.flags |= 1u << bit;
}

void pack_texts(PackedRow& p, const std::array<std::string_view, RowPlaces::kTexts>& texts, const RowPlaces& at) {
  // The present texts in slot order, each ended by a NUL, made into one
  // string at once. They are joined in a buffer each thread keeps: a row is
  // then one block of the heap, made by the threads that make a listing's
  // rows side by side.
  thread_local std::string joined;
  joined.clear();
  for (int t : at.order) {
    const std::string_view text = texts[size_t(t)];
    if (text.empty()) continue;
    p.present |= 1u << at.slot[size_t(t)];
    joined.append(text);
    joined.push_back('\0');
  }
  p.texts = QByteArray(joined.data(), qsizetype(joined.size()));
}

// The Location text of rows made on this thread, as the rows share it: one
// text for the rows of one folder, made once for as long as a few others
// made since have not taken its place.
QExplicitlySharedDataPointer<ui::ListRowModel::SharedText> shared_location(std::string_view shown, int slot) {
  struct Made {
    std::string shown;
    QExplicitlySharedDataPointer<ui::ListRowModel::SharedText> text;
  };
  thread_local std::array<Made, 64> made;
  Made& m = made[std::hash<std::string_view>{}(shown) % made.size()];
  if (!m.text || m.text->at != slot || m.shown != shown) {
    m.shown.assign(shown);
    m.text = new ui::ListRowModel::SharedText;
    m.text->text = QString::fromUtf8(shown.data(), qsizetype(shown.size()));
    m.text->at = slot;
  }
  return m.text;
}

PackedRow pack_entry(const ListedEntry& e, const std::set<std::string>& cut_keys, bool selected,
                     const std::vector<uint8_t>& props, const RowPlaces& at) {
  PackedRow p;
  const std::string attributes = core::attribute_letters(e.facts);
  const std::string extension = core::entry_extension(e.facts);
  const std::optional<Label> label = label_for_path(e.location.text());
  std::string shown_name, shown_folder;
  std::array<std::string_view, RowPlaces::kTexts> texts{};
  texts[RowPlaces::Attributes] = attributes;
  texts[RowPlaces::Created] = e.created_text;
  texts[RowPlaces::Extension] = extension;
  texts[RowPlaces::Type] = e.type_text;
  std::string shown_label;
  if (label) texts[RowPlaces::Label] = shown_label = shown_label_name(label->name);
  // A folder's items share one Location text; the other texts are the row's own.
  if (const std::string_view location = shown_location(e.folder_text(), shown_folder); !location.empty())
    p.shared = shared_location(location, at.slot[RowPlaces::Location]);
  texts[RowPlaces::Modified] = e.modified_text;
  texts[RowPlaces::Name] = shown_text(e.name(), shown_name);
  texts[RowPlaces::Size] = e.size_text;
  for (size_t i = 0; i < props.size() && i < 16; ++i)
    if (props[i] < e.properties.size()) texts[RowPlaces::P0 + i] = e.properties[props[i]].first;
  pack_texts(p, texts, at);
  p.numbers[at.cloud] = int(e.facts.cloud);
  p.numbers[at.depth] = e.depth;
  if (label) p.numbers[at.label_colour] = qint32(packed_label_colour(label->color));
  set_flag(p, at.cut, !cut_keys.empty() && cut_keys.contains(core::path_key(e.location.text())));
  set_flag(p, at.hidden, e.facts.hidden);
  set_flag(p, at.is_folder, e.is_dir());
  set_flag(p, at.label_bold, label && label->bold);
  set_flag(p, at.expanded, e.expanded_here);
  set_flag(p, at.selected, selected);
  return p;
}

std::atomic<uint64_t> g_row_serial{0};

// The key rows are made with now: the tab's own while nothing it holds
// changed, else a new one.
const RowKey& current_row_key(Tab& tab, std::vector<uint8_t> props) {
  const uint64_t labels = labels_revision();
  if (tab.row_key.serial == 0 || tab.row_key.labels != labels || tab.row_key.properties != props)
    tab.row_key = RowKey{std::move(props), labels, ++g_row_serial};
  return tab.row_key;
}

// The entry's row with its selected and cut marks, from its kept row when
// that was made under `key`.
// Makes and keeps the entry's row under `key`, unless it has one made under it.
void keep_row(ListedEntry& e, const RowKey& key, const RowPlaces& at) {
  if (e.row_key == key.serial) return;
  e.row = pack_entry(e, {}, false, key.properties, at);
  e.row_key = key.serial;
}

PackedRow entry_row_now(ListedEntry& e, const RowKey& key, const std::set<std::string>& cut_keys, bool selected,
                        const RowPlaces& at) {
  keep_row(e, key, at);
  PackedRow p = e.row;
  set_flag(p, at.cut, !cut_keys.empty() && cut_keys.contains(core::path_key(e.location.text())));
  set_flag(p, at.selected, selected);
  return p;
}

PackedRow pack_heading(const EntryGroup& group, const RowPlaces& at) {
  PackedRow p;
  std::array<std::string_view, RowPlaces::kTexts> texts{};
  texts[RowPlaces::Heading] = group.label;
  pack_texts(p, texts, at);
  p.numbers[at.group_count] = int(group.count);
  set_flag(p, at.collapsed, group.collapsed);
  set_flag(p, at.is_heading, true);
  return p;
}

}  // namespace

size_t cells_per_line(const Tab& tab) {
  return icon_view(tab.format.view) ? std::max<size_t>(tab.items_per_row, 1) : 1;
}

ui::ListRow entry_to_row(const ListedEntry& e, const std::set<std::string>& cut_keys, bool selected,
                         const std::vector<uint8_t>& property_numbers) {
  ui::ListRow row;
  row.attributes = q(core::attribute_letters(e.facts));
  row.created = q(e.created_text);
  row.extension = q(core::entry_extension(e.facts));
  row.type = q(e.type_text);
  std::string shown_folder;
  row.location = q(shown_location(e.folder_text(), shown_folder));
  row.modified = q(e.modified_text);
  row.name = q(sys::display_name(e.name()));
  QString* cells[16] = {&row.p0, &row.p1, &row.p2,  &row.p3,  &row.p4,  &row.p5,  &row.p6,  &row.p7,
                        &row.p8, &row.p9, &row.p10, &row.p11, &row.p12, &row.p13, &row.p14, &row.p15};
  for (size_t i = 0; i < property_numbers.size() && i < 16; ++i)
    if (property_numbers[i] < e.properties.size()) *cells[i] = q(e.properties[property_numbers[i]].first);
  row.size = q(e.size_text);
  row.cloud = int(e.facts.cloud);
  row.depth = e.depth;
  if (auto label = label_for_path(e.location.text())) {
    row.label = q(shown_label_name(label->name));
    row.label_colour = packed_label_colour(label->color);
    row.label_bold = label->bold;
  }
  row.cut = !cut_keys.empty() && cut_keys.contains(core::path_key(e.location.text()));
  row.hidden = e.facts.hidden;
  row.is_folder = e.is_dir();
  row.expanded = e.expanded_here;
  row.selected = selected;
  return row;
}

RowKey new_listing_row_key() { return RowKey{{}, labels_revision(), ++g_row_serial}; }

void pack_entry_rows(std::span<ListedEntry> entries, const RowKey& key) {
  const RowPlaces& at = row_places();
  for (ListedEntry& e : entries) keep_row(e, key, at);
}

std::vector<PackedRow> pack_listing_rows(std::vector<ListedEntry>& entries, const std::set<std::string>& cut_keys,
                                         const RowKey& key) {
  const RowPlaces& at = row_places();
  // A big listing's rows are made on several threads at once, each its own entries.
  std::vector<PackedRow> rows;
  sys::reserve_mapped(rows, entries.size());
  rows.resize(entries.size());
  sys::in_parts(entries.size(), kRowsPerPart, kMostRowParts, [&](size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) rows[i] = entry_row_now(entries[i], key, cut_keys, false, at);
  });
  return rows;
}

std::vector<PackedRow> build_tab_rows(Tab& tab) {
  const RowPlaces& at = row_places();
  const RowKey& key = current_row_key(tab, core::property_column_indexes(tab.format));
  const auto& sel = tab.selection.selected;
  auto item = [&](size_t i) { return entry_row_now(tab.entries[i], key, tab.cut_keys, i < sel.size() && sel[i], at); };
  std::vector<PackedRow> rows;
  if (tab.groups.empty()) {
    rows.reserve(tab.entries.size());
    for (size_t i = 0; i < tab.entries.size(); ++i) rows.push_back(item(i));
    return rows;
  }
  const size_t e = cells_per_line(tab);
  PackedRow filler;
  set_flag(filler, at.filler, true);
  rows.reserve(tab_cell_count(tab));
  for (size_t g = 0; g < tab.groups.size(); ++g) {
    const EntryGroup& group = tab.groups[g];
    rows.push_back(pack_heading(group, at));
    for (size_t k = 1; k < e; ++k) rows.push_back(filler);
    const size_t end = group_end(tab, g);
    for (size_t i = group.first; i < end; ++i) rows.push_back(item(i));
    const size_t d = end - group.first;
    for (size_t k = d % e == 0 ? e : d % e; k < e; ++k) rows.push_back(filler);
  }
  return rows;
}

size_t tab_cell_count(const Tab& tab) {
  if (tab.groups.empty()) return tab.entries.size();
  const size_t e = cells_per_line(tab);
  size_t cells = 0;
  for (size_t g = 0; g < tab.groups.size(); ++g) cells += e * (ceil_div(group_end(tab, g) - tab.groups[g].first, e) + 1);
  return cells;
}

std::optional<size_t> entry_row(const Tab& tab, size_t i) {
  if (i >= tab.entries.size()) return std::nullopt;
  if (tab.groups.empty()) return i;
  const size_t k = cells_per_line(tab);
  size_t counted = 0;
  for (size_t g = 0; g < tab.groups.size(); ++g) {
    const size_t first = tab.groups[g].first, next = group_end(tab, g);
    if (i < next) return counted + k + i - first;
    counted += k * (ceil_div(next - first, k) + 1);
  }
  return std::nullopt;
}

std::optional<size_t> row_item_index(const Tab& tab, size_t row) {
  if (tab.groups.empty()) return row < tab.entries.size() ? std::optional(row) : std::nullopt;
  const size_t e = cells_per_line(tab);
  size_t s = 0;
  for (size_t g = 0; g < tab.groups.size(); ++g) {
    const size_t first = tab.groups[g].first, d = group_end(tab, g) - first;
    if (row < s + e) return std::nullopt;
    if (row - (s + e) < d) return first + (row - (s + e));
    s += e * (ceil_div(d, e) + 1);
  }
  return std::nullopt;
}

size_t item_rows_away(const Tab& tab, size_t a, long b) {
  const size_t n = tab.entries.size();
  if (n == 0) return 0;
  if (tab.groups.empty()) {
    const long target = long(a) + b;
    return target < 0 ? 0 : (target >= long(n) ? n - 1 : size_t(target));
  }
  // The grid: each group a heading line, then its entries on lines of e.
  const size_t e = cells_per_line(tab);
  struct Line {
    size_t first = 0, count = 0;  // entries on the line; count 0 for a heading
  };
  std::vector<Line> lines;
  size_t line_of_a = 0, column = 0;
  for (size_t g = 0; g < tab.groups.size(); ++g) {
    lines.push_back(Line{});
    const size_t first = tab.groups[g].first, end = group_end(tab, g);
    for (size_t s = first; s < end; s += e) {
      if (a >= s && a < std::min(end, s + e)) {
        line_of_a = lines.size();
        column = a - s;
      }
      lines.push_back(Line{s, std::min(end, s + e) - s});
    }
  }
  long line = long(line_of_a);
  const long step = b < 0 ? -1 : 1;
  for (long moved = 0; moved != b;) {
    line += step;
    if (line < 0) return 0;
    if (line >= long(lines.size())) return n - 1;
    if (lines[size_t(line)].count == 0) continue;
    moved += step;
  }
  const Line& target = lines[size_t(line)];
  if (target.count == 0) return a;
  return target.first + std::min(column, target.count - 1);
}

void tab_put_packed_rows(Tab& tab, std::vector<PackedRow> rows) {
  if (tab.rows_model) tab.rows_model->set_packed_rows(std::move(rows));
}

void tab_update_packed_rows(Tab& tab, std::vector<PackedRow> rows) {
  if (tab.rows_model) tab.rows_model->update_packed_rows(std::move(rows));
}

void tab_replace_packed_rows(Tab& tab, std::vector<PackedRow> rows) {
  if (tab.rows_model) tab.rows_model->replace_packed_rows(std::move(rows));
}

void tab_await_rows(Tab& tab) {
  if (tab.rows_model) tab.rows_model->set_awaiting(true);
}

void tab_put_row(Tab& tab, size_t row, const ui::ListRow& value) {
  if (tab.rows_model) tab.rows_model->set_row(int(row), value);
}

void tab_mark_selection(const Tab& tab, std::vector<PackedRow>& rows) {
  const quint32 bit = 1u << row_places().selected;
  const auto& sel = tab.selection.selected;
  for (size_t row = 0; row < rows.size(); ++row) {
    const auto entry = row_item_index(tab, row);
    if (entry && *entry < sel.size() && sel[*entry])
      rows[row].flags |= bit;
    else
      rows[row].flags &= ~bit;
  }
}

void tab_put_selection(Tab& tab) {
  if (!tab.rows_model) return;
  tab.rows_model->update_selected([&tab](int row) {
    auto entry = row_item_index(tab, size_t(row));
    return entry && *entry < tab.selection.selected.size() && tab.selection.selected[*entry];
  });
}

void tab_update_row_count(Tab& tab) {
  if (!tab.images_model) return;
  QStringList cells;
  cells.resize(qsizetype(tab_cell_count(tab)));
  tab.images_model->set_rows(std::move(cells));
}

void tab_rebuild_rows(Tab& tab, bool in_place) {
  if (!tab.rows_model) return;
  std::vector<PackedRow> rows = build_tab_rows(tab);
  if (in_place)
    tab_update_packed_rows(tab, std::move(rows));
  else
    tab_put_packed_rows(tab, std::move(rows));
  tab_update_row_count(tab);
}

std::vector<ui::HeaderColumn> header_columns(const core::FolderFormat& format, bool with_location) {
  const std::vector<uint8_t> props = core::property_column_indexes(format);
  auto heading = [&](const core::Column& c, double width) {
    ui::HeaderColumn h;
    h.label = q(core::column_label(c));
    h.order_key = int(core::column_order_key(c));
    if (c.is_property()) {
      auto it = std::find(props.begin(), props.end(), c.index);
      h.property_slot = it == props.end() ? 0 : int(it - props.begin());
    }
    h.sort_level = core::sort_level_of(format.sort, c);
    h.width = width;
    const auto direction = core::sort_direction_of(format.sort, c);
    h.sort_mark = !direction ? 0 : (*direction ? 2 : 1);
    h.right_aligned = c.kind == core::ColumnKind::Size;
    return h;
  };
  std::vector<ui::HeaderColumn> list;
  for (const core::ColumnSpec& spec : format.columns) list.push_back(heading(spec.column, double(spec.width)));
  if (with_location) {
    ui::HeaderColumn location = heading(core::Column::Location, double(core::default_column_width(core::Column::Location)));
    location.property_slot = 0;
    location.right_aligned = false;
    list.insert(list.begin() + (list.empty() ? 0 : 1), std::move(location));
  }
  return list;
}

bool tab_shows_location_column(const Tab& tab) {
  // Items that come from anywhere are told apart by where they are (copies of
  // one file in a grouped collection too).
  return tab.flat_view != FlatView::Off || vfs::can(tab.location, vfs::Ability::References);
}

}  // namespace orv::app
