#include "tools/sync.h"

#include <algorithm>
#include <thread>

#include "core/path.h"
#include "core/unicode.h"
#include "i18n/translate.h"
#include "shell/shell_new.h"
#include "sys/expected.h"
#include "sys/files.h"
#include "sys/fs_volume.h"
#include "sys/host_names.h"
#include "sys/systime.h"
#include "tools/find.h"
#include "tools/scans.h"
#include "vfs/dupe_files.h"

namespace orv::tools {
namespace {

using i18n::fill_placeholders;
using i18n::translate;

// A typed folder made a plain, existing local folder; none otherwise.
std::optional<std::string> existing_folder(std::string_view typed, const Normalize& normalize) {
  auto folder = normalize(shell::expand_env_vars(core::trim_white(typed)));
  if (!folder || !is_plain_place(*folder)) return std::nullopt;
  auto info = sys::file_info(*folder, /*follow_links=*/true);
  if (!info || !info->is_dir) return std::nullopt;
  return folder;
}

std::string side_text(const std::optional<core::SyncSide>& side, const core::LocalDateTime& today,
                      const core::LocalDateTime& yesterday) {
  if (!side) return "\u2014";
  if (side->is_dir) return translate("", "Folder");
  return core::format_size_kb(side->size) + " \u00b7 " +
         core::format_list_date(sys::local_from_utc(side->modified), today, yesterday);
}

// Nothing to do because both sides hold the same item; an item on one side
// only that is left alone is not that.
bool is_same(const core::SyncRow& row) { return row.action == core::SyncAction::Nothing && row.left && row.right; }

// The symbol between the two sides: the way a copy goes, a deletion, a
// conflict, "=" for the same item, none for a one-sided item left alone.
std::string_view action_mark(core::SyncAction action, bool same) {
  switch (action) {
    case core::SyncAction::CopyRight: return "\u2192";
    case core::SyncAction::CopyLeft: return "\u2190";
    case core::SyncAction::DeleteRight: return "\u2715";
    case core::SyncAction::Conflict: return "!";
    case core::SyncAction::Nothing: break;
  }
  return same ? "=" : "";
}

// A ticked conflict copies from the newer side when both ways, else left to right.
core::SyncAction conflict_way(const core::SyncRow& row, core::SyncDirection direction) {
  if (direction == core::SyncDirection::Both && row.left && row.right && row.left->modified < row.right->modified)
    return core::SyncAction::CopyLeft;
  return core::SyncAction::CopyRight;
}

}  // namespace

sys::Expected<SyncStart, std::string> check_sync_start(std::string_view left, std::string_view right,
                                                       const core::Rule& filter, std::string_view skip,
                                                       const Normalize& normalize) {
  auto l = existing_folder(left, normalize);
  if (!l) return std::unexpected(translate("", "The left folder doesn't exist."));
  auto r = existing_folder(right, normalize);
  if (!r) return std::unexpected(translate("", "The right folder doesn't exist."));
  if (core::path_key(*l) == core::path_key(*r)) return std::unexpected(translate("", "Pick two different folders."));
  if (core::is_same_or_inside(*l, *r) || core::is_same_or_inside(*r, *l))
    return std::unexpected(translate("", "One folder is inside the other; pick two separate folders."));
  auto rule = compile_rule_now(filter);
  if (!rule) return std::unexpected(fill_placeholders(translate("", "The filter has a problem: {0}"), {rule.error()}));
  auto pattern = core::parse_skip_pattern(skip);
  if (!pattern) return std::unexpected(pattern.error());
  return SyncStart{std::move(*l), std::move(*r), std::move(*rule), std::move(*pattern)};
}

SyncCompareResult sync_compare_worker(const SyncCompareRequest& q) {
  std::vector<core::SyncItem> left, right;
  std::thread other([&] { right = walk_compare_side(q.right, q.options.subfolders, q.rule, q.skip); });
  left = walk_compare_side(q.left, q.options.subfolders, q.rule, q.skip);
  other.join();
  // Each side's names compare as its file system compares them; a side whose
  // facts can't be read lists nothing anyway.
  const sys::FolderTraits lt = sys::folder_traits(q.left).value_or(sys::FolderTraits{});
  const sys::FolderTraits rt = sys::folder_traits(q.right).value_or(sys::FolderTraits{});
  const core::SyncSides sides{lt.folds_case, rt.folds_case, lt.keeps_modes && rt.keeps_modes};
  auto same = [&](std::string_view left_path, std::string_view right_path) {
    return vfs::same_file_content(core::join_path(q.left, left_path), core::join_path(q.right, right_path));
  };
  return {core::compare_for_sync(left, right, q.options, same, sides), q.window, q.run};
}

std::string sync_status_text(const std::vector<core::SyncRow>& rows) {
  uint64_t same = 0, kept = 0, right = 0, left = 0, deletes = 0, conflicts = 0;
  for (const auto& r : rows) {
    switch (r.action) {
      case core::SyncAction::Nothing: ++(is_same(r) ? same : kept); break;
      case core::SyncAction::CopyRight: ++right; break;
      case core::SyncAction::CopyLeft: ++left; break;
      case core::SyncAction::DeleteRight: ++deletes; break;
      case core::SyncAction::Conflict: ++conflicts; break;
    }
  }
  std::vector<std::string> parts;
  auto part = [&](std::string tmpl, uint64_t n) { parts.push_back(fill_placeholders(tmpl, {core::group_digits(n)})); };
  if (right) part(translate("", "{0} to copy right"), right);
  if (left) part(translate("", "{0} to copy left"), left);
  if (deletes) part(translate("", "{0} to delete on the right"), deletes);
  if (conflicts)
    parts.push_back(fill_placeholders(translate("", "{0} to decide (tick to copy)"),
                                      {counted(i18n::translate_plural("", "{n} conflict", "{n} conflicts",
                                                                      static_cast<int64_t>(conflicts)),
                                               conflicts)}));
  // Only an item on the right alone can be left as it is (left to right, no deletions).
  if (kept) part(translate("", "{0} only on the right (kept)"), kept);
  part(translate("", "{0} the same"), same);
  std::string out;
  for (const auto& p : parts) out += (out.empty() ? "" : " \u00b7 ") + p;
  return out;
}

std::vector<bool> initial_ticks(const std::vector<core::SyncRow>& rows) {
  std::vector<bool> ticks(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    const auto a = rows[i].action;
    ticks[i] = a == core::SyncAction::CopyRight || a == core::SyncAction::CopyLeft || a == core::SyncAction::DeleteRight;
  }
  return ticks;
}

std::vector<size_t> sync_view(const std::vector<core::SyncRow>& rows, bool hide_same) {
  std::vector<size_t> view;
  view.reserve(hide_same ? rows.size() / 8 : rows.size());
  for (size_t i = 0; i < rows.size(); ++i)
    if (!hide_same || !is_same(rows[i])) view.push_back(i);
  return view;
}

// A relative path as a person reads it on this machine: "/" between its
// steps (a folder's ends with one), each step's real name.
std::string shown_relative_path(std::string_view path) {
  std::string steps(path);
  std::replace(steps.begin(), steps.end(), '\\', '/');
  return sys::display_name(steps);
}

SyncRowText sync_row_text(const core::SyncRow& row, bool ticked, core::SyncDirection direction,
                          const core::LocalDateTime& today, const core::LocalDateTime& yesterday) {
  SyncRowText t;
  t.name = shown_relative_path(row.path);
  t.left = side_text(row.left, today, yesterday);
  t.right = side_text(row.right, today, yesterday);
  t.reason = std::string(row.status);
  core::SyncAction shown = row.action;
  if (shown == core::SyncAction::Conflict && ticked) shown = conflict_way(row, direction);
  t.action = static_cast<int>(shown);
  t.mark = action_mark(shown, is_same(row));
  t.ticked = ticked;
  t.folder = row.left ? row.left->is_dir : row.right && row.right->is_dir;
  return t;
}

std::vector<jobs::SyncOp> sync_plan(std::string_view left, std::string_view right, core::SyncDirection direction,
                                    const std::vector<core::SyncRow>& rows, const std::vector<bool>& ticks) {
  std::vector<jobs::SyncOp> ops;
  for (size_t i = 0; i < std::min(rows.size(), ticks.size()); ++i) {
    if (!ticks[i]) continue;
    if (auto op = sync_item_step(left, right, direction, rows[i])) ops.push_back(std::move(*op));
  }
  return ops;
}

std::string sync_direction_label(core::SyncDirection direction) {
  return direction == core::SyncDirection::Both ? translate("", "Both ways (newer wins)")
                                                : translate("", "Left to right (right matches left)");
}

std::string sync_filter_label(const core::Rule& rule) {
  std::string text = rule.clauses.empty()
                         ? translate("", "Filter: none")
                         : fill_placeholders(translate("", "Filter: {0}"), {core::describe_rule(rule)});
  if (core::utf8_length(text) <= 40) return text;
  size_t pos = 0;
  for (int i = 0; i < 39; ++i) core::utf8_next(text, pos);
  return text.substr(0, pos) + "\u2026";
}

}  // namespace orv::tools
