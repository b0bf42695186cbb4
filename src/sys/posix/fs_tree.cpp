/*
 * Copies, moves and deletes whole trees on the host file system. Each public function turns its
 * Windows path into a host path, refuses dangerous pairs or the root, and hands over to a
 * recursive helper that works on host paths alone. The helpers look at entries with lstat, so a
 * link is handled as a link and not followed. New files and links are built under a temporary name
 * beside the target and renamed into place. A move tries rename first and falls back to copy and
 * delete across file systems. The first error ends the walk, and what was done up to then stays
 * done.
 */
#include "sys/fs_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string>
#include <vector>

#include "sys/faults.h"
#include "sys/paths.h"
#include "sys/posix/fs_common.h"

namespace orv::sys {
namespace {

std::string join(const std::string& folder, std::string_view name) {
  return folder == "/" ? "/" + std::string(name) : folder + "/" + std::string(name);
}

// "/a/b" gives "/a"; "/a" and a name with no slash both give "/".
std::string parent_of(const std::string& host) {
  auto slash = host.find_last_of('/');
  return slash == 0 || slash == std::string::npos ? "/" : host.substr(0, slash);
}

// Trailing slashes are cut for two reasons: lstat on "/a/link/" would follow the link, and
// `inside` compares against a folder name without one. A lone "/" stays.
Result<std::string> host_of(std::string_view op, std::string_view windows_path) {
  if (auto f = injected_fault(op, detail::fault_path(windows_path))) return std::unexpected(*f);
  auto host = to_host(windows_path);
  if (host) {
    while (host->size() > 1 && host->back() == '/') host->pop_back();
  }
  return host;
}

// The names are collected and the folder closed before the caller acts, so callers may delete or
// rename entries while they loop, and deep recursion holds no folder open.
Result<std::vector<std::string>> children(const std::string& folder) {
  DIR* d = ::opendir(folder.c_str());
  if (!d) return std::unexpected(last_error(folder));
  std::vector<std::string> out;
  while (dirent* e = ::readdir(d)) {
    std::string_view n = e->d_name;
    if (n != "." && n != "..") out.emplace_back(n);
  }
  ::closedir(d);
  return out;
}

// A fresh name beside the target for writing its replacement.
std::string temp_sibling(const std::string& target) {
  static thread_local std::mt19937_64 rng{std::random_device{}()};
  // Staying in the target's folder keeps the later rename within one file system. Nothing here
  // checks that the name is free.
  return join(parent_of(target), "." + std::string(detail::host_leaf(target)) + ".orv-" + std::to_string(rng() % 1000000000));
}

Status copy_file_contents(const std::string& from, const std::string& to, const struct stat& st) {
  int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (in < 0) return std::unexpected(last_error(from));
  std::string tmp;
  int out = -1;
  for (int tries = 0; tries < 100 && out < 0; ++tries) {
    tmp = temp_sibling(to);
    // O_EXCL makes a taken name fail with EEXIST, the one error that earns another try. Mode 0600
    // keeps the half-written file private until the source's mode is set.
    out = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0 && errno != EEXIST) break;
  }
  if (out < 0) {
    // Taken before close, which may change errno.
    Error e = last_error(to);
    ::close(in);
    return std::unexpected(e);
  }
  Status result;
  for (;;) {
    // Null offsets make both descriptors advance their own positions, so each round, and the plain
    // loop below, carries on where the last call ended.
    ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
    if (n == 0) break;
    if (n > 0) continue;
    if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
      result = std::unexpected(last_error(from));
      break;
    }
    char buf[1 << 16];  // copy_file_range refused: plain reads and writes
    ssize_t r;
    while ((r = ::read(in, buf, sizeof buf)) > 0) {
      for (ssize_t done = 0; done < r;) {
        ssize_t w = ::write(out, buf + done, size_t(r - done));
        if (w < 0) break;
        done += w;
      }
    }
    if (r < 0) result = std::unexpected(last_error(from));
    break;
  }
  // Mode and times come after the data, since writing would move the modification time again.
  if (result) {
    ::fchmod(out, st.st_mode & 07777);
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::futimens(out, times);
  }
  // Some file systems report a failed write only at close, so this is checked before the rename.
  // An earlier error is kept.
  if (::close(out) != 0 && result) result = std::unexpected(last_error(to));
  ::close(in);
  if (result && ::rename(tmp.c_str(), to.c_str()) != 0) result = std::unexpected(last_error(to));
  if (!result) ::unlink(tmp.c_str());
  return result;
}

