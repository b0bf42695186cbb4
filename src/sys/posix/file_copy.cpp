#include "sys/file_copy.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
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

}  // namespace

Status detail::copy_file_data(int in, int out, uint64_t size, uint64_t device, const std::string& src_name,
                              const CopyProgressFn& progress) {
  if (size > 0 && device != t_no_clone_device) {
    if (::ioctl(out, FICLONE, in) == 0) {
      if (progress && !progress(size)) return fail(ERROR_OPERATION_ABORTED, src_name);
      return {};
    }
    if (errno == EOPNOTSUPP || errno == EXDEV || errno == EINVAL || errno == ENOTTY) t_no_clone_device = device;
  }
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
  std::vector<char> buf(size_t(1) << 20);
  for (;;) {
    ssize_t r = ::read(in, buf.data(), buf.size());
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return std::unexpected(last_error(src_name));
    if (r == 0) break;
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
  std::string written = *to;
  int out = -1;
  // Made with the source's permission bits where the umask keeps them all.
  mode_t want = st.st_mode & 0777;
  mode_t created_mode = (want & ~process_umask()) == want ? want : (want & 0700) | 0600;
  if (flags.fail_if_exists) {
    out = ::open(to->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, created_mode);
  } else {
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
  Status result = detail::copy_file_data(in, out, uint64_t(st.st_size), uint64_t(st.st_dev), std::string(source), progress);
  if (result) {
    copy_xattrs(in, out);
    if ((st.st_mode & 07777) != created_mode) ::fchmod(out, st.st_mode & 07777);
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::futimens(out, times);
    if (flags.flush && ::fdatasync(out) != 0) result = std::unexpected(last_error(std::string(target)));
  }
  if (::close(out) != 0 && result) result = std::unexpected(last_error(std::string(target)));
  ::close(in);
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
  int in = ::open(from->c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (in < 0) return std::unexpected(last_error(std::string(source)));
  return copy_open_file(in, source, target, flags, progress);
}

Status copy_file_from(const ItemIn& source, std::string_view target, const CopyFileFlags& flags,
                      const CopyProgressFn& progress) {
  if (auto f = injected_fault("copy_file", detail::fault_path(source.path))) return std::unexpected(*f);
  std::string name = name_to_host(source.name);
  int in = ::openat(source.folder.native_handle(), name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (in < 0) return std::unexpected(last_error(std::string(source.path)));
  return copy_open_file(in, source.path, target, flags, progress);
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

}  // namespace orv::sys
