// Link jobs: symbolic links, junctions or hard links to items, made in a folder.
#include "jobs/kinds.h"

#include <optional>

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
#include "sys/expected.h"
#include "sys/files.h"
#include "sys/held_tree.h"
#include "vfs/archive_kind.h"

namespace orv::jobs {
namespace {

using i18n::fill_placeholders;
using i18n::translate;

bool is_plain_file(const std::string& path) {
  auto fi = sys::file_info(path, false);
  return fi && !fi->is_dir && !fi->is_link;
}

// The name of a link to `source` made in `dest`.
std::string link_name(const std::string& source, const std::string& dest) {
  std::string leaf = core::path_leaf_name(source);
  auto parent = core::parent_path(source);
  if (!parent || core::path_key(*parent) != core::path_key(dest)) return leaf;
  auto [stem, ext] = core::split_name_ext(leaf, /*is_folder=*/!is_plain_file(source));
  if (!ext.empty()) return fill_placeholders(translate("", "{0} link{1}"), {std::string(stem), std::string(ext)});
  return fill_placeholders(translate("", "{0} link"), {leaf});
}

std::string link_failure_template(vfs::LinkKind kind) {
  switch (kind) {
    case vfs::LinkKind::Junction: return translate("", "Couldn't make a junction to {0}: {1}{2}");
    case vfs::LinkKind::Hard: return translate("", "Couldn't make a hard link to {0}: {1}{2}");
    case vfs::LinkKind::Symbolic: break;
  }
  return translate("", "Couldn't make a symbolic link to {0}: {1}{2}");
}

}  // namespace

JobOutcome run_kind(JobContext& ctx, spec::Link& s) {
  const std::vector<std::string> sources = texts_of(s.sources);
  const std::string& dest = s.dest.text();
  const vfs::LinkKind kind = s.kind;
  ctx.start_row(JobKind::Link, records::to_json(SpecLink{sources, dest, kind}), JobState::Running);
  std::vector<std::string> links;
  std::vector<store::FileLogEntry> made_rows;
  std::vector<std::pair<std::string, std::string>> failures;  // source, error
  std::optional<std::pair<std::string, std::string>> refused;  // the link the store didn't name, and its text
  // The folder is held open for the whole job: every link is made in it by
  // name, never in a folder put in its place meanwhile.
  auto held = sys::HeldTree::open(dest);
  for (const auto& source : sources) {
    std::string wanted = core::join_path(dest, link_name(source, dest));
    std::string at;
    sys::Expected<void, std::string> made;
    // A name free when looked at may be taken by the time the link is made:
    // the link is never made over anything, and the next free name is tried.
    for (int attempt = 0; attempt < 100; ++attempt) {
      at = vfs::unused_path(wanted);
      // Named in the job's record before it is made.
      if (auto written = ctx.name_ahead({UndoIntent{source, at, kind == vfs::LinkKind::Hard ? "hard" : "link"}});
          !written) {
        refused.emplace(at, written.error().text());
        break;
      }
      made = held ? vfs::create_link(kind, source, at, *held) : vfs::create_link(kind, source, at);
      if (made || !item_exists(at)) break;
    }
    // Left alone with those after it.
    if (refused) break;
    if (made) {
      // Logged with the end of the job's record (a job cut off before it
      // has its links logged by the next start, from the names ahead).
      made_rows.push_back({ctx.id, "link", source, at, "ok", std::nullopt});
      links.push_back(at);
    } else {
      ctx.log("link", source, at, "failed", made.error());
      failures.emplace_back(without_password(source), made.error());  // shown, never with its password
    }
  }
  if (!links.empty()) ctx.push_undo(UndoAction::Link, records::to_json(UndoLinks{links}), std::move(made_rows));
  std::vector<std::string> select;
  for (const auto& l : links) select.push_back(core::path_leaf_name(l));
  if (refused) return ctx.names_refused(refused->first, refused->second, {dest});
  if (!failures.empty()) {
    // Each failure has its row already; the ending counts the links made
    // and names the first item that got none.
    const auto& [failing, why] = failures.front();
    std::string failure = fill_placeholders(link_failure_template(kind), {failing, why, ""});
    if (failures.size() > 1)
      failure = then_sentence(failure, fill_placeholders(i18n::translate_plural("", "{n} link wasn't made.",
                                                                                 "{n} links weren't made.",
                                                                                 int64_t(failures.size())),
                                                         {}, int64_t(failures.size())));
    return ctx.failed_part_way(links.size(),
                               fill_placeholders(translate("", "Made {0}"), {links_text(kind, links.size())}),
                               failure,
                               {"link", {}, std::nullopt, why}, {dest});
  }
  ctx.set_state(JobState::Done);
  return JobDone{fill_placeholders(translate("", "Made {0}"), {links_text(kind, links.size())}), {dest},
                 std::move(select)};
}

}  // namespace orv::jobs
