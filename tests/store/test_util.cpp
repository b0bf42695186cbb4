/*
 * Builds databases for the store's tests and runs SQL on them by three routes: the store's own
 * locked connection, a bare SQLite connection, and the sqlite3 tool in a separate process.
 * StoreFile lays down the schema first and then opens the store on it. Results come back as plain
 * text that a test can compare.
 */
#include "test_util.h"

#include <sqlite3.h>

#include <array>
#include <cstdio>

#include "store/migrations.h"

namespace orv::store::test {

static std::string shell_quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    // A single quote can't be escaped inside single quotes, so this closes them, adds an escaped
    // one and opens them again: it's becomes 'it'\''s'.
    if (c == '\'') out += "'\\''";
    else out += c;
  }
  return out + "'";
}

std::string sqlite_cli(const std::string& host_db, const std::string& sql) {
  std::string cmd = "sqlite3 -batch -cmd '.timeout 5000' " + shell_quote(host_db) + " " + shell_quote(sql) + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return "popen failed";
  std::string out;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  pclose(p);
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

bool try_exec(const Store& s, const std::string& sql) {
  auto lock = lock_store(s);
  return lock->exec(sql).has_value();
}

void exec(const Store& s, const std::string& sql) {
  auto lock = lock_store(s);
  auto r = lock->exec(sql);
  // ASSERT_TRUE returns from this helper only; the calling test is marked as failed but runs on.
  ASSERT_TRUE(r) << sql << ": " << r.error().text();
}

std::string scalar(const Store& s, const std::string& sql) {
  auto lock = lock_store(s);
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(lock->handle(), sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << sql << ": " << sqlite3_errmsg(lock->handle());
    return {};
  }
  std::string out;
  if (sqlite3_step(st) == SQLITE_ROW) {
    auto t = sqlite3_column_text(st, 0);
    // Copied before the finalize, which ends the life of SQLite's text.
    out = t ? reinterpret_cast<const char*>(t) : "NULL";
  }
  sqlite3_finalize(st);
  return out;
}

StoreFile::StoreFile() {
  make_database_at(host, kSchemaVersion);
  store = open_store(host).value();
}

// Script n sits at index n - 1, so version 3 runs entries 0 to 2, from the first one whatever the
// database holds. Each script commits together with its version number.
void migrate_raw(Connection& c, uint32_t version) {
  std::string batch;
  for (uint32_t n = 1; n <= version; ++n)
    batch += "BEGIN;\n" + std::string(MIGRATIONS[n - 1]) + "\nPRAGMA user_version = " + std::to_string(n) + ";\nCOMMIT;\n";
  auto r = c.exec(batch);
  ASSERT_TRUE(r) << r.error().text();
}

std::string dump(Connection& c, const std::string& sql) {
  std::string out;
  auto add = [](void* p, int n, char** values, char**) {
    auto& o = *static_cast<std::string*>(p);
    // The row 1, NULL, x becomes 1||x.
    for (int i = 0; i < n; ++i) o += (i ? "|" : "") + std::string(values[i] ? values[i] : "");
    o += "\n";
    return 0;
  };
  char* err = nullptr;
  if (sqlite3_exec(c.handle(), sql.c_str(), add, &out, &err) != SQLITE_OK) out += std::string("error: ") + (err ? err : "");
  sqlite3_free(err);
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

void make_database_at(const std::string& host_db, uint32_t version) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(host_db.c_str(), &db), SQLITE_OK);
  // WAL mode stays with the file; synchronous = OFF ends with this connection.
  std::string batch = "PRAGMA journal_mode = WAL; PRAGMA synchronous = OFF;";
  for (uint32_t n = 1; n <= version; ++n)
    batch += "BEGIN;\n" + std::string(MIGRATIONS[n - 1]) + "\nPRAGMA user_version = " + std::to_string(n) + ";\nCOMMIT;\n";
  char* err = nullptr;
  int rc = sqlite3_exec(db, batch.c_str(), nullptr, nullptr, &err);
  EXPECT_EQ(rc, SQLITE_OK) << (err ? err : "");
  sqlite3_free(err);
  sqlite3_close(db);
}

}  // namespace orv::store::test
