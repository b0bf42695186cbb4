/*
 * Opens, creates, reads, writes, stamps and removes files and folders through POSIX calls, and
 * reports failures as Windows error codes. Functions given a Windows path first turn it into a
 * host path with host_of, where an injected fault can end the call before the item is touched.
 * Work on an open file goes through the descriptor that a File owns until it is closed, moved from
 * or destroyed. The two helpers that demand a regular file test the descriptor after the open, so
 * the item tested is the one then used.
 */
#include "sys/fs_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <string>

#include "sys/faults.h"
#include "sys/host_files.h"
#include "sys/paths.h"
#include "sys/posix/fs_common.h"

namespace orv::sys {
using detail::host_of;

// Closes the descriptor held so far, then takes over the other's and leaves -1 there, so two
// objects never close the same number. The self test keeps a self-move from closing the descriptor
// it is about to keep.
File& File::operator=(File&& o) noexcept {
  if (this != &o) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = o.fd_;
    o.fd_ = -1;
  }
  return *this;
}

File::~File() {
  if (fd_ >= 0) ::close(fd_);
}

// May return fewer bytes than asked for; 0 for a non-zero `n` means the end of the file. A read
// interrupted by a signal before any data came is started again.
Result<size_t> File::read(void* buf, size_t n) {
  for (;;) {
    ssize_t r = ::read(fd_, buf, n);
    if (r >= 0) return static_cast<size_t>(r);
    if (errno != EINTR) return std::unexpected(last_error());
  }
}

// One write may take only part of the data, so the loop goes on from where it stopped: of 10 bytes
// with 4 taken, `p` moves by 4 and 6 remain. After a failure the earlier part may already be in
// the file.
Status File::write_all(const void* buf, size_t n) {
  auto* p = static_cast<const char*>(buf);
  while (n > 0) {
    ssize_t r = ::write(fd_, p, n);
    if (r < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(last_error());
    }
    p += r;
    n -= static_cast<size_t>(r);
  }
  return {};
}

Result<uint64_t> File::seek(int64_t offset, int whence) {
  off_t r = ::lseek(fd_, offset, whence);
  // lseek gives EINVAL for a resulting offset below zero, hence the Windows code for that case.
  if (r < 0) return std::unexpected(errno == EINVAL ? Error{ERROR_NEGATIVE_SEEK} : last_error());
  return static_cast<uint64_t>(r);
}

Result<uint64_t> File::size() const {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return std::unexpected(last_error());
  return static_cast<uint64_t>(st.st_size);
}

Result<FileStamp> File::stamp() const {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return std::unexpected(last_error());
  return detail::stamp_of(st);
}

Status File::check_unchanged(const FileStamp& before, const std::string& context) const {
  return detail::check_unchanged(fd_, before, context);
}

Result<bool> File::is_regular() const {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return std::unexpected(last_error());
  return S_ISREG(st.st_mode);
}

Status File::restrict_to_owner() {
  if (::fchmod(fd_, 0600) != 0) return std::unexpected(last_error());
  return {};
}

Status File::set_permission_bits(uint32_t bits) {
  // The mask drops the set-user, set-group and sticky bits: 04755 is applied as 0755.
  if (::fchmod(fd_, mode_t(bits & 0777)) != 0) return std::unexpected(last_error());
  return {};
}

Status File::truncate(uint64_t size) {
  for (;;) {
    if (::ftruncate(fd_, static_cast<off_t>(size)) == 0) return {};
    if (errno != EINTR) return std::unexpected(last_error());
  }
}

Status File::sync() {
  if (::fsync(fd_) != 0) return std::unexpected(last_error());
  return {};
}

Status File::close() {
  int fd = fd_;
  // Forgotten before the close, so a failed close is not repeated by the destructor on a number
  // that may by then belong to another file. A second call finds -1 and succeeds.
  fd_ = -1;
  if (fd >= 0 && ::close(fd) != 0) return std::unexpected(last_error());
  return {};
}

Result<File> detail::open_regular(const std::string& host, const std::string& shown) {
  // Opened without waiting, so a named pipe never blocks; only files are read
  // (a folder fails as CreateFile on a folder does, and so do pipes and devices).
  int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::unexpected(last_error(shown));
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail(ERROR_ACCESS_DENIED, shown);
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return File(fd);
}

Result<File> open_file(std::string_view windows_path) {
  auto host = host_of("open", windows_path);
  if (!host) return std::unexpected(host.error());
  return detail::open_regular(*host, std::string(windows_path));
}

