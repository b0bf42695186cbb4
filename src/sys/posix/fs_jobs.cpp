/*
 * Copies, moves, retimes, lists and counts files on Linux for callers that use Windows-style paths
 * and error codes. A path is turned into its host form before a system call uses it. Both copy
 * entries open their source and hand the descriptor to copy_open_file, which closes it whatever
 * happens. The folder readers share read_entries, which closes its descriptor too, so they
 * duplicate it first to look items up by name afterwards.
 */
#include "sys/fs_jobs.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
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

// The temporary name sits in the target's own folder because rename, which later puts the finished
// copy in place, can't cross file systems. For a target right under the root the folder text is
// emptied, so the result starts with one slash and not two.
std::string temp_beside(const std::string& target) {
  std::string folder = detail::host_parent(target);
  std::string leaf = host_temp_name(detail::host_leaf(target), "copy");
  return (folder == "/" ? std::string() : folder) + "/" + leaf;
}

// The extended attributes of one open file given to another: the streams and
// the stored attributes. Failures are dropped: the data is what counts.
void copy_xattrs(int in, int out) {
  // A fixed buffer serves short name lists without an allocation. ERANGE means the list is longer,
  // so its size is asked for and the list read again; if it grew between those two calls, the
  // second fails and no attribute is copied.
  char small[1024];
  std::vector<char> big;
  char* names = small;
  ssize_t n = ::flistxattr(in, small, sizeof small);
  if (n < 0 && errno == ERANGE) {
    n = ::flistxattr(in, nullptr, 0);
    if (n <= 0) return;
    big.resize(size_t(n));
    n = ::flistxattr(in, big.data(), big.size());
    names = big.data();
  }
  if (n <= 0) return;
  std::vector<char> value;
  // The names are packed end to end, each closed by a NUL. With "user.a" and "user.bc", pos goes
  // 0, 7, 15, and the loop ends there because n is 15.
  for (ssize_t pos = 0; pos < n;) {
    const char* name = names + pos;
    pos += ssize_t(std::char_traits<char>::length(name)) + 1;
    if (std::string_view(name).starts_with("system.")) continue;  // the access list goes with security
    ssize_t len = ::fgetxattr(in, name, nullptr, 0);
    if (len < 0) continue;
    // One byte more than the value needs: a size of zero, as an empty value would give, asks
    // fgetxattr for the length instead of the value.
    value.resize(size_t(len) + 1);
    len = ::fgetxattr(in, name, value.data(), value.size());
    if (len < 0) continue;
    ::fsetxattr(out, name, value.data(), size_t(len), 0);
  }
}

// The data of `in` into `out`: a clone when the file system offers one, else
// copy_file_range in large steps, else reads and writes.
// The last device whose files could not be cloned: not asked again.
thread_local uint64_t t_no_clone_device = ~uint64_t(0);

// On failure `out` may hold part of the data; copy_open_file then deletes it. `progress` gets the
// running total of bytes and stops the copy by returning false. For an empty source it isn't
// called.
Status copy_data(int in, int out, uint64_t size, uint64_t device, const std::string& src_name,
                 const CopyProgressFn& progress) {
  if (size > 0 && device != t_no_clone_device) {
    // A clone shares the source's blocks in one call, so progress hears of it once, with the full
    // size.
    if (::ioctl(out, FICLONE, in) == 0) {
      if (progress && !progress(size)) return fail(ERROR_OPERATION_ABORTED, src_name);
      return {};
    }
    // These errors mean that cloning isn't possible here, so this thread goes straight to copying
    // for the next files from the same device. One device is remembered: a second one that can't
    // clone takes its place, and the first is then asked again.
    if (errno == EOPNOTSUPP || errno == EXDEV || errno == EINVAL || errno == ENOTTY) t_no_clone_device = device;
  }
  // Steps of 16 MiB let progress report and cancel along the way: a 40 MiB file reports 16, 32 and
  // 40 MiB when each call moves all it can. The kernel may move less, so the total grows by what
  // the call returned.
  constexpr size_t kStep = size_t(16) << 20;
  uint64_t done = 0;
  bool plain = false;
  for (;;) {
    // The size read at the start is what is copied; no call to find the end.
    if (done >= size && size > 0) break;
    ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, kStep, 0);
    // Zero is the end of the source, reached here when the file is empty or has become shorter
    // than `size`. That counts as success.
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      // Plain reads and writes take over only when nothing has moved yet, so both descriptors
      // still stand at the start. The same error after some data was copied ends the copy.
      if (done == 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
        plain = true;
        break;
      }
      return std::unexpected(last_error(src_name));
    }
    done += uint64_t(n);
    if (progress && !progress(done)) return fail(ERROR_OPERATION_ABORTED, src_name);
  }
  if (!plain) return {};
  std::vector<char> buf(size_t(1) << 20);
  for (;;) {
    ssize_t r = ::read(in, buf.data(), buf.size());
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return std::unexpected(last_error(src_name));
    if (r == 0) break;
    // write may accept only part of the buffer, so w advances by what was taken until all r bytes
    // are out.
    for (ssize_t w = 0; w < r;) {
      ssize_t k = ::write(out, buf.data() + w, size_t(r - w));
      if (k < 0 && errno == EINTR) continue;
      if (k < 0) return std::unexpected(last_error(src_name));
      w += k;
    }
    done += uint64_t(r);
    if (progress && !progress(done)) return fail(ERROR_OPERATION_ABORTED, src_name);
  }
  return {};
}

}  // namespace

