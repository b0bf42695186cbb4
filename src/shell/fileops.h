// File operations carried out on the shell's behalf: copy, move, permanent
// delete, moving to the Recycle Bin (the desktop's trash) and taking recycled
// items back. Each call checks every item first and then performs them all;
// nothing is kept between calls.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "shell/window.h"
#include "sys/error.h"
#include "sys/trash.h"

namespace orv::shell {

// The outcome of one operation: completed (true when nothing was aborted), or
// the error.
using ShellOpResult = sys::Result<bool>;

struct CopyMoveItem {
  std::string source;       // the item to copy or move
  std::string dest_folder;  // the folder that receives it
  std::string new_name;     // its name there (empty: its own name)
};

// An item sent to the Recycle Bin: its former path and the time recorded just
// before it was sent (ms since 1970 UTC).
struct RecycledItem {
  std::string former_path;
  int64_t recycled_ms = 0;
};

// The owner window is accepted for the callers' sake; no window is shown here.
ShellOpResult copy_or_move_items(WindowHandle owner, const std::vector<CopyMoveItem>& items, bool move);
ShellOpResult recycle_items(WindowHandle owner, const std::vector<std::string>& paths);
// `removed` (when given) takes what went, also when it failed midway: each
// item, or what went inside the one that failed (see sys::remove_tree).
ShellOpResult delete_items(WindowHandle owner, const std::vector<std::string>& paths,
                           std::vector<std::string>* removed = nullptr);

// Moves recycled items back to their former paths. Of the Recycle Bin's
// entries with the same former path (by path identity) that were deleted no
// earlier than 2 s before the recorded time, the one deleted closest to it
// comes back; an entry is handed out once only. A request without a match,
// or without a parent folder, is skipped. A taken former place gives the item
// a free "name (2)" style name there. The former paths restored, in request
// order; a missing parent folder of a matched item fails the whole call
// before anything moves.
// Entries of `passed_over` (their items' paths in the bin) are never handed out: the
// items that the caller itself has just put there.
sys::Result<std::vector<std::string>> restore_recycled_items(WindowHandle owner,
                                                             const std::vector<RecycledItem>& items,
                                                             const std::vector<std::string>& passed_over = {});

// Putting items of the Recycle Bin's listing back where they were deleted
// from. An item whose former place is taken is left in the bin and named in
// `taken`; one that is gone from the bin, or whose move fails, in `failed`
// with the reason.
struct BinRestoreOutcome {
  std::vector<std::string> restored;  // the former paths the items went back to
  std::vector<std::string> taken;     // the bin paths of the items whose place is taken
  std::vector<std::pair<std::string, std::string>> failed;  // (bin path, why)
};
BinRestoreOutcome restore_bin_items(const std::vector<std::string>& bin_paths);
// Restores one item into its former folder: `replace` removes what takes its
// place first, otherwise it gets a free "name (2)" style name there. The path
// it went back to.
sys::Result<std::string> restore_bin_item_anyway(std::string_view bin_path, bool replace);
// The same for an item whose trash record is at hand.
sys::Result<std::string> restore_bin_item_anyway(const sys::TrashEntry& entry, bool replace);
// The same for each of the entries in turn, the folders they go back to held
// from the start: none goes, nor is anything removed, through a link put in
// one's place meanwhile (that one fails with ERROR_DIRECTORY, its text
// saying so). The path each went back to, or its failure.
std::vector<sys::Result<std::string>> restore_bin_items_anyway(const std::vector<sys::TrashEntry>& entries,
                                                               bool replace);

// The entry chosen for one request among candidates (their deletion times),
// or -1: the rule above, ties going to the later candidate.
int choose_recycled_entry(const std::vector<int64_t>& deleted_ms, const std::vector<bool>& taken,
                          int64_t recycled_ms);

}  // namespace orv::shell
