/*
 * Turns calls into SQLite into results that carry a StoreError. Return codes that mean failure
 * pass through sqlite_error, which also tells whoever watches that connection when the failure
 * keeps writes from the disk. A Connection prepares a Statement, the Statement takes a value for
 * each parameter and is stepped, and a Row reads the columns of the current step, holding its
 * first error until status() is asked. The list of watches is shared by the connections of all
 * threads, under one mutex.
 */
#include "store/sqlite.h"

#include <sqlite3.h>

#include <cstring>
#include <mutex>

#include "sys/utf8.h"

namespace orv::store {
namespace {

// The watched connections and whom to tell of their write failures.
struct Watches {
  std::mutex mutex;
  std::vector<std::pair<sqlite3*, std::function<void(const StoreError&)>>> list;
};

// Never destroyed: a store kept by a static closes after the others are gone.
Watches& watches() {
  static auto* w = new Watches;
  return *w;
}

// Expects a primary code: an extended one such as 778 (SQLITE_IOERR_WRITE) matches none of these
// until it is masked to 10.
bool keeps_writes_out(int code) {
  return code == SQLITE_FULL || code == SQLITE_READONLY || code == SQLITE_IOERR || code == SQLITE_CANTOPEN;
}

void tell_watch(sqlite3* db, const StoreError& e) {
  // Copied out so that it runs without the mutex, which isn't recursive: a callback that closes or
  // watches a connection would otherwise deadlock. The copy may thus still run just after another
  // thread removed the watch.
  std::function<void(const StoreError&)> told;
  {
    std::lock_guard hold(watches().mutex);
    for (auto& [watched, tell] : watches().list)
      if (watched == db) {
        told = tell;
        break;
      }
  }
  if (told) told(e);
}

StoreError sqlite_error(sqlite3* db, int rc) {
  StoreError e;
  e.kind = StoreError::Kind::sqlite;
  e.extended_code = db ? sqlite3_extended_errcode(db) : rc;
  // The connection's extended code counts only if it refines `rc`. With rc 10, a stored 778
  // (0x30A) has the low byte 10 and is kept; a stored 0, or a code of another family, gives way to
  // `rc`.
  if (e.extended_code == 0 || (e.extended_code & 0xff) != (rc & 0xff)) e.extended_code = rc;
  e.code = rc & 0xff;
  const char* msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  e.message = msg ? msg : "";
  // SQLite keeps the system's error only for these; for others it is an older one.
  if (db && (e.code == SQLITE_CANTOPEN || e.code == SQLITE_IOERR || e.code == SQLITE_FULL))
    e.system_errno = sqlite3_system_errno(db);
  if (db && keeps_writes_out(e.code)) tell_watch(db, e);
  return e;
}

const char* type_name(int t) {
  switch (t) {
    case SQLITE_INTEGER: return "Integer";
    case SQLITE_FLOAT: return "Real";
    case SQLITE_TEXT: return "Text";
    case SQLITE_BLOB: return "Blob";
    default: return "Null";
  }
}

}  // namespace

bool is_clean_text(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    // Eight ASCII characters at a time, none of them NUL: a byte below 0x80
    // that isn't 0 loses no borrow and keeps its top bit clear.
    if (s.size() - i >= 8) {
      uint64_t v;
      std::memcpy(&v, s.data() + i, 8);
      if (((v | (v - 0x0101010101010101ULL)) & 0x8080808080808080ULL) == 0) {
        i += 8;
        continue;
      }
    }
    // A block that fails the test above isn't refused yet: it may hold valid multi-byte text. One
    // sequence is judged here, then the block test is tried again from the new position.
    size_t n = sys::utf8_sequence_length(s, i);
    if (n == 0 || s[i] == '\0') return false;
    i += n;
  }
  return true;
}

// ---- Connection ----

Connection::~Connection() { close(); }

Connection& Connection::operator=(Connection&& o) noexcept {
  if (this != &o) {
    // Drops this connection's own handle and watch first. The watch of the one moved in stays
    // valid, as it is keyed by the handle and not by the Connection object.
    close();
    db_ = std::exchange(o.db_, nullptr);
  }
  return *this;
}

void Connection::close() {
  if (!db_) return;
  {
    // The watch goes before the handle is closed: a later connection could be given the same
    // address and would then report to the old callback.
    std::lock_guard hold(watches().mutex);
    std::erase_if(watches().list, [this](const auto& w) { return w.first == db_; });
  }
  // Closing rolls back an open transaction; unfinalised statements can't
  // exist here because every Statement is scoped inside one operation.
  sqlite3_close_v2(std::exchange(db_, nullptr));
}

void Connection::watch_write_failures(std::function<void(const StoreError&)> told) {
  if (!db_) return;
  std::lock_guard hold(watches().mutex);
  for (auto& [watched, tell] : watches().list)
    if (watched == db_) {
      tell = std::move(told);
      return;
    }
  watches().list.emplace_back(db_, std::move(told));
}

