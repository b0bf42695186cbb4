#include "jobs/local_copy.h"

#include <optional>

#include "core/path.h"
#include "i18n/translate.h"
#include "jobs/conflict.h"
#include "jobs/copy.h"
#include "jobs/item_steps.h"
#include "jobs/job_json.h"
#include "shell/fileops.h"
#include "store/jobs.h"
#include "sys/files.h"
#include "sys/fs_jobs.h"

namespace orv::jobs {
namespace {

using i18n::fill_placeholders;
using i18n::translate;

std::string num(uint64_t n) { return std::to_string(n); }

}  // namespace

bool folder_into_itself(const std::string& source, const std::string& dest) {
  if (!is_real_folder(source)) return false;
  if (core::is_same_or_inside(dest, source)) return true;
  auto real_source = sys::final_path(source);
  auto real_dest = sys::final_path(dest);
  return real_source && real_dest && core::is_same_or_inside(*real_dest, *real_source);
}

JobOutcome run_local_copy_move(JobContext& ctx, JobKind kind, const std::vector<std::string>& sources,
                               const std::string& dest, const records::CopyOptions& options) {
  const bool move = kind == JobKind::Move;
  const std::string action(stored_job_kind(kind));
  ctx.insert_row(kind, records::to_json(SpecCopy{sources, dest}));

  for (const auto& s : sources) {
    if (!folder_into_itself(s, dest)) continue;
    std::string text = fill_placeholders(move ? translate("", "Can't move a folder into itself: {0}")
                                              : translate("", "Can't copy a folder into itself: {0}"),
                                         {core::path_leaf_name(s)});
    ctx.set_state(JobState::Failed, text);
    return JobFailed{std::move(text), {}};
  }

  ctx.set_state(JobState::Counting);
  auto [files, bytes] = sys::count_files(sources);
  ctx.set_totals(files, bytes);
  ctx.set_state(JobState::Running);
  ctx.send_progress();

  CopyRun run(*ctx.control, options, move);
  std::optional<StandingAnswer> standing;
  ConflictHandler ask = [&](std::string_view s, std::string_view d) { return ask_conflict(ctx, standing, s, d); };
  std::optional<std::string> error;  // the first error text
  bool stopped = false;
  std::vector<std::string> folders{dest};
  const std::string dest_key = core::path_key(dest);
  {
    ProgressTicker ticker(ctx);
    for (const auto& source : sources) {
      auto parent = core::parent_path(source);
      bool same_folder = parent && core::path_key(*parent) == dest_key;
      if (move && same_folder) continue;
      std::string target = core::join_path(dest, core::path_leaf_name(source));
      if (!move && same_folder) target = free_name_beside(target);
      CopyOutcome r = copy_top_item(run, source, target, ask);
      if (move && parent) folders.push_back(*parent);
      if (std::holds_alternative<copy_outcome::Stopped>(r)) {
        stopped = true;
        break;
      }
      if (auto* f = std::get_if<copy_outcome::Failed>(&r)) {
        error = f->text;
        break;
      }
    }
  }

  uint64_t not_allowed = 0;
  if (!stopped && !error && !run.denied.empty()) {
    ctx.send(event::NeedsElevation{run.denied.size(), ctx.id});
    ctx.set_state(JobState::WaitingUser);
    auto reply = wait_for_reply(*ctx.control, ctx.replies, /*want_conflict=*/false);
    const auto* elevate = reply ? std::get_if<reply::Elevate>(&*reply) : nullptr;
    if (!elevate) {
      stopped = true;
    } else if (elevate->yes) {
      ctx.set_state(JobState::Running);
      std::vector<shell::CopyMoveItem> items;
      for (const auto& [from, to] : run.denied)
        items.push_back({from, core::parent_path(to).value_or(""), core::path_leaf_name(to)});
      auto done = shell::copy_or_move_items(ctx.owner_window, items, move);
      if (!done) {
        error = fill_placeholders(translate("", "Windows couldn't finish the rest: {0}"), {done.error().message()});
      } else {
        for (const auto& pair : run.denied) {
          if (sys::path_exists(pair.second))
            run.created.push_back(pair);
          else
            ++not_allowed;
        }
      }
    } else {
      not_allowed = run.denied.size();
    }
  }

  ctx.send_progress();
  if (!run.kept.empty()) ctx.warning = true;

  std::vector<store::FileLogEntry> rows;
  for (const auto& k : run.kept)
    rows.push_back({ctx.id, action, k.source, k.destination, "ok",
                    fill_placeholders(translate("", "copied; original kept: {0}"), {k.reason})});
  for (const auto& [from, to] : run.created) rows.push_back({ctx.id, action, from, to, "ok", std::nullopt});
  for (const auto& r : run.replaced) rows.push_back({ctx.id, action, r, std::nullopt, "ok", "replaced"});
  if (!rows.empty()) (void)store::store_add_file_log_rows(ctx.store, rows);
  if (!run.created.empty())
    ctx.push_undo(move ? UndoAction::Move : UndoAction::Copy, records::to_json(UndoPairs{run.created}));

  uint64_t count = run.created.size() + run.kept.size() + run.replaced.size();
  std::vector<std::string> phrases;
  if (run.kept.size() == 1) {
    phrases.push_back(fill_placeholders(translate("", "{0} was copied, but its original couldn't be removed: {1}"),
                                        {core::path_leaf_name(run.kept[0].source), run.kept[0].reason}));
  } else if (run.kept.size() > 1) {
    phrases.push_back(
        fill_placeholders(translate("", "{0} were copied, but their originals couldn't be removed; {1}: {2}"),
                          {num(run.kept.size()), core::path_leaf_name(run.kept[0].source), run.kept[0].reason}));
  }
  if (!run.replaced.empty()) phrases.push_back(fill_placeholders(translate("", "{0} replaced"), {num(run.replaced.size())}));
  if (run.skipped) phrases.push_back(fill_placeholders(translate("", "{0} skipped"), {num(run.skipped)}));
  if (run.filtered) phrases.push_back(fill_placeholders(translate("", "{0} left out by the filter"), {num(run.filtered)}));
  if (not_allowed) phrases.push_back(fill_placeholders(translate("", "{0} not allowed"), {num(not_allowed)}));
  std::string suffix;
  if (!phrases.empty()) {
    suffix = " (";
    for (size_t i = 0; i < phrases.size(); ++i) suffix += (i ? ", " : "") + phrases[i];
    suffix += ")";
  }
  sorted_unique_paths(folders);

  if (stopped) {
    ctx.set_state(JobState::Aborted);
    return JobFailed{fill_placeholders(translate("", "Stopped after {0}{1}"), {items_text(count), suffix}),
                     std::move(folders)};
  }
  if (error) {
    ctx.set_state(JobState::Failed, *error);
    return JobFailed{*error, std::move(folders)};
  }
  ctx.set_state(JobState::Done);
  std::string text;
  if (count > 0)
    text = fill_placeholders(move ? translate("", "Moved {0}{1}") : translate("", "Copied {0}{1}"),
                             {items_text(count), suffix});
  else
    text = fill_placeholders(move ? translate("", "Nothing moved{0}") : translate("", "Nothing copied{0}"), {suffix});
  std::vector<std::string> select;
  auto in_dest = [&](const std::string& p) {
    auto parent = core::parent_path(p);
    if (parent && core::path_key(*parent) == dest_key) select.push_back(core::path_leaf_name(p));
  };
  for (const auto& pair : run.created) in_dest(pair.second);
  for (const auto& r : run.replaced) in_dest(r);
  for (const auto& k : run.kept) in_dest(k.destination);
  return JobDone{std::move(text), std::move(folders), std::move(select)};
}

}  // namespace orv::jobs
