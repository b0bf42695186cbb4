// Attribute jobs: attribute bits and dates of items, optionally of everything
// below folders.
#include "jobs/kinds.h"
#include "jobs/attributes.h"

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
#include "sys/entry_kinds.h"
#include "sys/files.h"
#include "sys/fs_file.h"
#include "sys/utf16.h"

namespace orv::jobs {
namespace {

using i18n::fill_placeholders;
using i18n::translate;

constexpr uint64_t kAttributeReportEvery = 50;

std::string plural(std::string_view singular, std::string_view plural_form, uint64_t n) {
  auto c = static_cast<int64_t>(n);
  return fill_placeholders(i18n::translate_plural("", singular, plural_form, c), {}, c);
}

}  // namespace

std::vector<std::string> attribute_targets(const std::vector<std::string>& paths, bool recursive,
                                           std::vector<std::pair<std::string, std::string>>* unlisted) {
  std::vector<std::string> out;
  std::vector<std::string> stack(paths.rbegin(), paths.rend());
  while (!stack.empty()) {
    std::string p = std::move(stack.back());
    stack.pop_back();
    out.push_back(p);
    if (!recursive || !is_real_folder(p)) continue;
    auto entries = sys::list_folder_kinds(p);
    if (!entries) {
      if (unlisted) unlisted->emplace_back(p, sys::io_error_text(entries.error()));
      continue;
    }
    for (auto it = entries->rbegin(); it != entries->rend(); ++it) stack.push_back(core::join_path(p, it->name));
  }
  return out;
}

JobOutcome run_kind(JobContext& ctx, spec::Attributes& s) {
  const AttrChange& change = s.change;
  const std::vector<std::string>& paths = s.paths;
  ctx.insert_row(JobKind::Attributes, records::to_json(SpecAttributes{paths, change}));
  ctx.set_state(JobState::Running);
  // The items of a folder that can't be listed are failures, never left out unsaid.
  std::vector<std::pair<std::string, std::string>> unlisted;
  std::vector<std::string> items = attribute_targets(paths, change.recursive, &unlisted);
  ctx.files_total = items.size();
  ctx.bytes_total = 0;

  std::vector<AttrState> before;
  std::vector<std::pair<std::string, std::string>> failures;
  for (const auto& [folder, reason] : unlisted) {
    ctx.log("attributes", folder, std::nullopt, "failed", reason);
    failures.emplace_back(folder, reason);
  }
  bool stopped = false;
  for (const auto& item : items) {
    if (ctx.control->stopped()) {
      stopped = true;
      break;
    }
    ctx.control->set_current(core::path_leaf_name(item));
    // One read gives the state kept for undo and the one the change starts from.
    auto info = sys::file_info(item, /*follow_links=*/false);
    StepResult r = info ? set_item_attributes(item, change, *info)
                        : StepResult(std::unexpected(translate("", "It's no longer there")));
    if (r) {
      before.push_back(attr_state_of(item, *info));
    } else {
      ctx.log("attributes", item, std::nullopt, "failed", r.error());
      failures.emplace_back(item, r.error());
    }
    uint64_t done = ++ctx.control->files_done;
    if (items.size() > kAttributeReportEvery && done % kAttributeReportEvery == 0) ctx.send_progress();
  }
  if (!before.empty() && before.size() <= kMaxAttributeUndoStates)
    ctx.push_undo(UndoAction::Attributes, records::to_json(UndoAttributes{before}));

  std::vector<std::pair<std::string, std::string>> keyed;
  for (const auto& p : paths) {
    if (auto parent = core::parent_path(p)) keyed.emplace_back(core::path_key(*parent), *parent);
    if (is_real_folder(p)) keyed.emplace_back(core::path_key(p), p);
  }
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> folders;
  for (size_t i = 0; i < keyed.size(); ++i)
    if (i == 0 || keyed[i].first != keyed[i - 1].first) folders.push_back(keyed[i].second);

  uint64_t changed = before.size();
  if (stopped) {
    ctx.set_state(JobState::Aborted);
    return JobFailed{fill_placeholders(translate("", "Stopped after {0}"), {plural("{n} item", "{n} items", changed)}),
                     std::move(folders)};
  }
  if (!failures.empty()) {
    ctx.set_state(JobState::Failed, failures.front().second);
    std::string lead =
        changed ? fill_placeholders(translate("", "Changed {0}; "), {items_text(changed)}) : std::string();
    return JobFailed{fill_placeholders(translate("", "{0}{1} couldn't be changed ({2}: {3})"),
                                       {lead, std::to_string(failures.size()),
                                        core::path_leaf_name(failures.front().first), failures.front().second}),
                     std::move(folders)};
  }
  ctx.set_state(JobState::Done);
  return JobDone{fill_placeholders(translate("", "Changed {0}"), {items_text(changed)}), std::move(folders), {}};
}

}  // namespace orv::jobs
