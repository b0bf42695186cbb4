#include "jobs/delete.h"

#include <optional>

#include "core/filter.h"
#include "core/path.h"
#include "i18n/translate.h"
#include "jobs/item_steps.h"
#include "jobs/job_json.h"
#include "jobs/remote_items.h"
#include "shell/fileops.h"
#include "store/jobs.h"
#include "sys/entry_kinds.h"
#include "sys/files.h"
#include "vfs/places.h"
#include "jobs/kinds.h"

namespace orv::jobs {
namespace {

using i18n::fill_placeholders;
using i18n::translate;

}  // namespace

JobOutcome run_local_delete(JobContext& ctx, const std::vector<core::Location>& items) {
  ctx.insert_row(JobKind::Delete, records::to_json(SpecPaths{items, std::nullopt}));
  ctx.set_state(JobState::Running);
  const std::vector<std::string> paths = texts_of(items);
  std::vector<std::string> folders = touched_folders(paths);
  // What went, also when the deletion failed midway: the items, and inside
  // the one that failed, what went of it.
  std::vector<std::string> removed;
  auto result = shell::delete_items(ctx.owner_window, paths, &removed);
  std::vector<std::string> gone = result ? gone_items(items) : std::move(removed);
  std::vector<store::FileLogEntry> rows;
  for (const auto& p : gone) rows.push_back({ctx.id, "delete", p, std::nullopt, "ok", std::nullopt});
  if (!rows.empty()) (void)store::store_add_file_log_rows(ctx.store, rows);
  ctx.control->files_done = gone.size();
  if (!result) {
    const sys::Error& e = result.error();
    std::string why = e.message();
    // A chosen item is still there while the disk has it.
    const std::string failing =
        failing_item(e.context, paths, [](const std::string& p) { return sys::item_kind(p).has_value(); });
    std::string failure = failing.empty()
                              ? fill_placeholders(translate("", "Couldn't delete: {0}"), {why})
                              : fill_placeholders(translate("", "Couldn't delete {0}: {1}"), {failing, why});
    return ctx.failed_part_way(gone.size(),
                               fill_placeholders(translate("", "Permanently deleted {0}"), {items_text(gone.size())}),
                               failure, {"delete", failing, std::nullopt, why}, std::move(folders));
  }
  ctx.set_state(JobState::Done);
  if (gone.empty()) return JobFailed{translate("", "Nothing was deleted"), std::move(folders)};
  return JobDone{fill_placeholders(translate("", "Permanently deleted {0}"), {items_text(gone.size())}),
                 std::move(folders), {}};
}

JobOutcome run_server_delete(JobContext& ctx, const std::vector<core::Location>& items) {
  ctx.insert_row(JobKind::Delete, records::to_json(SpecPaths{items, true}));
  ctx.set_state(JobState::Running);
  std::vector<std::string> folders = touched_folders(texts_of(items));
  // What went, also when a deletion failed or was stopped midway: the items,
  // and inside one that failed, each item of it that went whole.
  uint64_t deleted = 0;
  bool stopped = false;
  auto done_text = [&] {
    return fill_placeholders(translate("", "Deleted {0} from the server"), {items_text(deleted)});
  };
  for (const core::Location& item : items) {
    const std::string& path = item.text();
    if (ctx.control->stopped()) {
      stopped = true;
      break;
    }
    // An item whose text doesn't read as a server's is passed over: nothing
    // on this PC is deleted here.
    if (!item.server()) continue;
    // Removed through its place, which hands back what went. Pause and Stop
    // reach inside a folder: asked before each item in it.
    vfs::Removed went;
    const sys::Status removed = vfs::place_of(item).remove(
        item, vfs::Removal::Tree, {.keep_going = [&] { return ctx.control->wait_while_paused(); }, .removed = &went});
    for (const core::Location& g : went.gone) ctx.log("delete", g.text(), std::nullopt, "ok");
    deleted += went.gone.size();
    const std::optional<core::Location>& failed_at = went.failed_at;
    if (!removed && ctx.control->stopped()) {
      stopped = true;
      break;
    }
    if (!removed) {
      std::string why = removed.error().message();
      const std::string failing = failed_at ? failed_at->text() : path;
      ctx.control->files_done = deleted;
      return ctx.failed_part_way(
          deleted, done_text(),
          fill_placeholders(translate("", "Couldn't delete {0}: {1}"), {shown_leaf_name(failing), why}),
          {"delete", failing, std::nullopt, why}, std::move(folders));
    }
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
  return JobDone{done_text(), std::move(folders), {}};
}

JobOutcome run_kind(JobContext& ctx, spec::Delete& s) {
  if (!runs_here(s.paths)) return run_server_delete(ctx, s.paths);
  return run_local_delete(ctx, s.paths);
}

}  // namespace orv::jobs
