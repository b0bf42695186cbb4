// The band, Find, and the wiring of the tools' callbacks.
#include "app/tools/tools.h"

#include <QObject>
#include <chrono>
#include <map>
#include <mutex>

#include "app/tools/tools_text.h"
#include "app/base/prefs.h"
#include "sys/clock.h"
#include "core/path.h"
#include "core/unicode.h"
#include "i18n/translate.h"
#include "store/collections.h"
#include "store/settings.h"
#include "store/store.h"
#include "sys/files.h"
#include "sys/host_names.h"
#include "tools/places.h"
#include "tools/scans.h"
#include "ui/record_model.h"
#include "ui/shared_globals.h"

namespace orv::app {
namespace {

using i18n::fill_placeholders;
using i18n::translate;

using tools_text::q, tools_text::s;

// Guards the map below. results_map() hands out a bare reference, so callers take this lock first
// and keep it for as long as they use an iterator or reference into the map.
std::mutex g_results_lock;
std::map<std::string, ResultsRecord, std::less<>>& results_map() {
  // Made at the first call. The transparent std::less<> lets find() take a string_view without
  // building a std::string for each lookup.
  static std::map<std::string, ResultsRecord, std::less<>> map;
  return map;
}

// The folder the record's search looked in, without a copy of its items.
std::string results_record_source(std::string_view collection) {
  std::lock_guard lock(g_results_lock);
  auto it = results_map().find(collection);
  // An empty string means either no record or a search of several folders; callers can't tell the
  // two apart.
  return it == results_map().end() ? std::string() : it->second.source;
}

}  // namespace

std::optional<ResultsRecord> results_record(std::string_view collection) {
  std::lock_guard lock(g_results_lock);
  auto it = results_map().find(collection);
  if (it == results_map().end()) return std::nullopt;
  return it->second;
}

// take_results moves items from one summand to the other, so the total doesn't change when a
// window picks them up: 40 handed over and 5 waiting give 45 before and after.
size_t results_count(std::string_view collection) {
  std::lock_guard lock(g_results_lock);
  auto it = results_map().find(collection);
  return it == results_map().end() ? 0 : it->second.handed + it->second.items.size();
}

// Puts the list together from two places: paths still waiting in the record are copied under the
// lock, then the collection's are read with the lock released, so the store is never called while
// it is held.
std::vector<std::string> results_paths(std::string_view collection) {
  std::vector<std::string> paths;
  size_t handed = 0;
  {
    std::lock_guard lock(g_results_lock);
    auto it = results_map().find(collection);
    if (it == results_map().end()) return paths;
    handed = it->second.handed;
    for (const auto& item : it->second.items) paths.push_back(item.path);
  }
  // With nothing handed over, the record alone has the whole result and the collection isn't
  // looked up.
  if (handed == 0) return paths;
  auto held = store::find_collection(collection);
  // If the collection is gone, the handed over items are gone with it, and only the waiting ones
  // are returned.
  if (!held) return paths;
  // The waiting paths go last, which keeps the order in which the items were found.
  held->items.insert(held->items.end(), std::make_move_iterator(paths.begin()), std::make_move_iterator(paths.end()));
  return std::move(held->items);
}

// A second call with nothing appended in between gives a record with no items, not none; none
// means that no search has made a record under this name.
std::optional<ResultsRecord> take_results(std::string_view collection) {
  std::lock_guard lock(g_results_lock);
  auto it = results_map().find(collection);
  if (it == results_map().end()) return std::nullopt;
  ResultsRecord& kept = it->second;
  // `handed` is copied before it grows, so the caller learns how many items came before these.
  // With 40 handed over and 5 waiting, the copy says 40 and carries 5 items, while the kept record
  // says 45 and is empty.
  ResultsRecord out{kept.source, std::exchange(kept.items, {}), kept.window, kept.run, kept.handed};
  kept.handed += out.items.size();
  return out;
}

// The whole record goes, its `handed` count and its owner included, so from here append_results
// refuses batches of the earlier run.
void set_results_record(std::string_view collection, ResultsRecord record) {
  std::lock_guard lock(g_results_lock);
  results_map().insert_or_assign(std::string(collection), std::move(record));
}

bool append_results(std::string_view collection, uint64_t window, uint64_t run, std::vector<CollectionItem> items) {
  std::lock_guard lock(g_results_lock);
  auto it = results_map().find(collection);
  // Both numbers are compared because each controller counts its runs from zero: two windows can
  // both be at run 3. On false the items are dropped with the parameter.
  if (it == results_map().end() || it->second.window != window || it->second.run != run) return false;
  auto& kept = it->second.items;
  kept.insert(kept.end(), std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
  return true;
}

// The host and both state objects are kept without ownership, so they must outlive the controller.
// The callbacks aren't connected here because weak_from_this() gives an empty pointer until a
// shared_ptr owns the object.
ToolsController::ToolsController(ToolsHost& host, ui::ToolsState* tools, ui::ArchiveState* archive)
    : host_(host), tools_(tools), archive_(archive) {}

ToolsController::~ToolsController() {
  // A search still running stops; its late results find no controller.
  if (find_.stop) find_.stop->store(true);
  // The flags are only raised, nothing waits for the workers. A find worker shares ownership of
  // its flag and can still read it after the controller is gone.
  if (dupes_.stop) dupes_.stop->store(true);
}

// The queued call holds only a weak pointer: it doesn't keep the controller alive, and it does
// nothing when the controller has gone by the time it runs.
template <class F>
void ToolsController::later(F work) {
  host_.poster()([weak = weak_from_this(), work = std::move(work)]() mutable {
    if (auto self = weak.lock()) work(*self);
  });
}

std::optional<std::string> ToolsController::plain_folder(size_t display) const {
  if (display >= host_.display_count()) return std::nullopt;
  std::string folder = host_.display_location(display).text();
  if (!tools::is_plain_place(folder)) return std::nullopt;
  return folder;
}

std::optional<std::string> ToolsController::other_display_folder() const {
  if (host_.display_count() < 2) return std::nullopt;
  // Display 0 is paired with 1 and any other display with 0. Unlike plain_folder, the location
  // isn't tested here; start_find tests each folder of its field before it searches.
  return host_.display_location(host_.active_display() == 0 ? 1 : 0).text();
}

// Call it once, after a shared_ptr owns the controller: the slots capture weak_from_this(), and a
// second call would connect each signal again, so that one press would be answered twice.
void ToolsController::wire() {
  auto* t = tools_;
  // Turns a member function into a slot that does nothing once the controller is gone. The state
  // object passed as context to connect() ends the connection when it is destroyed.
  auto self = [weak = weak_from_this()](auto member) {
    return [weak, member](auto... args) {
      if (auto c = weak.lock()) ((*c).*member)(args...);
    };
  };
  QObject::connect(t, &ui::ToolsState::close, t, self(&ToolsController::close_panel));
  QObject::connect(t, &ui::ToolsState::toolbar_refresh, t, [weak = weak_from_this()] {
    if (auto c = weak.lock()) c->host_.refresh_toolbars();
  });
  QObject::connect(t, &ui::ToolsState::find_start, t, self(&ToolsController::start_find));
  QObject::connect(t, &ui::ToolsState::find_stop, t, self(&ToolsController::stop_find));
  QObject::connect(t, &ui::ToolsState::find_this_folder, t, self(&ToolsController::find_this_folder));
  QObject::connect(t, &ui::ToolsState::find_folder_from_display, t, self(&ToolsController::find_add_other_display));
  QObject::connect(t, &ui::ToolsState::find_option_menu, t, [weak = weak_from_this()](int which, float x, float y) {
    if (auto c = weak.lock()) c->show_find_option_menu(which, x, y);
  });
  QObject::connect(t, &ui::ToolsState::find_presets_menu, t, [weak = weak_from_this()](float x, float y) {
    if (auto c = weak.lock()) c->show_find_presets_menu(x, y);
  });
  QObject::connect(t, &ui::ToolsState::sync_compare, t, self(&ToolsController::start_sync_compare));
  QObject::connect(t, &ui::ToolsState::sync_options_changed, t, self(&ToolsController::save_sync_options));
  QObject::connect(t, &ui::ToolsState::sync_options_changed_swap, t, self(&ToolsController::swap_sync_folders));
  QObject::connect(t, &ui::ToolsState::sync_show_rows, t, self(&ToolsController::show_sync_rows));
  QObject::connect(t, &ui::ToolsState::sync_toggle_row, t, self(&ToolsController::toggle_sync_row));
  QObject::connect(t, &ui::ToolsState::sync_fill_folders, t, self(&ToolsController::fill_sync_folders));
  QObject::connect(t, &ui::ToolsState::sync_filter_menu, t,
                   [weak = weak_from_this()](int which, float x, float y) {
                     if (auto c = weak.lock()) c->show_sync_option_menu(which, x, y);
                   });
  QObject::connect(t, &ui::ToolsState::sync_presets_menu, t, [weak = weak_from_this()](float x, float y) {
    if (auto c = weak.lock()) c->show_sync_presets_menu(x, y);
  });
  QObject::connect(t, &ui::ToolsState::sync_run, t, self(&ToolsController::run_sync));
  QObject::connect(t, &ui::ToolsState::sync_open_row, t, self(&ToolsController::open_sync_row));
  QObject::connect(t, &ui::ToolsState::dupes_start, t, self(&ToolsController::start_duplicate_search));
  QObject::connect(t, &ui::ToolsState::dupes_stop, t, self(&ToolsController::stop_duplicate_search));
  QObject::connect(t, &ui::ToolsState::dupes_this_folder, t, self(&ToolsController::dupes_this_folder));
  QObject::connect(t, &ui::ToolsState::dupes_other_display, t, self(&ToolsController::dupes_add_other_display));
  QObject::connect(t, &ui::ToolsState::dupes_match_menu, t, [weak = weak_from_this()](float x, float y) {
    if (auto c = weak.lock()) c->show_duplicates_match_menu(x, y);
  });
  QObject::connect(t, &ui::ToolsState::dupes_select_menu, t, [weak = weak_from_this()](float x, float y) {
    if (auto c = weak.lock()) c->show_select_copies_menu(x, y);
  });
  QObject::connect(t, &ui::ToolsState::dupes_delete, t, self(&ToolsController::delete_duplicate_copies));
  // The find choices, presets and the filter editor come with their own
  // areas: until then the menus open nothing.

  auto* a = archive_;
  QObject::connect(a, &ui::ArchiveState::accept, a, self(&ToolsController::finish_archive_dialog));
  QObject::connect(a, &ui::ArchiveState::target_changed, a, self(&ToolsController::check_archive_target));
  QObject::connect(a, &ui::ArchiveState::format_menu, a, [weak = weak_from_this()](float x, float y) {
    if (auto c = weak.lock()) c->show_archive_kind_menu(x, y);
  });
  QObject::connect(a, &ui::ArchiveState::level_menu, a, [weak = weak_from_this()](float x, float y) {
    if (auto c = weak.lock()) c->show_archive_level_menu(x, y);
  });
  QObject::connect(a, &ui::ArchiveState::place_menu, a, [weak = weak_from_this()](float x, float y) {
    if (auto c = weak.lock()) c->show_archive_place_menu(x, y);
  });

  // The first labels, and what was stored.
  t->set_find_kind_label(q(translate("", "Files and folders")));
  // Has to match the name_mode 0 that FindContext starts with; find_name_in writes the same text
  // when it goes back to that mode.
  t->set_find_name_mode_label(q(translate("", "Text or wildcards")));
  t->set_find_text_mode_label(q(translate("", "Text")));
  t->set_find_date_field_label(q(translate("", "Modified")));
  t->set_find_date_label(q(translate("", "Any time")));
  t->set_find_size_label(q(translate("", "Any size")));
  t->set_dupes_label(q(core::dupe_match_label(dupes_.match)));
  t->set_find_subfolders(pref(kFindSubfolders));
  // Both the read and the value in it must be present; otherwise the defaults of SyncOptions stay.
  // This comes before the setters below, which copy the options into the panel.
  if (auto stored = store::store_get_setting_sync_options(store::ui_store(), "sync.options"); stored && *stored)
    sync_.options = **stored;
  t->set_sync_skip(q(sync_.options.skip));
  t->set_sync_subfolders(sync_.options.subfolders);
  t->set_sync_ignore_hour(sync_.options.ignore_hour);
  t->set_sync_ignore_seconds(sync_.options.ignore_seconds);
  t->set_sync_delete_orphans(sync_.options.delete_orphans);
  t->set_sync_delete_first(sync_.options.delete_first);
  t->set_sync_method_text(q(core::sync_method_label(sync_.options.method)));
  t->set_sync_direction_text(q(tools::sync_direction_label(sync_.options.direction)));
  t->set_sync_two_way(sync_.options.direction == core::SyncDirection::Both);
  t->set_sync_filter_text(q(tools::sync_filter_label(sync_.rule)));
  // The model's parent is the tools state, which deletes it, so the controller holds no pointer to
  // free.
  if (!t->sync_rows()) t->set_sync_rows(new ui::RecordListModel<ui::SyncViewRow>(t));
}

// The description is made from find_.rule since the parameter has been moved from. The advanced
// flag matters beyond the look: with it set, start_find uses this rule and ignores the panel's
// fields.
void ToolsController::set_find_rule(core::Rule rule) {
  find_.rule = std::move(rule);
  tools_->set_find_text_b(q(core::describe_rule(find_.rule)));
  tools_->set_find_advanced(true);
}

void ToolsController::set_sync_rule(core::Rule rule) {
  sync_.rule = std::move(rule);
  tools_->set_sync_filter_text(q(tools::sync_filter_label(sync_.rule)));
  save_sync_options();
}

// `kind` is 0 for Find, 1 for Synchronize, 2 for Duplicates. Going from one tool to another
// doesn't pass through close_panel, so a running find goes on; asking for the tool already shown
// closes the band and stops it.
void ToolsController::open_tool(int kind) {
  if (tools_->panel_open() && tools_->panel_kind() == kind) {
    close_panel();
    return;
  }
  const auto here = plain_folder(host_.active_display());
  // Find follows the active display at each opening, except during a search, when the field keeps
  // its text. Duplicates below is filled only while its field is empty.
  if (kind == 0 && !tools_->find_running() && here) tools_->set_find_folder(q(tools::shown_folder_list(*here)));
  tools_->set_find_flag(host_.display_count() >= 2);
  // The results are shared by all windows, so a search made in another window counts here too.
  tools_->set_find_has_results(results_count(store::kFindResults) != 0);
  if (kind == 1 && tools_->sync_left().isEmpty() && tools_->sync_right().isEmpty()) fill_sync_folders();
  if (kind == 2 && !tools_->dupes_busy() && tools_->dupes_folder().isEmpty() && here)
    tools_->set_dupes_folder(q(tools::shown_folder_list(*here)));
  tools_->set_panel_kind(kind);
  tools_->set_panel_open(true);
  host_.refresh_toolbars();
}

// Only raises the flag for the find. The panel's running state ends later, in show_find_batch,
// with the batch marked done.
void ToolsController::close_panel() {
  // Closing the band stops a running find.
  if (find_.stop) find_.stop->store(true);
  tools_->set_panel_open(false);
  host_.refresh_toolbars();
  host_.focus_list();
  host_.refresh_display(host_.active_display());
}

void ToolsController::find_this_folder() {
  if (auto here = plain_folder(host_.active_display())) tools_->set_find_folder(q(tools::shown_folder_list(*here)));
}

void ToolsController::find_add_other_display() {
  auto other = other_display_folder();
  if (!other) return;
  // Without a list from add_folder_to_list the field stays as it is.
  if (auto list = tools::add_folder_to_list(tools::stored_folder_list(s(tools_->find_folder())), *other))
    tools_->set_find_folder(q(tools::shown_folder_list(*list)));
}

void ToolsController::find_name_in(const std::string& folder, const std::string& name) {
  // open_tool(0) would close the band if it already showed Find, hence the test. It also writes
  // the active display's folder into the field, so the folder is set after it.
  if (!tools_->panel_open() || tools_->panel_kind() != 0) open_tool(0);
  tools_->set_find_folder(q(tools::shown_folder_list(folder)));
  tools_->set_find_name(q(name));
  tools_->set_find_text({});
  find_.name_mode = 0;
  tools_->set_find_name_mode_label(q(translate("", "Text or wildcards")));
  tools_->set_find_subfolders(true);
  // Without these two resets start_find would use the filter's rule in place of the name, or look
  // in the earlier results in place of the folder.
  tools_->set_find_advanced(false);
  tools_->set_find_extra_option(false);
  start_find();
}

void ToolsController::stop_find() {
  if (find_.stop) find_.stop->store(true);
}

// Everything that can be refused is checked first. Until the old search is told to stop, a failure
// only writes the message, and the running search and the current results stay as they were.
void ToolsController::start_find() {
  tools_->set_find_message({});
  auto fail = [&](const std::string& message) { tools_->set_find_message(q(sys::display_name(message))); };
  // Read now because set_results_record below replaces the record that holds it.
  const std::string previous_source = results_record_source(store::kFindResults);
  // With the option set but no results to look in, the search falls back to the folder field.
  const bool in_results = tools_->find_extra_option() && results_count(store::kFindResults) != 0;
  std::vector<std::string> folders;
  if (!in_results) {
    folders = tools::resolve_folder_input(s(tools_->find_folder()), tools::normalize_folder_text);
    if (folders.empty()) return fail(translate("", "Type a folder to look in, or press This folder."));
    // One folder that fails refuses the whole search; the others aren't searched without it.
    for (const auto& f : folders) {
      auto info = sys::file_info(f, /*follow_links=*/true);
      if (!tools::is_plain_place(f) || !info || !info->is_dir)
        return fail(fill_placeholders(translate("", "{0} isn't a folder that can be searched."), {f}));
    }
  }
  auto skip = core::parse_skip_pattern(s(tools_->find_skip()));
  if (!skip) return fail(skip.error());
  const int64_t now = sys::now_ms();
  // The stored filter is the starting value; unless the advanced part is on, the fields below
  // replace it completely.
  core::Rule rule = find_.rule;
  if (!tools_->find_advanced()) {
    tools::FindFields f;
    f.name = s(tools_->find_name());
    f.name_mode = find_.name_mode;
    f.text = s(tools_->find_text());
    f.text_mode = find_.text_mode;
    f.case_ = tools_->find_case();
    f.accents = tools_->find_accents();
    f.whole_words = !tools_->find_part_words();
    f.kind = find_.kind;
    f.groups = find_group_extensions();
    f.date = find_.date;
    f.date_field = find_.date_field;
    f.date_from = s(tools_->find_date_from());
    f.date_to = s(tools_->find_date_to());
    f.size_op = find_.size_op;
    f.size = s(tools_->find_size());
    f.size_to = s(tools_->find_size_to());
    rule = tools::find_rule_from_fields(f, now);
  }
  std::vector<std::string> exclude;
  for (const auto& e : tools::resolve_folder_input(s(tools_->find_exclude()), tools::normalize_folder_text))
    exclude.push_back(core::path_key(e));
  if (rule.clauses.empty()) return fail(translate("", "Type a name, or pick a type, date or size to look for."));
  auto compiled = tools::compile_rule_now(rule);
  if (!compiled) return fail(compiled.error());

  // The running search of this window stops; the newest one owns the results.
  if (find_.stop) find_.stop->store(true);
  // A new flag for each run, not the old one set back to false: the old worker still holds the old
  // flag and would carry on if it were cleared.
  find_.stop = std::make_shared<std::atomic<bool>>(false);
  // From here show_find_batch drops batches of earlier runs that are already queued.
  ++find_.run;
  const uint64_t window = host_.window_key();
  // What is looked in again, before the record starts over.
  std::vector<std::string> previous_results = in_results ? results_paths(store::kFindResults) : std::vector<std::string>{};
  // The source stays the earlier one when looking in the results, is the folder when there is just
  // one, and is empty for several. `handed` starts at 0 again.
  set_results_record(store::kFindResults, {in_results ? previous_source : folders.size() == 1 ? folders[0] : std::string(),
                                    {}, window, find_.run});
  host_.show_collection(store::kFindResults);
  tools_->set_find_running(true);
  if (in_results) {
    tools_->set_find_status(q(translate("", "Looking in the results\u2026")));
  } else {
    std::string joined;
    // The first folder gets no separator: C:\A and C:\B give "C:\A; C:\B". `folders` is moved into
    // the request further down, so the text has to be made before that.
    for (const auto& f : folders) joined += (joined.empty() ? "" : "; ") + f;
    tools_->set_find_status(q(sys::display_name(fill_placeholders(translate("", "Looking in {0}\u2026"), {joined}))));
  }

  tools::FindRequest r;
  r.look_in = previous_source;
  r.previous_results = std::move(previous_results);
  r.skip = std::move(*skip);
  r.exclude_keys = std::move(exclude);
  r.rule = std::move(*compiled);
  r.folders = std::move(folders);
  // The typed texts are passed along only when both modes are 0 and no filter is used; otherwise
  // the request carries just the compiled rule.
  const bool simple = !tools_->find_advanced() && find_.name_mode == 0 && find_.text_mode == 0;
  if (simple) {
    r.name_text = s(tools_->find_name());
    r.content_text = s(tools_->find_text());
  }
  r.stop = find_.stop;
  r.window = window;
  r.run = find_.run;
  r.in_results = in_results;
  r.use_everything = pref(kFindEverything) && !tools_->find_archives();
  r.subfolders = tools_->find_subfolders();
  r.use_index = tools_->find_index() && !in_results;
  r.archives = tools_->find_archives();
  // The worker never locks the weak pointer itself. Each batch is moved into a posted call and the
  // lock happens there, on the UI thread, so the worker can't end up holding the last reference
  // and destroying the controller.
  const bool started = host_.start_worker([post = host_.poster(), weak = weak_from_this(), r = std::move(r)]() mutable {
    tools::find_worker(std::move(r), [&](tools::FindBatch batch) {
      post([weak, batch = std::move(batch)]() mutable {
        if (auto c = weak.lock()) c->show_find_batch(std::move(batch));
      });
    });
  });
  if (!started) {
    // The program goes on: the panel says so and nothing runs.
    tools_->set_find_running(false);
    tools_->set_find_status({});
    tools_->set_find_message(q(translate("", "The search couldn't start")));
  }
}

void ToolsController::show_find_batch(tools::FindBatch batch) {
  if (batch.run != find_.run || batch.window != host_.window_key()) return;
  // Read before the flag is released below, since the status text of the last batch depends on it.
  const bool stopped = find_.stop && find_.stop->load();
  std::vector<CollectionItem> items;
  items.reserve(batch.found.size());
  for (auto& p : batch.found) items.push_back({std::move(p), {}});
  // append_results checks the owner again: another window may have started a search and taken over
  // the results while this run is still the newest here. The status then still moves on, but no
  // items are added.
  const bool added = !items.empty() && append_results(store::kFindResults, batch.window, batch.run, std::move(items));
  tools_->set_find_status(q(tools::find_status_text(batch, stopped)));
  if (batch.done) {
    tools_->set_find_running(false);
    tools_->set_find_has_results(batch.found_count != 0);
    // With no flag left, stop_find and close_panel have nothing to raise until the next start.
    find_.stop.reset();
  }
  // The last batch is announced even when it brings no items, so a display showing the collection
  // lists it again at the end of a search that found nothing.
  if (batch.done || added) host_.collection_changed(store::kFindResults, false);
}

}  // namespace orv::app
