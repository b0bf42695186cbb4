/*
 * Turns clicks, key moves, rubber bands and name or date criteria into one flag per shown entry in
 * `tab.selection.selected`. The operations write these flags inside a rule given to
 * tab_change_selection, which compares them with a copy taken before and passes the difference to
 * the rows model and the status. Flags are indexed by entry while the rows model counts cells,
 * headings and fillers included, so entry_row and row_item_index translate between the two. The
 * anchor, the focus, `pressed` and `band_base` carry state between input events:
 * tab_start_rectangle sets the base that later tab_select_rectangle calls combine with.
 */
#include "app/tab/selection.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "app/base/test_hooks.h"
#include "app/tab/rows.h"
#include "app/tab/selection_lists.h"
#include "app/tab/status.h"
#include "core/path.h"
#include "sys/fs_list.h"
#include "ui/display_models.h"

namespace orv::app {
namespace {

// `b` must be at least 1. 5 entries at 4 per line give (5 + 4 - 1) / 4 = 2 lines.
size_t div_round_up(size_t a, size_t b) { return (a + b - 1) / b; }

// The number of shown entries of group g.
size_t group_size(const Tab& tab, size_t g) {
  const size_t end = g + 1 < tab.groups.size() ? tab.groups[g + 1].first : tab.entries.size();
  // A group whose start lies past the end counts as empty; without the min the unsigned
  // subtraction would wrap to a huge size.
  return end - std::min(end, tab.groups[g].first);
}

// The shown entry at a position of the rows model, or none.
std::optional<size_t> entry_at_position(const Tab& tab, size_t position) {
  return row_item_index(tab, position);
}

// The rows model's positions (cells) in all.
size_t position_count(const Tab& tab, size_t per_line) {
  if (tab.groups.empty()) return tab.entries.size();
  size_t cells = 0;
  for (size_t g = 0; g < tab.groups.size(); ++g) cells += per_line * (div_round_up(group_size(tab, g), per_line) + 1);
  return cells;
}

// The flags of the frame's rows: a changed entry's row gets its new flag.
void put_changed_rows(Tab& tab, const std::vector<size_t>& changed) {
  if (!tab.rows_model) return;
  if (changed.size() > kRowsUpdatedOneByOne) {
    tab_put_selection(tab);
    return;
  }
  const int rows = tab.rows_model->rowCount();
  for (size_t i : changed) {
    const auto row = entry_row(tab, i);
    // The model can hold fewer rows than the entries call for; an entry without a row there is
    // skipped.
    if (!row || *row >= size_t(rows)) continue;
    tab.rows_model->set_selected(int(*row), tab.selection.selected[i]);
  }
}

void set_all(Tab& tab, bool value) {
  auto& s = tab.selection.selected;
  std::fill(s.begin(), s.end(), value);
}

}  // namespace

void tab_change_selection(Tab& tab, const std::function<void(Tab&)>& rule) {
  TabSelection& sel = tab.selection;
  // A copy, because the rule changes the flags in place and both the `previous` test and the row
  // update need the old state.
  const std::vector<bool> before = sel.selected;
  std::vector<std::string> names =
      collect_selected_names(tab.entries, before, 0, std::min(before.size(), tab.entries.size()));
  rule(tab);
  if (!names.empty() && sel.selected != before) sel.previous = std::move(names);
  // The flags are compared index by index, so a rule may set them but must leave their number as
  // it was.
  put_changed_rows(tab, changed_selection_rows(before, sel.selected, 0, sel.selected.size()));
  tab_update_status(tab);
}

void tab_select_all(Tab& tab) {
  tab_change_selection(tab, [](Tab& t) { set_all(t, true); });
}

void tab_select_none(Tab& tab) {
  tab_change_selection(tab, [](Tab& t) { set_all(t, false); });
}

void tab_invert_selection(Tab& tab) {
  tab_change_selection(tab, [](Tab& t) { t.selection.selected.flip(); });
}

void tab_toggle_item(Tab& tab, size_t entry) {
  tab_change_selection(tab, [entry](Tab& t) {
    auto& s = t.selection.selected;
    if (entry < s.size()) s[entry] = !s[entry];
  });
}

void tab_click_item(Tab& tab, size_t i, bool secondary, bool shift, bool ctrl) {
  // Also keeps `s.size() - 1` below from wrapping when there are no flags.
  if (i >= tab.selection.selected.size()) return;
  tab_change_selection(tab, [=](Tab& t) {
    TabSelection& sel = t.selection;
    auto& s = sel.selected;
    sel.pressed.reset();
    if (secondary) {
      if (!s[i]) {
        set_all(t, false);
        s[i] = true;
        sel.anchor = i;
      }
    } else if (shift) {
      // The anchor stays put, so further Shift clicks pivot on it: with anchor 3, a click on 7
      // selects 3 to 7, and one on 1 then selects 1 to 3. An anchor past the end is clamped to the
      // last entry, and without one the range is the clicked entry alone.
      const size_t other = std::min(sel.anchor.value_or(i), s.size() - 1);
      if (!ctrl) set_all(t, false);
      for (size_t k = std::min(other, i); k <= std::max(other, i); ++k) s[k] = true;
    } else if (ctrl) {
      s[i] = !s[i];
      sel.anchor = i;
    } else if (s[i]) {
      sel.pressed = i;
      sel.anchor = i;
    } else {
      set_all(t, false);
      s[i] = true;
      sel.anchor = i;
    }
    sel.focus = i;
  });
}

// The entry is not compared with `pressed` here; the caller decides which release counts. An entry
// out of range still clears `pressed` but leaves the selection alone.
void tab_release_item(Tab& tab, size_t entry) {
  tab_change_selection(tab, [entry](Tab& t) {
    t.selection.pressed.reset();
    auto& s = t.selection.selected;
    if (entry >= s.size()) return;
    set_all(t, false);
    s[entry] = true;
  });
}

void tab_move_focus(Tab& tab, size_t target, bool shift, bool ctrl) {
  const size_t n = std::min(tab.entries.size(), tab.selection.selected.size());
  // With no entry, `n - 1` would wrap and the focus read after the frame might be unset.
  if (n == 0) return;
  tab_change_selection(tab, [=](Tab& t) {
    TabSelection& sel = t.selection;
    const size_t focus = std::min(target, n - 1);
    sel.focus = focus;
    if (shift) {
      const size_t other = std::min(sel.anchor.value_or(focus), n - 1);
      if (!ctrl) set_all(t, false);
      for (size_t k = std::min(other, focus); k <= std::max(other, focus); ++k) sel.selected[k] = true;
    } else if (!ctrl) {
      set_all(t, false);
      sel.selected[focus] = true;
      sel.anchor = focus;
    }
  });
  tab.status.scroll_to = uint32_t(*tab.selection.focus);
  // Goes up even when the target is the entry already focused, where `scroll_to` alone would show
  // no change.
  ++tab.status.scroll_revision;
}

void tab_start_rectangle(Tab& tab, bool ctrl, bool secondary) {
  if (secondary) {
    // Without a base the band selects exactly what it covers, whatever was selected at the press.
    tab.selection.band_base.reset();
    return;
  }
  if (ctrl) {
    tab.selection.band_base = tab.selection.selected;
    return;
  }
  // Clearing comes before the copy; the other way round the band would be combined with the old
  // selection.
  tab_select_none(tab);
  tab.selection.band_base = tab.selection.selected;
}

// The result is worked out anew from the base at each call, so entries the band leaves again get
// back the state they had at the press.
void tab_select_rectangle(Tab& tab, size_t items_per_row, core::ViewMode view, long r0, long r1, long c0, long c1) {
  tab_change_selection(tab, [=](Tab& t) {
    TabSelection& sel = t.selection;
    const size_t length = sel.selected.size();
    const size_t n = std::min(t.entries.size(), length);
    const size_t d = std::max<size_t>(items_per_row, 1);
    std::vector<bool> band(length, false);
    std::optional<size_t> highest;
    auto put = [&](size_t i) {
      // The loops below may run past the last entry, as in a partly filled line; those cells are
      // dropped here.
      if (i >= n) return;
      band[i] = true;
      highest = std::max(highest.value_or(i), i);
    };
    const size_t row0 = size_t(std::max(r0, 0L)), col0 = size_t(std::max(c0, 0L));
    // Tested while still signed: a band ending above or left of the list covers nothing, but a
    // negative end cast to size_t would reach over everything.
    if (r1 >= 0 && c1 >= 0 && n > 0) {
      const auto row1 = size_t(r1), col1 = size_t(c1);
      // Details rows span the whole width, so beyond the test above the columns play no part.
      if (view == core::ViewMode::Details) {
        if (t.groups.empty()) {
          for (size_t r = row0; r <= std::min(row1, n - 1); ++r) put(r);
        } else {
          // Headings have rows here but no entry. Only the first and last entry met matter, and
          // all between them are put, so a band across a heading joins the end of one group to the
          // start of the next.
          const size_t last_row = position_count(t, 1);
          std::optional<size_t> first, last;
          for (size_t r = row0; r <= row1 && r < last_row; ++r)
            if (auto e = entry_at_position(t, r)) {
              if (!first) first = e;
              last = e;
            }
          if (first)
            for (size_t i = *first; i <= *last; ++i) put(i);
        }
      } else if (view == core::ViewMode::List) {
        // Columns fill from top to bottom: with 10 items per column, place 3 of column 2 is entry
        // 23. Both bounds keep the loops short when the band reaches far outside the list.
        for (size_t c = col0; c <= std::min(col1, n / d + 1); ++c)
          for (size_t p = row0; p <= std::min(row1, d - 1); ++p) put(c * d + p);
      } else {
        // Cells run line by line. Ungrouped, a cell number is the entry index; grouped, it has to
        // go through the row mapping, which gives none for headings and fillers.
        const size_t positions = position_count(t, d);
        for (size_t r = row0; r <= std::min(row1, positions / d + 1); ++r)
          for (size_t c = col0; c <= std::min(col1, d - 1); ++c) {
            const size_t position = r * d + c;
            if (t.groups.empty())
              put(position);
            else if (position < positions)
              if (auto e = entry_at_position(t, position)) put(*e);
          }
      }
    }
    // A base of another length (the folder was listed again meanwhile)
    // counts its missing flags as unselected.
    const std::vector<bool>& base = sel.band_base ? *sel.band_base : std::vector<bool>{};
    // Differing flags mean selected: base 1,1,0 with band 0,1,1 gives 1,0,1.
    for (size_t i = 0; i < length; ++i) sel.selected[i] = (i < base.size() && base[i]) != band[i];
    // A band over no entry leaves the focus where it was.
    if (highest) sel.focus = *highest;
  });
}

void tab_select_by_pattern(Tab& tab, const std::optional<core::NameFilter>& include,
                           const std::optional<core::NameFilter>& exclude) {
  tab_change_selection(tab, [&](Tab& t) {
    auto& s = t.selection.selected;
    for (size_t i = 0; i < s.size() && i < t.entries.size(); ++i) {
      if (include && core::name_filter_matches(*include, t.entries[i].name())) s[i] = true;
      // Runs after the include test, so a name matching both ends up unselected. Names matching
      // neither keep their flag.
      if (exclude && core::name_filter_matches(*exclude, t.entries[i].name())) s[i] = false;
    }
  });
}

void tab_select_same_type(Tab& tab) {
  tab_change_selection(tab, [](Tab& t) {
    auto& s = t.selection.selected;
    const size_t n = std::min(s.size(), t.entries.size());
    // The folder flag is part of the type, so a folder and a file with the same extension stay
    // apart. The types are gathered in full before any flag is set, and flags are only added.
    std::set<std::pair<bool, std::string>> types;
    for (size_t i = 0; i < n; ++i)
      if (s[i]) types.emplace(t.entries[i].is_dir(), core::entry_extension(t.entries[i].facts));
    if (types.empty()) return;
    for (size_t i = 0; i < n; ++i)
      if (types.contains({t.entries[i].is_dir(), core::entry_extension(t.entries[i].facts)})) s[i] = true;
  });
}

void NameDates::add(std::string_view name, int64_t modified) {
  exact_.insert_or_assign(std::string(name), modified);
  // Names differing only in case share this key and the last one added wins: after "A.txt" at 100
  // and "a.TXT" at 200, "a.txt" finds 200 while "A.txt" still finds its own 100.
  any_case_.insert_or_assign(core::path_key(name), modified);
}

std::optional<int64_t> NameDates::find(std::string_view name) const {
  if (auto it = exact_.find(std::string(name)); it != exact_.end()) return it->second;
  if (auto it = any_case_.find(core::path_key(name)); it != any_case_.end()) return it->second;
  return std::nullopt;
}

// The order of the lists decides between equal names: a collapsed entry's time replaces that of a
// shown one.
NameDates tab_name_dates(const Tab& tab) {
  NameDates out;
  for (const auto* list : {&tab.entries, &tab.filtered_out, &tab.collapsed_entries})
    for (const ListedEntry& e : *list) out.add(e.name(), e.facts.modified);
  return out;
}

void tab_select_by_other_folder(Tab& tab, const NameDates& other, int mode) {
  tab_change_selection(tab, [&](Tab& t) {
    auto& s = t.selection.selected;
    for (size_t i = 0; i < s.size() && i < t.entries.size(); ++i) {
      // The old selection is replaced in each mode. Times are in milliseconds and the limit itself
      // does not count: 2000 later stays unselected, 2001 is selected. In that mode a name not
      // found in `other` is unselected.
      const std::optional<int64_t> there = other.find(t.entries[i].name());
      if (mode == 0)
        s[i] = there.has_value();
      else if (mode == 1)
        s[i] = !there;
      else
        s[i] = there && t.entries[i].facts.modified - *there > 2000;
    }
  });
}

void tab_select_empty_folders(Tab& tab) {
  tab_change_selection(tab, [](Tab& t) {
    auto& s = t.selection.selected;
    for (size_t i = 0; i < s.size() && i < t.entries.size(); ++i) {
      const ListedEntry& e = t.entries[i];
      bool empty = false;
      // Reads the disk once per folder, within the call. A folder that cannot be opened or read
      // counts as not empty, and files are unselected.
      if (e.is_dir() && e.on_disk) {
        if (auto handle = sys::find_first_file_ex(core::join_path(e.location.text(), "*"))) {
          auto items = sys::find_next_files(*handle);
          empty = items && items->empty();
        }
      }
      s[i] = empty;
    }
  });
}

void tab_select_names(Tab& tab, const std::set<std::string>& names) {
  tab_change_selection(tab, [&](Tab& t) {
    auto& s = t.selection.selected;
    for (size_t i = 0; i < s.size() && i < t.entries.size(); ++i) s[i] = names.contains(t.entries[i].name());
  });
}

// Paths are compared as exact text, unlike tab_select_paths, which expects keys made by
// core::path_key.
void tab_deselect_paths(Tab& tab, const std::set<std::string>& paths) {
  if (paths.empty()) return;
  tab_change_selection(tab, [&](Tab& t) {
    auto& s = t.selection.selected;
    for (size_t i = 0; i < s.size() && i < t.entries.size(); ++i)
      if (paths.contains(t.entries[i].location.text())) s[i] = false;
  });
}

void tab_select_paths(Tab& tab, const std::set<std::string>& keys) {
  tab_change_selection(tab, [&](Tab& t) {
    auto& s = t.selection.selected;
    std::optional<size_t> first;
    for (size_t i = 0; i < s.size() && i < t.entries.size(); ++i) {
      s[i] = keys.contains(core::path_key(t.entries[i].location.text()));
      if (s[i] && !first) first = i;
    }
    // The focus goes to the first match in shown order and is cleared when nothing matches.
    t.selection.focus = first;
  });
}

size_t tab_select_wildcards(Tab& tab, const std::vector<std::string>& patterns) {
  size_t count = 0;
  tab_change_selection(tab, [&](Tab& t) {
    auto& s = t.selection.selected;
    for (size_t i = 0; i < s.size() && i < t.entries.size(); ++i) {
      s[i] = core::any_wildcard_matches(patterns, t.entries[i].name());
      // Counts the matches, including entries that were selected before.
      count += s[i] ? 1 : 0;
    }
  });
  return count;
}

}  // namespace orv::app
