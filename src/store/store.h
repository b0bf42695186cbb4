// The program's one database: the handle every part of the program reaches
// it through, opening and migrating, and the lock that serialises access.
//
// Database paths are Windows paths like every path above the platform layer
// ("C:\home\me\.local\share\Orvanel\orvanel.db"); a host path (as the
// ORVANEL_DB variable may give) and a SQLite "file:" URI are used as they are.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "store/error.h"
#include "store/ids.h"
#include "store/sqlite.h"

namespace orv::store {

struct StoreShared;

// A cheap-to-copy handle. All copies share one connection, closed when the
// last copy goes.
class Store {
 public:
  Store() = default;
  explicit operator bool() const { return shared_ != nullptr; }

 private:
  friend class StoreLock;
  friend StoreResult<Store> migrate_store(Connection conn);
  friend std::optional<std::string> db_host_path(const Store& store);
  friend struct StoreAccess;
  std::shared_ptr<StoreShared> shared_;
};

// Exclusive use of the connection while it lives. It never hands out a
// connection inside a transaction that an abandoned operation left open: that
// transaction is rolled back first.
class StoreLock {
 public:
  explicit StoreLock(const Store& store);
  Connection& conn() const { return *conn_; }
  Connection* operator->() const { return conn_; }

 private:
  std::unique_lock<std::mutex> lock_;
  Connection* conn_;
};

inline StoreLock lock_store(const Store& store) { return StoreLock(store); }

// Opens (creating the file and its folders when missing) and migrates.
StoreResult<Store> open_store(std::string_view path);
StoreResult<Store> open_store_in_memory();
// Applies the connection settings and every missing migration, then wraps
// the connection. On failure the connection is closed.
StoreResult<Store> migrate_store(Connection conn);

// The path of the database file as a Windows path (the host path when it has
// no Windows form); none for an in-memory database.
std::optional<std::string> db_path(const Store& store);
// The host path of the database file; none for an in-memory database.
std::optional<std::string> db_host_path(const Store& store);

// The handle of the UI thread. ui_store() stops the program when it was not set.
void set_ui_store(Store store);
const Store& ui_store();

// Why the database can't keep what the program writes to it, when it can't.
enum class StoreTrouble {
  none,
  full,       // the disk that holds it is full
  read_only,  // it, or its disk, can't be written
  gone,       // its file was moved away or removed while it was open
  failing,    // the disk failed to read or write it
};

// The trouble as last found: a write that failed for want of room, a
// read-only file or an I/O failure, or the store's file no longer at its
// path (looked at whenever the store is used). It lasts until probe_store
// finds the store taking writes again.
StoreTrouble store_trouble(const Store& store);
// Writes a little in a transaction of its own, and gives the trouble left:
// none when the write went through and the file is still at its path.
StoreTrouble probe_store(const Store& store);
// Told, on the thread that found it, when a store's trouble begins or
// changes its kind; one listener for the run.
void set_store_trouble_listener(std::function<void(StoreTrouble)> listener);

// A job ran, or is to run, without the record that would undo it: the undo
// of the last job must not reach past it to an older one. The newest time
// of such a job in this run, when there was one.
void store_note_unrecorded(const Store& store);
std::optional<int64_t> store_unrecorded_since(const Store& store);

// A connection of its own to the store's file, for a thread that must not
// wait on the store's: only while the file at the store's path is the one
// the store has open (never a new database made in a missing one's place).
// It shares the store's trouble.
StoreResult<Store> open_store_again(const Store& store);

// The host path that SQLite should open for a path given to the store.
StoreResult<std::string> store_host_path(std::string_view path);

}  // namespace orv::store
