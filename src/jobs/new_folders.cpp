// New-folder jobs: folders (with their missing parents) made under a base
// folder, here or on a server.
#include "jobs/kinds.h"

#include "core/path.h"
#include "core/rename_codes.h"
#include "core/unicode.h"
#include "i18n/translate.h"
#include "jobs/delete.h"
#include "jobs/item_steps.h"
#include "jobs/job_json.h"
#include "jobs/remote_items.h"
#include "remote/error.h"
#include "remote/pool.h"
#include "remote/target.h"
#include "store/jobs.h"
#include "sys/files.h"
#include "sys/held_tree.h"
#include "vfs/places.h"
#include "vfs/archive_kind.h"
#include "sys/split.h"

namespace orv::jobs {
namespace {

using i18n::fill_placeholders;
using i18n::translate;

std::string folders_text(uint64_t n) {
  auto c = static_cast<int64_t>(n);
  return fill_placeholders(i18n::translate_plural("", "{n} folder", "{n} folders", c), {}, c);
}

// Only the backslash separates steps, and empty ones are dropped, so `a\\b\` gives "a" and "b". A
// forward slash stays inside its step, where the name check gets to see it.
std::vector<std::string> name_parts(const std::string& name) {
  std::vector<std::string> parts;
  for (std::string_view part : sys::split(name, '\\'))
    if (!part.empty()) parts.emplace_back(part);
  return parts;
}

// The first name with a step that would not stay inside `base`, if any.
std::optional<std::string> unusable_new_folder_name(const std::vector<std::string>& names,
                                                    const core::Location& base) {
  // Both jobs ask this before they make anything, so one bad step in the last name also keeps the
  // first folder from being made. The whole name comes back, not just the step, as it goes into
  // the failure text.
  for (const auto& name : names)
    for (const auto& part : name_parts(name))
      if (!usable_listed_name(part, base)) return name;
  return std::nullopt;
}

// Unlike the local job, this one names nothing ahead and pushes no undo. It ends at the first
// failure, and folders made until then stay on the server.
JobOutcome server_new_folders(JobContext& ctx, const core::Location& root, const std::vector<std::string>& names) {
  ctx.start_row(JobKind::NewFolders, records::to_json(SpecCreateFolder{root, names, true}), JobState::Running);
  std::vector<std::string> folders{root.text()};
  const vfs::Place& place = vfs::place_of(root);
  if (!root.server() || !place.can(vfs::Ability::Writable)) {
    std::string text = translate("", "That isn't a server's address");
    ctx.set_state(JobState::Failed, text);
    return JobFailed{std::move(text), std::move(folders)};
  }
  if (auto bad = unusable_new_folder_name(names, root)) {
    std::string text = unusable_name_text(*bad);
    ctx.set_state(JobState::Failed, text);
    return JobFailed{std::move(text), std::move(folders)};
  }
  uint64_t made = 0;
  for (const auto& name : names) {
    // Each name starts again from the root and goes down step by step. For "a\b" and "a\c" under
    // an empty root, the first makes "a" and "a\b"; the second finds "a" and makes only "a\c", so
    // `made` ends at 3.
    core::Location at = root;
    for (const auto& part : name_parts(name)) {
      at = place.child(at, part);
      auto entry = place.stat(at);
      // A failed look-up ends the job, as it doesn't tell whether the step is there; only one that
      // succeeds and finds nothing leads on to making the folder.
      if (!entry) {
        std::string text = entry.error().message();
        ctx.set_state(JobState::Failed, text);
        return JobFailed{text, std::move(folders)};
      }
      if (*entry) continue;
      if (auto r = place.make_folder(at); !r) {
        std::string text = r.error().message();
        ctx.set_state(JobState::Failed, text);
        return JobFailed{fill_placeholders(translate("", "Couldn't make {0}: {1}"), {part, text}), std::move(folders)};
      }
      ++made;
    }
  }
  ctx.set_state(JobState::Done);
  std::vector<std::string> select;
  // The root's own listing shows only the top step, so for "a\b" it is "a" that gets selected.
  for (const auto& name : names) select.push_back(first_path_step(name));
  return JobDone{fill_placeholders(translate("", "Made {0} on the server"), {folders_text(made)}), std::move(folders),
                 std::move(select)};
}

JobOutcome local_new_folders(JobContext& ctx, const core::Location& folder, const std::vector<std::string>& names) {
  ctx.start_row(JobKind::NewFolders, records::to_json(SpecCreateFolder{folder, names, std::nullopt}), JobState::Running);
  const std::string& base = folder.text();
  if (auto bad = unusable_new_folder_name(names, folder)) {
    std::string text = unusable_name_text(*bad);
    ctx.set_state(JobState::Failed, text);
    return JobFailed{std::move(text), {base}};
  }
  std::vector<std::string> made;
  uint64_t already = 0;
  std::optional<std::string> error;
  std::optional<std::pair<std::string, std::string>> refused;  // the folder the store didn't name, and its text
  // The folders are made by name from the base held open: none through a
  // link put in place of one made before.
  sys::HeldTrees held({base});
  const std::string replaced = translate("", "A folder on its way was moved or replaced meanwhile, so no folder is made there");
  for (const auto& name : names) {
    std::string full = core::join_path(base, name);
    // What is there already, as the place finds it (one that can't be looked at is tried, and fails).
    if (item_there(core::Location::parse(full))) {
      // A name that is there already doesn't end the job: the others are still tried, and the
      // count only shapes the final text.
      ++already;
      continue;
    }
    // Each folder is named in the job's record before it is made.
    if (auto r = make_missing_held_folders(held, full, made,
                                           [&](const std::string& f) -> StepResult {
                                             // `refused` is filled before the text goes back as
                                             // the step's failure, because in `error` it would
                                             // look like any folder that couldn't be made. The end
                                             // needs the difference to answer through
                                             // names_refused.
                                             if (auto written = ctx.name_ahead({UndoIntent{"", f, "folder"}}); !written) {
                                               refused.emplace(f, written.error().text());
                                               return std::unexpected(written.error().text());
                                             }
                                             return {};
                                           },
                                           replaced);
        !r) {
      // The first failure ends the loop and leaves later names untried. What was made before it
      // still gets its undo below.
      error = r.error();
      break;
    }
  }
  // Done before any outcome is chosen, so a job that failed after two folders can still undo those
  // two. Parents count as well: "a\b" with neither there gives two rows.
  if (!made.empty()) {
    std::vector<store::FileLogEntry> rows;
    for (const auto& m : made) rows.push_back({ctx.id, "create_folder", m, std::nullopt, "ok", std::nullopt});
    ctx.push_undo(UndoAction::CreateFolder, records::to_json(UndoDirs{made}), std::move(rows));
  }
  std::vector<std::string> select;
  // Selects top steps this job made itself, each once: new "a\b" and "a\c" select "a" a single
  // time. If "a" was there before, nothing is selected, though "b" was made inside it.
  for (const auto& name : names) {
    std::string part = first_path_step(name);
    std::string key = core::path_key(core::join_path(base, part));
    bool was_made = std::any_of(made.begin(), made.end(), [&](const auto& m) { return core::path_key(m) == key; });
    if (was_made && std::find(select.begin(), select.end(), part) == select.end()) select.push_back(part);
  }
  std::vector<std::string> folders{base};
  // Tested before `error`, which the store's refusal can set too.
  if (refused) return ctx.names_refused(refused->first, refused->second, std::move(folders));
  if (error) {
    ctx.set_state(JobState::Failed, *error);
    std::string after = made.empty() ? std::string()
                                     : fill_placeholders(translate("", " after making {0}"), {folders_text(made.size())});
    return JobFailed{fill_placeholders(translate("", "Couldn't make the folder{0}: {1}"), {after, *error}),
                     std::move(folders)};
  }
  ctx.set_state(JobState::Done);
  // No error and nothing made. The row still ends as Done, while the outcome is a JobFailed that
  // tells the user no folder came of it.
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

}  // namespace

JobOutcome run_kind(JobContext& ctx, spec::NewFolders& s) {
  if (!runs_here({}, s.base)) return server_new_folders(ctx, s.base, s.names);
  return local_new_folders(ctx, s.base, s.names);
}

}  // namespace orv::jobs