Result<File> create_file(std::string_view windows_path, CreateMode mode) {
  auto host = host_of("create", windows_path);
  if (!host) return std::unexpected(host.error());
  int flags = O_WRONLY | O_CLOEXEC;
  switch (mode) {
    case CreateMode::OpenExisting: break;
    // O_EXCL makes the test for an existing item and the creation one step; a link at the name
    // counts as existing, even a dangling one.
    case CreateMode::CreateNew: flags |= O_CREAT | O_EXCL | O_NOFOLLOW; break;
    case CreateMode::CreateAlways: flags |= O_CREAT | O_TRUNC; break;
  }
  // The process's umask takes bits away from 0666. The mode matters only when the call creates the
  // file.
  int fd = ::open(host->c_str(), flags, 0666);
  if (fd < 0) {
    if (errno == EEXIST) return fail(ERROR_FILE_EXISTS, std::string(windows_path));
    return std::unexpected(last_error(std::string(windows_path)));
  }
  return File(fd);
}

Status create_directory(std::string_view windows_path) {
  auto host = host_of("mkdir", windows_path);
  if (!host) return std::unexpected(host.error());
  if (::mkdir(host->c_str(), 0777) != 0) {
    // For mkdir, ENOENT means that a parent folder is missing, not the folder to be made.
    if (errno == ENOENT) return fail(ERROR_PATH_NOT_FOUND, std::string(windows_path));
    return std::unexpected(last_error(std::string(windows_path)));
  }
  return {};
}

