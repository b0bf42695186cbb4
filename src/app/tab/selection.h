// What is selected in a tab: every change goes through one frame that runs
// the operation's rule on the tab's TabSelection, keeps the names selected
// before the change in `previous` (unless the change started from nothing
// or changed nothing), updates the `selected` role of exactly the rows that
// changed and recomputes the tab's status texts. The caller pushes the
// display afterwards. UI thread only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/tab/tab.h"
#include "core/filter.h"

namespace orv::app {

// Above this many changed rows the flags of every row are set again at once.
inline constexpr size_t kRowsUpdatedOneByOne = 2000;

// Runs `rule` on the tab's selection inside the frame.
void tab_change_selection(Tab& tab, const std::function<void(Tab&)>& rule);

void tab_select_all(Tab& tab);
void tab_select_none(Tab& tab);
void tab_invert_selection(Tab& tab);
void tab_toggle_item(Tab& tab, size_t entry);

// A press on an entry: the secondary button keeps a selection the entry is
// in; Shift selects the range from the anchor (added to the selection with
// Ctrl); Ctrl flips the entry; a plain press on a selected entry keeps the
// selection (so that it can be dragged) and remembers the entry in
// `pressed`, whose release makes it the only selection.
void tab_click_item(Tab& tab, size_t entry, bool secondary, bool shift, bool ctrl);
void tab_release_item(Tab& tab, size_t entry);
// The keyboard cursor moves to `target` (at most the last entry): with
// Shift the range from the anchor is selected, with Ctrl alone only the
// cursor moves, with neither the entry becomes the only selection.
void tab_move_focus(Tab& tab, size_t target, bool shift, bool ctrl);

// A press on the empty list: remembers the selection a rubber band combines
// with (cleared first without Ctrl; none after the secondary button).
void tab_start_rectangle(Tab& tab, bool ctrl, bool secondary);
// The band covers rows r0..r1 and columns c0..c1 of the view (cells of the
// grid; items per column in the List view). The entries inside it are
// flipped against the selection at the press.
void tab_select_rectangle(Tab& tab, size_t items_per_row, core::ViewMode view, long r0, long r1, long c0, long c1);

void tab_select_by_pattern(Tab& tab, const std::optional<core::NameFilter>& include,
                           const std::optional<core::NameFilter>& exclude);
void tab_select_same_type(Tab& tab);
// The names of a tab with their modified times, for comparing with the
// other display. Names that differ only in letter case are two items here:
// a name finds the item of exactly its name first, and only when there is
// none one whose name differs from it only in case. Of two items of one
// name (in two folders expanded in place) the one added later counts.
class NameDates {
 public:
  void add(std::string_view name, int64_t modified);
  std::optional<int64_t> find(std::string_view name) const;

 private:
  std::unordered_map<std::string, int64_t> exact_;
  std::unordered_map<std::string, int64_t> any_case_;  // by the name's path identity
};
// Every item of the tab: the shown ones, the filtered-out ones, then those
// of collapsed groups. Only reads the tab.
NameDates tab_name_dates(const Tab& tab);
// Mode 0: also in `other`; 1: not there; 2: newer than there by more than
// 2 seconds.
void tab_select_by_other_folder(Tab& tab, const NameDates& other, int mode);
void tab_select_empty_folders(Tab& tab);
void tab_select_names(Tab& tab, const std::set<std::string>& names);
// Exactly the entries whose name matches one of the wildcard patterns; the
// number selected.
size_t tab_select_wildcards(Tab& tab, const std::vector<std::string>& patterns);

}  // namespace orv::app
