// Duplicate finder over a generated tree.
//   orv_bench_dupes gen <folder> [files]   makes the tree (with traps)
//   orv_bench_dupes find <folder> [--sets] walks it and finds duplicate contents
// "find" prints the number of sets and of files in them; with --sets, then
// each set's host paths, one a line, a blank line after each set.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/dupes.h"
#include "vfs/dupe_files.h"
#include "sys/paths.h"

namespace fs = std::filesystem;
using namespace orv;

namespace {

void write_file(const fs::path& p, const std::string& bytes) {
  int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
    std::perror(p.c_str());
    std::exit(1);
  }
  ::close(fd);
}

std::string random_bytes(std::mt19937_64& rng, size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; i += 8) {
    uint64_t v = rng();
    for (size_t k = 0; k < 8 && i + k < n; ++k) s[i + k] = static_cast<char>(v >> (8 * k));
  }
  return s;
}

// A tree of `total` files in 200 folders: unique files, true duplicate sets,
// same-size files that differ early, and large files whose first 64 KiB agree
// but whose tails differ.
int generate(const fs::path& root, size_t total) {
  std::mt19937_64 rng(42);
  const size_t folders = 200;
  for (size_t d = 0; d < folders; ++d) fs::create_directories(root / ("d" + std::to_string(d / 20)) / ("s" + std::to_string(d)));
  size_t made = 0;
  auto place = [&](const std::string& bytes) {
    size_t d = made % folders;
    write_file(root / ("d" + std::to_string(d / 20)) / ("s" + std::to_string(d)) / ("f" + std::to_string(made) + ".bin"), bytes);
    ++made;
  };
  std::uniform_int_distribution<size_t> small(1, 16384);
  // Duplicate sets of 2 to 4 copies: about 30% of the files.
  while (made < total * 3 / 10) {
    std::string bytes = random_bytes(rng, small(rng));
    for (size_t k = 0, n = 2 + rng() % 3; k < n && made < total; ++k) place(bytes);
  }
  // Same-size traps: groups of 3 files of one size with different bytes: 30%.
  while (made < total * 6 / 10) {
    size_t n = small(rng);
    for (int k = 0; k < 3 && made < total; ++k) place(random_bytes(rng, n));
  }
  // Same head, different tail: pairs of 80 KiB files: 5%.
  while (made < total * 65 / 100) {
    std::string head = random_bytes(rng, 65536);
    for (int k = 0; k < 2 && made < total; ++k) place(head + random_bytes(rng, 16384));
  }
  // Unique files for the rest.
  while (made < total) place(random_bytes(rng, small(rng)));
  std::printf("made %zu files\n", made);
  return 0;
}

void walk(const std::string& host, const std::string& win, std::vector<core::DupeFile>& out) {
  DIR* dir = ::opendir(host.c_str());
  if (!dir) return;
  int dfd = ::dirfd(dir);
  while (dirent* e = ::readdir(dir)) {
    std::string_view name = e->d_name;
    if (name == "." || name == "..") continue;
    struct stat st {};
    if (::fstatat(dfd, e->d_name, &st, 0) != 0) continue;
    std::string child_host = host + "/" + e->d_name;
    std::string child_win = win + "\\" + e->d_name;
    if (S_ISDIR(st.st_mode)) {
      walk(child_host, child_win, out);
    } else if (S_ISREG(st.st_mode)) {
      out.push_back({child_win, std::string(name), static_cast<uint64_t>(st.st_size),
                     static_cast<int64_t>(st.st_mtim.tv_sec) * 1000, static_cast<uint64_t>(st.st_dev),
                     static_cast<uint64_t>(st.st_ino)});
    }
  }
  ::closedir(dir);
}

int find(const std::string& root, bool print_sets) {
  auto win = sys::to_windows(fs::absolute(root).string());
  if (!win) {
    std::fprintf(stderr, "no Windows path for %s\n", root.c_str());
    return 1;
  }
  using clock = std::chrono::steady_clock;
  auto t0 = clock::now();
  std::vector<core::DupeFile> files;
  walk(fs::absolute(root).string(), *win, files);
  auto t1 = clock::now();
  const char* threads = std::getenv("ORV_BENCH_THREADS");
  vfs::HeadHashCache heads(files, threads ? static_cast<unsigned>(std::atoi(threads)) : 0);
  auto t2 = clock::now();
  auto sets = core::find_duplicates(
      files, core::DupeMatch::Contents, std::cref(heads),
      [](const core::DupeFile& a, const core::DupeFile& b) { return vfs::same_file_content(a.path, b.path); });
  auto t3 = clock::now();
  if (std::getenv("ORV_BENCH_VERBOSE")) {
    auto ms = [](auto d) { return std::chrono::duration<double, std::milli>(d).count(); };
    std::fprintf(stderr, "walk %.0f ms, head hashes %.0f ms, finder %.0f ms\n", ms(t1 - t0), ms(t2 - t1), ms(t3 - t2));
  }
  size_t in_sets = 0;
  for (const auto& s : sets) in_sets += s.size();
  std::printf("%zu files, %zu sets, %zu files in sets\n", files.size(), sets.size(), in_sets);
  if (print_sets) {
    for (const auto& s : sets) {
      for (size_t i : s) std::printf("%s\n", sys::to_host(files[i].path).value_or("?").c_str());
      std::printf("\n");
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string cmd = argc > 1 ? argv[1] : "";
  if (cmd == "gen" && argc >= 3) return generate(argv[2], argc > 3 ? std::stoul(argv[3]) : 20000);
  if (cmd == "find" && argc >= 3) return find(argv[2], argc > 3 && std::string(argv[3]) == "--sets");
  std::fprintf(stderr, "usage: %s gen <folder> [files] | find <folder> [--sets]\n", argv[0]);
  return 2;
}
