// The model of a display's tabs: what one tab holds (its location, history,
// format, listed entries with their selection, groups, quick filter, status
// and the view state the display shows), making a tab, restoring it from a
// stored snapshot and making that snapshot again.
#pragma once
#include <QPointer>
#include <QTimer>
#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/tab/format_rules.h"
#include "app/tab/location_kinds.h"
#include "core/entry.h"
#include "core/filter.h"
#include "core/format_choice.h"
#include "core/location.h"
#include "core/shared_text.h"
#include "core/view.h"
#include "records/session.h"
#include "ui/display_models.h"
#include "vfs/listing.h"
#include "vfs/places.h"
#include "vfs/watch.h"

namespace orv::ui {
class ListRowModel;
class TextListModel;
}  // namespace orv::ui

namespace orv::app {

// How far a tab lists below its folder.
enum class FlatView : uint8_t { Off = 0, FoldersAndFiles = 1, FilesOnly = 2, GroupedByFolder = 3 };

// What a display shows for its active tab.
enum class ListingState : int { Shown = 0, Loading = 1, Empty = 2, Failed = 3 };

// What the listing panel's button does; kept with the panel, never told from
// its (translated) text.
using PanelAction = vfs::PanelAction;

// The texts of an item's property columns by property number, each a
// (display text, sort text): kept out of line, as most listings show none.
class PropertyTexts {
 public:
  using Cell = std::pair<std::string, std::string>;
  PropertyTexts() = default;
  PropertyTexts(std::initializer_list<Cell> cells) {
    if (cells.size() != 0) cells_ = std::make_unique<std::vector<Cell>>(cells);
  }
  PropertyTexts(const PropertyTexts& other)
      : cells_(other.cells_ ? std::make_unique<std::vector<Cell>>(*other.cells_) : nullptr) {}
  PropertyTexts(PropertyTexts&&) noexcept = default;
  PropertyTexts& operator=(PropertyTexts other) noexcept {
    cells_ = std::move(other.cells_);
    return *this;
  }
  size_t size() const { return cells_ ? cells_->size() : 0; }
  const Cell& operator[](size_t number) const { return (*cells_)[number]; }
  Cell& operator[](size_t number) { return (*cells_)[number]; }
  void resize(size_t count) { made().resize(count); }
  template <class... Parts>
  Cell& emplace_back(Parts&&... parts) {
    return made().emplace_back(std::forward<Parts>(parts)...);
  }

 private:
  std::vector<Cell>& made() {
    if (!cells_) cells_ = std::make_unique<std::vector<Cell>>();
    return *cells_;
  }
  std::unique_ptr<std::vector<Cell>> cells_;
};

// One listed item: the file-system facts and what the listing made of them.
// A folder's items share their texts that are alike (types, dates, sizes,
// folders), each holding one pointer to them.
struct ListedEntry {
  core::Entry facts;
  core::Location location;      // its own: the folder's joined with its name (its place tells what can be done)
  core::SharedText type_text;      // the Type column
  core::SharedText size_text;      // empty for folders until measured
  core::SharedText modified_text;  // empty when the time is 0
  core::SharedText created_text;   // empty unless the format shows Created
  core::SharedText folder;   // relative to the tab's location; "" for its own items (read by folder_text)
  core::SharedText heading;  // the item's heading in a grouped collection; "" otherwise
  PropertyTexts properties;
  uint32_t position = 0;      // place in the last full sort
  bool on_disk = true;        // a file-system item that opens by its path
  bool expanded_here = false; // a folder expanded in place (its items follow it)
  uint8_t depth = 0;          // level in the inline folder tree
  // The folder is the location's text up to its last separator, not kept in
  // `folder`: a collection's items show their whole folder.
  bool folder_is_parent = false;
  // The entry's row as the file list keeps it (without the selected and cut
  // marks), made under the tab's row key `row_key`; 0: not made. Whatever
  // changes what the row shows sets row_key to 0.
  ui::ListRowModel::Packed row;
  uint64_t row_key = 0;

  const std::string& name() const { return facts.name; }
  std::string_view folder_text() const {
    if (!folder_is_parent) return folder;
    const std::string_view text = location.text();
    return text.substr(0, text.find_last_of("\\/"));
  }
  bool is_dir() const { return facts.is_dir; }
};

// What the rows of a tab's entries are made with besides the entries: the
// property columns shown and the labels. Entries keep their rows while it
// holds; `serial` is new for every change.
struct RowKey {
  std::vector<uint8_t> properties;
  uint64_t labels = 0;
  uint64_t serial = 0;
};

struct EntryGroup {
  std::string label;
  size_t first = 0;   // index into the shown entries
  size_t count = 0;   // entries of the group, shown or collapsed
  bool collapsed = false;
};

struct TabSelection {
  std::vector<bool> selected;  // one per shown entry
  std::optional<size_t> focus, anchor, pressed;
  std::vector<std::string> previous;
  std::optional<std::vector<bool>> band_base;
};

struct TabHistory {
  core::LocationStack back, forward;  // nearest last
};

struct QuickFilter {
  std::string text;
  bool shown = false;
  bool hide_folders = false;
  bool hide_files = false;
};

// The texts and counters the display shows besides the rows.
struct TabStatus {
  ListingState listing_state = ListingState::Shown;
  std::string panel_title, panel_hint, panel_action;
  bool panel_is_failure = false;
  PanelAction panel_action_code = PanelAction::None;
  std::string status_text, free_text;
  float used_fraction = 0;
  uint32_t scroll_to = 0;
  int scroll_revision = 0;
  int focus_revision = 0;  // raised to give the keyboard focus back to the file list
  int top_serial = 0;      // raised to scroll the list to its top
};

// The in-place rename of an item of the tab.
struct InlineRename {
  std::optional<size_t> entry;  // the entry being renamed
  std::string name, error;
  int serial = 0;
};

struct Tab {
  Tab() = default;
  // A server read still running for the tab is abandoned.
  ~Tab();
  Tab(const Tab&) = delete;
  Tab& operator=(const Tab&) = delete;

