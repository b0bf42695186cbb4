#include "sys/file_edit.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>

#include "sys/faults.h"
#include "sys/fs_walk.h"
#include "sys/host_names.h"
#include "sys/posix/fs_common.h"

namespace orv::sys {

FileEdit::FileEdit(FileEdit&& o) noexcept
    : original_(std::move(o.original_)), copy_(std::move(o.copy_)), dir_(o.dir_), name_(std::move(o.name_)),
      shown_(std::move(o.shown_)), temp_(std::move(o.temp_)), stamp_(o.stamp_), device_(o.device_),
      inode_(o.inode_), blocks_(o.blocks_), links_(o.links_), mode_(o.mode_), owner_(o.owner_), group_(o.group_),
      in_place_(o.in_place_), done_(o.done_) {
  o.temp_.clear();
  o.done_ = true;
}

FileEdit::~FileEdit() {
  (void)copy_.close();
  if (!done_ && !temp_.empty()) ::unlinkat(dir_, temp_.c_str(), 0);
}

Result<FileEdit> begin_file_edit_in(const ItemIn& item) {
  if (auto f = injected_fault("open", detail::fault_path(item.path))) return std::unexpected(*f);
  auto named = detail::item_host_name(item.name, item.path);
  if (!named) return std::unexpected(named.error());
  const int dir = item.folder.native_handle();
  struct stat st {};
  auto fd = detail::writable_regular_file(::openat(dir, named->c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK),
                                          std::string(item.path), st);
  if (!fd) return std::unexpected(fd.error());
  FileEdit e;
  e.original_ = File(*fd);
  e.dir_ = dir;
  e.name_ = std::move(*named);
  e.shown_ = std::string(item.path);
  e.stamp_ = detail::stamp_of(st);
  e.device_ = uint64_t(st.st_dev);
  e.inode_ = uint64_t(st.st_ino);
  e.blocks_ = uint64_t(st.st_blocks);
  e.links_ = uint64_t(st.st_nlink);
  e.mode_ = uint32_t(st.st_mode & 0777);
  e.owner_ = uint32_t(st.st_uid);
  e.group_ = uint32_t(st.st_gid);
  return e;
}

Result<File> open_file_in(const ItemIn& item) {
  if (auto f = injected_fault("open", detail::fault_path(item.path))) return std::unexpected(*f);
  auto named = detail::item_host_name(item.name, item.path);
  if (!named) return std::unexpected(named.error());
  const int fd = ::openat(item.folder.native_handle(), named->c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) {
    Error e = last_error(std::string(item.path));
    if (errno == ELOOP) e.code = ERROR_CANT_RESOLVE_FILENAME;
    return std::unexpected(e);
  }
  File file(fd);
  struct stat st {};
  if (::fstat(fd, &st) != 0) return std::unexpected(last_error(std::string(item.path)));
  if (!S_ISREG(st.st_mode)) return fail(ERROR_ACCESS_DENIED, std::string(item.path));
  ::fcntl(fd, F_SETFL, 0);
  return file;
}

Result<File*> FileEdit::target(const CopyProgressFn& progress) {
  if (in_place_) return &original_;
  if (copy_.is_open()) return &copy_;
  if (auto f = injected_fault("create", detail::fault_path(shown_))) return std::unexpected(*f);
  // A file of several names keeps them all: a copy would take only this one.
  if (links_ > 1) {
    in_place_ = true;
    return &original_;
  }
  // Made without a name where the file system allows that (and it can be
  // given one later, through /proc), else under a temporary sibling name;
  // open to its owner only until it is whole.
  static const bool can_name_unnamed = ::access("/proc/self/fd", X_OK) == 0;
  int fd = -1;
  errno = EOPNOTSUPP;
  if (can_name_unnamed) fd = ::openat(dir_, ".", O_RDWR | O_TMPFILE | O_CLOEXEC, 0600);
  if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
    for (int tries = 0; tries < 100 && fd < 0; ++tries) {
      temp_ = host_temp_name(name_, "edit");
      fd = ::openat(dir_, temp_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) temp_.clear();
  }
  if (fd < 0) return std::unexpected(last_error(shown_));
  File copy(fd);
  // Another owner's file stays theirs: where the copy can't be given that
  // owner, the file is changed in place.
  struct stat made {};
  if (::fstat(fd, &made) != 0) return std::unexpected(last_error(shown_));
  if ((made.st_uid != owner_ || made.st_gid != group_) && ::fchown(fd, owner_, group_) != 0) {
    (void)copy.close();
    if (!temp_.empty()) ::unlinkat(dir_, temp_.c_str(), 0);
    temp_.clear();
    in_place_ = true;
    return &original_;
  }
  // Dropped on a failure or a stop from here on: an unnamed copy goes with
  // its descriptor, a named one by its name.
  auto dropped = [&](const Error& e) -> Result<File*> {
    (void)copy.close();
    if (!temp_.empty()) ::unlinkat(dir_, temp_.c_str(), 0);
    temp_.clear();
    return std::unexpected(e);
  };
  if (progress && !progress(0)) return dropped(Error{ERROR_OPERATION_ABORTED, shown_});
  if (auto at = original_.seek(0, SEEK_SET); !at) return dropped(at.error());
  // Between its steps ("copy_step" fault with the path: a test may act there).
  std::optional<Error> step_fault;
  const CopyProgressFn stepped = [&](uint64_t copied) {
    if ((step_fault = injected_fault("copy_step", detail::fault_path(shown_)))) return false;
    return !progress || progress(copied);
  };
  if (auto s = detail::copy_file_data(original_.native_handle(), fd, stamp_.size, blocks_, device_, shown_, stepped);
      !s)
    return dropped(step_fault ? *step_fault : s.error());
  detail::copy_extended_attributes(original_.native_handle(), fd);
  if (::fchmod(fd, mode_) != 0) return dropped(last_error(shown_));
  if (auto s = detail::check_unchanged(original_.native_handle(), stamp_, shown_); !s) return dropped(s.error());
  if (auto at = copy.seek(0, SEEK_SET); !at) return dropped(at.error());
  copy_ = std::move(copy);
  return &copy_;
}

Status FileEdit::commit() {
  if (done_) return fail(ERROR_INVALID_PARAMETER, shown_);
  if (auto f = injected_fault("rename", detail::fault_path(shown_))) return std::unexpected(*f);
  if (in_place_ || !copy_.is_open()) {
    done_ = true;
    if (!in_place_) return {};
    if (::fsync(original_.native_handle()) != 0) return std::unexpected(last_error(shown_));
    return {};
  }
  // The copy is on disk before it takes the name: the file under it is
  // always one version or the other.
  if (::fsync(copy_.native_handle()) != 0) return std::unexpected(last_error(shown_));
  if (auto s = detail::check_unchanged(original_.native_handle(), stamp_, shown_); !s) return s;
  struct stat now {};
  if (::fstatat(dir_, name_.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0) return std::unexpected(last_error(shown_));
  if (uint64_t(now.st_dev) != device_ || uint64_t(now.st_ino) != inode_) return fail(ERROR_SOURCE_CHANGED, shown_);
  if (temp_.empty()) {
    // A copy without a name gets a temporary one first: straight from its
    // descriptor where the process may, else through its entry in /proc.
    char self[32];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", copy_.native_handle());
    for (int tries = 0; tries < 100; ++tries) {
      temp_ = host_temp_name(name_, "edit");
      if (::linkat(copy_.native_handle(), "", dir_, temp_.c_str(), AT_EMPTY_PATH) == 0) break;
      if ((errno == ENOENT || errno == EPERM) &&
          ::linkat(AT_FDCWD, self, dir_, temp_.c_str(), AT_SYMLINK_FOLLOW) == 0)
        break;
      const int why = errno;
      temp_.clear();
      if (why != EEXIST) {
        errno = why;
        return std::unexpected(last_error(shown_));
      }
    }
    if (temp_.empty()) return fail(ERROR_FILE_EXISTS, shown_);
  }
  if (::renameat(dir_, temp_.c_str(), dir_, name_.c_str()) != 0) return std::unexpected(last_error(shown_));
  done_ = true;
  temp_.clear();
  return {};
}

}  // namespace orv::sys
