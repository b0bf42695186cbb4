// Folder comparison of two generated trees.
//   orv_bench_sync_compare gen <folder> [entries]      makes <folder>/left and <folder>/right
//   orv_bench_sync_compare compare <left> <right> [--rows]   lists both and compares them
// The right tree differs from the left one by newer and resized files, files
// and folders on one side only. "compare" prints the rows by status; with
// --rows also each row that has an action: its action's number, a tab and
// its path with '/' between the steps.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/sync.h"

namespace fs = std::filesystem;
using namespace orv;

namespace {

constexpr int64_t kBaseTime = 1'700'000'000;  // seconds

void make_file(const fs::path& p, off_t size, int64_t mtime) {
  int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0 || ::ftruncate(fd, size) != 0) {
    std::perror(p.c_str());
    std::exit(1);
  }
  timespec times[2] = {{mtime, 0}, {mtime, 0}};
  ::futimens(fd, times);
  ::close(fd);
}

void set_time(const fs::path& p, int64_t mtime) {
  timespec times[2] = {{mtime, 0}, {mtime, 0}};
  ::utimensat(AT_FDCWD, p.c_str(), times, 0);
}

int generate(const fs::path& root, size_t entries) {
  std::mt19937_64 rng(7);
  const size_t per_dir = 99;
  const size_t dirs = entries / (per_dir + 1);
  std::vector<fs::path> made_dirs;
  for (size_t d = 0; d < dirs; ++d) {
    std::string dir = "dir" + std::to_string(d);
    // A few folders exist on one side only.
    bool left = d % 200 != 1, right = d % 200 != 2;
    if (left) fs::create_directories(root / "left" / dir);
    if (right) fs::create_directories(root / "right" / dir);
    for (size_t f = 0; f < per_dir; ++f) {
      std::string rel = dir + "/file" + std::to_string(f) + ".dat";
      off_t size = static_cast<off_t>(rng() % 100000);
      int64_t t = kBaseTime + static_cast<int64_t>(rng() % 10'000'000);
      unsigned roll = static_cast<unsigned>(rng() % 100);
      if (left && roll != 0) make_file(root / "left" / rel, size, t);  // 1% only on the right
      if (!right || roll == 1) continue;                                // 1% only on the left
      if (roll < 5) make_file(root / "right" / rel, size, t - 100);     // 3% newer on the left
      else if (roll == 5) make_file(root / "right" / rel, size + 1, t); // 1% other size
      else make_file(root / "right" / rel, size, t);
    }
    if (left) made_dirs.push_back(root / "left" / dir);
    if (right) made_dirs.push_back(root / "right" / dir);
  }
  // Folder times equal on both sides, so only the items above differ.
  for (const auto& d : made_dirs) set_time(d, kBaseTime);
  set_time(root / "left", kBaseTime);
  set_time(root / "right", kBaseTime);
  std::printf("made %zu folders per side, %zu entries each\n", dirs, dirs * (per_dir + 1));
  return 0;
}

// Lists a folder (an open descriptor, taken over) and everything below it.
void walk_fd(int fd, const std::string& rel, std::vector<core::SyncItem>& out) {
  DIR* dir = ::fdopendir(fd);
  if (!dir) {
    ::close(fd);
    return;
  }
  while (dirent* e = ::readdir(dir)) {
    std::string_view name = e->d_name;
    if (name == "." || name == "..") continue;
    struct stat st {};
    if (::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    std::string child_rel = rel.empty() ? std::string(name) : rel + "\\" + e->d_name;
    const bool is_dir = S_ISDIR(st.st_mode);
    out.push_back({std::move(child_rel), is_dir ? 0 : static_cast<uint64_t>(st.st_size),
                   static_cast<int64_t>(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1'000'000, is_dir});
    if (is_dir) {
      int child = ::openat(fd, e->d_name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (child >= 0) walk_fd(child, std::string(out.back().relative_path), out);
    }
  }
  ::closedir(dir);
}

void walk(const std::string& host, std::vector<core::SyncItem>& out) {
  out.reserve(1 << 17);
  int fd = ::open(host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) walk_fd(fd, "", out);
}

int compare(const std::string& left, const std::string& right, bool print_rows) {
  using clock = std::chrono::steady_clock;
  auto t0 = clock::now();
  // Both sides are listed at the same time, as the comparison worker does.
  std::vector<core::SyncItem> l, r;
  std::thread other([&] { walk(right, r); });
  walk(left, l);
  other.join();
  auto t1 = clock::now();
  core::SyncOptions options{.direction = core::SyncDirection::LeftToRight, .delete_orphans = true, .ignore_hour = false};
  auto rows = core::compare_for_sync(l, r, options, {});
  auto t2 = clock::now();
  std::map<std::string_view, size_t> by_status;
  size_t actions = 0;
  for (const auto& row : rows) {
    ++by_status[row.status];
    if (row.action != core::SyncAction::Nothing) ++actions;
  }
  std::printf("%zu + %zu entries, %zu rows, %zu with an action:", l.size(), r.size(), rows.size(), actions);
  for (const auto& [status, n] : by_status)
    if (status != "the same") std::printf(" %.*s %zu;", static_cast<int>(status.size()), status.data(), n);
  std::printf("\n");
  if (print_rows) {
    for (const auto& row : rows) {
      if (row.action == core::SyncAction::Nothing) continue;
      std::string path = row.path;
      for (char& c : path)
        if (c == '\\') c = '/';
      std::printf("%d\t%s\n", static_cast<int>(row.action), path.c_str());
    }
  }
  if (std::getenv("ORV_BENCH_VERBOSE")) {
    auto ms = [](auto d) { return std::chrono::duration<double, std::milli>(d).count(); };
    std::fprintf(stderr, "listing %.0f ms, comparison %.0f ms\n", ms(t1 - t0), ms(t2 - t1));
  }
  // The lists and rows are left to the end of the process: freeing them is no
  // part of the comparison.
  std::fflush(stdout);
  std::_Exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  std::string cmd = argc > 1 ? argv[1] : "";
  if (cmd == "gen" && argc >= 3) return generate(argv[2], argc > 3 ? std::stoul(argv[3]) : 100000);
  if (cmd == "compare" && argc >= 4) return compare(argv[2], argv[3], argc > 4 && std::string(argv[4]) == "--rows");
  std::fprintf(stderr, "usage: %s gen <folder> [entries] | compare <left> <right> [--rows]\n", argv[0]);
  return 2;
}
