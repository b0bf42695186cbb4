/*
 * Turns a tab's entries into what is shown: ordered, filtered, grouped, and with the selection put
 * back. apply_tab_view drives this. It gathers the entries from three lists (shown, filtered out,
 * in collapsed groups), orders them, and deals them out to the same three lists, so a hidden entry
 * can return later. Each entry's position records the order before filtering and grouping, which
 * lets a later call restore it without sorting. Selection and focus are indices into the shown
 * list, so they are carried across by name.
 */
#include "app/window/tab_view.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <unordered_set>

#include "app/collections.h"
#include "app/window/rows.h"
#include "app/window/status.h"
#include "core/format.h"
#include "core/group.h"
#include "core/path.h"
#include "store/ids.h"
#include "sys/systime.h"

namespace orv::app {
namespace {

using Order = std::strong_ordering;

template <class T>
Order three_way(const T& a, const T& b) {
  return a < b ? Order::less : (b < a ? Order::greater : Order::equal);
}

// Null when the entry has no property with this number.
const std::pair<std::string, std::string>* property_slot(const ListedEntry& e, uint8_t number) {
  return number < e.properties.size() ? &e.properties[number] : nullptr;
}

// The second text of a property is its sort text and wins when present; otherwise the first is
// used. A missing property sorts as empty text.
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
      // The string comparison gives a number of any size, of which only the sign counts.
      const int c = core::attribute_letters(a.facts).compare(core::attribute_letters(b.facts));
      return c < 0 ? Order::less : (c > 0 ? Order::greater : Order::equal);
    }
    case core::ColumnKind::Property:
      return core::natural_cmp(property_sort_text(a, column.index), property_sort_text(b, column.index));
    case core::ColumnKind::Location:
      return core::natural_cmp(a.folder, b.folder);
  }
  return Order::equal;
}

// Equal stays equal, so a tie still falls through to the next sort key.
Order reversed(Order o, bool reverse) {
  if (!reverse) return o;
  return o == Order::less ? Order::greater : (o == Order::greater ? Order::less : Order::equal);
}

// Emits the items of `folder` and, after each folder expanded in place, the
// items inside it.
void emit_folder(const std::string& folder, std::map<std::string, std::vector<ListedEntry>>& lists,
                 std::vector<ListedEntry>& out, int depth) {
  auto it = lists.find(folder);
  if (it == lists.end()) return;
  // The list is taken out of the map before the recursion, so a folder is emitted at most once and
  // no iterator is held while inner calls erase others.
  std::vector<ListedEntry> items = std::move(it->second);
  lists.erase(it);
  for (ListedEntry& e : items) {
    const bool expanded = e.expanded_here;
    // Worked out before the entry is moved. At the root the folder is empty and the name alone is
    // the key: docs, then docs joined with the name inside it.
    std::string inner = expanded ? (folder.empty() ? e.name() : core::join_path(folder, e.name())) : std::string();
    out.push_back(std::move(e));
    // Lists deeper than this stay in the map, and arrange_folder_tree adds them at the end.
    if (expanded && depth < 256) emit_folder(inner, lists, out, depth + 1);
  }
}

core::GroupItem group_item(const ListedEntry& e, const core::GroupBy& by) {
  core::GroupItem item;
  item.name = e.name();
  item.type_text = e.type_text;
  item.size = e.facts.size;
  item.is_dir = e.is_dir();
  // Beyond the common fields, only the one that this grouping reads is filled in. A time of zero
  // leaves the date unset.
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
      item.location = e.folder;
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

// A stable sort that moves each entry once: the order is found on indices
// (an entry is large; moving it at every step of the sort was most of the
// work on a big folder).
template <class Less>
void stable_sort_entries(std::vector<ListedEntry>& entries, Less less) {
  // For entries c, a, b the order becomes 1, 2, 0, and the entries are then moved out in that
  // order.
  std::vector<uint32_t> order(entries.size());
  std::iota(order.begin(), order.end(), 0u);
  std::stable_sort(order.begin(), order.end(),
                   [&](uint32_t a, uint32_t b) { return less(entries[a], entries[b]); });
  std::vector<ListedEntry> sorted;
  sorted.reserve(entries.size());
  for (uint32_t i : order) sorted.push_back(std::move(entries[i]));
  entries = std::move(sorted);
}

}  // namespace

