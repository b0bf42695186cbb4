// Details jobs: properties and own values written to items one by one.
#include "jobs/kinds.h"

#include <algorithm>

#include "core/name.h"
#include "core/path.h"
#include "core/rename_codes.h"
#include "i18n/translate.h"
#include "jobs/item_steps.h"
#include "jobs/job_json.h"
#include "jobs/metadata_stream.h"
#include "shell/pictures.h"
#include "store/ids.h"
#include "sys/files.h"
#include "sys/fs_file.h"
#include "sys/held_tree.h"
#include "sys/utf16.h"

namespace orv::jobs {

using i18n::fill_placeholders;
using i18n::translate;

namespace {

// The copies of files larger than this count in the job's bytes as they are
// made; smaller ones take no time worth showing.
constexpr uint64_t kCountedCopy = uint64_t(4) << 20;

}  // namespace

JobOutcome run_kind(JobContext& ctx, spec::Details& s) {
  const std::vector<std::string> paths = texts_of(s.paths);
  const std::vector<shell::PropertyEdit>& changes = s.changes;
  std::vector<DetailPair> pairs;
  for (const auto& c : changes) pairs.emplace_back(c.name, c.value);
  ctx.start_row(JobKind::Details, records::to_json(SpecMetadata{paths, pairs}), paths.size(), 0, JobState::Running);

  UndoMetadata undo;
  std::vector<std::pair<std::string, std::string>> failures;
  uint64_t processed = 0;
  // The files' folders are held from the start: nothing is written through
  // a link put in one's place meanwhile.
  sys::HeldTrees held([&] {
    std::vector<std::string> parents;
    for (const auto& p : paths)
      if (auto parent = core::parent_path(p); parent && (parents.empty() || parents.back() != *parent))
        parents.push_back(std::move(*parent));
    return parents;
  }());
  JobControl& control = *ctx.control;
  for (const auto& path : paths) {
    if (control.stopped()) break;
    const std::string name = core::path_leaf_name(path);
    control.set_current(name);
    // A picture or audio file is changed through a copy of it: a large one's
    // bytes count in the job's as they are copied, and a stop ends the copy.
    const uint64_t base = control.bytes_done.load();
    uint64_t counted = 0;  // the file's size, once counted in the job's bytes
    bool stopped_copy = false;
    const shell::EditProgressFn progress = [&](uint64_t copied, uint64_t size) {
      if (counted == 0 && size > kCountedCopy) {
        counted = size;
        ctx.set_totals(ctx.files_total, ctx.bytes_total + size);
      }
      if (counted) {
        control.bytes_done.store(base + std::min(copied, counted));
        ctx.send_progress();
      }
      if (control.paused()) control.wait_while_paused();
      stopped_copy = control.stopped();
      return !stopped_copy;
    };
    const std::optional<std::string> parent = core::parent_path(path);
    auto in = parent ? held.enter(*parent, /*make=*/false) : std::nullopt;
    // One whose folder can't be entered otherwise (it's gone) fails by its path as before.
    sys::Expected<SavedDetails, std::string> saved;
    if (in && !*in && in->error().code == sys::ERROR_DIRECTORY) {
      saved = std::unexpected(folder_replaced_writing_text());
    } else if (in && *in) {
      const sys::ItemIn item{***in, name, path};
      saved = save_item_details(path, pairs, &item, progress);
    } else {
      saved = save_item_details(path, pairs, nullptr, progress);
    }
    control.bytes_done.store(base + counted);
    // Stopped while the file was copied: it stays as it was, and counts as neither done nor failed.
    if (!saved && stopped_copy) break;
    ++processed;
    if (!saved) {
      ctx.log("metadata", path, std::nullopt, "failed", saved.error());
      failures.emplace_back(path, saved.error());
    } else {
      std::optional<std::string> stream;
      if (saved->stream_before) stream = sys::utf16_to_utf8_lossy(sys::utf8_to_utf16(*saved->stream_before));
      undo.files.push_back({path, std::move(saved->before), std::move(stream)});
      if (!saved->not_kept.empty()) {
        std::string names;
        for (const auto& n : saved->not_kept) names += (names.empty() ? "" : " or ") + n;
        failures.emplace_back(path, fill_placeholders(translate("", "it can't keep {0}"), {names}));
      }
      ctx.log("metadata", path, std::nullopt, "ok");
    }
    ++control.files_done;
    ctx.send_progress();
  }
  if (!undo.files.empty()) ctx.push_undo(UndoAction::Metadata, records::to_json(undo));
  std::vector<std::string> folders = touched_folders(paths);
  // A file that kept some changes but not others counts among the failures.
  uint64_t saved_count = processed - std::min<uint64_t>(processed, failures.size());
  if (!failures.empty()) {
    const auto& [path, text] = failures.front();
    ctx.set_state(JobState::Failed, text);
    std::string who = failures.size() == 1
                          ? core::path_leaf_name(path)
                          : fill_placeholders(translate("", "{0} items"), {std::to_string(failures.size())});
    return JobFailed{
        fill_placeholders(translate("", "Saved the details of {0}; {1}: {2}"), {items_text(saved_count), who, text}),
        std::move(folders)};
  }
  ctx.set_state(JobState::Done);
  return JobDone{fill_placeholders(translate("", "Saved the details of {0}"), {items_text(saved_count)}),
                 std::move(folders), {}};
}

}  // namespace orv::jobs
