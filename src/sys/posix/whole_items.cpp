#include "sys/whole_items.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "sys/faults.h"
#include "sys/fs_walk.h"
#include "sys/host_names.h"
#include "sys/paths.h"
#include "sys/posix/fs_common.h"

// Every step below the top items works on open folders and names in them
// (openat with O_NOFOLLOW, fdopendir, unlinkat, renameat): a folder that is
// swapped for a link while the walk runs is never followed.

namespace orv::sys {
namespace {

// An open descriptor; closed when dropped.
struct Fd {
  int fd = -1;
  Fd() = default;
  explicit Fd(int f) : fd(f) {}
  Fd(Fd&& o) noexcept : fd(o.fd) { o.fd = -1; }
  Fd& operator=(Fd&& o) noexcept {
    std::swap(fd, o.fd);
    return *this;
  }
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
  explicit operator bool() const { return fd >= 0; }
};

// An item as a folder and a name in it.
struct At {
  int dir;
  const std::string& name;
  const std::string& shown;  // the host path, for errors
};

std::string child_path(const std::string& folder, std::string_view name) {
  return folder == "/" ? "/" + std::string(name) : folder + "/" + std::string(name);
}

Result<std::string> host_of(std::string_view op, std::string_view windows_path) {
  return detail::host_of(op, windows_path, detail::PathIs::Item);
}

// The parent of a host path, opened, and the leaf name.
Result<std::pair<Fd, std::string>> open_parent(const std::string& host) {
  int fd = ::open(detail::host_parent(host).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return std::unexpected(last_error(host));
  return std::pair{Fd(fd), std::string(detail::host_leaf(host))};
}

// The folder `name` of `dir`, never through a link (ELOOP or ENOTDIR then).
Fd open_folder_at(int dir, const std::string& name) {
  return Fd(::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

// The names in an open folder (the descriptor stays open).
Result<std::vector<std::string>> children(int dir, const std::string& shown) {
  int copy = ::fcntl(dir, F_DUPFD_CLOEXEC, 0);
  if (copy < 0) return std::unexpected(last_error(shown));
  DIR* d = ::fdopendir(copy);
  if (!d) {
    Error e = last_error(shown);
    ::close(copy);
    return std::unexpected(e);
  }
  ::rewinddir(d);
  std::vector<std::string> out;
  errno = 0;
  while (dirent* e = ::readdir(d)) {
    std::string_view n = e->d_name;
    if (n != "." && n != "..") out.emplace_back(n);
    errno = 0;
  }
  Error failed = errno != 0 ? last_error(shown) : Error{};
  ::closedir(d);
  if (failed.code) return std::unexpected(failed);
  return out;
}

// Hands `step` each item of the open folder `src` with the same name in the
// open folder `dst`, both as names in those descriptors; stops at the first
// failure. `from` and `to` are the two folders, for the shown paths.
Status each_child(int src, int dst, At from, At to, Status (*step)(At, At)) {
  auto names = children(src, from.shown);
  if (!names) return std::unexpected(names.error());
  for (const auto& n : *names) {
    std::string a = child_path(from.shown, n), b = child_path(to.shown, n);
    if (auto r = step({src, n, a}, {dst, n, b}); !r) return r;
  }
  return {};
}

// A fresh name beside `name` for writing its replacement.
std::string temp_name(const std::string& name) {
  return host_temp_name(name, "tree");
}

Status copy_file_contents(int in, At to, const struct stat& st) {
  std::string tmp;
  int out = -1;
  for (int tries = 0; tries < 100 && out < 0; ++tries) {
    tmp = temp_name(to.name);
    out = ::openat(to.dir, tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (out < 0 && errno != EEXIST) break;
  }
  if (out < 0) return std::unexpected(last_error(to.shown));
  Status result = detail::copy_file_data(in, out, uint64_t(st.st_size), uint64_t(st.st_blocks),
                                          uint64_t(st.st_dev), to.shown, nullptr);
  // A source that changed while it was read gives a copy of neither version: never named.
  if (result) result = detail::check_unchanged(in, detail::stamp_of(st), to.shown);
  if (result) {
    ::fchmod(out, st.st_mode & 07777);
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::futimens(out, times);
  }
  if (::close(out) != 0 && result) result = std::unexpected(last_error(to.shown));
  if (result && ::renameat(to.dir, tmp.c_str(), to.dir, to.name.c_str()) != 0)
    result = std::unexpected(last_error(to.shown));
  if (!result) ::unlinkat(to.dir, tmp.c_str(), 0);
  return result;
}

Status copy_at(At from, At to) {
  struct stat st, dst;
  if (::fstatat(from.dir, from.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return std::unexpected(last_error(from.shown));
  bool target_exists = ::fstatat(to.dir, to.name.c_str(), &dst, AT_SYMLINK_NOFOLLOW) == 0;
  if (S_ISDIR(st.st_mode)) {
    if (target_exists && !S_ISDIR(dst.st_mode)) return fail(ERROR_ALREADY_EXISTS, to.shown);
    Fd src = open_folder_at(from.dir, from.name);
    if (!src) return std::unexpected(last_error(from.shown));
    if (!target_exists && ::mkdirat(to.dir, to.name.c_str(), 0700) != 0) return std::unexpected(last_error(to.shown));
    Fd dstd = open_folder_at(to.dir, to.name);
    if (!dstd) return std::unexpected(last_error(to.shown));
    if (auto r = each_child(src.fd, dstd.fd, from, to, copy_at); !r) return r;
    ::fchmod(dstd.fd, st.st_mode & 07777);
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::futimens(dstd.fd, times);
    return {};
  }
  if (target_exists && S_ISDIR(dst.st_mode)) return fail(ERROR_ALREADY_EXISTS, to.shown);
  if (S_ISLNK(st.st_mode)) {
    std::string target(size_t(st.st_size) + 1, '\0');
    ssize_t n = ::readlinkat(from.dir, from.name.c_str(), target.data(), target.size());
    if (n < 0) return std::unexpected(last_error(from.shown));
    target.resize(size_t(n));
    std::string tmp = temp_name(to.name);
    if (::symlinkat(target.c_str(), to.dir, tmp.c_str()) != 0) return std::unexpected(last_error(to.shown));
    if (::renameat(to.dir, tmp.c_str(), to.dir, to.name.c_str()) != 0) {
      Error e = last_error(to.shown);
      ::unlinkat(to.dir, tmp.c_str(), 0);
      return std::unexpected(e);
    }
    return {};
  }
  if (!S_ISREG(st.st_mode)) return fail(ERROR_NOT_SUPPORTED, from.shown);
  Fd in(::openat(from.dir, from.name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  if (!in) return std::unexpected(last_error(from.shown));
  // What is copied is what was opened, whatever the name held a moment before.
  if (::fstat(in.fd, &st) != 0) return std::unexpected(last_error(from.shown));
  if (!S_ISREG(st.st_mode)) return fail(ERROR_NOT_SUPPORTED, from.shown);
  ::fcntl(in.fd, F_SETFL, ::fcntl(in.fd, F_GETFL) & ~O_NONBLOCK);
  return copy_file_contents(in.fd, to, st);
}

// `gone` (when given) takes the host path of each item removed whole, the
// outermost only: a folder removed with all in it stands for its items.
// On a failure it holds what went before it.
Status remove_at(At item, std::vector<std::string>* gone = nullptr) {
  if (::unlinkat(item.dir, item.name.c_str(), 0) == 0) {
    if (gone) gone->push_back(item.shown);
    return {};
  }
  if (errno != EISDIR && errno != EPERM) return std::unexpected(last_error(item.shown));
  // A folder: emptied through its own descriptor, then removed.
  Fd folder = open_folder_at(item.dir, item.name);
  if (!folder) {
    if (errno != ELOOP && errno != ENOTDIR) return std::unexpected(last_error(item.shown));
    // No longer a folder (a link put in its place): only the name goes.
    if (::unlinkat(item.dir, item.name.c_str(), 0) != 0) return std::unexpected(last_error(item.shown));
    if (gone) gone->push_back(item.shown);
    return {};
  }
  auto names = children(folder.fd, item.shown);
  if (!names) return std::unexpected(names.error());
  const size_t before = gone ? gone->size() : 0;
  for (const auto& n : *names) {
    std::string shown = child_path(item.shown, n);
    if (auto r = remove_at({folder.fd, n, shown}, gone); !r) return r;
  }
  if (::unlinkat(item.dir, item.name.c_str(), AT_REMOVEDIR) != 0) return std::unexpected(last_error(item.shown));
  if (gone) {
    gone->resize(before);
    gone->push_back(item.shown);
  }
  return {};
}

Status move_at(At from, At to) {
  struct stat st, dst;
  if (::fstatat(from.dir, from.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return std::unexpected(last_error(from.shown));
  bool target_exists = ::fstatat(to.dir, to.name.c_str(), &dst, AT_SYMLINK_NOFOLLOW) == 0;
  if (target_exists && S_ISDIR(st.st_mode) != S_ISDIR(dst.st_mode)) return fail(ERROR_ALREADY_EXISTS, to.shown);
  if (target_exists && S_ISDIR(st.st_mode)) {
    if (st.st_dev == dst.st_dev && st.st_ino == dst.st_ino) return {};
    // Merged into the existing folder.
    Fd src = open_folder_at(from.dir, from.name);
    if (!src) return std::unexpected(last_error(from.shown));
    Fd dstd = open_folder_at(to.dir, to.name);
    if (!dstd) return std::unexpected(last_error(to.shown));
    if (auto r = each_child(src.fd, dstd.fd, from, to, move_at); !r) return r;
    if (::unlinkat(from.dir, from.name.c_str(), AT_REMOVEDIR) != 0) return std::unexpected(last_error(from.shown));
    return {};
  }
  if (::renameat(from.dir, from.name.c_str(), to.dir, to.name.c_str()) == 0) return {};
  if (errno != EXDEV) return std::unexpected(last_error(to.shown));
  if (auto r = copy_at(from, to); !r) return r;
  return remove_at(from);
}

// Whether `path` is the item `folder` or inside it: by the paths' text, or,
// for a real folder, by what the folders on the way to `path` are (another
// path to the folder, a bind mount or a link, is seen through).
bool inside(const std::string& path, const std::string& folder) {
  if (path == folder || (path.starts_with(folder) && (folder == "/" || path[folder.size()] == '/'))) return true;
  struct stat st {};
  if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  const ItemIdentity id{uint64_t(st.st_dev), uint64_t(st.st_ino)};
  const auto chain = detail::host_folder_chain(path);
  return std::find(chain.begin(), chain.end(), id) != chain.end();
}

}  // namespace

Status copy_tree(std::string_view source, std::string_view target) {
  auto from = host_of("copy", source);
  if (!from) return std::unexpected(from.error());
  auto to = to_host(target);
  if (!to) return std::unexpected(to.error());
  while (to->size() > 1 && to->back() == '/') to->pop_back();
  if (inside(*to, *from)) return fail(ERROR_INVALID_PARAMETER, *to);
  auto a = open_parent(*from);
  if (!a) return std::unexpected(a.error());
  auto b = open_parent(*to);
  if (!b) return std::unexpected(b.error());
  return detail::windows_context(copy_at({a->first.fd, a->second, *from}, {b->first.fd, b->second, *to}));
}

Status move_tree(std::string_view source, std::string_view target) {
  auto from = host_of("move", source);
  if (!from) return std::unexpected(from.error());
  auto to = to_host(target);
  if (!to) return std::unexpected(to.error());
  while (to->size() > 1 && to->back() == '/') to->pop_back();
  if (*to == *from) return {};
  if (inside(*to, *from)) return fail(ERROR_INVALID_PARAMETER, *to);
  auto a = open_parent(*from);
  if (!a) return std::unexpected(a.error());
  auto b = open_parent(*to);
  if (!b) return std::unexpected(b.error());
  return detail::windows_context(move_at({a->first.fd, a->second, *from}, {b->first.fd, b->second, *to}));
}

Status remove_tree(std::string_view path, std::vector<std::string>* removed) {
  auto host = host_of("delete", path);
  if (!host) return std::unexpected(host.error());
  if (*host == "/") return fail(ERROR_ACCESS_DENIED, *host);
  auto parent = open_parent(*host);
  if (!parent) return std::unexpected(parent.error());
  std::vector<std::string> gone;
  Status done = detail::windows_context(remove_at({parent->first.fd, parent->second, *host}, removed ? &gone : nullptr));
  if (removed) {
    if (done) {
      removed->emplace_back(path);
    } else {
      for (const auto& h : gone) {
        auto win = to_windows(h);
        removed->push_back(win ? *win : h);
      }
    }
  }
  return done;
}

Status remove_tree_in(const OpenFolder& folder, std::string_view name, std::string_view windows_path) {
  if (auto f = injected_fault("delete", detail::fault_path(windows_path))) return std::unexpected(*f);
  auto host = to_host(windows_path);
  if (!host) return std::unexpected(host.error());
  auto named = detail::item_host_name(name, windows_path);
  if (!named) return std::unexpected(named.error());
  const std::string& n = *named;
  return detail::windows_context(remove_at({folder.native_handle(), n, *host}));
}

}  // namespace orv::sys
