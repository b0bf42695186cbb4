/*
 * Runs three kinds of job: renaming path pairs, making new folders, and making links in a folder.
 * run_rename and run_new_folders look for a server address and hand the work to a server or a
 * local variant, while run_link has a single path. A run first inserts its row, then sets the
 * state to Running, does the work, and ends by setting Done or Failed before it returns a
 * JobOutcome with texts and folders to refresh. The local variants and run_link also log their
 * items and push an undo record of what really changed, even when part of the batch failed. The
 * server variants push no undo.
 */
#include "jobs/rename_jobs.h"

#include "core/path.h"
#include "core/rename_codes.h"
#include "core/unicode.h"
#include "i18n/translate.h"
#include "jobs/delete_jobs.h"
#include "jobs/item_steps.h"
#include "jobs/job_json.h"
#include "jobs/remote_items.h"
#include "remote/error.h"
#include "remote/pool.h"
#include "remote/target.h"
#include "store/jobs.h"
#include "sys/files.h"
#include "vfs/archive_kind.h"

namespace orv::jobs {
namespace {

using i18n::fill_placeholders;
using i18n::translate;

// The count goes in twice as one signed value: once to choose the singular or plural text and once
// to fill {n}.
std::string folders_text(uint64_t n) {
  auto c = static_cast<int64_t>(n);
  return fill_placeholders(i18n::translate_plural("", "{n} folder", "{n} folders", c), {}, c);
}

// The old and the new path of every pair.
std::vector<std::string> both_paths(const std::vector<PathPair>& pairs) {
  std::vector<std::string> items;
  for (const auto& [from, to] : pairs) {
    items.push_back(from);
    items.push_back(to);
  }
  return items;
}

// The first step of `path` below `folder`: what the file list selects.
std::optional<std::string> first_step_below(const std::string& path, const std::optional<std::string>& folder) {
  // The folder itself has no step below it, so it gives nothing, just like a path outside the
  // folder or a missing folder.
  if (!folder || !core::is_same_or_inside(path, *folder) || core::path_key(path) == core::path_key(*folder))
    return std::nullopt;
  // With folder "C:\a" and path "C:\a\b\c.txt" the rest is "\b\c.txt", which ends up as "b". A
  // folder such as "C:\" already ends in a separator, so the rest may start without one. The min
  // keeps substr from throwing when the folder's text is the longer of the two.
  std::string rest = path.substr(std::min(path.size(), folder->size()));
  while (!rest.empty() && rest.front() == '\\') rest.erase(0, 1);
  auto cut = rest.find('\\');
  if (cut != std::string::npos) rest.resize(cut);
  if (rest.empty()) return std::nullopt;
  return rest;
}

// False for folders and links, and also when the item's info can't be read.
bool is_plain_file(const std::string& path) {
  auto fi = sys::file_info(path, false);
  return fi && !fi->is_dir && !fi->is_link;
}

// Renames pair by pair and stops at the first failure: earlier pairs stay renamed and later ones
// aren't tried. The stored settings hold the number of pairs, not their addresses.
JobOutcome server_rename(JobContext& ctx, const std::vector<PathPair>& pairs) {
  ctx.insert_row(JobKind::Rename, records::to_json(SpecRemoteRename{pairs.size(), true}));
  ctx.set_state(JobState::Running);
  // Taken before the loop from all pairs, so a failure part way still refreshes both sides of each
  // pair.
  std::vector<std::string> folders = touched_folders(both_paths(pairs));
  std::vector<std::string> select;
  for (const auto& [from, to] : pairs) {
    // A pair either side of which doesn't read is passed over, and so is a
    // local old path: nothing on this PC is renamed (or replaced) here.
    auto old_place = parse_endpoint(from);
    auto new_place = parse_endpoint(to);
    if (!old_place || !new_place || !is_remote(*old_place)) continue;
    if (auto renamed = rename_endpoint(*old_place, *new_place); !renamed) {
      ctx.set_state(JobState::Failed, renamed.error());
      return JobFailed{fill_placeholders(translate("", "Couldn't rename {0}: {1}"),
                                         {shown_leaf_name(from), renamed.error()}),
                       std::move(folders)};
    }
    ctx.log("rename", from, to, "ok");
    select.push_back(shown_leaf_name(to));
  }
  ctx.set_state(JobState::Done);
  return JobDone{fill_placeholders(translate("", "Renamed {0}"), {items_text(pairs.size())}), std::move(folders),
                 std::move(select)};
}

// Hands the whole batch to rename_items, which reports done and failed pairs separately, so one
// failure doesn't hide what was renamed. Log rows and undo are written before the outcome is
// decided.
JobOutcome local_rename(JobContext& ctx, const std::vector<PathPair>& pairs) {
  ctx.insert_row(JobKind::Rename, records::to_json(SpecRename{pairs}));
  ctx.set_state(JobState::Running);
  RenameResult r = rename_items(pairs);
  std::vector<store::FileLogEntry> rows;
  for (const auto& [from, to] : r.done) rows.push_back({ctx.id, "rename", from, to, "ok", std::nullopt});
  for (const auto& [path, reason] : r.failed) rows.push_back({ctx.id, "rename", path, std::nullopt, "failed", reason});
  if (!rows.empty()) (void)store::store_add_file_log_rows(ctx.store, rows);
  // Holds just the pairs that were renamed, plus the folders created on the way, and is pushed
  // even if other pairs failed.
  if (!r.done.empty()) ctx.push_undo(UndoAction::Rename, records::to_json(UndoRename{r.done, r.created_folders}));
  // Must come before set_state, which copies this counter into the job's row.
  ctx.control->files_done = r.done.size();

  std::vector<std::string> folders = touched_folders(both_paths(pairs));
  std::vector<std::string> select;
  // Selection is relative to the folder the item was in. Renaming "C:\a\x.txt" to "C:\a\sub\y.txt"
  // selects "sub"; an item that left "C:\a" selects nothing.
  for (const auto& [from, to] : r.done)
    if (auto step = first_step_below(to, core::parent_path(from))) select.push_back(*step);

  // One failure makes the whole job Failed, and the first reason stands for the rest. With 3 done
  // and 2 failed the text gives the 3 renamed, the 2 that weren't, and the leaf and reason of the
  // first of those.
  if (!r.failed.empty()) {
    const auto& [path, reason] = r.failed.front();
    ctx.set_state(JobState::Failed, reason);
    std::string text =
        r.done.empty()
            ? fill_placeholders(translate("", "Couldn't rename {0}: {1}"), {core::path_leaf_name(path), reason})
            : fill_placeholders(translate("", "Renamed {0}; {1} didn't ({2}: {3})"),
                                {items_text(r.done.size()), std::to_string(r.failed.size()),
                                 core::path_leaf_name(path), reason});
    return JobFailed{std::move(text), std::move(folders)};
  }
  ctx.set_state(JobState::Done);
  return JobDone{fill_placeholders(translate("", "Renamed {0}"), {items_text(r.done.size())}), std::move(folders),
                 std::move(select)};
}

// Splits at backslashes and drops empty steps, so doubled, leading or trailing separators do no
// harm: "a\\b\" gives "a" and "b". An empty name gives no parts.
std::vector<std::string> name_parts(const std::string& name) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= name.size()) {
    size_t cut = name.find('\\', start);
    if (cut == std::string::npos) cut = name.size();
    if (cut > start) parts.push_back(name.substr(start, cut - start));
    // At the last part, cut is name.size(), so start becomes size + 1 and the loop ends.
    start = cut + 1;
  }
  return parts;
}

