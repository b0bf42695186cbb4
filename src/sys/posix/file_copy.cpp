#include "sys/file_copy.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sys/faults.h"
#include "sys/fs_walk.h"
#include "sys/held_tree.h"
#include "sys/host_names.h"
#include "sys/paths.h"
#include "sys/posix/fs_common.h"

namespace orv::sys {
using detail::host_of;

// Where a new item is made: a name in an open folder, or (`dir` AT_FDCWD) a
// whole host path.
struct detail::Spot {
  int dir = AT_FDCWD;
  std::string name;
};

// Begins the copy of the item `name` of the folder `dir` (its link never
// followed) to the spot `to`, or fails to reach it there: a FIFO, socket or
// device is never opened (finish makes it); a file is opened without
// waiting on a pipe. `source` and `target` name them in errors.
struct detail::BegunCopyAccess {
  static Result<BegunCopy> begin_at(int dir, const char* name, std::string_view source, Result<Spot> to,
                                    std::string_view target, const CopyFileFlags& flags);
  // The source's times as its metadata gave them.
  static void take_times(BegunCopy& c, const struct stat& st) {
    c.times_[0] = int64_t(st.st_atim.tv_sec);
    c.times_[1] = int64_t(st.st_atim.tv_nsec);
    c.times_[2] = int64_t(st.st_mtim.tv_sec);
    c.times_[3] = int64_t(st.st_mtim.tv_nsec);
  }
  static void give_times(const BegunCopy& c, struct stat& st) {
    st.st_atim.tv_sec = time_t(c.times_[0]);
    st.st_atim.tv_nsec = long(c.times_[1]);
    st.st_mtim.tv_sec = time_t(c.times_[2]);
    st.st_mtim.tv_nsec = long(c.times_[3]);
  }
};

namespace {
using detail::Spot;

std::string temp_beside(const std::string& target) {
  std::string folder = detail::host_parent(target);
  std::string leaf = host_temp_name(detail::host_leaf(target), "copy");
  return (folder == "/" ? std::string() : folder) + "/" + leaf;
}

// The extended attributes of one open file given to another: the streams and
// the stored attributes. Failures are dropped: the data is what counts.
void copy_xattrs(int in, int out) {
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
  for (ssize_t pos = 0; pos < n;) {
    const char* name = names + pos;
    pos += ssize_t(std::char_traits<char>::length(name)) + 1;
    if (std::string_view(name).starts_with("system.")) continue;  // the access list goes with security
    ssize_t len = ::fgetxattr(in, name, nullptr, 0);
    if (len < 0) continue;
    value.resize(size_t(len) + 1);
    len = ::fgetxattr(in, name, value.data(), value.size());
    if (len < 0) continue;
    ::fsetxattr(out, name, value.data(), size_t(len), 0);
  }
}

// The last device whose files could not be cloned: not asked again.
thread_local uint64_t t_no_clone_device = ~uint64_t(0);

// Copies `n` bytes at `offset` with pread and pwrite.
bool copy_range_plain(int in, int out, uint64_t offset, uint64_t n, std::vector<char>& buf) {
  if (buf.empty()) buf.resize(size_t(1) << 20);
  while (n > 0) {
    ssize_t r = ::pread(in, buf.data(), size_t(std::min<uint64_t>(n, buf.size())), off_t(offset));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return false;
    if (r == 0) return true;  // the file got shorter: what it holds is copied
    for (ssize_t w = 0; w < r;) {
      ssize_t k = ::pwrite(out, buf.data() + w, size_t(r - w), off_t(offset + uint64_t(w)));
      if (k < 0 && errno == EINTR) continue;
      if (k < 0) return false;
      w += k;
    }
    offset += uint64_t(r);
    n -= uint64_t(r);
  }
  return true;
}

// A file with holes (fewer blocks than its size needs) copied as its data
// ranges only, the holes left as holes; none when the file has no holes or
// its file system can't tell where they are (nothing is written then).
std::optional<Status> copy_sparse(int in, int out, uint64_t size, uint64_t blocks, const std::string& src_name,
                                  const CopyProgressFn& progress) {
  if (size == 0 || blocks * 512 >= size) return std::nullopt;
  constexpr uint64_t kStep = uint64_t(16) << 20;
  bool plain = false;
  std::vector<char> buf;
  uint64_t pos = 0;
  while (pos < size) {
    off_t data = ::lseek(in, off_t(pos), SEEK_DATA);
    if (data < 0 && errno == ENXIO) break;  // only a hole to the end
    if (data < 0 && pos == 0 && (errno == EINVAL || errno == EOPNOTSUPP)) return std::nullopt;
    if (data < 0) return std::unexpected(last_error(src_name));
    if (uint64_t(data) >= size) break;
    off_t hole = ::lseek(in, data, SEEK_HOLE);
    if (hole < 0) return std::unexpected(last_error(src_name));
    uint64_t end = std::min<uint64_t>(uint64_t(hole), size);
    loff_t from = data, to = data;
    while (uint64_t(from) < end) {
      uint64_t want = std::min<uint64_t>(end - uint64_t(from), kStep);
      if (plain) {
        if (!copy_range_plain(in, out, uint64_t(from), want, buf)) return std::unexpected(last_error(src_name));
        from += loff_t(want);
      } else {
        ssize_t n = ::copy_file_range(in, &from, out, &to, size_t(want), 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
          plain = true;
          continue;
        }
        if (n < 0) return std::unexpected(last_error(src_name));
        if (n == 0) break;  // the file got shorter
      }
      if (progress && !progress(uint64_t(from))) return fail(ERROR_OPERATION_ABORTED, src_name);
    }
    pos = end;
  }
  // The holes after the last data, up to the size.
  if (::ftruncate(out, off_t(size)) != 0) return std::unexpected(last_error(src_name));
  if (progress && !progress(size)) return fail(ERROR_OPERATION_ABORTED, src_name);
  return Status{};
}

}  // namespace

void detail::copy_extended_attributes(int in, int out) { copy_xattrs(in, out); }

Status detail::copy_file_data(int in, int out, uint64_t size, uint64_t blocks, uint64_t device,
                              const std::string& src_name, const CopyProgressFn& progress) {
  if (size > 0 && device != t_no_clone_device) {
    if (::ioctl(out, FICLONE, in) == 0) {
      if (progress && !progress(size)) return fail(ERROR_OPERATION_ABORTED, src_name);
      return {};
    }
    if (errno == EOPNOTSUPP || errno == EXDEV || errno == EINVAL || errno == ENOTTY) t_no_clone_device = device;
  }
  if (auto sparse = copy_sparse(in, out, size, blocks, src_name, progress)) return std::move(*sparse);
  constexpr size_t kStep = size_t(16) << 20;
  uint64_t done = 0;
  bool plain = false;
  for (;;) {
    // The size read at the start is what is copied; no call to find the end.
    if (done >= size && size > 0) break;
    ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, kStep, 0);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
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
  // A buffer no larger than the file needs (many small files are common),
  // left uncleared: each read fills what is written.
  const size_t step = size_t(std::clamp<uint64_t>(size, uint64_t(64) << 10, uint64_t(1) << 20));
  auto buf = std::make_unique_for_overwrite<char[]>(step);
  for (;;) {
    ssize_t r = ::read(in, buf.get(), step);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return std::unexpected(last_error(src_name));
    if (r == 0) break;
    for (ssize_t w = 0; w < r;) {
      ssize_t k = ::write(out, buf.get() + w, size_t(r - w));
      if (k < 0 && errno == EINTR) continue;
      if (k < 0) return std::unexpected(last_error(src_name));
      w += k;
    }
    done += uint64_t(r);
    if (progress && !progress(done)) return fail(ERROR_OPERATION_ABORTED, src_name);
  }
  return {};
}

FileStamp detail::stamp_of(const struct stat& st) {
  return FileStamp{uint64_t(st.st_size), int64_t(st.st_mtim.tv_sec) * 1000000000 + int64_t(st.st_mtim.tv_nsec),
                   int64_t(st.st_ctim.tv_sec) * 1000000000 + int64_t(st.st_ctim.tv_nsec)};
}

Status detail::check_unchanged(int fd, const FileStamp& before, const std::string& shown) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return std::unexpected(last_error(shown));
  if (stamp_of(st) != before) return fail(ERROR_SOURCE_CHANGED, shown);
  return {};
}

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

