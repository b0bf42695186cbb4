// File-log writing and searching as jobs do it: 100,000 rows written in
// job-sized transactions, then the log window's search.
//
//   orv_bench_store_filelog <database> [--sql <file>]
//
// Prints "rows N", "insert_ms T", "rows_per_s R", "search_ms S", "found F" and
// "search_all_rows_ms M" (a search that matches nothing reads every row).
// With --sql it also writes the same rows as SQL for the sqlite3 tool (one
// transaction per job), so the reference run inserts exactly the same data.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "store/jobs.h"
#include "store/store.h"

namespace {

constexpr int kJobs = 100;
constexpr int kRowsPerJob = 1000;

std::vector<orv::store::FileLogEntry> job_rows(int job) {
  std::vector<orv::store::FileLogEntry> rows;
  rows.reserve(kRowsPerJob);
  for (int i = 0; i < kRowsPerJob; ++i) {
    std::string name = "IMG_" + std::to_string(job * kRowsPerJob + i) + (i % 7 == 0 ? "_my_file.jpg" : ".jpg");
    rows.push_back({std::nullopt, i % 3 ? "copy" : "move", "C:\\Users\\me\\Pictures\\2024\\" + name,
                    "D:\\Backup\\Pictures\\2024\\" + name, i % 50 ? "ok" : "skipped",
                    i % 50 ? std::nullopt : std::optional<std::string>("The file exists.")});
  }
  return rows;
}

std::string quoted(const std::optional<std::string>& s) {
  if (!s) return "NULL";
  std::string out = "'";
  for (char c : *s) out += c == '\'' ? std::string("''") : std::string(1, c);
  return out + "'";
}

double ms_since(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <database> [--sql <file>]\n", argv[0]);
    return 2;
  }
  if (argc == 4 && std::string(argv[2]) == "--sql") {
    std::ofstream sql(argv[3]);
    for (int j = 0; j < kJobs; ++j) {
      sql << "BEGIN;\n";
      for (const auto& r : job_rows(j))
        sql << "INSERT INTO file_log (job_id, action, path, dest, result, detail, created_at) VALUES (NULL, "
            << quoted(r.action) << ", " << quoted(r.path) << ", " << quoted(r.dest) << ", " << quoted(r.result) << ", "
            << quoted(r.detail) << ", " << orv::store::now_ms() << ");\n";
      sql << "COMMIT;\n";
    }
  }
  auto store = orv::store::open_store(argv[1]);
  if (!store) {
    std::fprintf(stderr, "open: %s\n", store.error().text().c_str());
    return 1;
  }
  std::vector<std::vector<orv::store::FileLogEntry>> jobs;
  for (int j = 0; j < kJobs; ++j) jobs.push_back(job_rows(j));

  auto t0 = std::chrono::steady_clock::now();
  for (const auto& rows : jobs) {
    if (auto s = orv::store::store_add_file_log_rows(*store, rows); !s) {
      std::fprintf(stderr, "insert: %s\n", s.error().text().c_str());
      return 1;
    }
  }
  double insert_ms = ms_since(t0);

  auto t1 = std::chrono::steady_clock::now();
  auto found = orv::store::store_search_file_log(*store, "my_file", 2000);
  double search_ms = ms_since(t1);
  if (!found) {
    std::fprintf(stderr, "search: %s\n", found.error().text().c_str());
    return 1;
  }
  // A text no row holds: the search reads the whole log.
  auto t2 = std::chrono::steady_clock::now();
  auto none = orv::store::store_search_file_log(*store, "no_such_name", 2000);
  double miss_ms = ms_since(t2);
  if (!none) return 1;
  int rows = kJobs * kRowsPerJob;
  std::printf("rows %d\ninsert_ms %.1f\nrows_per_s %.0f\nsearch_ms %.2f\nfound %zu\nsearch_all_rows_ms %.2f\n", rows,
              insert_ms, rows / (insert_ms / 1000.0), search_ms, found->size(), miss_ms);
  return 0;
}