// umask() can tell the current value only by setting a new one, which would briefly change the
// mode of files other threads create, so the value is read from /proc. It is read once, on the
// first call, and later changes aren't seen. Without a readable "Umask:" line, 022 is used.
uint32_t process_umask() {
  static const uint32_t mask = [] {
    unsigned m = 022;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
      char line[256];
      while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "Umask: %o", &m) == 1) break;
      std::fclose(f);
    }
    return static_cast<uint32_t>(m & 0777);
  }();
  return mask;
}

namespace {

// copy_file from a source already open for reading (the descriptor is closed here).
Status copy_open_file(int in, std::string_view source, std::string_view target, const CopyFileFlags& flags,
                      const CopyProgressFn& progress) {
  // This function owns `in` from here on: each return comes after closing it.
  auto to = to_host(target);
  if (!to) {
    ::close(in);
    return std::unexpected(to.error());
  }
  struct stat st {};
  if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    Error e = S_ISREG(st.st_mode) ? last_error(std::string(source)) : Error{ERROR_ACCESS_DENIED, std::string(source)};
    ::close(in);
    return std::unexpected(e);
  }
  // `written` names the file being filled: the target itself, or a temporary file beside it.
  // Comparing it with *to later tells whether a rename is due.
  std::string written = *to;
  int out = -1;
  // Made with the source's permission bits where the umask keeps them all.
  mode_t want = st.st_mode & 0777;
  // With umask 022, a 0644 source is created as 0644 at once. A 0664 source would lose a bit, so
  // it starts as 0600 and gets its mode by fchmod once the data is in; until then the group and
  // others have no access.
  mode_t created_mode = (want & ~process_umask()) == want ? want : (want & 0700) | 0600;
  if (flags.fail_if_exists) {
    // O_EXCL makes the check for an existing target and its creation one step. The data goes
    // straight into the target, and because this call created the file, a failed copy may remove
    // it below.
    out = ::open(to->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, created_mode);
  } else {
    // A replacing copy fills a temporary file, so the old target stays whole until the rename.
    // Only a name already taken leads to another try, at most 100 in all; other errors end the
    // loop.
    for (int tries = 0; tries < 100 && out < 0; ++tries) {
      written = temp_beside(*to);
      out = ::open(written.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, created_mode);
      if (out < 0 && errno != EEXIST) break;
    }
  }
  if (out < 0) {
    Error e = last_error(std::string(target));
    if (e.code == ERROR_ALREADY_EXISTS) e.code = ERROR_FILE_EXISTS;
    ::close(in);
    return std::unexpected(e);
  }
  Status result = copy_data(in, out, uint64_t(st.st_size), uint64_t(st.st_dev), std::string(source), progress);
  if (result) {
    copy_xattrs(in, out);
    // The mode comes after the data because a write can clear the set-user-ID and set-group-ID
    // bits. created_mode holds only the 0777 bits, so a source with either of them always gets the
    // fchmod.
    if ((st.st_mode & 07777) != created_mode) ::fchmod(out, st.st_mode & 07777);
    // The times are set after the writes, which would otherwise leave the modification time at
    // now.
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::futimens(out, times);
    // When a flush is asked for, it comes before the rename, so the old target isn't replaced
    // until the new data is on the disk.
    if (flags.flush && ::fdatasync(out) != 0) result = std::unexpected(last_error(std::string(target)));
  }
  // close can report a write that failed late, so its result counts too, but an earlier error is
  // kept.
  if (::close(out) != 0 && result) result = std::unexpected(last_error(std::string(target)));
  ::close(in);
  // rename replaces an existing target in one step: others see the old file or the finished copy,
  // nothing in between.
  if (result && written != *to && ::rename(written.c_str(), to->c_str()) != 0)
    result = std::unexpected(last_error(std::string(target)));
  if (!result) ::unlink(written.c_str());
  return result;
}

}  // namespace

