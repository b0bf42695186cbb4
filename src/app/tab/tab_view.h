// The arrangement of a tab's entries: sorted by its format (folders first,
// last or mixed; a main key, two further keys, the name last), passed
// through the quick filter, grouped with headings, collapsed groups set
// aside; the selection and focus carried over with their entries.
#pragma once
#include <optional>
#include <vector>

#include "app/tab/tab.h"
#include "core/filter.h"

namespace orv::app {

// Whether `a` goes before `b` under the sort.
bool entry_is_less(const core::SortSpec& sort, const ListedEntry& a, const ListedEntry& b);

// Sorts stably by the sort, then puts the items of each folder expanded in
// place right after it (the listing worker and the UI thread share this).
void sort_entries(std::vector<ListedEntry>& entries, const core::SortSpec& sort);

// The quick filter hides anything: its text compiles to a filter, or folders
// or files are hidden.
bool quick_filter_active(const QuickFilter& filter);

// The tab shows a collection grouped by its headings (the duplicates).
bool shows_grouped_collection(const Tab& tab);
// The grouping the tab shows (none in the List view).
std::optional<core::GroupBy> tab_grouping(const Tab& tab);
// The tab is grouped in a way that needs the whole view on a new listing.
bool tab_needs_view(const Tab& tab);

// Arranges the tab again (re-sorting when `resort`), carries the selection
// and focus with their entries, rebuilds the rows and the status texts; `rows_in_place`: the entries are
// the ones shown (renamed), their rows change in place (tab_rebuild_rows).
void apply_tab_view(Tab& tab, bool resort, bool rows_in_place = false);

// A job renamed files of the tab's folder, `renames` (old name, new name):
// when what the folder's watch kept meanwhile (Tab::kept_changes) is those
// renames and nothing else, the entries take the new names in place, sorted
// again, with `select` (names) selected, and true. False, with nothing
// changed, where a read of the folder is needed to show it: something else
// changed, a rename that changes what the listing shows besides the name (a
// folder, another extension, a dot name), a view that lists below the folder,
// a Created column (a file system without birth times shows the change time).
bool tab_take_renames(Tab& tab, const std::vector<std::pair<std::string, std::string>>& renames,
                      const std::vector<std::string>& select);

}  // namespace orv::app
