/*
 * Changes an item's times, compression, encryption or permissions, named either by a full path or
 * by a name in an open folder. For the first three, both forms end in one helper that takes a
 * folder descriptor and a name; the path form passes AT_FDCWD. Settings that can't be kept here
 * are refused with ERROR_NOT_SUPPORTED rather than passed over. The forms for an open folder ask
 * injected_fault first, then turn the name into its host form. Copying permissions has no such
 * helper, as its two forms reach the target differently.
 */
#include "sys/item_settings.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "sys/faults.h"
#include "sys/fs_walk.h"
#include "sys/host_names.h"
#include "sys/paths.h"
#include "sys/posix/fs_common.h"

namespace orv::sys {
using detail::host_of;

namespace {

// Sets the item's modified time; a created time can only be checked (this
// system keeps no settable one): one that differs is refused.
Status set_times_at(int dir, const char* name, std::string_view shown, std::optional<int64_t> created_ms,
                    std::optional<int64_t> modified_ms) {
  // Used instead of stat because it can also give the time of creation. A missing item fails here,
  // before anything is changed.
  struct statx sx {};
  if (statx(dir, name, AT_SYMLINK_NOFOLLOW, STATX_BTIME | STATX_CTIME, &sx) != 0)
    return std::unexpected(last_error(std::string(shown)));
  if (created_ms) {
    // Where the file system keeps no time of creation, the time of the last status change stands
    // in for it.
    int64_t now = (sx.stx_mask & STATX_BTIME) ? detail::ms_of(sx.stx_btime) : detail::ms_of(sx.stx_ctime);
    int64_t want = *created_ms < 0 ? 0 : *created_ms;
    // Checked before the modified time is set, so a refusal leaves the item as it was.
    if (want != now) return fail(ERROR_NOT_SUPPORTED, std::string(shown));
  }
  if (!modified_ms) return {};
  // Times before 1970 become 0, which also keeps the nanoseconds from being negative. 1500 ms
  // gives 1 s and 500000000 ns.
  int64_t ms = *modified_ms < 0 ? 0 : *modified_ms;
  struct timespec ts[2];
  ts[0].tv_sec = 0;
  // Leaves the access time as it is.
  ts[0].tv_nsec = UTIME_OMIT;
  ts[1].tv_sec = ms / 1000;
  ts[1].tv_nsec = (ms % 1000) * 1000000;
  if (::utimensat(dir, name, ts, AT_SYMLINK_NOFOLLOW) != 0) return std::unexpected(last_error(std::string(shown)));
  return {};
}

// The file system's compression flag of the item `name` of the folder `dir`
// (a link is never followed).
Status set_compression_at(int dir, const char* name, std::string_view shown, bool compressed) {
  // O_NONBLOCK keeps the open from waiting on a pipe that has no writer.
  int fd = ::openat(dir, name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return std::unexpected(last_error(std::string(shown)));
  int fl = 0;
  // Starts as success; the branches below only replace it, so the descriptor is closed in one
  // place.
  Status result;
  if (::ioctl(fd, FS_IOC_GETFLAGS, &fl) != 0) {
    result = fail(ERROR_NOT_SUPPORTED, std::string(shown));
  } else {
    // Changes the one bit and keeps the item's other flags, as FS_IOC_SETFLAGS sets them together.
    // When the bit is already right, nothing is written.
    int want = compressed ? (fl | FS_COMPR_FL) : (fl & ~FS_COMPR_FL);
    if (want != fl && ::ioctl(fd, FS_IOC_SETFLAGS, &want) != 0) {
      Error e = last_error(std::string(shown));
      // These say that the file system or the kind of item doesn't take the flag; other failures,
      // such as a missing right, keep their own code.
      if (errno == ENOTTY || errno == EOPNOTSUPP || errno == EINVAL) e.code = ERROR_NOT_SUPPORTED;
      result = std::unexpected(e);
    } else if (want != fl) {
      int now = 0;  // some file systems take the flag without keeping it
      // Compares just the compression bit, since other flags don't matter to the result.
      if (::ioctl(fd, FS_IOC_GETFLAGS, &now) != 0 || (now & FS_COMPR_FL) != (want & FS_COMPR_FL))
        result = fail(ERROR_NOT_SUPPORTED, std::string(shown));
    }
  }
  ::close(fd);
  return result;
}

// No file encryption here: decrypting an item that is there is no change.
Status set_encryption_at(int dir, const char* name, std::string_view shown, bool encrypted) {
  struct stat st {};
  // Comes before the refusal, so a missing item is reported as missing whether it was to be
  // encrypted or decrypted.
  if (::fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return std::unexpected(last_error(std::string(shown)));
  if (encrypted) return fail(ERROR_NOT_SUPPORTED, std::string(shown));
  return {};
}

// The host name of an item of an open folder, or why it is no name there.
Result<std::string> host_name_in(const ItemIn& item) { return detail::item_host_name(item.name, item.path); }

}  // namespace

Status set_file_times(std::string_view path, std::optional<int64_t> created_ms, std::optional<int64_t> modified_ms) {
  auto host = host_of("touch", path);
  if (!host) return std::unexpected(host.error());
  return set_times_at(AT_FDCWD, host->c_str(), path, created_ms, modified_ms);
}

// The name is looked up directly in the open folder, so a change to the folders above it can't
// lead elsewhere. The path in item serves for the fault, the name check and the messages.
Status set_file_times_in(const ItemIn& item, std::optional<int64_t> created_ms, std::optional<int64_t> modified_ms) {
  if (auto f = injected_fault("touch", detail::fault_path(item.path))) return std::unexpected(*f);
  auto n = host_name_in(item);
  if (!n) return std::unexpected(n.error());
  return set_times_at(item.folder.native_handle(), n->c_str(), item.path, created_ms, modified_ms);
}

Status set_compression(std::string_view path, bool compressed) {
  auto host = host_of("compress", path);
  if (!host) return std::unexpected(host.error());
  return set_compression_at(AT_FDCWD, host->c_str(), path, compressed);
}

Status set_compression_in(const ItemIn& item, bool compressed) {
  if (auto f = injected_fault("compress", detail::fault_path(item.path))) return std::unexpected(*f);
  auto n = host_name_in(item);
  if (!n) return std::unexpected(n.error());
  return set_compression_at(item.folder.native_handle(), n->c_str(), item.path, compressed);
}

Status set_encryption(std::string_view path, bool encrypted) {
  auto host = host_of("encrypt", path);
  if (!host) return std::unexpected(host.error());
  return set_encryption_at(AT_FDCWD, host->c_str(), path, encrypted);
}

Status set_encryption_in(const ItemIn& item, bool encrypted) {
  if (auto f = injected_fault("encrypt", detail::fault_path(item.path))) return std::unexpected(*f);
  auto n = host_name_in(item);
  if (!n) return std::unexpected(n.error());
  return set_encryption_at(item.folder.native_handle(), n->c_str(), item.path, encrypted);
}

// Copies the permission bits and the access list, not the owner or group. Links are followed on
// both sides, unlike for the target of copy_security_in.
Status copy_security(std::string_view source, std::string_view target) {
  auto from = to_host(source);
  if (!from) return std::unexpected(from.error());
  auto to = host_of("security", target);
  if (!to) return std::unexpected(to.error());
  struct stat st {};
  if (::stat(from->c_str(), &st) != 0) return std::unexpected(last_error(std::string(source)));
  // The mode goes first because chmod changes the mask of an access list; the list set afterwards
  // then has the last word on the group bits.
  if (::chmod(to->c_str(), st.st_mode & 07777) != 0) return std::unexpected(last_error(std::string(target)));
  const char* acl = "system.posix_acl_access";
  ssize_t n = ::getxattr(from->c_str(), acl, nullptr, 0);
  // The first call only asks for the size. Zero or an error, as when the source has no list or its
  // file system keeps none, means that there is nothing to copy.
  if (n > 0) {
    std::vector<char> v(static_cast<size_t>(n));
    n = ::getxattr(from->c_str(), acl, v.data(), v.size());
    if (n > 0 && ::setxattr(to->c_str(), acl, v.data(), size_t(n), 0) != 0)
      return std::unexpected(last_error(std::string(target)));
  }
  return {};
}

Status copy_security_in(std::string_view source, const ItemIn& target) {
  if (auto f = injected_fault("security", detail::fault_path(target.path))) return std::unexpected(*f);
  auto from = to_host(source);
  if (!from) return std::unexpected(from.error());
  auto n = host_name_in(target);
  if (!n) return std::unexpected(n.error());
  struct stat st {};
  // The source is read before the target is opened, so a missing source leaves the target
  // untouched.
  if (::stat(from->c_str(), &st) != 0) return std::unexpected(last_error(std::string(source)));
  // The item itself held by a descriptor no link leads through, then changed
  // through the process's own link to that descriptor.
  const int fd = ::openat(target.folder.native_handle(), n->c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return std::unexpected(last_error(std::string(target.path)));
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  Status result;
  struct stat own {};
  if (::fstat(fd, &own) != 0) {
    result = std::unexpected(last_error(std::string(target.path)));
  } else if (S_ISLNK(own.st_mode)) {
    // With O_PATH, O_NOFOLLOW opens a link itself instead of failing, so a link has to be found by
    // its type and refused here.
    result = fail(ERROR_ACCESS_DENIED, std::string(target.path));
  } else if (::chmod(self.c_str(), st.st_mode & 07777) != 0) {
    result = std::unexpected(last_error(std::string(target.path)));
  } else {
    const char* acl = "system.posix_acl_access";
    ssize_t size = ::getxattr(from->c_str(), acl, nullptr, 0);
    if (size > 0) {
      std::vector<char> v(static_cast<size_t>(size));
      size = ::getxattr(from->c_str(), acl, v.data(), v.size());
      // Uses the size from the second read, as the list may have become shorter since the first.
      if (size > 0 && ::setxattr(self.c_str(), acl, v.data(), size_t(size), 0) != 0)
        result = std::unexpected(last_error(std::string(target.path)));
    }
  }
  ::close(fd);
  return result;
}

}  // namespace orv::sys
