// Rename jobs: pairs of old and new locations, here or on a server.
#include "jobs/kinds.h"

#include <iterator>

#include "core/path.h"
#include "core/rename_codes.h"
#include "core/unicode.h"
#include "i18n/translate.h"
#include "jobs/cut_off.h"
#include "jobs/delete.h"
#include "jobs/item_steps.h"
#include "jobs/job_json.h"
#include "jobs/named_so_far.h"
#include "jobs/remote_items.h"
#include "jobs/stored_texts.h"
#include "remote/error.h"
#include "remote/pool.h"
#include "remote/target.h"
#include "store/jobs.h"
#include "sys/files.h"
#include "sys/fs_walk.h"
#include "vfs/places.h"
#include "vfs/archive_kind.h"

namespace orv::jobs {
namespace {

using i18n::fill_placeholders;
using i18n::translate;

// The first step of `path` below `folder`: what the file list selects.
std::optional<std::string> first_step_below(const std::string& path, std::string_view folder) {
  // A path that starts with the folder's own text and a separator is below it;
  // only other spellings are compared by key.
  const bool spelled_below = path.size() > folder.size() + 1 && path.starts_with(folder) &&
                             path[folder.size()] == '\\' && !folder.empty() && folder.back() != '\\';
  if (!spelled_below &&
      (!core::is_same_or_inside(path, folder) || core::path_key(path) == core::path_key(folder)))
    return std::nullopt;
  std::string rest = path.substr(std::min(path.size(), folder.size()));
  while (!rest.empty() && rest.front() == '\\') rest.erase(0, 1);
  auto cut = rest.find('\\');
  if (cut != std::string::npos) rest.resize(cut);
  if (rest.empty()) return std::nullopt;
  return rest;
}

JobOutcome server_rename(JobContext& ctx, const std::vector<LocationPair>& pairs) {
  ctx.start_row(JobKind::Rename, records::to_json(SpecRemoteRename{pairs.size(), true}), JobState::Running);
  std::vector<std::string> folders = touched_folders(texts_of(pairs));
  std::vector<std::string> select;
  for (const auto& [old_place, new_place] : pairs) {
    // A pair either side of which doesn't read is passed over, and so is a
    // local old path: nothing on this PC is renamed (or replaced) here.
    const vfs::Place& place = vfs::place_of(old_place);
    if (place.can(vfs::Ability::Nearby) || !old_place.server()) continue;
    if (!new_place.server() && !vfs::can(new_place, vfs::Ability::Nearby)) continue;
    // Only within one place (one server account) is an item renamed.
    sys::Status renamed = vfs::same_place(old_place, new_place)
                              ? place.rename(old_place, new_place)
                              : std::unexpected(sys::Error{sys::ERROR_NOT_SAME_DEVICE, {},
                                                           std::string(i18n::translate_static("", "not on the same server"))});
    // A place that renames nothing (its owner hasn't put it in) passes the pair over.
    if (!renamed && vfs::is_not_here(renamed.error())) continue;
    if (!renamed) {
      const std::string text = renamed.error().message();
      ctx.set_state(JobState::Failed, text);
      return JobFailed{fill_placeholders(translate("", "Couldn't rename {0}: {1}"), {shown_leaf_name(old_place.text()), text}),
                       std::move(folders)};
    }
    ctx.log("rename", old_place.text(), new_place.text(), "ok");
    select.push_back(shown_leaf_name(new_place.text()));
  }
  ctx.set_state(JobState::Done);
  return JobDone{fill_placeholders(translate("", "Renamed {0}"), {items_text(pairs.size())}), std::move(folders),
                 std::move(select)};
}

// Rows of the file log handed to the store's writer at a time while the renames
// go on: kLogBatch, or kLogBatchLeast while the writer has nothing to do (what is
// left to write after the last rename stays short).
constexpr size_t kLogBatch = 1024;
constexpr size_t kLogBatchLeast = 256;

// The first part named is short, so that the renames start soon; each next
// one is kNamedGrowth times as long, named while the one before is renamed.
constexpr size_t kFirstNamed = 64;
constexpr size_t kNamedGrowth = 4;

// The undo intents of pairs, with what each old item is, each folder they
// are in named with who it is ahead of its first pair (FoldersAhead); the
// items of one folder are read by name from the folder, opened once. Used
// on the writer's thread only.
class RenameIntents {
 public:
  explicit RenameIntents(const std::vector<LocationPair>& pairs) : pairs_(pairs) {}
  // The intents of the pairs from `start` to `end`, as a JSON array text.
  std::string of(size_t start, size_t end) {
    std::vector<UndoIntent> items;
    items.reserve(end - start);
    for (size_t i = start; i < end; ++i) {
      const std::string& from = pairs_[i].first.text();
      const std::string& to = pairs_[i].second.text();
      if (!parent_ || !plain_name_after(from, prefix_)) {
        parent_ = core::parent_path(from);
        prefix_ = parent_ ? text_to_last_separator(from) : std::string_view();
        folder_ = parent_ ? sys::open_item_folder(*parent_) : std::unexpected(sys::Error{});
        folders_.add(from, items);
      }
      // A new name in another folder.
      if (!plain_name_after(to, prefix_)) folders_.add(to, items);
      sys::Result<sys::ItemIdentity> id = std::unexpected(sys::Error{});
      if (folder_) {
        const std::string leaf = core::path_leaf_name(from);
        id = sys::own_identity_in({*folder_, leaf, from});
      } else if (auto info = sys::file_info(from, /*follow_links=*/false)) {
        id = sys::ItemIdentity{info->device, info->inode};
      }
      items.push_back({from, to, "rename", id ? id->device : 0, id ? id->inode : 0});
    }
    return records::to_json(items);
  }

