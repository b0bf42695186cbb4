// Undo jobs: which records they take back, and how several answers combine.
#include <algorithm>

#include "core/path.h"
#include "i18n/translate.h"
#include "jobs/kinds.h"
#include "jobs/undo.h"
#include "store/jobs.h"

namespace orv::jobs {

JobOutcome run_kind(JobContext& ctx, spec::UndoLast&) {
  auto last = store::store_last_done_undo(ctx.store);
  if (!last || !*last) return JobFailed{i18n::translate("", "Nothing to undo"), {}};
  return run_undo(ctx, std::move(**last));
}

// Ids that give no done record are passed over without a word; the job fails here only when none
// is left.
JobOutcome run_kind(JobContext& ctx, spec::UndoEntries& s) {
  std::vector<store::UndoEntry> records;
  for (int64_t id : s.ids)
    if (auto r = store::store_done_undo_entry(ctx.store, id); r && *r) records.push_back(std::move(**r));
  if (records.empty()) return JobFailed{i18n::translate("", "Nothing to undo: those were undone already"), {}};
  // Newest first, so a later action is taken back before an earlier one it may build on. Equal
  // times go by the higher id: (time 5, id 7), (5, 9), (4, 12) run as 9, 7, 12.
  std::stable_sort(records.begin(), records.end(), [](const auto& a, const auto& b) {
    return a.created_at != b.created_at ? a.created_at > b.created_at : a.id > b.id;
  });

  size_t undone = 0;
  std::vector<std::string> folders, failures;
  for (auto& r : records) {
    // A record that fails doesn't end the loop: its text and folders are kept and the next is
    // still tried.
    JobOutcome o = run_undo(ctx, std::move(r));
    if (auto* done = std::get_if<JobDone>(&o)) {
      ++undone;
      folders.insert(folders.end(), done->refresh.begin(), done->refresh.end());
    } else {
      auto& failed = std::get<JobFailed>(o);
      failures.push_back(std::move(failed.text));
      folders.insert(folders.end(), failed.refresh.begin(), failed.refresh.end());
    }
  }
  // unique drops only neighbours, so folders with equal keys must be brought together first; the
  // stable sort keeps the spelling gathered first.
  std::stable_sort(folders.begin(), folders.end(),
                   [](const auto& a, const auto& b) { return core::path_key(a) < core::path_key(b); });
  folders.erase(std::unique(folders.begin(), folders.end(),
                            [](const auto& a, const auto& b) { return core::path_key(a) == core::path_key(b); }),
                folders.end());

  std::string text = undone == 1 ? std::string(i18n::translate_static("", "Undid 1 action"))
                                 : i18n::fill_placeholders(i18n::translate("", "Undid {0} actions"),
                                                           {std::to_string(undone)});
  if (failures.empty()) return JobDone{std::move(text), std::move(folders), {}};
  // One failure makes the whole job fail, though the text still counts what went: two undone and a
  // failure "X" give "Undid 2 actions; X".
  for (const auto& f : failures) text += "; " + f;
  // Every record wrote the same row; it ends as the whole job did, not as
  // the last record did.
  ctx.set_state(JobState::Failed, text);
  return JobFailed{std::move(text), std::move(folders)};
}

}  // namespace orv::jobs
