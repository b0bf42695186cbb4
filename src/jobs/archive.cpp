// Archive jobs: the chosen items packed into a new archive.
#include "jobs/kinds.h"

#include "core/path.h"
#include "core/unicode.h"
#include "i18n/translate.h"
#include "jobs/copy.h"
#include "jobs/events.h"
#include "jobs/item_steps.h"
#include "jobs/job_json.h"
#include "jobs/recycle.h"
#include "jobs/volume_flusher.h"
#include "store/jobs.h"
#include "sys/entry_kinds.h"
#include "sys/file_copy.h"
#include "sys/files.h"
#include "sys/fs_file.h"
#include "sys/fs_list.h"
#include "sys/fs_walk.h"
#include "sys/held_tree.h"
#include "sys/host_names.h"
#include "vfs/archive_create.h"
#include "vfs/archive_extract.h"
#include "vfs/archive_list.h"

namespace orv::jobs {

using i18n::fill_placeholders;
using i18n::translate;

namespace {

// Why an archive isn't named: its folder was moved or replaced (by a link)
// while it was made.
constexpr std::string_view kArchiveFolderReplaced =
    "the folder was moved or replaced while the archive was made, so it isn't left there";

}  // namespace

JobOutcome run_kind(JobContext& ctx, spec::Archive& s) {
  const std::vector<std::string> sources = texts_of(s.sources);
  const std::string& dest = s.dest.text();
  bool has_password = s.password && !s.password->empty();
  ctx.start_row(JobKind::Archive, records::to_json(SpecArchive{sources, dest, s.format, has_password}), JobState::Counting);
  auto [files, bytes] = sys::count_files(sources);
  ctx.set_totals(files, bytes, JobState::Running);
  ctx.send_progress();
  std::vector<std::string> folders;
  if (auto parent = core::parent_path(dest)) folders.push_back(*parent);

  // The archive is written under a hidden name beside its own, named in the
  // job's record first, and takes its name only when whole: a job cut off
  // leaves no broken archive under the name (the next start removes the
  // hidden one).
  std::string leaf = core::path_leaf_name(dest);
  const std::string temp =
      core::join_path(core::parent_path(dest).value_or(""), sys::temp_name_beside(leaf, "zip"));
  if (auto written = ctx.name_ahead({UndoIntent{temp, dest, "zip"}}); !written)
    return ctx.names_refused(dest, written.error().text(), std::move(folders));
  bool refused = false;  // the job said stop: the archive maker ends without making it
  const vfs::OnFile on_file = [&](std::string_view name, uint64_t size) {
    const bool go_on = ctx.item_done(name, size);
    refused = refused || !go_on;
    return go_on;
  };
  // The folder is held open for the whole job: the archive is written and
  // named in it by name, never in a folder put in its place meanwhile.
  const std::string temp_leaf = core::path_leaf_name(temp);
  auto held = folders.empty() ? sys::Result<sys::HeldTree>(std::unexpected(sys::Error{}))
                              : sys::HeldTree::open(folders.front());
  const sys::OpenFolder* in = held ? held->enter(held->root(), false).value() : nullptr;
  // Held before anything is written there (see VolumeFlusher).
  std::unique_ptr<VolumeFlusher> flusher = folders.empty() ? nullptr : hold_to_flush(folders.front(), *ctx.control);
  const std::string* password = s.password ? &*s.password : nullptr;
  auto made = in ? vfs::create_archive_in(sources, *in, temp_leaf, temp, s.format, s.level, password, on_file)
                 : vfs::create_archive(sources, temp, s.format, s.level, password, on_file);
  ctx.send_progress();
  if (made && in && !held->root_in_place()) {
    (void)sys::delete_file_at(sys::ItemIn{*in, temp_leaf, temp});
    made = std::unexpected(std::string(kArchiveFolderReplaced));
  }
  if (made) {
    // Never over an item that came under the name meanwhile.
    auto named = in ? sys::move_file_between(sys::ItemIn{*in, temp_leaf, temp}, *in, leaf, false)
                    : sys::move_file(temp, dest, /*replace_existing=*/false);
    if (!named) {
      (void)(in ? sys::delete_file_at(sys::ItemIn{*in, temp_leaf, temp}) : sys::delete_file(temp));
      made = std::unexpected(sys::io_error_text(named.error()));
    }
  }
  // The archive is on disk before the job ends.
  const std::optional<std::string> not_kept = finish_flush(flusher.get());
  if (made) {
    for (const auto& skipped : made->skipped) ctx.log("zip", skipped.source, dest, "failed", skipped.message);
    // What the new archive is, so that its undo takes it only while it still is.
    std::optional<std::vector<MadeItem>> identity;
    if (auto item = read_made_item(dest)) identity = std::vector<MadeItem>{std::move(*item)};
    ctx.push_undo(UndoAction::Zip, records::to_json(UndoPaths{{dest}, std::move(identity)}),
                  {{ctx.id, "zip", dest, std::nullopt, "ok", std::nullopt}});
    if (not_kept) {
      // The archive stays; the disk refused to keep it.
      std::string text =
          fill_placeholders(translate("", "Made {0} with {1}"), {leaf, files_text(made->files)}) + ". " + *not_kept;
      ctx.set_state(JobState::Failed, text);
      return JobFailed{std::move(text), std::move(folders)};
    }
    if (!made->skipped.empty()) {
      // The archive is made and holds the rest: done, with a warning that
      // names what couldn't be read.
      const auto& first = made->skipped.front();
      ctx.warning = true;
      ctx.set_state(JobState::Done);
      return JobDone{fill_placeholders(translate("", "Made {0} with {1}; {2} couldn't be read ({3})"),
                                       {leaf, files_text(made->files), std::to_string(made->skipped.size()),
                                        first.message}),
                     std::move(folders), {leaf}};
    }
    ctx.set_state(JobState::Done);
    return JobDone{fill_placeholders(translate("", "Made {0} with {1}"), {leaf, files_text(made->files)}),
                   std::move(folders), {leaf}};
  }
  if (ctx.control->stopped() || refused) {
    ctx.set_state(JobState::Aborted);
    return JobFailed{translate("", "Stopped; the unfinished archive was removed"), std::move(folders)};
  }
  ctx.set_state(JobState::Failed, made.error());
  return JobFailed{fill_placeholders(translate("", "Couldn't make {0}: {1}"), {leaf, made.error()}), std::move(folders)};
}

}  // namespace orv::jobs
