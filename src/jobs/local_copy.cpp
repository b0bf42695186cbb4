#include "jobs/local_copy.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "core/path.h"
#include "i18n/translate.h"
#include "jobs/conflict.h"
#include "jobs/copy.h"
#include "jobs/item_steps.h"
#include "jobs/job_json.h"
#include "jobs/named_so_far.h"
#include "jobs/volume_flusher.h"
#include "shell/fileops.h"
#include "store/jobs.h"
#include "sys/entry_kinds.h"
#include "sys/files.h"
#include "sys/fs_file.h"
#include "sys/fs_walk.h"
#include "sys/host_names.h"

namespace orv::jobs {
namespace {

using i18n::fill_placeholders;
using i18n::translate;

std::string num(uint64_t n) { return std::to_string(n); }

int64_t counter_of(const std::atomic<uint64_t>& c) { return static_cast<int64_t>(c.load()); }

// The log rows of the items created since the last handed over go to the
// store's writer once there are kLogBatch of them, or kLogBatchLeast while
// the writer has nothing to do (so that little is left to write when the job
// ends), or kWriteEvery after the last were handed (then from inside a
// folder being copied too), and all of them at the end: a job cut off by the
// end of the program leaves the record of nearly all it did.
constexpr size_t kLogBatch = 8192;
constexpr size_t kLogBatchLeast = 1024;
constexpr std::chrono::milliseconds kWriteEvery{1000};

// The most items inside copied folders a job's record names one by one (each
// with what it is, so that its undo keeps what changed or came since).
constexpr size_t kMadeTreeBudget = 50000;

// The most folders of sources a copy or move holds open at once.
constexpr size_t kHeldFolders = 64;

// A move of this many sources or more, each from a folder on the
// destination's volume, learns what its sources are from their folders'
// listings: it is made of renames, whose time goes by items, not bytes.
constexpr size_t kKindsFromListingFrom = 1000;
// A folder's listing is read up to this many entries for each of its
// sources (and kListingSlack more): a few sources from a huge folder are
// read one by one instead.
constexpr size_t kListingPerSource = 8;
constexpr size_t kListingSlack = 1024;

// Whether the folder is one of the chain's (the destination and the folders
// above it, by identity); with no chain to go by, whether its real path
// holds the destination's.
bool holds_dest(const std::string& folder, const std::string& dest, const std::vector<sys::ItemIdentity>& chain) {
  if (core::is_same_or_inside(dest, folder)) return true;
  if (chain.empty()) {
    auto real_folder = sys::final_path(folder);
    auto real_dest = sys::final_path(dest);
    return real_folder && real_dest && core::is_same_or_inside(*real_dest, *real_folder);
  }
  auto id = sys::item_identity(folder);
  return id && std::find(chain.begin(), chain.end(), *id) != chain.end();
}

// What a copy or move has come to between its phases.
struct CopyMoveState {
  JobKind kind;
  bool move = false;
  std::string dest;
  std::string dest_key;                   // core::path_key(dest)
  std::string dest_prefix;                // dest with its separator
  bool plain_dest = false;                // dest_prefix and a plain name make a path as the parser gives it
  std::optional<std::string> error;       // the first error text
  std::optional<JobContext::FailedItem> failing;  // then: the item it names, for the file log
  uint64_t left = 0;                      // then: the chosen items it left, the failing one among them
  bool stopped = false;
  uint64_t not_allowed = 0;               // items the user didn't let through with elevation
  std::vector<std::string> folders;       // folders whose listings change
  // What the plan read of each source (none when it couldn't): the walk's
  // progress after a plain rename, never its decisions.
  std::vector<std::optional<sys::KindSize>> seen;
  // The folders that hold the sources (a selection's: one), held open with
  // the destination folder so that each source is read and, when free to
  // go, renamed by its name; a source without one is reached by its path.
  struct SourceFolder {
    std::string path;
    std::shared_ptr<const sys::OpenFolder> open;  // none when it couldn't be opened
    std::optional<bool> same_volume;              // as the move's rename check answers
  };
  std::vector<SourceFolder> source_folders;
  // The destination folder and the folders above it, by identity.
  std::vector<sys::ItemIdentity> dest_chain;
  struct SourcePlace {
    int32_t folder = -1;  // in source_folders; -1 for none
    uint32_t name_at = 0;  // where the name starts in the source's path
  };
  std::vector<SourcePlace> places;  // one for each source
  // The destination folder, held open from the start: a move renames into
  // it by name, and an item at its top is renamed out of the way there.
  std::optional<sys::OpenFolder> dest_folder;
  // What went to the writer: created items, items that took an existing
  // one's place, moved items whose source stayed (the first of them kept).
  size_t logged = 0;
  uint64_t replaced = 0;
  uint64_t kept = 0;
  uint64_t kept_replacing = 0;  // of the kept: those that replaced an item
  std::optional<KeptSource> first_kept;
  std::vector<std::string> replaced_paths;  // the items replaced, for the older records
  bool handed = false;        // something went to the undo entry's parts
  bool undo_content = false;  // something its undo takes back went to the writer
  // The names to select in the destination: taken as the items go to the writer.
  std::vector<std::string> select;
  // How far the top items' names are written (none: nothing waits for them).
  std::shared_ptr<NamedSoFar> named;
  // Made and read by the store's writer only: when everything came in one
  // batch at the end, the whole undo items to write then (the job's record,
  // opened by the engine with its row, is extended by the batches of log
  // rows otherwise), and how many more items inside copied folders the
  // record may name one by one.
  std::string undo_whole;
  std::vector<store::FileLogEntry> whole_rows;  // that batch's log rows, written with the record's end
  size_t tree_budget = kMadeTreeBudget;
};

UndoAction undo_action(const CopyMoveState& st) { return st.move ? UndoAction::Move : UndoAction::Copy; }

// A name the path parser keeps as it is: no separator, no trailing space or dot.
bool plain_name(std::string_view name) {
  return !name.empty() && name.find_first_of("\\/") == std::string_view::npos && name.back() != ' ' &&
         name.back() != '.';
}

// Whether a path holds a "." or ".." step.
bool has_dot_step(std::string_view path) {
  for (size_t at = path.find('.'); at != std::string_view::npos; at = path.find('.', at + 1)) {
    if (at > 0 && path[at - 1] != '\\') continue;
    size_t end = at + 1;
    if (end < path.size() && path[end] == '.') ++end;
    if (end == path.size() || path[end] == '\\') return true;
  }
  return false;
}

// Takes the item's name to select when the item is right in the destination.
// Most are: a parent spelled as the destination needs no key of its own, and
// a plain name joined to it needs no parsing.
void select_if_in_dest(CopyMoveState& st, const std::string& path) {
  const std::string& joined = st.dest_prefix;
  if (st.plain_dest && path.starts_with(joined) && plain_name(std::string_view(path).substr(joined.size()))) {
    st.select.push_back(path.substr(joined.size()));
    return;
  }
  auto parent = core::parent_path(path);
  if (parent && (*parent == st.dest || core::path_key(*parent) == st.dest_key))
    st.select.push_back(core::path_leaf_name(path));
}

// Names items in the job's undo record before they are made; returns once
// they are written (see Intent), or with the text the walk ends with when
// the store refused them.
sys::Expected<void, std::string> write_intents(JobContext& ctx, const std::vector<Intent>& items) {
  std::vector<UndoIntent> named;
  named.reserve(items.size());
  for (const Intent& i : items)
    named.push_back({i.source, i.destination, i.aside ? "aside" : i.replace ? "replace" : ""});
  if (auto written = ctx.name_ahead(named); !written) {
    const Intent& first = items.front();
    return std::unexpected(names_refused_text(first.aside ? first.source : first.destination, written.error().text()));
  }
  return {};
}

// What a batch hands to the writer, taken out of the run's lists.
struct Batch {
  std::vector<PathPair> created, replaced, skipped, aside;
  std::vector<KeptSource> kept;
};

// When the created items' pairs go to the writer.
enum class Hand : uint8_t {
  InBatches,  // a batch's worth, or kWriteEvery after the last
  Now,        // whatever there is (a checkpoint inside a folder)
  All,        // the job's end
};

// What the walk did since the last batch goes to the writer, out of the
// run's lists: the file log's rows (one per item, saying what happened to
// it), the undo entry's parts (or, at the end, its whole items) and the
// job row's counters. `logged` counts the created items' pairs.
void log_created(JobContext& ctx, CopyMoveState& st, CopyRun& run, Hand when) {
  const size_t n = run.created.size() + run.replaced.size() + run.kept.size() + run.skipped_items.size() +
                   run.set_aside.size();
  const auto now = std::chrono::steady_clock::now();
  if (when == Hand::InBatches && (n == 0 || now - run.last_written < kWriteEvery) &&
      (n < kLogBatchLeast || (n < kLogBatch && ctx.writer && !ctx.writer->idle())))
    return;
  run.last_written = now;
  if (n == 0 && run.made_folders.empty()) return;
  Batch b;
  b.created.swap(run.created);
  run.created.reserve(std::min(b.created.capacity(), kLogBatch));
  b.replaced.swap(run.replaced);
  b.kept.swap(run.kept);
  b.skipped.swap(run.skipped_items);
  b.aside.swap(run.set_aside);
  for (const auto& pair : b.created) select_if_in_dest(st, pair.second);
  for (const auto& pair : b.replaced) {
    select_if_in_dest(st, pair.second);
    st.replaced_paths.push_back(pair.second);
  }
  for (const auto& k : b.kept) select_if_in_dest(st, k.destination);
  std::vector<std::string> folders;  // the folders it made
  folders.swap(run.made_folders);
  for (const auto& made : folders) select_if_in_dest(st, made);
  st.logged += b.created.size();
  st.replaced += b.replaced.size();
  st.kept += b.kept.size();
  for (const auto& k : b.kept)
    if (k.replaced) {
      ++st.kept_replacing;
      st.replaced_paths.push_back(k.destination);
    }
  if (!st.first_kept && !b.kept.empty()) st.first_kept = b.kept.front();
  // A move's undo moves back what replaced an item and takes away the copies
  // whose sources stayed; a copy's takes away what it made.
  const bool copies = st.move && std::any_of(b.kept.begin(), b.kept.end(), [](const auto& k) { return !k.replaced; });
  st.undo_content = st.undo_content || !b.created.empty() || !folders.empty() || !b.aside.empty() || copies ||
                    (st.move && !b.replaced.empty());
  const bool whole = when == Hand::All && !st.handed;
  st.handed = true;
  ctx.write([&st, store = ctx.store, id = ctx.id, record = ctx.record, action = std::string(stored_job_kind(st.kind)),
             move = st.move, b = std::move(b), folders = std::move(folders), whole,
             files = counter_of(ctx.control->files_done), bytes = counter_of(ctx.control->bytes_done)]() mutable {
    std::vector<PathPair> pairs = b.created;
    std::vector<PathPair> copies;
    std::vector<std::string> replaced;
    for (const auto& r : b.replaced) {
      replaced.push_back(r.second);
      if (move) pairs.push_back(r);
    }
    for (const auto& k : b.kept) {
      if (k.replaced)
        replaced.push_back(k.destination);
      else
        copies.emplace_back(k.source, k.destination);
    }
    // A copy's undo takes a copy away only while it is still that copy, and
    // of a copied folder only what in it still is; a move's moves back only
    // what is still the item it moved.
    std::vector<MadeItem> made_items;
    if (move) {
      made_items = read_made_items(copies);
      auto moved = read_made_items(pairs);
      made_items.insert(made_items.end(), moved.begin(), moved.end());
    } else {
      for (const auto& [from, to] : b.created) {
        auto tree = read_made_tree(to, st.tree_budget);
        made_items.insert(made_items.end(), tree.begin(), tree.end());
      }
    }
    auto some = [](auto values) {
      return values.empty() ? std::nullopt : std::optional<decltype(values)>(std::move(values));
    };
    UndoCopy part{.pairs = some(std::move(pairs)),
                  .dirs = some(std::move(folders)),
                  .made = some(std::move(made_items)),
                  .copies = some(std::move(copies)),
                  .replaced = some(std::move(replaced)),
                  .aside = some(b.aside)};

    std::vector<store::FileLogEntry> rows;
    rows.reserve(b.created.size() + b.replaced.size() + b.kept.size() + b.skipped.size() + b.aside.size());
    // In the order they went: an item that went otherwise than plainly
    // made comes at the end of its batch.
    for (auto& [from, to] : b.created) rows.push_back({id, action, std::move(from), std::move(to), "ok", std::nullopt});
    for (auto& a : b.aside) rows.push_back({id, "rename", std::move(a.first), std::move(a.second), "ok", std::nullopt});
    for (auto& [from, to] : b.replaced) rows.push_back({id, action, std::move(from), std::move(to), "ok", "replaced"});
    for (auto& k : b.kept)
      rows.push_back({id, action, std::move(k.source), std::move(k.destination), "ok",
                      sys::display_name(fill_placeholders(translate("", "copied; original kept: {0}"), {k.reason}))});
    for (auto& [from, to] : b.skipped) rows.push_back({id, action, std::move(from), std::move(to), "skipped", std::nullopt});
    if (whole) {
      st.whole_rows = std::move(rows);
      // A record that holds nothing still names its (empty) pairs.
      if (part == UndoCopy{}) part.pairs.emplace();
      part.dest = st.dest;
      st.undo_whole = records::to_json(part);
      return;
    }
    std::vector<store::UndoPart> undo;
    if (record->entry)
      for (auto& [key, text] : record_parts(part)) undo.push_back({record->entry, std::move(key), std::move(text)});
    (void)store::store_add_file_log_rows(store, rows, std::move(undo));
    (void)store::store_set_job_progress(store, id, files, bytes);
  });
}

// The folder of each source and where its name starts, the folders opened
// once each (and the destination folder), so that the sources are
// read and renamed by name; past kHeldFolders folders (sources from all over,
// as found by a search) the others' sources go by their paths. A selection's
// sources share their folder: the path of the next one is parsed only when it
// isn't that folder's path and a plain name.
void find_source_folders(CopyMoveState& st, const std::vector<std::string>& sources) {
  st.places.assign(sources.size(), {});
  std::string prefix;  // the last source's folder path with its separator
  int32_t last = -1;   // and its index
  std::unordered_map<std::string, int32_t> index;
  size_t opened = 0;
  for (size_t i = 0; i < sources.size(); ++i) {
    const std::string& s = sources[i];
    auto& at = st.places[i];
    if (last >= 0 && s.starts_with(prefix) && plain_name(std::string_view(s).substr(prefix.size()))) {
      at = {last, uint32_t(prefix.size())};
      continue;
    }
    auto parent = core::parent_path(s);
    if (!parent) continue;
    std::string joined = core::join_path(*parent, "");
    std::string_view name = std::string_view(s).substr(std::min(joined.size(), s.size()));
    // Only a source that is its folder's path and a plain name is reached by name.
    if (!s.starts_with(joined) || !plain_name(name) || core::parent_path(joined + "x") != *parent) continue;
    auto [known, added] = index.try_emplace(*parent, int32_t(st.source_folders.size()));
    if (added) {
      std::shared_ptr<const sys::OpenFolder> held;
      if (opened < kHeldFolders)
        if (auto open = sys::open_item_folder(*parent)) {
          held = std::make_shared<const sys::OpenFolder>(std::move(*open));
          ++opened;
        }
      st.source_folders.push_back({std::move(*parent), std::move(held), {}});
    }
    prefix = std::move(joined);
    last = known->second;
    at = {last, uint32_t(prefix.size())};
  }
  if (auto open = sys::open_item_folder(st.dest)) st.dest_folder.emplace(std::move(*open));
}

// The job's failure for a folder moved or copied into itself.
JobOutcome into_itself(JobContext& ctx, const CopyMoveState& st, const std::string& source) {
  std::string text = fill_placeholders(st.move ? translate("", "Can't move a folder into itself: {0}")
                                               : translate("", "Can't copy a folder into itself: {0}"),
                                       {core::path_leaf_name(source)});
  ctx.set_state(JobState::Failed, text);
  return JobFailed{std::move(text), {}};
}

// Whether the move is renames only, as far as the plan can tell: many
// sources, each from a held folder on the destination's volume, and no
// option that weighs items before they go.
bool moved_by_renames(CopyMoveState& st, const std::vector<std::string>& sources,
                      const records::CopyOptions& options) {
  if (!st.move || sources.size() < kKindsFromListingFrom || !st.dest_folder || !options.only.empty() ||
      options.update == records::CopyUpdate::ExistingNewer)
    return false;
  for (const auto& at : st.places)
    if (at.folder < 0 || !st.source_folders[at.folder].open) return false;
  const std::string inside = core::join_path(st.dest, "x");
  for (auto& held : st.source_folders) {
    if (!held.same_volume) held.same_volume = folder_on_volume_of(held.path, inside);
    if (!*held.same_volume) return false;
  }
  return true;
}

// The sources of one folder found by their names: an open-addressed table
// of their indexes.
class SourceNames {
 public:
  SourceNames(size_t count, const std::vector<std::string>& sources, const CopyMoveState& st)
      : sources_(sources), st_(st), slots_(std::bit_ceil(count * 2 + 2), kNone) {}
  std::string_view name(uint32_t i) const { return std::string_view(sources_[i]).substr(st_.places[i].name_at); }
  // A source given twice is found once.
  void add(uint32_t i) {
    size_t at = slot_of(name(i));
    if (slots_[at] == kNone) slots_[at] = i;
  }
  std::optional<uint32_t> find(std::string_view name) const {
    size_t at = slot_of(name);
    if (slots_[at] == kNone) return std::nullopt;
    return slots_[at];
  }

