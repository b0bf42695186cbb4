// Synchronize: the options kept and stored, the comparison on a worker
// thread, the rows the panel shows, presets, and the synchronisation job
// followed by a new comparison.
#include <chrono>

#include "app/tools/tools.h"
#include "app/tools/tools_text.h"
#include "core/path.h"
#include "sys/clock.h"
#include "core/unicode.h"
#include "i18n/translate.h"
#include "records/sync.h"
#include "shell/local_time.h"
#include "store/saved.h"
#include "store/settings.h"
#include "store/store.h"
#include "sys/host_names.h"
#include "tools/places.h"
#include "ui/record_model.h"
#include "ui/shared_globals.h"

namespace orv::app {
namespace {

using i18n::fill_placeholders;
using i18n::translate;

using tools_text::q, tools_text::s;

// Turns the shell's time into the core's type, to the minute.
core::LocalDateTime local_of(const shell::LocalDateTime& t) { return {t.year, t.month, t.day, t.hour, t.minute}; }

}  // namespace

// Reads the panel's fields into the options and stores them. Direction and method aren't read
// here: the option menu and presets write those into the options themselves.
void ToolsController::save_sync_options() {
  auto& o = sync_.options;
  o.subfolders = tools_->sync_subfolders();
  o.delete_orphans = tools_->sync_delete_orphans();
  o.ignore_hour = tools_->sync_ignore_hour();
  o.ignore_seconds = tools_->sync_ignore_seconds();
  o.delete_first = tools_->sync_delete_first();
  o.skip = s(tools_->sync_skip());
  // A failed write leaves the options in force for this window.
  (void)store::store_set_setting_sync_options(store::ui_store(), "sync.options", o);
  // Rows on show, or a finished comparison that found none, no longer match the options, so the
  // panel asks for a new one.
  if (!sync_.rows.empty() || tools_->sync_stage() == 2) tools_->set_sync_needs_compare(true);
  // The text of a row depends on the direction, which may have just changed.
  show_sync_rows();
}

// Checks the folders and filter, empties the old rows and compares on a worker thread, whose
// result comes back to apply_sync_comparison. If the check fails, only the message changes and the
// rows stay.
void ToolsController::start_sync_compare() {
  tools_->set_sync_message({});
  auto start = tools::check_sync_start(s(tools_->sync_left()), s(tools_->sync_right()), sync_.rule,
                                       sync_.options.skip, tools::normalize_folder_text);
  if (!start) {
    tools_->set_sync_message(q(sys::display_name(start.error())));
    return;
  }
  // Makes the result of any comparison still running outdated, so apply_sync_comparison drops it.
  ++sync_.generation;
  // Rows and ticks go together, as ticks[i] belongs to rows[i].
  sync_.rows.clear();
  sync_.ticks.clear();
  // The folders as compared. run_sync and open_sync_row use these and not the text fields, which
  // may have been edited since.
  sync_.left_folder = start->left;
  sync_.right_folder = start->right;
  // The stages are 0 for nothing compared, 1 for comparing, 2 for compared and 3 for the
  // synchronisation running.
  tools_->set_sync_stage(1);
  tools_->set_sync_comparing(true);
  tools_->set_sync_needs_compare(false);
  tools_->set_sync_status(q(translate("", "Comparing\u2026")));
  show_sync_rows();
  tools::SyncCompareRequest request{start->left, start->right, sync_.options, std::move(start->rule),
                                    std::move(start->skip), host_.window_key(), sync_.generation};
  const bool started = host_.start_worker([post = host_.poster(), weak = weak_from_this(), request]() {
    auto result = tools::sync_compare_worker(request);
    post([weak, result = std::move(result)]() mutable {
      if (auto c = weak.lock()) c->apply_sync_comparison(std::move(result));
    });
  });
  // No result will come to end the comparing state, so the panel goes back to stage 0.
  if (!started) {
    tools_->set_sync_stage(0);
    tools_->set_sync_comparing(false);
    tools_->set_sync_status({});
    tools_->set_sync_message(q(translate("", "The comparison couldn't start")));
  }
}

void ToolsController::apply_sync_comparison(tools::SyncCompareResult result) {
  if (result.run != sync_.generation || result.window != host_.window_key()) return;
  // Worked out before the rows are moved away on the next line.
  sync_.ticks = tools::initial_ticks(result.rows);
  sync_.rows = std::move(result.rows);
  // Set before show_sync_rows, which lets the synchronisation run only at stage 2.
  tools_->set_sync_stage(2);
  tools_->set_sync_comparing(false);
  tools_->set_sync_status(q(tools::sync_status_text(sync_.rows)));
  show_sync_rows();
}

// Rebuilds the visible rows from sync_.rows, the ticks and the view option, and decides whether
// the synchronisation may run. Whatever changes one of these calls it afterwards.
void ToolsController::show_sync_rows() {
  const auto days = shell::today_and_yesterday(sys::now_ms());
  const core::LocalDateTime today = local_of(days.today), yesterday = local_of(days.yesterday);
  // Holds positions in sync_.rows: if it is {2, 5}, the panel's first row is rows[2] and its
  // second is rows[5].
  sync_.view = tools::sync_view(sync_.rows, tools_->sync_view_option());
  std::vector<ui::SyncViewRow> rows;
  rows.reserve(sync_.view.size());
  for (size_t i : sync_.view) {
    auto t = tools::sync_row_text(sync_.rows[i], sync_.ticks[i], sync_.options.direction, today, yesterday);
    rows.push_back({q(t.name), q(t.left), q(t.right), q(t.reason), t.action, t.ticked, t.folder, q(t.mark)});
  }
  // Made the first time and reused after that, so later calls update rows instead of replacing the
  // model.
  auto* model = dynamic_cast<ui::RecordListModel<ui::SyncViewRow>*>(tools_->sync_rows());
  if (!model) {
    model = new ui::RecordListModel<ui::SyncViewRow>(tools_);
    tools_->set_sync_rows(model);
  }
  // Rows that stay keep their delegates: the box ticked from the keyboard keeps it.
  model->update_rows(std::move(rows), [](const ui::SyncViewRow& a, const ui::SyncViewRow& b) {
    return a.name == b.name && a.folder == b.folder;
  });
  // Looks at all ticks, including those of rows the view option hides, because run_sync plans with
  // all of them too.
  const bool ticked = std::find(sync_.ticks.begin(), sync_.ticks.end(), true) != sync_.ticks.end();
  tools_->set_sync_can_run(ticked && !sync_.job && tools_->sync_stage() == 2);
}

// The index counts visible rows, so it goes through the view to reach the real row. Negative
// numbers are ruled out before the cast, which would make them huge.
void ToolsController::toggle_sync_row(int view_index) {
  if (view_index < 0 || static_cast<size_t>(view_index) >= sync_.view.size()) return;
  const size_t row = sync_.view[static_cast<size_t>(view_index)];
  sync_.ticks[row] = !sync_.ticks[row];
  show_sync_rows();
}

// The first display (at the left, or on top when stacked) gives the left
// folder and the second the right one, whichever of them is active.
void ToolsController::fill_sync_folders() {
  // A display without a plain folder leaves its side's text alone.
  if (auto left = plain_folder(0)) tools_->set_sync_left(q(tools::shown_folder_list(*left)));
  if (auto right = plain_folder(1)) tools_->set_sync_right(q(tools::shown_folder_list(*right)));
  save_sync_options();
}

void ToolsController::swap_sync_folders() {
  // Kept aside because the next line overwrites it.
  const QString left = tools_->sync_left();
  tools_->set_sync_left(tools_->sync_right());
  tools_->set_sync_right(left);
  save_sync_options();
}

// Kind 0 offers the direction, any other value the method.
void ToolsController::show_sync_option_menu(int kind, double x, double y) {
  std::vector<ToolMenuRow> rows;
  // Wraps a change to the options into a menu action: apply it, refresh the texts that depend on
  // it, then save. Saving comes last since it stores the options as a whole.
  auto chosen = [weak = weak_from_this()](auto change) {
    return [weak, change] {
      auto c = weak.lock();
      if (!c) return;
      change(c->sync_.options);
      c->tools_->set_sync_direction_text(q(tools::sync_direction_label(c->sync_.options.direction)));
      c->tools_->set_sync_two_way(c->sync_.options.direction == core::SyncDirection::Both);
      c->tools_->set_sync_method_text(q(core::sync_method_label(c->sync_.options.method)));
      c->save_sync_options();
    };
  };
  if (kind == 0) {
    for (auto d : {core::SyncDirection::LeftToRight, core::SyncDirection::Both})
      rows.push_back({tools::sync_direction_label(d), sync_.options.direction == d, false, false,
                      chosen([d](core::SyncOptions& o) { o.direction = d; })});
  } else {
    for (auto m : {core::SyncMethod::SizeAndDate, core::SyncMethod::Date, core::SyncMethod::Size,
                   core::SyncMethod::Contents})
      rows.push_back({std::string(core::sync_method_label(m)), sync_.options.method == m, false, false,
                      chosen([m](core::SyncOptions& o) { o.method = m; })});
  }
  host_.show_menu(std::move(rows), x, y);
}

void ToolsController::show_sync_presets_menu(double x, double y) {
  PresetMenu menu;
  menu.tool = "sync";
  menu.current = [](ToolsController& c) -> std::optional<std::string>& { return c.sync_.preset; };
  menu.save_title = translate("", "Save Synchronize settings");
  menu.save_label = translate("", "A name for these two folders and settings. A preset with the same name is replaced.");
  menu.apply = [](ToolsController& c, const std::string& spec) {
    // A text that doesn't parse returns before any field is touched.
    auto settings = records::deserialize_sync_settings(spec);
    if (!settings) return false;
    // A preset's folders, options and filter, as one.
    c.tools_->set_sync_left(q(tools::shown_folder_list(settings->left)));
    c.tools_->set_sync_right(q(tools::shown_folder_list(settings->right)));
    const auto& o = settings->options;
    c.tools_->set_sync_subfolders(o.subfolders);
    c.tools_->set_sync_delete_orphans(o.delete_orphans);
    c.tools_->set_sync_ignore_hour(o.ignore_hour);
    c.tools_->set_sync_ignore_seconds(o.ignore_seconds);
    c.tools_->set_sync_delete_first(o.delete_first);
    c.tools_->set_sync_skip(q(o.skip));
    // The panel's fields are set above because save_sync_options, called at the end, reads them
    // back into the options; skipped fields would put the old values over the preset's.
    c.sync_.options = o;
    c.sync_.rule = settings->rule;
    c.tools_->set_sync_direction_text(q(tools::sync_direction_label(o.direction)));
    c.tools_->set_sync_two_way(o.direction == core::SyncDirection::Both);
    c.tools_->set_sync_method_text(q(core::sync_method_label(o.method)));
    c.tools_->set_sync_filter_text(q(tools::sync_filter_label(c.sync_.rule)));
    c.save_sync_options();
    return true;
  };
  menu.save = [](ToolsController& c, const std::string& name) {
    records::SyncSettings settings{tools::stored_folder_list(s(c.tools_->sync_left())),
                                   tools::stored_folder_list(s(c.tools_->sync_right())), c.sync_.options, c.sync_.rule};
    return store::store_save_sync_preset(store::ui_store(), "sync", name, settings);
  };
  show_presets_menu(std::move(menu), x, y);
}

// Plans from the ticked rows and the folders as compared. Does nothing if the plan is empty or a
// synchronisation is already running.
void ToolsController::run_sync() {
  auto ops = tools::sync_plan(sync_.left_folder, sync_.right_folder, sync_.options.direction, sync_.rows, sync_.ticks);
  if (ops.empty() || sync_.job) return;
  // The rows show the synchronisation once it runs (after the question, when asked).
  host_.submit_job(jobs::spec::Sync{std::move(ops), sync_.options.delete_first},
                   [weak = weak_from_this()](const std::string& id) {
                     auto c = weak.lock();
                     // The job variable was empty at submission but may have been filled before
                     // this runs; the first job keeps its place.
                     if (!c || c->sync_.job) return;
                     c->sync_.job = id;
                     c->tools_->set_sync_stage(3);
                     // With the job set, this turns off starting another one.
                     c->show_sync_rows();
                   });
}

// Reacts only to the end of the job started by run_sync; other events and other jobs pass by.
void ToolsController::job_event(const jobs::JobEvent& event) {
  const auto* finished = std::get_if<jobs::event::Finished>(&event);
  if (!finished || !sync_.job || finished->id != *sync_.job) return;
  // The synchronisation ended: what the folders hold now.
  sync_.job.reset();
  // The job is cleared first, otherwise the rows of the new comparison couldn't be synchronised.
  start_sync_compare();
}

// Splits the row's path at its last backslash: docs\a.txt opens the docs folder under each side's
// root with a.txt as the name, while a plain a.txt opens the root itself.
void ToolsController::open_sync_row(int view_index) {
  if (view_index < 0 || static_cast<size_t>(view_index) >= sync_.view.size()) return;
  const std::string& path = sync_.rows[sync_.view[static_cast<size_t>(view_index)]].path;
  const size_t cut = path.rfind('\\');
  const std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
  const std::string parent = cut == std::string::npos ? std::string() : path.substr(0, cut);
  auto folder_of = [&](const std::string& root) { return parent.empty() ? root : core::join_path(root, parent); };
  // Each side in the display it came from: the left one in the first.
  host_.open_location(0, folder_of(sync_.left_folder), name);
  // With a single display only the left side is opened.
  if (host_.display_count() >= 2) host_.open_location(1, folder_of(sync_.right_folder), name);
}

}  // namespace orv::app
