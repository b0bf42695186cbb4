/*
 * Swaps a folder for a symbolic link and back on a thread of its own, and writes and counts
 * numbered files whose contents show whether they were touched. The stop flag is read once per
 * round, so a round that has begun still tries to put the folder back before the destructor's join
 * returns.
 */
#include "support/folder_swap.h"

#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace orv::test {

FolderSwapper::FolderSwapper(std::string folder, std::string elsewhere)
    : folder_(std::move(folder)), elsewhere_(std::move(elsewhere)) {
  thread_ = std::thread([this] {
    const std::string away = folder_ + ".away";
    while (!stop_.load()) {
      if (::rename(folder_.c_str(), away.c_str()) != 0) {
        sched_yield();
        continue;
      }
      if (::symlink(elsewhere_.c_str(), folder_.c_str()) == 0) {
        ++swaps_;
        std::this_thread::sleep_for(std::chrono::microseconds(300));
        struct stat st {};
        // lstat looks at the name itself, not at the link's target. Only a link is removed, so
        // anything else that took the name meanwhile stays.
        if (::lstat(folder_.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) ::unlink(folder_.c_str());
      }
      ::rename(away.c_str(), folder_.c_str());
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
  });
}

FolderSwapper::~FolderSwapper() {
  stop_ = true;
  thread_.join();
}

bool swap_for_link(const std::string& folder, const std::string& elsewhere) {
  const std::string away = folder + ".away";
  return ::rename(folder.c_str(), away.c_str()) == 0 && ::symlink(elsewhere.c_str(), folder.c_str()) == 0;
}

void fill_folder(const std::string& host_folder, int count, const std::string& tag) {
  std::filesystem::create_directories(host_folder);
  for (int i = 0; i < count; ++i) std::ofstream(host_folder + "/f" + std::to_string(i)) << tag << ' ' << i;
}

int intact_files(const std::string& host_folder, int count, const std::string& tag) {
  int n = 0;
  for (int i = 0; i < count; ++i) {
    std::ifstream in(host_folder + "/f" + std::to_string(i));
    std::stringstream s;
    s << in.rdbuf();
    // The whole text must match: for the tag "a", f2 counts only when it holds exactly "a 2".
    if (in && s.str() == tag + " " + std::to_string(i)) ++n;
  }
  return n;
}

}  // namespace orv::test
