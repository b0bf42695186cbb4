#include "store/maintenance.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <thread>
#include <tuple>
#include <vector>

#include "core/path.h"
#include "i18n/translate.h"
#include "store/files.h"
#include "store/migrations.h"
#include "sys/expected.h"
#include "sys/fs_file.h"
#include "sys/host_files.h"
#include "sys/proc_files.h"

namespace orv::store {
namespace {

constexpr int64_t kThirtyDaysMs = 2'592'000'000;
constexpr std::array<const char*, 3> kSuffixes = {"", "-wal", "-shm"};

StoreError io_error(const sys::Error& e) {
  return StoreError{StoreError::Kind::io, 0, 0, sys::io_error_text(e)};
}

// Replaces every byte sequence that is not valid UTF-8 with U+FFFD.
std::string to_utf8_lossy(std::string_view s) {
  std::string out;
  size_t i = 0;
  while (i < s.size()) {
    size_t len = 1;
    auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0xc0) len = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : 2;
    if (c != 0 && i + len <= s.size() && is_clean_text(s.substr(i, len))) {
      out.append(s.substr(i, len));
    } else {
      out += "\xEF\xBF\xBD";
      len = 1;
    }
    i += len;
  }
  return out;
}

// A unique temporary sibling of a path.
std::string temp_sibling(const std::string& host_path) { return host_path + ".partial-" + new_id().substr(24); }

// Flushes a finished temporary file and renames it over the target.
StoreStatus publish(const std::string& tmp, const std::string& target) {
  if (auto s = sys::sync_host_file(tmp); !s) return std::unexpected(io_error(s.error()));
  if (auto s = sys::rename_host_replacing(tmp, target); !s) return std::unexpected(io_error(s.error()));
  (void)sys::sync_host_parent_folder(target);
  return {};
}

// ---- what a backup of each schema version holds ----

using SchemaObject = std::tuple<std::string, std::string, std::string, std::string>;  // type, name, table, sql
using Schema = std::vector<SchemaObject>;

StoreResult<Schema> read_schema(Connection& c) {
  auto st = c.prepare(
      "SELECT type, name, tbl_name, coalesce(sql, '') FROM sqlite_schema "
      "WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY type, name");
  if (!st) return std::unexpected(st.error());
  return st->all([](Row& r) { return SchemaObject{r.text(0), r.text(1), r.text(2), r.text(3)}; });
}

// The schema after each migration, made once by running them in memory.
const std::vector<Schema>& schemas_by_version() {
  static std::vector<Schema> schemas;
  static std::once_flag once;
  std::call_once(once, [] {
    schemas.resize(kSchemaVersion + 1);
    auto c = Connection::open(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!c) return;
    for (uint32_t v = 1; v <= kSchemaVersion; ++v) {
      if (!c->exec(std::string(MIGRATIONS[v - 1]))) return;
      if (auto s = read_schema(*c)) schemas[v] = std::move(*s);
    }
  });
  return schemas;
}

// Whether `path` is the database at `db` or one of its companions: the same
// file (device and inode), or the same path by its identity key.
bool is_database_file(const std::string& db, const std::string& path) {
  const auto target = sys::host_identity(path);
  std::string key = core::path_key(sys::windows_form(path));
  for (const char* suffix : kSuffixes) {
    std::string own = db + suffix;
    if (target && sys::host_identity(own) == target) return true;
    if (core::path_key(sys::windows_form(own)) == key) return true;
  }
  return false;
}

// Copies every page of `from` into the empty database `to`, whose file is
// `to_host`, a few megabytes a step: after each the disk starts writing what
// the step wrote, so the flush at the end has little left to wait for.
// `from` stays in one read transaction all along, so the copy is one
// snapshot that writers elsewhere never make start over.
StoreStatus copy_every_page(Connection& from, Connection& to, const std::string& to_host) {
  constexpr int kPagesAStep = 4096;
  if (auto s = from.exec("BEGIN; SELECT count(*) FROM sqlite_schema;"); !s) return s;
  sqlite3_backup* copy = sqlite3_backup_init(to.handle(), "main", from.handle(), "main");
  StoreStatus copied;
  if (!copy) {
    copied = std::unexpected(to.last_error());
  } else {
    int stepped = SQLITE_OK;
    while ((stepped = sqlite3_backup_step(copy, kPagesAStep)) == SQLITE_OK) sys::start_host_file_writeback(to_host);
    // The step's failure is the destination connection's error once finished.
    if (sqlite3_backup_finish(copy) != SQLITE_OK || stepped != SQLITE_DONE) copied = std::unexpected(to.last_error());
  }
  (void)from.exec("COMMIT;");
  return copied;
}

// The store's pages copied as they are into a new file at `dest_host` (the
// host path's own bytes): no rebuilding of tables as VACUUM INTO does, so
// quicker on a large store. A store with a file is read through a
// connection of its own, which leaves the store's connection free meanwhile
// (a window may write its settings while a long copy runs); one in memory
// is copied under the store's lock. The file is written without syncing
// (publish() flushes it); it ends in the rollback journal's form, a file of
// its own with nothing beside it.
StoreStatus copy_pages_into(const Store& store, const std::string& dest_host) {
  // Made private first: the copy is never readable by others while it is written.
  if (auto made = sys::create_host_private_file(dest_host); !made) return std::unexpected(io_error(made.error()));
  auto dest = Connection::open(dest_host, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
  if (!dest) return std::unexpected(dest.error());
  if (auto s = dest->exec("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;"); !s) return s;
  StoreStatus copied;
  std::optional<Connection> reader;
  if (auto db = db_host_path(store)) {
    if (auto opened = Connection::open(*db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX)) reader = std::move(*opened);
  }
  if (reader) {
    copied = copy_every_page(*reader, *dest, dest_host);
    reader->close();
  } else {
    auto lock = lock_store(store);
    copied = copy_every_page(lock.conn(), *dest, dest_host);
  }
  if (!copied) return copied;
  // The pages carry the store's write-ahead-log mark; the copy takes the
  // rollback journal's form, as VACUUM INTO writes it.
  if (auto s = dest->exec("PRAGMA journal_mode = DELETE;"); !s) return s;
  dest->close();
  return {};
}

}  // namespace

// ---- instance lock ----

sys::Expected<InstanceLock, sys::Error> InstanceLock::acquire(std::string_view db_path, int wait_ms, int held_ms) {
  auto host = store_host_path(db_path);
  if (!host) return sys::fail(sys::ERROR_INVALID_NAME, std::string(db_path));
  sys::create_host_parent_folders(*host);
  // Failures name the file as the caller wrote the database's path.
  auto about = [&](sys::Error e, const char* suffix) {
    e.context = std::string(db_path) + suffix;
    return std::unexpected(std::move(e));
  };
  InstanceLock lock;
  // Beside the database file itself: every link to it shares the locks.
  const std::string beside = host->starts_with("file:") ? *host : sys::resolved_host_path(*host);
  auto start = sys::FileLock::open(beside + ".start-lock");
  if (!start) return about(start.error(), ".start-lock");
  lock.start_ = std::move(*start);
  auto held = sys::FileLock::open(beside + ".lock");
  if (!held) return about(held.error(), ".lock");
  lock.lock_ = std::move(*held);
  // One start-up at a time: an instance holds the start lock from here to share().
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
  bool starting = false;
  for (;;) {
    auto taken = lock.start_.try_exclusive();
    if (!taken) return about(taken.error(), ".start-lock");
    if (*taken) {
      starting = true;
      break;
    }
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (starting) {
    if (auto sole = lock.lock_.try_exclusive(); sole && *sole) {
      lock.sole_ = true;  // no other instance runs on this database
      return lock;
    }
  }
  // Others run: hold a share like them. Only a starting instance holds the
  // exclusive lock, and it holds the start lock too, so this does not wait
  // long; a program that holds it for longer is not one of them.
  if (auto shared = lock.lock_.share(held_ms); !shared) return about(shared.error(), ".lock");
  if (starting) lock.start_.unlock();
  return lock;
}

InstanceLock::InstanceLock(InstanceLock&& o) noexcept
    : lock_(std::move(o.lock_)), start_(std::move(o.start_)), sole_(std::exchange(o.sole_, false)) {}

InstanceLock::~InstanceLock() = default;

void InstanceLock::share() {
  if (sole_) {
    // Other starters wait on the start lock, so the change from exclusive to
    // shared is not observed half-done.
    (void)lock_.share(0);
    sole_ = false;
  }
  start_.close();
}

// ---- backup ----

StoreStatus vacuum_into(Connection& conn, std::string_view dest_host) {
  return conn.run("VACUUM INTO ?1", to_utf8_lossy(dest_host));
}

StoreStatus backup_to(const Store& store, std::string_view dest) {
  auto host = store_host_path(dest);
  if (!host) return std::unexpected(host.error());
  // Renamed over the open database (or its log), the backup would leave the
  // running store writing into a file that is no longer its own.
  if (auto db = db_host_path(store); db && is_database_file(*db, *host))
    return store_fail(StoreError::Kind::io,
                      i18n::translate("", "The backup can't be written over the database it is made from; "
                                          "choose another file."));
  std::string tmp = temp_sibling(*host);
  StoreStatus made = copy_pages_into(store, tmp);
  // The copy holds everything the database does: it is never readable by
  // more people than the database file (private when that has no file).
  if (made) {
    uint32_t mode = 0600;
    if (auto db = db_host_path(store))
      if (auto bits = sys::host_permission_bits(*db)) mode = *bits & 0666;
    if (auto given = sys::set_host_permission_bits(tmp, mode); !given)
      made = store_fail(StoreError::Kind::io, given.error().message());
  }
  if (made) made = publish(tmp, *host);
  if (!made)
    for (const char* suffix : kSuffixes) (void)sys::remove_host_if_present(tmp + suffix);
  return made;
}

StoreStatus copy_database(std::string_view source, std::string_view dest) {
  auto src = store_host_path(source);
  if (!src) return std::unexpected(src.error());
  auto dst = store_host_path(dest);
  if (!dst) return std::unexpected(dst.error());
  auto conn = Connection::open(*src, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX);
  if (!conn) return std::unexpected(conn.error());
  if (sys::host_file_size(*dst).value_or(0) > 0)
    return store_fail(StoreError::Kind::sqlite, "output file already exists");
  std::string tmp = temp_sibling(*dst);
  StoreStatus made = vacuum_into(*conn, tmp);
  conn->close();
  if (made) made = publish(tmp, *dst);
  if (!made) (void)sys::remove_host_if_present(tmp);
  return made;
}

// ---- staged restore ----

// The largest file taken as a backup.
constexpr uint64_t kMaxBackupBytes = uint64_t(64) << 30;

namespace {

// The URI that opens the file at the absolute host path only for reading,
// as a file that doesn't change: every byte but the unreserved ones and '/'
// percent-encoded.
std::string immutable_uri(const std::string& host) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : host) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_' || c == '~' || c == '/';
    if (plain) {
      uri.push_back(char(c));
    } else {
      uri.push_back('%');
      uri.push_back(kHex[c >> 4]);
      uri.push_back(kHex[c & 15]);
    }
  }
  return uri + "?immutable=1";
}

}  // namespace

