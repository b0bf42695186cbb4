// The tools of a main window on the UI thread: the band's Find,
// Synchronize and Duplicates panels and the add-to-an-archive dialog. The
// controller answers the callbacks of the window's ToolsState and
// ArchiveState, starts the searches on worker threads and shows what they
// post back while it belongs to the newest run; it reaches the rest of the
// window only through ToolsHost.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "store/collections.h"
#include "core/archive_kind.h"
#include "core/dupes.h"
#include "core/location.h"
#include "core/rules.h"
#include "core/sync.h"
#include "jobs/events.h"
#include "jobs/spec.h"
#include "records/sync.h"
#include "store/error.h"
#include "tools/dupes.h"
#include "tools/find.h"
#include "tools/sync.h"

namespace orv::ui {
class ToolsState;
class ArchiveState;
}  // namespace orv::ui

namespace orv::app {

// One row of a popup menu the tools open; its action runs when it is chosen.
struct ToolMenuRow {
  std::string label;
  bool checked = false;
  bool disabled = false;
  bool separator = false;
  std::function<void()> action;
};

// The window's text prompt. The answer gets the typed text, trimmed, and
// gives the error that keeps the prompt open, or none to close it.
struct ToolPrompt {
  std::string title;
  std::string label;
  std::string ok_text;
  std::string text;
  bool password = false;
};
using PromptAnswer = std::function<std::optional<std::string>(const std::string& text)>;

// One item of a collection the tools fill: its path and the heading of its group.
struct CollectionItem {
  std::string path;
  std::string heading;
  bool operator==(const CollectionItem&) const = default;
};


// What the tools need of their window.
class ToolsHost {
 public:
  virtual ~ToolsHost() = default;
  virtual uint64_t window_key() const = 0;
  virtual size_t display_count() const = 0;
  virtual size_t active_display() const = 0;
  // The location of a display's active tab, as the tab holds it.
  virtual core::Location display_location(size_t display) const = 0;
  // The selected items of a display's active tab in list order, as jobs take them.
  virtual std::vector<core::Location> selection(size_t display) const = 0;
  virtual void show_menu(std::vector<ToolMenuRow> rows, double x, double y) = 0;
  virtual void show_prompt(const ToolPrompt& prompt, PromptAnswer answer) = 0;
  // kind: 0 information (goes after 8 s), 1 success, 2 warning, 3 error.
  virtual void show_notice(int kind, const std::string& title, const std::string& detail) = 0;
  // Starts the job as the window starts its own (asking first when the
  // database can't take its record); `started` hears its id whenever it
  // runs. False when it couldn't be handed to the engine.
  virtual bool submit_job(jobs::JobSpec spec, std::function<void(const std::string& id)> started) = 0;
  // Opens a folder in a display as a new history step with one item selected.
  virtual void open_location(size_t display, const std::string& folder, const std::string& select) = 0;
  // A collection's items changed: a display that shows it lists them again.
  virtual void collection_changed(std::string_view collection, bool loading) = 0;
  // Shows the collection in a tab of the active display (its own tab again
  // when it still has one).
  virtual void show_collection(std::string_view collection) = 0;
  // The items a collection's tab shows selected, and selecting exactly these.
  virtual std::vector<core::Location> collection_selection(std::string_view collection) const = 0;
  virtual bool select_in_collection(std::string_view collection, const std::set<std::string>& paths) = 0;
  // Deletes the collection tab's selected items to the Recycle Bin (asking first).
  virtual void delete_collection_selection(std::string_view collection) = 0;
  virtual void refresh_toolbars() = 0;
  // The active display's file list takes the keyboard back.
  virtual void focus_list() = 0;
  // Refreshes a display's rows (after the archive dialog closed).
  virtual void refresh_display(size_t display) = 0;
  // What runs work later on the UI thread; callable from any thread for the
  // rest of the run (work for a window that has closed is dropped).
  virtual std::function<void(std::function<void()>)> poster() const = 0;
  // Starts a detached worker thread; false when none could be made.
  virtual bool start_worker(std::function<void()> body) = 0;
};

// The process-wide results of the searches, kept under their collection's
// name with the window and run that made them: a late hand-over of another
// window's or an older run's search adds nothing.
// A window that shows the results hands its items over to their collection
// as they come (take_results): the record then keeps only those it hasn't
// handed over yet, and the collection holds the rest.
struct ResultsRecord {
  std::string source;  // the one folder searched, else empty
  std::vector<CollectionItem> items;
  uint64_t window = 0;
  uint64_t run = 0;
  size_t handed = 0;  // items handed over to the collection before these
};
// A copy of the record, or none.
std::optional<ResultsRecord> results_record(std::string_view collection);
// How many items the record has had, handed over or not.
size_t results_count(std::string_view collection);
// The paths of the results: the collection's (what was handed over and is
// still in it), then the record's own.
std::vector<std::string> results_paths(std::string_view collection);
// Moves the record's items out (it keeps their count): a copy of the record with them.
std::optional<ResultsRecord> take_results(std::string_view collection);
// Replaces the record.
void set_results_record(std::string_view collection, ResultsRecord record);
// Appends when the record still belongs to that window and run; false otherwise.
bool append_results(std::string_view collection, uint64_t window, uint64_t run, std::vector<CollectionItem> items);

// The extensions of each file-type group of the customization ("jpg; png"),
// in the order Find's kind field lists the groups.
std::vector<std::string> find_group_extensions();

class ToolsController : public std::enable_shared_from_this<ToolsController> {
 public:
  ToolsController(ToolsHost& host, ui::ToolsState* tools, ui::ArchiveState* archive);
  ~ToolsController();
  ToolsController(const ToolsController&) = delete;
  ToolsController& operator=(const ToolsController&) = delete;

