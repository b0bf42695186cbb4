#include "test_util.h"

#include <sqlite3.h>

#include <array>
#include <cstdio>

namespace orv::store::test {

static std::string shell_quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    if (c == '\'') out += "'\\''";
    else out += c;
  }
  return out + "'";
}

std::string sqlite_cli(const std::string& host_db, const std::string& sql) {
  std::string cmd = "sqlite3 -batch " + shell_quote(host_db) + " " + shell_quote(sql) + " 2>&1";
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

void exec(const Store& s, const std::string& sql) {
  auto lock = lock_store(s);
  auto r = lock->exec(sql);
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
    out = t ? reinterpret_cast<const char*>(t) : "NULL";
  }
  sqlite3_finalize(st);
  return out;
}

}  // namespace orv::store::test