bool entry_is_less(const core::SortSpec& sort, const ListedEntry& a, const ListedEntry& b) {
  // Folder placement is settled before any column and isn't reversed: with folders first, they
  // stay on top in a descending sort too.
  if (a.is_dir() != b.is_dir() && sort.folders != core::FolderPlacement::Mixed)
    return sort.folders == core::FolderPlacement::First ? a.is_dir() : b.is_dir();
  Order r = reversed(compare_by(sort.column, a, b), sort.descending);
  // Further keys are asked only while the result is a tie, each with its own direction. Empty
  // places in the list are skipped.
  for (const auto& key : sort.then) {
    if (r != Order::equal) break;
    if (key) r = reversed(compare_by(key->column, a, b), key->descending);
  }
  // The last tie-break is the name, in the direction of the main column. Entries that are still
  // equal are not less either way, as the stable sort needs.
  if (r == Order::equal) r = reversed(core::natural_cmp(a.name(), b.name()), sort.descending);
  return r == Order::less;
}

void sort_entries(std::vector<ListedEntry>& entries, const core::SortSpec& sort) {
  stable_sort_entries(entries, [&](const ListedEntry& a, const ListedEntry& b) { return entry_is_less(sort, a, b); });
  // Comes after the sort, because the tree keeps each folder's items in the order they arrive in.
  entries = arrange_folder_tree(std::move(entries));
}

std::vector<ListedEntry> arrange_folder_tree(std::vector<ListedEntry> sorted) {
  // Without items from inside an expanded folder there is no tree to build, and the sorted list
  // goes back as it is.
  if (std::none_of(sorted.begin(), sorted.end(), [](const ListedEntry& e) { return e.depth > 0; })) return sorted;
  std::map<std::string, std::vector<ListedEntry>> lists;
  std::vector<std::string> first_seen;
  for (ListedEntry& e : sorted) {
    // The folder text is read before the entry is moved into its list.
    auto [it, fresh] = lists.try_emplace(e.folder);
    if (fresh) first_seen.push_back(e.folder);
    it->second.push_back(std::move(e));
  }
  std::vector<ListedEntry> out;
  out.reserve(sorted.size());
  emit_folder("", lists, out, 0);
  // Folders not reached from the root, for instance because their parent isn't in the list, follow
  // in the order they were first seen, so that no entry is lost.
  for (const std::string& folder : first_seen) {
    auto it = lists.find(folder);
    if (it == lists.end()) continue;
    for (ListedEntry& e : it->second) out.push_back(std::move(e));
    lists.erase(it);
  }
  return out;
}

bool quick_filter_active(const QuickFilter& filter) {
  if (filter.hide_folders || filter.hide_files) return true;
  // Text that doesn't compile, or that gives no filter, counts as inactive.
  auto compiled = core::compile_name_filter(filter.text, quick_filter_options());
  return compiled && compiled->has_value();
}

std::optional<core::GroupBy> tab_grouping(const Tab& tab) {
  // The order matters: the list view has no groups whatever else is set, and grouping by location
  // in a flat view or a flagged collection goes before the tab's own choice.
  if (tab.format.view == core::ViewMode::List) return std::nullopt;
  if (tab.flat_view == FlatView::GroupedByFolder) return core::GroupBy::Location;
  if (is_collection_location(tab.location) && collection_flag(tab.location)) return core::GroupBy::Location;
  return tab.format.group_by;
}

bool tab_needs_view(const Tab& tab) {
  // These are the conditions under which tab_grouping gives a grouping; a change to one belongs in
  // the other.
  const bool grouped = tab.format.view != core::ViewMode::List &&
                       (tab.format.group_by || tab.flat_view == FlatView::GroupedByFolder ||
                        (is_collection_location(tab.location) && collection_flag(tab.location)));
  return grouped || quick_filter_active(tab.quick_filter);
}

