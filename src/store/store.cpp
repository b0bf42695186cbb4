#include "store/store.h"

#include <sqlite3.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <thread>

#include "store/test_hooks.h"
#include "sys/fatal.h"
#include "store/files.h"
#include "store/migrations.h"
#include "sys/paths.h"
#include "sys/host_files.h"

namespace orv::store {

namespace {

std::atomic<int64_t> LOG_QUIET_MS{300};

}  // namespace

// The write-ahead log is moved into the database file at a quiet moment, by a
// thread with a connection of its own, rather than inside the commit that
// passed the log's bound (a job's, which someone waits for). A passive move
// waits for no reader or writer of the store's connection, which goes on
// meanwhile; what a commit made durable stays so either way.
class QuietCheckpoint {
 public:
  // A log of kBound pages is moved once no commit came for LOG_QUIET_MS, or at
  // once from kBusyBound pages; at kHardBound (nothing moved it) by the commit itself.
  static constexpr int kBound = 1000;
  static constexpr int kBusyBound = 4 * kBound;
  static constexpr int kHardBound = 16 * kBound;

  explicit QuietCheckpoint(std::string file) : file_(std::move(file)) {}
  ~QuietCheckpoint() {
    {
      std::lock_guard hold(m_);
      ending_ = true;
    }
    cv_.notify_all();
    if (thread_.joinable()) thread_.join();
  }
  QuietCheckpoint(const QuietCheckpoint&) = delete;
  QuietCheckpoint& operator=(const QuietCheckpoint&) = delete;

  // After each commit, with the pages the log holds.
  void committed(int pages) {
    {
      std::lock_guard hold(m_);
      pages_ = pages;
      last_commit_ = std::chrono::steady_clock::now();
      if (pages < kBound) return;
      if (!thread_.joinable()) thread_ = std::thread([this] { loop(); });
    }
    cv_.notify_all();
  }

 private:
  void loop() {
    std::unique_lock hold(m_);
    while (!ending_) {
      if (pages_ < kBound) {
        cv_.wait(hold);
        continue;
      }
      const auto quiet_at = last_commit_ + std::chrono::milliseconds(LOG_QUIET_MS.load());
      if (pages_ < kBusyBound && std::chrono::steady_clock::now() < quiet_at) {
        cv_.wait_until(hold, quiet_at);
        continue;
      }
      pages_ = 0;  // the next commit tells what is left
      hold.unlock();
      move_log();
      hold.lock();
    }
  }

  void move_log() const {
    sqlite3* db = nullptr;
    // A first read finds the log (a connection that read nothing has none to move).
    if (sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK &&
        sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr) == SQLITE_OK)
      (void)sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    sqlite3_close_v2(db);
  }

  const std::string file_;
  std::mutex m_;
  std::condition_variable cv_;
  int pages_ = 0;
  std::chrono::steady_clock::time_point last_commit_;
  bool ending_ = false;
  std::thread thread_;  // made when the log first passes kBound
};

namespace {

int after_commit(void* checkpoint, sqlite3* db, const char* name, int pages) {
  if (pages >= QuietCheckpoint::kHardBound)
    (void)sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  static_cast<QuietCheckpoint*>(checkpoint)->committed(pages);
  return SQLITE_OK;
}

}  // namespace

// What keeps the store's writes from its file, shared by the connections to one file.
struct StoreHealth {
  std::atomic<int> trouble{int(StoreTrouble::none)};
  std::atomic<int64_t> unrecorded_since{0};
  std::atomic<bool> unrecorded{false};
  std::optional<sys::HostIdentity> file;  // the file as it was opened
  std::string host_path;                   // where it was opened
};

struct StoreShared {
  // The last close moves what is left of the log itself: the thread is done by then.
  ~StoreShared() {
    if (conn) sqlite3_wal_hook(conn.handle(), nullptr, nullptr);
    checkpoint.reset();
    conn.close();
  }
  std::mutex mutex;
  Connection conn;
  std::unique_ptr<QuietCheckpoint> checkpoint;  // for a database in a file
  std::shared_ptr<StoreHealth> health = std::make_shared<StoreHealth>();
};

