#include "jobs/copy.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_set>
#include <utility>

#include "core/path.h"
#include "core/unicode.h"
#include "i18n/translate.h"
#include "jobs/copy_options.h"
#include "jobs/moved_source.h"
#include "jobs/item_steps.h"
#include "sys/entry_kinds.h"
#include "sys/file_copy.h"
#include "sys/files.h"
#include "sys/fs_file.h"
#include "sys/fs_links.h"
#include "sys/fs_list.h"
#include "sys/fs_volume.h"
#include "sys/fs_walk.h"
#include "sys/held_tree.h"
#include "sys/host_names.h"
#include "sys/item_settings.h"
#include "vfs/links.h"

namespace orv::jobs {

struct MadeFolderRecord {
  std::string destination;
  // The items inside it that are done, recorded one by one should the
  // folder not be finished (a failure, a stop, or a record written while it
  // is copied).
  std::vector<PathPair> done;
  // Its items go to `created` one by one as they are done (the folder is
  // one of the run's made folders), and how many of them there are, a
  // finished folder inside counting as one.
  bool apart = false;
  int64_t items_apart = 0;
  std::shared_ptr<MadeFolderRecord> parent;  // the folder the walk made that holds it; none: a top one
};

namespace {

using copy_outcome::Done;
using copy_outcome::Failed;
using copy_outcome::Stopped;

// What the engine tells apart, from the item's own metadata.
enum class ItemKind : uint8_t { File, Folder, Link };

// What the item is and its own size, its link never followed.
sys::Result<sys::KindSize> own_kind(std::string_view path) { return sys::item_kind(path); }

// "path: message (os error N)": a failed metadata read, folder creation or listing.
std::string io_failure(std::string_view path, const sys::Error& e) {
  return std::string(path) + ": " + sys::io_error_text(e);
}

// Failures that are the destination's whichever item is copied there.
bool destination_failure(const sys::Error& e) {
  return e.code == sys::ERROR_DISK_FULL || e.code == sys::ERROR_HANDLE_DISK_FULL ||
         e.code == sys::ERROR_DISK_QUOTA_EXCEEDED || e.code == sys::ERROR_WRITE_PROTECT;
}

std::string trimmed_message(uint32_t code) {
  std::string msg = sys::system_message(code);
  while (!msg.empty() && (msg.back() == ' ' || msg.back() == '\n' || msg.back() == '\r' || msg.back() == '\t'))
    msg.pop_back();
  return msg;
}

// "path: message": a failed file copy or rename, named by the source, or by
// the destination when the failure is the destination's (a full disk).
std::string copy_failure(std::string_view source, std::string_view destination, const sys::Error& e) {
  return std::string(destination_failure(e) ? destination : source) + ": " + trimmed_message(e.code);
}

bool denied(const sys::Error& e) { return e.code == sys::ERROR_ACCESS_DENIED; }

// The failure of one item (the job may skip it and go on), or, when the
// failure is the destination's whichever item goes there (a full disk, a
// folder that isn't there), the walk's.
Failed item_failed(const std::string& source, const std::string& destination, std::string text,
                   const sys::Error& e) {
  const bool not_there = e.code == sys::ERROR_PATH_NOT_FOUND || e.code == sys::ERROR_FILE_NOT_FOUND;
  if (destination_failure(e) || (not_there && e.context == destination))
    return Failed{std::move(text)};
  return Failed{std::move(text), source, destination, trimmed_message(e.code)};
}

bool pause_point(JobControl& c) {
  if (c.paused()) return c.wait_while_paused();
  return !c.stopped();
}

CopyOutcome defer(CopyRun& run, std::string_view source, std::string_view destination, const sys::Error& e) {
  if (run.denied.empty()) run.denied_reason = trimmed_message(e.code);
  run.denied.emplace_back(std::string(source), std::string(destination));
  return Done{true};
}

void count_left_alone(CopyRun& run, std::string_view source, uint64_t& counter) {
  auto [files, bytes] = sys::count_files({std::string(source)});
  run.progress.files_done += files;
  run.progress.bytes_done += bytes;
  ++counter;
}

ItemKind kind_of(sys::EntryKind k) {
  return k == sys::EntryKind::Folder ? ItemKind::Folder : k == sys::EntryKind::Link ? ItemKind::Link : ItemKind::File;
}

std::string_view leaf_of(std::string_view path) {
  auto cut = path.find_last_of('\\');
  return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

bool same_volume(std::string_view source, std::string_view destination) {
  auto parent = core::parent_path(destination);
  auto a = sys::get_volume_path_name(source);
  if (!a || !parent) return false;
  auto b = sys::get_volume_path_name(*parent);
  return b && core::to_upper_full(*a) == core::to_upper_full(*b);
}

// same_volume for an item that is no folder: on its folder's volume (a link
// too: moving it moves the link, wherever it leads). The last answer is kept.
bool same_volume_as_folder(CopyRun& run, std::string_view source, std::string_view destination) {
  auto from = core::parent_path(source);
  auto to = core::parent_path(destination);
  if (!from || !to) return same_volume(source, destination);
  auto& last = run.last_volumes;
  if (!last || last->source_folder != *from || last->destination_folder != *to)
    last = CopyRun::SameVolume{*from, *to, same_volume(*from, destination)};
  return last->same;
}

// Where a source item is reached: the open folder of the frame that listed
// it and its name there, so that nothing below a top item is reached through
// a link put in a folder's place while the walk runs. Empty for a top item,
// which is reached by its path.
struct From {
  std::shared_ptr<const sys::OpenFolder> folder;
  std::string name;

  explicit operator bool() const { return folder != nullptr; }
  sys::ItemIn in(std::string_view path) const { return {*folder, name, path}; }
};

// One folder being walked, held open: its remaining entries go one by one.
struct Frame {
  enum Kind : uint8_t { Merge, NewFolder } kind;
  std::string source, destination;
  std::vector<sys::KindEntry> entries;
  size_t next = 0;
  bool record_created = false;  // a new top folder: one entry of `created` when all went well
  std::shared_ptr<const sys::OpenFolder> folder;  // the source folder
  From at;                                        // the source folder in its parent
  std::optional<sys::FolderFacts> facts;          // the source folder's, read when it was opened
  // The destination folder held open: a new one once made, or the one
  // merged into once entered. Its items are made in it by name.
  std::shared_ptr<const sys::OpenFolder> made;
  std::shared_ptr<MadeFolderRecord> record;  // a new folder's record of its items
};

// A source folder opened and listed, not yet entered.
struct Listed {
  sys::OpenFolder folder;
  std::vector<sys::KindEntry> entries;
  std::optional<sys::FolderFacts> facts;
};

// Files up to this size in a folder the walk made have their data copied
// behind the walk (see Finisher); larger ones on the walk's thread, with
// their progress as they go.
constexpr uint64_t kBehindMost = uint64_t(256) << 10;
// The most begun copies the finisher holds, and how many go to its thread
// at once (fewer hand-overs and wake-ups than copies).
constexpr size_t kBehindDepth = 32;
constexpr size_t kBehindBatch = 8;

// Finishes begun file copies on a thread of its own, one after another in
// the order given, while the walk begins the next ones. After a failure it
// finishes none of those given after it (dropped, they leave nothing), so
// what is made is the items up to the failing one, as when each is copied
// in turn.
class Finisher {
 public:
  struct Given {
    size_t entry;  // in its frame's entries
    std::string source, destination;
    sys::BegunCopy copy;
  };
  struct Finished {
    size_t entry;
    std::string source, destination;
    uint64_t size = 0;
    sys::Status result;
    bool dropped = false;  // given after a failure: not made
  };

  explicit Finisher(JobControl& control) : control_(control), thread_([this] { loop(); }) {}
  Finisher(const Finisher&) = delete;
  Finisher& operator=(const Finisher&) = delete;
  ~Finisher() {
    {
      std::lock_guard lock(m_);
      quit_ = true;
    }
    work_.notify_all();
    thread_.join();
  }

  // Takes one more; once kBehindBatch are gathered they go to the thread
  // (waiting while it holds kBehindDepth), and those finished meanwhile
  // come back in order into `out`.
  void give(Given g, std::vector<Finished>& out) {
    gathered_.push_back(std::move(g));
    if (gathered_.size() >= kBehindBatch) hand(out);
  }
  // Waits until every one given is finished or dropped and hands them over
  // in order into `out`; the next given are finished again.
  void take_all(std::vector<Finished>& out) {
    if (!gathered_.empty()) hand(out);
    std::vector<Finished> rest;
    std::unique_lock lock(m_);
    done_.wait(lock, [&] { return in_work_ == 0; });
    rest.swap(finished_);
    halted_ = false;
    lock.unlock();
    for (auto& f : rest) out.push_back(std::move(f));
  }

 private:
  void hand(std::vector<Finished>& out) {
    std::unique_lock lock(m_);
    done_.wait(lock, [&] { return in_work_ + gathered_.size() <= kBehindDepth; });
    in_work_ += gathered_.size();
    for (auto& g : gathered_) todo_.push_back(std::move(g));
    gathered_.clear();
    for (auto& f : finished_) out.push_back(std::move(f));
    finished_.clear();
    const bool wake = waiting_;
    lock.unlock();
    if (wake) work_.notify_one();
  }

  void loop() {
    auto progress = [&c = control_](uint64_t) {
      if (c.paused()) c.wait_while_paused();
      return !c.stopped();
    };
    std::deque<Given> batch;
    std::vector<Finished> results;
    std::unique_lock lock(m_);
    for (;;) {
      if (!quit_ && todo_.empty()) {
        waiting_ = true;
        work_.wait(lock, [&] { return quit_ || !todo_.empty(); });
        waiting_ = false;
      }
      if (todo_.empty()) return;
      batch.swap(todo_);
      bool drop = halted_ || quit_;
      lock.unlock();
      const size_t n = batch.size();
      for (auto& g : batch) {
        Finished f{g.entry, std::move(g.source), std::move(g.destination), g.copy.size(), {}, drop};
        if (!drop) {
          f.result = g.copy.finish(progress);
          drop = !f.result;
        }
        { sys::BegunCopy gone = std::move(g.copy); }  // an unfinished one leaves nothing
        results.push_back(std::move(f));
      }
      batch.clear();
      lock.lock();
      halted_ = halted_ || drop;
      for (auto& f : results) finished_.push_back(std::move(f));
      results.clear();
      in_work_ -= n;
      done_.notify_all();
    }
  }

  JobControl& control_;
  std::vector<Given> gathered_;  // the walk's own, not yet handed
  std::mutex m_;
  std::condition_variable work_, done_;
  std::deque<Given> todo_;
  std::vector<Finished> finished_;
  size_t in_work_ = 0;  // handed and not yet among the finished
  bool halted_ = false;
  bool waiting_ = false;  // its thread waits for work
  bool quit_ = false;
  std::thread thread_;  // last: started once the rest is made
};

// The most sources of a move gathered before they are flushed and removed,
// and the most open folders they hold meanwhile (the sources of a tree of
// small folders each hold their own).
constexpr size_t kRemovalBatch = 1024;
constexpr size_t kRemovalFolders = 256;

class Walk {
 public:
  Walk(CopyRun& run, const ConflictHandler& handler)
      : run_(run), handler_(handler) {}

  // copy_item of one source and destination, and everything it leads to.
  CopyOutcome item(std::string_view source, std::string_view destination, const sys::KindSize* seen) {
    CopyOutcome first;
    do first = weigh(std::string(source), std::string(destination), {}, seen);
    while (decided(first) == Decided::Again);
    return drain(std::move(first));
  }
  // The same with the item made by its name in `into`, the held folder of
  // the destination, and its source read from its open folder: never
  // through a link put in either folder's place.
  // `source_folder`, when given, is the source's folder held open by the
  // caller (not owned here), else it is opened by its path.
  CopyOutcome item_into(std::string_view source, std::string_view destination, const sys::OpenFolder& into,
                        const sys::OpenFolder* source_folder = nullptr) {
    From from;
    if (source_folder)
      from = From{std::shared_ptr<const sys::OpenFolder>(std::shared_ptr<const sys::OpenFolder>(), source_folder),
                  core::path_leaf_name(source)};
    else if (auto parent = core::parent_path(source))
      if (auto folder = sys::open_listing_folder(*parent))
        from = From{std::make_shared<const sys::OpenFolder>(std::move(*folder)), core::path_leaf_name(source)};
    top_into_ = &into;
    top_parent_ = core::parent_path(destination).value_or("");
    CopyOutcome first;
    do first = weigh(std::string(source), std::string(destination), from);
    while (decided(first) == Decided::Again);
    return drain(std::move(first));
  }
  // The same for a top item of a move that is renamed by its names in open
  // folders when its destination is free; `destination` is taken then.
  CopyOutcome top_item(std::string_view source, std::string& destination, const sys::KindSize* seen,
                       const TopRename& at) {
    if (!renames_free_items()) return item(source, destination, seen);
    if (!pause_point(run_.progress)) return Stopped{};
    if (named_ahead(destination) &&
        sys::move_file_between({at.folder, at.name, source}, at.dest_folder, at.dest_name, false)) {
      count_renamed(seen, destination);
      run_.created.emplace_back(std::string(source), std::move(destination));
      return Done{};
    }
    // Something is there, another volume, a fault: weighed by the paths.
    CopyOutcome first;
    do first = weigh(std::string(source), std::string(destination), {}, seen, /*rename_tried=*/true);
    while (decided(first) == Decided::Again);
    return drain(std::move(first));
  }

 private:
  CopyRun& run_;
  const ConflictHandler& handler_;
  std::vector<Frame> stack_;
  bool in_new_folder_ = false;  // placing an item inside a folder the walk made
  // Then the folder the walk made, held open, and the item's name in it.
  const sys::OpenFolder* into_ = nullptr;
  std::string_view into_name_;
  // The held folder a top item is made in by name (item_into), and its path.
  const sys::OpenFolder* top_into_ = nullptr;
  std::string top_parent_;
  // The open folder a new item at the destination is made in and its name
  // there: the folder the walk made, the folder merged into, or the top
  // item's held folder; none: by its path.
  const sys::OpenFolder* made_in(const std::string& destination, std::string& name) const {
    if (into_) {
      name = into_name_;
      return into_;
    }
    if (!stack_.empty()) {
      const Frame& f = stack_.back();
      if (f.kind != Frame::Merge || !f.made || core::parent_path(destination).value_or("") != f.destination)
        return nullptr;
      name = core::path_leaf_name(destination);
      return f.made.get();
    }
    if (!top_into_ || core::parent_path(destination).value_or("") != top_parent_) return nullptr;
    name = core::path_leaf_name(destination);
    return top_into_;
  }
  // What is at the destination now, its link not followed: looked at in the
  // open folder it would be made in, where there is one.
  sys::Result<sys::KindSize> destination_kind(const std::string& destination) const {
    std::string name;
    if (const sys::OpenFolder* in = made_in(destination, name)) return sys::item_kind_in({*in, name, destination});
    return own_kind(destination);
  }
  // The folders entered (and the destination's chain, taken in once the
  // walk reads a folder: most items of a move are files): none is entered twice.
  std::unordered_set<sys::ItemIdentity, sys::ItemIdentityHash> entered_;
  bool chain_taken_ = false;
  std::unordered_set<sys::ItemIdentity, sys::ItemIdentityHash>& entered() {
    if (!chain_taken_) {
      entered_.insert(run_.destination_chain.begin(), run_.destination_chain.end());
      chain_taken_ = true;
    }
    return entered_;
  }
  // Small files of the top frame, a folder the walk made, whose copies are
  // finished behind the walk (made once needed; gone before the frames
  // whose folders they are made in), how many of them the walk hasn't
  // taken back, and those taken.
  std::optional<Finisher> behind_;
  size_t behind_in_work_ = 0;
  std::vector<Finisher::Finished> finished_;

  // What became of an item's step once a failure of the item alone was
  // put to the job: the outcome stands (left out: Done; the failure ends
  // the walk, or the job was stopped meanwhile), or the step is tried again.
  enum class Decided : uint8_t { Stands, Again };
  Decided decided(CopyOutcome& r) {
    auto* f = std::get_if<Failed>(&r);
    if (!f || f->item.empty() || !run_.on_failure) return Decided::Stands;
    switch (run_.on_failure(f->item, f->text, f->reason)) {
      case FailedItemAction::Retry: return Decided::Again;
      case FailedItemAction::Skip: break;
      case FailedItemAction::Stop:
        if (run_.progress.stopped())
          r = Stopped{};
        else
          f->item.clear();
        return Decided::Stands;
    }
    auto [files, bytes] = sys::count_files({f->item});
    run_.progress.files_done += files;
    run_.progress.bytes_done += bytes;
    // What stays of a move inside a folder it made: the folder's other items
    // are recorded one by one, as they can't go back as one item.
    if (run_.is_move) record_apart();
    run_.failed_items.push_back({std::move(f->item), std::move(f->destination), std::move(f->reason), false});
    r = Done{};
    return Decided::Stands;
  }

  // Whether the item at the destination is named in the job's record: it
  // needs no naming, or it was named, or its folder is the walk's own.
  bool named_ahead(const std::string& destination) const {
    return !run_.intend || in_new_folder_ || run_.intended.contains(destination);
  }
  // Names the item in the job's record before it is made (see Intent); the
  // text the walk ends with when it couldn't be.
  sys::Expected<void, std::string> name_ahead(const std::string& source, const std::string& destination,
                                              bool replace) {
    if (!replace && named_ahead(destination)) return {};
    if (!run_.intend || in_new_folder_) return {};
    if (auto named = run_.intend({Intent{source, destination, replace, false}}); !named) return named;
    if (!replace) run_.intended.insert(destination);
    return {};
  }
  // An item that went otherwise than plainly made is handed to the job at
  // once, with what was made before it, so that the record keeps the order.
  void hand_over() {
    if (run_.checkpoint) run_.checkpoint();
  }
  // An item left alone at a conflict.
  CopyOutcome skip(const std::string& source, const std::string& destination) {
    count_left_alone(run_, source, run_.skipped);
    run_.skipped_items.emplace_back(source, destination);
    hand_over();
    return Done{};
  }
  // A moved item whose source stayed: a copy. A folder the walk made that
  // holds it can't be moved back as one item: its items are recorded one by one.
  CopyOutcome kept(KeptSource k) {
    record_apart();
    return kept_in(std::move(k), nullptr);
  }
  // The same for an item inside `in` (and the folders the walk made around it).
  CopyOutcome kept_in(KeptSource k, MadeFolderRecord* in) {
    record_apart(in);
    run_.kept.push_back(std::move(k));
    hand_over();
    return Done{false, true};
  }

  // The sources gathered (see CopyRun::make_durable) removed once the
  // destination is on disk, each recorded as its place said; the refusal of
  // the flush, which keeps them all.
  std::optional<std::string> settle_removals() {
    if (!run_.make_durable || run_.removals.empty()) return std::nullopt;
    std::vector<PendingRemoval> batch;
    batch.swap(run_.removals);
    run_.removal_folders.clear();
    const std::optional<std::string> refused = run_.make_durable();
    for (auto& r : batch) {
      const From from{r.folder, r.name};
      if (r.what == PendingRemoval::What::Folder) {
        const std::optional<std::string> why = refused ? refused : remove_source_folder(from, r.source);
        folder_done(std::move(r.source), std::move(r.destination), r.made.get(), r.empty, r.record, r.in.get(), why,
                    refused.has_value());
        continue;
      }
      std::optional<std::string> why = refused;
      if (!why) {
        if (r.what == PendingRemoval::What::Link) {
          if (auto removed = from ? sys::delete_file_at(from.in(r.source)) : vfs::remove_link_itself(r.source); !removed)
            why = os_error_text(removed.error());
        } else {
          why = from ? remove_moved_source(run_.progress, from.in(r.source))
                     : remove_moved_source(run_.progress, r.source);
        }
      }
      if (why) {
        (void)kept_in({std::move(r.source), std::move(r.destination), std::move(*why), r.replace}, r.in.get());
      } else if (r.replace) {
        run_.replaced.emplace_back(std::move(r.source), std::move(r.destination));
        hand_over();
      } else if (r.record) {
        run_.created.emplace_back(std::move(r.source), std::move(r.destination));
      } else if (r.in) {
        done_inside(*r.in, std::move(r.source), std::move(r.destination));
      }
    }
    return refused;
  }

  // A source gathered to go with the batch: the batch goes once it is full
  // or its sources hold too many folders open.
  void gather(PendingRemoval r) {
    if (r.folder) run_.removal_folders.insert(r.folder.get());
    run_.removals.push_back(std::move(r));
    if (run_.removals.size() >= kRemovalBatch || run_.removal_folders.size() >= kRemovalFolders)
      (void)settle_removals();
  }

  // Removes a source folder a move went through: by its name in its open
  // folder where there is one; why it stays.
  static std::optional<std::string> remove_source_folder(const From& at, const std::string& source) {
    auto removed = at ? sys::remove_directory_at(at.in(source)) : remove_emptied_folder(source);
    if (removed) return std::nullopt;
    return os_error_text(removed.error());
  }

  // A folder the walk is through with, recorded once a move's source of it
  // went or stayed (`why`; `refused`: the flush before its removal was):
  // `made` is its record when the walk made it (none: merged into one that
  // was there), `parent` the folder the walk made that holds it.
  void folder_done(std::string source, std::string destination, MadeFolderRecord* made, bool empty, bool record,
                   MadeFolderRecord* parent, const std::optional<std::string>& why, bool refused) {
    if (!made) return;
    if (why && !made->apart) {
      // A folder that held nothing and stays where it was is a copy, as a
      // file whose original stays (what stays in a fuller one says so itself).
      if (empty) {
        (void)kept_in({std::move(source), std::move(destination), *why, false}, parent);
        return;
      }
      // Its items went before the flush was refused: they are recorded as
      // moved one by one, the folder standing where it was.
      if (refused) record_apart(made);
    }
    if (made->apart) {
      // Its items are recorded: the folder counts as one item.
      run_.recorded_within += made->items_apart - 1;
      if (parent) ++parent->items_apart;
    } else if (record) {
      run_.created.emplace_back(std::move(source), std::move(destination));
    } else if (parent) {
      done_inside(*parent, std::move(source), std::move(destination));
    }
  }

 public:
  // The sources gathered by walks before, removed at the end of the job.
  void settle_gathered() { (void)settle_removals(); }

 private:
  // The source of a file or link just copied by a move, gathered to go
  // with the next batch (see CopyRun::make_durable). One that replaced an
  // item goes to `replaced` only once its source went: till then the record
  // has it as neither moved nor kept, and the new copy, on disk before the
  // source goes, stands for the item it replaced.
  std::optional<CopyOutcome> removal_later(const std::string& source, const std::string& destination, bool replace,
                                           bool record, const From& from, bool link) {
    if (!run_.make_durable) return std::nullopt;
    PendingRemoval r{source, destination, from.folder, from.name};
    r.what = link ? PendingRemoval::What::Link : PendingRemoval::What::File;
    r.replace = replace;
    r.record = record;
    if (!record && in_new_folder_) r.in = stack_.back().record;
    gather(std::move(r));
    return CopyOutcome{Done{false, false, true}};
  }

  CopyOutcome drain(CopyOutcome first) {
    if (!is_done(first)) return unfinished(std::move(first));
    while (!stack_.empty()) {
      // Anything else than one more copy behind the walk waits for those.
      if (behind_in_work_ && !next_goes_behind(stack_.back()))
        if (auto r = settle()) {
          if (decided(*r) == Decided::Again) --stack_.back().next;
          else if (!is_done(*r)) return unfinished(std::move(*r));
          continue;
        }
      Frame& f = stack_.back();
      if (f.next < f.entries.size()) {
        const sys::KindEntry& e = f.entries[f.next++];
        std::string src = core::join_path(f.source, e.name);
        std::string dst = core::join_path(f.destination, e.name);
        From from{f.folder, e.name};
        CopyOutcome r;
        const size_t depth = stack_.size();
        const bool new_folder = f.kind == Frame::NewFolder;
        if (!new_folder) {
          r = weigh(std::move(src), std::move(dst), std::move(from));
        } else {
          ItemKind k = kind_of(e.kind);
          if (k == ItemKind::File && !only_filter_passes(run_.options, e.name)) {
            count_left_alone(run_, src, run_.filtered);
            continue;
          }
          if (k == ItemKind::File && goes_behind(f)) {
            auto handled = copy_behind(std::move(src), std::move(dst), std::move(from));
            if (!handled) {
              checkpoint_if_due();
              continue;
            }
            r = std::move(*handled);
          } else {
            in_new_folder_ = true;
            into_ = f.made.get();
            into_name_ = e.name;
            r = place(src, dst, k, false, false, std::move(from));
            in_new_folder_ = false;
            into_ = nullptr;
            // A file or link placed (a folder reports once it is finished).
            if (auto* d = std::get_if<Done>(&r); d && !d->deferred && !d->kept && !d->pending && stack_.size() == depth)
              done_inside(stack_[depth - 1], std::move(src), std::move(dst));
          }
        }
        if (decided(r) == Decided::Again) {
          --stack_[depth - 1].next;  // the same entry once more
          continue;
        }
        if (!is_done(r)) return unfinished(std::move(r));
        checkpoint_if_due();
        continue;
      }
      Frame done = std::move(f);
      stack_.pop_back();
      if (done.kind == Frame::NewFolder) give_mode(done);
      std::shared_ptr<MadeFolderRecord> parent =
          !stack_.empty() && stack_.back().kind == Frame::NewFolder ? stack_.back().record : nullptr;
      // A move's source folder goes with the batch, after the sources
      // gathered inside it, once they and a folder it made are on disk.
      if (run_.is_move && run_.make_durable && (done.kind == Frame::NewFolder || !run_.removals.empty())) {
        PendingRemoval r{std::move(done.source), std::move(done.destination), done.at.folder, std::move(done.at.name)};
        r.what = PendingRemoval::What::Folder;
        r.record = done.record_created;
        r.in = std::move(parent);
        r.made = std::move(done.record);
        r.empty = done.entries.empty();
        gather(std::move(r));
        continue;
      }
      std::optional<std::string> why;
      if (run_.is_move) why = remove_source_folder(done.at, done.source);
      folder_done(std::move(done.source), std::move(done.destination), done.record.get(), done.entries.empty(),
                  done.record_created, parent.get(), why, false);
    }
    return Done{};
  }

  // What the walk did so far goes to the job's record once it is due.
  void checkpoint_if_due() {
    if (run_.checkpoint && std::chrono::steady_clock::now() - run_.last_written >= run_.checkpoint_every) {
      record_apart();
      run_.checkpoint();
    }
  }

  // Whether the files of the frame may be copied behind the walk: plain
  // copies into a folder the walk made and holds open.
  bool goes_behind(const Frame& f) const {
    return f.kind == Frame::NewFolder && f.made && !run_.is_move && copy_options_are_default(run_.options);
  }
  bool next_goes_behind(const Frame& f) const {
    return f.next < f.entries.size() && f.entries[f.next].kind == sys::EntryKind::File && goes_behind(f);
  }

  // A file of the top frame (a folder the walk made), its entry just
  // taken: begun here and, when small, finished behind the walk (none comes
  // back then, unless one finished before it failed); otherwise, once those
  // behind are done, copied here. What comes back is the outcome of the
  // entry the frame goes on after.
  std::optional<CopyOutcome> copy_behind(std::string source, std::string destination, const From& from) {
    JobControl& c = run_.progress;
    if (!pause_point(c)) {
      if (auto r = settle()) return r;
      return Stopped{};
    }
    Frame& f = stack_.back();
    c.set_current(leaf_of(source));
    const sys::CopyFileFlags flags{.fail_if_exists = true, .flush = run_.flush};
    auto begun = sys::begin_copy_between(from.in(source), *f.made, from.name, destination, flags);
    if (begun && !begun->special() && begun->size() <= kBehindMost) {
      if (!behind_) behind_.emplace(c);
      // Its data written here, the rest behind: the checks, times, name and
      // closes left to the finisher take it about as long as the walk takes
      // to begin the file and write its data.
      begun->copy_data_now([&c](uint64_t) {
        if (c.paused()) c.wait_while_paused();
        return !c.stopped();
      });
      behind_->give({f.next - 1, std::move(source), std::move(destination), std::move(*begun)}, finished_);
      ++behind_in_work_;
      if (auto r = take_finished()) {
        // Those given after the failing one were dropped.
        behind_->take_all(finished_);
        (void)take_finished();
        return r;
      }
      return std::nullopt;
    }
    if (auto r = settle()) return r;
    const uint64_t base = c.bytes_done.load();
    sys::Status copied = begun ? begun->finish(progress_from(base)) : sys::Status(std::unexpected(begun.error()));
    CopyOutcome r = file_placed(source, destination, false, false, from, copied, base);
    if (auto* d = std::get_if<Done>(&r); d && !d->deferred && !d->kept)
      done_inside(stack_.back(), std::move(source), std::move(destination));
    return r;
  }

  // Takes what the finisher handed back: the files made are done inside
  // the top frame; the first that failed comes back as its entry's
  // outcome, the frame going on after it.
  std::optional<CopyOutcome> take_finished() {
    std::optional<CopyOutcome> failed;
    for (auto& d : finished_) {
      --behind_in_work_;
      if (failed || d.dropped) continue;
      Frame& f = stack_.back();
      if (d.result) {
        ++run_.progress.files_done;
        run_.progress.bytes_done += d.size;
        done_inside(f, std::move(d.source), std::move(d.destination));
        continue;
      }
      f.next = d.entry + 1;
      failed = file_placed(d.source, d.destination, false, false, From{f.folder, f.entries[d.entry].name}, d.result,
                           run_.progress.bytes_done.load());
    }
    finished_.clear();
    return failed;
  }

  // Waits for every copy behind the walk (see take_finished).
  std::optional<CopyOutcome> settle() {
    if (!behind_in_work_) return std::nullopt;
    behind_->take_all(finished_);
    return take_finished();
  }

  // An item done inside the new folder `f`.
  void done_inside(Frame& f, std::string source, std::string destination) {
    done_inside(*f.record, std::move(source), std::move(destination));
  }
  void done_inside(MadeFolderRecord& f, std::string source, std::string destination) {
    if (!f.apart) {
      f.done.emplace_back(std::move(source), std::move(destination));
      return;
    }
    run_.created.emplace_back(std::move(source), std::move(destination));
    ++f.items_apart;
  }

  // The new folders being walked record their items one by one from here
  // on, those done so far first: the record then covers what is done while
  // the folders are unfinished.
  void record_apart() {
    for (auto& f : stack_)
      if (f.kind == Frame::NewFolder) set_apart(*f.record);
  }
  // The same for `in` and the folders the walk made around it, outer first.
  void record_apart(MadeFolderRecord* in) {
    std::vector<MadeFolderRecord*> chain;
    for (; in; in = in->parent.get()) chain.push_back(in);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) set_apart(**it);
  }
  void set_apart(MadeFolderRecord& f) {
    if (!f.apart) {
      f.apart = true;
      run_.made_folders.push_back(f.destination);
    }
    f.items_apart += int64_t(f.done.size());
    for (auto& pair : f.done) run_.created.push_back(std::move(pair));
    f.done.clear();
  }

  // A failure or a stop leaves new folders unfinished: what is done inside
  // them is recorded item by item, so the log and undo cover it.
  CopyOutcome unfinished(CopyOutcome r) {
    (void)settle();
    (void)settle_removals();
    record_apart();
    for (const Frame& f : stack_)
      if (f.kind == Frame::NewFolder) give_mode(f);
    stack_.clear();
    return r;
  }

  // A new folder, made open to its owner only while it is filled, takes its
  // source's times (once everything is in it) and permission bits: through
  // the folder held open once made, wherever it stands now, else by its path.
  static void give_mode(const Frame& f) {
    const sys::FolderFacts* times = f.facts ? &*f.facts : nullptr;
    (void)(f.made ? sys::give_open_folder_mode_of(*f.folder, *f.made, f.destination, times)
                  : sys::give_folder_mode_of(*f.folder, f.destination, times));
  }

  // Opens and lists the source folder, refusing one the walk has entered
  // (or one of the destination's chain): a copy of it would hold itself.
  std::variant<Listed, Failed> read_folder(const std::string& source, const std::string& destination,
                                           const From& from) {
    auto folder = from ? sys::open_subfolder(from.in(source)) : sys::open_listing_folder(source);
    if (!folder) return item_failed(source, destination, io_failure(source, folder.error()), folder.error());
    auto facts = sys::open_folder_facts(*folder);
    if (facts && entered().contains(facts->identity)) {
      std::string text = i18n::fill_placeholders(run_.is_move ? i18n::translate("", "Can't move a folder into itself: {0}")
                                                              : i18n::translate("", "Can't copy a folder into itself: {0}"),
                                                 {core::path_leaf_name(source)});
      return Failed{text, source, destination, text};
    }
    auto entries = sys::list_open_folder(*folder);
    if (!entries) return item_failed(source, destination, io_failure(source, entries.error()), entries.error());
    return Listed{std::move(*folder), std::move(*entries),
                  facts ? std::optional<sys::FolderFacts>(*facts) : std::nullopt};
  }

  // Opens and lists the source folder and puts it on the stack, the folder
  // at the destination there already (a merge), or made once the source is
  // read (a new folder).
  CopyOutcome open_frame(Frame::Kind kind, std::string source, std::string destination, bool record, From from) {
    auto read = read_folder(source, destination, from);
    if (auto* failed = std::get_if<Failed>(&read)) return std::move(*failed);
    Listed& listed = std::get<Listed>(read);
    std::shared_ptr<const sys::OpenFolder> made;
    if (kind == Frame::NewFolder) {
      std::string name;
      const sys::OpenFolder* in = made_in(destination, name);
      if (auto created = in ? sys::create_folder_for_copy_in(*in, name, destination)
                            : sys::create_folder_for_copy(destination);
          !created) {
        if (denied(created.error())) return defer(run_, source, destination, created.error());
        return item_failed(source, destination, io_failure(destination, created.error()), created.error());
      }
      // Where it can't be held, its items are made by their paths.
      if (auto open = in ? sys::open_subfolder(*in, name) : sys::open_walk_folder(destination))
        made = std::make_shared<const sys::OpenFolder>(std::move(*open));
    } else {
      // The folder merged into is held open, never through a link, and must
      // be the one whose identity is entered: its items are made, and those
      // there renamed out of the way, by their names in it.
      auto there = sys::item_identity(destination);
      if (there) entered().insert(*there);
      auto held = hold_merged(source, destination, there);
      if (!held) return std::move(held.error());
      made = std::move(*held);
    }
    if (listed.facts) entered().insert(listed.facts->identity);
    std::vector<sys::KindEntry>* entries = &listed.entries;
    // Merged into a folder that is there: the items free to go are named
    // before any of them is made.
    if (kind == Frame::Merge && run_.intend) {
      std::vector<Intent> ahead;
      for (const auto& e : *entries) {
        std::string dst = core::join_path(destination, e.name);
        if (sys::item_kind_in({*made, e.name, dst}) || run_.intended.contains(dst)) continue;
        ahead.push_back(Intent{core::join_path(source, e.name), std::move(dst), false, false});
      }
      if (!ahead.empty()) {
        for (const auto& i : ahead) run_.intended.insert(i.destination);
        if (auto named = run_.intend(std::move(ahead)); !named) return Failed{std::move(named.error())};
      }
    }
    stack_.push_back(Frame{kind, std::move(source), std::move(destination), std::move(*entries), 0, record,
                           std::make_shared<const sys::OpenFolder>(std::move(listed.folder)), std::move(from),
                           listed.facts});
    Frame& pushed = stack_.back();
    pushed.made = std::move(made);
    if (kind == Frame::NewFolder) {
      pushed.record = std::make_shared<MadeFolderRecord>();
      pushed.record->destination = pushed.destination;
      if (stack_.size() > 1 && stack_[stack_.size() - 2].kind == Frame::NewFolder)
        pushed.record->parent = stack_[stack_.size() - 2].record;
    }
    return Done{};
  }

  // The folder at the destination a merge goes into, opened without
  // following a link (in the held folder it stands in, where there is one)
  // and checked to be `there`, the folder the path led to; the item's
  // failure otherwise.
  using Held = std::shared_ptr<const sys::OpenFolder>;
  sys::Expected<Held, Failed> hold_merged(const std::string& source, const std::string& destination,
                                          const sys::Result<sys::ItemIdentity>& there) {
    std::string name;
    const sys::OpenFolder* in = made_in(destination, name);
    auto open = in ? sys::open_subfolder(*in, name) : sys::open_walk_folder(destination);
    if (!open && open.error().code != sys::ERROR_DIRECTORY)
      return std::unexpected(item_failed(source, destination, io_failure(destination, open.error()), open.error()));
    if (open)
      if (auto facts = sys::open_folder_facts(*open); facts && there && facts->identity == *there)
        return Held(std::make_shared<const sys::OpenFolder>(std::move(*open)));
    // Moved away or replaced meanwhile (a link put in its place).
    const std::string why = folder_replaced_writing_text();
    return std::unexpected(Failed{destination + ": " + why, source, destination, why});
  }

  // copy_item: the weighing of one item against its destination.
  // `rename_tried`: the item's rename to its destination failed a moment ago.
  CopyOutcome weigh(std::string source, std::string destination, From from, const sys::KindSize* seen = nullptr,
                    bool rename_tried = false) {
    for (;;) {
      if (!pause_point(run_.progress)) return Stopped{};
      if (!rename_tried)
        if (auto moved = rename_if_free(source, destination, seen, from)) return std::move(*moved);
      rename_tried = false;
      auto src = own_kind(source);
      if (!src) return item_failed(source, destination, io_failure(source, src.error()), src.error());
      ItemKind sk = kind_of(src->kind);
      if (sk == ItemKind::File && !only_filter_passes(run_.options, core::path_leaf_name(source))) {
        count_left_alone(run_, source, run_.filtered);
        return Done{};
      }
      auto dst = destination_kind(destination);
      if (!dst) {
        if (run_.options.update == records::CopyUpdate::ExistingNewer) return skip(source, destination);
        return place(std::move(source), std::move(destination), sk, false, true, std::move(from), src->size);
      }
      ItemKind dk = kind_of(dst->kind);
      CopyAction action;
      if (sk == ItemKind::Folder && dk == ItemKind::Folder) {
        return open_frame(Frame::Merge, std::move(source), std::move(destination), false, std::move(from));
      } else if (sk == ItemKind::Folder || dk == ItemKind::Folder) {
        action = copy_action::NewName{free_name_beside(destination)};
      } else {
        action = decide(source, destination);
      }
      if (std::holds_alternative<copy_action::Overwrite>(action)) {
        CopyOutcome r = place(source, destination, sk, true, false, std::move(from), src->size);
        // One whose source stayed is with the kept ones, marked replacing;
        // one whose source goes with the batch is recorded then.
        if (auto* d = std::get_if<Done>(&r); d && !d->deferred && !d->kept && !d->pending) {
          run_.replaced.emplace_back(source, destination);
          hand_over();
        }
        return r;
      }
      if (auto* nn = std::get_if<copy_action::NewName>(&action)) {
        // The existing item went out of the way: recorded at once.
        if (nn->aside) {
          sys::Expected<void, std::string> named;
          if (run_.intend) named = run_.intend({Intent{destination, *nn->aside, false, true}});
          run_.set_aside.emplace_back(destination, *nn->aside);
          hand_over();
          if (!named) return Failed{std::move(named.error())};
        }
        // The name of the item that is there, in any letter case: nothing to copy to.
        if (core::path_key(nn->path) == core::path_key(destination) &&
            (destination_kind(nn->path) || destination_kind(destination)))
          return skip(source, destination);
        destination = nn->path;  // weighed again from the start
        continue;
      }
      if (std::holds_alternative<copy_action::Skip>(action)) return skip(source, destination);
      return Stopped{};
    }
  }

  // An item moved between folders of one volume is renamed at once, never
  // over an item: when something is at the destination already, or the
  // rename fails otherwise (a folder that is a volume of its own, no right
  // to write), nothing happened and the item is weighed as usual. Spares
  // reading both items' metadata for every item of a move. `seen` counts a
  // file's progress; anything else is counted where it arrived.
  std::optional<CopyOutcome> rename_if_free(std::string& source, std::string& destination,
                                            const sys::KindSize* seen, const From& from) {
    if (!renames_free_items() || !named_ahead(destination) || !same_volume_as_folder(run_, source, destination))
      return std::nullopt;
    auto moved = move_to(source, destination, from, false);
    if (!moved) return std::nullopt;
    count_renamed(seen, destination);
    run_.created.emplace_back(std::move(source), std::move(destination));  // the caller is done with them
    return CopyOutcome{Done{}};
  }

  // The rename of a moved item to its destination: by its name in the open
  // folder it goes into, where there is one and its own folder is open.
  sys::Status move_to(const std::string& source, const std::string& destination, const From& from, bool replace) {
    std::string name;
    if (const sys::OpenFolder* in = from ? made_in(destination, name) : nullptr)
      return sys::move_file_between(from.in(source), *in, name, replace);
    return from ? sys::move_file_from(from.in(source), destination, replace)
                : sys::move_file(source, destination, replace);
  }

  // A move renames an item whose destination is free before weighing it,
  // unless an option weighs every file first.
  bool renames_free_items() const {
    return run_.is_move && run_.options.only.empty() && run_.options.update != records::CopyUpdate::ExistingNewer;
  }

  // The progress of an item renamed to the destination: a file or link as
  // read a moment before, anything else as it arrived.
  void count_renamed(const sys::KindSize* seen, const std::string& destination) {
    if (seen && seen->kind != sys::EntryKind::Folder) {
      ++run_.progress.files_done;
      run_.progress.bytes_done += seen->size;
    } else {
      auto [files, bytes] = sys::count_files({destination});
      run_.progress.files_done += files;
      run_.progress.bytes_done += bytes;
    }
  }

  CopyAction decide(const std::string& source, const std::string& destination) {
    switch (run_.options.update) {
      case records::CopyUpdate::Ask: {
        if (!handler_) return copy_action::Skip{};
        std::string name;
        return handler_(source, destination, made_in(destination, name));
      }
      case records::CopyUpdate::Newer:
      case records::CopyUpdate::ExistingNewer: {
        auto a = sys::file_info(source, true);
        auto b = sys::file_info(destination, true);
        if (a && b && a->modified_ms > b->modified_ms + 2000) return copy_action::Overwrite{};
        return copy_action::Skip{};
      }
      case records::CopyUpdate::Skip:
        break;
    }
    return copy_action::Skip{};
  }

  // copy_new_item: one item to a free destination or one to replace.
  // `record` appends the item to `created` when it is done (for a folder:
  // when everything inside it is).
  // `own_size`: the item's own size when the caller read it (progress after a rename).
  CopyOutcome place(std::string source, std::string destination, ItemKind kind, bool replace, bool record,
                    From from, std::optional<uint64_t> own_size = std::nullopt) {
    if (!pause_point(run_.progress)) return Stopped{};
    if (auto named = name_ahead(source, destination, replace); !named) return Failed{std::move(named.error())};
    // A file written into an open folder is renamed over the one it
    // replaces, whatever that one's bits; by its path it is made writable.
    if (std::string held; replace && !(from && made_in(destination, held))) clear_read_only(destination);
    if (run_.is_move && (kind == ItemKind::Folder ? same_volume(source, destination)
                                                  : same_volume_as_folder(run_, source, destination))) {
      auto moved = move_to(source, destination, from, replace);
      if (moved) {
        if (kind != ItemKind::Folder && own_size) {
          ++run_.progress.files_done;
          run_.progress.bytes_done += *own_size;
        } else {
          auto [files, bytes] = sys::count_files({destination});
          run_.progress.files_done += files;
          run_.progress.bytes_done += bytes;
        }
        if (record) run_.created.emplace_back(std::move(source), std::move(destination));
        return Done{};
      }
      if (denied(moved.error())) return defer(run_, source, destination, moved.error());
      if (moved.error().code != sys::ERROR_NOT_SAME_DEVICE)
        return item_failed(source, destination, copy_failure(source, destination, moved.error()), moved.error());
      // The volume paths agreed but the rename crossed devices: copy instead.
    }
    if (kind == ItemKind::Link)
      if (auto link = vfs::read_link_spec(source))
        return place_link(source, destination, *link, replace, record, from, own_size);
    if (kind == ItemKind::Folder)
      return open_frame(Frame::NewFolder, std::move(source), std::move(destination), record, std::move(from));
    return place_file(std::move(source), std::move(destination), replace, record, from);
  }

  // The progress of a file copied on the walk's thread, from the job's bytes before it.
  sys::CopyProgressFn progress_from(uint64_t base) {
    return [&c = run_.progress, base](uint64_t copied) {
      c.bytes_done.store(base + copied);
      if (c.paused()) c.wait_while_paused();
      return !c.stopped();
    };
  }

  CopyOutcome place_file(std::string source, std::string destination, bool replace, bool record, const From& from) {
    JobControl& c = run_.progress;
    c.set_current(leaf_of(source));
    const uint64_t base = c.bytes_done.load();
    const auto progress = progress_from(base);
    const sys::CopyFileFlags flags{.fail_if_exists = !replace, .flush = run_.flush};
    std::string name;
    const sys::OpenFolder* in = from ? made_in(destination, name) : nullptr;
    auto copied = in ? sys::copy_file_between(from.in(source), *in, name, destination, flags, progress)
                  : from ? sys::copy_file_from(from.in(source), destination, flags, progress)
                         : sys::copy_file(source, destination, flags, progress);
    return file_placed(std::move(source), std::move(destination), replace, record, from, copied, base);
  }

  // What follows a file's copy (`copied`; the job's bytes were `base` before it).
  CopyOutcome file_placed(std::string source, std::string destination, bool replace, bool record, const From& from,
                          const sys::Status& copied, uint64_t base) {
    JobControl& c = run_.progress;
    if (!copied) {
      if (c.stopped()) return Stopped{};
      c.bytes_done.store(base);  // nothing of it is there: a retry or a skip counts it anew
      // A FIFO, socket or device that can't be made there is left out and named.
      if (from ? sys::is_special_file(from.in(source)) : sys::is_special_file(source)) {
        ++c.files_done;
        run_.left_out.push_back({source, destination, os_error_text(copied.error())});
        return Done{};
      }
      if (denied(copied.error())) return defer(run_, source, destination, copied.error());
      return item_failed(source, destination, copy_failure(source, destination, copied.error()), copied.error());
    }
    ++c.files_done;
    // The options by the copy's name in the open folder it was made in, where there is one.
    if (!copy_options_are_default(run_.options)) {
      std::string name;
      if (const sys::OpenFolder* in = made_in(destination, name)) {
        const sys::ItemIn made{*in, name, destination};
        apply_copy_options(source, destination, run_.options, &made);
      } else {
        apply_copy_options(source, destination, run_.options);
      }
    }
    if (run_.is_move) {
      if (auto later = removal_later(source, destination, replace, record, from, false)) return std::move(*later);
      if (auto reason = from ? remove_moved_source(c, from.in(source)) : remove_moved_source(c, source))
        return kept({source, destination, std::move(*reason), replace});
    }
    if (record) run_.created.emplace_back(std::move(source), std::move(destination));
    return Done{};
  }

  // `own_size`: the link's own size when the caller read it (the totals count it).
  CopyOutcome place_link(const std::string& source, const std::string& destination, const vfs::LinkSpec& link,
                         bool replace, bool record, const From& from, std::optional<uint64_t> own_size) {
    if (!own_size)
      if (auto k = from ? sys::item_kind_in(from.in(source)) : own_kind(source)) own_size = k->size;
    run_.progress.set_current(core::path_leaf_name(source));
    std::string target = link.target;
    if (vfs::is_rooted_path(target) && run_.current && core::is_same_or_inside(target, run_.current->first)) {
      std::string root(run_.current->first);
      while (root.size() > 3 && root.back() == '\\') root.pop_back();
      target = std::string(run_.current->second) + target.substr(root.size());
    }
    // A link that replaces an item is made beside it and renamed over it.
    std::string made_at = destination;
    if (replace) {
      auto parent = core::parent_path(destination);
      made_at = free_name_beside(core::join_path(parent.value_or(""), sys::temp_name_beside(core::path_leaf_name(destination), "link")));
    }
    // Made by name in the open folder it goes into, where there is one.
    std::string held_name;
    const sys::OpenFolder* in = made_in(destination, held_name);
    const std::string made_name = core::path_leaf_name(made_at);
    const uint32_t flags = sys::SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE |
                           (link.is_dir ? uint32_t(sys::SYMBOLIC_LINK_FLAG_DIRECTORY) : 0u);
    auto make_junction = [&](std::string_view to) -> sys::Status {
      vfs::LinkSpec junction{.target = link.target, .is_junction = true, .is_dir = true};
      if (!in) return vfs::recreate_link(junction, to, made_at);
      auto j = vfs::make_junction_in(*in, made_name, to, made_at);
      if (!j) return std::unexpected(sys::Error{sys::ERROR_CANNOT_MAKE, j.error()});
      return {};
    };
    auto made = link.is_junction ? make_junction(target)
                : in             ? sys::create_symbolic_link_at(*in, made_name, made_at, target, flags)
                                 : vfs::recreate_link(link, target, made_at);
    if (!made && vfs::is_privilege_error(made.error()) && link.is_dir && !link.is_junction) {
      auto parent = core::parent_path(destination);
      made = make_junction(vfs::resolve_link_target(parent.value_or(""), target));
    }
    if (made && replace) {
      auto moved = in ? sys::move_file_between({*in, made_name, made_at}, *in, held_name, true)
                      : sys::move_file(made_at, destination, true);
      if (!moved) {
        (void)(in ? sys::delete_file_at({*in, made_name, made_at}) : vfs::remove_link_itself(made_at));
        made = std::unexpected(moved.error());
      }
    }
    if (!made) {
      if (denied(made.error()) || vfs::is_privilege_error(made.error()))
        return defer(run_, source, destination, made.error());
      return item_failed(source, destination, destination + ": " + os_error_text(made.error()), made.error());
    }
    // The link's own last-write time goes with it (the link itself, never
    // what it points to), by its name in the open folder it was made in.
    if (auto own = sys::find_first_file(source))
      (void)(in ? sys::set_file_times_in({*in, held_name, destination}, std::nullopt, own->modified_ms)
                : sys::set_file_times(destination, std::nullopt, own->modified_ms));
    ++run_.progress.files_done;
    run_.progress.bytes_done += own_size.value_or(0);
    if (run_.is_move) {
      if (auto later = removal_later(source, destination, replace, record, from, true)) return std::move(*later);
      if (auto removed = from ? sys::delete_file_at(from.in(source)) : vfs::remove_link_itself(source); !removed)
        return kept({source, destination, os_error_text(removed.error()), replace});
    }
    if (record) run_.created.emplace_back(source, destination);
    return Done{};
  }
};

}  // namespace

CopyOutcome copy_top_item(CopyRun& run, std::string_view source, std::string destination,
                          const ConflictHandler& handler, const sys::KindSize* seen, const TopRename* at) {
  run.current.emplace(source, destination);
  Walk walk(run, handler);
  CopyOutcome r = at ? walk.top_item(source, destination, seen, *at) : walk.item(source, destination, seen);
  run.current.reset();
  return r;
}

CopyOutcome copy_item(CopyRun& run, std::string_view source, std::string_view destination,
                      const ConflictHandler& handler) {
  return Walk(run, handler).item(source, destination, nullptr);
}

CopyOutcome copy_item_into(CopyRun& run, std::string_view source, std::string_view destination,
                           const ConflictHandler& handler, const sys::OpenFolder& into) {
  return Walk(run, handler).item_into(source, destination, into);
}

CopyOutcome copy_item_between(CopyRun& run, std::string_view source, std::string_view destination,
                              const ConflictHandler& handler, const sys::OpenFolder& from, const sys::OpenFolder& into) {
  return Walk(run, handler).item_into(source, destination, into, &from);
}

void settle_moved_sources(CopyRun& run) {
  static const ConflictHandler none;
  Walk(run, none).settle_gathered();
}

bool folder_on_volume_of(std::string_view folder, std::string_view destination) {
  return same_volume(folder, destination);
}

sys::Status remove_emptied_folder(std::string_view path) {
  auto removed = sys::remove_directory(path);
  if (removed) return removed;
  auto attrs = sys::get_file_attributes(path);
  if (!attrs || !(*attrs & sys::FILE_ATTRIBUTE_READONLY)) return removed;
  (void)sys::set_file_attributes(path, *attrs & ~sys::FILE_ATTRIBUTE_READONLY);
  if (sys::remove_directory(path)) return {};
  (void)sys::set_file_attributes(path, *attrs);
  return removed;
}

}  // namespace orv::jobs
