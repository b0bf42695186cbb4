// A thin RAII layer over SQLite: one connection, prepared statements with
// numbered parameters (?1, ?2, ...) only, typed column reads that report a
// mismatch instead of converting, and a transaction that rolls back unless
// committed.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "store/error.h"

struct sqlite3;
struct sqlite3_stmt;

namespace orv::store {

class Statement;

class Connection {
 public:
  Connection() = default;
  ~Connection();
  Connection(Connection&& o) noexcept : db_(std::exchange(o.db_, nullptr)) {}
  Connection& operator=(Connection&& o) noexcept;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Opens `filename` with SQLite's open flags (SQLITE_OPEN_*).
  static StoreResult<Connection> open(const std::string& filename, int flags);

  sqlite3* handle() const { return db_; }
  explicit operator bool() const { return db_ != nullptr; }

  // Runs a batch of statements; rows they return are dropped.
  StoreStatus exec(const std::string& sql);
  StoreResult<Statement> prepare(std::string_view sql);

  // Prepares, binds the arguments to ?1, ?2, ... and runs a statement that returns no rows.
  template <class... Args>
  StoreStatus run(std::string_view sql, const Args&... args);

  int64_t changes() const;
  int64_t last_insert_rowid() const;
  bool in_transaction() const;
  // The error SQLite reports for the last call on this connection.
  StoreError last_error() const;
  // Tells `told` of each failure on this connection that keeps what it writes
  // from the disk (no room, a read-only file, an I/O failure, a file that
  // can't be opened), on the thread that met it, until the connection closes;
  // a later watch replaces it.
  void watch_write_failures(std::function<void(const StoreError&)> told);
  void close();

 private:
  sqlite3* db_ = nullptr;
};

// One row of a stepped statement. Reads record the first failure; check
// status() before using what they returned.
class Row {
 public:
  explicit Row(sqlite3_stmt* st) : st_(st) {}
  int64_t i64(int col);
  double real(int col);
  bool flag(int col) { return i64(col) != 0; }
  std::string text(int col);
  std::optional<std::string> opt_text(int col);
  std::vector<uint8_t> blob(int col);
  StoreStatus status() const;

 private:
  bool check(int col, int want, bool allow_null);
  sqlite3_stmt* st_;
  std::optional<StoreError> error_;
};

class Statement {
 public:
  Statement() = default;
  ~Statement();
  Statement(Statement&& o) noexcept;
  Statement& operator=(Statement&& o) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  StoreStatus bind(int index, int64_t v);
  StoreStatus bind(int index, int v) { return bind(index, static_cast<int64_t>(v)); }
  StoreStatus bind(int index, uint32_t v) { return bind(index, static_cast<int64_t>(v)); }
  StoreStatus bind(int index, bool v) { return bind(index, static_cast<int64_t>(v ? 1 : 0)); }
  StoreStatus bind(int index, double v);
  StoreStatus bind(int index, std::string_view v);  // text: valid UTF-8 without NUL
  StoreStatus bind(int index, const std::string& v) { return bind(index, std::string_view(v)); }
  StoreStatus bind(int index, const char* v) { return bind(index, std::string_view(v)); }
  StoreStatus bind(int index, std::span<const uint8_t> v);  // blob
  StoreStatus bind(int index, const std::vector<uint8_t>& v) { return bind(index, std::span<const uint8_t>(v)); }
  StoreStatus bind(int index, std::nullopt_t);
  template <class T>
  StoreStatus bind(int index, const std::optional<T>& v) {
    return v ? bind(index, *v) : bind(index, std::nullopt);
  }
  // Text bound without a copy: it must stay as it is until the statement is
  // bound again there, reset or gone.
  StoreStatus bind_unowned(int index, std::string_view v);
  template <class... Args>
  StoreStatus bind_all(const Args&... args);

  // Steps once: true with a row to read, false when done.
  StoreResult<bool> step();
  // Steps a statement that must return no rows to its end.
  StoreStatus run();
  Row row() { return Row(st_); }
  // Makes the statement ready to bind and run again.
  void reset();
  // Makes it ready to run again with the values bound (some may be bound anew).
  void rewind();

  // Every row mapped by `fn(Row&)`, or the first failure.
  template <class Fn>
  auto all(Fn fn) -> StoreResult<std::vector<decltype(fn(std::declval<Row&>()))>>;
  // The first row mapped by `fn`, or none when there is no row; the statement
  // is rewound after it.
  template <class Fn>
  auto first(Fn fn) -> StoreResult<std::optional<decltype(fn(std::declval<Row&>()))>>;

 private:
  friend class Connection;
  Statement(sqlite3* db, sqlite3_stmt* st, int params) : db_(db), st_(st), bound_(params, false) {}
  StoreStatus bound(int index, int rc);
  StoreStatus bind_text(int index, std::string_view v, void (*keep)(void*));
  sqlite3* db_ = nullptr;
  sqlite3_stmt* st_ = nullptr;
  std::vector<bool> bound_;
};

// A deferred transaction: rolled back when it goes out of scope uncommitted.
class Transaction {
 public:
  static StoreResult<Transaction> begin(Connection& c);
  Transaction(Transaction&& o) noexcept : c_(std::exchange(o.c_, nullptr)) {}
  Transaction& operator=(Transaction&&) = delete;
  ~Transaction();
  StoreStatus commit();

 private:
  explicit Transaction(Connection* c) : c_(c) {}
  Connection* c_;
};

template <class... Args>
StoreStatus Statement::bind_all(const Args&... args) {
  int i = 0;
  StoreStatus st;
  ((st = st ? bind(++i, args) : st), ...);
  return st;
}

template <class... Args>
StoreStatus Connection::run(std::string_view sql, const Args&... args) {
  auto st = prepare(sql);
  if (!st) return std::unexpected(st.error());
  if (auto b = st->bind_all(args...); !b) return b;
  return st->run();
}

template <class Fn>
auto Statement::all(Fn fn) -> StoreResult<std::vector<decltype(fn(std::declval<Row&>()))>> {
  std::vector<decltype(fn(std::declval<Row&>()))> out;
  for (;;) {
    auto more = step();
    if (!more) return std::unexpected(more.error());
    if (!*more) return out;
    Row r = row();
    auto v = fn(r);
    if (auto s = r.status(); !s) return std::unexpected(s.error());
    out.push_back(std::move(v));
  }
}

template <class Fn>
auto Statement::first(Fn fn) -> StoreResult<std::optional<decltype(fn(std::declval<Row&>()))>> {
  using T = decltype(fn(std::declval<Row&>()));
  auto more = step();
  if (!more) return std::unexpected(more.error());
  if (!*more) return std::optional<T>{};
  Row r = row();
  auto v = fn(r);
  // Finished here: a read left open would keep its transaction, and a write
  // after it on the connection would fail at once, not wait, while another
  // connection writes.
  rewind();
  if (auto s = r.status(); !s) return std::unexpected(s.error());
  return std::optional<T>(std::move(v));
}

// True when the text is valid UTF-8 and holds no NUL character.
bool is_clean_text(std::string_view s);

}  // namespace orv::store