// Whether a file made without a name can be given one: through its
// descriptor's entry in /proc.
bool can_link_unnamed() {
  static const bool yes = ::access("/proc/self/fd", X_OK) == 0;
  return yes;
}


// A temporary name beside the spot's, in the same form.
std::string temp_at(const Spot& at) {
  return at.dir == AT_FDCWD ? temp_beside(at.name) : host_temp_name(at.name, "copy");
}

// A new file being written where no one sees it until it is whole: made
// without a name in the target's folder where the file system allows that,
// else under a temporary sibling name.
struct NewFile {
  int fd = -1;
  std::string temp;  // the sibling's name, in the target's form; empty for a file without a name

  // Gives the whole file the target's name, never over anything there
  // (EEXIST then); errno tells a failure.
  bool name(const Spot& to) const {
    const char* target = to.name.c_str();
    if (temp.empty()) {
      // Straight from the descriptor where the process may (it costs no
      // look-up in /proc), else through its entry there.
      static std::atomic<bool> from_descriptor{true};
      if (from_descriptor.load(std::memory_order_relaxed)) {
        if (::linkat(fd, "", to.dir, target, AT_EMPTY_PATH) == 0) return true;
        if (errno != ENOENT && errno != EPERM) return false;
        from_descriptor.store(false, std::memory_order_relaxed);
      }
      char self[32];
      std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
      return ::linkat(AT_FDCWD, self, to.dir, target, AT_SYMLINK_FOLLOW) == 0;
    }
    if (::renameat2(to.dir, temp.c_str(), to.dir, target, RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL) return false;
    // A file system without no-replace renames: a second link, which fails
    // on a taken name, then the temporary name goes.
    if (::linkat(to.dir, temp.c_str(), to.dir, target, 0) == 0) {
      ::unlinkat(to.dir, temp.c_str(), 0);
      return true;
    }
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS) return false;
    // Nor links: the name is checked just before the rename.
    struct stat st {};
    if (::fstatat(to.dir, target, &st, AT_SYMLINK_NOFOLLOW) == 0) {
      errno = EEXIST;
      return false;
    }
    return ::renameat(to.dir, temp.c_str(), to.dir, target) == 0;
  }
};

