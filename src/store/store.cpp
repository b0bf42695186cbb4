#include "store/store.h"

#include <sqlite3.h>

#include "sys/fatal.h"
#include "store/files.h"
#include "store/migrations.h"
#include "sys/paths.h"
#include "sys/host_files.h"

namespace orv::store {

struct StoreShared {
  std::mutex mutex;
  Connection conn;
};

namespace {

constexpr int kOpenFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;

thread_local std::optional<Store> UI_STORE;

}  // namespace

StoreLock::StoreLock(const Store& store) : lock_(store.shared_->mutex), conn_(&store.shared_->conn) {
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
  store.shared_->conn = std::move(conn);
  return store;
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
