#include "app/tab/tab_view.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "app/tab/rows.h"
#include "app/tab/status.h"
#include "core/format.h"
#include "core/group.h"
#include "core/path.h"
#include "core/unicode.h"
#include "store/ids.h"
#include "sys/parts.h"
#include "sys/systime.h"
#include "vfs/places.h"

namespace orv::app {
namespace {

using Order = std::strong_ordering;

// A long list is sorted in parts of at least this many entries, at most this
// many at once, then merged.
constexpr size_t kSortPart = 4096;
constexpr size_t kMostSortParts = 8;

template <class T>
Order three_way(const T& a, const T& b) {
  return a < b ? Order::less : (b < a ? Order::greater : Order::equal);
}

const std::pair<std::string, std::string>* property_slot(const ListedEntry& e, uint8_t number) {
  return number < e.properties.size() ? &e.properties[number] : nullptr;
}

std::string_view property_sort_text(const ListedEntry& e, uint8_t number) {
  const auto* slot = property_slot(e, number);
  if (!slot) return {};
  return slot->second.empty() ? std::string_view(slot->first) : std::string_view(slot->second);
}

Order compare_by(const core::Column& column, const ListedEntry& a, const ListedEntry& b) {
  switch (column.kind) {
    case core::ColumnKind::Name:
      return core::natural_cmp(a.name(), b.name());
    case core::ColumnKind::Modified:
      return three_way(a.facts.modified, b.facts.modified);
    case core::ColumnKind::Type:
      return core::natural_cmp(a.type_text, b.type_text);
    case core::ColumnKind::Size:
      return three_way(a.facts.size, b.facts.size);
    case core::ColumnKind::Created:
      return three_way(a.facts.created, b.facts.created);
    case core::ColumnKind::Extension:
      return core::natural_cmp(core::entry_extension(a.facts), core::entry_extension(b.facts));
    case core::ColumnKind::Attributes: {
      const int c = core::attribute_letters(a.facts).compare(core::attribute_letters(b.facts));
      return c < 0 ? Order::less : (c > 0 ? Order::greater : Order::equal);
    }
    case core::ColumnKind::Property:
      return core::natural_cmp(property_sort_text(a, column.index), property_sort_text(b, column.index));
    case core::ColumnKind::Location:
      return core::natural_cmp(a.folder_text(), b.folder_text());
  }
  return Order::equal;
}

Order reversed(Order o, bool reverse) {
  if (!reverse) return o;
  return o == Order::less ? Order::greater : (o == Order::greater ? Order::less : Order::equal);
}

// Emits the items of `folder` and, after each folder expanded in place, the
// items inside it.
void emit_folder(const std::string& folder, std::map<std::string, std::vector<ListedEntry*>>& lists,
                 std::vector<ListedEntry*>& out, int depth) {
  auto it = lists.find(folder);
  if (it == lists.end()) return;
  std::vector<ListedEntry*> items = std::move(it->second);
  lists.erase(it);
  for (ListedEntry* e : items) {
    out.push_back(e);
    if (e->expanded_here && depth < 256)
      emit_folder(folder.empty() ? e->name() : core::join_path(folder, e->name()), lists, out, depth + 1);
  }
}

// Puts the items of each folder expanded in place right after it.
void arrange_folder_tree(std::vector<ListedEntry*>& sorted) {
  std::map<std::string, std::vector<ListedEntry*>> lists;
  std::vector<std::string> first_seen;
  for (ListedEntry* e : sorted) {
    auto [it, fresh] = lists.try_emplace(std::string(e->folder_text()));
    if (fresh) first_seen.push_back(it->first);
    it->second.push_back(e);
  }
  std::vector<ListedEntry*> out;
  out.reserve(sorted.size());
  emit_folder("", lists, out, 0);
  for (const std::string& folder : first_seen) {
    auto it = lists.find(folder);
    if (it == lists.end()) continue;
    out.insert(out.end(), it->second.begin(), it->second.end());
    lists.erase(it);
  }
  sorted = std::move(out);
}

// Sorts stably by the sort, then arranges the folder tree. The order is
// found on a small key per entry first (the folder placement and, for the
// number columns, the number); where those tie, a sort by one column ends on
// the names, copied side by side beforehand, so that most comparisons read
// no entry.
void sort_pointers(std::vector<ListedEntry*>& entries, const core::SortSpec& sort) {
  struct Key {
    uint8_t rank;
    uint64_t value;
    uint32_t name_at, name_size;
    ListedEntry* entry;
  };
  const core::ColumnKind kind = sort.column.kind;
  const bool number = kind == core::ColumnKind::Size || kind == core::ColumnKind::Modified ||
                      kind == core::ColumnKind::Created;
  const bool by_names = (number || kind == core::ColumnKind::Name) &&
                        std::none_of(sort.then.begin(), sort.then.end(), [](const auto& k) { return bool(k); });
  std::string names;
  std::vector<Key> keys;
  keys.reserve(entries.size());
  // Whether any entry lies in a folder expanded in place (read here, in the entries' order in memory).
  bool nested = false;
  for (ListedEntry* e : entries) {
    nested = nested || e->depth > 0;
    const uint8_t rank =
        sort.folders == core::FolderPlacement::Mixed ? 0 : (e->is_dir() == (sort.folders == core::FolderPlacement::First) ? 0 : 1);
    uint64_t value = 0;
    if (number) {
      // Signed times keep their order as unsigned numbers with the sign bit flipped.
      value = kind == core::ColumnKind::Size ? e->facts.size
              : uint64_t(kind == core::ColumnKind::Modified ? e->facts.modified : e->facts.created) ^ (uint64_t(1) << 63);
      if (sort.descending) value = ~value;
    }
    Key key{rank, value, uint32_t(names.size()), 0, e};
    if (by_names) {
      names.append(e->name());
      key.name_size = uint32_t(e->name().size());
    }
    keys.push_back(key);
  }
  const auto less = [&](const Key& a, const Key& b) {
    if (a.rank != b.rank) return a.rank < b.rank;
    if (a.value != b.value) return a.value < b.value;
    if (!by_names) return entry_is_less(sort, *a.entry, *b.entry);
    const auto order = core::natural_cmp(std::string_view(names).substr(a.name_at, a.name_size),
                                         std::string_view(names).substr(b.name_at, b.name_size));
    return sort.descending ? order > 0 : order < 0;
  };
  // Servers often list in name order already: then one pass finds it so.
  if (!std::is_sorted(keys.begin(), keys.end(), less)) sys::stable_sort_in_parts(keys, kSortPart, kMostSortParts, less);
  for (size_t i = 0; i < keys.size(); ++i) entries[i] = keys[i].entry;
  if (nested) arrange_folder_tree(entries);
}

// Orders by the place in the last full sort, stably. The lists a tab keeps
// are each in that order already (unless grouped), so the runs are merged.
void order_by_position(std::vector<ListedEntry*>& entries) {
  std::vector<uint64_t> keys;
  keys.reserve(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) keys.push_back(uint64_t(entries[i]->position) << 32 | uint64_t(i));
  std::vector<size_t> runs{0};
  for (size_t i = 1; i < keys.size(); ++i)
    if (keys[i] < keys[i - 1]) runs.push_back(i);
  if (runs.size() == 1) return;
  if (runs.size() > 8) {
    std::sort(keys.begin(), keys.end());
  } else {
    for (size_t r = 1; r < runs.size(); ++r)
      std::inplace_merge(keys.begin(), keys.begin() + long(runs[r]),
                         r + 1 < runs.size() ? keys.begin() + long(runs[r + 1]) : keys.end());
  }
  std::vector<ListedEntry*> ordered;
  ordered.reserve(entries.size());
  for (uint64_t k : keys) ordered.push_back(entries[size_t(k & 0xffffffffu)]);
  entries = std::move(ordered);
}

// Moves the entries into a new list in the order given, each once.
std::vector<ListedEntry> moved_list(const std::vector<ListedEntry*>& order) {
  std::vector<ListedEntry> out;
  out.reserve(order.size());
  for (ListedEntry* e : order) out.push_back(std::move(*e));
  return out;
}

core::GroupItem group_item(const ListedEntry& e, const core::GroupBy& by) {
  core::GroupItem item;
  item.name = e.name();
  item.type_text = e.type_text;
  item.size = e.facts.size;
  item.is_dir = e.is_dir();
  switch (by.kind) {
    case core::GroupByKind::Modified:
      if (e.facts.modified != 0) item.date = sys::local_from_utc(e.facts.modified).date();
      break;
    case core::GroupByKind::Created:
      if (e.facts.created != 0) item.date = sys::local_from_utc(e.facts.created).date();
      break;
    case core::GroupByKind::Extension:
      item.extension = core::entry_extension(e.facts);
      break;
    case core::GroupByKind::Attributes:
      item.attributes = core::attribute_letters(e.facts);
      break;
    case core::GroupByKind::Location:
      item.location = e.heading.empty() ? std::string(e.folder_text()) : e.heading.str();
      break;
    case core::GroupByKind::Property:
      if (const auto* slot = property_slot(e, by.index)) {
        item.property_text = slot->first;
        item.sort_text = slot->second;
      }
      break;
    default:
      break;
  }
  return item;
}

// Puts the entries of `order` into `list` in that order, moving each once.
// When the ones already in `list` keep their order among themselves (the
// filter changed) or `order` is a new order of `list` (a new sort), that
// happens in place, so that no new list of a big folder is made; otherwise
// into a new list. Entries of `list` left out of `order` must have been
// moved away already.
void settle(std::vector<ListedEntry>& list, const std::vector<ListedEntry*>& order) {
  constexpr uint32_t kOutside = UINT32_MAX;
  const ListedEntry* base = list.data();
  const std::less<const ListedEntry*> before;
  std::vector<uint32_t> from;
  from.reserve(order.size());
  bool increasing = true, all_inside = true;
  uint32_t last = 0;
  bool any = false;
  for (const ListedEntry* e : order) {
    if (before(e, base) || !before(e, base + list.size())) {
      from.push_back(kOutside);
      all_inside = false;
      continue;
    }
    const auto i = uint32_t(e - base);
    if (any && i <= last) increasing = false;
    last = i;
    any = true;
    from.push_back(i);
  }
  if (increasing) {
    // An entry moving to the front never lands on one still to move, nor one
    // moving to the back, when the first go in rising and the second in
    // falling order; the entries from other lists come last.
    if (list.size() < order.size()) list.resize(order.size());
    for (size_t k = 0; k < from.size(); ++k)
      if (from[k] != kOutside && from[k] > k) list[k] = std::move(list[from[k]]);
    for (size_t k = from.size(); k-- > 0;)
      if (from[k] != kOutside && from[k] < k) list[k] = std::move(list[from[k]]);
    for (size_t k = 0; k < from.size(); ++k)
      if (from[k] == kOutside) list[k] = std::move(*order[k]);
    list.resize(order.size());
    return;
  }
  if (all_inside && from.size() == list.size()) {
    // A permutation: each cycle moves its entries along, one held aside.
    std::vector<bool> done(from.size());
    for (size_t i = 0; i < from.size(); ++i) {
      if (done[i] || from[i] == i) continue;
      ListedEntry held = std::move(list[i]);
      size_t j = i;
      while (true) {
        done[j] = true;
        const size_t next = from[j];
        if (next == i) {
          list[j] = std::move(held);
          break;
        }
        list[j] = std::move(list[next]);
        j = next;
      }
    }
    return;
  }
  list = moved_list(order);
}

}  // namespace

bool entry_is_less(const core::SortSpec& sort, const ListedEntry& a, const ListedEntry& b) {
  if (a.is_dir() != b.is_dir() && sort.folders != core::FolderPlacement::Mixed)
    return sort.folders == core::FolderPlacement::First ? a.is_dir() : b.is_dir();
  Order r = reversed(compare_by(sort.column, a, b), sort.descending);
  for (const auto& key : sort.then) {
    if (r != Order::equal) break;
    if (key) r = reversed(compare_by(key->column, a, b), key->descending);
  }
  if (r == Order::equal) r = reversed(core::natural_cmp(a.name(), b.name()), sort.descending);
  return r == Order::less;
}

void sort_entries(std::vector<ListedEntry>& entries, const core::SortSpec& sort) {
  std::vector<ListedEntry*> order;
  order.reserve(entries.size());
  for (ListedEntry& e : entries) order.push_back(&e);
  sort_pointers(order, sort);
  settle(entries, order);
}

bool quick_filter_active(const QuickFilter& filter) {
  if (filter.hide_folders || filter.hide_files) return true;
  auto compiled = core::compile_name_filter(filter.text, quick_filter_options());
  return compiled && compiled->has_value();
}

bool shows_grouped_collection(const Tab& tab) {
  const vfs::Place& place = vfs::place_of(tab.location);
  return place.grouped(tab.location);
}

std::optional<core::GroupBy> tab_grouping(const Tab& tab) {
  if (tab.format.view == core::ViewMode::List) return std::nullopt;
  if (tab.flat_view == FlatView::GroupedByFolder) return core::GroupBy::Location;
  if (shows_grouped_collection(tab)) return core::GroupBy::Location;
  return tab.format.group_by;
}

bool tab_needs_view(const Tab& tab) {
  const bool grouped =
      tab.format.view != core::ViewMode::List &&
      (tab.format.group_by || tab.flat_view == FlatView::GroupedByFolder || shows_grouped_collection(tab));
  return grouped || quick_filter_active(tab.quick_filter);
}

namespace {

// Whether the watch saw each old name go and each new one come, and nothing
// else: mostly as a rename after another in the renames' own order, else
// (names taken aside first) in another.
bool saw_renames_alone(const std::vector<sys::FolderChange>& kept,
                       const std::vector<std::pair<std::string, std::string>>& renames) {
  if (kept.size() != 2 * renames.size()) return false;
  bool in_order = true;
  for (size_t i = 0; i < renames.size() && in_order; ++i)
    in_order = kept[2 * i].action == sys::FolderChange::RenamedOldName && kept[2 * i].name == renames[i].first &&
               kept[2 * i + 1].action == sys::FolderChange::RenamedNewName && kept[2 * i + 1].name == renames[i].second;
  if (in_order) return true;
  std::vector<std::string_view> gone, came, old_names, new_names;
  for (const sys::FolderChange& c : kept) {
    if (c.action == sys::FolderChange::RenamedOldName)
      gone.push_back(c.name);
    else if (c.action == sys::FolderChange::RenamedNewName)
      came.push_back(c.name);
    else
      return false;
  }
  for (const auto& [from, to] : renames) {
    old_names.push_back(from);
    new_names.push_back(to);
  }
  for (auto* list : {&gone, &came, &old_names, &new_names}) std::sort(list->begin(), list->end());
  return gone == old_names && came == new_names;
}

// Whether two file names have the same extension (as core::entry_extension tells it).
bool same_extension(std::string_view a, std::string_view b) {
  auto extension = [](std::string_view name) {
    const size_t dot = name.rfind('.');
    return dot == std::string_view::npos || dot == 0 || dot + 1 == name.size() ? std::string_view()
                                                                               : name.substr(dot + 1);
  };
  const std::string_view x = extension(a), y = extension(b);
  return x == y || core::to_lower_full(x) == core::to_lower_full(y);
}

// The index among the tab's shown entries of an entry of any of its lists, or
// none where it is filtered out or in a collapsed group.
std::optional<size_t> shown_index(const Tab& tab, const ListedEntry* e) {
  const std::less<const ListedEntry*> before;
  const ListedEntry* first = tab.entries.data();
  if (before(e, first) || !before(e, first + tab.entries.size())) return std::nullopt;
  return size_t(e - first);
}

// The entry of each old name of `renames`, in their order; fewer where one
// isn't listed. They are looked for where the shown entries' order puts them
// (a job's renames mostly come in that order), else by name.
std::vector<ListedEntry*> entries_named(Tab& tab, const std::vector<std::pair<std::string, std::string>>& renames) {
  std::vector<ListedEntry*> found;
  found.reserve(renames.size());
  std::unordered_map<std::string_view, ListedEntry*> by_name;
  size_t next = 0;  // where the next old name is looked for first; past the end once the order is left
  for (const auto& [from, to] : renames) {
    ListedEntry* e = nullptr;
    for (size_t i = next; i < tab.entries.size(); ++i)
      if (tab.entries[i].name() == from) {
        e = &tab.entries[i];
        next = i + 1;
        break;
      }
    if (!e) {
      next = tab.entries.size();
      if (by_name.empty())
        for (auto* list : {&tab.entries, &tab.filtered_out, &tab.collapsed_entries})
          for (ListedEntry& entry : *list) by_name.emplace(entry.name(), &entry);
      auto it = by_name.find(from);
      if (it == by_name.end()) break;
      e = it->second;
    }
    found.push_back(e);
  }
  return found;
}

// Selects the shown entries of the names told: each by its exact name first;
// when one isn't there so, every entry by its name in any case, as a read does.
void select_by_name(Tab& tab, const std::vector<std::string>& select) {
  const std::unordered_set<std::string_view> exact(select.begin(), select.end());
  // Told by name, not by row: rows of several folders may share a name.
  std::unordered_set<std::string_view> missing = exact;
  for (size_t i = 0; i < tab.entries.size(); ++i)
    if (exact.contains(tab.entries[i].name())) {
      tab.selection.selected[i] = true;
      missing.erase(tab.entries[i].name());
    }
  if (missing.empty()) return;
  std::unordered_set<std::string> wanted;
  for (const std::string& n : select) wanted.insert(core::to_upper_full(n));
  for (size_t i = 0; i < tab.entries.size(); ++i)
    tab.selection.selected[i] = wanted.contains(core::to_upper_full(tab.entries[i].name()));
}

}  // namespace

bool tab_take_renames(Tab& tab, const std::vector<std::pair<std::string, std::string>>& renames,
                      const std::vector<std::string>& select) {
  std::optional<std::vector<sys::FolderChange>> kept = std::exchange(tab.kept_changes, std::nullopt);
  if (!kept || renames.empty() || !tab.loaded || tab.listing_error || tab.flat_view != FlatView::Off ||
      !tab.expanded.empty())
    return false;
  const auto shows_created = [](const core::Column& c) { return c.kind == core::ColumnKind::Created; };
  if (std::any_of(tab.format.columns.begin(), tab.format.columns.end(),
                  [&](const core::ColumnSpec& c) { return shows_created(c.column); }) ||
      shows_created(tab.format.sort.column) ||
      std::any_of(tab.format.sort.then.begin(), tab.format.sort.then.end(),
                  [&](const auto& k) { return k && shows_created(k->column); }))
    return false;
  if (!saw_renames_alone(*kept, renames)) return false;
  // Each old name is one file's, whose row shows the same but for the name.
  const std::vector<ListedEntry*> renamed = entries_named(tab, renames);
  if (renamed.size() != renames.size()) return false;
  for (size_t i = 0; i < renamed.size(); ++i) {
    const ListedEntry& e = *renamed[i];
    const auto& [from, to] = renames[i];
    if (e.is_dir() || !e.folder_text().empty() || from.starts_with('.') || to.starts_with('.') || to.empty() ||
        to.find('\\') != std::string::npos || !same_extension(from, to) || !e.location.text().ends_with(from))
      return false;
  }
  for (size_t i = 0; i < renamed.size(); ++i) {
    ListedEntry& e = *renamed[i];
    const std::string& to = renames[i].second;
    std::string text = e.location.text();
    text.replace(text.size() - e.facts.name.size(), e.facts.name.size(), to);
    e.location = tab.location.item(std::move(text), e.location.kind());
    e.facts.name = to;
    e.row_key = 0;
  }
  // The job's new items are what is selected, as a read of the folder would select them, the
  // first of them in the new order focused.
  if (!select.empty()) {
    tab.selection.selected.assign(tab.entries.size(), false);
    tab.selection.focus.reset();
    // Told the new names, in the renames' order, of rows all shown: those rows (a folder's names are its own).
    bool same = select.size() == renames.size() &&
                std::all_of(renamed.begin(), renamed.end(),
                            [&](const ListedEntry* e) { return shown_index(tab, e).has_value(); });
    for (size_t i = 0; i < select.size() && same; ++i) same = select[i] == renames[i].second;
    if (same) {
      for (const ListedEntry* e : renamed) tab.selection.selected[*shown_index(tab, e)] = true;
    } else {
      select_by_name(tab, select);
    }
  }
  apply_tab_view(tab, true, true);
  return true;
}

void apply_tab_view(Tab& tab, bool resort, bool rows_in_place) {
  // 1-4. Every entry, in order; the entries stay where they are until each
  // moves once to the list it ends in.
  std::vector<ListedEntry*> all;
  all.reserve(tab.entries.size() + tab.filtered_out.size() + tab.collapsed_entries.size());
  for (auto* list : {&tab.entries, &tab.filtered_out, &tab.collapsed_entries})
    for (ListedEntry& e : *list) all.push_back(&e);
  if (resort)
    sort_pointers(all, tab.format.sort);
  else
    order_by_position(all);
  // What is selected and focused goes with its entries (not with their names,
  // which rows of several folders may share), told by the place each takes.
  std::vector<bool> chosen(all.size());
  std::optional<uint32_t> focus_place;
  for (size_t i = 0; i < all.size(); ++i) {
    all[i]->position = uint32_t(i);
    const std::optional<size_t> was = shown_index(tab, all[i]);
    if (!was) continue;
    chosen[i] = *was < tab.selection.selected.size() && tab.selection.selected[*was];
    if (tab.selection.focus == was) focus_place = uint32_t(i);
  }

  // 5. The quick filter.
  std::vector<ListedEntry*> kept, hidden;
  if (tab.show_all) {
    kept = std::move(all);
  } else {
    kept.reserve(all.size());
    std::optional<core::NameFilter> filter;
    if (auto compiled = core::compile_name_filter(tab.quick_filter.text, quick_filter_options()); compiled)
      filter = std::move(*compiled);
    for (ListedEntry* e : all) {
      bool out;
      if (e->is_dir() && tab.quick_filter.hide_folders)
        out = true;
      else if (!e->is_dir() && tab.quick_filter.hide_files)
        out = true;
      else
        out = filter && !core::name_filter_matches(*filter, e->name());
      (out ? hidden : kept).push_back(e);
    }
  }

  // 6-9. Groups.
  std::vector<EntryGroup> groups;
  std::vector<ListedEntry*> shown, collapsed;
  const std::optional<core::GroupBy> grouping = tab_grouping(tab);
  if (!grouping) {
    shown = std::move(kept);
  } else {
    const core::LocalDate today = sys::local_from_utc(store::now_ms()).date();
    struct Keyed {
      core::GroupHeading heading;
      std::string key;
      size_t index;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(kept.size());
    for (size_t i = 0; i < kept.size(); ++i) {
      core::GroupHeading h = core::group_heading(*grouping, group_item(*kept[i], *grouping), today);
      std::string key = h.sort_text.empty() ? h.heading : h.sort_text;
      keyed.push_back(Keyed{std::move(h), std::move(key), i});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
      if (a.heading.order != b.heading.order) return a.heading.order < b.heading.order;
      if (auto c = core::natural_cmp(a.heading.heading, b.heading.heading); c != 0) return c < 0;
      return core::natural_cmp(a.key, b.key) < 0;
    });
    struct Cut {
      std::string label;
      std::vector<size_t> members;
    };
    std::vector<Cut> cuts;
    for (size_t k = 0; k < keyed.size(); ++k) {
      if (k == 0 || keyed[k].key != keyed[k - 1].key) cuts.push_back(Cut{keyed[k].heading.heading, {}});
      cuts.back().members.push_back(keyed[k].index);
    }
    if (tab.format.group_order == core::GroupOrder::MostFirst)
      std::stable_sort(cuts.begin(), cuts.end(),
                       [](const Cut& a, const Cut& b) { return a.members.size() > b.members.size(); });
    else if (tab.format.group_order == core::GroupOrder::FewestFirst)
      std::stable_sort(cuts.begin(), cuts.end(),
                       [](const Cut& a, const Cut& b) { return a.members.size() < b.members.size(); });
    shown.reserve(kept.size());
    for (Cut& cut : cuts) {
      const bool folded = tab.collapsed_groups.contains(cut.label);
      groups.push_back(EntryGroup{cut.label, shown.size(), cut.members.size(), folded});
      for (size_t i : cut.members) (folded ? collapsed : shown).push_back(kept[i]);
    }
  }
  std::vector<ListedEntry> new_filtered_out = moved_list(hidden);
  std::vector<ListedEntry> new_collapsed = moved_list(collapsed);
  settle(tab.entries, shown);
  tab.filtered_out = std::move(new_filtered_out);
  tab.collapsed_entries = std::move(new_collapsed);
  tab.groups = std::move(groups);

  // 10. The selection and focus where their entries went.
  TabSelection& sel = tab.selection;
  sel.selected.assign(tab.entries.size(), false);
  std::optional<size_t> first_selected;
  std::optional<size_t> focus;
  for (size_t i = 0; i < tab.entries.size(); ++i) {
    const uint32_t place = tab.entries[i].position;
    if (chosen[place]) {
      sel.selected[i] = true;
      if (!first_selected) first_selected = i;
    }
    if (place == focus_place) focus = i;
  }
  sel.focus = focus ? focus : first_selected;
  sel.anchor = sel.focus;
  sel.pressed.reset();

  // 11-13. Rows, scroll target, status.
  tab_rebuild_rows(tab, rows_in_place);
  if (sel.focus) {
    tab.status.scroll_to = uint32_t(*sel.focus);
    ++tab.status.scroll_revision;
  }
  tab_update_status(tab);
}

}  // namespace orv::app