// The first name with a step that would not stay inside `base`, if any.
std::optional<std::string> unusable_new_folder_name(const std::vector<std::string>& names, const Endpoint& base) {
  for (const auto& name : names)
    for (const auto& part : name_parts(name))
      if (!usable_listed_name(part, base)) return name;
  return std::nullopt;
}

// Walks down from the base one step at a time, as each missing parent has to be made before its
// child. A failure ends the job at once and leaves the folders already made in place.
JobOutcome server_new_folders(JobContext& ctx, const std::string& base, const std::vector<std::string>& names) {
  ctx.insert_row(JobKind::NewFolders, records::to_json(SpecCreateFolder{base, names, true}));
  ctx.set_state(JobState::Running);
  std::vector<std::string> folders{base};
  auto root = remote::parse_remote_target(base);
  if (!root) {
    std::string text = translate("", "That isn't a server's address");
    ctx.set_state(JobState::Failed, text);
    return JobFailed{std::move(text), std::move(folders)};
  }
  // Checks the full list before anything is made, so a bad last name leaves no folders from the
  // earlier ones.
  if (auto bad = unusable_new_folder_name(names, endpoint::Remote{*root})) {
    std::string text = unusable_name_text(*bad);
    ctx.set_state(JobState::Failed, text);
    return JobFailed{std::move(text), std::move(folders)};
  }
  uint64_t made = 0;
  for (const auto& name : names) {
    // Each name starts again from the base, and `at` then goes one level deeper per part.
    remote::RemoteTarget at = *root;
    for (const auto& part : name_parts(name)) {
      at = remote::remote_target_at(at, remote::remote_child_path(at.path, part));
      auto entry = remote::remote_stat(at);
      if (!entry) {
        std::string text = remote::remote_error_text(entry.error());
        ctx.set_state(JobState::Failed, text);
        return JobFailed{text, std::move(folders)};
      }
      // The stat result has two layers: an error was handled above, and an empty value means
      // nothing is there yet. For "a\b" and "a\c" on an empty base, "a" is made once and found the
      // second time, so `made` ends at 3.
      if (*entry) continue;
      if (auto r = remote::remote_mkdir(at); !r) {
        std::string text = remote::remote_error_text(r.error());
        ctx.set_state(JobState::Failed, text);
        return JobFailed{fill_placeholders(translate("", "Couldn't make {0}: {1}"), {part, text}), std::move(folders)};
      }
      ++made;
    }
  }
  ctx.set_state(JobState::Done);
  std::vector<std::string> select;
  for (const auto& name : names) select.push_back(first_path_step(name));
  return JobDone{fill_placeholders(translate("", "Made {0} on the server"), {folders_text(made)}), std::move(folders),
                 std::move(select)};
}

