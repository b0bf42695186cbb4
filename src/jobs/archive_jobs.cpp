#include "jobs/archive_jobs.h"

#include "core/path.h"
#include "core/unicode.h"
#include "i18n/translate.h"
#include "jobs/copy.h"
#include "jobs/item_steps.h"
#include "jobs/job_json.h"
#include "jobs/recycle.h"
#include "store/jobs.h"
#include "sys/files.h"
#include "sys/fs_file.h"
#include "sys/fs_jobs.h"
#include "sys/fs_list.h"
#include "vfs/archive_create.h"
#include "vfs/archive_extract.h"
#include "vfs/archive_list.h"

namespace orv::jobs {
namespace {

using i18n::fill_placeholders;
using i18n::translate;

std::string files_text(uint64_t n) {
  auto c = static_cast<int64_t>(n);
  return fill_placeholders(i18n::translate_plural("", "{n} file", "{n} files", c), {}, c);
}

// Inner paths compare with either separator and without regard to ASCII case.
std::string inner_key(std::string_view p) {
  std::string k = core::to_lower_ascii(p);
  for (auto& c : k)
    if (c == '/') c = '\\';
  while (!k.empty() && k.back() == '\\') k.pop_back();
  return k;
}

// The last step of an inner path, whichever separator it uses.
std::string inner_leaf(std::string_view p) {
  while (!p.empty() && (p.back() == '/' || p.back() == '\\')) p.remove_suffix(1);
  size_t cut = p.find_last_of("/\\");
  return std::string(cut == std::string_view::npos ? p : p.substr(cut + 1));
}

// The item at a path as a comparison describes it; none when nothing is there.
std::optional<SeenItem> item_now(std::string_view path) {
  auto d = sys::find_first_file(path);
  if (!d) return std::nullopt;
  return seen_item(*d);
}

bool chosen(const std::string& path, const std::vector<std::string>& keys) {
  if (keys.empty()) return true;
  std::string k = inner_key(path);
  for (const auto& c : keys)
    if (k == c || (k.size() > c.size() && k.starts_with(c) && k[c.size()] == '\\')) return true;
  return false;
}

}  // namespace

SeenItem seen_item(const sys::FindData& listed) {
  const bool folder = (listed.attributes & sys::FILE_ATTRIBUTE_DIRECTORY) &&
                      !(listed.attributes & sys::FILE_ATTRIBUTE_REPARSE_POINT);
  return {folder ? 0 : listed.size, listed.modified_ms, folder};
}

JobOutcome run_archive(JobContext& ctx, const spec::Archive& s) {
  bool has_password = s.password && !s.password->empty();
  ctx.insert_row(JobKind::Archive, records::to_json(SpecArchive{s.sources, s.dest, s.format, has_password}));
  ctx.set_state(JobState::Counting);
  auto [files, bytes] = sys::count_files(s.sources);
  ctx.set_totals(files, bytes);
  ctx.set_state(JobState::Running);
  ctx.send_progress();
  std::vector<std::string> folders;
  if (auto parent = core::parent_path(s.dest)) folders.push_back(*parent);

  bool refused = false;  // the job said stop: the archive maker ends without making it
  auto made = vfs::create_archive(s.sources, s.dest, s.format, s.level, s.password ? &*s.password : nullptr,
                                  [&](std::string_view name, uint64_t size) {
                                    const bool go_on = ctx.item_done(name, size);
                                    refused = refused || !go_on;
                                    return go_on;
                                  });
  ctx.send_progress();
  std::string leaf = core::path_leaf_name(s.dest);
  if (made) {
    ctx.log("zip", s.dest, std::nullopt, "ok");
    ctx.push_undo(UndoAction::Zip, records::to_json(UndoPaths{{s.dest}}));
    ctx.set_state(JobState::Done);
    return JobDone{fill_placeholders(translate("", "Made {0} with {1}"), {leaf, files_text(*made)}), std::move(folders),
                   {leaf}};
  }
  if (ctx.control->stopped() || refused) {
    ctx.set_state(JobState::Aborted);
    return JobFailed{translate("", "Stopped; the unfinished archive was removed"), std::move(folders)};
  }
  ctx.set_state(JobState::Failed, made.error());
  return JobFailed{fill_placeholders(translate("", "Couldn't make {0}: {1}"), {leaf, made.error()}), std::move(folders)};
}

JobOutcome run_sync(JobContext& ctx, const std::vector<SyncOp>& ops, bool delete_first) {
  ctx.insert_row(JobKind::Sync, records::to_json(SpecSync{ops.size()}));
  ctx.set_state(JobState::Counting);
  std::vector<CopyEntry> copies;
  std::vector<DeleteEntry> deletes;
  std::vector<std::string> sources, touched;
  for (const auto& op : ops) {
    if (const auto* c = std::get_if<CopyEntry>(&op)) {
      copies.push_back(*c);
      sources.push_back(c->source);
      touched.push_back(c->target);
    } else {
      deletes.push_back(std::get<DeleteEntry>(op));
      touched.push_back(deletes.back().path);
    }
  }
  auto [files, bytes] = sys::count_files(sources);
  ctx.set_totals(files, bytes);
  ctx.set_state(JobState::Running);
  ctx.send_progress();
  std::vector<std::string> folders = touched_folders(touched);

  CopyRun run(*ctx.control);
  std::optional<std::string> failure;
  bool stopped = false;
  uint64_t left_alone = 0;  // changed since the comparison: not overwritten or deleted
  std::vector<shell::RecycledItem> recycled;
  auto copy_step = [&] {
    ProgressTicker ticker(ctx);
    ConflictHandler overwrite = [](std::string_view, std::string_view) -> CopyAction { return copy_action::Overwrite{}; };
    std::optional<StandingAnswer> standing;
    for (const auto& c : copies) {
      std::string target = c.target;
      // Something at the target that the comparison didn't see is the user's to decide.
      if (auto now = item_now(c.target); now && now != c.target_seen) {
        CopyAction action = ask_conflict(ctx, standing, c.source, c.target);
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
      if (auto parent = core::parent_path(target)) (void)sys::create_directories(*parent);
      CopyOutcome r = copy_item(run, c.source, target, overwrite);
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
      if (auto now = item_now(d.path); now && *now != d.seen) {
        ++left_alone;
        continue;
      }
      deletions.push_back(d.path);
    }
    recycle_and_record(ctx.owner_window, deletions, failure, recycled);
  };
  if (delete_first) {
    delete_step();
    if (!failure) copy_step();
  } else {
    copy_step();
    if (!stopped) delete_step();
  }
  ctx.send_progress();

  std::vector<store::FileLogEntry> rows;
  for (const auto& [from, to] : run.created) rows.push_back({ctx.id, "sync", from, to, "ok", std::nullopt});
  for (const auto& r : run.replaced) rows.push_back({ctx.id, "sync", r, std::nullopt, "ok", "replaced"});
  for (const auto& r : recycled) rows.push_back({ctx.id, "sync", r.former_path, std::nullopt, "ok", "recycled"});
  if (!rows.empty()) (void)store::store_add_file_log_rows(ctx.store, rows);
  if (!run.created.empty() || !recycled.empty())
    ctx.push_undo(UndoAction::Sync, records::to_json(UndoSync{run.created, recycled}));

  std::vector<std::string> parts;
  if (!run.created.empty()) parts.push_back(fill_placeholders(translate("", "copied {0}"), {items_text(run.created.size())}));
  if (!run.replaced.empty())
    parts.push_back(fill_placeholders(translate("", "replaced {0}"), {items_text(run.replaced.size())}));
  if (!recycled.empty()) parts.push_back(fill_placeholders(translate("", "deleted {0}"), {items_text(recycled.size())}));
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
    return JobFailed{*failure + ". " + summary, std::move(folders)};
  }
  ctx.set_state(JobState::Done);
  return JobDone{fill_placeholders(translate("", "Synchronized: {0}"), {summary}), std::move(folders), {}};
}

JobOutcome run_extract(JobContext& ctx, const std::string& archive, const std::vector<std::string>& items,
                       const std::string& dest) {
  ctx.insert_row(JobKind::Extract, records::to_json(SpecExtract{archive, items, dest}));
  ctx.set_state(JobState::Running);
  if (auto entries = vfs::list_archive(archive)) {
    std::vector<std::string> keys;
    for (const auto& i : items) keys.push_back(inner_key(i));
    uint64_t files = 0, bytes = 0;
    for (const auto& e : *entries)
      if (!e.is_dir && chosen(e.path, keys)) {
        ++files;
        bytes += e.size;
      }
    ctx.set_totals(files, bytes);
  }
  ctx.send_progress();

  std::vector<std::string> folders{dest};
  bool made_dest = false;
  if (!sys::path_exists(dest)) {
    if (auto parent = core::parent_path(dest)) folders.push_back(*parent);
    if (auto made = sys::create_directories(dest); !made) {
      std::string text = made.error().message();
      ctx.set_state(JobState::Failed, text);
      return JobFailed{fill_placeholders(translate("", "Couldn't make {0}: {1}"), {core::path_leaf_name(dest), text}),
                       std::move(folders)};
    }
    made_dest = true;
  }
  auto result = vfs::extract_archive_items(archive, items, dest,
                                           [&](std::string_view name, uint64_t size) { return ctx.item_done(name, size); });
  ctx.send_progress();
  if (!result) {
    if (made_dest) (void)sys::remove_directory(dest);
    if (vfs::is_password_error(result.error())) vfs::forget_archive_password(archive);
    ctx.set_state(JobState::Failed, result.error());
    return JobFailed{
        fill_placeholders(translate("", "Couldn't open {0}: {1}"), {core::path_leaf_name(archive), result.error()}),
        std::move(folders)};
  }
  // What the job made and is there now (a name it planned but couldn't write
  // is none of it), with what each item is, for undo to check.
  std::vector<std::string> made_items;
  std::vector<MadeItem> made;
  for (const auto& m : made_dest ? std::vector<std::string>{dest} : result->top_targets) {
    auto info = sys::file_info(m, /*follow_links=*/false);
    if (!info) continue;
    made_items.push_back(m);
    made.push_back({m, info->device, info->inode, info->is_dir ? 0 : info->size, info->is_dir ? 0 : info->modified_ms,
                    info->is_dir});
  }
  std::vector<store::FileLogEntry> rows;
  for (const auto& m : made_items) rows.push_back({ctx.id, "extract", archive, m, "ok", std::nullopt});
  for (const auto& f : result->failures) rows.push_back({ctx.id, "extract", f.path, std::nullopt, "failed", f.message});
  if (!rows.empty()) (void)store::store_add_file_log_rows(ctx.store, rows);
  if (!made_items.empty()) ctx.push_undo(UndoAction::Extract, records::to_json(UndoPaths{made_items, made}));

  if (result->stopped) {
    ctx.set_state(JobState::Aborted);
    return JobFailed{fill_placeholders(translate("", "Stopped after {0}"), {files_text(result->extracted)}),
                     std::move(folders)};
  }
  if (!result->failures.empty()) {
    const auto& first = result->failures.front();
    ctx.set_state(JobState::Failed, first.message);
    std::string lead = result->extracted
                           ? fill_placeholders(translate("", "Extracted {0}; "), {files_text(result->extracted)})
                           : std::string();
    return JobFailed{fill_placeholders(translate("", "{0}{1} couldn't be ({2}: {3})"),
                                       {lead, std::to_string(result->failures.size()),
                                        inner_leaf(first.path), first.message}),
                     std::move(folders)};
  }
  ctx.set_state(JobState::Done);
  std::vector<std::string> select;
  for (const auto& m : made_items) select.push_back(core::path_leaf_name(m));
  return JobDone{fill_placeholders(translate("", "Extracted {0} from {1}"),
                                   {files_text(result->extracted), core::path_leaf_name(archive)}),
                 std::move(folders), std::move(select)};
}

}  // namespace orv::jobs