// With resort the entries are sorted by the tab's format; without it they return to the order of
// their last positions, which is enough when only the filter or the groups changed.
void apply_tab_view(Tab& tab, bool resort) {
  // 1. What is selected and focused, by name.
  std::unordered_set<std::string> selected_names;
  // Bounded by both sizes, since the flags may be fewer than the entries.
  for (size_t i = 0; i < tab.entries.size() && i < tab.selection.selected.size(); ++i)
    if (tab.selection.selected[i]) selected_names.insert(tab.entries[i].name());
  std::optional<std::string> focus_name;
  if (tab.selection.focus && *tab.selection.focus < tab.entries.size())
    focus_name = tab.entries[*tab.selection.focus].name();

  // 2-4. Every entry, in order.
  std::vector<ListedEntry> all = std::move(tab.entries);
  // Hidden entries join at the end and the ordering below puts them back in place: shown positions
  // 0 and 2 and a filtered-out 1 give 0, 1, 2 again.
  for (ListedEntry& e : tab.filtered_out) all.push_back(std::move(e));
  for (ListedEntry& e : tab.collapsed_entries) all.push_back(std::move(e));
  tab.entries.clear();
  tab.filtered_out.clear();
  tab.collapsed_entries.clear();
  if (resort)
    sort_entries(all, tab.format.sort);
  else
    stable_sort_entries(all, [](const ListedEntry& a, const ListedEntry& b) { return a.position < b.position; });
  // Numbered before filtering and grouping, so the positions cover hidden entries too and don't
  // depend on the groups.
  for (size_t i = 0; i < all.size(); ++i) all[i].position = uint32_t(i);

  // 5. The quick filter.
  std::vector<ListedEntry> kept;
  kept.reserve(all.size());
  // This passes over the hide flags as well as the text.
  if (tab.show_all) {
    kept = std::move(all);
  } else {
    std::optional<core::NameFilter> filter;
    // A text that doesn't compile leaves the filter unset, so it hides nothing.
    if (auto compiled = core::compile_name_filter(tab.quick_filter.text, quick_filter_options()); compiled)
      filter = std::move(*compiled);
    for (ListedEntry& e : all) {
      bool out;
      if (e.is_dir() && tab.quick_filter.hide_folders)
        out = true;
      else if (!e.is_dir() && tab.quick_filter.hide_files)
        out = true;
      else
        out = filter && !core::name_filter_matches(*filter, e.name());
      (out ? tab.filtered_out : kept).push_back(std::move(e));
    }
  }

  // 6-9. Groups.
  tab.groups.clear();
  const std::optional<core::GroupBy> grouping = tab_grouping(tab);
  if (!grouping) {
    tab.entries = std::move(kept);
  } else {
    // Taken once, so that all headings are measured against the same day even around midnight.
    const core::LocalDate today = sys::local_from_utc(store::now_ms()).date();
    struct Keyed {
      core::GroupHeading heading;
      std::string key;
      size_t index;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(kept.size());
    // Only headings and indices are sorted; the entries stay in kept until the groups are final.
    for (size_t i = 0; i < kept.size(); ++i) {
      core::GroupHeading h = core::group_heading(*grouping, group_item(kept[i], *grouping), today);
      // The heading itself serves as the key when there is no separate sort text.
      std::string key = h.sort_text.empty() ? h.heading : h.sort_text;
      keyed.push_back(Keyed{std::move(h), std::move(key), i});
    }
    // Heading order first, then heading text, then key. The stable sort keeps the entries within a
    // group in the order set above.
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
      // A group begins where the key differs from the one before: keys A, A, B give groups of two
      // and one. The label comes from the group's first entry.
      if (k == 0 || keyed[k].key != keyed[k - 1].key) cuts.push_back(Cut{keyed[k].heading.heading, {}});
      cuts.back().members.push_back(keyed[k].index);
    }
    // Groups of equal size keep their heading order; any other setting leaves the groups as they
    // are.
    if (tab.format.group_order == core::GroupOrder::MostFirst)
      std::stable_sort(cuts.begin(), cuts.end(),
                       [](const Cut& a, const Cut& b) { return a.members.size() > b.members.size(); });
    else if (tab.format.group_order == core::GroupOrder::FewestFirst)
      std::stable_sort(cuts.begin(), cuts.end(),
                       [](const Cut& a, const Cut& b) { return a.members.size() < b.members.size(); });
    for (Cut& cut : cuts) {
      const bool collapsed = tab.collapsed_groups.contains(cut.label);
      // The start is the number of entries shown so far. An open group of 3, a collapsed one of 2
      // and an open one of 4 start at 0, 3 and 3: the collapsed group keeps its count but takes no
      // place among the shown entries.
      tab.groups.push_back(EntryGroup{cut.label, tab.entries.size(), cut.members.size(), collapsed});
      for (size_t i : cut.members) (collapsed ? tab.collapsed_entries : tab.entries).push_back(std::move(kept[i]));
    }
  }

  // 10. The selection, by name.
  TabSelection& sel = tab.selection;
  sel.selected.assign(tab.entries.size(), false);
  std::optional<size_t> first_selected;
  std::optional<size_t> focus;
  for (size_t i = 0; i < tab.entries.size(); ++i) {
    const std::string& name = tab.entries[i].name();
    if (!selected_names.empty() && selected_names.contains(name)) {
      sel.selected[i] = true;
      if (!first_selected) first_selected = i;
    }
    if (!focus && focus_name && name == *focus_name) focus = i;
  }
  // When the focused entry is now hidden, the first selected one takes the focus; with neither,
  // there is none.
  sel.focus = focus ? focus : first_selected;
  // The old anchor and pressed indices belong to the previous order and can't be kept.
  sel.anchor = sel.focus;
  sel.pressed.reset();

  // 11-13. Rows, scroll target, status.
  tab_rebuild_rows(tab);
  if (sel.focus) {
    tab.status.scroll_to = uint32_t(*sel.focus);
    // Counts up even when the target is the same row as before, so each call leaves a new number.
    ++tab.status.scroll_revision;
  }
  tab_update_status(tab);
}

}  // namespace orv::app
