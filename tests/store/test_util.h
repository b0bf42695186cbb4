// Helpers of the store tests: a database file in a temp folder and the
// sqlite3 command-line tool to read it independently of the store.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "store/store.h"
#include "support/temp_dir.h"

namespace orv::store::test {

// Output of `sqlite3 <db> <sql>` (trailing line break removed).
std::string sqlite_cli(const std::string& host_db, const std::string& sql);

// A store opened on a fresh file in a temp folder.
struct StoreFile {
  orv::test::TempDir dir;
  std::string host = dir.host_path("orvanel.db");
  Store store = open_store(host).value();
};

// Runs one statement on the store's connection; fails the test on error.
void exec(const Store& s, const std::string& sql);
// The first column of the first row as text ("" for no row, "NULL" for null).
std::string scalar(const Store& s, const std::string& sql);

}  // namespace orv::store::test
