#include "sys/fs_measure.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <memory>
#include <string>
#include <vector>

#include "sys/faults.h"
#include "sys/paths.h"
#include "sys/posix/fs_common.h"

namespace orv::sys {
namespace {

using detail::linux_dirent64;

constexpr size_t kMeasureReadBytes = 64 * 1024;
// Threads that walk a tree together.
constexpr unsigned kThreads = 4;

// Adds up the files of the folder at `host` and pushes its subfolders.
void add_folder(const std::string& host, TreeSize& total, std::vector<std::string>& pending, char* buf) {
  int fd = ::open(host.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;  // unreadable, or replaced by a link meanwhile
  for (;;) {
    long n = ::syscall(SYS_getdents64, fd, buf, kMeasureReadBytes);
    if (n <= 0) break;
    for (long off = 0; off < n;) {
      auto* d = reinterpret_cast<linux_dirent64*>(buf + off);
      off += d->d_reclen;
      const char* name = d->d_name;
      if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
      unsigned type = d->d_type;
      uint64_t size = 0;
      if (type == DT_REG || type == DT_UNKNOWN) {
        struct statx sx {};
        if (::statx(fd, name, AT_SYMLINK_NOFOLLOW | AT_STATX_DONT_SYNC, STATX_TYPE | STATX_SIZE, &sx) != 0)
          continue;  // gone meanwhile
        type = S_ISREG(sx.stx_mode) ? DT_REG : S_ISDIR(sx.stx_mode) ? DT_DIR : DT_UNKNOWN;
        size = sx.stx_size;
      }
      if (type == DT_REG) {
        total.bytes += size;
        ++total.files;
      } else if (type == DT_DIR) {
        std::string& sub = pending.emplace_back();
        sub.reserve(host.size() + 1 + std::strlen(name));
        sub.append(host);
        if (host != "/") sub.push_back('/');
        sub.append(name);
      }
      // Links, junctions, devices, pipes and sockets add nothing.
    }
  }
  ::close(fd);
}

}  // namespace

std::optional<TreeSize> measure_tree(std::string_view windows_path, const std::atomic<bool>& stop) {
  if (injected_fault("measure", detail::fault_path(windows_path))) return TreeSize{};
  auto host = to_host(windows_path);
  if (!host) return TreeSize{};
  // The folder itself is followed when it is a link, as its path is; nothing below it is.
  char* real = ::realpath(host->c_str(), nullptr);
  if (!real) return TreeSize{};
  std::vector<std::string> pending{real};
  ::free(real);
  // The first folder is read here; when it has subfolders, a few threads
  // share the rest of the tree (a stat per file is most of the work).
  std::unique_ptr<char[]> buf(new char[kMeasureReadBytes]);
  TreeSize total;
  std::string first = std::move(pending.back());
  pending.pop_back();
  add_folder(first, total, pending, buf.get());
  if (pending.empty()) return total;
  if (stop.load(std::memory_order_relaxed)) return std::nullopt;

  std::mutex m;
  std::condition_variable more;
  unsigned busy = 0;
  bool stopped = false;
  auto worker = [&] {
    std::unique_ptr<char[]> names(new char[kMeasureReadBytes]);
    TreeSize mine;
    std::vector<std::string> found;
    std::unique_lock lock(m);
    for (;;) {
      more.wait(lock, [&] { return !pending.empty() || busy == 0 || stopped; });
      if (stopped || pending.empty()) break;
      std::string folder = std::move(pending.back());
      pending.pop_back();
      ++busy;
      lock.unlock();
      found.clear();
      add_folder(folder, mine, found, names.get());
      bool seen_stop = stop.load(std::memory_order_relaxed);
      lock.lock();
      --busy;
      if (seen_stop) stopped = true;
      for (auto& f : found) pending.push_back(std::move(f));
      if (!found.empty() || busy == 0 || stopped) more.notify_all();
    }
    total.bytes += mine.bytes;
    total.files += mine.files;
  };
  {
    std::vector<std::jthread> helpers;
    for (unsigned t = 1; t < kThreads; ++t) helpers.emplace_back(worker);
    worker();
  }
  if (stopped) return std::nullopt;
  return total;
}

}  // namespace orv::sys