 private:
  const std::vector<LocationPair>& pairs_;
  FoldersAhead folders_;
  std::optional<std::string> parent_;
  std::string_view prefix_;  // the text before the name of the last path whose parent is `parent_`
  sys::Result<sys::OpenFolder> folder_ = std::unexpected(sys::Error{});
};

JobOutcome local_rename(JobContext& ctx, const std::vector<LocationPair>& locations) {
  // The row, the file log and the undo record are written beside the renames,
  // in their order; the job ends once the last is written. What the writes
  // read lives until then: `locations` is the caller's; `r` and `undo_pairs` are
  // made before the writes start (the renames done stay in place in `r`, and
  // the writes make their log rows and the undo record's pairs from them, off
  // the renames' thread); the rest is handed over. The lists of every pair are
  // freed once the job's end is told (the context's leftovers).
  std::string undo_pairs;  // the undo record's pairs not written as its parts (it wasn't open)
  auto result = std::make_shared<RenameResult>();
  ctx.leftovers.push_back(result);
  RenameResult& r = *result;
  NamedSoFar named;
  RenameIntents intents(locations);
  WritesBeside writing(ctx);
  // Each pair is named in the job's record, with what its item is, before it
  // is renamed; a folder made for a target, before it is made. The pairs are
  // read and named on the writer's thread, a part at a time, while the pairs
  // of the parts written are renamed; the first part goes with the job's row.
  const size_t first = std::min(locations.size(), kFirstNamed);
  bool first_named = false;
  ctx.start_row(
      JobKind::Rename, JobState::Running,
      first == 0 ? std::function<std::string()>() : [&] {
        first_named = true;
        return intents.of(0, first);
      },
      [&named, first](const store::StoreStatus& written) {
        if (written)
          named.up_to(first);
        else
          named.refuse(written.error().text());
      });

  // A folder for a target whose name the store refused, and its text.
  std::optional<std::pair<std::string, std::string>> folder_refused;
  std::vector<const PathPair*> batch;  // renames done, not yet handed to the writer
  // A batch's log rows and its pairs in the job's record go in one write: a
  // job cut off after it has both (the next start logs only what neither holds).
  auto hand_batch = [&] {
    ctx.write([store = ctx.store, id = ctx.id, batch = std::move(batch), record = ctx.record, &undo_pairs] {
      std::vector<store::FileLogEntry> rows;
      rows.reserve(batch.size());
      std::string pairs;
      for (const PathPair* done : batch) {
        append_undo_rename_pair(pairs, done->first, done->second);
        rows.push_back({id, "rename", done->first, done->second, "ok", std::nullopt});
      }
      if (record->entry && !record->ended) {
        const store::UndoPart part{record->entry, "pairs", "[" + pairs + "]"};
        (void)store::store_add_file_log_rows(store, rows, &part);
        return;
      }
      // Without an open record the pairs wait for the one pushed at the end.
      if (!undo_pairs.empty()) undo_pairs += ',';
      undo_pairs += pairs;
      (void)store::store_add_file_log_rows(store, rows);
    });
    batch = {};
    batch.reserve(kLogBatch);
  };
  batch.reserve(std::min(locations.size(), kLogBatch));
  ctx.write([count = locations.size(), &named, &intents, &first_named, first, store = ctx.store, record = ctx.record] {
    const bool keeps = record->action && record->entry && !record->ended;
    // Names refused with the row: no more come.
    if (named.refused()) return;
    // The first part went with the row unless the record opened without it.
    size_t start = first_named ? first : 0;
    for (size_t part = start == 0 ? kFirstNamed : first * kNamedGrowth; keeps && start < count; part *= kNamedGrowth) {
      const size_t end = std::min(count, start + part);
      if (auto written = store::store_add_undo_part(store, record->entry, "intents", intents.of(start, end));
          !written) {
        named.refuse(written.error().text());
        return;
      }
      named.up_to(end);
      start = end;
    }
    named.up_to(count);
  });
  // The job's settings (every pair again, most of a megabyte for a large rename) once its names are ahead:
  // the renames wait for none of their writing.
  ctx.write_settings([&locations] { return spec_rename_json(locations); });
  // The pairs' texts, made while the first names are written.
  auto texts = std::make_shared<const std::vector<PathPair>>(texts_of(locations));
  ctx.leftovers.push_back(texts);
  const std::vector<PathPair>& pairs = *texts;
  r = rename_items(
      pairs,
      [&](const PathPair& done) {
        batch.push_back(&done);
        if (batch.size() >= kLogBatch || (batch.size() >= kLogBatchLeast && ctx.writer && ctx.writer->idle()))
          hand_batch();
      },
      [&](const std::string& folder) -> StepResult {
        if (auto written = ctx.name_ahead({UndoIntent{"", folder, "folder"}}); !written) {
          folder_refused.emplace(folder, written.error().text());
          return std::unexpected(names_refused_text(folder, folder_refused->second));
        }
        return {};
      },
      [&](size_t i) { return !folder_refused && named.wait_past(i); });
  // The last batch, the rows of what failed and the end of the job's record
  // (the pairs done go to it) in one write.
  std::vector<store::FileLogEntry> failed_rows;
  for (const auto& [path, reason] : r.failed)
    failed_rows.push_back({ctx.id, "rename", path, std::nullopt, "failed", reason});
  ctx.write([store = ctx.store, id = ctx.id, batch = std::move(batch), failed_rows = std::move(failed_rows),
             record = ctx.record, &undo_pairs, dirs = r.created_folders, any_done = !r.done.empty()]() mutable {
    std::vector<store::FileLogEntry> rows;
    rows.reserve(batch.size() + failed_rows.size());
    std::string pairs;
    for (const PathPair* done : batch) {
      append_undo_rename_pair(pairs, done->first, done->second);
      rows.push_back({id, "rename", done->first, done->second, "ok", std::nullopt});
    }
    std::move(failed_rows.begin(), failed_rows.end(), std::back_inserter(rows));
    if (any_done && record->entry && !record->ended && record->action == UndoAction::Rename) {
      record->ended = true;
      std::vector<store::UndoPart> parts;
      if (!pairs.empty()) parts.push_back({record->entry, "pairs", "[" + pairs + "]"});
      (void)store::store_add_file_log_rows_closing_undo(store, rows, std::move(parts), record->entry,
                                                        undo_rename_json(undo_pairs, dirs));
      return;
    }
    // Without an open record of its own, a job that renamed something pushes one with every pair.
    if (!undo_pairs.empty() && !pairs.empty()) undo_pairs += ',';
    undo_pairs += pairs;
    if (!rows.empty()) (void)store::store_add_file_log_rows(store, rows);
    if (any_done)
      (void)store::store_push_undo_record(store, id, undo_action_text(UndoAction::Rename),
                                          undo_rename_json(undo_pairs, dirs));
  });

  std::vector<std::string> select;
  // The old paths of one folder mostly come together: their parent is worked out once.
  std::optional<std::string> parent;
  std::string_view prefix;  // the text before the name of the last old path whose parent is `parent`
  for (const auto& [from, to] : r.done) {
    if (!plain_name_after(from, prefix)) {
      parent = core::parent_path(from);
      prefix = parent ? text_to_last_separator(from) : std::string_view();
    }
    if (!parent) continue;
    if (auto step = first_step_below(to, *parent)) select.push_back(std::move(*step));
  }
  const size_t done = r.done.size();
  ctx.control->files_done = done;
  std::vector<std::string> folders = touched_folders(pairs);

  // Names the store refused: the renames ended before the first pair not named.
  if (r.held_at || folder_refused) {
    if (folder_refused) return ctx.names_refused(folder_refused->first, folder_refused->second, std::move(folders));
    return ctx.names_refused(pairs[*r.held_at].first, named.refused().value_or(std::string()), std::move(folders));
  }
  if (!r.failed.empty()) {
    // What went, and the first that failed by its path; the row tells the same.
    const auto& [path, reason] = r.failed.front();
    std::string text =
        done == 0
            ? fill_placeholders(translate("", "Couldn't rename {0}: {1}"), {path, reason})
            : fill_placeholders(translate("", "Renamed {0}; {1} didn't ({2}: {3})"),
                                {items_text(done), std::to_string(r.failed.size()), path, reason});
    ctx.set_state(JobState::Failed, text);
    return JobFailed{std::move(text), std::move(folders)};
  }
  ctx.set_state(JobState::Done);
  return JobDone{fill_placeholders(translate("", "Renamed {0}"), {items_text(done)}), std::move(folders),
                 std::move(select)};
}

}  // namespace

// A batch whose items are all in places whose jobs run here is renamed here,
// by the items' paths; one with an item elsewhere (a server's) goes through
// the places' renames.
JobOutcome run_kind(JobContext& ctx, spec::Rename& s) {
  if (!renamed_here(s.pairs)) return server_rename(ctx, s.pairs);
  return local_rename(ctx, s.pairs);
}

}  // namespace orv::jobs