struct StoreAccess {
  static StoreShared& shared(const Store& store) { return *store.shared_; }
};

namespace {

// Never destroyed, as the watches of the connections.
std::mutex& listener_mutex() {
  static auto* m = new std::mutex;
  return *m;
}

std::function<void(StoreTrouble)>& trouble_listener() {
  static auto* listener = new std::function<void(StoreTrouble)>;
  return *listener;
}

// Sets the trouble; a file gone stays gone until a probe finds it back.
void note_trouble(StoreHealth& health, StoreTrouble trouble) {
  int was = health.trouble.load();
  do {
    if (was == int(trouble) || was == int(StoreTrouble::gone)) return;
  } while (!health.trouble.compare_exchange_weak(was, int(trouble)));
  std::function<void(StoreTrouble)> tell;
  {
    std::lock_guard hold(listener_mutex());
    tell = trouble_listener();
  }
  if (tell) tell(trouble);
}

StoreTrouble trouble_of(const StoreError& e, const StoreHealth& health) {
  const int err = e.system_errno;
  if (e.extended_code == SQLITE_READONLY_DBMOVED || (e.code == SQLITE_CANTOPEN && err == ENOENT))
    return StoreTrouble::gone;
  if (e.code == SQLITE_FULL || err == ENOSPC || err == EDQUOT) return StoreTrouble::full;
  if (e.code == SQLITE_READONLY || err == EROFS || err == EACCES || err == EPERM) return StoreTrouble::read_only;
  // SQLite doesn't always keep the system's error of a failed write: a disk
  // that turned read-only under the open file (after an error of its own)
  // is found read-only by asking it.
  if (!health.host_path.empty() && sys::host_volume_read_only(health.host_path)) return StoreTrouble::read_only;
  return StoreTrouble::failing;
}

// Whether the file at the database's path is still the one the connection has open.
bool file_in_place(const StoreShared& shared) {
  if (!shared.checkpoint) return true;  // no file
  int moved = 0;
  if (sqlite3_file_control(shared.conn.handle(), "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved)
    return false;
  const char* name = sqlite3_db_filename(shared.conn.handle(), "main");
  return !shared.health->file || !name || sys::host_identity(name) == shared.health->file;
}

void look_at_file(StoreShared& shared) {
  if (!file_in_place(shared)) note_trouble(*shared.health, StoreTrouble::gone);
}

}  // namespace

namespace {

constexpr int kOpenFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;

thread_local std::optional<Store> UI_STORE;

}  // namespace

ScopedLogQuiet::ScopedLogQuiet(int64_t ms) : previous_(LOG_QUIET_MS.exchange(ms)) {}
ScopedLogQuiet::~ScopedLogQuiet() { LOG_QUIET_MS = previous_; }

StoreLock::StoreLock(const Store& store) : lock_(store.shared_->mutex), conn_(&store.shared_->conn) {
  // A file moved away while open takes writes that no later start finds.
  look_at_file(*store.shared_);
  // An operation abandoned by a fault may have left its transaction open.
  if (conn_->in_transaction()) (void)conn_->exec("ROLLBACK");
}

StoreResult<std::string> store_host_path(std::string_view path) {
  // A drive or network path is a Windows path; anything else (a host path,
  // a "file:" URI, ":memory:") goes to SQLite as it is.
  bool windows = sys::drive_letter_of(path) != 0 || path.starts_with("\\\\");
  if (!windows) return std::string(path);
  auto host = sys::to_host(path);
  if (!host) return store_fail(StoreError::Kind::conversion, "no local path for " + std::string(path));
  return *host;
}

StoreResult<Store> open_store(std::string_view path) {
  auto host = store_host_path(path);
  if (!host) return std::unexpected(host.error());
  if (!host->starts_with("file:")) {
    sys::create_host_parent_folders(*host);
    // A restore whose file swap stopped half-way must be finished (or rolled
    // back) first; opening now would create an empty database in its place.
    // Nor is a new database made while a restore, or the database from before
    // one, waits beside the missing one.
    bool missing = !sys::host_item_exists(*host);
    if (sys::host_item_exists(files::restore_marker(*host)) || sys::host_item_exists(files::give_way_marker(*host)) ||
        (missing && sys::host_item_exists(*host + ".restore")))
      return store_fail(StoreError::Kind::sqlite,
                        "A restore of a backup did not finish; it is completed at the next start.");
    if (missing && sys::host_item_exists(*host + ".before-restore"))
      return store_fail(StoreError::Kind::sqlite,
                        "The database is missing, and the one from before the last restore is kept beside it as " +
                            *host + ".before-restore. Rename that file back, or move it away to start afresh.");
  }
  auto conn = Connection::open(*host, kOpenFlags);
  if (!conn) return std::unexpected(conn.error());
  // A file the program may not write opens read-only: nothing it does would be kept.
  if (sqlite3_db_readonly(conn->handle(), "main") == 1)
    return std::unexpected(StoreError{StoreError::Kind::sqlite, SQLITE_READONLY, SQLITE_READONLY,
                                      "the database file can't be written"});
  return migrate_store(std::move(*conn));
}

StoreResult<Store> open_store_in_memory() {
  auto conn = Connection::open(":memory:", kOpenFlags);
  if (!conn) return std::unexpected(conn.error());
  return migrate_store(std::move(*conn));
}

StoreResult<Store> migrate_store(Connection conn) {
  if (auto s = conn.exec("PRAGMA busy_timeout = 2000;"); !s) return std::unexpected(s.error());
  auto st = conn.prepare("PRAGMA user_version");
  if (!st) return std::unexpected(st.error());
  auto version = st->first([](Row& r) { return r.i64(0); });
  *st = Statement();
  if (!version) return std::unexpected(version.error());
  if (!*version) return store_fail(StoreError::Kind::no_row, "user_version");
  if (**version == 0) {
    // Version 0 is a new file; one that holds tables is another program's database.
    auto tables = conn.prepare("SELECT count(*) FROM sqlite_schema");
    if (!tables) return std::unexpected(tables.error());
    auto count = tables->first([](Row& r) { return r.i64(0); });
    *tables = Statement();
    if (!count) return std::unexpected(count.error());
    if (count->value_or(0) > 0)
      return std::unexpected(StoreError{StoreError::Kind::sqlite, SQLITE_NOTADB, SQLITE_NOTADB,
                                        "the file holds another program's database"});
  }
  // The foreign keys are off while the scripts run: a table rebuilt there is
  // dropped without touching the rows that refer to it.
  if (auto s = conn.exec("PRAGMA foreign_keys = OFF; PRAGMA journal_mode = WAL;"); !s)
    return std::unexpected(s.error());
  // Compared as unsigned: a negative version counts as newer than any script.
  uint32_t current = static_cast<uint32_t>(**version);
  if (current < kSchemaVersion) {
    for (uint32_t n = current + 1; n <= kSchemaVersion; ++n) {
      std::string batch = "BEGIN;\n";
      batch += MIGRATIONS[n - 1];
      batch += "\nPRAGMA user_version = " + std::to_string(n) + ";\nCOMMIT;";
      if (auto s = conn.exec(batch); !s) return std::unexpected(s.error());  // closing rolls back
    }
  }
  if (auto s = conn.exec("PRAGMA foreign_keys = ON;"); !s) return std::unexpected(s.error());
  Store store;
  store.shared_ = std::make_shared<StoreShared>();
  StoreShared& shared = *store.shared_;
  shared.conn = std::move(conn);
  // The log's moves into the file at quiet moments: SQLite's own, inside a commit, are off.
  const char* file = sqlite3_db_filename(shared.conn.handle(), "main");
  if (file && *file) {
    shared.checkpoint = std::make_unique<QuietCheckpoint>(file);
    sqlite3_wal_hook(shared.conn.handle(), after_commit, shared.checkpoint.get());
    shared.health->file = sys::host_identity(file);
    if (is_clean_text(file)) shared.health->host_path = file;
  }
  shared.conn.watch_write_failures(
      [health = std::weak_ptr<StoreHealth>(shared.health)](const StoreError& e) {
        if (auto h = health.lock()) note_trouble(*h, trouble_of(e, *h));
      });
  return store;
}

StoreTrouble store_trouble(const Store& store) {
  return StoreTrouble(StoreAccess::shared(store).health->trouble.load());
}

StoreTrouble probe_store(const Store& store) {
  StoreShared& shared = StoreAccess::shared(store);
  StoreLock lock(store);
  if (!file_in_place(shared)) return StoreTrouble::gone;
  // The header's own value written again: a page of the file, through its log.
  auto tx = Transaction::begin(lock.conn());
  StoreStatus wrote = tx ? StoreStatus() : StoreStatus(std::unexpected(tx.error()));
  if (wrote) {
    auto st = lock->prepare("PRAGMA user_version");
    auto version = st ? st->first([](Row& r) { return r.i64(0); })
                      : StoreResult<std::optional<int64_t>>(std::unexpected(st.error()));
    if (st) *st = Statement();
    if (!version) wrote = std::unexpected(version.error());
    if (wrote) wrote = lock->exec("PRAGMA user_version = " + std::to_string(version->value_or(0)));
    if (wrote) wrote = tx->commit();
  }
  if (wrote) {
    shared.health->trouble = int(StoreTrouble::none);
    return StoreTrouble::none;
  }
  return store_trouble(store);
}

void set_store_trouble_listener(std::function<void(StoreTrouble)> listener) {
  std::lock_guard hold(listener_mutex());
  trouble_listener() = std::move(listener);
}

void store_note_unrecorded(const Store& store) {
  StoreHealth& health = *StoreAccess::shared(store).health;
  const int64_t now = now_ms();
  int64_t was = health.unrecorded_since.load();
  while ((!health.unrecorded || was < now) && !health.unrecorded_since.compare_exchange_weak(was, now)) {
  }
  health.unrecorded = true;
}

std::optional<int64_t> store_unrecorded_since(const Store& store) {
  const StoreHealth& health = *StoreAccess::shared(store).health;
  if (!health.unrecorded) return std::nullopt;
  return health.unrecorded_since.load();
}

StoreResult<Store> open_store_again(const Store& store) {
  // Not under the store's lock: a second connection is for not waiting on it.
  StoreShared& shared = StoreAccess::shared(store);
  const std::string& file = shared.health->host_path;
  if (file.empty() || !shared.health->file) return store_fail(StoreError::Kind::io, "the store has no file");
  if (sys::host_identity(file) != shared.health->file) {
    note_trouble(*shared.health, StoreTrouble::gone);
    return std::unexpected(StoreError{StoreError::Kind::sqlite, SQLITE_CANTOPEN, SQLITE_CANTOPEN,
                                      "the database file is no longer where it was opened"});
  }
  // Never made anew: without SQLITE_OPEN_CREATE a missing file doesn't open.
  auto conn = Connection::open(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
  if (!conn) return std::unexpected(conn.error());
  auto again = migrate_store(std::move(*conn));
  if (!again) return again;
  // Shares the first's trouble; the file it opened is the first's own.
  StoreShared& other = StoreAccess::shared(*again);
  if (!shared.health->file || other.health->file != shared.health->file)
    return std::unexpected(StoreError{StoreError::Kind::sqlite, SQLITE_CANTOPEN, SQLITE_CANTOPEN,
                                      "the database file is no longer where it was opened"});
  other.conn.watch_write_failures(
      [health = std::weak_ptr<StoreHealth>(shared.health)](const StoreError& e) {
        if (auto h = health.lock()) note_trouble(*h, trouble_of(e, *h));
      });
  other.health = shared.health;
  return again;
}

std::optional<std::string> db_host_path(const Store& store) {
  StoreLock lock(store);
  const char* name = sqlite3_db_filename(lock->handle(), "main");
  if (!name || !*name) return std::nullopt;
  std::string s(name);
  if (!is_clean_text(s)) return std::nullopt;
  return s;
}

std::optional<std::string> db_path(const Store& store) {
  auto host = db_host_path(store);
  if (!host) return std::nullopt;
  return sys::windows_form(*host);
}

void set_ui_store(Store store) { UI_STORE = std::move(store); }

const Store& ui_store() {
  if (!UI_STORE) sys::fatal("store initialised");
  return *UI_STORE;
}

}  // namespace orv::store