// A new file under a temporary sibling name of the target.
NewFile open_sibling(const Spot& at, mode_t mode) {
  NewFile f;
  for (int tries = 0; tries < 100; ++tries) {
    f.temp = temp_at(at);
    f.fd = ::openat(at.dir, f.temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (f.fd >= 0 || errno != EEXIST) break;
  }
  return f;
}

NewFile open_new_file(const Spot& at, mode_t mode) {
  if (can_link_unnamed()) {
    const int fd = at.dir == AT_FDCWD ? ::open(detail::host_parent(at.name).c_str(), O_WRONLY | O_TMPFILE | O_CLOEXEC, mode)
                                      : ::openat(at.dir, ".", O_WRONLY | O_TMPFILE | O_CLOEXEC, mode);
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return NewFile{fd, {}};
  }
  return open_sibling(at, mode);
}

// The last failure of the target's file: a name taken is ERROR_FILE_EXISTS.
Error target_error(std::string_view target) {
  Error e = last_error(std::string(target));
  if (e.code == ERROR_ALREADY_EXISTS) e.code = ERROR_FILE_EXISTS;
  return e;
}

bool is_special(mode_t mode) { return S_ISFIFO(mode) || S_ISSOCK(mode) || S_ISCHR(mode) || S_ISBLK(mode); }

// A FIFO, socket or device copied as what it is: a new node of its type
// (and device number) with its permission bits and times, never opened.
// Made beside the target and renamed over it when it may be replaced.
Status copy_special(const struct stat& st, const Spot& to, std::string_view target, const CopyFileFlags& flags) {
  const std::string at = flags.fail_if_exists ? to.name : temp_at(to);
  if (::mknodat(to.dir, at.c_str(), (st.st_mode & S_IFMT) | (st.st_mode & 0777), st.st_rdev) != 0)
    return std::unexpected(target_error(target));
  // Never through a link that took the new node's place.
  Status result;
  if (::fchmodat(to.dir, at.c_str(), st.st_mode & 07777, AT_SYMLINK_NOFOLLOW) != 0)
    result = std::unexpected(last_error(std::string(target)));
  const struct timespec times[2] = {st.st_atim, st.st_mtim};
  ::utimensat(to.dir, at.c_str(), times, AT_SYMLINK_NOFOLLOW);
  if (result && !flags.fail_if_exists && ::renameat(to.dir, at.c_str(), to.dir, to.name.c_str()) != 0)
    result = std::unexpected(target_error(target));
  if (!result) ::unlinkat(to.dir, at.c_str(), 0);
  return result;
}

}  // namespace