  // Connects every callback and writes the first labels and stored options.
  void wire();

  // The band: opens it on a tool, or closes it when it shows that tool.
  void open_tool(int kind);
  void close_panel();

  // Find.
  void start_find();
  void stop_find();
  void find_this_folder();
  void find_add_other_display();
  // Looks for a name (text or wildcards, with subfolders) in one folder, the band on Find.
  void find_name_in(const std::string& folder, const std::string& name);
  void show_find_batch(tools::FindBatch batch);
  // The choice fields: 0 kind, 1 date range, 2 size test, 3 name mode, 4 text
  // mode, 5 which date, 6 the example names.
  void show_find_option_menu(int which, double x, double y);
  void apply_find_option_choice(int which, size_t row);
  void show_find_presets_menu(double x, double y);
  void apply_find_preset(const records::FindSettings& settings);
  // The Find filter's one-line description.
  void show_find_rule_text();
  // The panel's settings, as a preset stores them.
  records::FindSettings find_settings() const;

  // Synchronize.
  void start_sync_compare();
  void save_sync_options();
  void show_sync_rows();
  void toggle_sync_row(int view_index);
  void fill_sync_folders();
  void swap_sync_folders();
  void show_sync_option_menu(int kind, double x, double y);
  void show_sync_presets_menu(double x, double y);
  void run_sync();
  void open_sync_row(int view_index);
  void apply_sync_comparison(tools::SyncCompareResult result);

  // Duplicates.
  void start_duplicate_search();
  void stop_duplicate_search();
  void dupes_this_folder();
  void dupes_add_other_display();
  void show_duplicates_match_menu(double x, double y);
  void show_select_copies_menu(double x, double y);
  void select_duplicate_copies(core::KeepRule rule);
  void delete_duplicate_copies();
  void apply_duplicate_results(tools::DupesResult result);

  // Archives.
  // The dialog starts on `kind`, or without one on the kind chosen last.
  void open_archive_dialog(size_t display, std::optional<core::ArchiveKind> kind = std::nullopt);
  void check_archive_target();
  void show_archive_kind_menu(double x, double y);
  void show_archive_level_menu(double x, double y);
  void show_archive_place_menu(double x, double y);
  void finish_archive_dialog(bool create);
  // Extracts the selected items of a display inside an archive into a folder.
  void extract_archive_items(size_t display, const std::string& destination);
  // Extracts a whole archive into a new folder beside it (or in `destination`).
  void extract_whole_archive(const std::string& archive, const std::optional<std::string>& destination);
  void prompt_archive_password(size_t display);

  // The filter editor's rule for Find (shown described, the advanced part
  // open) or for Synchronize (its summary shown, the options stored).
  void set_find_rule(core::Rule rule);
  void set_sync_rule(core::Rule rule);

  // A job of the engine ended or changed; the synchronisation this window
  // started compares again when it has finished.
  void job_event(const jobs::JobEvent& event);

  // The state kept between callbacks, readable by tests.
  struct SyncContext {
    core::SyncOptions options;
    core::Rule rule;
    std::string left_folder, right_folder;
    std::vector<core::SyncRow> rows;
    std::vector<bool> ticks;
    std::vector<size_t> view;
    uint64_t generation = 0;
    std::optional<std::string> job;
    std::optional<std::string> preset;
  };
  struct DupesContext {
    core::DupeMatch match = core::DupeMatch::Contents;
    uint64_t run = 0;
    std::shared_ptr<std::atomic<bool>> stop;
    std::vector<core::DupeFile> files;
    core::DupeSets sets;
  };
  struct FindContext {
    uint64_t run = 0;
    std::shared_ptr<std::atomic<bool>> stop;
    core::Rule rule;  // of "Use a filter instead"
    uint64_t name_mode = 0, text_mode = 0, kind = 0, date = 0, date_field = 0, size_op = 0;
    std::optional<std::string> preset;
  };
  struct ArchiveDraft {
    std::vector<core::Location> sources;
    std::string folder;
    std::optional<std::string> other_folder;
    uint64_t level = 2;
    uint64_t kind = 0;
    bool use_other_folder = false;
  };
  const SyncContext& sync() const { return sync_; }
  const FindContext& find() const { return find_; }

 private:
  // The presets menu of a tool: its stored presets, "Save these settings…"
  // and the deletion of the current one.
  struct PresetMenu {
    std::string tool;  // "find" or "sync"
    std::string save_title, save_label;
    std::function<std::optional<std::string>&(ToolsController&)> current;
    // Applies a chosen preset's stored text; false when it doesn't read.
    std::function<bool(ToolsController&, const std::string& spec)> apply;
    std::function<store::StoreStatus(ToolsController&, const std::string& name)> save;
  };
  void show_presets_menu(PresetMenu menu, double x, double y);
  // Queues the extraction, asking first for the archive's password when it has one.
  void submit_extract(jobs::spec::Extract job);
  template <class F>
  void later(F work);
  std::optional<std::string> plain_folder(size_t display) const;
  std::optional<std::string> other_display_folder() const;
  std::optional<std::string> archive_target_path() const;

  ToolsHost& host_;
  ui::ToolsState* tools_;
  ui::ArchiveState* archive_;
  SyncContext sync_;
  DupesContext dupes_;
  FindContext find_;
  std::optional<ArchiveDraft> draft_;
};

// The controller of an open window's tools (made by wire_tools), or null.
std::shared_ptr<ToolsController> tools_controller(uint64_t window_key);

}  // namespace orv::app
