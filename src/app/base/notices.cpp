/*
 * Keeps two lists for the start-up: the notices waiting for a window, and the hidden files that
 * cut-off uploads left on servers. settle_interrupted_jobs fills the second list and writes what
 * came of each job into the job itself, so it has to run before interrupted_jobs_notice words
 * those results. Later calls take the leftovers out, hand them to a worker and put back what it
 * couldn't remove. The notices have no lock; the leftovers share one with the flag that marks a
 * removal under way.
 */
#include "app/base/notices.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "app/base/ui_thread.h"
#include "core/location.h"
#include "i18n/translate.h"
#include "jobs/cut_off.h"
#include "jobs/events.h"
#include "jobs/remote_copy.h"
#include "jobs/undo.h"
#include "store/maintenance.h"
#include "store/store.h"
#include "sys/host_names.h"

namespace orv::app {
namespace {
// Built on first use, so a notice can be added at any point of the start. Nothing guards it, so
// adds and takes must not run on two threads at once.
std::vector<StartNotice>& pending() {
  static std::vector<StartNotice> list;
  return list;
}
}  // namespace

void add_start_notice(StartNotice notice) { pending().push_back(std::move(notice)); }
std::optional<StartNotice> take_next_start_notice() {
  if (pending().empty()) return std::nullopt;
  // Moved out before the erase, which destroys the front element and shifts the rest forward in
  // order.
  StartNotice next = std::move(pending().front());
  pending().erase(pending().begin());
  return next;
}
// The live list, not a copy: a reference to one of its notices doesn't outlast the next add or
// take.
const std::vector<StartNotice>& start_notices() { return pending(); }

namespace {

// What a job of the kind its row names is called: as its undo record is,
// for the kinds whose name differs from their record's or that leave none.
std::string job_name(std::string_view kind) {
  // These two get their wording here; "archive" and "image_convert" are only mapped to the kind
  // the undo wording knows, and other kinds pass through as they are.
  if (kind == "delete") return std::string(i18n::tr("Delete permanently"));
  if (kind == "secure_delete") return std::string(i18n::tr("Wipe"));
  if (kind == "archive") kind = "zip";
  if (kind == "image_convert") kind = "convert";
  return jobs::describe_undo_entry(kind, nullptr);
}

// The most jobs the notice names one by one.
constexpr size_t kNamed = 5;

}  // namespace

// Guards both the list below and g_removing, which the worker changes from its own thread.
std::mutex g_leftovers_lock;
std::vector<std::string>& server_leftovers() {
  static std::vector<std::string> list;
  return list;
}
// A removal is under way: a listing meanwhile doesn't start another.
bool g_removing = false;

// Results are matched to jobs by id, not by position. A job without a settled record keeps the
// values it came with.
void settle_interrupted_jobs(const store::Store& store, std::vector<store::InterruptedJob>& jobs) {
  std::vector<std::string> ids;
  for (const auto& job : jobs) ids.push_back(job.id);
  for (const auto& settled : jobs::settle_cut_off_jobs(store, ids)) {
    {
      std::lock_guard lock(g_leftovers_lock);
      // Appended, so leftovers still waiting from an earlier call stay in the list.
      server_leftovers().insert(server_leftovers().end(), settled.server_leftovers.begin(),
                                settled.server_leftovers.end());
    }
    for (auto& job : jobs)
      if (job.id == settled.job_id) {
        job.finished = settled.finished;
        job.removed = settled.removed;
        job.undoable = settled.undoable;
        job.dest_left = settled.dest_left;
      }
  }
}

void remove_server_leftovers_when_signed_in(const std::optional<core::ServerAddress>& shown) {
  std::vector<std::string> taken;
  {
    std::lock_guard lock(g_leftovers_lock);
    if (g_removing || server_leftovers().empty()) return;
    // A listing of another server leaves them be.
    if (shown) {
      // One leftover on the shown server is enough, and then the whole list is tried, other
      // servers included. Scheme, host, port and user must all be equal: the same host under
      // another user doesn't count. A text that names no server never matches.
      const bool ours = std::any_of(server_leftovers().begin(), server_leftovers().end(), [&](const std::string& text) {
        const auto item = core::Location::parse(text);
        return item.server() && item.server()->scheme == shown->scheme && item.server()->host == shown->host &&
               item.server()->port == shown->port && item.server()->user == shown->user;
      });
      if (!ours) return;
    }
    // The list is emptied and the flag set under one lock, so no second call can take the same
    // files.
    taken = std::exchange(server_leftovers(), {});
    g_removing = true;
  }
  // The worker gets its own copy of the list, because the branch below needs it when no worker
  // starts.
  const bool started = start_worker([taken] {
    auto kept = jobs::remove_server_leftovers(taken);
    // Locked only after the removal, so other callers don't wait on the servers. Appending keeps
    // leftovers that were added meanwhile, and the flag is cleared in the same step as the files
    // return.
    std::lock_guard lock(g_leftovers_lock);
    server_leftovers().insert(server_leftovers().end(), kept.begin(), kept.end());
    g_removing = false;
  });
  // Without a worker nothing else would clear the flag, and every later call would return early.
  if (!started) {
    std::lock_guard lock(g_leftovers_lock);
    server_leftovers().insert(server_leftovers().end(), taken.begin(), taken.end());
    g_removing = false;
  }
}

std::string store_trouble_reason(store::StoreTrouble trouble, const std::string& db_path) {
  const std::string file = sys::display_name(db_path);
  switch (trouble) {
    case store::StoreTrouble::none:
      return {};
    case store::StoreTrouble::full:
      return i18n::fill_placeholders(i18n::translate("", "The disk that holds {0} is full."), {file});
    case store::StoreTrouble::read_only:
      return i18n::fill_placeholders(i18n::translate("", "{0} can't be written: it or its disk became read-only."),
                                     {file});
    case store::StoreTrouble::gone:
      return i18n::fill_placeholders(i18n::translate("", "{0} was moved or deleted while Orvanel was running."), {file});
    case store::StoreTrouble::failing:
      return i18n::fill_placeholders(i18n::translate("", "The disk that holds {0} failed to write it."), {file});
  }
  // Reached only for a value outside the enumerators; the switch has no default.
  return {};
}

// Meant for a real trouble: with none the reason is empty and the detail would start with a blank.
StartNotice store_trouble_notice(store::StoreTrouble trouble, const std::string& db_path) {
  return StartNotice{NoticeKind::Error, std::string(i18n::tr("Orvanel can't write its database")),
                     store_trouble_reason(trouble, db_path) + ' ' +
                         std::string(i18n::tr("Until it can, jobs can't be undone, and changes to settings and "
                                              "history aren't kept. A job that would keep a record for undo asks "
                                              "before it runs without one."))};
}

std::string interrupted_jobs_title(int64_t count) {
  return i18n::fill_placeholders(i18n::translate_plural("", "{n} job didn't finish", "{n} jobs didn't finish", count),
                                 {}, count);
}

StartNotice interrupted_jobs_notice(const std::vector<store::InterruptedJob>& jobs) {
  std::string detail;
  bool undoable = false;
  for (size_t i = 0; i < jobs.size(); ++i) {
    const auto& job = jobs[i];
    // Worked out before the skip below, so an undoable sixth job still brings the sentence about
    // Undo.
    undoable = undoable || job.undoable;
    // With 7 jobs, five lines are written, the sixth adds the "…" line and the seventh nothing.
    if (i == kNamed) detail += "…\n";
    if (i >= kNamed) continue;
    const std::string name = job_name(job.kind);
    detail += job.dest ? i18n::fill_placeholders(i18n::translate("", "{0} to {1}"), {name, sys::display_name(*job.dest)})
                       : name;
    // What the start found: "(12 items finished, 1 unfinished file removed)".
    std::vector<std::string> found;
    // No value leaves the count out, while 0 is told as "nothing finished".
    if (job.finished)
      found.push_back(*job.finished == 0
                          ? std::string(i18n::tr("nothing finished"))
                          : i18n::fill_placeholders(i18n::translate("", "{0} finished"), {jobs::items_text(*job.finished)}));
    if (job.removed > 0)
      found.push_back(i18n::fill_placeholders(
          i18n::translate_plural("", "{n} unfinished file removed", "{n} unfinished files removed", int64_t(job.removed)),
          {}, int64_t(job.removed)));
    if (job.dest_left)
      found.push_back(std::string(i18n::tr("its folder was moved or replaced since, so nothing in it was touched")));
    // The first finding opens the bracket and later ones follow a comma; with no findings neither
    // bracket is written.
    for (size_t k = 0; k < found.size(); ++k) detail += (k ? ", " : " (") + found[k];
    if (!found.empty()) detail += ')';
    detail += '\n';
  }
  // Counts all the jobs, also those not named, to choose between the singular and plural
  // sentences.
  const auto count = int64_t(jobs.size());
  detail += i18n::translate_plural("", "Orvanel closed while it was running. Check the destination folder.",
                                   "Orvanel closed while they were running. Check the destination folders.", count);
  if (undoable) {
    detail += ' ';
    detail += i18n::translate_plural("", "Undo takes back what it finished.", "Undo takes back what they finished.",
                                     count);
  }
  return StartNotice{NoticeKind::Warning, interrupted_jobs_title(int64_t(jobs.size())), std::move(detail)};
}

}  // namespace orv::app
