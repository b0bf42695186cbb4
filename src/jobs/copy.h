// The local copy engine: copies or moves one item (a file, a folder with
// everything in it, or a link) to a destination path, settles what happens
// when something is already there, keeps the job's counters moving and
// records what it created, replaced, was denied and could not remove. The
// walks are iterative: deep trees cost no stack.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include "jobs/conflict.h"
#include "jobs/control.h"
#include "jobs/spec.h"
#include "records/options.h"
#include "sys/entry_kinds.h"
#include "sys/error.h"
#include "sys/expected.h"

namespace orv::sys {
struct KindSize;
class OpenFolder;
}

namespace orv::jobs {

// A moved item whose source could not be removed.
struct KeptSource {
  std::string source;
  std::string destination;
  std::string reason;
  bool replaced = false;  // the copy took an existing item's place
  bool operator==(const KeptSource&) const = default;
};

// An item the walk is about to make, named in the job's record before it is
// made (write-ahead), so that the next start can tell what a job cut off by
// the end of the program made: the copy at `destination` (for a folder,
// everything the walk puts inside it) or, with `replace`, the item that
// takes an existing one's place; with `aside`, the existing item at
// `source` renamed to `destination` out of a copy's way.
struct Intent {
  std::string source;
  std::string destination;
  bool replace = false;
  bool aside = false;
};

// What a folder the walk made records of the items done inside it (see
// copy.cpp): shared by its frame and the sources gathered from it, so that
// what is recorded once they go lands in it however far the walk went on.
struct MadeFolderRecord;

// The source of an item a move copied to another volume, removed once its
// copy is on disk (see CopyRun::make_durable), and what the walk records of
// it then. A folder's removal comes after everything gathered inside it.
struct PendingRemoval {
  enum class What : uint8_t { File, Link, Folder };
  std::string source, destination;
  std::shared_ptr<const sys::OpenFolder> folder;  // the source's open folder and its name there; none: by its path
  std::string name;
  What what = What::File;
  bool replace = false;  // it took an existing item's place: to `replaced` once removed
  bool record = false;   // to `created` once removed
  std::shared_ptr<MadeFolderRecord> in;    // else done inside this folder the walk made; none: nothing
  // A folder: its own record when the walk made it (none: merged into one
  // that was there), and whether it held nothing.
  std::shared_ptr<MadeFolderRecord> made;
  bool empty = false;
};

// Decides an item that failed: its source, the failure's text (what failed
// and why) and why alone.
using FailureHandler =
    std::function<FailedItemAction(std::string_view source, const std::string& text, const std::string& reason)>;

// The state of one copy or move walk.
struct CopyRun {
  explicit CopyRun(JobControl& control, records::CopyOptions opts = {}, bool move = false)
      : options(std::move(opts)), progress(control), is_move(move) {}

