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
ShellOpResult delete_items(WindowHandle owner, const std::vector<std::string>& paths);

// Moves recycled items back to their former paths. Of the Recycle Bin's
// entries with the same former path (by path identity) that were deleted no
// earlier than 2 s before the recorded time, the one deleted closest to it
// comes back; an entry is handed out once only. A request without a match,
// or without a parent folder, is skipped. A taken former place gives the item
// a free "name (2)" style name there. The former paths restored, in request
// order; a missing parent folder of a matched item fails the whole call
// before anything moves.
sys::Result<std::vector<std::string>> restore_recycled_items(WindowHandle owner,
                                                             const std::vector<RecycledItem>& items);

// The entry chosen for one request among candidates (their deletion times),
// or -1: the rule above, ties going to the later candidate.
int choose_recycled_entry(const std::vector<int64_t>& deleted_ms, const std::vector<bool>& taken,
                          int64_t recycled_ms);

}  // namespace orv::shell
