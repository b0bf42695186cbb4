// The file-log rows both file-log benchmarks write: 100 jobs of 1,000 rows.
#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "store/jobs.h"

namespace orv::bench {

constexpr int kJobs = 100;
constexpr int kRowsPerJob = 1000;
// Searches a run makes, after the inserts: enough for most of a second.
constexpr int kSearches = 200;

inline std::vector<store::FileLogEntry> job_rows(int job) {
  std::vector<store::FileLogEntry> rows;
  rows.reserve(kRowsPerJob);
  for (int i = 0; i < kRowsPerJob; ++i) {
    std::string name = "IMG_" + std::to_string(job * kRowsPerJob + i) + (i % 7 == 0 ? "_my_file.jpg" : ".jpg");
    rows.push_back({std::nullopt, i % 3 ? "copy" : "move", "C:\\Users\\me\\Pictures\\2024\\" + name,
                    "D:\\Backup\\Pictures\\2024\\" + name, i % 50 ? "ok" : "skipped",
                    i % 50 ? std::nullopt : std::optional<std::string>("The file exists.")});
  }
  return rows;
}

inline double seconds_since(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

}  // namespace orv::bench
