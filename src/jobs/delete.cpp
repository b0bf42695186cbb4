#include "jobs/delete.h"

#include <optional>

#include "core/filter.h"
#include "core/path.h"
#include "i18n/translate.h"
#include "jobs/item_steps.h"
#include "jobs/job_json.h"
#include "jobs/remote_items.h"
#include "remote/error.h"
#include "remote/pool.h"
#include "remote/target.h"
#include "shell/fileops.h"
#include "store/jobs.h"
#include "sys/entry_kinds.h"
#include "sys/files.h"
#include "jobs/kinds.h"

namespace orv::jobs {
namespace {

using i18n::fill_placeholders;
using i18n::translate;

}  // namespace

JobOutcome run_local_delete(JobContext& ctx, const std::vector<std::string>& paths) {
  ctx.insert_row(JobKind::Delete, records::to_json(SpecPaths{paths, std::nullopt}));
  ctx.set_state(JobState::Running);
  std::vector<std::string> folders = touched_folders(paths);
  auto result = shell::delete_items(ctx.owner_window, paths);
  if (!result) {
    std::string message = result.error().message();
    ctx.set_state(JobState::Failed, message);
    return JobFailed{fill_placeholders(translate("", "Couldn't delete: {0}"), {message}), std::move(folders)};
  }
  std::vector<std::string> gone = gone_items(paths);
  std::vector<store::FileLogEntry> rows;
  for (const auto& p : gone) rows.push_back({ctx.id, "delete", p, std::nullopt, "ok", std::nullopt});
  if (!rows.empty()) (void)store::store_add_file_log_rows(ctx.store, rows);
  ctx.control->files_done = gone.size();
  ctx.set_state(JobState::Done);
  if (gone.empty()) return JobFailed{translate("", "Nothing was deleted"), std::move(folders)};
  return JobDone{fill_placeholders(translate("", "Permanently deleted {0}"), {items_text(gone.size())}),
                 std::move(folders), {}};
}

JobOutcome run_server_delete(JobContext& ctx, const std::vector<std::string>& paths) {
  ctx.insert_row(JobKind::Delete, records::to_json(SpecPaths{paths, true}));
  ctx.set_state(JobState::Running);
  std::vector<std::string> folders = touched_folders(paths);
  uint64_t deleted = 0;
  bool stopped = false;
  for (const auto& path : paths) {
    if (ctx.control->stopped()) {
      stopped = true;
      break;
    }
    auto target = remote::parse_remote_target(path);
    if (!target) continue;
    auto entry = remote::remote_stat(*target);
    remote::RemoteStatus removed;
    if (!entry)
      removed = std::unexpected(entry.error());
    else if (*entry && (*entry)->is_dir && !(*entry)->is_link)
      // Pause and Stop reach inside the folder: asked before each item in it.
      removed = remote::remote_remove_tree(*target, [&] { return ctx.control->wait_while_paused(); });
    else
      removed = remote::remote_remove_file(*target);
    if (!removed && ctx.control->stopped()) {
      stopped = true;
      break;
    }
    if (!removed) {
      std::string text = remote::remote_error_text(removed.error());
      ctx.set_state(JobState::Failed, text);
      return JobFailed{fill_placeholders(translate("", "Couldn't delete {0}: {1}"), {shown_leaf_name(path), text}),
                       std::move(folders)};
    }
    ctx.log("delete", path, std::nullopt, "ok");
    ++deleted;
    // A stop (also one given while paused here) leaves the rest on the server.
    if (!ctx.item_done(shown_leaf_name(path), 0)) {
      stopped = true;
      break;
    }
  }
  ctx.control->files_done = deleted;
  if (stopped) {
    ctx.set_state(JobState::Aborted);
    return JobFailed{fill_placeholders(translate("", "Stopped after {0}"), {items_text(deleted)}), std::move(folders)};
  }
  ctx.set_state(JobState::Done);
  return JobDone{fill_placeholders(translate("", "Deleted {0} from the server"), {items_text(deleted)}),
                 std::move(folders), {}};
}

JobOutcome run_kind(JobContext& ctx, spec::Delete& s) {
  if (!all_nearby(s.paths)) return run_server_delete(ctx, s.paths);
  return run_local_delete(ctx, s.paths);
}

}  // namespace orv::jobs
