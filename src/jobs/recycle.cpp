#include "jobs/recycle.h"

#include "i18n/translate.h"
#include "jobs/item_steps.h"
#include "jobs/job_json.h"
#include "store/ids.h"
#include "store/jobs.h"
#include "jobs/delete.h"
#include "jobs/kinds.h"

namespace orv::jobs {

std::vector<std::string> gone_items(const std::vector<std::string>& paths) {
  std::vector<std::string> gone;
  for (const auto& p : paths)
    if (!item_exists(p)) gone.push_back(p);
  return gone;
}

JobOutcome run_recycle(JobContext& ctx, const std::vector<std::string>& paths) {
  const int64_t when = store::now_ms();
  std::optional<shell::ShellOpResult> went;
  // The job's row is written beside the work.
  run_beside(
      [&] {
        ctx.insert_row(JobKind::Recycle, records::to_json(SpecPaths{paths, std::nullopt}));
        ctx.set_state(JobState::Running);
      },
      [&] { went = shell::recycle_items(ctx.owner_window, paths); });
  const shell::ShellOpResult& result = *went;
  std::vector<std::string> folders = touched_folders(paths);

  // What went is logged and kept for undo whatever the shell answered (all
  // of them when it moved every one).
  std::vector<std::string> gone = result && *result ? paths : gone_items(paths);
  std::vector<store::FileLogEntry> rows;
  UndoRecycle undo;
  for (const auto& p : gone) {
    rows.push_back({ctx.id, "recycle", p, std::nullopt, "ok", std::nullopt});
    undo.recycled.push_back({p, when});
  }
  if (!rows.empty()) (void)store::store_add_file_log_rows(ctx.store, rows);
  if (!undo.recycled.empty()) ctx.push_undo(UndoAction::Recycle, records::to_json(undo));
  ctx.control->files_done = gone.size();

  if (!result) {
    std::string message = result.error().message();
    ctx.set_state(JobState::Failed, message);
    return JobFailed{i18n::fill_placeholders(i18n::translate("", "Couldn't delete: {0}"), {message}), std::move(folders)};
  }
  ctx.set_state(JobState::Done);
  std::string text =
      i18n::fill_placeholders(i18n::translate("", "Moved {0} to the Recycle Bin"), {items_text(gone.size())});
  if (*result) return JobDone{std::move(text), std::move(folders), {}};
  return JobFailed{i18n::fill_placeholders(i18n::translate("", "{0}; some were skipped"), {text}), std::move(folders)};
}

void recycle_and_record(shell::WindowHandle owner, const std::vector<std::string>& items,
                        std::optional<std::string>& failure, std::vector<shell::RecycledItem>& recorded) {
  if (failure || items.empty()) return;
  const int64_t when = store::now_ms();
  auto result = shell::recycle_items(owner, items);
  std::vector<shell::RecycledItem> went;
  for (const auto& p : gone_items(items)) went.push_back({p, when});
  if (!result) {
    failure = i18n::fill_placeholders(i18n::translate("", "Couldn't delete: {0}"), {result.error().message()});
    // Items that went before the failure can still be taken back.
    recorded.insert(recorded.end(), went.begin(), went.end());
    return;
  }
  recorded = std::move(went);
}

// Servers have no Recycle Bin: their items are deleted.
JobOutcome run_kind(JobContext& ctx, spec::Recycle& s) {
  if (any_server_address(s.paths)) return run_server_delete(ctx, s.paths);
  return run_recycle(ctx, s.paths);
}

}  // namespace orv::jobs