// Makes each missing name with its missing parents and stops at the first error. Whatever was made
// up to then is still logged and can be undone.
JobOutcome local_new_folders(JobContext& ctx, const std::string& base, const std::vector<std::string>& names) {
  ctx.insert_row(JobKind::NewFolders, records::to_json(SpecCreateFolder{base, names, std::nullopt}));
  ctx.set_state(JobState::Running);
  if (auto bad = unusable_new_folder_name(names, endpoint::Local{base})) {
    std::string text = unusable_name_text(*bad);
    ctx.set_state(JobState::Failed, text);
    return JobFailed{std::move(text), {base}};
  }
  // Counts folders, while `already` counts names: a new "a\b" adds two entries here, and a
  // repeated name adds one to `already`.
  std::vector<std::string> made;
  uint64_t already = 0;
  std::optional<std::string> error;
  for (const auto& name : names) {
    std::string full = core::join_path(base, name);
    if (sys::path_exists(full)) {
      ++already;
      continue;
    }
    if (auto r = make_missing_folders(full, made); !r) {
      error = r.error();
      break;
    }
  }
  // Logged and pushed for undo before the error is looked at, since `made` may hold folders even
  // when a later one failed.
  for (const auto& m : made) ctx.log("create_folder", m, std::nullopt, "ok");
  if (!made.empty()) ctx.push_undo(UndoAction::CreateFolder, records::to_json(UndoDirs{made}));
  std::vector<std::string> select;
  for (const auto& name : names) {
    std::string part = first_path_step(name);
    std::string key = core::path_key(core::join_path(base, part));
    // Selects a top folder only if this job made it. For "a\b" where "a" was already there, `made`
    // holds just the inner folder, so nothing is selected; "a\b" and "a\c" both new select "a"
    // once.
    bool was_made = std::any_of(made.begin(), made.end(), [&](const auto& m) { return core::path_key(m) == key; });
    if (was_made && std::find(select.begin(), select.end(), part) == select.end()) select.push_back(part);
  }
  std::vector<std::string> folders{base};
  if (error) {
    ctx.set_state(JobState::Failed, *error);
    std::string after = made.empty() ? std::string()
                                     : fill_placeholders(translate("", " after making {0}"), {folders_text(made.size())});
    return JobFailed{fill_placeholders(translate("", "Couldn't make the folder{0}: {1}"), {after, *error}),
                     std::move(folders)};
  }
  ctx.set_state(JobState::Done);
  // With no error and nothing made, each name was found to exist already.
  if (made.empty()) {
    if (names.size() == 1)
      return JobFailed{fill_placeholders(translate("", "“{0}” already exists"), {names[0]}), std::move(folders)};
    return JobFailed{translate("", "Those folders already exist"), std::move(folders)};
  }
  std::string there =
      already ? fill_placeholders(translate("", " ({0} already there)"), {std::to_string(already)}) : std::string();
  return JobDone{fill_placeholders(translate("", "Made {0}{1}"), {folders_text(made.size()), there}),
                 std::move(folders), std::move(select)};
}