StoreResult<Connection> Connection::open(const std::string& filename, int flags) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(filename.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    // Read before the close, since the message belongs to the handle. SQLite usually gives a
    // handle even when opening fails, so it must be closed here too; closing null does nothing.
    StoreError e = sqlite_error(db, rc);
    sqlite3_close_v2(db);
    return std::unexpected(e);
  }
  sqlite3_extended_result_codes(db, 1);
  Connection c;
  c.db_ = db;
  return c;
}

StoreStatus Connection::exec(const std::string& sql) {
  // sqlite3_exec stops at the first NUL, so a statement behind one would be dropped without an
  // error.
  if (!is_clean_text(sql)) return store_fail(StoreError::Kind::invalid_text, "statement text");
  int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return std::unexpected(sqlite_error(db_, rc));
  return {};
}

StoreResult<Statement> Connection::prepare(std::string_view sql) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &st, nullptr);
  if (rc != SQLITE_OK) return std::unexpected(sqlite_error(db_, rc));
  // Text of only blanks or comments compiles to no statement and yet returns SQLITE_OK.
  if (!st) return store_fail(StoreError::Kind::internal, "empty statement");
  int n = sqlite3_bind_parameter_count(st);
  // Only numbered parameters: ?1 ... ?n, each used by its own number.
  for (int i = 1; i <= n; ++i) {
    const char* name = sqlite3_bind_parameter_name(st, i);
    // The count is the highest number used, so a gap shows as a missing name: with only ?2 in the
    // text n is 2, parameter 1 has no name, and the statement is refused.
    if (!name || name[0] != '?' || std::strtol(name + 1, nullptr, 10) != i) {
      sqlite3_finalize(st);
      return store_fail(StoreError::Kind::parameter, "statement parameters must be ?1 to ?" + std::to_string(n));
    }
  }
  return Statement(db_, st, n);
}

int64_t Connection::changes() const { return sqlite3_changes64(db_); }
int64_t Connection::last_insert_rowid() const { return sqlite3_last_insert_rowid(db_); }
bool Connection::in_transaction() const { return db_ && !sqlite3_get_autocommit(db_); }
// Passes through sqlite_error as well, so asking after a write failure tells the watch again.
StoreError Connection::last_error() const { return sqlite_error(db_, sqlite3_errcode(db_)); }

// ---- Statement ----

Statement::~Statement() {
  if (st_) sqlite3_finalize(st_);
}

Statement::Statement(Statement&& o) noexcept
    : db_(o.db_), st_(std::exchange(o.st_, nullptr)), bound_(std::move(o.bound_)) {}

Statement& Statement::operator=(Statement&& o) noexcept {
  if (this != &o) {
    // Assigning an empty Statement() therefore finalizes the old one at once, which migrate_store
    // uses to end a read before it goes on.
    if (st_) sqlite3_finalize(st_);
    db_ = o.db_;
    st_ = std::exchange(o.st_, nullptr);
    bound_ = std::move(o.bound_);
  }
  return *this;
}

// Receives the result of a bind call already made. The range check also guards the index into
// `bound_`, where ?1 is element 0.
StoreStatus Statement::bound(int index, int rc) {
  if (rc == SQLITE_RANGE || index < 1 || index > static_cast<int>(bound_.size()))
    return store_fail(StoreError::Kind::parameter, "no parameter ?" + std::to_string(index));
  if (rc != SQLITE_OK) return std::unexpected(sqlite_error(db_, rc));
  bound_[index - 1] = true;
  return {};
}

StoreStatus Statement::bind(int index, int64_t v) { return bound(index, sqlite3_bind_int64(st_, index, v)); }
StoreStatus Statement::bind(int index, double v) { return bound(index, sqlite3_bind_double(st_, index, v)); }
StoreStatus Statement::bind(int index, std::nullopt_t) { return bound(index, sqlite3_bind_null(st_, index)); }

StoreStatus Statement::bind_text(int index, std::string_view v, void (*keep)(void*)) {
  if (!is_clean_text(v))
    return store_fail(StoreError::Kind::invalid_text, "parameter ?" + std::to_string(index) +
                                                          " is not valid UTF-8 or holds a NUL character");
  // An empty view may have no data pointer, which SQLite would bind as NULL.
  const char* p = v.data() ? v.data() : "";
  return bound(index, sqlite3_bind_text64(st_, index, p, v.size(), keep, SQLITE_UTF8));
}

StoreStatus Statement::bind(int index, std::string_view v) { return bind_text(index, v, SQLITE_TRANSIENT); }
StoreStatus Statement::bind_unowned(int index, std::string_view v) { return bind_text(index, v, SQLITE_STATIC); }

StoreStatus Statement::bind(int index, std::span<const uint8_t> v) {
  static const uint8_t empty = 0;
  const void* p = v.empty() ? &empty : v.data();  // a zero-length blob, not NULL
  return bound(index, sqlite3_bind_blob64(st_, index, p, v.size(), SQLITE_TRANSIENT));
}

