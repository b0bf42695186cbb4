/*
 * Finds out from /proc which processes have a file open or hold a lock on it. Files are compared
 * by device and inode number, not by path, so a file opened under another name is recognized too.
 * processes_holding() goes through the descriptors of the processes listed, while lock_holder()
 * reads the kernel's lock table.
 */
#include "sys/proc_files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "sys/faults.h"
#include "sys/paths.h"
#include "sys/posix/fs_common.h"
#include "sys/utf8.h"

namespace orv::sys {
namespace {

std::vector<int> process_ids() {
  std::vector<int> out;
  DIR* d = ::opendir("/proc");
  if (!d) return out;
  while (dirent* e = ::readdir(d)) {
    std::string_view n = e->d_name;
    if (!n.empty() && std::all_of(n.begin(), n.end(), [](char c) { return std::isdigit((unsigned char)c); }))
      out.push_back(std::stoi(std::string(n)));
  }
  ::closedir(d);
  std::sort(out.begin(), out.end());
  return out;
}

// stat() on an entry of the fd folder follows it to the open file itself. A process that has
// ended, or whose folder may not be read, counts as not holding the file.
bool holds(int pid, dev_t dev, ino_t ino) {
  std::string fds = "/proc/" + std::to_string(pid) + "/fd";
  DIR* d = ::opendir(fds.c_str());
  if (!d) return false;
  bool found = false;
  while (dirent* e = ::readdir(d)) {
    if (e->d_name[0] == '.') continue;
    struct stat st;
    if (::stat((fds + "/" + e->d_name).c_str(), &st) == 0 && st.st_dev == dev && st.st_ino == ino) {
      found = true;
      break;
    }
  }
  ::closedir(d);
  return found;
}

std::string app_name(int pid) {
  std::string base = "/proc/" + std::to_string(pid);
  char buf[4096];
  ssize_t n = ::readlink((base + "/exe").c_str(), buf, sizeof buf - 1);
  if (n > 0) {
    std::string exe(buf, size_t(n));
    // The kernel adds these 10 characters once the program's file has been removed or replaced, as
    // after an update.
    if (exe.ends_with(" (deleted)")) exe.resize(exe.size() - 10);
    return replace_invalid_utf8(detail::host_leaf(exe));
  }
  // The link can't be read for many processes of other users, and kernel threads have none. The
  // name in comm is cut to 15 bytes by the kernel.
  std::ifstream in(base + "/comm");
  std::string comm;
  std::getline(in, comm);
  return replace_invalid_utf8(comm);
}

}  // namespace

// This program's own process is listed too if it has the file open, whereas lock_holder() leaves
// it out.
Result<std::vector<HoldingProcess>> processes_holding(std::string_view windows_path) {
  if (auto f = injected_fault("proc_scan", detail::fault_path(windows_path))) return std::unexpected(*f);
  auto host = to_host(windows_path);
  if (!host) return std::unexpected(host.error());
  struct stat target;
  if (::stat(host->c_str(), &target) != 0) return std::unexpected(last_error(*host));
  std::vector<HoldingProcess> out;
  for (int pid : process_ids())
    if (holds(pid, target.st_dev, target.st_ino)) out.push_back({pid, app_name(pid)});
  return out;
}

// Prefers a writer: the first write lock found is returned at once, and the first reader is given
// when the table has no writer. No result can also mean that the file couldn't be examined.
std::optional<HoldingProcess> lock_holder(const std::string& host_path) {
  struct stat target;
  if (::stat(host_path.c_str(), &target) != 0) return std::nullopt;
  char want[64];
  // Device numbers are in hexadecimal with at least two digits and the inode is in decimal, as in
  // the table: device 8:1 with inode 5678 gives "08:01:5678".
  std::snprintf(want, sizeof want, "%02x:%02x:%llu", major(target.st_dev), minor(target.st_dev),
                static_cast<unsigned long long>(target.st_ino));
  // Lines read "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF"; a waiter's
  // line has "->" after the number.
  std::ifstream table("/proc/locks");
  std::optional<HoldingProcess> reader;
  for (std::string line; std::getline(table, line);) {
    std::istringstream fields(line);
    std::string number, type, advisory, access, file;
    int pid = 0;
    if (!(fields >> number >> type) || type == "->") continue;
    if (!(fields >> advisory >> access >> pid >> file) || file != want) continue;
    // A lock that belongs to an open file description has -1 in place of a process number.
    if (pid <= 0 || pid == ::getpid()) continue;
    HoldingProcess holder{pid, app_name(pid)};
    if (access == "WRITE") return holder;
    if (!reader) reader = std::move(holder);
  }
  return reader;
}

}  // namespace orv::sys