  uint64_t id = 0;

  // Where the tab is: made from the text once per navigation (the disk may be
  // asked which paths run into archives); its text is what is stored and shown.
  core::Location location;
  std::vector<ListedEntry> entries;            // shown, in display order
  std::vector<ListedEntry> filtered_out;       // hidden by the quick filter
  std::vector<ListedEntry> collapsed_entries;  // in collapsed groups
  std::vector<EntryGroup> groups;
  TabSelection selection;
  TabHistory history;
  core::FolderFormat format;
  FormatSource format_source = FormatSource::BuiltIn;
  std::string format_origin;  // the folder above or the pattern the format came from
  std::optional<core::AutoFormatKind> format_kind;  // the kind of folder, for Automatic
  bool format_set_in_tab = false;
  bool format_changed = false;
  QuickFilter quick_filter;
  bool show_all = false;
  FlatView flat_view = FlatView::Off;
  std::set<std::string> expanded;          // paths of folders open in place (case kept: "a" and "A" are two)
  std::set<std::string> collapsed_groups;  // labels
  std::set<std::string> cut_keys;          // path keys of items cut to the clipboard
  RowKey row_key;                          // what the entries' kept rows were made with
  std::map<std::string, uint64_t> folder_sizes;  // measured, by entry path
  std::set<std::string> stale_folder_sizes;     // of those, measured before the last read: shown until measured again
  std::map<std::string, int64_t> folder_sizes_at;  // when each size's measuring began (sizes_clock_ns)
  // The first change the folder watch told that no read of its own has taken
  // yet; the newest read in flight shows every change made before
  // read_changes_ns (both sizes_clock_ns), and was started by the watch's change timer
  // (read_by_watch asks, reading_for_watch tells of the read in flight).
  int64_t change_seen_ns = 0, read_changes_ns = 0;
  bool read_by_watch = false, reading_for_watch = false;
  uint32_t items_per_row = 0;
  uint64_t hidden_count = 0;
  std::vector<std::string> left_out;  // up to 40 names
  std::optional<core::Location> trail;  // a deeper folder the address keeps offering
  std::optional<vfs::ListError> listing_error;
  std::optional<vfs::FreeSpace> free_space;
  bool loaded = false;
  uint64_t generation = 0;
  bool locked = false;
  TabStatus status;

  // Address box, in-place rename, and a name to rename once listed.
  bool address_editing = false;
  std::string address_text;
  InlineRename rename;
  std::optional<std::string> pending_rename;

  // Timers: the loading indication of a fresh read and the re-read after a
  // folder change; both hold only weak references.
  std::unique_ptr<QTimer> progress_timer;
  std::unique_ptr<QTimer> change_timer;
  std::unique_ptr<QTimer> sizes_timer;  // folders measured again a little later, after a change
  std::optional<vfs::FolderWatch> watcher;
  // What the watch kept while a job of the window held it, taken at the
  // job's end (none: some were lost, or none were kept).
  std::optional<std::vector<sys::FolderChange>> kept_changes;
  // The rows took the renames of a job that just ended in place: its end reads the folder no more.
  bool renamed_in_place = false;
  // A watch is running or being set up on a worker; the serial tells a watch
  // that arrives after the tab stopped watching (or asked again) to go.
  bool watching = false;
  uint64_t watch_serial = 0;
  // Raised to stop the tab's running measuring of folder sizes.
  std::shared_ptr<std::atomic<bool>> sizes_stop;
  // The newest read of a server folder while it runs: cancelled when the
  // tab reads again or goes, so a read left behind ends with its connection.
  std::shared_ptr<vfs::Cancel> read_cancel;

  // The rows and images models of the display showing this tab (none while
  // the tab is in the background; its rows are made again when it shows).
  QPointer<ui::ListRowModel> rows_model;
  QPointer<ui::TextListModel> images_model;
};

using TabRef = std::shared_ptr<Tab>;
using TabWeak = std::weak_ptr<Tab>;

// A new tab on the location, not yet listed, with the location's format.
TabRef create_tab(core::Location location);
// The same on the location a text names, without a password it holds.
TabRef create_tab(std::string location);
// A tab from a stored snapshot (its locked flag and, when kept, its format)
// on the location its text names (see create_tab).
TabRef tab_from_snapshot(const std::string& location, const records::TabSnapshot& snapshot);
// What the session keeps of a tab.
records::TabSnapshot tab_snapshot(const Tab& tab);
// Folders of the tab may open in place: Details, no flat view, not grouped,
// a plain folder.
bool tab_allows_folder_tree(const Tab& tab);
// The deeper folder the address keeps offering after a move.
std::optional<core::Location> next_trail(const std::optional<core::Location>& trail, const core::Location& old_location,
                                         const core::Location& new_location);

// Gives the tab the format its location gets, with its source.
void apply_resolved_format(Tab& tab);

// The process-wide options of the quick filter ("filter.options").
core::FilterOptions quick_filter_options();
void set_quick_filter_options(const core::FilterOptions& options);

}  // namespace orv::app