sys::Expected<std::string, std::string> stage_restore(const Store& store, std::string_view backup) {
  auto db = db_host_path(store);
  if (!db) return std::unexpected(i18n::translate("", "This run keeps its settings in memory; there's nothing to restore into."));
  auto not_a_backup = [&] {
    return std::unexpected(i18n::fill_placeholders(i18n::translate("", "{0} isn't a Orvanel backup."), {std::string(backup)}));
  };
  auto host = store_host_path(backup);
  if (!host || host->starts_with("file:")) return not_a_backup();
  // Only a file is read, and never waited on (a FIFO would hold the restore for ever).
  if (!sys::check_chosen_host_file(*host, kMaxBackupBytes)) return not_a_backup();

  // A backup is outside input: read-only, defensive, schema not trusted. It
  // is opened as immutable, so that nothing (no log, no shared-memory file)
  // is written beside the user's file, whatever its header asks for.
  auto conn = Connection::open(immutable_uri(*host), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX);
  if (!conn) return not_a_backup();
  sqlite3* h = conn->handle();
  sqlite3_db_config(h, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(h, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(h, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
  sqlite3_db_config(h, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);

  auto one_int = [&](const char* sql) -> StoreResult<int64_t> {
    auto st = conn->prepare(sql);
    if (!st) return std::unexpected(st.error());
    auto v = st->first([](Row& r) { return r.i64(0); });
    if (!v) return std::unexpected(v.error());
    if (!*v) return store_fail(StoreError::Kind::no_row, sql);
    return **v;
  };
  auto version = one_int("PRAGMA user_version");
  if (!version || !one_int("SELECT count(*) FROM settings") || !one_int("SELECT count(*) FROM favorites"))
    return not_a_backup();
  uint32_t v = static_cast<uint32_t>(*version);
  if (v > kSchemaVersion)
    return std::unexpected(i18n::translate("", "That backup is from a newer Orvanel. Update this one first."));

  // Intact, and exactly the tables, indexes and trigger that this program
  // made at that version: nothing else comes along into the database.
  {
    auto st = conn->prepare("PRAGMA quick_check");
    if (!st) return not_a_backup();
    auto rows = st->all([](Row& r) { return r.text(0); });
    if (!rows || rows->size() != 1 || (*rows)[0] != "ok") return not_a_backup();
  }
  auto schema = read_schema(*conn);
  const auto& schemas = schemas_by_version();
  if (!schema || *schema != schemas[v]) return not_a_backup();
  // An older version is only what its schema proves: where a later version's
  // schema is the same, the label can't be told from a newer one's, and the
  // migrations after it would run again on the data.
  for (uint32_t later = v + 1; later <= kSchemaVersion; ++later)
    if (schemas[later] == schemas[v]) return not_a_backup();

  // The schema is now known to be the program's own, so its functions may run
  // while the copy is made.
  sqlite3_db_config(h, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 1, nullptr);
  std::string staged = *db + ".restore";
  std::string tmp = staged + ".partial";
  (void)sys::remove_host_if_present(tmp);
  StoreStatus made = vacuum_into(*conn, tmp);
  conn->close();
  if (made) made = publish(tmp, staged);
  if (!made) {
    (void)sys::remove_host_if_present(tmp);
    return std::unexpected(made.error().text());
  }
  return sys::windows_form(staged);
}

sys::Expected<bool, sys::Error> apply_pending_restore(std::string_view db_path, const InstanceLock& lock) {
  auto host = store_host_path(db_path);
  if (!host) return sys::fail(sys::ERROR_INVALID_NAME, std::string(db_path));
  const std::string& db = *host;
  const std::string staged = db + ".restore";
  const std::string kept = db + ".before-restore";
  const std::string marker = files::restore_marker(db);
  if (!lock.sole()) return false;  // another instance has the database open

  bool resuming = sys::host_item_exists(marker);
  if (!sys::host_item_exists(staged)) {
    if (!resuming) return false;
    // The staged file went into place; only the marker was left.
    if (auto s = sys::remove_host_if_present(marker); !s) return std::unexpected(s.error());
    return true;
  }
  if (!resuming) {
    if (auto s = sys::create_host_marker(marker); !s) return std::unexpected(s.error());
  }

  std::vector<std::string> moved;  // suffixes moved aside by this attempt, in order
  auto roll_back = [&] {
    // Put back what this attempt moved; the marker goes only when all is back.
    // A swap that began without a database keeps it too: with the marker
    // gone, the start would make a new database in the missing one's place.
    bool all_back = true;
    for (auto it = moved.rbegin(); it != moved.rend(); ++it)
      if (!sys::rename_host_replacing(kept + *it, db + *it)) all_back = false;
    if (all_back && !resuming && sys::host_item_exists(db)) (void)sys::remove_host_if_present(marker);
    (void)sys::sync_host_parent_folder(db);
  };

  for (const char* suffix : kSuffixes) {
    if (sys::host_item_exists(db + suffix)) {
      if (auto s = sys::rename_host_replacing(db + suffix, kept + suffix); !s) {
        roll_back();
        return std::unexpected(s.error());
      }
      moved.push_back(suffix);
    } else if (!resuming && *suffix && !moved.empty() && moved.front().empty()) {
      // The database was just moved aside: a log kept by an earlier restore
      // would now sit beside another database, so it goes.
      if (auto s = sys::remove_host_if_present(kept + suffix); !s) {
        roll_back();
        return std::unexpected(s.error());
      }
    }
    // Resuming: a missing file was moved aside by the attempt that stopped;
    // what is kept under that name now is it, and stays.
  }
  if (auto s = sys::rename_host_replacing(staged, db); !s) {
    roll_back();
    return std::unexpected(s.error());
  }
  (void)sys::sync_host_parent_folder(db);
  if (auto s = sys::remove_host_if_present(marker); !s) return std::unexpected(s.error());
  (void)sys::sync_host_parent_folder(db);
  return true;
}

namespace {

// Brings back the files a restore moved aside, after the restored ones went
// aside under ".restore-failed" (phase one, undone on a failure); the marker
// covers phase two, so a later start can finish it.
sys::Status give_way_to_kept(const std::string& db, bool resuming) {
  const std::string kept = db + ".before-restore";
  const std::string failed = db + ".restore-failed";
  const std::string marker = files::give_way_marker(db);
  if (!resuming) {
    for (const char* suffix : kSuffixes)
      if (auto s = sys::remove_host_if_present(failed + suffix); !s) return s;
    std::vector<std::string> moved;
    for (const char* suffix : kSuffixes) {
      if (!sys::host_item_exists(db + suffix)) continue;
      if (auto s = sys::rename_host_replacing(db + suffix, failed + suffix); !s) {
        for (auto it = moved.rbegin(); it != moved.rend(); ++it) (void)sys::rename_host_replacing(failed + *it, db + *it);
        return s;
      }
      moved.push_back(suffix);
    }
    if (auto s = sys::create_host_marker(marker); !s) return s;
  }
  // Every file of the database's names now is one that came back.
  for (const char* suffix : kSuffixes)
    if (sys::host_item_exists(kept + suffix))
      if (auto s = sys::rename_host_replacing(kept + suffix, db + suffix); !s) return s;
  (void)sys::sync_host_parent_folder(db);
  if (auto s = sys::remove_host_if_present(marker); !s) return s;
  (void)sys::sync_host_parent_folder(db);
  return {};
}

StartNotice restore_failed_notice(std::string detail) {
  return StartNotice{i18n::translate("", "Couldn't restore your backup"), std::move(detail)};
}

}  // namespace

StoreResult<StartedStore> open_store_at_start(std::string_view db_path, const InstanceLock& lock) {
  auto host = store_host_path(db_path);
  if (!host) return std::unexpected(host.error());
  const std::string& db = *host;
  StartedStore out;
  if (lock.sole() && !db.starts_with("file:") && sys::host_item_exists(files::give_way_marker(db))) {
    // A restored database that didn't open was giving way when the last start stopped.
    if (auto s = give_way_to_kept(db, /*resuming=*/true); !s) return std::unexpected(io_error(s.error()));
    out.notice = restore_failed_notice(i18n::translate("", "Your settings from before the restore are back."));
  }
  bool applied = false;
  if (auto a = apply_pending_restore(db_path, lock))
    applied = *a;
  else
    out.notice = restore_failed_notice(sys::io_error_text(a.error()));
  auto opened = open_store(db_path);
  if (opened) {
    out.store = std::move(*opened);
    if (applied) {
      std::string kept_name = db.substr(db.rfind('/') + 1) + ".before-restore";
      out.notice = StartNotice{i18n::translate("", "Restored from your backup"),
                               i18n::fill_placeholders(i18n::translate("", "Your settings from before are kept beside "
                                                                           "the database, as {0}."),
                                                       {kept_name})};
    }
    return out;
  }
  if (!applied) return std::unexpected(opened.error());
  // The restored database doesn't open (its connection is closed by now):
  // the one from before the restore comes back in its place.
  if (auto s = give_way_to_kept(db, /*resuming=*/false); !s) return std::unexpected(io_error(s.error()));
  auto before = open_store(db_path);
  if (!before) return std::unexpected(before.error());
  out.store = std::move(*before);
  out.notice = restore_failed_notice(i18n::fill_placeholders(
      i18n::translate("", "The backup's settings didn't open ({0}), so your settings from before are back."),
      {opened.error().text()}));
  return out;
}

// ---- why a start fails ----

namespace {

std::string read_only_text(std::string_view file) {
  return i18n::fill_placeholders(i18n::translate("", "{0} is read-only: Orvanel needs to write it."),
                                 {std::string(file)});
}

std::string disk_full_text(std::string_view file) {
  return i18n::fill_placeholders(i18n::translate("", "{0} can't be written: the disk is full."), {std::string(file)});
}

std::string not_a_database_text(std::string_view file) {
  return i18n::fill_placeholders(i18n::translate("", "{0} is not an Orvanel database"), {std::string(file)});
}

// Names the program holding a lock on the file (or on the database's log
// files, where the database's own writers lock).
std::string locked_text(std::string_view file, const std::vector<std::string>& host_paths) {
  for (const auto& path : host_paths) {
    if (auto holder = sys::lock_holder(path))
      return i18n::fill_placeholders(
          i18n::translate("", "{0} is locked by {1} (process {2}), so Orvanel can't open the database."),
          {std::string(file), holder->app_name, std::to_string(holder->pid)});
  }
  return i18n::fill_placeholders(
      i18n::translate("", "{0} is locked by another program, so Orvanel can't open the database."),
      {std::string(file)});
}

std::string could_not_open_text(std::string_view file, const std::string& why) {
  return i18n::fill_placeholders(i18n::translate("", "Couldn't open {0}: {1}"), {std::string(file), why});
}

}  // namespace

std::string start_failure_text(std::string_view db_path, const sys::Error& e) {
  const std::string file = e.context.empty() ? std::string(db_path) : e.context;
  switch (e.code) {
    case sys::ERROR_WRITE_PROTECT:
      return read_only_text(db_path);
    case sys::ERROR_DISK_FULL:
    case sys::ERROR_HANDLE_DISK_FULL:
    case sys::ERROR_DISK_QUOTA_EXCEEDED:
      return disk_full_text(file);
    case sys::ERROR_LOCK_VIOLATION: {
      auto host = store_host_path(file);
      return locked_text(file, host ? std::vector{*host} : std::vector<std::string>{});
    }
    default:
      return could_not_open_text(file, e.message());
  }
}

std::string start_failure_text(std::string_view db_path, const StoreError& e) {
  if (e.kind != StoreError::Kind::sqlite) return could_not_open_text(db_path, e.text());
  // The program's own words about a restore left half-way.
  if (e.code == 0) return e.text();
  const int err = e.system_errno;
  if (e.code == SQLITE_READONLY || err == EROFS || (e.code == SQLITE_CANTOPEN && err == EACCES))
    return read_only_text(db_path);
  if (e.code == SQLITE_FULL || err == ENOSPC || err == EDQUOT) return disk_full_text(db_path);
  if (e.code == SQLITE_NOTADB || (e.code == SQLITE_CANTOPEN && err == EISDIR)) return not_a_database_text(db_path);
  if (e.code == SQLITE_BUSY || e.code == SQLITE_LOCKED) {
    std::vector<std::string> hosts;
    if (auto host = store_host_path(db_path))
      for (const char* suffix : kSuffixes) hosts.push_back(*host + suffix);
    return locked_text(db_path, hosts);
  }
  return could_not_open_text(db_path, e.text());
}

// ---- start-up maintenance ----

StoreResult<int64_t> store_abort_interrupted_jobs(const Store& store, const InstanceLock& instance,
                                                  std::vector<InterruptedJob>* closed) {
  if (!instance.sole()) return 0;  // their jobs may still be running
  int64_t now = now_ms();
  auto lock = lock_store(store);
  auto tx = Transaction::begin(lock.conn());
  if (!tx) return std::unexpected(tx.error());
  // An entry opened when its job started that holds nothing, of a job that
  // ended without closing it (a failure that cut its work short), is no
  // record; a cut-off job's stays, so that its undo comes before older ones.
  if (auto d = lock->run("DELETE FROM undo_entries WHERE state = 'pending' AND NOT EXISTS "
                         "(SELECT 1 FROM undo_parts p WHERE p.entry_id = undo_entries.id) "
                         "AND coalesce(json_array_length(items, '$.pairs'), 0) = 0 "
                         "AND job_id IN (SELECT id FROM jobs WHERE state IN ('failed', 'aborted', 'done'))");
      !d)
    return std::unexpected(d.error());
  if (closed) {
    auto st = lock->prepare(
        "SELECT j.id, j.kind, CASE WHEN json_type(s.settings, '$.dest') = 'text' "
        "THEN json_extract(s.settings, '$.dest') END, "
        "EXISTS (SELECT 1 FROM undo_entries u WHERE u.job_id = j.id AND u.state = 'pending') "
        "FROM jobs j LEFT JOIN job_settings s ON s.job_id = j.id "
        "WHERE j.state NOT IN ('failed', 'aborted', 'done') ORDER BY j.created_at, j.id");
    if (!st) return std::unexpected(st.error());
    auto jobs = st->all([](Row& r) { return InterruptedJob{r.text(0), r.text(1), r.opt_text(2), r.i64(3) != 0}; });
    if (!jobs) return std::unexpected(jobs.error());
    *closed = std::move(*jobs);
  }
  auto s = lock->run(
      "UPDATE jobs SET state = 'aborted', error = 'interrupted', finished_at = ?1, updated_at = ?1 "
      "WHERE state NOT IN ('failed', 'aborted', 'done')",
      now);
  if (!s) return std::unexpected(s.error());
  int64_t count = lock->changes();
  // The undo entries those jobs were writing hold what they finished, in
  // batches as they went: each is kept as it was last written.
  if (auto d = lock->run("UPDATE undo_entries SET state = 'done', updated_at = ?1 WHERE state = 'pending'", now); !d)
    return std::unexpected(d.error());
  if (auto c = tx->commit(); !c) return std::unexpected(c.error());
  return count;
}

StoreStatus prune_history(const Store& store, int64_t keep_file_log) {
  int64_t cutoff = now_ms() - kThirtyDaysMs;
  auto lock = lock_store(store);
  if (auto s = lock->run(
          "DELETE FROM file_log WHERE id NOT IN "
          "(SELECT id FROM file_log ORDER BY created_at DESC, id DESC LIMIT ?1)",
          keep_file_log);
      !s)
    return s;
  if (auto s = lock->run("UPDATE undo_entries SET state = 'expired', updated_at = ?2 "
                         "WHERE state = 'done' AND created_at < ?1",
                         cutoff, now_ms());
      !s)
    return s;
  return lock->run("DELETE FROM jobs WHERE finished_at IS NOT NULL AND finished_at < ?1", cutoff);
}

}  // namespace orv::store