Status copy_file(std::string_view source, std::string_view target, const CopyFileFlags& flags,
                 const CopyProgressFn& progress) {
  auto from = host_of("copy_file", source);
  if (!from) return std::unexpected(from.error());
  // With O_NOFOLLOW, a source whose last part is a symbolic link fails to open and isn't copied as
  // the file it points to.
  int in = ::open(from->c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (in < 0) return std::unexpected(last_error(std::string(source)));
  return copy_open_file(in, source, target, flags, progress);
}

Status copy_file_from(const ItemIn& source, std::string_view target, const CopyFileFlags& flags,
                      const CopyProgressFn& progress) {
  if (auto f = injected_fault("copy_file", detail::fault_path(source.path))) return std::unexpected(*f);
  std::string name = name_to_host(source.name);
  // The source is looked up by name in the open folder, so it is found even when the folder's path
  // has changed meanwhile. source.path serves the fault check and the error text.
  int in = ::openat(source.folder.native_handle(), name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (in < 0) return std::unexpected(last_error(std::string(source.path)));
  return copy_open_file(in, source.path, target, flags, progress);
}

Status move_file(std::string_view from, std::string_view to, bool replace_existing) {
  auto a = host_of("rename", from);
  if (!a) return std::unexpected(a.error());
  auto b = to_host(to);
  if (!b) return std::unexpected(b.error());
  // Plain rename replaces an existing target; RENAME_NOREPLACE has the kernel refuse one, with no
  // gap between check and move. Neither crosses file systems: that fails, and no copy is tried
  // instead.
  int r = replace_existing ? ::rename(a->c_str(), b->c_str())
                           : ::renameat2(AT_FDCWD, a->c_str(), AT_FDCWD, b->c_str(), RENAME_NOREPLACE);
  if (r != 0) return std::unexpected(last_error(std::string(from)));
  return {};
}

Status move_file_from(const ItemIn& item, std::string_view to, bool replace_existing) {
  if (auto f = injected_fault("rename", detail::fault_path(item.path))) return std::unexpected(*f);
  auto b = to_host(to);
  if (!b) return std::unexpected(b.error());
  std::string name = name_to_host(item.name);
  const int dir = item.folder.native_handle();
  int r = replace_existing ? ::renameat(dir, name.c_str(), AT_FDCWD, b->c_str())
                           : ::renameat2(dir, name.c_str(), AT_FDCWD, b->c_str(), RENAME_NOREPLACE);
  if (r != 0) return std::unexpected(last_error(std::string(item.path)));
  return {};
}

Status set_file_times(std::string_view path, std::optional<int64_t> created_ms, std::optional<int64_t> modified_ms) {
  auto host = host_of("touch", path);
  if (!host) return std::unexpected(host.error());
  struct statx sx {};
  if (statx(AT_FDCWD, host->c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME | STATX_CTIME, &sx) != 0)
    return std::unexpected(last_error(std::string(path)));
  // The creation time can't be set here, so a request passes only when it equals, to the
  // millisecond, the time the item already shows. This is tested first, so a refusal leaves the
  // modification time untouched as well.
  if (created_ms) {
    // Without a recorded birth time the change time stands in for it.
    int64_t now = (sx.stx_mask & STATX_BTIME) ? detail::ms_of(sx.stx_btime) : detail::ms_of(sx.stx_ctime);
    int64_t want = *created_ms < 0 ? 0 : *created_ms;
    if (want != now) return fail(ERROR_NOT_SUPPORTED, std::string(path));
  }
  if (!modified_ms) return {};
  int64_t ms = *modified_ms < 0 ? 0 : *modified_ms;
  struct timespec ts[2];
  ts[0].tv_sec = 0;
  ts[0].tv_nsec = UTIME_OMIT;
  // 1234567 ms becomes 1234 s and 567000000 ns. ms was raised to 0 if negative, so the nanoseconds
  // can't be negative, which utimensat would refuse.
  ts[1].tv_sec = ms / 1000;
  ts[1].tv_nsec = (ms % 1000) * 1000000;
  if (::utimensat(AT_FDCWD, host->c_str(), ts, AT_SYMLINK_NOFOLLOW) != 0)
    return std::unexpected(last_error(std::string(path)));
  return {};
}

Status set_compression(std::string_view path, bool compressed) {
  auto host = host_of("compress", path);
  if (!host) return std::unexpected(host.error());
  // O_NONBLOCK keeps the open from waiting on a named pipe that has no writer.
  int fd = ::open(host->c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return std::unexpected(last_error(std::string(path)));
  int fl = 0;
  Status result;
  if (::ioctl(fd, FS_IOC_GETFLAGS, &fl) != 0) {
    result = fail(ERROR_NOT_SUPPORTED, std::string(path));
  } else {
    int want = compressed ? (fl | FS_COMPR_FL) : (fl & ~FS_COMPR_FL);
    // Nothing is written when the flag already has the wanted value.
    if (want != fl && ::ioctl(fd, FS_IOC_SETFLAGS, &want) != 0) {
      Error e = last_error(std::string(path));
      if (errno == ENOTTY || errno == EOPNOTSUPP || errno == EINVAL) e.code = ERROR_NOT_SUPPORTED;
      result = std::unexpected(e);
    } else if (want != fl) {
      int now = 0;  // some file systems take the flag without keeping it
      if (::ioctl(fd, FS_IOC_GETFLAGS, &now) != 0 || (now & FS_COMPR_FL) != (want & FS_COMPR_FL))
        result = fail(ERROR_NOT_SUPPORTED, std::string(path));
    }
  }
  ::close(fd);
  return result;
}

Status set_encryption(std::string_view path, bool encrypted) {
  auto host = host_of("encrypt", path);
  if (!host) return std::unexpected(host.error());
  struct stat st {};
  if (::lstat(host->c_str(), &st) != 0) return std::unexpected(last_error(std::string(path)));
  // Turning encryption off has nothing to undo and succeeds, but only for an item that exists: the
  // lstat above reports a missing one first.
  if (encrypted) return fail(ERROR_NOT_SUPPORTED, std::string(path));
  return {};
}

Status delete_stream(std::string_view path, std::string_view name) {
  auto host = host_of("streams", path);
  if (!host) return std::unexpected(host.error());
  // The stream "notes" is the extended attribute "user.notes". The call below acts on a link
  // itself, not on what it points to.
  std::string attr = "user." + std::string(name);
  if (::lremovexattr(host->c_str(), attr.c_str()) != 0) {
    if (errno == ENODATA) return fail(ERROR_FILE_NOT_FOUND, std::string(path));
    return std::unexpected(last_error(std::string(path)));
  }
  return {};
}

Status copy_security(std::string_view source, std::string_view target) {
  auto from = to_host(source);
  if (!from) return std::unexpected(from.error());
  auto to = host_of("security", target);
  if (!to) return std::unexpected(to.error());
  struct stat st {};
  // stat and chmod follow symbolic links, so the bits go from the file behind `source` to the file
  // behind `target`.
  if (::stat(from->c_str(), &st) != 0) return std::unexpected(last_error(std::string(source)));
  if (::chmod(to->c_str(), st.st_mode & 07777) != 0) return std::unexpected(last_error(std::string(target)));
  const char* acl = "system.posix_acl_access";
  ssize_t n = ::getxattr(from->c_str(), acl, nullptr, 0);
  // A source with no access list, or on a file system without them, gives a negative n; the mode
  // bits alone then count as success.
  if (n > 0) {
    std::vector<char> v(static_cast<size_t>(n));
    n = ::getxattr(from->c_str(), acl, v.data(), v.size());
    if (n > 0 && ::setxattr(to->c_str(), acl, v.data(), size_t(n), 0) != 0)
      return std::unexpected(last_error(std::string(target)));
  }
  return {};
}

namespace {

// The entries of an open folder: name and d_type.
bool read_entries(int dirfd, std::vector<std::pair<std::string, unsigned char>>& out) {
  // fdopendir takes dirfd over and closedir closes it; when fdopendir fails it is closed here. The
  // caller must not use or close it afterwards.
  DIR* d = ::fdopendir(dirfd);
  if (!d) {
    ::close(dirfd);
    return false;
  }
  // readdir returns null both at the end and on an error, and only errno tells them apart. It is
  // cleared first and read before closedir can change it.
  errno = 0;
  while (struct dirent* e = ::readdir(d)) {
    std::string_view n(e->d_name);
    if (n == "." || n == "..") continue;
    out.emplace_back(std::string(n), e->d_type);
  }
  bool ok = errno == 0;
  ::closedir(d);
  return ok;
}

}  // namespace

Result<std::vector<KindEntry>> list_folder_kinds(std::string_view folder) {
  auto host = host_of("list", folder);
  if (!host) return std::unexpected(host.error());
  int fd = ::open(host->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    Error e = last_error(std::string(folder));
    if (e.code == ERROR_FILE_NOT_FOUND) e.code = ERROR_PATH_NOT_FOUND;
    return std::unexpected(e);
  }
  // read_entries closes fd, so a duplicate is kept for looking items up by name.
  int probe = ::dup(fd);
  std::vector<std::pair<std::string, unsigned char>> raw;
  if (!read_entries(fd, raw)) {
    if (probe >= 0) ::close(probe);
    return std::unexpected(last_error(std::string(folder)));
  }
  std::vector<KindEntry> out;
  out.reserve(raw.size());
  for (auto& [name, type] : raw) {
    // Some file systems don't fill in d_type. Such items are looked up one by one, and one that
    // has gone meanwhile is left out.
    if (type == DT_UNKNOWN && probe >= 0) {
      struct stat st {};
      if (::fstatat(probe, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
      type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISLNK(st.st_mode) ? DT_LNK : DT_REG;
    }
    // Whatever is neither a folder nor a link counts as a file, pipes and devices included.
    EntryKind k = type == DT_DIR ? EntryKind::Folder : type == DT_LNK ? EntryKind::Link : EntryKind::File;
    out.push_back({host_name_is_plain(name) ? std::move(name) : name_from_host(name), k});
  }
  if (probe >= 0) ::close(probe);
  return out;
}

Result<std::vector<FactsEntry>> list_folder_facts(std::string_view folder) {
  auto host = host_of("list", folder);
  if (!host) return std::unexpected(host.error());
  int fd = ::open(host->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    Error e = last_error(std::string(folder));
    if (e.code == ERROR_FILE_NOT_FOUND) e.code = ERROR_PATH_NOT_FOUND;
    return std::unexpected(e);
  }
  int probe = ::dup(fd);
  std::vector<std::pair<std::string, unsigned char>> raw;
  // Each item is looked up through the duplicate, so a failed dup fails the whole call, unlike in
  // list_folder_kinds.
  if (!read_entries(fd, raw) || probe < 0) {
    if (probe >= 0) ::close(probe);
    return std::unexpected(last_error(std::string(folder)));
  }
  std::vector<FactsEntry> out;
  out.reserve(raw.size());
  for (auto& [name, type] : raw) {
    struct statx sx {};
    // AT_STATX_DONT_SYNC accepts cached values on a network file system rather than asking its
    // server for each item. An item that has gone meanwhile is left out.
    if (::statx(probe, name.c_str(), AT_SYMLINK_NOFOLLOW | AT_STATX_DONT_SYNC,
                STATX_TYPE | STATX_SIZE | STATX_MTIME | STATX_INO, &sx) != 0)
      continue;
    FactsEntry e;
    e.kind = S_ISDIR(sx.stx_mode) ? EntryKind::Folder : S_ISLNK(sx.stx_mode) ? EntryKind::Link : EntryKind::File;
    e.size = e.kind == EntryKind::File ? sx.stx_size : 0;
    e.modified_ms = detail::ms_of(sx.stx_mtime);
    // The major number goes in the upper half and the minor in the lower: 8 and 1 give
    // 0x800000001.
    e.device = (static_cast<uint64_t>(sx.stx_dev_major) << 32) | sx.stx_dev_minor;
    e.inode = sx.stx_ino;
    e.name = host_name_is_plain(name) ? std::move(name) : name_from_host(name);
    out.push_back(std::move(e));
  }
  ::close(probe);
  return out;
}

Result<KindSize> item_kind(std::string_view path) {
  auto host = host_of("stat", path);
  if (!host) return std::unexpected(host.error());
  // A host path with no last part, such as "/", is reported as not found, although lstat would
  // succeed on it.
  if (detail::host_leaf(*host).empty()) return fail(ERROR_FILE_NOT_FOUND, std::string(path));
  struct stat st {};
  if (::lstat(host->c_str(), &st) != 0) return std::unexpected(last_error(std::string(path)));
  if (S_ISDIR(st.st_mode)) return KindSize{EntryKind::Folder, 0};
  // A link's size here is the length of its target text, where list_folder_facts gives 0.
  return KindSize{S_ISLNK(st.st_mode) ? EntryKind::Link : EntryKind::File, uint64_t(st.st_size)};
}

// Folders are entered but not counted themselves, and links below them count as files without
// being followed. Whatever can't be read is skipped without an error, so the totals may be too
// low. A path given twice counts twice.
std::pair<uint64_t, uint64_t> count_files(const std::vector<std::string>& paths) {
  uint64_t files = 0, bytes = 0;
  std::vector<std::string> stack;  // host folders to enter
  for (const auto& p : paths) {
    auto host = to_host(p);
    if (!host) continue;
    struct stat st {};
    if (::lstat(host->c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      stack.push_back(*host);
      continue;
    }
    ++files;
    bytes += uint64_t(st.st_size);
  }
  std::vector<std::pair<std::string, unsigned char>> raw;
  // The explicit stack replaces recursion, so a deep tree doesn't use up the thread's own stack.
  while (!stack.empty()) {
    std::string folder = std::move(stack.back());
    stack.pop_back();
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) continue;
    int probe = ::dup(fd);
    raw.clear();
    read_entries(fd, raw);
    for (const auto& [name, type] : raw) {
      std::string child = folder == "/" ? "/" + name : folder + "/" + name;
      // A known d_type spares a folder the lookup; the S_ISDIR check below catches folders that
      // came as DT_UNKNOWN.
      if (type == DT_DIR) {
        stack.push_back(std::move(child));
        continue;
      }
      struct stat st {};
      if (probe < 0 || ::fstatat(probe, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
      if (S_ISDIR(st.st_mode)) {
        stack.push_back(std::move(child));
        continue;
      }
      ++files;
      bytes += uint64_t(st.st_size);
    }
    if (probe >= 0) ::close(probe);
  }
  return {files, bytes};
}

Result<std::string> final_path(std::string_view path) {
  auto host = host_of("stat", path);
  if (!host) return std::unexpected(host.error());
  // realpath follows the links on the way and needs the item to exist. Given null, it allocates
  // the result, which is freed below.
  char* real = ::realpath(host->c_str(), nullptr);
  if (!real) return std::unexpected(last_error(std::string(path)));
  std::string resolved(real);
  ::free(real);
  return to_windows(resolved);
}

Result<File> open_file_for_write(std::string_view path) {
  auto host = host_of("open", path);
  if (!host) return std::unexpected(host.error());
  // Without waiting, so a named pipe never blocks; only files are written
  // (overwriting a device or a pipe's reader is never what's meant).
  int fd = ::open(host->c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) {
    Error e = last_error(std::string(path));
    if (errno == ELOOP) e.code = ERROR_CANT_RESOLVE_FILENAME;
    if (errno == ENXIO) e.code = ERROR_ACCESS_DENIED;  // a pipe nobody reads
    return std::unexpected(e);
  }
  struct stat st {};
  // A pipe that has a reader opens without an error, so the type is checked as well, on the
  // descriptor, which stays with the item that was opened.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail(ERROR_ACCESS_DENIED, std::string(path));
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return File(fd);
}

Status flush_file(File& file) {
  if (::fsync(file.native_handle()) != 0) return std::unexpected(last_error());
  return {};
}

Status set_end_of_file(File& file, uint64_t size) {
  // Growing a file fills the new part with zeros.
  if (::ftruncate(file.native_handle(), off_t(size)) != 0) return std::unexpected(last_error());
  return {};
}

}  // namespace orv::sys