Status create_directories(std::string_view windows_path) {
  auto host = host_of("mkdir", windows_path);
  if (!host) return std::unexpected(host.error());
  const std::string& h = *host;
  struct stat st {};
  // stat follows links, so a link to a folder counts as the folder already being there.
  if (::stat(h.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return {};
    return fail(ERROR_ALREADY_EXISTS, std::string(windows_path));
  }
  // Make each missing step from the first one that is missing.
  size_t pos = 1;
  // Tries every step from the top down. For "/a/b", `pos` 1 finds the slash at 2 and makes "/a";
  // `pos` 3 finds none and makes "/a/b"; `pos` 5 is past the size of 4 and ends the loop. Folders
  // made before a failure stay.
  while (pos <= h.size()) {
    size_t next = h.find('/', pos);
    if (next == std::string::npos) next = h.size();
    std::string step = h.substr(0, next);
    if (::mkdir(step.c_str(), 0777) != 0) {
      int e = errno;
      if (e != EEXIST) return fail(from_errno(e), std::string(windows_path));
      // EEXIST is the normal answer for the upper steps, and also when another process makes the
      // folder first. Only something that isn't a folder stops the walk.
      if (::stat(step.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return fail(ERROR_ALREADY_EXISTS, std::string(windows_path));
    }
    pos = next + 1;
  }
  return {};
}

Status remove_directory(std::string_view windows_path) {
  auto host = host_of("rmdir", windows_path);
  if (!host) return std::unexpected(host.error());
  struct stat st {};
  if (::lstat(host->c_str(), &st) != 0) return std::unexpected(last_error(std::string(windows_path)));
  if (S_ISLNK(st.st_mode)) {
    struct stat target {};
    std::string t(PATH_MAX, '\0');
    ssize_t n = ::readlink(host->c_str(), t.data(), t.size());
    // A target ending in "/" marks a folder link even when the target is gone; any other link must
    // lead to an existing folder. Testing `n` first keeps a failed readlink from indexing before
    // the string.
    bool dir_link = (n > 0 && t[static_cast<size_t>(n) - 1] == '/') ||
                    (::stat(host->c_str(), &target) == 0 && S_ISDIR(target.st_mode));
    if (!dir_link) return fail(ERROR_DIRECTORY, std::string(windows_path));
    // Removes the link and leaves the target folder alone; rmdir would refuse a link.
    if (::unlink(host->c_str()) != 0) return std::unexpected(last_error(std::string(windows_path)));
    return {};
  }
  if (!S_ISDIR(st.st_mode)) return fail(ERROR_DIRECTORY, std::string(windows_path));
  if (::rmdir(host->c_str()) != 0) return std::unexpected(last_error(std::string(windows_path)));
  return {};
}

Status delete_file(std::string_view windows_path) {
  auto host = host_of("delete", windows_path);
  if (!host) return std::unexpected(host.error());
  if (::unlink(host->c_str()) != 0) {
    // Linux answers EISDIR when unlink is given a folder.
    if (errno == EISDIR) return fail(ERROR_ACCESS_DENIED, std::string(windows_path));
    return std::unexpected(last_error(std::string(windows_path)));
  }
  return {};
}

namespace {

// The times utimensat takes to set only the last-write time.
struct WriteTime {
  // The order is fixed by the call: access time first, then modification time. UTIME_OMIT leaves
  // the first unchanged.
  struct timespec ts[2];
  explicit WriteTime(int64_t modified_ms) {
    ts[0].tv_sec = 0;
    ts[0].tv_nsec = UTIME_OMIT;
    int64_t sec = modified_ms / 1000, rem = modified_ms % 1000;
    // Division rounds toward zero, but the nanoseconds must not be negative. For -1500 ms, -1 s
    // and -500 ms become -2 s and 500 ms, the same moment.
    if (rem < 0) { rem += 1000; --sec; }
    ts[1].tv_sec = static_cast<time_t>(sec);
    ts[1].tv_nsec = static_cast<long>(rem * 1000000);
  }
};

}  // namespace

Status File::set_last_write_time(int64_t modified_ms) {
  const WriteTime ts(modified_ms);
  if (::futimens(fd_, ts.ts) != 0) return std::unexpected(last_error());
  return {};
}

Status set_file_time(std::string_view windows_path, int64_t modified_ms) {
  auto host = host_of("touch", windows_path);
  if (!host) return std::unexpected(host.error());
  const WriteTime ts(modified_ms);
  // A link gets the time itself; its target keeps its own.
  if (::utimensat(AT_FDCWD, host->c_str(), ts.ts, AT_SYMLINK_NOFOLLOW) != 0)
    return std::unexpected(last_error(std::string(windows_path)));
  return {};
}

Result<std::string> final_path(std::string_view path) {
  auto host = host_of("stat", path);
  if (!host) return std::unexpected(host.error());
  // Resolves links and dot steps, and fails when a step doesn't exist. The result is allocated by
  // realpath, so it is copied and then freed here.
  char* real = ::realpath(host->c_str(), nullptr);
  if (!real) return std::unexpected(last_error(std::string(path)));
  std::string resolved(real);
  ::free(real);
  return to_windows(resolved);
}

Result<std::string> read_chosen_file(std::string_view windows_path, size_t max_bytes) {
  auto file = open_file(windows_path);
  if (!file) return std::unexpected(file.error());
  auto size = file->size();
  if (!size) return std::unexpected(size.error());
  if (*size > max_bytes) return fail(ERROR_FILE_TOO_LARGE, std::string(windows_path));
  std::string text;
  text.resize(size_t(*size));
  size_t done = 0;
  // A file that grows while it is read is taken up to its limit, and refused past it.
  for (;;) {
    // Runs when the buffer is full, which also covers a file whose size was given as 0. The cap is
    // one byte past the limit, so that an excess shows up: with a limit of 5000 and 3000 bytes
    // read, the buffer grows to 5001, not 6000. It also leaves room for each read, so a count of 0
    // can only mean the end.
    if (done == text.size()) text.resize(std::min(max_bytes + 1, std::max<size_t>(text.size() * 2, 4096)));
    auto n = file->read(text.data() + done, text.size() - done);
    if (!n) return std::unexpected(n.error());
    if (*n == 0) break;
    done += *n;
    if (done > max_bytes) return fail(ERROR_FILE_TOO_LARGE, std::string(windows_path));
  }
  // Cuts off the unused room, and covers a file that shrank after its size was taken.
  text.resize(done);
  return text;
}

// Opening shows that the file can be read, which its metadata alone would not. Nothing is held
// afterwards, so the answer describes the file only at that moment. A size equal to `max_bytes`
// passes.
Status check_chosen_host_file(const std::string& host_path, uint64_t max_bytes) {
  if (auto f = injected_fault("open", windows_form(host_path))) return std::unexpected(*f);
  const int fd = ::open(host_path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::unexpected(last_error(host_path));
  struct stat st {};
  const bool stated = ::fstat(fd, &st) == 0;
  ::close(fd);
  if (!stated || !S_ISREG(st.st_mode)) return fail(ERROR_ACCESS_DENIED, host_path);
  if (uint64_t(st.st_size) > max_bytes) return fail(ERROR_FILE_TOO_LARGE, host_path);
  return {};
}

// Takes charge of `fd`: it is closed here when the check fails, and is the caller's to close on
// success.
Result<int> detail::writable_regular_file(int fd, const std::string& context, struct stat& st) {
  if (fd < 0) {
    Error e = last_error(context);
    // open gives ELOOP for a link refused by O_NOFOLLOW or for too many links on the way.
    if (errno == ELOOP) e.code = ERROR_CANT_RESOLVE_FILENAME;
    if (errno == ENXIO) e.code = ERROR_ACCESS_DENIED;  // a pipe nobody reads
    return std::unexpected(e);
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail(ERROR_ACCESS_DENIED, context);
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

Status flush_file(File& file) {
  if (::fsync(file.native_handle()) != 0) return std::unexpected(last_error());
  return {};
}

// Cuts the file or extends it, with the added part reading as zeros. The file position doesn't
// move.
Status set_end_of_file(File& file, uint64_t size) {
  if (::ftruncate(file.native_handle(), off_t(size)) != 0) return std::unexpected(last_error());
  return {};
}

}  // namespace orv::sys
