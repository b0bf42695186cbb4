#include "jobs/attribute_jobs.h"

#include <algorithm>

#include "core/name.h"
#include "core/path.h"
#include "core/rename_codes.h"
#include "i18n/translate.h"
#include "jobs/item_steps.h"
#include "jobs/job_json.h"
#include "jobs/own_props.h"
#include "shell/pictures.h"
#include "store/ids.h"
#include "sys/files.h"
#include "sys/fs_file.h"
#include "sys/fs_jobs.h"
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

std::string pictures_text(uint64_t n) {
  auto c = static_cast<int64_t>(n);
  return fill_placeholders(i18n::translate_plural("", "{n} picture", "{n} pictures", c), {}, c);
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

JobOutcome run_attributes(JobContext& ctx, const AttrChange& change, const std::vector<std::string>& paths) {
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
    auto state = capture_attr_state(item);
    if (auto r = set_item_attributes(item, change); r) {
      if (state) before.push_back(std::move(*state));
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

JobOutcome run_details(JobContext& ctx, const std::vector<std::string>& paths,
                       const std::vector<shell::PropertyEdit>& changes) {
  std::vector<DetailPair> pairs;
  for (const auto& c : changes) pairs.emplace_back(c.name, c.value);
  ctx.insert_row(JobKind::Details, records::to_json(SpecMetadata{paths, pairs}));
  ctx.set_totals(paths.size(), 0);
  ctx.set_state(JobState::Running);

  UndoMetadata undo;
  std::vector<std::pair<std::string, std::string>> failures;
  uint64_t processed = 0;
  for (const auto& path : paths) {
    if (ctx.control->stopped()) break;
    ctx.control->set_current(core::path_leaf_name(path));
    auto saved = save_item_details(path, pairs);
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
    ++ctx.control->files_done;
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

JobOutcome run_convert_pictures(JobContext& ctx, const std::vector<std::string>& sources, const std::string& dest,
                                const records::ConvertOptions& options) {
  ctx.insert_row(JobKind::ConvertPictures, records::to_json(SpecCopy{sources, dest}));
  ctx.set_totals(sources.size(), 0);
  ctx.set_state(JobState::Running);
  static constexpr const char* kExt[] = {"jpg", "png", "bmp", "tif"};
  const char* ext = kExt[std::min<size_t>(static_cast<size_t>(options.format), 3)];
  shell::ConvertOptions co{static_cast<shell::PictureFormat>(options.format), options.quality, options.max_width,
                           options.max_height, options.rotate};

  std::vector<std::string> written;
  std::vector<std::pair<std::string, std::string>> failures;
  bool stopped = false;
  for (const auto& source : sources) {
    if (ctx.control->stopped()) {
      stopped = true;
      break;
    }
    std::string leaf = core::path_leaf_name(source);
    ctx.control->set_current(leaf);
    std::string wanted = std::string(core::split_name_ext(leaf, /*is_folder=*/false).first) + "." + ext;
    // Written under a hidden name first, then given a free name without
    // replacing anything that took the name meanwhile.
    std::string temp = core::join_path(dest, "." + store::new_id() + ".tmp");
    auto converted = shell::convert_picture(source, temp, co);
    std::optional<std::string> out;
    std::optional<sys::Error> error;
    if (!converted) {
      error = converted.error();
    } else {
      for (int attempt = 0; attempt < 100 && !out; ++attempt) {
        auto name = core::free_name_in_folder(dest, wanted, false);
        if (!name) {
          error = name.error();
          break;
        }
        std::string path = core::join_path(dest, *name);
        auto moved = sys::move_file(temp, path, /*replace_existing=*/false);
        if (moved) out = path;
        else if (moved.error().code != sys::ERROR_ALREADY_EXISTS) {
          error = moved.error();
          break;
        }
      }
      if (!out) (void)sys::delete_file(temp);
    }
    if (out) {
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
  if (!written.empty()) ctx.push_undo(UndoAction::Convert, records::to_json(UndoPaths{written}));
  std::vector<std::string> select;
  for (const auto& w : written) select.push_back(core::path_leaf_name(w));
  std::vector<std::string> folders{dest};
  if (!failures.empty()) {
    ctx.set_state(JobState::Failed, failures.front().second);
    std::string who = failures.size() == 1
                          ? core::path_leaf_name(failures.front().first)
                          : fill_placeholders(translate("", "{0} pictures"), {std::to_string(failures.size())});
    return JobFailed{fill_placeholders(translate("", "Converted {0}; {1} couldn't be ({2})"),
                                       {pictures_text(written.size()), who, failures.front().second}),
                     std::move(folders)};
  }
  if (stopped) {
    ctx.set_state(JobState::Aborted);
    return JobFailed{fill_placeholders(translate("", "Stopped after {0}"), {pictures_text(written.size())}),
                     std::move(folders)};
  }
  ctx.set_state(JobState::Done);
  return JobDone{fill_placeholders(translate("", "Converted {0}"), {pictures_text(written.size())}),
                 std::move(folders), std::move(select)};
}

}  // namespace orv::jobs
