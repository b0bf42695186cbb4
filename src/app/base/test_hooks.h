// What the tests of the program call that the program itself never does:
// the one surface of src/app that tests alone use (scripts/unused-functions
// takes what is declared here for test hooks), grouped by the file that
// holds each. It includes nothing of src/app, so that every floor above
// launch may include it.
#pragma once
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/rename_plan.h"
#include "core/rename_spec.h"
#include "core/column.h"
#include "jobs/events.h"
#include "records/customize.h"
#include "store/remote.h"
#include "ui/records_gen.h"

namespace orv::app {

struct AdminRestartSteps;
class DetailsController;
struct ImageRequest;
struct JobRow;
struct MetaGroupLines;
struct NewFavorite;
class PictureViewer;
struct RenameSession;
struct RenameView;
struct Tab;
struct WindowState;
using RenamePairs = std::vector<std::pair<std::string, std::string>>;

// admin/admin
// Whether the period runs (the program is elevated and showing the banner).
bool admin_period_running();
// Ends the period for tests: no banner, no timer, no deadline.
void reset_admin_period();
// The monotonic clock of the period (ms); none: the system's.
void set_admin_clock(std::function<int64_t()> monotonic_ms);
// Steps left empty keep the program's own.
void set_admin_restart_steps(AdminRestartSteps steps);

// base/customization
// Drops the cached copy, so the next read takes the store's again.
void forget_customize_config();
// What the cache makes of a stored customization (none: nothing stored or
// unreadable): the Main toolbar added when there is no toolbar, the upgrades
// applied, buttons of unknown commands dropped.
records::Config prepared_customization(std::optional<records::Config> stored);

// base/job_engine
// Tests: an engine already made is made again from the UI thread's store (the
// old one's jobs stopped and waited for), so that jobs write to the store the
// windows read; the jobs' windows are forgotten with it.
void remake_job_engine_for_testing();
// The receiver of job events set now (the windows', once one was wired), so
// that a test that sets its own can put it back.
std::function<void(jobs::JobEvent)> job_event_handler_for_testing();

// base/labels
// Tests: empties the registry and forgets the store.
void reset_labels_for_testing();

// base/preview_folder
// Tests: the folder is made inside `parent` from now on (empty: the
// temporary folder); the current one is forgotten, not removed.
void set_preview_parent_for_testing(std::string parent);

// base/ui_thread
// Tests: every start fails with this text (none: threads start again).
void fail_worker_starts_for_testing(std::optional<std::string> text);

// display/item_pictures
// The entry indexes of the cells first..last, in cell order (headings and
// filler cells hold none); empty when last is below first.
std::vector<size_t> cell_range_entries(const Tab& tab, size_t first, size_t last);

// display/pictures
// While held the workers take no request, so the queue can be read.
void hold_picture_workers_for_testing(bool held);
// The cache's pictures, and whether a key failed or is asked for.
size_t image_cache_size();
bool image_failed(const std::string& key);
bool image_requested(const std::string& key);
// Whether the small icon (at the current scale) or the overlay icon of a path
// is cached; the overlay cache counts "no overlay" as cached.
bool small_icon_cached(std::string_view path);
bool overlay_icon_cached(std::string_view path);
// The queued, not yet started requests.
std::vector<ImageRequest> queued_image_requests();
// Empty while the index of every per-path cache by folder says what a fresh
// one made from the cache's entries would; else the caches and folders that differ.
std::string picture_index_fault_for_testing();
// Every cache, set and queue empty again.
void reset_pictures_for_testing();
// Puts a maker in front of the real one (slow or counting); none restores it.
using PictureMaker = std::function<std::optional<QImage>(const ImageRequest&)>;
void set_picture_maker_for_testing(PictureMaker maker);
// The listener told of each picture stored (the windows', once one was wired),
// so that a test that sets its own can put it back.
std::function<void(uint64_t window, const std::string& key)> item_image_listener_for_testing();

// display/typed_location
// The password typed for a server address's account during this run.
std::optional<std::string> typed_password(std::string_view location);

// drops/drops
// The folder the current drag would drop into.
std::optional<std::string> current_drop_target(WindowState& window);
// Tests: the clock of the tab hover (steady ms).
void set_drop_clock_for_testing(std::function<int64_t()> clock);

// favorites/favorites
// The favorite the window's add dialog would make.
std::optional<NewFavorite> pending_favorite(WindowState& window);

// filters/filter_editor
// The clock rules compile against (tests set it; none: the system's).
void set_filter_clock(std::function<int64_t()> now);

// items/opening
// Tests: the folder the open folder is made in (empty: the temporary folder).
void set_open_parent_for_testing(std::string parent);

// jobs/jobs_window
// The window's rows (submission order).
const std::vector<JobRow>& job_rows(WindowState& window);
// The next job submitted is held paused from its start (the demo of a long copy).
void start_next_job_paused(WindowState& window);

// metadata/metadata_window
// Replaces how an item's groups are read (tests: a gatherer that answers
// late); an empty one restores metadata_lines.
void set_metadata_gatherer(std::function<std::vector<MetaGroupLines>(const std::string&)> gather);

// naming/naming_window
// Whether the batch rename dialog is open and shows the preview of its
// fields as they are (none is being planned).
bool rename_preview_settled(WindowState& window);

// naming/rename_items
// The item with its folder and name taken from its remapped full path.
core::RenameSource remap_rename_item(const core::RenameSource& item, const RenamePairs& pairs);
// The path after the renames, applied from the last pair to the first. A
// rename of a folder carries everything below it along; the rest of the
// path keeps its own spelling, cut at whole steps.
std::string remap_renamed_path(std::string_view path, const RenamePairs& pairs);

// naming/rename_session
// The pairs of a rename that really happened, shallowest first, as checked
// against the disk.
RenamePairs done_rename_pairs(const RenamePairs& pairs, const std::function<bool(std::string_view)>& exists);
// Asks, plans and takes a preview on the calling thread, and gives what the
// dialog shows, rows included.
RenameView show_rename_preview(RenameSession& s, const core::PathExistsFn& exists);

// naming/terminal_here
// Tests: the consent program used in place of pkexec (empty: pkexec).
void set_admin_terminal_launcher(std::string launcher);

// navigation/tab_switcher
// Whether Ctrl is held now; tests replace the question (none: the platform's).
void set_ctrl_held_probe(std::function<bool()> probe);

// pipe_commands
// The list of commands, as `help` gives it (always in English).
std::string_view pipe_help_text();

// preferences/settings_backup
// Whether a backup or restore is under way (UI thread).
bool settings_backup_running();

// tab/column_lists
// The columns of a category that the search finds, as the chooser shows them.
std::vector<core::Column> category_columns_matching(std::string_view category, std::string_view search);

// tab/format_rules
// Why the rules that didn't compile at the last reload were left out.
const std::vector<std::string>& format_rule_problems();

// tab/selection
// Takes the entries of those paths out of the selection; selects exactly the
// entries of those path keys, the focus on the first.
void tab_deselect_paths(Tab& tab, const std::set<std::string>& paths);
void tab_select_paths(Tab& tab, const std::set<std::string>& keys);

// tab/selection_lists
// Appends the rows of entries first .. last - 1 of the tab.
void tab_item_rows(const Tab& tab, size_t first, size_t last, const std::vector<uint8_t>& property_numbers,
                   std::vector<ui::ListRow>& out);

// tips/tips
// The clock the tip's day is taken from (ms since 1970 UTC); none: the system's.
void set_tip_clock(std::function<int64_t()> now_ms);
// Where a tip comes from, given the last one's id: the store's random tip
// other than it by default. An error or none shows no tip.
using TipPicker = std::function<store::StoreResult<std::optional<store::Tip>>(std::optional<int64_t> last_id)>;
void set_tip_picker(TipPicker picker);

// tools/tools_window
// The reads of growing collections waited for, in every window.
size_t collection_reads_for_testing();

// display/folder_read
// While held the listings retired are kept back from the workers, not freed;
// let go, they are freed at once (and what waited for them runs next).
void hold_retired_entries_for_testing(bool held);

// toolbar/toolbars
// The (toolbar, item) pairs the UI reported as behind "More buttons".
const std::set<std::pair<int, int>>& overflow_items(WindowState& window);

// tree/tree
// How often the trees listed a folder in this run, all windows together (tests count them).
uint64_t tree_listings_of(std::string_view path);
// How often the trees were re-applied in this run, all windows together (benchmarks count them).
uint64_t trees_refreshed();

// updates/update_check
// The key announcements must be signed with (none: the build's).
void set_update_key_for_testing(std::optional<std::string> key);

// updates/update_install
// The program file an installation replaces (none: the running one's).
void set_program_path_for_testing(std::optional<std::string> host_path);

// updates/updates
// The process's update state ("idle", "downloading" or "ready"), and idle again.
std::string update_progress_name();
void reset_update_progress_for_testing();
// The version this program reports as its own (none: the build's).
void set_running_version_for_testing(std::optional<std::string> version);
// The clock of "updates.last" (ms since 1970); tests set their own.
void set_update_clock_for_testing(std::function<int64_t()> now);

// window/commands
// The ids of command_internal.
const std::vector<std::string_view>& internal_commands();

// viewer/picture_window
// Whether the slideshow runs; the results the viewer showed, and the
// generation of the last one.
bool slideshow_running(const PictureViewer& viewer);
uint64_t delivered(const PictureViewer& viewer);
uint64_t shown_generation(const PictureViewer& viewer);

// viewer/viewer_details
// The job that writes the pane's edits, while it runs; whether the reader's
// result for the current load has arrived.
const std::optional<std::string>& pending_job(const DetailsController& details);
bool values_read(const DetailsController& details);

}  // namespace orv::app
