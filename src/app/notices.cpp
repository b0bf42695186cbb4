#include "app/notices.h"

#include <utility>

#include "app/startup.h"
#include "i18n/translate.h"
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

// What a job of each kind is called, by the kind its row names.
constexpr std::array<std::pair<std::string_view, std::string_view>, 14> kJobNames = {{
    {"copy", ORV_N("Copy")},
    {"move", ORV_N("Move")},
    {"recycle", ORV_N("Delete")},
    {"delete", ORV_N("Delete permanently")},
    {"secure_delete", ORV_N("Wipe")},
    {"rename", ORV_N("Rename")},
    {"create_folder", ORV_N("New folder")},
    {"extract", ORV_N("Extract")},
    {"archive", ORV_N("New zip")},
    {"attributes", ORV_N("Attribute change")},
    {"metadata", ORV_N("Details change")},
    {"sync", ORV_N("Synchronize")},
    {"link", ORV_N("New link")},
    {"image_convert", ORV_N("Picture conversion")},
}};

// The most jobs the notice names one by one.
constexpr size_t kNamed = 5;

}  // namespace

StartNotice interrupted_jobs_notice(const std::vector<store::InterruptedJob>& jobs) {
  std::string detail;
  bool undoable = false;
  for (size_t i = 0; i < jobs.size(); ++i) {
    const auto& job = jobs[i];
    undoable = undoable || job.undoable;
    if (i == kNamed) detail += "…\n";
    if (i >= kNamed) continue;
    std::string name = job.kind;
    for (const auto& [kind, text] : kJobNames)
      if (kind == job.kind) name = std::string(i18n::translate_static("", text));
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