  // What the walk did, item by item; a job may take the lists as it goes.
  std::vector<PathPair> created;       // items made at a free destination
  std::vector<PathPair> replaced;      // (source, destination) that took an existing item's place
  std::vector<PathPair> denied;        // access denied: offered again as administrator
  std::string denied_reason;           // the first denial's text
  std::vector<KeptSource> kept;        // moved, but the source stayed: a copy
  std::vector<PathPair> skipped_items; // (source, destination) left alone at a conflict
  std::vector<PathPair> set_aside;     // existing items renamed out of the way (former, new path)
  // When set, the walk names each item in it before making it (see Intent);
  // it returns once they are recorded, or with the text the walk ends with
  // when they couldn't be (they are left alone). Items inside a folder the
  // walk made are covered by the folder's name; `intended` holds the
  // destinations named so far (the job names the top items' before the walk).
  std::function<sys::Expected<void, std::string>(std::vector<Intent>)> intend;
  std::unordered_set<std::string> intended;
  std::vector<KeptSource> left_out;    // FIFOs, sockets and devices that couldn't be made there
  // When set, an item that fails on its own (not the destination as a
  // whole: a full disk fails the walk) is put to it; else the failure ends
  // the walk. The items it skipped, with why they failed.
  FailureHandler on_failure;
  std::vector<KeptSource> failed_items;
  // The destination folder and every folder above it: no folder of these,
  // and none it entered before, is entered by a walk, whatever path leads
  // to it (a bind mount, a link put in its place).
  std::vector<sys::ItemIdentity> destination_chain;
  // Folders the walk made whose items went to `created` one by one instead
  // of the folder as one item (a job that writes its record as it goes, or
  // one cut short): an undo takes the items back, then removes these
  // folders where they are empty.
  std::vector<std::string> made_folders;
  // The pairs of `created` that stand for less than a whole item: the items
  // recorded one by one inside a made folder that was finished after all,
  // less one for each such folder. Items done = pairs - this.
  int64_t recorded_within = 0;
  // A job that writes its record as it goes sets `checkpoint`: once
  // `checkpoint_every` has passed since `last_written` while an item (a
  // folder) is being copied, the walk hands what it has done inside so far
  // to `created` and calls it.
  std::function<void()> checkpoint;
  std::chrono::steady_clock::duration checkpoint_every{};
  std::chrono::steady_clock::time_point last_written{};
  records::CopyOptions options;
  // (source root, destination root) of the top item in work: the caller's
  // strings, valid while copy_top_item runs.
  std::optional<std::pair<std::string_view, std::string_view>> current;
  JobControl& progress;
  uint64_t skipped = 0;
  uint64_t filtered = 0;
  bool is_move = false;
  bool flush = false;                  // flush every copied file to disk
  // When set, a move removes the sources of what it copied (to another
  // volume) only once the copies are on disk: it gathers them and calls
  // this before it removes them, kRemovalBatch at a time (a folder after
  // what is inside it), the rest at the end (settle_moved_sources). It
  // writes the destination to disk and answers why it couldn't: then the
  // sources stay (kept, with that as why).
  std::function<std::optional<std::string>()> make_durable;
  std::vector<PendingRemoval> removals;
  // The open folders the gathered sources hold: they go before too many are held.
  std::unordered_set<const sys::OpenFolder*> removal_folders;
  // The last answer to "are these two folders on one volume": the items of
  // one selection mostly share their folders, and the answer costs a climb
  // to each volume's root.
  struct SameVolume {
    std::string source_folder, destination_folder;
    bool same = false;
  };
  std::optional<SameVolume> last_volumes;
};

namespace copy_outcome {
struct Done {
  bool deferred = false;  // the item went to `denied` instead
  bool kept = false;      // moved as a copy: it went to `kept`
  bool pending = false;   // moved: its source goes once its copy is on disk (see CopyRun::removals)
};
struct Stopped {};
struct Failed {
  std::string text;
  // The failure of this one item, which the job may skip: its source and
  // destination and what went wrong with it. Empty `item`: the walk ends.
  std::string item, destination, reason;
};
}  // namespace copy_outcome
using CopyOutcome = std::variant<copy_outcome::Done, copy_outcome::Stopped, copy_outcome::Failed>;

inline bool is_done(const CopyOutcome& o) { return std::holds_alternative<copy_outcome::Done>(o); }

// Decides an item whose destination exists (asked only when `update` is Ask).
// `in`: the destination's folder as the walk holds it open, when it does
// (an item renamed out of the way goes by its name there); none: by its path.
using ConflictHandler =
    std::function<CopyAction(std::string_view source, std::string_view destination, const sys::OpenFolder* in)>;

// Where a top item of a move is renamed when it is free to go: by its name
// in its open folder to its name in the open destination folder, both
// folders on one volume (as the move of a file between them would tell).
struct TopRename {
  const sys::OpenFolder& folder;
  std::string_view name;
  const sys::OpenFolder& dest_folder;
  std::string_view dest_name;
};

// One item the user chose: `current` is set while it is copied, so links
// inside a copied folder that point into it point into the copy.
// `seen`: what was read of the source a moment before (its kind and size),
// used only to count the progress of an item moved by a plain rename.
// `at`: how a move renames the item when its destination is free (else by
// their paths, after the volume check); the item's pair takes `destination`.
CopyOutcome copy_top_item(CopyRun& run, std::string_view source, std::string destination,
                          const ConflictHandler& handler, const sys::KindSize* seen = nullptr,
                          const TopRename* at = nullptr);

// Whether an item of the folder moved to the destination path is renamed
// (one volume) rather than copied and removed.
bool folder_on_volume_of(std::string_view folder, std::string_view destination);
// Copies or moves one item with all conflict handling.
CopyOutcome copy_item(CopyRun& run, std::string_view source, std::string_view destination,
                      const ConflictHandler& handler);
// copy_item with a new item made by its name in `into`, the destination's
// folder held open (the item's source read from its folder opened by path):
// nothing goes through a link put in that folder's place meanwhile. A file
// that replaces one there is written there too and renamed over it.
CopyOutcome copy_item_into(CopyRun& run, std::string_view source, std::string_view destination,
                           const ConflictHandler& handler, const sys::OpenFolder& into);
// copy_item_into with the source reached by its name in `from`, its folder
// held open by the caller: neither the item nor what it leads to is taken
// from a folder put in that one's place meanwhile.
CopyOutcome copy_item_between(CopyRun& run, std::string_view source, std::string_view destination,
                              const ConflictHandler& handler, const sys::OpenFolder& from, const sys::OpenFolder& into);
// The sources a move gathered (see CopyRun::make_durable) removed, once
// their copies are on disk, and recorded as the walk would.
void settle_moved_sources(CopyRun& run);
// Removes a folder a move emptied (read-only ones too).
sys::Status remove_emptied_folder(std::string_view path);

}  // namespace orv::jobs
