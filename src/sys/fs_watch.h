// Change notification on folders (a folder's own entries, not those of its
// sub-folders), in the shape of ReadDirectoryChangesW, looked at by one
// thread for many folders.
#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "sys/error.h"

namespace orv::sys {

// A manual-reset event: once set it stays set.
class Event {
 public:
  Event() = default;
  Event(Event&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
  Event& operator=(Event&& o) noexcept;
  ~Event();
  void set();
  // Empties the event: it is no longer set (an event that wakes a waiter
  // again and again is emptied by the waiter each time it wakes).
  void reset();
  // Sleeps until the event is set or `timeout` has passed; true when set.
  bool wait_for(std::chrono::milliseconds timeout) const;
  int native_handle() const { return fd_; }

 private:
  friend Result<Event> create_event();
  int fd_ = -1;
};

Result<Event> create_event();  // "event" fault

// What a look at a handle found, without sleeping (look_for_changes).
enum class LookResult {
  Changes,  // one or more changes came (or so many that they were dropped), or the folder ended
  Nothing,  // nothing to tell yet
  Failed,   // the folder is gone or reading failed
};

// What a folder is watched for: every change of its items, or (as
// FILE_NOTIFY_CHANGE_DIR_NAME) only folders made, removed or renamed in it
// and their attributes changed, links counting as folders.
enum class ChangeKinds { All, FolderNames };

// One change of a folder's items, as a watch held with its changes kept
// tells it (a record of ReadDirectoryChangesW).
struct FolderChange {
  enum Action : uint8_t { Added, Removed, Modified, RenamedOldName, RenamedNewName };
  Action action = Modified;
  std::string name;  // the item's name, in its Windows form
  bool operator==(const FolderChange&) const = default;
};

// The changes kept while a handle is held (see hold_changes).
struct KeptChanges;

// A folder opened for change notification; closed when dropped.
class ChangeHandle {
 public:
  ChangeHandle() = default;
  ChangeHandle(ChangeHandle&& o) noexcept { *this = std::move(o); }
  ChangeHandle& operator=(ChangeHandle&& o) noexcept;
  ~ChangeHandle();
  int native_handle() const { return fd_; }

 private:
  friend Result<ChangeHandle> open_directory_for_changes(std::string_view, ChangeKinds);
  friend LookResult look_for_changes(ChangeHandle&, bool&);
  friend Status hold_changes(ChangeHandle&, bool, bool);
  friend std::optional<std::vector<FolderChange>> take_held_changes(ChangeHandle&);
  int fd_ = -1;
  int wd_ = -1;  // the folder's watch in fd_
  bool gone_ = false;  // the folder was deleted: the next wait fails
  ChangeKinds kinds_ = ChangeKinds::All;
  // The folder's host path and identity as opened.
  std::string host_;
  uint64_t dev_ = 0, ino_ = 0;
  // While held: the folder itself, opened as a path (it is watched again
  // through it, wherever it went meanwhile).
  int held_ = -1;
  // FolderNames: the host names of the folder's links (a link removed is
  // told, a file removed is not), to be read again after a hold.
  std::set<std::string> links_;
  std::atomic<bool> links_stale_{false};
  // All: the changes kept while held with them kept, shared by the waiting
  // thread and the one that holds.
  std::shared_ptr<KeptChanges> kept_;
};

// Opens a folder for change notification of names, attributes, sizes and
// write times ("watch" fault), or for those of `kinds`. ERROR_FILE_NOT_FOUND /
// ERROR_PATH_NOT_FOUND for a missing folder, ERROR_DIRECTORY for a file.
Result<ChangeHandle> open_directory_for_changes(std::string_view windows_path, ChangeKinds kinds = ChangeKinds::All);

// Looks at a handle without sleeping, for a thread that watches many at once
// (wait_for_any): takes the change records waiting (64 KiB at a time),
// passing over those of other kinds, until one of its kinds is told. While the handle's changes are kept (hold_changes with
// `keep`), what is waiting goes to them, nothing but the folder's end is
// told, and `keeping` is set: the handle is then looked at again after
// kKeptChangesWait, not when it is ready (a waiter woken by each record
// would cost each change's maker a wake-up).
LookResult look_for_changes(ChangeHandle& handle, bool& keeping);
// How long the records wait in the kernel's queue while the changes are
// kept (its 16,384 records hold far more than come meanwhile; past them the
// changes count as lost and the folder is read).
inline constexpr std::chrono::milliseconds kKeptChangesWait{20};

// Sleeps until one of `handles` is ready to be looked at, `wake` is set or
// `timeout` has passed (none: no limit); gives the positions of the ready
// handles, in order.
std::vector<size_t> wait_for_any(const std::vector<const ChangeHandle*>& handles, const Event& wake,
                                 std::optional<std::chrono::milliseconds> timeout);

// Holds the handle's watch (`held`) or lets it go, from any one thread while
// another waits: while held, changes of the folder's items are neither told
// nor queued, and cost those who make them nothing; let go, the changes that
// follow are told again, and so is the folder's deletion meanwhile (letting
// go then fails). What changed meanwhile is for the caller to read. Holding
// fails, the watch going on as before, when the folder at the handle's path
// is no longer the one it watches or can't be opened.
// `keep` (a handle of every change, ChangeKinds::All): while held, the
// changes are not told but kept, for take_held_changes; they cost those who
// make them what a change told costs.
Status hold_changes(ChangeHandle& handle, bool held, bool keep = false);
// The changes made while the handle was held with them kept, up to now
// (those not read yet taken too), in their order; the changes after this
// are told again. None when some were lost (too many came, the folder
// went) or none were kept.
std::optional<std::vector<FolderChange>> take_held_changes(ChangeHandle& handle);

}  // namespace orv::sys