Result<BegunCopy> detail::BegunCopyAccess::begin_at(int dir, const char* name, std::string_view source,
                                                    Result<Spot> to, std::string_view target,
                                                    const CopyFileFlags& flags) {
  struct stat st {};
  if (::fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && is_special(st.st_mode)) {
    if (!to) return std::unexpected(to.error());
    BegunCopy c;
    c.special_ = true;
    c.dir_ = to->dir;
    c.name_ = std::move(to->name);
    c.target_ = std::string(target);
    c.flags_ = flags;
    c.mode_ = uint32_t(st.st_mode);
    c.rdev_ = uint64_t(st.st_rdev);
    take_times(c, st);
    return c;
  }
  File in(::openat(dir, name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  if (!in.is_open()) return std::unexpected(last_error(std::string(source)));
  // Of the flags F_SETFL sets, the open gave only O_NONBLOCK: 0 takes it away.
  ::fcntl(in.native_handle(), F_SETFL, 0);
  if (!to) return std::unexpected(to.error());
  if (::fstat(in.native_handle(), &st) != 0) return std::unexpected(last_error(std::string(source)));
  if (!S_ISREG(st.st_mode)) return fail(ERROR_ACCESS_DENIED, std::string(source));
  // Made with the source's permission bits where the umask keeps them all.
  const mode_t want = st.st_mode & 0777;
  const mode_t created_mode = (want & ~process_umask()) == want ? want : (want & 0700) | 0600;
  // Written out of sight and named only when whole: a copy cut off at any
  // point (a stop, a failure, the end of the process) never leaves a short
  // file under the target's name.
  NewFile file = flags.fail_if_exists ? open_new_file(*to, created_mode) : open_sibling(*to, created_mode);
  if (file.fd < 0) return std::unexpected(target_error(target));
  BegunCopy c;
  c.in_ = std::move(in);
  c.out_ = File(file.fd);
  c.dir_ = to->dir;
  c.name_ = std::move(to->name);
  c.temp_ = std::move(file.temp);
  c.source_ = std::string(source);
  c.target_ = std::string(target);
  c.flags_ = flags;
  c.size_ = uint64_t(st.st_size);
  c.blocks_ = uint64_t(st.st_blocks);
  c.device_ = uint64_t(st.st_dev);
  c.mode_ = uint32_t(st.st_mode & 07777);
  c.created_mode_ = uint32_t(created_mode);
  c.stamp_ = detail::stamp_of(st);
  take_times(c, st);
  return c;
}

namespace {

Result<Spot> host_spot(std::string_view target) {
  auto host = to_host(target);
  if (!host) return std::unexpected(host.error());
  return Spot{AT_FDCWD, std::move(*host)};
}

}  // namespace

BegunCopy::~BegunCopy() {
  if (!out_.is_open()) return;
  // Unfinished: a file without a name goes with its descriptor.
  (void)out_.close();
  if (!temp_.empty()) ::unlinkat(dir_, temp_.c_str(), 0);
}

Status BegunCopy::copy_data(const CopyProgressFn& progress) {
  if (auto f = injected_fault("copy_data", detail::fault_path(source_))) return std::unexpected(*f);
  // Between its steps ("copy_step" fault with the source: a test may change the source there).
  std::optional<Error> step_fault;
  const CopyProgressFn stepped = [&](uint64_t copied) {
    if ((step_fault = injected_fault("copy_step", detail::fault_path(source_)))) return false;
    return !progress || progress(copied);
  };
  Status result =
      detail::copy_file_data(in_.native_handle(), out_.native_handle(), size_, blocks_, device_, source_, stepped);
  if (!result && step_fault) result = std::unexpected(*step_fault);
  return result;
}

void BegunCopy::copy_data_now(const CopyProgressFn& progress) {
  if (special_ || !out_.is_open() || data_) return;
  data_ = copy_data(progress);
}

Status BegunCopy::finish(const CopyProgressFn& progress) {
  if (special_) {
    special_ = false;
    struct stat st {};
    st.st_mode = mode_t(mode_);
    st.st_rdev = dev_t(rdev_);
    detail::BegunCopyAccess::give_times(*this, st);
    return copy_special(st, Spot{dir_, name_}, target_, flags_);
  }
  if (!out_.is_open()) return {};
  const int in = in_.native_handle(), out = out_.native_handle();
  Status result = data_ ? std::move(*data_) : copy_data(progress);
  data_.reset();
  // A source that changed while it was read gives a copy of neither version: never named.
  if (result) result = detail::check_unchanged(in, stamp_, source_);
  if (result) {
    copy_xattrs(in, out);
    if (mode_ != created_mode_) ::fchmod(out, mode_t(mode_));
    struct stat st {};
    detail::BegunCopyAccess::give_times(*this, st);
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::futimens(out, times);
    if (flags_.flush && ::fdatasync(out) != 0) result = std::unexpected(last_error(target_));
  }
  (void)in_.close();
  const Spot to{dir_, std::move(name_)};
  const NewFile file{out_.release(), std::move(temp_)};
  if (file.temp.empty()) {
    // A file without a name gets one through its descriptor, then is closed.
    if (result && !file.name(to)) result = std::unexpected(target_error(target_));
    if (::close(file.fd) != 0 && result) {
      result = std::unexpected(last_error(target_));
      ::unlinkat(to.dir, to.name.c_str(), 0);
    }
    return result;
  }
  if (::close(file.fd) != 0 && result) result = std::unexpected(last_error(target_));
  if (result &&
      !(flags_.fail_if_exists ? file.name(to) : ::renameat(to.dir, file.temp.c_str(), to.dir, to.name.c_str()) == 0))
    result = std::unexpected(target_error(target_));
  if (!result) ::unlinkat(to.dir, file.temp.c_str(), 0);
  return result;
}

Status copy_file(std::string_view source, std::string_view target, const CopyFileFlags& flags,
                 const CopyProgressFn& progress) {
  auto from = host_of("copy_file", source);
  if (!from) return std::unexpected(from.error());
  auto begun = detail::BegunCopyAccess::begin_at(AT_FDCWD, from->c_str(), source, host_spot(target), target, flags);
  if (!begun) return std::unexpected(begun.error());
  return begun->finish(progress);
}

Status copy_file_from(const ItemIn& source, std::string_view target, const CopyFileFlags& flags,
                      const CopyProgressFn& progress) {
  if (auto f = injected_fault("copy_file", detail::fault_path(source.path))) return std::unexpected(*f);
  const std::string name = name_to_host(source.name);
  auto begun = detail::BegunCopyAccess::begin_at(source.folder.native_handle(), name.c_str(), source.path, host_spot(target), target, flags);
  if (!begun) return std::unexpected(begun.error());
  return begun->finish(progress);
}

Result<BegunCopy> begin_copy_between(const ItemIn& source, const OpenFolder& to, std::string_view to_name,
                                     std::string_view target, const CopyFileFlags& flags) {
  if (auto f = injected_fault("copy_file", detail::fault_path(source.path))) return std::unexpected(*f);
  const std::string name = name_to_host(source.name);
  return detail::BegunCopyAccess::begin_at(source.folder.native_handle(), name.c_str(), source.path,
                  Spot{to.native_handle(), name_to_host(to_name)}, target, flags);
}

Status copy_file_between(const ItemIn& source, const OpenFolder& to, std::string_view to_name, std::string_view target,
                         const CopyFileFlags& flags, const CopyProgressFn& progress) {
  auto begun = begin_copy_between(source, to, to_name, target, flags);
  if (!begun) return std::unexpected(begun.error());
  return begun->finish(progress);
}

Status flush_volume_of(const OpenFolder& folder, std::string_view shown) {
  if (auto f = injected_fault("flush", detail::fault_path(shown))) return std::unexpected(*f);
  if (::syncfs(folder.native_handle()) != 0) return std::unexpected(last_error(std::string(shown)));
  return {};
}

Result<OpenFolder> open_folder_to_flush(std::string_view windows_path) {
  auto host = host_of("open", windows_path);
  if (!host) return std::unexpected(host.error());
  const int fd = ::open(host->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return std::unexpected(last_error(std::string(windows_path)));
  return OpenFolder(fd);
}

bool is_special_file(std::string_view path) {
  auto host = to_host(path);
  struct stat st {};
  return host && ::lstat(host->c_str(), &st) == 0 && is_special(st.st_mode);
}

bool is_special_file(const ItemIn& item) {
  struct stat st {};
  return ::fstatat(item.folder.native_handle(), name_to_host(item.name).c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
         is_special(st.st_mode);
}

Status move_file(std::string_view from, std::string_view to, bool replace_existing) {
  auto a = host_of("rename", from);
  if (!a) return std::unexpected(a.error());
  auto b = to_host(to);
  if (!b) return std::unexpected(b.error());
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

Status move_file_between(const ItemIn& item, const OpenFolder& to, std::string_view to_name, bool replace_existing) {
  if (auto f = injected_fault("rename", detail::fault_path(item.path))) return std::unexpected(*f);
  std::string name = name_to_host(item.name);
  std::string target = name_to_host(to_name);
  const int from_dir = item.folder.native_handle(), to_dir = to.native_handle();
  int r = replace_existing ? ::renameat(from_dir, name.c_str(), to_dir, target.c_str())
                           : ::renameat2(from_dir, name.c_str(), to_dir, target.c_str(), RENAME_NOREPLACE);
  if (r != 0) return std::unexpected(last_error(std::string(item.path)));
  return {};
}

UnseenFile::UnseenFile(UnseenFile&& o) noexcept
    : file_(std::move(o.file_)), dir_(o.dir_), shown_(std::move(o.shown_)), target_(std::move(o.target_)),
      temp_(std::move(o.temp_)), published_(o.published_) {
  o.published_ = true;
}

UnseenFile::~UnseenFile() {
  if (published_) return;
  (void)file_.close();
  if (!temp_.empty()) ::unlinkat(dir_ >= 0 ? dir_ : AT_FDCWD, temp_.c_str(), 0);
}

Status UnseenFile::publish() {
  if (published_) return fail(ERROR_INVALID_PARAMETER, shown_);
  published_ = true;
  const NewFile named{file_.native_handle(), temp_};
  const int dir = dir_ >= 0 ? dir_ : AT_FDCWD;
  if (temp_.empty()) {
    // A file without a name gets one through its descriptor, then is closed.
    Status result;
    if (!named.name(Spot{dir, target_})) result = std::unexpected(target_error(shown_));
    if (auto c = file_.close(); !c && result) {
      result = c;
      ::unlinkat(dir, target_.c_str(), 0);
    }
    return result;
  }
  Status result = file_.close();
  if (result && !named.name(Spot{dir, target_})) result = std::unexpected(target_error(shown_));
  if (!result) ::unlinkat(dir, temp_.c_str(), 0);
  return result;
}

Result<UnseenFile> create_unseen_file(std::string_view windows_path, uint32_t bits) {
  auto host = host_of("create", windows_path);
  if (!host) return std::unexpected(host.error());
  struct stat st {};
  if (::lstat(host->c_str(), &st) == 0) return fail(ERROR_FILE_EXISTS, std::string(windows_path));
  NewFile made = open_new_file(Spot{AT_FDCWD, *host}, mode_t(bits & 0777));
  if (made.fd < 0) return std::unexpected(target_error(windows_path));
  UnseenFile out;
  out.file_ = File(made.fd);
  out.shown_ = std::string(windows_path);
  out.target_ = std::move(*host);
  out.temp_ = std::move(made.temp);
  return out;
}

Result<UnseenFile> create_unseen_file_in(const OpenFolder& folder, std::string_view name, std::string_view shown,
                                         uint32_t bits) {
  if (auto f = injected_fault("create", detail::fault_path(shown))) return std::unexpected(*f);
  std::string n = name_to_host(name);
  if (n.empty() || n.find('/') != std::string::npos) return fail(ERROR_INVALID_NAME, std::string(shown));
  const int dir = folder.native_handle();
  struct stat st {};
  if (::fstatat(dir, n.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return fail(ERROR_FILE_EXISTS, std::string(shown));
  if (errno != ENOENT) return std::unexpected(target_error(shown));
  NewFile made = open_new_file(Spot{dir, n}, mode_t(bits & 0777));
  if (made.fd < 0) return std::unexpected(target_error(shown));
  UnseenFile out;
  out.file_ = File(made.fd);
  out.dir_ = dir;
  out.shown_ = std::string(shown);
  out.target_ = std::move(n);
  out.temp_ = std::move(made.temp);
  return out;
}

}  // namespace orv::sys
