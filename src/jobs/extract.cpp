// Extraction jobs: chosen items (or all) of an archive into a folder; what the
// job made is recorded for undo.
#include "jobs/kinds.h"

#include <set>

#include "core/path.h"
#include "core/unicode.h"
#include "i18n/translate.h"
#include "jobs/conflict.h"
#include "jobs/copy.h"
#include "jobs/events.h"
#include "jobs/item_steps.h"
#include "jobs/job_json.h"
#include "jobs/recycle.h"
#include "jobs/volume_flusher.h"
#include "store/jobs.h"
#include "sys/files.h"
#include "sys/fs_file.h"
#include "sys/fs_list.h"
#include "sys/fs_walk.h"
#include "vfs/archive_create.h"
#include "vfs/archive_extract.h"
#include "vfs/archive_kind.h"
#include "vfs/archive_list.h"

namespace orv::jobs {
namespace {

using i18n::fill_placeholders;
using i18n::translate;

// The last step of an inner path, whichever separator it uses.
std::string inner_leaf(std::string_view p) {
  while (!p.empty() && (p.back() == '/' || p.back() == '\\')) p.remove_suffix(1);
  size_t cut = p.find_last_of("/\\");
  return std::string(cut == std::string_view::npos ? p : p.substr(cut + 1));
}

// The most items of the extracted trees the job's record names one by one.
constexpr size_t kExtractedTreeBudget = 100000;

// The top items an extraction into an existing folder makes there: each
// chosen item's (every top entry's, for the whole archive) name, or the
// first free numbered name beside it, as the extraction chooses them.
std::vector<std::string> planned_tops(const std::vector<vfs::ArchiveEntry>& entries,
                                      const std::vector<std::string>& items, const std::string& dest) {
  std::vector<std::string> leaves;
  if (items.empty()) {
    for (const auto& e : entries)
      if (e.path.find('\\') == std::string::npos) leaves.push_back(e.path);
  } else {
    for (const auto& i : items) leaves.push_back(inner_leaf(i));
  }
  std::vector<std::string> tops;
  // Each spelling is a name of its own, as the extraction counts them.
  std::set<std::string> reserved;
  for (const auto& leaf : leaves) {
    if (leaf.empty()) continue;
    std::string top = vfs::unused_path(core::join_path(dest, leaf),
                                       [&](std::string_view p) { return reserved.contains(std::string(p)); });
    reserved.insert(top);
    tops.push_back(std::move(top));
  }
  return tops;
}

// " (1 replaced, 2 skipped)": the items whose names were taken and what became of them.
std::string clash_suffix(const vfs::ExtractResult& r) {
  std::vector<std::string> phrases;
  if (r.replaced) phrases.push_back(fill_placeholders(translate("", "{0} replaced"), {std::to_string(r.replaced)}));
  if (r.skipped) phrases.push_back(fill_placeholders(translate("", "{0} skipped"), {std::to_string(r.skipped)}));
  std::string suffix;
  for (size_t i = 0; i < phrases.size(); ++i) suffix += (i ? ", " : " (") + phrases[i];
  return phrases.empty() ? suffix : suffix + ")";
}

// The conflict question of an item whose name is taken where it goes, as a
// copy asks it: the item is the archive's member, its size and time the stored
// ones; the item there renamed out of the way goes by its name in the held folder.
vfs::ClashAnswer ask_clash(JobContext& ctx, std::optional<StandingAnswer>& standing, std::string_view archive,
                           const vfs::ExtractClash& clash) {
  Conflict conflict = describe_conflict(core::join_path(archive, clash.entry), clash.target);
  conflict.source_size = clash.size;
  conflict.source_modified = std::max<int64_t>(clash.modified, 0);
  conflict.source_is_folder = false;
  CopyAction action = ask_conflict(ctx, standing, conflict, clash.in);
  using vfs::ClashAnswer;
  return std::visit(
      [](auto& a) -> ClashAnswer {
        using A = std::decay_t<decltype(a)>;
        if constexpr (std::is_same_v<A, copy_action::Overwrite>) return {ClashAnswer::Replace, {}};
        else if constexpr (std::is_same_v<A, copy_action::NewName>) return {ClashAnswer::WriteElsewhere, a.path};
        else if constexpr (std::is_same_v<A, copy_action::Skip>) return {ClashAnswer::Skip, {}};
        else return {ClashAnswer::Stop, {}};
      },
      action);
}

// The folder an extraction made for what it writes, held by its name in its
// parent, which is held open from then on, and what it is.
struct MadeFolder {
  sys::OpenFolder parent;
  sys::ItemIdentity made;
};

std::optional<MadeFolder> hold_made_folder(const std::string& folder) {
  auto parent = core::parent_path(folder);
  if (!parent) return std::nullopt;
  auto open = sys::open_item_folder(*parent);
  if (!open) return std::nullopt;
  const std::string name = core::path_leaf_name(folder);
  auto made = sys::own_identity_in(sys::ItemIn{*open, name, folder});
  if (!made) return std::nullopt;
  return MadeFolder{std::move(*open), *made};
}

// The folder goes again, by its name in the parent held since it was made,
// only while it is still the folder made and empty.
void remove_made_folder(const MadeFolder& held, const std::string& folder) {
  const std::string name = core::path_leaf_name(folder);
  const sys::ItemIn item{held.parent, name, folder};
  auto now = sys::own_identity_in(item);
  if (!now || !(*now == held.made)) return;
  (void)sys::remove_directory_at(item);
}

}  // namespace

JobOutcome run_kind(JobContext& ctx, spec::Extract& s) {
  const std::string& archive = s.archive.text();
  const std::vector<std::string>& items = s.items;
  const std::string& dest = s.dest.text();
  ctx.start_row(JobKind::Extract, records::to_json(SpecExtract{archive, items, dest}), JobState::Running);
  auto listing = vfs::list_archive(archive);
  if (listing) {
    const vfs::SelectionTotals totals = vfs::selection_totals(*listing, items);
    ctx.set_totals(totals.files, totals.bytes);
  }
  ctx.send_progress();

  std::vector<std::string> folders{dest};
  bool made_dest = false;
  std::optional<MadeFolder> made_in;
  if (!sys::path_exists(dest)) {
    if (auto parent = core::parent_path(dest)) folders.push_back(*parent);
    // The folder the job makes is named in its record first: all inside it is the job's.
    if (auto written = ctx.name_ahead({UndoIntent{archive, dest, "extract"}}); !written)
      return ctx.names_refused(dest, written.error().text(), std::move(folders));
    if (auto made = sys::create_directories(dest); !made) {
      std::string text = made.error().message();
      ctx.set_state(JobState::Failed, text);
      return JobFailed{fill_placeholders(translate("", "Couldn't make {0}: {1}"), {core::path_leaf_name(dest), text}),
                       std::move(folders)};
    }
    made_dest = true;
    made_in = hold_made_folder(dest);
  } else if (listing) {
    std::vector<UndoIntent> named;
    for (auto& top : planned_tops(*listing, items, dest)) named.push_back({archive, std::move(top), "extract"});
    if (auto written = ctx.name_ahead(named); !written)
      return ctx.names_refused(named.front().path, written.error().text(), std::move(folders));
  }
  // Held before anything is written there (see VolumeFlusher).
  std::unique_ptr<VolumeFlusher> flusher = hold_to_flush(dest, *ctx.control);
  std::optional<StandingAnswer> standing;
  auto result = vfs::extract_archive_items(
      archive, items, dest, [&](std::string_view name, uint64_t size) { return ctx.item_done(name, size); },
      [&](const vfs::ExtractClash& clash) { return ask_clash(ctx, standing, archive, clash); });
  ctx.send_progress();
  // What the job wrote is on disk before it ends.
  const std::optional<std::string> refused = finish_flush(flusher.get());
  if (!result) {
    if (made_in) remove_made_folder(*made_in, dest);
    if (result.error().kind == vfs::ArchiveError::Password) vfs::forget_archive_password(archive);
    ctx.set_state(JobState::Failed, result.error().text);
    return JobFailed{
        fill_placeholders(translate("", "Couldn't open {0}: {1}"), {core::path_leaf_name(archive), result.error().text}),
        std::move(folders)};
  }
  // What the job made and is there now (a name it planned but couldn't write
  // is none of it), with what each item is, every one inside a folder it made
  // too, for undo to check.
  std::vector<std::string> made_items;
  std::vector<MadeItem> made;
  size_t budget = kExtractedTreeBudget;
  for (const auto& m : made_dest ? std::vector<std::string>{dest} : result->top_targets) {
    auto tree = read_made_tree(m, budget);
    if (tree.empty()) continue;
    made_items.push_back(m);
    made.insert(made.end(), std::make_move_iterator(tree.begin()), std::make_move_iterator(tree.end()));
  }
  std::vector<store::FileLogEntry> rows;
  for (const auto& m : made_items) rows.push_back({ctx.id, "extract", archive, m, "ok", std::nullopt});
  for (const auto& f : result->failures) rows.push_back({ctx.id, "extract", f.path, std::nullopt, "failed", f.message});
  if (!made_items.empty())
    ctx.push_undo(UndoAction::Extract, records::to_json(UndoPaths{made_items, made}), std::move(rows));
  else if (!rows.empty())
    (void)store::store_add_file_log_rows(ctx.store, rows);

  if (result->stopped) {
    ctx.set_state(JobState::Aborted);
    return JobFailed{fill_placeholders(translate("", "Stopped after {0}"), {files_text(result->extracted)}) +
                         clash_suffix(*result),
                     std::move(folders)};
  }
  if (!result->failures.empty()) {
    const auto& first = result->failures.front();
    std::string lead = result->extracted
                           ? fill_placeholders(translate("", "Extracted {0}; "), {files_text(result->extracted)})
                           : std::string();
    std::string text = fill_placeholders(translate("", "{0}{1} couldn't be ({2}: {3})"),
                                         {lead, std::to_string(result->failures.size()), inner_leaf(first.path),
                                          first.message}) +
                       clash_suffix(*result);
    // The row tells what the notice does: what went, and what failed.
    ctx.set_state(JobState::Failed, text);
    return JobFailed{std::move(text), std::move(folders)};
  }
  std::string done = fill_placeholders(translate("", "Extracted {0} from {1}"),
                                      {files_text(result->extracted), core::path_leaf_name(archive)}) +
                     clash_suffix(*result);
  if (refused) {
    // What it made stays; the disk refused to keep it.
    std::string text = done + ". " + *refused;
    ctx.set_state(JobState::Failed, text);
    return JobFailed{std::move(text), std::move(folders)};
  }
  ctx.set_state(JobState::Done);
  std::vector<std::string> select;
  for (const auto& m : made_items) select.push_back(core::path_leaf_name(m));
  return JobDone{std::move(done), std::move(folders), std::move(select)};
}

}  // namespace orv::jobs
