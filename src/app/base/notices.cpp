#include "app/base/notices.h"

#include <utility>

#include "i18n/translate.h"
#include "jobs/undo.h"
#include "store/maintenance.h"
#include "sys/host_names.h"

namespace orv::app {
namespace {
std::vector<StartNotice>& pending() {
  static std::vector<StartNotice> list;
  return list;
}
}  // namespace

void add_start_notice(StartNotice notice) { pending().push_back(std::move(notice)); }
std::optional<StartNotice> take_next_start_notice() {
  if (pending().empty()) return std::nullopt;
  StartNotice next = std::move(pending().front());
  pending().erase(pending().begin());
  return next;
}
const std::vector<StartNotice>& start_notices() { return pending(); }

namespace {

// What a job of the kind its row names is called: as its undo record is,
// for the kinds whose name differs from their record's or that leave none.
std::string job_name(std::string_view kind) {
  if (kind == "delete") return std::string(i18n::tr("Delete permanently"));
  if (kind == "secure_delete") return std::string(i18n::tr("Wipe"));
  if (kind == "archive") kind = "zip";
  if (kind == "image_convert") kind = "convert";
  return jobs::describe_undo_entry(kind, nullptr);
}

// The most jobs the notice names one by one.
constexpr size_t kNamed = 5;

}  // namespace

std::string interrupted_jobs_title(int64_t count) {
  return i18n::fill_placeholders(i18n::translate_plural("", "{n} job didn't finish", "{n} jobs didn't finish", count),
                                 {}, count);
}

StartNotice interrupted_jobs_notice(const std::vector<store::InterruptedJob>& jobs) {
  std::string detail;
  bool undoable = false;
  for (size_t i = 0; i < jobs.size(); ++i) {
    const auto& job = jobs[i];
    undoable = undoable || job.undoable;
    if (i == kNamed) detail += "…\n";
    if (i >= kNamed) continue;
    const std::string name = job_name(job.kind);
    detail += job.dest ? i18n::fill_placeholders(i18n::translate("", "{0} to {1}"), {name, sys::display_name(*job.dest)})
                       : name;
    detail += '\n';
  }
  detail += i18n::tr("Orvanel closed while they were running. Check the destination folders.");
  if (undoable) {
    detail += ' ';
    detail += i18n::tr("Undo takes back what they finished.");
  }
  return StartNotice{NoticeKind::Warning, interrupted_jobs_title(int64_t(jobs.size())), std::move(detail)};
}

}  // namespace orv::app
