// Duplicates: the search on a worker thread, its progress and result, the
// sets as the collection "coll://Duplicates", selecting and deleting copies.
#include <algorithm>
#include <set>

#include "app/tools/tools.h"
#include "app/tools/tools_text.h"
#include "core/path.h"
#include "i18n/translate.h"
#include "sys/host_names.h"
#include "tools/places.h"
#include "ui/shared_globals.h"

namespace orv::app {
namespace {

using i18n::translate;

using tools_text::q, tools_text::s;

}  // namespace

// Replaces the whole folder list with the active display's folder. Without a plain folder there,
// the field keeps its text.
void ToolsController::dupes_this_folder() {
  if (auto here = plain_folder(host_.active_display())) tools_->set_dupes_folder(q(tools::shown_folder_list(*here)));
}

// The field holds the list in its shown form, so it is turned into the stored form, extended and
// turned back. When add_folder_to_list gives no list, the field stays as it is.
void ToolsController::dupes_add_other_display() {
  auto other = other_display_folder();
  if (!other) return;
  if (auto list = tools::add_folder_to_list(tools::stored_folder_list(s(tools_->dupes_folder())), *other))
    tools_->set_dupes_folder(q(tools::shown_folder_list(*list)));
}

// Only raises the flag. The panel stays busy until the worker ends and apply_duplicate_results
// gets a result marked as stopped.
void ToolsController::stop_duplicate_search() {
  if (dupes_.stop) dupes_.stop->store(true);
}

// Checks the folders and the skip text, retires any search still running, then hands a worker a
// request with copies of all it needs. A failed check changes only the status text and leaves a
// running search alone.
void ToolsController::start_duplicate_search() {
  tools_->set_dupes_status({});
  auto start = tools::check_dupes_start(s(tools_->dupes_folder()), s(tools_->dupes_skip()),
                                        tools::normalize_folder_text);
  if (!start) {
    tools_->set_dupes_status(q(sys::display_name(start.error())));
    return;
  }
  if (dupes_.stop) dupes_.stop->store(true);
  // A new flag and not the old one reset: the earlier worker still holds its own, and lowering
  // that would set it going again.
  dupes_.stop = std::make_shared<std::atomic<bool>>(false);
  // Progress and results carry this number, so anything still on its way from an earlier search
  // can be told apart and dropped.
  ++dupes_.run;
  tools_->set_dupes_busy(true);
  tools_->set_dupes_message(q(translate("", "Looking at the files\u2026")));
  tools::DupesRequest request;
  request.folders = std::move(start->folders);
  request.skip = std::move(start->skip);
  request.stop = dupes_.stop;
  request.window = host_.window_key();
  request.run = dupes_.run;
  request.subfolders = tools_->dupes_subfolders();
  request.match = dupes_.match;
  // The worker doesn't touch the controller. Progress and result go through the poster, and only
  // the posted functions lock the weak pointer, so closing the window during a search does no harm
  // to them.
  const bool started = host_.start_worker([post = host_.poster(), weak = weak_from_this(), request]() {
    auto result = tools::duplicates_worker(request, [&](tools::DupesProgress p) {
      post([weak, p] {
        auto c = weak.lock();
        if (c && p.run == c->dupes_.run) c->tools_->set_dupes_message(q(tools::dupes_progress_text(p)));
      });
    });
    post([weak, result = std::move(result)]() mutable {
      if (auto c = weak.lock()) c->apply_duplicate_results(std::move(result));
    });
  });
  // No result will arrive to end the busy state, so it is ended here.
  if (!started) {
    tools_->set_dupes_busy(false);
    dupes_.stop.reset();
    tools_->set_dupes_status(q(translate("", "The search couldn't start")));
  }
}

// Takes in a result only if it belongs to the latest run and this window. An outdated one is
// dropped before the busy state is touched, because that now belongs to the newer search.
void ToolsController::apply_duplicate_results(tools::DupesResult result) {
  if (result.run != dupes_.run || result.window != host_.window_key()) return;
  tools_->set_dupes_busy(false);
  dupes_.stop.reset();
  // A stopped search leaves the sets and the collection from the last finished one in place.
  if (result.stopped) {
    tools_->set_dupes_message(q(translate("", "Stopped")));
    return;
  }
  tools_->set_dupes_message(q(tools::dupes_summary(result.files, result.sets, dupes_.match, result.changed)));
  tools_->set_dupes_found(!result.sets.empty());
  ResultsRecord record;
  record.window = host_.window_key();
  record.run = dupes_.run;
  // Sets hold positions in result.files. With sets {0, 3} and {1, 2}, the record lists files 0 and
  // 3 under heading 1, then files 1 and 2 under heading 2.
  for (size_t n = 0; n < result.sets.size(); ++n) {
    const std::string heading = tools::dupes_heading(n + 1, result.files, result.sets[n], dupes_.match);
    for (size_t i : result.sets[n]) record.items.push_back({result.files[i].path, heading});
  }
  set_results_record(store::kDuplicates, std::move(record));
  // Moved only now, since the summary and the headings above read them. Both are replaced together
  // because the positions in the sets mean nothing without their own file list.
  dupes_.files = std::move(result.files);
  dupes_.sets = std::move(result.sets);
  host_.show_collection(store::kDuplicates);
  host_.collection_changed(store::kDuplicates, true);
}

// A choice counts from the next start_duplicate_search, which copies it into the request; nothing
// is searched again here.
void ToolsController::show_duplicates_match_menu(double x, double y) {
  std::vector<ToolMenuRow> rows;
  for (auto m : {core::DupeMatch::Contents, core::DupeMatch::NameAndSize, core::DupeMatch::Name, core::DupeMatch::Size})
    rows.push_back({std::string(core::dupe_match_label(m)), dupes_.match == m, false, false,
                    [weak = weak_from_this(), m] {
                      if (auto c = weak.lock()) {
                        c->dupes_.match = m;
                        c->tools_->set_dupes_label(q(core::dupe_match_label(m)));
                      }
                    }});
  host_.show_menu(std::move(rows), x, y);
}

void ToolsController::show_select_copies_menu(double x, double y) {
  std::vector<ToolMenuRow> rows;
  for (auto rule : {core::KeepRule::Newest, core::KeepRule::Oldest, core::KeepRule::First, core::KeepRule::ShortestPath})
    rows.push_back({std::string(core::keep_rule_label(rule)), false, false, false, [weak = weak_from_this(), rule] {
                      if (auto c = weak.lock()) c->select_duplicate_copies(rule);
                    }});
  host_.show_menu(std::move(rows), x, y);
}

// mark_duplicates gives positions in dupes_.files, and their paths become the selection in the
// collection. The message and the focus change only if the collection accepts it.
void ToolsController::select_duplicate_copies(core::KeepRule rule) {
  std::set<std::string> chosen;
  for (size_t i : core::mark_duplicates(dupes_.files, dupes_.sets, rule)) chosen.insert(dupes_.files[i].path);
  if (!host_.select_in_collection(store::kDuplicates, chosen)) return;
  tools_->set_dupes_message(q(tools::dupes_selected_text(chosen.size())));
  host_.focus_list();
}

// Works on what is selected in the collection now, not on what a rule last marked, so changes the
// user made by hand since then count.
void ToolsController::delete_duplicate_copies() {
  if (host_.collection_selection(store::kDuplicates).empty()) {
    tools_->set_dupes_message(
        q(translate("", "Select the copies to delete first (Select copies picks them by a rule).")));
    return;
  }
  host_.delete_collection_selection(store::kDuplicates);
}

}  // namespace orv::app
