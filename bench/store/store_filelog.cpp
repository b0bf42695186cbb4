// File-log writing and searching as jobs do it: 100,000 rows written in
// job-sized transactions through the store, then the log window's search.
//
//   orv_bench_store_filelog <database>
//
// Prints "rows N", "insert_seconds T" (the inserts alone; opening the store
// is not timed), "found F" and "search_seconds S" (kSearches searches).
#include <cstdio>
#include <string>
#include <vector>

#include "filelog_rows.h"
#include "store/store.h"

using namespace orv;

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <database>\n", argv[0]);
    return 2;
  }
  auto store = store::open_store(argv[1]);
  if (!store) {
    std::fprintf(stderr, "open: %s\n", store.error().text().c_str());
    return 1;
  }
  std::vector<std::vector<store::FileLogEntry>> jobs;
  for (int j = 0; j < bench::kJobs; ++j) jobs.push_back(bench::job_rows(j));

  auto t0 = std::chrono::steady_clock::now();
  for (const auto& rows : jobs) {
    if (auto s = store::store_add_file_log_rows(*store, rows); !s) {
      std::fprintf(stderr, "insert: %s\n", s.error().text().c_str());
      return 1;
    }
  }
  double insert = bench::seconds_since(t0);

  auto t1 = std::chrono::steady_clock::now();
  size_t found = 0;
  for (int i = 0; i < bench::kSearches; ++i) {
    auto hits = store::store_search_file_log(*store, "my_file", 2000);
    if (!hits) {
      std::fprintf(stderr, "search: %s\n", hits.error().text().c_str());
      return 1;
    }
    found = hits->size();
  }
  double search = bench::seconds_since(t1);
  std::printf("rows %d\ninsert_seconds %.6f\nfound %zu\nsearch_seconds %.6f\n", bench::kJobs * bench::kRowsPerJob,
              insert, found, search);
  return 0;
}