StoreResult<bool> Statement::step() {
  // SQLite would take an unbound parameter as NULL without a word; here it is an error.
  for (size_t i = 0; i < bound_.size(); ++i)
    if (!bound_[i]) return store_fail(StoreError::Kind::parameter, "parameter ?" + std::to_string(i + 1) + " not bound");
  int rc = sqlite3_step(st_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  return std::unexpected(sqlite_error(db_, rc));
}

void Statement::reset() {
  // Resetting comes first, as a statement in the middle of its rows refuses new bindings. The
  // result is ignored because it only repeats the error of the last step.
  sqlite3_reset(st_);
  sqlite3_clear_bindings(st_);
  bound_.assign(bound_.size(), false);
}

void Statement::rewind() { sqlite3_reset(st_); }

StoreStatus Statement::run() {
  auto r = step();
  if (!r) return std::unexpected(r.error());
  if (*r) return store_fail(StoreError::Kind::returned_rows, {});
  return {};
}

// ---- Row ----

bool Row::check(int col, int want, bool allow_null) {
  // The first error sticks: later reads return 0 or empty and leave it as it is.
  if (error_) return false;
  if (col < 0 || col >= sqlite3_column_count(st_)) {
    error_ = StoreError{StoreError::Kind::column_index, 0, 0, std::to_string(col)};
    return false;
  }
  int t = sqlite3_column_type(st_, col);
  // False without an error, so a caller of opt_text tells NULL from a failed read only by
  // status().
  if (t == SQLITE_NULL && allow_null) return false;
  if (t != want) {
    const char* name = sqlite3_column_name(st_, col);
    error_ = StoreError{StoreError::Kind::column_type, 0, 0,
                        "column " + std::to_string(col) + " (" + (name ? name : "") + ") holds " + type_name(t)};
    return false;
  }
  return true;
}

int64_t Row::i64(int col) { return check(col, SQLITE_INTEGER, false) ? sqlite3_column_int64(st_, col) : 0; }

double Row::real(int col) {
  // The integer case below doesn't go through check(), so an earlier error has to be caught here.
  if (error_) return 0;
  // An integer stored in a REAL column of a STRICT table reads as a number too.
  if (col >= 0 && col < sqlite3_column_count(st_) && sqlite3_column_type(st_, col) == SQLITE_INTEGER)
    return static_cast<double>(sqlite3_column_int64(st_, col));
  return check(col, SQLITE_FLOAT, false) ? sqlite3_column_double(st_, col) : 0;
}

std::optional<std::string> Row::opt_text(int col) {
  if (!check(col, SQLITE_TEXT, true)) return std::nullopt;
  auto p = reinterpret_cast<const char*>(sqlite3_column_text(st_, col));
  // The length is asked after the text, so that it counts the UTF-8 bytes. Using it instead of
  // stopping at a NUL lets is_clean_text see one inside the value.
  std::string s(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(st_, col)));
  if (!is_clean_text(s)) {
    error_ = StoreError{StoreError::Kind::invalid_text, 0, 0, "column " + std::to_string(col)};
    return std::nullopt;
  }
  return s;
}

std::string Row::text(int col) {
  // Refuses NULL first, which opt_text would let pass as no value.
  if (!check(col, SQLITE_TEXT, false)) return {};
  return opt_text(col).value_or(std::string());
}

std::vector<uint8_t> Row::blob(int col) {
  if (!check(col, SQLITE_BLOB, false)) return {};
  auto p = static_cast<const uint8_t*>(sqlite3_column_blob(st_, col));
  int n = sqlite3_column_bytes(st_, col);
  // SQLite gives a null pointer for a zero-length blob, which is read as an empty vector and no
  // error.
  return p ? std::vector<uint8_t>(p, p + n) : std::vector<uint8_t>{};
}

StoreStatus Row::status() const {
  if (error_) return std::unexpected(*error_);
  return {};
}

// ---- Transaction ----

// Every transaction here writes: it takes the write lock at its start, waiting
// while another connection writes. A deferred one that read first would fail at
// its first write at once, without waiting, whenever another connection writes.
StoreResult<Transaction> Transaction::begin(Connection& c) {
  if (auto s = c.exec("BEGIN IMMEDIATE"); !s) return std::unexpected(s.error());
  // Keeps a pointer to the connection, which must stay in place and outlive the transaction.
  return Transaction(&c);
}

Transaction::~Transaction() {
  // SQLite may already have rolled back by itself after some errors, such as a full disk; a
  // ROLLBACK would then only fail.
  if (c_ && c_->in_transaction()) (void)c_->exec("ROLLBACK");
}

StoreStatus Transaction::commit() {
  auto s = c_->exec("COMMIT");
  if (!s) return s;  // the destructor rolls back what is left
  // Ends the destructor's duty, and leaves no connection for a second commit(), which must not be
  // called after one that succeeded.
  c_ = nullptr;
  return {};
}

}  // namespace orv::store
