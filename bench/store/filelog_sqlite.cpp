// The floor of the file-log benchmark: the same rows and the same search
// straight through the SQLite library, one prepared statement reused for
// every row and one for every search, in a database of the same schema and
// the same connection settings as the store's.
//
//   orv_bench_filelog_sqlite <database made by the store, with no log rows>
//
// Prints what orv_bench_store_filelog prints.
#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <vector>

#include "filelog_rows.h"

using namespace orv;

namespace {

// The one connection of the run, opened and closed in main; ok() also reads its last error text
// from it.
sqlite3* db = nullptr;

// Takes the three codes that mean success: SQLITE_OK from open, exec and prepare, SQLITE_ROW and
// SQLITE_DONE from a step. For another code it prints the connection's message, so call it before
// anything else uses db.
bool ok(int rc, const char* what) {
  if (rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
  std::fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(db));
  return false;
}

// SQLITE_STATIC makes SQLite keep the pointer without copying, so the string must stay alive and
// unchanged until the statement has been stepped. An empty optional is stored as NULL, not as an
// empty text.
void bind_text(sqlite3_stmt* st, int i, const std::optional<std::string>& s) {
  if (s) sqlite3_bind_text(st, i, s->data(), static_cast<int>(s->size()), SQLITE_STATIC);
  else sqlite3_bind_null(st, i);
}

void bind_text(sqlite3_stmt* st, int i, const std::string& s) {
  sqlite3_bind_text(st, i, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
}

int64_t now_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <database>\n", argv[0]);
    return 2;
  }
  // Without SQLITE_OPEN_CREATE a missing database is an error, not a new file without tables.
  if (!ok(sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr), "open") ||
      !ok(sqlite3_exec(db, "PRAGMA foreign_keys = ON; PRAGMA journal_mode = WAL; PRAGMA busy_timeout = 2000;",
                       nullptr, nullptr, nullptr), "settings"))
    return 1;
  // The rows are made before the clock starts, and they outlive the inserts that bind pointers
  // into them.
  std::vector<std::vector<store::FileLogEntry>> jobs;
  for (int j = 0; j < bench::kJobs; ++j) jobs.push_back(bench::job_rows(j));

  auto t0 = std::chrono::steady_clock::now();
  sqlite3_stmt *begin = nullptr, *commit = nullptr, *insert = nullptr;
  if (!ok(sqlite3_prepare_v2(db, "BEGIN", -1, &begin, nullptr), "prepare") ||
      !ok(sqlite3_prepare_v2(db, "COMMIT", -1, &commit, nullptr), "prepare") ||
      !ok(sqlite3_prepare_v2(db,
                             "INSERT INTO file_log (job_id, action, path, dest, result, detail, created_at) "
                             "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                             -1, &insert, nullptr), "prepare"))
    return 1;
  for (const auto& rows : jobs) {
    // Read once per job, so its 1,000 rows share one created_at; the search breaks such ties by
    // id.
    int64_t now = now_ms();
    if (!ok(sqlite3_step(begin), "begin")) return 1;
    sqlite3_reset(begin);
    for (const auto& r : rows) {
      bind_text(insert, 1, r.job_id);
      bind_text(insert, 2, r.action);
      bind_text(insert, 3, r.path);
      bind_text(insert, 4, r.dest);
      bind_text(insert, 5, r.result);
      bind_text(insert, 6, r.detail);
      sqlite3_bind_int64(insert, 7, now);
      if (!ok(sqlite3_step(insert), "insert")) return 1;
      // A stepped statement must be reset before new values can be bound to it.
      sqlite3_reset(insert);
    }
    if (!ok(sqlite3_step(commit), "commit")) return 1;
    sqlite3_reset(commit);
  }
  double inserted = bench::seconds_since(t0);

  auto t1 = std::chrono::steady_clock::now();
  sqlite3_stmt* search = nullptr;
  if (!ok(sqlite3_prepare_v2(db,
                             "SELECT created_at, action, path, dest, result, detail FROM file_log "
                             "WHERE path LIKE ?1 ESCAPE '\\' OR coalesce(dest, '') LIKE ?1 ESCAPE '\\' "
                             "OR action LIKE ?1 ESCAPE '\\' OR result LIKE ?1 ESCAPE '\\' "
                             "ORDER BY created_at DESC, id DESC LIMIT ?2",
                             -1, &search, nullptr), "prepare"))
    return 1;
  size_t found = 0;
  for (int i = 0; i < bench::kSearches; ++i) {
    // The backslash makes the underscore literal; bare, it would match any character. Every
    // seventh name fits, 143 a job and 14,300 in all, so the limit of 2,000 cuts the result.
    sqlite3_bind_text(search, 1, "%my\\_file%", -1, SQLITE_STATIC);
    sqlite3_bind_int64(search, 2, 2000);
    // Counted afresh, so the number printed is that of the last search, not a sum.
    found = 0;
    std::vector<std::string> texts;  // the rows are read out, as the store does
    int rc;
    while ((rc = sqlite3_step(search)) == SQLITE_ROW) {
      ++found;
      // Column 0 is the time and is not read; a NULL detail gives a null pointer and is skipped.
      for (int c = 1; c < 6; ++c)
        if (auto* t = sqlite3_column_text(search, c)) texts.emplace_back(reinterpret_cast<const char*>(t));
    }
    // The loop ends on SQLITE_DONE or on an error, told apart here.
    if (!ok(rc, "search")) return 1;
    sqlite3_reset(search);
  }
  double searched = bench::seconds_since(t1);
  // Statements go first: sqlite3_close refuses while one is left.
  for (auto* st : {begin, commit, insert, search}) sqlite3_finalize(st);
  sqlite3_close(db);
  std::printf("rows %d\ninsert_seconds %.6f\nfound %zu\nsearch_seconds %.6f\n", bench::kJobs * bench::kRowsPerJob,
              inserted, found, searched);
  return 0;
}
