// Attribute jobs: attribute bits and dates of items, optionally of everything
// below folders.
#include "jobs/kinds.h"
#include "jobs/attributes.h"

#include <algorithm>
#include <unordered_set>

#include "core/location.h"
#include "core/name.h"
#include "core/path.h"
#include "core/rename_codes.h"
#include "i18n/translate.h"
#include "jobs/cut_off.h"
#include "jobs/item_steps.h"
#include "jobs/job_json.h"
#include "jobs/metadata_stream.h"
#include "shell/pictures.h"
#include "store/ids.h"
#include "sys/entry_kinds.h"
#include "sys/files.h"
#include "sys/fs_file.h"
#include "sys/fs_walk.h"
#include "sys/held_tree.h"
#include "sys/utf16.h"

namespace orv::jobs {
namespace {

using i18n::fill_placeholders;
using i18n::translate;

constexpr uint64_t kAttributeReportEvery = 50;
// Items whose states are read and named ahead together.
constexpr size_t kAttributeChunk = 512;
// The most folders of chosen items held open for the whole job; the items of
// any others go by their paths.
constexpr size_t kHeldChosenFolders = 64;

std::string plural(std::string_view singular, std::string_view plural_form, uint64_t n) {
  auto c = static_cast<int64_t>(n);
  return fill_placeholders(i18n::translate_plural("", singular, plural_form, c), {}, c);
}

}  // namespace

std::string AttributeWalk::path_of(const Item& item) const {
  return item.folder == kChosen ? item.name : core::join_path(folders[item.folder].path, item.name);
}

AttributeWalk walk_attribute_targets(const std::vector<std::string>& paths, bool recursive) {
  AttributeWalk walk;
  // The folders being listed, each held open while the folders inside it are opened from it.
  struct Frame {
    sys::OpenFolder open;
    uint32_t id = 0;
    std::vector<sys::KindEntry> entries;
    size_t next = 0;
  };
  std::vector<Frame> stack;
  auto enter = [&](sys::OpenFolder open, uint32_t parent, std::string name, std::string path) {
    auto entries = sys::list_open_folder(open);
    if (!entries) {
      walk.unlisted.emplace_back(std::move(path), sys::io_error_text(entries.error()));
      return;
    }
    const auto id = static_cast<uint32_t>(walk.folders.size());
    walk.folders.push_back({parent, std::move(name), std::move(path)});
    stack.push_back({std::move(open), id, std::move(*entries), 0});
  };
  for (const std::string& p : paths) {
    walk.items.push_back({AttributeWalk::kChosen, p});
    if (!recursive || !is_real_folder(p)) continue;
    auto top = sys::open_walk_folder(p);
    if (!top) {
      walk.unlisted.emplace_back(p, sys::io_error_text(top.error()));
      continue;
    }
    enter(std::move(*top), AttributeWalk::kChosen, core::path_leaf_name(p), p);
    while (!stack.empty()) {
      Frame& f = stack.back();
      if (f.next == f.entries.size()) {
        stack.pop_back();
        continue;
      }
      sys::KindEntry& e = f.entries[f.next++];
      walk.items.push_back({f.id, e.name});
      if (e.kind != sys::EntryKind::Folder) continue;
      std::string path = core::join_path(walk.folders[f.id].path, e.name);
      auto sub = sys::open_subfolder(sys::ItemIn{f.open, e.name, path});
      const uint32_t parent = f.id;  // `f` goes with the stack's next push
      if (sub)
        enter(std::move(*sub), parent, std::move(e.name), std::move(path));
      else if (sub.error().code != sys::ERROR_DIRECTORY)  // else no longer a folder: nothing inside
        walk.unlisted.emplace_back(std::move(path), sys::io_error_text(sub.error()));
    }
  }
  return walk;
}

JobOutcome run_kind(JobContext& ctx, spec::Attributes& s) {
  const AttrChange& change = s.change;
  const std::vector<std::string> paths = texts_of(s.paths);
  ctx.start_row(JobKind::Attributes, records::to_json(SpecAttributes{paths, change}), JobState::Running);
  // The chosen items' folders are held from the start (the first so many of
  // them: each takes a descriptor): a chosen item, and a chosen folder whose
  // items change, are reached by name there, only while those folders still
  // stand where they were (none of their items changes through a link put in
  // one's place meanwhile).
  sys::HeldTrees chosen_in([&] {
    std::vector<std::string> parents;
    std::unordered_set<std::string> keys;
    for (const auto& p : paths)
      if (auto parent = core::parent_path(p); parent && keys.size() < kHeldChosenFolders)
        if (keys.insert(core::path_key(*parent)).second) parents.push_back(std::move(*parent));
    return parents;
  }());
  // The held folder of a chosen item; none where no tree holds it (the item
  // goes by its path).
  auto chosen_folder = [&](const std::string& item) -> std::optional<sys::Result<const sys::OpenFolder*>> {
    auto parent = core::parent_path(item);
    return parent ? chosen_in.enter(*parent, /*make=*/false) : std::nullopt;
  };
  auto folder_failure = [](const sys::Error& e) {
    return e.code == sys::ERROR_DIRECTORY
               ? translate("", "A folder on its way was moved or replaced meanwhile, so it isn't changed")
               : sys::io_error_text(e);
  };
  // The items of a folder that can't be listed are failures, never left out unsaid.
  const AttributeWalk walk = walk_attribute_targets(paths, change.recursive);
  ctx.files_total = walk.items.size();
  ctx.bytes_total = 0;

  std::vector<AttrState> before;
  // More items than a record keeps states of: the job can't be taken back,
  // so its record goes now and no state is named.
  const bool undo_kept = walk.items.size() <= kMaxAttributeUndoStates;
  if (!undo_kept) ctx.drop_record();
  // Then Read-only set or cleared alone changes only the files' modes: the
  // bits kept beside the items inside the folders are neither read nor written.
  const bool mode_only = !undo_kept && ((change.set | change.clear) & ~sys::FILE_ATTRIBUTE_READONLY) == 0 &&
                         !change.created && !change.modified;
  uint64_t changed = 0;
  std::vector<store::FileLogEntry> done_rows;  // a row for each item changed
  std::vector<std::pair<std::string, std::string>> failures;
  for (const auto& [folder, reason] : walk.unlisted) {
    ctx.log("attributes", folder, std::nullopt, "failed", reason);
    failures.emplace_back(folder, reason);
  }
  // The folders open on the way to the current item's folder, from a chosen
  // folder down: each opened from its parent by name, or the error that kept
  // it closed. A chunk's second pass goes back to folders the first left, so
  // the way is found again from the chosen folder where it parts.
  std::vector<std::pair<uint32_t, sys::Result<sys::OpenFolder>>> open;
  std::vector<uint32_t> way;
  auto folder_of = [&](uint32_t id) -> const sys::Result<sys::OpenFolder>& {
    // Most items are in the folder of the item before.
    if (!open.empty() && open.back().first == id) return open.back().second;
    way.clear();
    for (uint32_t f = id; f != AttributeWalk::kChosen; f = walk.folders[f].parent) way.push_back(f);
    std::reverse(way.begin(), way.end());
    size_t same = 0;
    while (same < open.size() && same < way.size() && open[same].first == way[same]) ++same;
    while (open.size() > same) open.pop_back();
    for (size_t k = same; k < way.size(); ++k) {
      const AttributeWalk::Folder& f = walk.folders[way[k]];
      if (k == 0) {
        auto in = chosen_folder(f.path);
        if (!in)
          open.emplace_back(way[k], sys::open_walk_folder(f.path));
        else if (!*in)
          open.emplace_back(way[k], std::unexpected(in->error()));
        else
          open.emplace_back(way[k], sys::open_subfolder(sys::ItemIn{***in, f.name, f.path}));
        continue;
      }
      const sys::Result<sys::OpenFolder>& parent = open.back().second;
      sys::Result<sys::OpenFolder> next = parent ? sys::open_subfolder(sys::ItemIn{*parent, f.name, f.path})
                                                 : sys::Result<sys::OpenFolder>(std::unexpected(parent.error()));
      open.emplace_back(way[k], std::move(next));
    }
    return open.back().second;
  };
  bool stopped = false;
  std::optional<std::pair<std::string, std::string>> refused;  // the item the store didn't name, and its text
  // The items go in chunks: each chunk's states are read and named in the
  // job's record before any of its items changes.
  const size_t count = walk.items.size();
  std::vector<std::string> item_paths;
  std::vector<std::optional<sys::FileInfo>> infos;
  // The chosen items' folders are named in the job's record with who they
  // are, before any state: the next start after a cut-off reads the states
  // only in those folders.
  if (undo_kept && count > 0)
    if (auto folders = FoldersAhead().of(paths); !folders.empty())
      if (auto named = ctx.name_ahead(folders); !named) refused.emplace(paths.front(), named.error().text());
  for (size_t start = 0; start < count && !stopped && !refused; start += kAttributeChunk) {
    const size_t end = std::min(count, start + kAttributeChunk);
    item_paths.clear();
    infos.assign(end - start, std::nullopt);
    std::vector<AttrState> ahead;
    for (size_t k = start; k < end; ++k) {
      const AttributeWalk::Item& it = walk.items[k];
      item_paths.push_back(walk.path_of(it));
      const std::string& item = item_paths.back();
      if (it.folder == AttributeWalk::kChosen) {
        auto in = chosen_folder(item);
        const std::string name = core::path_leaf_name(item);
        auto read = !in     ? sys::file_info(item, /*follow_links=*/false)
                    : *in   ? sys::file_info_in(sys::ItemIn{***in, name, item})
                            : sys::Result<sys::FileInfo>(std::unexpected(in->error()));
        if (read) infos[k - start] = *read;
      } else if (const auto& folder = folder_of(it.folder)) {
        const sys::ItemIn in{*folder, it.name, item};
        if (auto read = mode_only ? sys::mode_info_in(in) : sys::file_info_in(in)) infos[k - start] = *read;
      }
      if (undo_kept && infos[k - start]) ahead.push_back(attr_state_of(item, *infos[k - start]));
    }
    if (!ahead.empty())
      if (auto named = ctx.name_ahead_json(records::to_json(ahead)); !named) {
        // This chunk and the rest are left alone.
        refused.emplace(item_paths.front(), named.error().text());
        break;
      }
    for (size_t k = start; k < end; ++k) {
      if (ctx.control->stopped()) {
        stopped = true;
        break;
      }
      const AttributeWalk::Item& it = walk.items[k];
      const std::string& item = item_paths[k - start];
      const std::optional<sys::FileInfo>& info = infos[k - start];
      ctx.control->set_current(it.folder == AttributeWalk::kChosen ? core::path_leaf_name(item) : it.name);
      // One read gives the state kept for undo and the one the change starts from.
      auto step = [&]() -> StepResult {
        auto gone = []() -> StepResult { return std::unexpected(translate("", "It's no longer there")); };
        if (it.folder == AttributeWalk::kChosen) {
          auto in = chosen_folder(item);
          if (!in) return info ? set_item_attributes(item, change, *info) : gone();
          if (!*in && in->error().code == sys::ERROR_DIRECTORY) return std::unexpected(folder_failure(in->error()));
          if (!*in || !info) return gone();
          const std::string name = core::path_leaf_name(item);
          return set_item_attributes_in(sys::ItemIn{***in, name, item}, change, *info);
        }
        const auto& folder = folder_of(it.folder);
        if (!folder) return std::unexpected(folder_failure(folder.error()));
        if (!info) return gone();
        const sys::ItemIn in{*folder, it.name, item};
        return mode_only ? set_read_only_in(in, change, *info) : set_item_attributes_in(in, change, *info);
      };
      if (StepResult r = step()) {
        ++changed;
        done_rows.push_back({ctx.id, "attributes", item, std::nullopt, "ok", std::nullopt});
        if (undo_kept) before.push_back(attr_state_of(item, *info));
      } else {
        ctx.log("attributes", item, std::nullopt, "failed", r.error());
        failures.emplace_back(item, r.error());
      }
      uint64_t done = ++ctx.control->files_done;
      if (walk.items.size() > kAttributeReportEvery && done % kAttributeReportEvery == 0) ctx.send_progress();
    }
  }
  if (!before.empty())
    ctx.push_undo(UndoAction::Attributes, records::to_json(UndoAttributes{before}), std::move(done_rows));
  else if (!done_rows.empty())
    (void)store::store_add_file_log_rows(ctx.store, done_rows);

  std::vector<std::pair<std::string, std::string>> keyed;
  for (const auto& p : paths) {
    if (auto parent = core::parent_path(p)) keyed.emplace_back(core::path_key(*parent), *parent);
    if (is_real_folder(p)) keyed.emplace_back(core::path_key(p), p);
  }
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> folders;
  for (size_t i = 0; i < keyed.size(); ++i)
    if (i == 0 || keyed[i].first != keyed[i - 1].first) folders.push_back(keyed[i].second);

  if (refused) return ctx.names_refused(refused->first, refused->second, std::move(folders));
  if (stopped) {
    ctx.set_state(JobState::Aborted);
    return JobFailed{fill_placeholders(translate("", "Stopped after {0}"), {plural("{n} item", "{n} items", changed)}),
                     std::move(folders)};
  }
  if (!failures.empty()) {
    // Each failure has its row already; the ending counts what changed and
    // names the first item that didn't.
    ctx.control->files_done = changed;
    const auto& [failing, why] = failures.front();
    std::string failure =
        fill_placeholders(translate("", "Couldn't change {0}: {1}"), {core::without_password(failing), why});
    if (failures.size() > 1)
      failure = then_sentence(failure, fill_placeholders(i18n::translate_plural("", "{n} item wasn't changed.",
                                                                "{n} items weren't changed.", int64_t(failures.size())),
                                         {}, int64_t(failures.size())));
    return ctx.failed_part_way(changed, fill_placeholders(translate("", "Changed {0}"), {items_text(changed)}),
                               failure, {"attributes", {}, std::nullopt, why}, std::move(folders));
  }
  ctx.set_state(JobState::Done);
  return JobDone{fill_placeholders(translate("", "Changed {0}"), {items_text(changed)}), std::move(folders), {}};
}

}  // namespace orv::jobs
