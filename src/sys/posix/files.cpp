#include "sys/files.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>

#include "sys/faults.h"
#include "sys/fs_walk.h"
#include "sys/host_names.h"
#include "sys/paths.h"
#include "sys/posix/fs_common.h"
#include "sys/utf8.h"

namespace orv::sys {
namespace detail {

namespace {

uint32_t parse_stored(const char* buf, ssize_t n) {
  if (n <= 0) return 0;
  std::string_view s(buf, static_cast<size_t>(n));
  if (s.starts_with("0x") || s.starts_with("0X")) s.remove_prefix(2);
  uint32_t v = 0;
  std::from_chars(s.data(), s.data() + s.size(), v, 16);
  return v & kStoredAttributeMask;
}

// getxattrat and listxattrat (Linux 6.13): read an extended attribute and
// list an item's attribute names relative to a folder.
struct XattrArgs {
  uint64_t value;
  uint32_t size;
  uint32_t flags;
};
constexpr long kGetxattrat = 464;
constexpr long kListxattrat = 465;
std::atomic<bool> g_no_getxattrat{false};
std::atomic<bool> g_no_listxattrat{false};

// A call the kernel doesn't have (ENOSYS) or a sandbox refuses (EPERM; a
// file system that gives it only has the path forms used, which read the same).
bool refused(long n) { return n < 0 && (errno == ENOSYS || errno == EPERM); }

// True when the item has no extended attribute at all: the list of its
// names is empty. False when it has some, or when the list can't be had.
bool lists_no_xattrs_at(int dirfd, const char* name) {
  if (g_no_listxattrat.load(std::memory_order_relaxed)) return false;
  // Size 0: only the length of the list is asked for, nothing is copied.
  long n = ::syscall(kListxattrat, dirfd, name, AT_SYMLINK_NOFOLLOW, nullptr, 0);
  if (refused(n)) g_no_listxattrat.store(true, std::memory_order_relaxed);
  return n == 0;
}

}  // namespace

Result<std::string> item_host_name(std::string_view name, std::string_view shown) {
  std::string n = name_to_host(name);
  if (n.empty() || n == "." || n == ".." || n.find('/') != std::string::npos)
    return fail(ERROR_INVALID_NAME, std::string(shown));
  return n;
}

std::string folder_fd_path(int dirfd, std::string_view name) {
  return "/proc/self/fd/" + std::to_string(dirfd) + "/" + std::string(name);
}

uint32_t stored_attributes(const char* host_path) {
  char buf[32];
  return parse_stored(buf, ::lgetxattr(host_path, kAttributeXattr, buf, sizeof buf));
}

uint32_t stored_attributes_at(int dirfd, const std::string& host_dir, const char* name, bool* unsupported,
                              bool names_first) {
  if (unsupported) *unsupported = false;
  // Where an empty list of names is known to mean no attribute, asking for
  // the list's length is cheaper than asking for the attribute.
  if (names_first && lists_no_xattrs_at(dirfd, name)) return 0;
  char buf[32];
  ssize_t n = -1;
  if (!g_no_getxattrat.load(std::memory_order_relaxed)) {
    XattrArgs args{reinterpret_cast<uint64_t>(buf), sizeof buf, 0};
    n = ::syscall(kGetxattrat, dirfd, name, AT_SYMLINK_NOFOLLOW, kAttributeXattr, &args, sizeof args);
    if (refused(n)) g_no_getxattrat.store(true, std::memory_order_relaxed);
  }
  if (g_no_getxattrat.load(std::memory_order_relaxed)) {
    // Older kernels, and sandboxes that refuse the newer calls: by the whole path.
    std::string full = host_dir.empty() ? folder_fd_path(dirfd, name)
                       : host_dir == "/" ? "/" + std::string(name)
                                         : host_dir + "/" + name;
    n = ::lgetxattr(full.c_str(), kAttributeXattr, buf, sizeof buf);
  }
  if (unsupported) *unsupported = n < 0 && errno == EOPNOTSUPP;
  return parse_stored(buf, n);
}

uint32_t mode_attributes(uint32_t mode, std::string_view name) {
  uint32_t a = 0;
  if (S_ISDIR(mode)) a |= FILE_ATTRIBUTE_DIRECTORY;
  if (S_ISLNK(mode)) a |= FILE_ATTRIBUTE_REPARSE_POINT;
  if (S_ISREG(mode) && (mode & 0222) == 0) a |= FILE_ATTRIBUTE_READONLY;
  if (name.size() > 1 && name[0] == '.' && name != "..") a |= FILE_ATTRIBUTE_HIDDEN;
  return a;
}

}  // namespace detail

Result<ItemOwnership> item_ownership(std::string_view windows_path) {
  if (auto f = injected_fault("stat", detail::fault_path(windows_path))) return std::unexpected(*f);
  auto host = to_host(windows_path);
  if (!host) return std::unexpected(host.error());
  struct stat st {};
  if (::lstat(host->c_str(), &st) != 0) return std::unexpected(last_error(std::string(windows_path)));
  ItemOwnership out;
  out.mode = st.st_mode & 07777;
  char buf[4096];
  struct passwd pw {}, *pw_found = nullptr;
  if (::getpwuid_r(st.st_uid, &pw, buf, sizeof buf, &pw_found) == 0 && pw_found && pw.pw_name)
    out.owner = pw.pw_name;
  else
    out.owner = std::to_string(st.st_uid);
  struct group gr {}, *gr_found = nullptr;
  if (::getgrgid_r(st.st_gid, &gr, buf, sizeof buf, &gr_found) == 0 && gr_found && gr.gr_name)
    out.group = gr.gr_name;
  else
    out.group = std::to_string(st.st_gid);
  return out;
}

std::string permission_text(uint32_t mode) {
  std::string t = "---------";
  const char letters[] = {'r', 'w', 'x'};
  for (int i = 0; i < 9; ++i)
    if (mode & (0400u >> i)) t[size_t(i)] = letters[i % 3];
  auto special = [&](size_t at, uint32_t bit, char on_x, char off_x) {
    if (mode & bit) t[at] = t[at] == 'x' ? on_x : off_x;
  };
  special(2, 04000, 's', 'S');
  special(5, 02000, 's', 'S');
  special(8, 01000, 't', 'T');
  return t;
}

namespace {

// The item that `at` and `host` name (a path with AT_FDCWD, else a name in
// the open folder `at`), as statx described it: a link's target is asked
// whether it is a folder, any other item for its stored bits when `stored`.
FileInfo info_of(const struct statx& sx, int at, const char* host, std::string_view leaf, bool stored = true) {
  FileInfo fi;
  fi.size = sx.stx_size;
  fi.modified_ms = detail::ms_of(sx.stx_mtime);
  fi.accessed_ms = detail::ms_of(sx.stx_atime);
  fi.changed_ns = int64_t(sx.stx_ctime.tv_sec) * 1000000000 + sx.stx_ctime.tv_nsec;
  fi.created_ms = (sx.stx_mask & STATX_BTIME) ? detail::ms_of(sx.stx_btime) : detail::ms_of(sx.stx_ctime);
  fi.is_dir = S_ISDIR(sx.stx_mode);
  fi.is_link = S_ISLNK(sx.stx_mode);
  fi.device = (static_cast<uint64_t>(sx.stx_dev_major) << 32) | sx.stx_dev_minor;
  fi.inode = sx.stx_ino;
  fi.links = sx.stx_nlink;
  uint32_t a = detail::mode_attributes(sx.stx_mode, leaf);
  if (fi.is_link) {
    fi.size = 0;
    struct stat target {};
    if (::fstatat(at, host, &target, 0) == 0 && S_ISDIR(target.st_mode)) a |= FILE_ATTRIBUTE_DIRECTORY;
  } else if (stored) {
    fi.stored = at == AT_FDCWD ? detail::stored_attributes(host) : detail::stored_attributes_at(at, {}, host);
    a |= fi.stored;
  }
  fi.mode = sx.stx_mode;
  fi.attributes = a;
  return fi;
}

}  // namespace

Result<FileInfo> file_info(std::string_view windows_path, bool follow_links) {
  if (auto f = injected_fault("stat", detail::fault_path(windows_path))) return std::unexpected(*f);
  auto host = to_host(windows_path);
  if (!host) return std::unexpected(host.error());
  struct statx sx {};
  int flags = AT_STATX_SYNC_AS_STAT | (follow_links ? 0 : AT_SYMLINK_NOFOLLOW);
  if (statx(AT_FDCWD, host->c_str(), flags,
            STATX_BASIC_STATS | STATX_BTIME, &sx) != 0)
    return std::unexpected(last_error(std::string(windows_path)));
  return info_of(sx, AT_FDCWD, host->c_str(), detail::host_leaf(*host));
}

namespace {

Result<FileInfo> info_in(const ItemIn& item, bool stored) {
  if (auto f = injected_fault("stat", detail::fault_path(item.path))) return std::unexpected(*f);
  const std::string n = name_to_host(item.name);
  if (n.empty() || n.find('/') != std::string::npos) return fail(ERROR_INVALID_NAME, std::string(item.path));
  const int dir = item.folder.native_handle();
  struct statx sx {};
  if (statx(dir, n.c_str(), AT_STATX_SYNC_AS_STAT | AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0)
    return std::unexpected(last_error(std::string(item.path)));
  return info_of(sx, dir, n.c_str(), n, stored);
}

}  // namespace

Result<FileInfo> file_info_in(const ItemIn& item) { return info_in(item, true); }

Result<FileInfo> mode_info_in(const ItemIn& item) { return info_in(item, false); }

bool path_exists(std::string_view windows_path) { return file_info(windows_path, true).has_value(); }

Result<uint32_t> get_file_attributes(std::string_view windows_path) {
  auto fi = file_info(windows_path, false);
  if (!fi) return std::unexpected(fi.error());
  return fi->attributes;
}

namespace {

// setxattrat, removexattrat (Linux 6.13) and fchmodat2 (Linux 6.6): the
// calls relative to a folder that never follow a link at the last step.
constexpr long kSetxattrat = 463;
constexpr long kRemovexattrat = 466;
constexpr long kFchmodat2 = 452;
std::atomic<bool> g_no_setxattrat{false};
std::atomic<bool> g_no_removexattrat{false};
std::atomic<bool> g_no_fchmodat2{false};

// A call the kernel doesn't have or a sandbox refuses: the older forms then.
bool refused_call(long n) { return n < 0 && (errno == ENOSYS || errno == EPERM); }

// The item to write: a host path (`at` is AT_FDCWD), else the host name
// `host` in the open folder `at`.
struct WriteTarget {
  int at;
  const char* host;
  // The path form for the calls that have none relative to a folder here.
  std::string path() const { return at == AT_FDCWD ? std::string(host) : detail::folder_fd_path(at, host); }
};

int put_stored(const WriteTarget& t, const char* value, size_t size) {
  if (t.at != AT_FDCWD && !g_no_setxattrat.load(std::memory_order_relaxed)) {
    detail::XattrArgs args{reinterpret_cast<uint64_t>(value), static_cast<uint32_t>(size), 0};
    long n = ::syscall(kSetxattrat, t.at, t.host, AT_SYMLINK_NOFOLLOW, kAttributeXattr, &args, sizeof args);
    if (!refused_call(n)) return static_cast<int>(n);
    g_no_setxattrat.store(true, std::memory_order_relaxed);
  }
  return ::lsetxattr(t.path().c_str(), kAttributeXattr, value, size, 0);
}

int drop_stored(const WriteTarget& t) {
  if (t.at != AT_FDCWD && !g_no_removexattrat.load(std::memory_order_relaxed)) {
    long n = ::syscall(kRemovexattrat, t.at, t.host, AT_SYMLINK_NOFOLLOW, kAttributeXattr);
    if (!refused_call(n)) return static_cast<int>(n);
    g_no_removexattrat.store(true, std::memory_order_relaxed);
  }
  return ::lremovexattr(t.path().c_str(), kAttributeXattr);
}

int put_mode(const WriteTarget& t, mode_t mode) {
  if (t.at == AT_FDCWD) return ::chmod(t.host, mode);
  if (!g_no_fchmodat2.load(std::memory_order_relaxed)) {
    // A link put in the file's place meanwhile fails (EOPNOTSUPP) rather than lending its target.
    long n = ::syscall(kFchmodat2, t.at, t.host, mode, AT_SYMLINK_NOFOLLOW);
    if (!refused_call(n)) return static_cast<int>(n);
    g_no_fchmodat2.store(true, std::memory_order_relaxed);
  }
  // Older kernels: the item itself held by a descriptor that no link leads
  // through, then changed through the process's link to that descriptor.
  int fd = ::openat(t.at, t.host, O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st {};
  int done = ::fstat(fd, &st);
  if (done == 0 && S_ISLNK(st.st_mode)) {
    errno = EOPNOTSUPP;
    done = -1;
  }
  if (done == 0) done = ::chmod(("/proc/self/fd/" + std::to_string(fd)).c_str(), mode);
  const int error = errno;
  ::close(fd);
  errno = error;
  return done;
}

// Writes what differs from the item's known mode and stored bits.
Status write_attributes(const WriteTarget& target, std::string_view windows_path, uint32_t attributes, uint32_t mode,
                        std::optional<uint32_t> stored_now) {
  if (S_ISLNK(mode)) {
    if (attributes & kStoredAttributeMask) return fail(ERROR_ACCESS_DENIED, std::string(windows_path));
    return {};
  }
  uint32_t stored = attributes & kStoredAttributeMask;
  if (stored_now && *stored_now == stored) {
    // Nothing to write beside the item.
  } else if (stored) {
    char buf[16];
    int n = std::snprintf(buf, sizeof buf, "0x%x", stored);
    if (put_stored(target, buf, static_cast<size_t>(n)) != 0) return std::unexpected(last_error(std::string(windows_path)));
  } else if (drop_stored(target) != 0 && errno != ENODATA) {
    return std::unexpected(last_error(std::string(windows_path)));
  }
  if (S_ISREG(mode)) {
    mode_t bits = mode & 07777;
    mode_t want = (attributes & FILE_ATTRIBUTE_READONLY) ? (bits & ~0222) : (bits | 0200);
    if (want != bits && put_mode(target, want) != 0) return std::unexpected(last_error(std::string(windows_path)));
  }
  return {};
}

}  // namespace

Status set_file_attributes(std::string_view windows_path, uint32_t attributes) {
  if (auto f = injected_fault("setattr", detail::fault_path(windows_path))) return std::unexpected(*f);
  auto host = to_host(windows_path);
  if (!host) return std::unexpected(host.error());
  struct stat st {};
  if (::lstat(host->c_str(), &st) != 0) return std::unexpected(last_error(std::string(windows_path)));
  return write_attributes({AT_FDCWD, host->c_str()}, windows_path, attributes, st.st_mode, std::nullopt);
}

Status set_file_attributes(std::string_view windows_path, uint32_t attributes, const FileInfo& known) {
  if (auto f = injected_fault("setattr", detail::fault_path(windows_path))) return std::unexpected(*f);
  auto host = to_host(windows_path);
  if (!host) return std::unexpected(host.error());
  return write_attributes({AT_FDCWD, host->c_str()}, windows_path, attributes, known.mode, known.stored);
}

Status set_file_attributes_in(const ItemIn& item, uint32_t attributes, const FileInfo& known) {
  if (auto f = injected_fault("setattr", detail::fault_path(item.path))) return std::unexpected(*f);
  const std::string n = name_to_host(item.name);
  if (n.empty() || n.find('/') != std::string::npos) return fail(ERROR_INVALID_NAME, std::string(item.path));
  return write_attributes({item.folder.native_handle(), n.c_str()}, item.path, attributes, known.mode, known.stored);
}

}  // namespace orv::sys