Status copy_host(const std::string& from, const std::string& to) {
  struct stat st, dst;
  if (::lstat(from.c_str(), &st) != 0) return std::unexpected(last_error(from));
  bool target_exists = ::lstat(to.c_str(), &dst) == 0;
  if (S_ISDIR(st.st_mode)) {
    if (target_exists && !S_ISDIR(dst.st_mode)) return fail(ERROR_ALREADY_EXISTS, to);
    // 0700 lets the folder be filled; a source mode such as 0555 would refuse new entries, so it
    // is applied after the children.
    if (!target_exists && ::mkdir(to.c_str(), 0700) != 0) return std::unexpected(last_error(to));
    auto names = children(from);
    if (!names) return std::unexpected(names.error());
    for (const auto& n : *names)
      if (auto r = copy_host(join(from, n), join(to, n)); !r) return r;
    ::chmod(to.c_str(), st.st_mode & 07777);
    // Last of all, because each entry created inside moves the folder's modification time.
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::utimensat(AT_FDCWD, to.c_str(), times, AT_SYMLINK_NOFOLLOW);
    return {};
  }
  if (target_exists && S_ISDIR(dst.st_mode)) return fail(ERROR_ALREADY_EXISTS, to);
  if (S_ISLNK(st.st_mode)) {
    // readlink writes no terminator and returns the length, to which the string is then cut.
    std::string target(size_t(st.st_size) + 1, '\0');
    ssize_t n = ::readlink(from.c_str(), target.data(), target.size());
    if (n < 0) return std::unexpected(last_error(from));
    target.resize(size_t(n));
    // symlink cannot replace an existing name but rename can, so the link is made aside first.
    std::string tmp = temp_sibling(to);
    if (::symlink(target.c_str(), tmp.c_str()) != 0) return std::unexpected(last_error(to));
    if (::rename(tmp.c_str(), to.c_str()) != 0) {
      Error e = last_error(to);
      ::unlink(tmp.c_str());
      return std::unexpected(e);
    }
    return {};
  }
  if (!S_ISREG(st.st_mode)) return fail(ERROR_NOT_SUPPORTED, from);
  return copy_file_contents(from, to, st);
}

Status remove_host(const std::string& host) {
  struct stat st;
  if (::lstat(host.c_str(), &st) != 0) return std::unexpected(last_error(host));
  if (S_ISDIR(st.st_mode)) {
    auto names = children(host);
    if (!names) return std::unexpected(names.error());
    for (const auto& n : *names)
      if (auto r = remove_host(join(host, n)); !r) return r;
    if (::rmdir(host.c_str()) != 0) return std::unexpected(last_error(host));
    return {};
  }
  if (::unlink(host.c_str()) != 0) return std::unexpected(last_error(host));
  return {};
}

Status move_host(const std::string& from, const std::string& to) {
  struct stat st, dst;
  if (::lstat(from.c_str(), &st) != 0) return std::unexpected(last_error(from));
  bool target_exists = ::lstat(to.c_str(), &dst) == 0;
  if (target_exists && S_ISDIR(st.st_mode) != S_ISDIR(dst.st_mode)) return fail(ERROR_ALREADY_EXISTS, to);
  if (target_exists && S_ISDIR(st.st_mode)) {
    // Both paths name one folder. Merging it into itself would end in rmdir on the folder just
    // "moved", deleting it if it were empty.
    if (st.st_dev == dst.st_dev && st.st_ino == dst.st_ino) return {};
    auto names = children(from);  // merge into the existing folder
    if (!names) return std::unexpected(names.error());
    for (const auto& n : *names)
      if (auto r = move_host(join(from, n), join(to, n)); !r) return r;
    if (::rmdir(from.c_str()) != 0) return std::unexpected(last_error(from));
    return {};
  }
  if (::rename(from.c_str(), to.c_str()) == 0) return {};
  if (errno != EXDEV) return std::unexpected(last_error(to));
  // Different file systems: the source is removed only once copy_host reports success.
  if (auto r = copy_host(from, to); !r) return r;
  return remove_host(from);
}

// The character after the prefix must be a slash: "/a/bc" starts with "/a/b" but is not inside it.
// Equal paths count as inside.
bool inside(const std::string& path, const std::string& folder) {
  return path == folder || (path.starts_with(folder) && (folder == "/" || path[folder.size()] == '/'));
}

}  // namespace

Status copy_tree(std::string_view source, std::string_view target) {
  auto from = host_of("copy", source);
  if (!from) return std::unexpected(from.error());
  auto to = to_host(target);
  if (!to) return std::unexpected(to.error());
  while (to->size() > 1 && to->back() == '/') to->pop_back();
  // Copying "/a" to "/a/b" would create "/a/b" before listing "/a", then find it there and copy it
  // into itself, ever deeper.
  if (inside(*to, *from)) return fail(ERROR_INVALID_PARAMETER, *to);
  return copy_host(*from, *to);
}

Status move_tree(std::string_view source, std::string_view target) {
  auto from = host_of("move", source);
  if (!from) return std::unexpected(from.error());
  auto to = to_host(target);
  if (!to) return std::unexpected(to.error());
  while (to->size() > 1 && to->back() == '/') to->pop_back();
  // Must come before `inside`, which would refuse equal paths.
  if (*to == *from) return {};
  if (inside(*to, *from)) return fail(ERROR_INVALID_PARAMETER, *to);
  return move_host(*from, *to);
}

Status remove_tree(std::string_view path) {
  auto host = host_of("delete", path);
  if (!host) return std::unexpected(host.error());
  if (*host == "/") return fail(ERROR_ACCESS_DENIED, *host);
  return remove_host(*host);
}

}  // namespace orv::sys
