/*
 * Moves local items to the Recycle Bin with one shell call per batch, then works out which of them
 * really went, since a batch can fail or skip items half-way. Both jobs meet in run_recycle, which
 * keeps a fixed order: row, names in the record, shell call, log and undo, outcome. The search by
 * name only collects matches while it walks, and hands them over as one batch at the end. The
 * synchronisation step has no job context, so it writes no log or undo itself and gives its caller
 * the failure and the list of items that went.
 */
#include "jobs/recycle.h"

#include <algorithm>

#include "core/filter.h"
#include "core/path.h"
#include "i18n/translate.h"
#include "jobs/item_steps.h"
#include "jobs/job_json.h"
#include "jobs/remote_items.h"
#include "store/ids.h"
#include "store/jobs.h"
#include "sys/entry_kinds.h"
#include "sys/files.h"
#include "jobs/cut_off.h"
#include "jobs/delete.h"
#include "jobs/kinds.h"

namespace orv::jobs {

std::vector<UndoIntent> recycle_intents(const std::vector<std::string>& paths, FoldersAhead* folders) {
  std::vector<UndoIntent> named;
  named.reserve(paths.size());
  FoldersAhead own;
  // The folder is added before the item so that its name stands first in the record. A `folders`
  // passed in is shared with the caller's other items; without one, `own` lasts for this call
  // only.
  for (const auto& p : paths) {
    (folders ? *folders : own).add(p, named);
    named.push_back({"", p, "recycle"});
  }
  return named;
}

// `items` must not be empty: a refusal by the store is reported under the first path.
JobOutcome run_recycle(JobContext& ctx, const std::vector<core::Location>& items) {
  const int64_t when = store::now_ms();
  // The row and its record, then every item named in it, before any goes.
  ctx.start_row(JobKind::Recycle, records::to_json(SpecPaths{items, std::nullopt}), JobState::Running);
  const std::vector<std::string> paths = texts_of(items);
  if (auto written = ctx.name_ahead(recycle_intents(paths)); !written)
    return ctx.names_refused(paths.front(), written.error().text(), touched_folders(paths));
  // Three answers are possible: an error, true when every item moved, and false when some were
  // skipped. Only true is taken at its word; for the other two, gone_items finds out what went.
  const shell::ShellOpResult result = shell::recycle_items(ctx.owner_window, paths);
  std::vector<std::string> folders = touched_folders(paths);

  // What went is logged and kept for undo whatever the shell answered (all
  // of them when it moved every one).
  std::vector<std::string> gone = result && *result ? paths : gone_items(items);
  std::vector<store::FileLogEntry> rows;
  UndoRecycle undo;
  for (const auto& p : gone) {
    rows.push_back({ctx.id, "recycle", p, std::nullopt, "ok", std::nullopt});
    undo.recycled.push_back({p, when});
  }
  if (!undo.recycled.empty()) ctx.push_undo(UndoAction::Recycle, records::to_json(undo), std::move(rows));
  ctx.control->files_done = gone.size();

  if (!result) {
    const sys::Error& e = result.error();
    std::string why = e.message();
    // A chosen item is still there while it isn't among those that went.
    const std::string failing = failing_item(e.context, paths, [&](const std::string& p) {
      return std::find(gone.begin(), gone.end(), p) == gone.end();
    });
    // Without an item to blame, the text gives only the reason.
    std::string failure =
        failing.empty()
            ? i18n::fill_placeholders(i18n::translate("", "Couldn't delete: {0}"), {why})
            : i18n::fill_placeholders(i18n::translate("", "Couldn't move {0} to the Recycle Bin: {1}"), {failing, why});
    return ctx.failed_part_way(
        gone.size(), i18n::fill_placeholders(i18n::translate("", "Moved {0} to the Recycle Bin"), {items_text(gone.size())}),
        failure, {"recycle", failing, std::nullopt, why}, std::move(folders));
  }
  ctx.set_state(JobState::Done);
  std::string text =
      i18n::fill_placeholders(i18n::translate("", "Moved {0} to the Recycle Bin"), {items_text(gone.size())});
  // Skipped items make the outcome a JobFailed although the row is Done, as in "Moved 2 items to
  // the Recycle Bin; some were skipped".
  if (*result) return JobDone{std::move(text), std::move(folders), {}};
  return JobFailed{i18n::fill_placeholders(i18n::translate("", "{0}; some were skipped"), {text}), std::move(folders)};
}

void recycle_and_record(shell::WindowHandle owner, const std::vector<std::string>& items,
                        std::optional<std::string>& failure, std::vector<shell::RecycledItem>& recorded) {
  if (failure || items.empty()) return;
  const int64_t when = store::now_ms();
  auto result = shell::recycle_items(owner, items);
  std::vector<shell::RecycledItem> went;
  // What went is looked up even when the shell reports success, so skipped items are left out of
  // the list without setting `failure`.
  for (const auto& p : gone_items(locations_of(items))) went.push_back({p, when});
  if (!result) {
    failure = i18n::fill_placeholders(i18n::translate("", "Couldn't delete: {0}"), {result.error().message()});
    // Items that went before the failure can still be taken back.
    recorded.insert(recorded.end(), went.begin(), went.end());
    return;
  }
  // Success replaces what the list held, while a failure adds to it.
  recorded = std::move(went);
}

// Servers have no Recycle Bin: their items are deleted.
JobOutcome run_kind(JobContext& ctx, spec::Recycle& s) {
  if (!runs_here(s.paths)) return run_server_delete(ctx, s.paths);
  return run_recycle(ctx, s.paths);
}

JobOutcome run_delete_by_name(JobContext& ctx, const std::vector<std::string>& folders, const std::string& names) {
  auto patterns = core::split_on_semicolons(names);
  std::vector<core::Location> matches;
  std::optional<std::pair<std::string, std::string>> unlisted;  // the first folder that can't be listed
  // Reversed because the stack is taken from its end: chosen folders A and B are stored as B, A,
  // so A and everything below it is searched before B.
  std::vector<std::string> stack(folders.rbegin(), folders.rend());
  while (!stack.empty()) {
    // Nothing has been recycled yet at this point, so a stop leaves every file in place.
    if (ctx.control->stopped()) return JobFailed{i18n::translate("", "Stopped"), {}};
    std::string folder = std::move(stack.back());
    stack.pop_back();
    auto entries = sys::list_folder_kinds(folder);
    if (!entries) {
      // Files in it may carry those names: the job can't say it found them all.
      std::string reason = sys::io_error_text(entries.error());
      ctx.log("recycle", folder, std::nullopt, "failed", reason);
      if (!unlisted) unlisted = std::pair{folder, reason};
      continue;
    }
    for (const auto& e : *entries) {
      std::string full = core::join_path(folder, e.name);
      // A folder is entered but never matched itself: with "*.tmp", a folder "old.tmp" stays and
      // only the matches inside it go.
      if (e.kind == sys::EntryKind::Folder)
        stack.push_back(std::move(full));
      else if (core::any_wildcard_matches(patterns, e.name))
        matches.push_back(core::Location::parse(std::move(full)));
    }
  }
  // Call it only when `unlisted` is set, as it reads the folder and reason from it.
  auto unlisted_failure = [&](std::vector<std::string> refresh) {
    std::string text = i18n::fill_placeholders(i18n::translate("", "Couldn't delete {0}: {1}"),
                                         {shown_leaf_name(unlisted->first), unlisted->second});
    ctx.set_state(JobState::Failed, text);
    return JobFailed{std::move(text), std::move(refresh)};
  };
  if (matches.empty()) {
    if (unlisted) return unlisted_failure({});
    return JobDone{i18n::fill_placeholders(i18n::translate("", "No files named {0} here"), {names}), {}, {}};
  }
  std::vector<std::string> refresh = touched_folders(texts_of(matches));
  refresh.insert(refresh.end(), folders.begin(), folders.end());
  JobOutcome o = run_recycle(ctx, matches);
  // An unlisted folder turns success into failure, though the matches found are already recycled
  // and keep their undo. If the recycling itself failed, its own text stands.
  if (unlisted && std::holds_alternative<JobDone>(o)) return unlisted_failure(std::move(refresh));
  if (auto* d = std::get_if<JobDone>(&o)) d->refresh = std::move(refresh);
  else std::get<JobFailed>(o).refresh = std::move(refresh);
  return o;
}

JobOutcome run_kind(JobContext& ctx, spec::DeleteByName& s) { return run_delete_by_name(ctx, texts_of(s.folders), s.names); }

}  // namespace orv::jobs
