// Synchronisation jobs: the copies and deletions of a compared pair of folders.
#include "jobs/kinds.h"

#include <algorithm>

#include "core/path.h"
#include "core/unicode.h"
#include "i18n/translate.h"
#include "jobs/copy.h"
#include "jobs/cut_off.h"
#include "jobs/item_steps.h"
#include "jobs/job_json.h"
#include "jobs/recycle.h"
#include "jobs/volume_flusher.h"
#include "store/ids.h"
#include "store/jobs.h"
#include "sys/entry_kinds.h"
#include "sys/files.h"
#include "sys/fs_file.h"
#include "sys/fs_list.h"
#include "sys/fs_walk.h"
#include "sys/held_tree.h"
#include "sys/item_settings.h"
#include "sys/trash.h"
#include "vfs/archive_create.h"
#include "vfs/archive_extract.h"
#include "vfs/archive_list.h"

namespace orv::jobs {
namespace {

using i18n::fill_placeholders;
using i18n::translate;

// The item at a path as a comparison describes it; none when nothing is there.
std::optional<SeenItem> item_now(std::string_view path) {
  auto d = sys::find_first_file(path);
  if (!d) return std::nullopt;
  return seen_item(*d);
}

// A copy of a folder onto the folder the comparison saw there: only the
// folder's own time and mode go (its contents are rows of their own).
bool is_folder_details(const CopyEntry& c, const std::optional<SeenItem>& source) {
  return source && source->is_folder && c.target_seen && c.target_seen->is_folder;
}

// A copy whose item and the one it replaces are of other kinds (a file or
// link against a folder): the one there goes to the Recycle Bin first.
bool is_kind_clash(const CopyEntry& c, const std::optional<SeenItem>& source) {
  return source && c.target_seen && source->is_folder != c.target_seen->is_folder;
}

// Gives the folder at `target` the own time and permission bits of the folder
// at `source`: the folder as `held` holds it, checked to stand where it was
// entered (one moved away or replaced by a link meanwhile gets nothing), or
// by its path where no tree holds it.
bool give_folder_details(sys::HeldTrees& held, const std::string& source, const std::string& target) {
  auto in = held.enter(target, /*make=*/false);
  if (in && !*in) return false;
  auto folder = sys::open_listing_folder(source);
  if (!folder) return false;
  auto facts = sys::open_folder_facts(*folder);
  if (!facts) return false;
  return in ? bool(sys::give_open_folder_mode_of(*folder, ***in, target, &*facts))
            : bool(sys::give_folder_mode_of(*folder, target, &*facts));
}

// The text of a copy not made because a folder on its way was moved or
// replaced (by a link) while the synchronisation ran.
constexpr std::string_view kSyncFolderReplaced =
    "a folder on its way was moved or replaced while the synchronisation ran, so it isn't copied there";

// The same for an item to delete, which stays where it is.
constexpr std::string_view kSyncFolderReplacedDeleting =
    "a folder on its way was moved or replaced while the synchronisation ran, so nothing is deleted there";

// The failure of a copy whose folder couldn't be reached through the held folders.
std::string held_folder_failure(const std::string& target, const sys::Error& e) {
  return target + ": " + (e.code == sys::ERROR_DIRECTORY ? std::string(kSyncFolderReplaced) : sys::io_error_text(e));
}

// A flusher for each file system the copies go to (see VolumeFlusher), each
// held by the nearest folder there is of a copy's folder, made before
// anything is written there.
std::vector<std::unique_ptr<VolumeFlusher>> hold_targets_to_flush(const std::vector<CopyEntry>& copies,
                                                                  const JobControl& control) {
  std::vector<std::string> folders;
  for (const auto& c : copies)
    if (auto parent = core::parent_path(c.target.text())) folders.push_back(std::move(*parent));
  std::sort(folders.begin(), folders.end());
  folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
  std::vector<uint64_t> devices;
  std::vector<std::unique_ptr<VolumeFlusher>> flushers;
  for (const auto& folder : folders) {
    std::optional<std::string> at = folder;
    while (at && !sys::path_exists(*at)) {
      auto up = core::parent_path(*at);
      at = up && *up != *at ? up : std::nullopt;
    }
    if (!at) continue;
    auto id = sys::item_identity(*at);
    if (!id || std::find(devices.begin(), devices.end(), id->device) != devices.end()) continue;
    if (auto flusher = hold_to_flush(*at, control)) {
      devices.push_back(id->device);
      flushers.push_back(std::move(flusher));
    }
  }
  return flushers;
}

}  // namespace

SeenItem seen_item(const sys::FindData& listed) {
  const bool folder = (listed.attributes & sys::FILE_ATTRIBUTE_DIRECTORY) &&
                      !(listed.attributes & sys::FILE_ATTRIBUTE_REPARSE_POINT);
  return {folder ? 0 : listed.size, listed.modified_ms, folder};
}

JobOutcome run_kind(JobContext& ctx, spec::Sync& s) {
  const std::vector<SyncOp>& ops = s.ops;
  const bool delete_first = s.delete_first;
  ctx.start_row(JobKind::Sync, records::to_json(SpecSync{ops.size()}), JobState::Counting);
  std::vector<CopyEntry> copies;
  std::vector<DeleteEntry> deletes;
  std::vector<std::string> sources, touched, clashing;
  std::vector<std::pair<std::string, std::string>> details;  // (source, target) folders
  for (const auto& op : ops) {
    if (const auto* c = std::get_if<CopyEntry>(&op)) {
      const std::optional<SeenItem> source = c->target_seen ? item_now(c->source.text()) : std::nullopt;
      touched.push_back(c->target.text());
      if (is_folder_details(*c, source)) {
        details.emplace_back(c->source.text(), c->target.text());
        continue;
      }
      if (is_kind_clash(*c, source)) clashing.push_back(c->target.text());
      copies.push_back(*c);
      sources.push_back(c->source.text());
    } else {
      deletes.push_back(std::get<DeleteEntry>(op));
      touched.push_back(deletes.back().path.text());
    }
  }
  auto [files, bytes] = sys::count_files(sources);
  ctx.set_totals(files, bytes, JobState::Running);
  ctx.send_progress();
  std::vector<std::string> folders = touched_folders(touched);
  // The folders written in keep the times they had: what the comparison
  // found equal stays so. Those of a folder row take the other side's.
  std::vector<std::pair<std::string, int64_t>> written_in;
  {
    std::vector<std::string> parents;
    for (const auto& t : touched)
      if (auto parent = core::parent_path(t)) parents.push_back(std::move(*parent));
    std::sort(parents.begin(), parents.end());
    parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
    for (auto& p : parents)
      if (auto info = sys::file_info(p, /*follow_links=*/false); info && info->is_dir)
        written_in.emplace_back(std::move(p), info->modified_ms);
  }
  // Those folders and the folder rows' targets are held from here on: no
  // time or mode is given through a link put in one's place meanwhile.
  sys::HeldTrees timed([&] {
    std::vector<std::string> held;
    for (const auto& [folder, ms] : written_in) held.push_back(folder);
    for (const auto& [source, target] : details) held.push_back(target);
    return held;
  }());

  CopyRun run(*ctx.control);
  // Each copy is named in the job's record before it is made, and each
  // deletion before any goes.
  // Names the store refused end the job: nothing more is copied or deleted.
  bool names_refused = false;
  // Each folder the job changes items in is named with who it is, with its first item.
  FoldersAhead folders_named;
  run.intend = [&ctx, &names_refused, &folders_named](std::vector<Intent> items) -> sys::Expected<void, std::string> {
    std::vector<UndoIntent> named;
    for (const Intent& i : items) {
      folders_named.add(i.destination, named);
      if (i.aside) folders_named.add(i.source, named);
      named.push_back({i.source, i.destination, i.aside ? "aside" : i.replace ? "replace" : ""});
    }
    if (auto written = ctx.name_ahead(named); !written) {
      names_refused = true;
      const Intent& first = items.front();
      return std::unexpected(names_refused_text(first.aside ? first.source : first.destination, written.error().text()));
    }
    return {};
  };
  {
    std::vector<std::string> doomed = clashing;
    for (const auto& d : deletes) doomed.push_back(d.path.text());
    if (auto written = ctx.name_ahead(recycle_intents(doomed, &folders_named)); !written)
      return ctx.names_refused(doomed.front(), written.error().text(), std::move(folders));
  }
  std::optional<std::string> failure;
  bool stopped = false;
  uint64_t left_alone = 0;  // changed since the comparison: not overwritten or deleted
  std::vector<shell::RecycledItem> recycled;
  // The folders copied into are held from here on: nothing is written
  // through a link put in one's place meanwhile.
  sys::HeldTrees targets([&] {
    std::vector<std::string> parents;
    for (const auto& c : copies)
      if (auto parent = core::parent_path(c.target.text())) parents.push_back(std::move(*parent));
    return parents;
  }());
  std::vector<std::unique_ptr<VolumeFlusher>> flushers = hold_targets_to_flush(copies, *ctx.control);
  auto copy_step = [&] {
    ProgressTicker ticker(ctx);
    ConflictHandler overwrite = [](std::string_view, std::string_view, const sys::OpenFolder*) -> CopyAction {
      return copy_action::Overwrite{};
    };
    std::optional<StandingAnswer> standing;
    for (const auto& c : copies) {
      std::string target = c.target.text();
      // A folder on its way moved or replaced meanwhile: what is there now is
      // no longer looked at through it.
      const sys::OpenFolder* in = nullptr;
      if (auto parent = core::parent_path(target))
        if (auto held = targets.enter(*parent)) {
          if (!*held) {
            failure = held_folder_failure(target, held->error());
            break;
          }
          in = **held;
        }
      // Something at the target that the comparison didn't see is the user's
      // to decide; the item there renamed out of the way goes by its name in
      // the held folder.
      const std::optional<SeenItem> now = item_now(c.target.text());
      const bool asked = now && now != c.target_seen;
      if (asked) {
        CopyAction action = ask_conflict(ctx, standing, c.source.text(), c.target.text(), in);
        if (std::holds_alternative<copy_action::Stop>(action)) {
          stopped = true;
          break;
        }
        if (std::holds_alternative<copy_action::Skip>(action)) {
          ++left_alone;
          continue;
        }
        if (auto* renamed = std::get_if<copy_action::NewName>(&action)) target = renamed->path;
      }
      const bool clash = now && !asked && std::find(clashing.begin(), clashing.end(), target) != clashing.end();
      CopyOutcome r;
      const std::optional<std::string> parent = core::parent_path(target);
      if (auto held = parent ? targets.enter(*parent) : std::nullopt) {
        if (!*held) {
          failure = held_folder_failure(target, held->error());
          break;
        }
        // The item of the other kind goes the way a deleted one goes, so
        // that an undo brings it back; the copy takes its name. Both in the
        // held folder.
        if (clash) {
          const int64_t when = store::now_ms();
          if (auto went = sys::move_to_trash_in(***held, core::path_leaf_name(target), target, when); !went) {
            failure = fill_placeholders(translate("", "Couldn't delete: {0}"), {went.error().message()});
            break;
          }
          recycled.push_back({target, when});
        }
        r = copy_item_into(run, c.source.text(), target, overwrite, ***held);
      } else {
        if (clash) {
          std::vector<shell::RecycledItem> went;
          recycle_and_record(ctx.owner_window, {target}, failure, went);
          recycled.insert(recycled.end(), went.begin(), went.end());
          if (failure) break;
        }
        if (parent) (void)sys::create_directories(*parent);
        r = copy_item(run, c.source.text(), target, overwrite);
      }
      if (std::holds_alternative<copy_outcome::Stopped>(r)) {
        stopped = true;
        break;
      }
      if (auto* f = std::get_if<copy_outcome::Failed>(&r)) {
        failure = f->text;
        break;
      }
    }
  };
  auto delete_step = [&] {
    // An item that changed since the comparison stays; one already gone is
    // left to the recycling, which reports it.
    std::vector<std::string> deletions;
    for (const auto& d : deletes) {
      if (auto now = item_now(d.path.text()); now && *now != d.seen) {
        ++left_alone;
        continue;
      }
      deletions.push_back(d.path.text());
    }
    // Every item must be there before any goes, as the recycling by path says.
    if (failure || deletions.empty()) return;
    if (!std::all_of(deletions.begin(), deletions.end(), [](const std::string& p) { return item_exists(p); })) {
      std::vector<shell::RecycledItem> went;
      recycle_and_record(ctx.owner_window, deletions, failure, went);
      recycled.insert(recycled.end(), went.begin(), went.end());
      return;
    }
    // Each goes from its folder held from here on: nothing is sent away
    // through a link put in one's place meanwhile.
    sys::HeldTrees doomed_in([&] {
      std::vector<std::string> parents;
      for (const auto& p : deletions)
        if (auto parent = core::parent_path(p)) parents.push_back(std::move(*parent));
      return parents;
    }());
    const int64_t when = store::now_ms();
    for (const auto& p : deletions) {
      const std::optional<std::string> parent = core::parent_path(p);
      auto held = parent ? doomed_in.enter(*parent, /*make=*/false) : std::nullopt;
      if (!held) {
        std::vector<shell::RecycledItem> went;
        recycle_and_record(ctx.owner_window, {p}, failure, went);
        recycled.insert(recycled.end(), went.begin(), went.end());
        if (failure) break;
        continue;
      }
      if (!*held) {
        failure = p + ": " +
                  (held->error().code == sys::ERROR_DIRECTORY ? std::string(kSyncFolderReplacedDeleting)
                                                              : sys::io_error_text(held->error()));
        break;
      }
      if (auto went = sys::move_to_trash_in(***held, core::path_leaf_name(p), p, when); !went) {
        failure = fill_placeholders(translate("", "Couldn't delete: {0}"), {went.error().message()});
        break;
      }
      recycled.push_back({p, when});
    }
  };
  if (delete_first) {
    delete_step();
    if (!failure) copy_step();
  } else {
    copy_step();
    if (!stopped && !names_refused) delete_step();
  }
  // Folder times last, once everything is written in them.
  uint64_t given = 0;
  for (const auto& [source, target] : details)
    if (auto now = item_now(target); now && now->is_folder && give_folder_details(timed, source, target)) ++given;
  for (auto it = written_in.rbegin(); it != written_in.rend(); ++it) {
    const bool detailed = std::any_of(details.begin(), details.end(), [&](const auto& d) { return d.second == it->first; });
    if (detailed) continue;
    auto in = timed.enter(it->first, /*make=*/false);
    if (!in)
      (void)sys::set_file_times(it->first, std::nullopt, it->second);
    else if (*in)
      (void)sys::set_open_folder_mode_and_time(***in, it->first, std::nullopt, it->second);
  }
  // What the job wrote is on disk before it ends: the first refusal fails it.
  for (auto& flusher : flushers)
    if (auto refused = finish_flush(flusher.get()); refused && !failure && !stopped) failure = std::move(refused);
  ctx.send_progress();

  std::vector<store::FileLogEntry> rows;
  for (const auto& [from, to] : run.created) rows.push_back({ctx.id, "sync", from, to, "ok", std::nullopt});
  std::vector<std::string> replaced;
  for (const auto& r : run.replaced) {
    rows.push_back({ctx.id, "sync", r.second, std::nullopt, "ok", "replaced"});
    replaced.push_back(r.second);
  }
  for (const auto& r : recycled) rows.push_back({ctx.id, "sync", r.former_path, std::nullopt, "ok", "recycled"});
  // Older undo records that made or moved a replaced item leave it alone.
  if (!replaced.empty()) (void)store::store_mark_undo_changed(ctx.store, ctx.id, replaced);
  if (!run.created.empty() || !recycled.empty()) {
    std::optional<std::vector<std::string>> named;
    if (!replaced.empty()) named = replaced;
    ctx.push_undo(UndoAction::Sync,
                  records::to_json(UndoSync{run.created, recycled, read_made_items(run.created), std::move(named)}),
                  std::move(rows));
    if (!replaced.empty()) ctx.undo_note = replaced_undo_note(false, replaced.size());
  } else if (!replaced.empty()) {
    // Nothing to take back, but it replaced items: it stays listed as a job that can't be undone.
    std::string items = records::to_json(UndoSync{{}, {}, std::nullopt, replaced});
    ctx.write([store = ctx.store, id = ctx.id, record = ctx.record, rows = std::move(rows), items = std::move(items)] {
      if (!rows.empty()) (void)store::store_add_file_log_rows(store, rows);
      if (record->entry && !record->ended) {
        record->ended = true;
        (void)store::store_close_undo_final(store, record->entry, items);
      } else {
        (void)store::store_push_final_undo_record(store, id, undo_action_text(UndoAction::Sync), items);
      }
    });
  } else if (!rows.empty()) {
    (void)store::store_add_file_log_rows(ctx.store, rows);
  }

  std::vector<std::string> parts;
  if (!run.created.empty()) parts.push_back(fill_placeholders(translate("", "copied {0}"), {items_text(run.created.size())}));
  if (!run.replaced.empty())
    parts.push_back(fill_placeholders(translate("", "replaced {0}"), {items_text(run.replaced.size())}));
  if (!recycled.empty()) parts.push_back(fill_placeholders(translate("", "deleted {0}"), {items_text(recycled.size())}));
  if (given)
    parts.push_back(fill_placeholders(translate("", "updated the times and permissions of {0}"), {items_text(given)}));
  if (!run.denied.empty())
    parts.push_back(fill_placeholders(translate("", "{0} not allowed"), {std::to_string(run.denied.size())}));
  if (left_alone)
    parts.push_back(fill_placeholders(translate("", "left {0} that changed since the comparison"), {items_text(left_alone)}));
  std::string summary;
  for (size_t i = 0; i < parts.size(); ++i) summary += (i ? ", " : "") + parts[i];
  if (summary.empty()) {
    summary = translate("", "Nothing to do");
  } else {
    size_t pos = 0;
    char32_t first = core::utf8_next(summary, pos);
    std::string head;
    core::utf8_append(head, first);
    summary = core::to_upper_full(head) + summary.substr(pos);
  }
  if (stopped) {
    ctx.set_state(JobState::Aborted);
    return JobFailed{fill_placeholders(translate("", "Stopped. {0}"), {summary}), std::move(folders)};
  }
  if (failure) {
    ctx.set_state(JobState::Failed, *failure);
    // The failure's own full stop ends its sentence; the summary follows it.
    std::string text = *failure;
    while (text.ends_with('.')) text.pop_back();
    return JobFailed{text + ". " + summary, std::move(folders)};
  }
  ctx.set_state(JobState::Done);
  return JobDone{fill_placeholders(translate("", "Synchronized: {0}"), {summary}), std::move(folders), {}};
}

}  // namespace orv::jobs