 private:
  static constexpr uint32_t kNone = UINT32_MAX;
  const std::vector<std::string>& sources_;
  const CopyMoveState& st_;
  std::vector<uint32_t> slots_;
  size_t slot_of(std::string_view n) const {
    const size_t mask = slots_.size() - 1;
    size_t at = std::hash<std::string_view>{}(n) & mask;
    while (slots_[at] != kNone && name(slots_[at]) != n) at = (at + 1) & mask;
    return at;
  }
};

// The plan of a move made of renames: what each source is comes from its
// folder's listing (a source the listing didn't tell is read by itself); a
// folder is checked and counted through, a file or link counts as one. The
// totals are files without bytes: a rename's time goes by items.
std::optional<JobOutcome> plan_renames(JobContext& ctx, CopyMoveState& st, const std::vector<std::string>& sources) {
  const size_t n = sources.size();
  const size_t folders = st.source_folders.size();
  // The sources grouped by folder, in their order: folder f's are
  // by_folder[from[f]] up to by_folder[from[f + 1]].
  std::vector<uint32_t> from(folders + 1, 0);
  for (const auto& at : st.places) ++from[size_t(at.folder) + 1];
  for (size_t f = 0; f < folders; ++f) from[f + 1] += from[f];
  std::vector<uint32_t> by_folder(n);
  {
    std::vector<uint32_t> next(from.begin(), from.end() - 1);
    for (size_t i = 0; i < n; ++i) by_folder[next[size_t(st.places[i].folder)]++] = uint32_t(i);
  }
  st.seen.assign(n, std::nullopt);
  for (size_t f = 0; f < folders; ++f) {
    const size_t count = from[f + 1] - from[f];
    if (count == 0) continue;
    SourceNames table(count, sources, st);
    for (size_t k = from[f]; k < from[f + 1]; ++k) table.add(by_folder[k]);
    const auto& held = st.source_folders[f];
    (void)sys::read_folder_kinds(*held.open, held.path, count * kListingPerSource + kListingSlack,
                                 [&](std::string_view name, std::optional<sys::EntryKind> kind) {
                                   if (!kind) return;
                                   if (auto i = table.find(name)) st.seen[*i] = sys::KindSize{*kind, 0};
                                 });
  }
  // Sources the listings didn't tell (gone, given twice, past a listing's end).
  for (size_t i = 0; i < n; ++i)
    if (!st.seen[i]) {
      const auto& held = st.source_folders[size_t(st.places[i].folder)];
      const std::string_view name = std::string_view(sources[i]).substr(st.places[i].name_at);
      if (auto k = sys::item_kind_in({*held.open, name, sources[i]})) st.seen[i] = sys::KindSize{k->kind, 0};
    }
  // A folder source can be the destination or hold it only where its own
  // folder does, by the paths as given or by what the folders are.
  std::vector<int8_t> may_hold(folders, -1);
  auto folder_may_hold_dest = [&](size_t f) {
    if (may_hold[f] < 0) may_hold[f] = holds_dest(st.source_folders[f].path, st.dest, st.dest_chain);
    return may_hold[f] == 1;
  };
  std::vector<std::string> to_count;  // folders, and sources that couldn't be read
  uint64_t files = 0;
  for (size_t i = 0; i < n; ++i) {
    const auto& k = st.seen[i];
    if (k && k->kind != sys::EntryKind::Folder) {
      ++files;
      continue;
    }
    to_count.push_back(sources[i]);
    if (k && folder_may_hold_dest(size_t(st.places[i].folder)) && holds_dest(sources[i], st.dest, st.dest_chain))
      return into_itself(ctx, st, sources[i]);
  }
  if (!to_count.empty()) {
    ctx.set_state(JobState::Counting);
    files += sys::count_files(to_count).first;
  }
  ctx.set_totals(files, 0, JobState::Running);
  ctx.send_progress();
  return std::nullopt;
}

// Plan: refuses a folder copied or moved into itself, then counts what is to
// be done. The failure when the job can't start.
// Each source's metadata is read once here: a folder is checked and counted
// through, a file or link counts as it is.
std::optional<JobOutcome> plan_copy_move(JobContext& ctx, CopyMoveState& st, const std::vector<std::string>& sources,
                                         const records::CopyOptions& options) {
  // The job's row is written by the store's writer while the sources are read,
  // and with it its undo record, pending from now on, naming its destination.
  ctx.insert_row(st.kind, [&sources, &dest = st.dest] { return spec_copy_json(sources, dest); });
  find_source_folders(st, sources);
  st.dest_chain = sys::folder_chain(st.dest);
  if (moved_by_renames(st, sources, options)) return plan_renames(ctx, st, sources);
  st.seen.reserve(sources.size());
  for (size_t i = 0; i < sources.size(); ++i) {
    const std::string& s = sources[i];
    const auto& at = st.places[i];
    auto k = at.folder >= 0 && st.source_folders[at.folder].open
                 ? sys::item_kind_in({*st.source_folders[at.folder].open, std::string_view(s).substr(at.name_at), s})
                 : sys::item_kind(s);
    st.seen.push_back(k ? std::optional<sys::KindSize>(*k) : std::nullopt);
  }
  std::vector<std::string> to_count;  // folders, and items whose metadata didn't read
  uint64_t files = 0, bytes = 0;
  for (size_t i = 0; i < sources.size(); ++i) {
    const std::string& s = sources[i];
    const auto& k = st.seen[i];
    if (k && k->kind != sys::EntryKind::Folder) {
      ++files;
      bytes += k->size;
      continue;
    }
    to_count.push_back(s);
    if (k && k->kind == sys::EntryKind::Folder && holds_dest(s, st.dest, st.dest_chain)) return into_itself(ctx, st, s);
  }
  // The row goes through counting only when there is something to count.
  if (!to_count.empty()) {
    ctx.set_state(JobState::Counting);
    auto [in_files, in_bytes] = sys::count_files(to_count);
    files += in_files;
    bytes += in_bytes;
  }
  ctx.set_totals(files, bytes, JobState::Running);
  ctx.send_progress();
  return std::nullopt;
}

// Where each source goes: its path in the destination, or none for an item
// a move leaves where it is (already in the destination); `beside`: a copy
// into the source's own folder, under a free name found when it is copied.
struct TopTarget {
  std::string path;
  bool skip = false;
  bool beside = false;
};

std::vector<TopTarget> top_targets(CopyMoveState& st, const std::vector<std::string>& sources) {
  std::vector<TopTarget> out(sources.size());
  // The sources of a selection share their folder: its key is made once.
  std::optional<std::string> last_parent;
  bool last_same = false;
  int32_t last_folder = -1;
  for (size_t i = 0; i < sources.size(); ++i) {
    const std::string& source = sources[i];
    const auto at = i < st.places.size() ? st.places[i] : CopyMoveState::SourcePlace{};
    const CopyMoveState::SourceFolder* held = at.folder >= 0 ? &st.source_folders[at.folder] : nullptr;
    if (!held || at.folder != last_folder) {
      auto parent = held ? std::optional<std::string>(held->path) : core::parent_path(source);
      if (parent != last_parent) {
        last_same = parent && core::path_key(*parent) == st.dest_key;
        if (st.move && parent && !last_same) st.folders.push_back(*parent);
        last_parent = std::move(parent);
      }
      last_folder = at.folder;
    }
    TopTarget& t = out[i];
    if (st.move && last_same) {
      t.skip = true;
      continue;
    }
    if (held) {
      const std::string_view name = std::string_view(source).substr(at.name_at);
      t.path.reserve(st.dest_prefix.size() + name.size());
      t.path.append(st.dest_prefix).append(name);
    } else {
      t.path = core::join_path(st.dest, core::path_leaf_name(source));
    }
    t.beside = !st.move && last_same;
  }
  return out;
}

// A selection this large learns which names the destination has from its
// listing, read once, instead of asking for each.
constexpr size_t kDestListingFrom = 64;

// The top items' names go to the undo record in parts, each its own write:
// the walk starts once the first, small one is written, while the store's
// writer writes the others beside it.
constexpr size_t kFirstNamedPart = 256;
constexpr size_t kNamedPartMost = 8192;

// The top items free to go are named in the undo entry before the walk
// makes any of them (a copy beside its source is named as it goes).
void name_top_items(JobContext& ctx, CopyMoveState& st, CopyRun& run, const std::vector<std::string>& sources,
                    const std::vector<TopTarget>& targets) {
  std::optional<std::unordered_set<std::string>> there;
  if (sources.size() >= kDestListingFrom) {
    std::optional<sys::OpenFolder> opened;
    if (!st.dest_folder)
      if (auto open = sys::open_item_folder(st.dest)) opened.emplace(std::move(*open));
    if (const sys::OpenFolder* folder = st.dest_folder ? &*st.dest_folder : opened ? &*opened : nullptr) {
      std::unordered_set<std::string> names;
      auto all = sys::read_folder_kinds(*folder, st.dest, SIZE_MAX,
                                        [&](std::string_view name, std::optional<sys::EntryKind>) { names.emplace(name); });
      if (all && *all) there = std::move(names);
    }
  }
  // Without a record of its own the job names nothing; the walk still goes by `intended`.
  const bool write = bool(ctx.record->action);
  auto named = std::make_shared<NamedSoFar>();
  if (write) st.named = named;
  // A part's source and destination paths, read by the writer: the sources
  // and `intended` keep them until the walk has waited for every part.
  std::vector<std::pair<const std::string*, const std::string*>> part;
  size_t part_size = kFirstNamedPart;
  run.intended.reserve(run.intended.size() + sources.size());
  auto hand = [&](size_t through) {
    ctx.write([store = ctx.store, record = ctx.record, named, through, paths = std::move(part)] {
      // Once a part is refused no more are written (the walk may be done with the paths).
      if (named->refused()) return;
      if (!paths.empty() && record->entry && !record->ended) {
        std::vector<UndoIntent> items;
        items.reserve(paths.size());
        for (const auto& [from, to] : paths) items.push_back(UndoIntent{*from, *to, ""});
        if (auto written = store::store_add_undo_part(store, record->entry, "intents", records::to_json(items));
            !written) {
          named->refuse(written.error().text());
          return;
        }
      }
      named->up_to(through);
    });
    part = {};
  };
  for (size_t i = 0; i < sources.size(); ++i) {
    const TopTarget& t = targets[i];
    if (t.skip || t.beside) continue;
    const bool free = there && st.plain_dest && t.path.starts_with(st.dest_prefix)
                          ? !there->contains(t.path.substr(st.dest_prefix.size()))
                          : !sys::item_kind(t.path);
    auto [intended, added] = run.intended.insert(t.path);
    if (!free || !added || !write) continue;
    part.emplace_back(&sources[i], &*intended);
    if (part.size() == part_size) {
      hand(i + 1);
      part_size = std::min(part_size * 4, kNamedPartMost);
    }
  }
  // With nothing to name the walk waits for nothing.
  if (part_size == kFirstNamedPart && part.empty())
    named->up_to(sources.size());
  else if (write)
    hand(sources.size());
}

// Walk and copy: each source item to the destination (a copy beside itself
// under a free name), until the first failure or a stop.
void copy_sources(JobContext& ctx, CopyMoveState& st, CopyRun& run, const std::vector<std::string>& sources) {
  std::vector<TopTarget> targets = top_targets(st, sources);
  if (run.intend) name_top_items(ctx, st, run, sources, targets);
  // However the walk ends, the writer is done with the names' paths first.
  struct NamesRead {
    const CopyMoveState& st;
    size_t n;
    ~NamesRead() {
      if (st.named && n > 0) st.named->wait_past(n - 1);
    }
  } names_read{st, sources.size()};
  std::optional<StandingAnswer> standing;
  // An item renamed out of the way goes by its name in the folder the walk
  // holds it in; at the top of the destination, in the destination folder
  // held open since the start.
  const sys::OpenFolder* held_dest = st.dest_folder ? &*st.dest_folder : nullptr;
  ConflictHandler ask = [&](std::string_view s, std::string_view d, const sys::OpenFolder* in) {
    if (in) return ask_conflict(ctx, standing, s, d, in);
    const auto parent = held_dest ? core::parent_path(d) : std::nullopt;
    const bool at_top = parent && (*parent == st.dest || core::path_key(*parent) == st.dest_key);
    return ask_conflict(ctx, standing, s, d, at_top ? held_dest : nullptr);
  };
  ProgressTicker ticker(ctx);
  for (size_t i = 0; i < sources.size(); ++i) {
    if (targets[i].skip) continue;
    if (st.named && !st.named->wait_past(i)) {
      // The store refused its name: it and the rest are left alone.
      st.error = names_refused_text(sources[i], st.named->refused().value_or(std::string()));
      st.left = uint64_t(std::count_if(targets.begin() + ptrdiff_t(i), targets.end(), [](const TopTarget& t) { return !t.skip; }));
      return;
    }
    const std::string& source = sources[i];
    const auto at = i < st.places.size() ? st.places[i] : CopyMoveState::SourcePlace{};
    CopyMoveState::SourceFolder* held = at.folder >= 0 ? &st.source_folders[at.folder] : nullptr;
    std::string target = std::move(targets[i].path);
    if (targets[i].beside) target = free_name_beside(target);
    const sys::KindSize* seen = i < st.seen.size() && st.seen[i] ? &*st.seen[i] : nullptr;
    // A move within one volume renames the item by its names in the open folders.
    std::optional<TopRename> by_name;
    if (st.move && held && held->open && st.dest_folder) {
      const std::string_view name = std::string_view(source).substr(at.name_at);
      if (!held->same_volume) held->same_volume = folder_on_volume_of(held->path, target);
      if (*held->same_volume) by_name.emplace(TopRename{*held->open, name, *st.dest_folder, name});
    }
    CopyOutcome r = copy_top_item(run, source, std::move(target), ask, seen, by_name ? &*by_name : nullptr);
    log_created(ctx, st, run, Hand::InBatches);
    if (std::holds_alternative<copy_outcome::Stopped>(r)) {
      st.stopped = true;
      return;
    }
    if (auto* f = std::get_if<copy_outcome::Failed>(&r)) {
      st.error = f->text;
      st.failing = JobContext::FailedItem{
          std::string(stored_job_kind(st.kind)), f->item.empty() ? source : f->item,
          f->destination.empty() ? std::nullopt : std::optional<std::string>(f->destination),
          f->reason.empty() ? f->text : f->reason};
      // The failing item and those after it that were to go.
      st.left = uint64_t(std::count_if(targets.begin() + ptrdiff_t(i), targets.end(), [](const TopTarget& t) { return !t.skip; }));
      return;
    }
  }
}

// The file log's rows of the items the job wasn't allowed to write.
void not_allowed_rows(JobContext& ctx, const CopyMoveState& st, const CopyRun& run) {
  if (run.denied.empty()) return;
  std::vector<store::FileLogEntry> rows;
  for (const auto& [from, to] : run.denied)
    rows.push_back({ctx.id, std::string(stored_job_kind(st.kind)), from, to, "failed", run.denied_reason});
  ctx.write([store = ctx.store, rows = std::move(rows)] { (void)store::store_add_file_log_rows(store, rows); });
}

// Items the user may not write: asks whether to go on with elevation and
// hands them to the shell's copy when the user agrees.
void copy_denied_elevated(JobContext& ctx, CopyMoveState& st, CopyRun& run) {
  if (st.stopped || st.error || run.denied.empty()) return;
  ctx.send(event::NeedsElevation{run.denied.size(), ctx.id});
  ctx.set_state(JobState::WaitingUser);
  auto reply = wait_for_reply(*ctx.control, ctx.replies, /*want_conflict=*/false);
  const auto* elevate = reply ? std::get_if<reply::Elevate>(&*reply) : nullptr;
  if (!elevate) {
    st.stopped = true;
    return;
  }
  if (!elevate->yes) {
    st.not_allowed = run.denied.size();
    not_allowed_rows(ctx, st, run);
    return;
  }
  ctx.set_state(JobState::Running);
  std::vector<shell::CopyMoveItem> items;
  for (const auto& [from, to] : run.denied)
    items.push_back({from, core::parent_path(to).value_or(""), core::path_leaf_name(to)});
  auto done = shell::copy_or_move_items(ctx.owner_window, items, st.move);
  if (!done) {
    st.error = fill_placeholders(translate("", "The system couldn't finish the rest: {0}"), {done.error().message()});
    return;
  }
  std::vector<PathPair> refused;
  for (auto& pair : run.denied) {
    if (item_there(core::Location::parse(pair.second)))
      run.created.push_back(std::move(pair));
    else
      refused.push_back(std::move(pair));
  }
  run.denied = std::move(refused);
  st.not_allowed = run.denied.size();
  not_allowed_rows(ctx, st, run);
}

// " (1 replaced, 2 skipped)": what went otherwise than plainly copied.
std::string summary_suffix(const CopyMoveState& st, const CopyRun& run) {
  std::vector<std::string> phrases;
  if (st.kept == 1) {
    phrases.push_back(fill_placeholders(translate("", "{0} was copied, but its original couldn't be removed: {1}"),
                                        {core::path_leaf_name(st.first_kept->source), st.first_kept->reason}));
  } else if (st.kept > 1) {
    phrases.push_back(
        fill_placeholders(translate("", "{0} were copied, but their originals couldn't be removed; {1}: {2}"),
                          {num(st.kept), core::path_leaf_name(st.first_kept->source), st.first_kept->reason}));
  }
  if (run.failed_items.size() == 1) {
    phrases.push_back(fill_placeholders(translate("", "{0} was left out: {1}"),
                                        {core::path_leaf_name(run.failed_items[0].source), run.failed_items[0].reason}));
  } else if (run.failed_items.size() > 1) {
    phrases.push_back(fill_placeholders(translate("", "{0} were left out; {1}: {2}"),
                                        {num(run.failed_items.size()), core::path_leaf_name(run.failed_items[0].source),
                                         run.failed_items[0].reason}));
  }
  if (run.left_out.size() == 1) {
    phrases.push_back(fill_placeholders(translate("", "{0} couldn't be made there: {1}"),
                                        {core::path_leaf_name(run.left_out[0].source), run.left_out[0].reason}));
  } else if (run.left_out.size() > 1) {
    phrases.push_back(fill_placeholders(translate("", "{0} couldn't be made there; {1}: {2}"),
                                        {num(run.left_out.size()), core::path_leaf_name(run.left_out[0].source),
                                         run.left_out[0].reason}));
  }
  if (const uint64_t replaced = st.replaced + st.kept_replacing)
    phrases.push_back(fill_placeholders(translate("", "{0} replaced"), {num(replaced)}));
  if (run.skipped) phrases.push_back(fill_placeholders(translate("", "{0} skipped"), {num(run.skipped)}));
  if (run.filtered) phrases.push_back(fill_placeholders(translate("", "{0} left out by the filter"), {num(run.filtered)}));
  if (st.not_allowed) phrases.push_back(fill_placeholders(translate("", "{0} not allowed"), {num(st.not_allowed)}));
  std::string suffix;
  if (!phrases.empty()) {
    suffix = " (";
    for (size_t i = 0; i < phrases.size(); ++i) suffix += (i ? ", " : "") + phrases[i];
    suffix += ")";
  }
  return suffix;
}

// Finish: the file log and the Undo entry of what was done, and the job's end
// with its text and the new items to select in the destination.
JobOutcome finish_copy_move(JobContext& ctx, CopyMoveState& st, CopyRun& run, VolumeFlusher* flusher) {
  // The sources a move gathered go once their copies are on disk.
  settle_moved_sources(run);
  ctx.send_progress();
  // The rows and undo parts of what is left to write, then the rows of the
  // special files that couldn't be made.
  log_created(ctx, st, run, Hand::All);
  if (st.kept || !run.left_out.empty() || !run.failed_items.empty()) ctx.warning = true;
  if (!run.left_out.empty() || !run.failed_items.empty()) {
    std::vector<store::FileLogEntry> rows;
    for (const auto* list : {&run.failed_items, &run.left_out})
      for (const auto& l : *list)
        rows.push_back({ctx.id, std::string(stored_job_kind(st.kind)), l.source, l.destination, "failed", l.reason});
    ctx.write([store = ctx.store, rows = std::move(rows)] { (void)store::store_add_file_log_rows(store, rows); });
  }
  // Older undo records that made or moved a replaced item leave it alone.
  if (!st.replaced_paths.empty())
    ctx.write([store = ctx.store, id = ctx.id, replaced = std::move(st.replaced_paths)] {
      (void)store::store_mark_undo_changed(store, id, replaced);
    });
  // The undo record made done; one with nothing to take back goes, unless it
  // replaced items: then it stays listed as one that can't be undone.
  const bool only_replaced = !st.undo_content && st.replaced + st.kept_replacing > 0;
  ctx.write([&st, store = ctx.store, id = ctx.id, record = ctx.record, content = st.undo_content, only_replaced] {
    // A job cut off has both the rows of its one batch and its record's end, or neither.
    if (record->entry && content && !st.undo_whole.empty()) {
      (void)store::store_add_file_log_rows_closing_undo(store, st.whole_rows, {}, record->entry,
                                                        std::move(st.undo_whole));
      record->ended = true;
      return;
    }
    if (!st.whole_rows.empty()) (void)store::store_add_file_log_rows(store, st.whole_rows);
    if (!record->entry) {
      if (content && !st.undo_whole.empty())
        (void)store::store_push_undo_record(store, id, undo_action_text(undo_action(st)), std::move(st.undo_whole));
      else if (only_replaced && !st.undo_whole.empty())
        (void)store::store_push_final_undo_record(store, id, undo_action_text(undo_action(st)), std::move(st.undo_whole));
    } else if (only_replaced) {
      if (st.undo_whole.empty())
        (void)store::store_close_undo_final(store, record->entry);
      else
        (void)store::store_close_undo_final(store, record->entry, std::move(st.undo_whole));
    } else if (!content) {
      (void)store::store_drop_undo(store, record->entry);
    } else if (!st.undo_whole.empty()) {
      (void)store::store_close_undo(store, record->entry, std::move(st.undo_whole));
    } else {
      (void)store::store_close_undo(store, record->entry);
    }
    record->ended = true;
  });
  if (st.undo_content && st.replaced + st.kept_replacing)
    ctx.undo_note = replaced_undo_note(st.move, st.replaced + st.kept_replacing);

  uint64_t count = uint64_t(int64_t(st.logged) - run.recorded_within) + st.kept + st.replaced;
  std::string suffix = summary_suffix(st, run);
  sorted_unique_paths(st.folders);

  // What the job wrote is on disk before it ends, its record written beside the last flush.
  if (auto refused = finish_flush(flusher); refused && !st.stopped && !st.error) st.error = std::move(*refused);
  if (st.stopped) {
    ctx.set_state(JobState::Aborted);
    return JobFailed{fill_placeholders(translate("", "Stopped after {0}{1}"), {items_text(count), suffix}),
                     std::move(st.folders)};
  }
  if (st.error) {
    // What went before it, the failing item named, and how many were left
    // (it among them).
    const auto left = static_cast<int64_t>(st.left);
    std::string failure = *st.error;
    if (left > 0) {
      std::string text = st.move ? i18n::translate_plural("", "{0} {n} item wasn't moved.", "{0} {n} items weren't moved.", left)
                                 : i18n::translate_plural("", "{0} {n} item wasn't copied.", "{0} {n} items weren't copied.", left);
      failure = fill_placeholders(text, {*st.error}, left);
    }
    std::string done = fill_placeholders(st.move ? translate("", "Moved {0}{1}") : translate("", "Copied {0}{1}"),
                                         {items_text(count), suffix});
    return ctx.failed_part_way(count, done, failure, st.failing.value_or(JobContext::FailedItem{}),
                               std::move(st.folders));
  }
  // Nothing of what it was asked could be written: a failure, with its reason.
  if (count == 0 && st.not_allowed > 0) {
    std::vector<std::string> names;
    for (const auto& [from, to] : run.denied) names.push_back(core::path_leaf_name(from));
    std::string text = failed_items_text(st.move, names, st.not_allowed, run.denied_reason);
    ctx.set_state(JobState::Failed, text);
    return JobFailed{std::move(text), std::move(st.folders)};
  }
  if (st.not_allowed) ctx.warning = true;
  ctx.set_state(JobState::Done);
  std::string text;
  if (count > 0)
    text = fill_placeholders(st.move ? translate("", "Moved {0}{1}") : translate("", "Copied {0}{1}"),
                             {items_text(count), suffix});
  else
    text = fill_placeholders(st.move ? translate("", "Nothing moved{0}") : translate("", "Nothing copied{0}"), {suffix});
  // The items' names were taken as they went to the writer.
  return JobDone{std::move(text), std::move(st.folders), std::move(st.select)};
}

}  // namespace

JobOutcome run_local_copy_move(JobContext& ctx, JobKind kind, const std::vector<core::Location>& given,
                               const core::Location& given_dest, const records::CopyOptions& options) {
  // The engine works on the paths of this computer the locations name.
  // Sources with "." or ".." steps (from outside lists, stored jobs) are
  // resolved first, so that each copy is named by the item's own name and
  // lands right in the destination.
  std::vector<std::string> sources;
  sources.reserve(given.size());
  for (const core::Location& p : given)
    sources.push_back(has_dot_step(p.text()) ? core::without_dot_steps(p.text()) : p.text());
  const std::string& dest_text = given_dest.text();
  const std::string dest = has_dot_step(dest_text) ? core::without_dot_steps(dest_text) : dest_text;
  CopyMoveState st{.kind = kind, .move = kind == JobKind::Move, .dest = dest, .dest_key = core::path_key(dest)};
  st.folders.push_back(dest);
  st.dest_prefix = core::join_path(dest, "");
  st.plain_dest = core::parent_path(st.dest_prefix + "x") == dest;
  // The row, the file log and the undo items are written beside the work, in
  // their order; the job ends once the last is written.
  WritesBeside writing(ctx);
  if (auto refused = plan_copy_move(ctx, st, sources, options)) {
    ctx.drop_record();
    return std::move(*refused);
  }
  // Held before anything is written there (see VolumeFlusher).
  std::unique_ptr<VolumeFlusher> flusher = hold_to_flush(st.dest, *ctx.control);
  CopyRun run(*ctx.control, options, st.move);
  // A move's sources copied to another volume go once their copies are on disk.
  if (st.move && flusher) run.make_durable = [f = flusher.get()] { return finish_flush(f); };
  run.intend = [&ctx](std::vector<Intent> items) { return write_intents(ctx, items); };
  // An item that fails on its own is asked about; "Skip all" answers the rest.
  bool skip_all = false;
  run.on_failure = [&ctx, &st, &skip_all](std::string_view source, const std::string& text, const std::string& why) {
    return ask_failed_item(ctx, skip_all, event::ItemFailed{ctx.id, std::string(source), text, why, st.move});
  };
  run.destination_chain = std::move(st.dest_chain);
  run.created.reserve(std::min(sources.size(), kLogBatch));  // a pair for each source that goes through
  run.checkpoint = [&ctx, &st, &run] { log_created(ctx, st, run, Hand::Now); };
  run.checkpoint_every = kWriteEvery;
  run.last_written = std::chrono::steady_clock::now();
  st.select.reserve(sources.size());
  copy_sources(ctx, st, run, sources);
  copy_denied_elevated(ctx, st, run);
  return finish_copy_move(ctx, st, run, flusher.get());
}

}  // namespace orv::jobs