// The name of a link to `source` made in `dest`.
std::string link_name(const std::string& source, const std::string& dest) {
  std::string leaf = core::path_leaf_name(source);
  auto parent = core::parent_path(source);
  if (!parent || core::path_key(*parent) != core::path_key(dest)) return leaf;
  // Folders, links and unreadable items are split as folder names, not as file names with an
  // extension.
  auto [stem, ext] = core::split_name_ext(leaf, /*is_folder=*/!is_plain_file(source));
  if (!ext.empty()) return fill_placeholders(translate("", "{0} link{1}"), {std::string(stem), std::string(ext)});
  return fill_placeholders(translate("", "{0} link"), {leaf});
}

// {0} is the source's name, {1} the error and {2} an optional note on the links that were made.
// Symbolic leaves the switch to share the last return, so each path gives a text.
std::string link_failure_template(vfs::LinkKind kind) {
  switch (kind) {
    case vfs::LinkKind::Junction: return translate("", "Couldn't make a junction to {0}: {1}{2}");
    case vfs::LinkKind::Hard: return translate("", "Couldn't make a hard link to {0}: {1}{2}");
    case vfs::LinkKind::Symbolic: break;
  }
  return translate("", "Couldn't make a symbolic link to {0}: {1}{2}");
}

}  // namespace

// One old path on a server sends the whole batch to server_rename, which passes over pairs whose
// old path is local. The new paths aren't looked at here.
JobOutcome run_rename(JobContext& ctx, const std::vector<PathPair>& pairs) {
  for (const auto& [from, to] : pairs)
    if (core::is_server_address(from)) return server_rename(ctx, pairs);
  return local_rename(ctx, pairs);
}

JobOutcome run_new_folders(JobContext& ctx, const std::string& base, const std::vector<std::string>& names) {
  if (core::is_server_address(base)) return server_new_folders(ctx, base, names);
  return local_new_folders(ctx, base, names);
}

// Tries each source even after a failure; the links that were made are logged and can be undone,
// and the first failure gives the job's text.
JobOutcome run_link(JobContext& ctx, const std::vector<std::string>& sources, const std::string& dest,
                    vfs::LinkKind kind) {
  ctx.insert_row(JobKind::Link, records::to_json(SpecLink{sources, dest, kind}));
  ctx.set_state(JobState::Running);
  std::vector<std::string> links;
  std::vector<std::pair<std::string, std::string>> failures;  // leaf, error
  for (const auto& source : sources) {
    std::string wanted = core::join_path(dest, link_name(source, dest));
    std::string at;
    std::expected<void, std::string> made;
    // A name free when looked at may be taken by the time the link is made:
    // the link is never made over anything, and the next free name is tried.
    for (int attempt = 0; attempt < 100; ++attempt) {
      at = vfs::unused_path(wanted);
      made = vfs::create_link(kind, source, at);
      // Tries again only when creation failed and something now stands at that name, meaning it
      // was taken in between. Other failures would repeat, so they end the loop at once.
      if (made || !item_exists(at)) break;
    }
    if (made) {
      ctx.log("link", source, at, "ok");
      links.push_back(at);
    } else {
      ctx.log("link", source, at, "failed", made.error());
      failures.emplace_back(core::path_leaf_name(source), made.error());
    }
  }
  // Holds the names really used, which may differ from the ones first wanted.
  if (!links.empty()) ctx.push_undo(UndoAction::Link, records::to_json(UndoLinks{links}));
  std::vector<std::string> select;
  for (const auto& l : links) select.push_back(core::path_leaf_name(l));
  if (!failures.empty()) {
    ctx.set_state(JobState::Failed, failures.front().second);
    std::string made_text =
        links.empty() ? std::string() : fill_placeholders(translate("", " (made {0})"), {links_text(kind, links.size())});
    return JobFailed{fill_placeholders(link_failure_template(kind),
                                       {failures.front().first, failures.front().second, made_text}),
                     {dest}};
  }
  ctx.set_state(JobState::Done);
  return JobDone{fill_placeholders(translate("", "Made {0}"), {links_text(kind, links.size())}), {dest},
                 std::move(select)};
}

}  // namespace orv::jobs
