// Jobs cut off by the end of the program (kill -9, a power loss): what the
// names their jobs wrote ahead in their undo records came to on the disk, so
// that the next start (and, should that fail, the undo itself) knows every
// item they made or changed and removes the hidden partial files they left.
// The engine settles the same way the record of a job that ended without
// ending it.
#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "jobs/job_json.h"
#include "jobs/spec.h"
#include "shell/fileops.h"
#include "store/store.h"

namespace orv::jobs {

// What a cut-off job did that its record didn't hold yet, each item once.
struct FoundMade {
  std::vector<PathPair> pairs;         // copies made (a copy, a sync), items moved (a move), renames done
  std::vector<PathPair> copies;        // a move's copies whose sources stayed
  std::vector<std::string> dirs;       // folders it made
  std::vector<std::string> replaced;   // items whose place one of its items took
  std::vector<PathPair> aside;         // existing items it renamed out of the way (former, new)
  std::vector<shell::RecycledItem> recycled;  // items it moved to the Recycle Bin
  std::vector<std::string> links;      // links it made
  std::vector<std::string> paths;      // the items an extraction, conversion or new archive made
  std::vector<MadeItem> made;          // what each item it made is, for its undo to check
  std::vector<AttrState> before;       // the states of the items whose attributes it changed
  // The file-log rows of what was found.
  struct Row {
    std::string path;
    std::optional<std::string> dest;
    std::optional<std::string> detail;
  };
  std::vector<Row> rows;
  uint64_t finished = 0;               // of what was found: the items it finished
  uint64_t partials_removed = 0;       // hidden partial files removed
  uint64_t came = 0;                   // a server transfer's downloads found under their names (they stay)
  bool drop = false;                   // the record can't take back what the job did: it goes
  // The folder the job worked in, or one its record names with who it was
  // (FoldersAhead), isn't the one it was any more (it was moved, or
  // replaced by a link or another folder, before the record was read or
  // while it was): nothing the record names in it was looked at, and no
  // partial file there was removed, from then on.
  bool dest_left = false;

  bool any() const {
    return !pairs.empty() || !copies.empty() || !dirs.empty() || !aside.empty() || !recycled.empty() ||
           !links.empty() || !paths.empty() || !before.empty();
  }
};

// The flag of a write-ahead name that says who a folder was as the job
// named its first item there: ["", folder, "in", device, inode].
inline constexpr std::string_view kFolderIdentityFlag = "in";

// The names that say who the folders of a job's items are, for a job whose
// items may lie in many folders (a sync, a rename, a recycling, an
// attribute change): each folder named once, ahead of (or with) the first
// item named in it, so that the next start after a cut-off reads what the
// job did there only while the folder is still that one. A folder that
// isn't there yet is named by its nearest folder above that is there; one
// whose identity can't be read isn't named (its items are read by path).
class FoldersAhead {
 public:
  // Adds to `out` the names of the item's folder, unless it was named before.
  void add(std::string_view item, std::vector<UndoIntent>& out);
  // The names of the items' folders not named before.
  std::vector<UndoIntent> of(const std::vector<std::string>& items);

 private:
  std::unordered_set<std::string> seen_;  // path keys of the folders looked at
};

// Reads a record's write-ahead names ("intents") against the disk. A name
// counts as the job's item only as the job would have left it: a copy with
// its source's size and time (a link for a link, a folder for a folder, with
// what inside it is the copies of the source's items), a moved item gone
// from its source, a renamed item found under its new name by its identity,
// a recycled item gone from its place and in the Recycle Bin since the job
// started (`opened_at`, ms), a new folder or link there, an attribute state
// that changed, an extraction's top item with everything in it, a new
// archive or picture under its final name. The partial files a job writes
// beside a named item ("." name ".orv-<tag>-<hex>") are removed, and so is
// a named temporary file. The folder the record says the job worked in is
// held open from the start, and everything in it is read and removed by
// name through folders held from there, never through a link; so is each
// folder the record names with who it was (FoldersAhead), the items in it
// read through the nearest one. A folder that isn't who the record says,
// or is moved or replaced while it is read, gets nothing read or recorded
// in it, and that is told (dest_left). A record without those names (an
// older version's) is read by its paths.
FoundMade find_made(std::string_view action, const nlohmann::json& items, int64_t opened_at = 0);

// Whether a cut-off job's record (one the start marked "cut", or one it
// couldn't settle) names items in a folder that isn't the one the job
// started in any more: the folder at its path now is another (the record's
// was moved, or replaced by a link or another folder). A record that doesn't
// say who its folder was (an older version's) never is.
bool cut_off_folder_left(const nlohmann::json& items);

// The record with what find_made found added to its members and its
// write-ahead names gone.
nlohmann::json with_found(std::string_view action, const nlohmann::json& items, const FoundMade& found);

// What the start-up did with one cut-off job's record.
struct SettledJob {
  std::string job_id;
  uint64_t finished = 0;             // items finished (its undo takes them back, but a server transfer's)
  uint64_t removed = 0;              // partial files removed
  bool undoable = false;             // its record stays and holds something to take back
  bool dest_left = false;            // its folder was moved or replaced since (FoundMade::dest_left)
  // The hidden files a server transfer's uploads were written under, left
  // on the servers (their addresses): the start removes them once it can
  // reach the servers (remove_server_leftovers).
  std::vector<std::string> server_leftovers;
};

// Settles every record that a cut-off job left (store_cut_off_undo_entries):
// what it did goes into the record, with a file-log row per item, and the
// record takes the time its job was cut off, so that Ctrl+Z takes it back
// before any older job (also when it had done nothing yet). A server
// transfer's, which only names its downloads for their partial files, goes.
// The jobs without a record (permanent deletions, server work, details)
// count what their file log holds, a deletion what is gone of its paths.
// `job_ids`: the jobs the start-up just closed as cut off; each gets the
// count of what it finished in its row.
std::vector<SettledJob> settle_cut_off_jobs(const store::Store& store, const std::vector<std::string>& job_ids);

// The engine's end of a job's pending record that the job didn't end: what
// its names ahead came to goes in and it is made done, or it goes when it
// holds nothing to take back.
void settle_ended_record(const store::Store& store, int64_t entry_id);

}  // namespace orv::jobs
