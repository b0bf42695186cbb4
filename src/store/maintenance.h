// Backup, staged restore and the maintenance run at start-up.
//
// Start-up order: InstanceLock::acquire, copy_database (only when the
// database file does not exist yet and the former version's does),
// open_store_at_start (which applies a staged restore and opens the store),
// store_abort_interrupted_jobs, prune_history, then InstanceLock::share.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/store.h"
#include "sys/error.h"
#include "sys/expected.h"
#include "sys/host_files.h"

namespace orv::store {

// An advisory lock per program instance on a file beside the database
// ("<database>.lock", beside the file a link leads to), so several
// instances can share one database. The
// instance that finds no other holder is "sole": only it applies a staged
// restore and marks unfinished jobs as interrupted. Start-ups are serialised
// by a second lock ("<database>.start-lock") until share() is called.
class InstanceLock {
 public:
  // Waits up to `wait_ms` for another instance's start-up to finish; past
  // that the lock is taken as not sole. A program that holds the lock file
  // exclusively without starting is waited for `held_ms`; past that the
  // failure is ERROR_LOCK_VIOLATION. A failure's context is the file it is
  // about, as `db_path` is written with its suffix (".lock").
  static sys::Expected<InstanceLock, sys::Error> acquire(std::string_view db_path, int wait_ms = 15000,
                                                         int held_ms = 5000);
  InstanceLock(InstanceLock&& o) noexcept;
  InstanceLock& operator=(InstanceLock&&) = delete;
  ~InstanceLock();

  bool sole() const { return sole_; }
  // Ends this instance's start-up: keeps a shared hold for its lifetime and
  // lets the next instance start.
  void share();

 private:
  InstanceLock() = default;
  sys::FileLock lock_;
  sys::FileLock start_;
  bool sole_ = false;
};

// VACUUM INTO the destination (a host path; invalid UTF-8 becomes U+FFFD).
StoreStatus vacuum_into(Connection& conn, std::string_view dest_host);

// Writes a complete backup to `dest`: the store's pages as they are, read
// from a snapshot of their own when the store has a file (so the store's
// connection stays free meanwhile), in a database file with no companions.
// The copy is made private under a temporary name, given the database
// file's mode and renamed over `dest` only when complete, so a failure
// leaves an earlier file of that name as it was.
StoreStatus backup_to(const Store& store, std::string_view dest);

// Copies the database at `source` (opened read-only) to `dest`, which must
// not hold a database already.
StoreStatus copy_database(std::string_view source, std::string_view dest);

// Checks the backup and copies it beside the database as "<database>.restore".
// Gives the staged file's path, or the message to show.
sys::Expected<std::string, std::string> stage_restore(const Store& store, std::string_view backup);

// Puts a staged restore in place before the store is opened: the current
// files move to "<database>.before-restore" (and "-wal", "-shm"). True when a
// restore was put in place, false when there was none or another instance
// holds the database. A swap that fails half-way is rolled back; when even
// that fails, open_store refuses the database until a later start completes it.
sys::Expected<bool, sys::Error> apply_pending_restore(std::string_view db_path, const InstanceLock& lock);

// What the start-up tells the user about a restore once its window is up.
struct StartNotice {
  std::string title;
  std::string detail;
};

struct StartedStore {
  Store store;
  std::optional<StartNotice> notice;  // about a restore put in place, or one that failed
};

// The store as the start-up opens it, after the instance lock (and
// copy_database where that applies): applies a staged restore, opens the
// database, and when a database just restored doesn't open, puts the one from
// before the restore back by itself and opens that. A give-way that stopped
// half-way at an earlier start is finished first. The notice says what
// happened to a restore, for the start-up to show.
StoreResult<StartedStore> open_store_at_start(std::string_view db_path, const InstanceLock& lock);

// A job that the last run left unfinished.
struct InterruptedJob {
  std::string id;
  std::string kind;                 // as the job's row names it
  std::optional<std::string> dest;  // the folder or file it was writing to, when it names one
  bool undoable = false;            // it left a record of what it finished
  // Where it named its items ahead, what the start found of them: the items
  // its record holds, and the partial files removed.
  std::optional<uint64_t> finished;
  uint64_t removed = 0;
  bool dest_left = false;  // its folder was moved or replaced since: nothing in it was touched
  bool operator==(const InterruptedJob&) const = default;
};

// Marks every unfinished job "aborted" with the error "interrupted" and makes
// the undo entries they were writing done: what they finished can be undone
// (only the sole instance; another gets 0). Gives the number of jobs closed,
// and those jobs, oldest first, in `closed` when given.
StoreResult<int64_t> store_abort_interrupted_jobs(const Store& store, const InstanceLock& lock,
                                                  std::vector<InterruptedJob>* closed = nullptr);

// Why a start can't go on with the database at `db_path`, in words that name
// the file: read-only, a full disk, not a database of this program, locked by
// another program (which one, when the system's lock table tells), or the
// failure's own text. For the failures of InstanceLock::acquire and of
// opening the store and its start-up maintenance.
std::string start_failure_text(std::string_view db_path, const sys::Error& e);
std::string start_failure_text(std::string_view db_path, const StoreError& e);

// Keeps the newest `keep_file_log` file-log rows, expires undo entries older
// than 30 days and deletes jobs that finished more than 30 days ago.
StoreStatus prune_history(const Store& store, int64_t keep_file_log);

}  // namespace orv::store
