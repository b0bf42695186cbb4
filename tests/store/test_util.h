// Helpers of the store tests: a database file in a temp folder and the
// sqlite3 command-line tool to read it independently of the store.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "store/store.h"
#include "store/test_hooks.h"
#include "support/temp_dir.h"

namespace orv::store::test {

// Output of `sqlite3 <db> <sql>` (trailing line break removed).
std::string sqlite_cli(const std::string& host_db, const std::string& sql);

// A store on a real database file of its own in a temp folder. The schema is
// laid down by the store's own scripts without waiting for the disk at each of
// the forty commits; the store then opens the file as at any later start.
struct StoreFile {
  StoreFile();
  orv::test::TempDir dir;
  std::string host = dir.host_path("orvanel.db");
  Store store;
};

// Runs statements on the store's connection; fails the test on error.
void exec(const Store& s, const std::string& sql);
// True when the statements ran without error.
bool try_exec(const Store& s, const std::string& sql);
// The first column of the first row as text ("" for no row, "NULL" for null).
std::string scalar(const Store& s, const std::string& sql);

// Creates a database file at schema `version` with the store's own scripts.
void make_database_at(const std::string& host_db, uint32_t version);
// Brings an open database to schema `version` with the store's own scripts.
void migrate_raw(Connection& c, uint32_t version);
// Every row the statements return, as "a|b|c" lines (NULL as empty), like the CLI.
std::string dump(Connection& c, const std::string& sql);

// A clock for ScopedClock that tests set by hand.
inline int64_t g_test_now = 0;
inline int64_t test_clock() { return g_test_now; }

}  // namespace orv::store::test
