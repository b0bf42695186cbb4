// Picture conversion jobs: each picture written in another format beside or
// into a folder under a free name.
#include "jobs/kinds.h"

#include <algorithm>
#include <unordered_set>

#include "core/location.h"
#include "core/path.h"
#include "core/rename_codes.h"
#include "i18n/translate.h"
#include "jobs/item_steps.h"
#include "jobs/job_json.h"
#include "jobs/metadata_stream.h"
#include "jobs/volume_flusher.h"
#include "shell/pictures.h"
#include "store/ids.h"
#include "sys/file_copy.h"
#include "sys/files.h"
#include "sys/host_names.h"
#include "sys/fs_file.h"
#include "sys/fs_walk.h"
#include "sys/held_tree.h"
#include "sys/utf16.h"
#include "vfs/free_name.h"

namespace orv::jobs {
namespace {

using i18n::fill_placeholders;
using i18n::translate;

std::string pictures_text(uint64_t n) {
  auto c = static_cast<int64_t>(n);
  return fill_placeholders(i18n::translate_plural("", "{n} picture", "{n} pictures", c), {}, c);
}

// Why a picture isn't written: the folder was moved or replaced (by a link)
// while the pictures were converted.
constexpr std::string_view kPictureFolderReplaced =
    "the folder was moved or replaced while the pictures were converted, so it isn't written there";

}  // namespace

JobOutcome run_kind(JobContext& ctx, spec::ConvertPictures& s) {
  const std::vector<std::string> sources = texts_of(s.sources);
  const std::string& dest = s.dest.text();
  const records::ConvertOptions& options = s.options;
  ctx.start_row(JobKind::ConvertPictures, records::to_json(SpecCopy{s.sources, s.dest}), sources.size(), 0, JobState::Running);
  static constexpr const char* kExt[] = {"jpg", "png", "bmp", "tif"};
  const char* ext = kExt[std::min<size_t>(static_cast<size_t>(options.format), 3)];
  shell::ConvertOptions co{static_cast<shell::PictureFormat>(options.format), options.quality, options.max_width,
                           options.max_height, options.rotate};

  std::vector<std::string> written;
  std::vector<MadeItem> recorded_made;  // the pictures' identities the record holds already
  std::vector<std::pair<std::string, std::string>> failures;
  bool stopped = false;
  std::optional<std::pair<std::string, std::string>> refused;  // the picture the store didn't name, and its text
  // The folder is held open for the whole job: every picture is written in
  // it by name, never in a folder put in its place meanwhile.
  auto held = sys::HeldTree::open(dest);
  // Held before anything is written there (see VolumeFlusher).
  std::unique_ptr<VolumeFlusher> flusher = hold_to_flush(dest, *ctx.control);
  for (const auto& source : sources) {
    if (ctx.control->stopped()) {
      stopped = true;
      break;
    }
    std::string leaf = core::path_leaf_name(source);
    ctx.control->set_current(leaf);
    std::string wanted = std::string(core::split_name_ext(leaf, /*is_folder=*/false).first) + "." + ext;
    // Written under a hidden name first, then given a free name without
    // replacing anything that took the name meanwhile; each named in the
    // job's record before it is made.
    std::string temp = core::join_path(dest, sys::temp_name_beside(wanted, "convert"));
    if (auto named = ctx.name_ahead({UndoIntent{temp, "", "convert"}}); !named) {
      refused.emplace(source, named.error().text());
      break;
    }
    const std::string temp_name = core::path_leaf_name(temp);
    const sys::OpenFolder* in = nullptr;
    std::optional<std::string> out;
    std::optional<sys::Error> error;
    if (held) {
      if (held->root_in_place())
        in = held->enter(held->root(), false).value();
      else
        error = sys::Error{sys::ERROR_DIRECTORY, dest, std::string(kPictureFolderReplaced)};
    }
    auto converted = error   ? sys::Result<std::pair<uint32_t, uint32_t>>(std::unexpected(*error))
                     : in    ? shell::convert_picture_in(source, *in, temp_name, temp, co)
                             : shell::convert_picture(source, temp, co);
    if (!converted) {
      error = converted.error();
    } else {
      for (int attempt = 0; attempt < 100 && !out; ++attempt) {
        auto name = vfs::free_name_in_folder(dest, wanted, false);
        if (!name) {
          error = name.error();
          break;
        }
        std::string path = core::join_path(dest, *name);
        if (auto named = ctx.name_ahead({UndoIntent{temp, path, "convert"}}); !named) {
          refused.emplace(source, named.error().text());
          break;
        }
        // What the picture is under that name, in the record before it takes
        // it (all but its change time, which the rename moves): a job cut off
        // before the full identity below is written still tells its picture
        // from one changed since.
        if (auto ahead = read_made_item(temp)) {
          ahead->path = path;
          ahead->changed.reset();
          (void)ctx.name_ahead_json(records::to_json(std::vector<MadeItem>{*ahead}), "made");
        }
        auto moved = in ? sys::move_file_between(sys::ItemIn{*in, temp_name, temp}, *in, *name, false)
                        : sys::move_file(temp, path, /*replace_existing=*/false);
        if (moved) out = path;
        else if (moved.error().code != sys::ERROR_ALREADY_EXISTS) {
          error = moved.error();
          break;
        }
      }
      if (!out) (void)(in ? sys::delete_file_at(sys::ItemIn{*in, temp_name, temp}) : sys::delete_file(temp));
    }
    // Left alone with those after it.
    if (refused) break;
    if (out) {
      // What the picture is as the job leaves it, in its record at once: the
      // next start holds a job cut off later to it, not to what it finds then.
      if (auto item = read_made_item(*out)) {
        auto recorded = ctx.name_ahead_json(records::to_json(std::vector<MadeItem>{*item}), "made");
        if (recorded && ctx.record->entry) recorded_made.push_back(std::move(*item));
      }
      ctx.log("convert", source, *out, "ok");
      written.push_back(*out);
    } else {
      std::string text = error ? error->message() : sys::system_message(sys::ERROR_FILE_EXISTS);
      ctx.log("convert", source, std::nullopt, "failed", text);
      failures.emplace_back(source, text);
    }
    ++ctx.control->files_done;
    ctx.send_progress();
  }
  // What the job wrote is on disk before it ends.
  const std::optional<std::string> not_kept = finish_flush(flusher.get());
  if (!written.empty()) {
    // What each picture is, so that its undo takes it only while it still is:
    // as recorded when it was made, else as it is now.
    std::unordered_set<std::string> recorded;
    for (const auto& m : recorded_made) recorded.insert(core::path_key(m.path));
    std::vector<MadeItem> made;
    for (const auto& w : written)
      if (!recorded.contains(core::path_key(w)))
        if (auto item = read_made_item(w)) made.push_back(std::move(*item));
    std::optional<std::vector<MadeItem>> rest;
    if (!made.empty() || recorded_made.empty()) rest = std::move(made);
    ctx.push_undo(UndoAction::Convert, records::to_json(UndoPaths{written, std::move(rest)}));
  }
  std::vector<std::string> select;
  for (const auto& w : written) select.push_back(core::path_leaf_name(w));
  std::vector<std::string> folders{dest};
  if (refused) return ctx.names_refused(refused->first, refused->second, std::move(folders));
  if (!failures.empty()) {
    // Each failure has its row already; the ending counts what was written
    // and names the first picture that wasn't.
    ctx.control->files_done = written.size();
    const auto& [failing, why] = failures.front();
    std::string failure =
        fill_placeholders(translate("", "Couldn't convert {0}: {1}"), {core::without_password(failing), why});
    if (failures.size() > 1)
      failure = then_sentence(failure, fill_placeholders(i18n::translate_plural("", "{n} picture wasn't converted.",
                                                                "{n} pictures weren't converted.",
                                                                int64_t(failures.size())),
                                         {}, int64_t(failures.size())));
    return ctx.failed_part_way(written.size(),
                               fill_placeholders(translate("", "Converted {0}"), {pictures_text(written.size())}),
                               failure, {"convert", {}, std::nullopt, why}, std::move(folders));
  }
  if (stopped) {
    ctx.set_state(JobState::Aborted);
    return JobFailed{fill_placeholders(translate("", "Stopped after {0}"), {pictures_text(written.size())}),
                     std::move(folders)};
  }
  std::string done = fill_placeholders(translate("", "Converted {0}"), {pictures_text(written.size())});
  if (not_kept) {
    // The pictures stay; the disk refused to keep them.
    std::string text = done + ". " + *not_kept;
    ctx.set_state(JobState::Failed, text);
    return JobFailed{std::move(text), std::move(folders)};
  }
  ctx.set_state(JobState::Done);
  return JobDone{std::move(done), std::move(folders), std::move(select)};
}

}  // namespace orv::jobs
