/*
 * Wraps the system's file calls for paths in host form: tests and facts, opening, writing,
 * renaming, syncing, and a lock held on a file. Tests answer false or nullopt on failure, whatever
 * its cause, while most changes give back the system's error. Many operations first ask
 * injected_fault, under the path's Windows form, before they touch the disk. Functions differ in
 * whether they follow a link at the end of the path, so lstat and stat, or O_NOFOLLOW, can't be
 * exchanged freely. FileLock owns its descriptor, and its lock lasts no longer than that is open.
 */
#include "sys/host_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <thread>
#include <utility>

#include "sys/faults.h"
#include "sys/file_copy.h"
#include "sys/paths.h"
#include "sys/posix/fs_common.h"

namespace orv::sys {

// Looks at the item itself, so a link whose target is missing exists here but doesn't resolve in
// host_path_resolves.
bool host_item_exists(const std::string& p) {
  struct stat st;
  return ::lstat(p.c_str(), &st) == 0;
}

bool host_path_resolves(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0;
}

bool is_host_folder(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Unlike is_host_folder, answers false for a link to a folder.
bool is_host_folder_itself(const std::string& p) {
  struct stat st;
  return ::lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Two paths with the same device and inode name the same item, whether through links or hard
// links.
std::optional<HostIdentity> host_identity(const std::string& p) {
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0) return std::nullopt;
  return HostIdentity{uint64_t(st.st_dev), uint64_t(st.st_ino)};
}

bool host_volume_read_only(const std::string& p) {
  struct statvfs sv {};
  if (::statvfs(p.c_str(), &sv) == 0 && (sv.f_flag & ST_RDONLY) != 0) return true;
  // A file system that turned read-only after an error of its own may still
  // be mounted for writing: a nameless file in the item's folder, which
  // leaves nothing behind, tells.
  const std::string folder = std::filesystem::path(p).parent_path().string();
  // O_TMPFILE takes a folder, not a file name, so the parent is opened; a bare name has an empty
  // parent and means the current folder.
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd >= 0) {
    ::close(fd);
    return false;
  }
  // Other failures, such as having no right to write there, tell nothing about the volume and
  // count as not read-only.
  return errno == EROFS;
}

// Works for a path whose last part is missing too, also behind links: if /a/l points to "../b/f"
// and f doesn't exist, the second round tries /a/../b/f and gives /b/f.
std::string resolved_host_path(const std::string& p) {
  std::string path = p;
  // The limit ends the walk when links lead round in a circle; the path is then given back as it
  // came.
  for (int links = 0; links < 8; ++links) {
    if (char* full = ::realpath(path.c_str(), nullptr)) {
      std::string out(full);
      ::free(full);
      return out;
    }
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return p;
    const std::string folder = slash == 0 ? std::string("/") : path.substr(0, slash);
    const std::string name = path.substr(slash + 1);
    char target[4096];
    const ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
    if (n <= 0) {
      // Nothing at the path: where it would be made.
      char* full = ::realpath(folder.c_str(), nullptr);
      if (!full) return p;
      std::string out(full);
      ::free(full);
      // A folder of "/" already ends with the separator, so "/x" doesn't become "//x".
      return (out == "/" ? out : out + "/") + name;
    }
    const std::string to(target, size_t(n));
    // A relative target counts from the folder that the link is in, not from the current folder.
    path = to.starts_with('/') ? to : folder + "/" + to;
  }
  return p;
}

std::optional<uint64_t> host_file_size(const std::string& p) {
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0) return std::nullopt;
  return uint64_t(st.st_size);
}

// The time is in whole seconds, so two changes within one second can look alike when the size
// stays the same.
std::optional<HostFileFacts> regular_host_file_facts(const std::string& p) {
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return HostFileFacts{int64_t(st.st_mtim.tv_sec), uint64_t(st.st_size)};
}

// The names come in the folder's own order, unsorted. A folder that can't be opened gives an empty
// list, just as an empty one does.
std::vector<std::string> host_folder_names(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* d = ::opendir(folder.c_str())) {
    while (dirent* e = ::readdir(d)) {
      std::string_view n = e->d_name;
      if (n != "." && n != "..") names.emplace_back(n);
    }
    ::closedir(d);
  }
  return names;
}

std::string host_temp_folder() {
  const char* v = std::getenv("TMPDIR");
  // A relative or empty TMPDIR is passed over, since its meaning would change with the current
  // folder.
  return v && v[0] == '/' ? std::string(v) : std::string("/tmp");
}

std::string windows_form(const std::string& host_path) {
  auto w = to_windows(host_path);
  return w ? *w : host_path;
}

// Takes the place of an existing target in one step, so others see either the old file or the new.
// Both paths must be on one file system.
Status rename_host_replacing(const std::string& from, const std::string& to) {
  if (auto f = injected_fault("rename", windows_form(from))) return std::unexpected(*f);
  if (::rename(from.c_str(), to.c_str()) != 0) return std::unexpected(last_error(from));
  return {};
}

Status rename_host_not_replacing(const std::string& from, const std::string& to) {
  if (auto f = injected_fault("rename", windows_form(from))) return std::unexpected(*f);
  // The kernel checks for the target and renames in one step; a separate test beforehand would
  // leave a gap in which the target could appear.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0)
    return std::unexpected(last_error(from));
  return {};
}

Result<File> create_host_private_file(const std::string& p) {
  if (auto f = injected_fault("create", windows_form(p))) return std::unexpected(*f);
  int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return std::unexpected(last_error(p));
  return File(fd);
}

// The file must already exist, as O_CREAT is left out.
Result<File> open_host_file_appending(const std::string& p) {
  if (auto f = injected_fault("open", windows_form(p))) return std::unexpected(*f);
  File file(::open(p.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW));
  if (!file.is_open()) return std::unexpected(last_error(p));
  // Asked of the open descriptor, so the item checked is the one that will be written.
  auto regular = file.is_regular();
  if (!regular) return std::unexpected(regular.error());
  if (!*regular) return fail(ERROR_ACCESS_DENIED, p);
  return file;
}

Result<File> open_host_file_reading(const std::string& p) {
  if (auto f = injected_fault("open", windows_form(p))) return std::unexpected(*f);
  int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::unexpected(last_error(p));
  return File(fd);
}

Result<File> open_regular_host_file(const std::string& p) {
  if (auto f = injected_fault("open", windows_form(p))) return std::unexpected(*f);
  return detail::open_regular(p, p);
}

// Follows links, so a link is reported as what it leads to, and a dangling one as nullopt.
std::optional<HostItemType> host_item_type(const std::string& p) {
  struct stat st;
  if (::stat(p.c_str(), &st) != 0) return std::nullopt;
  if (S_ISREG(st.st_mode)) return HostItemType::File;
  if (S_ISDIR(st.st_mode)) return HostItemType::Folder;
  if (S_ISCHR(st.st_mode)) return HostItemType::CharacterDevice;
  if (S_ISBLK(st.st_mode)) return HostItemType::BlockDevice;
  if (S_ISFIFO(st.st_mode)) return HostItemType::Pipe;
  if (S_ISSOCK(st.st_mode)) return HostItemType::Socket;
  return HostItemType::Other;
}

namespace {

Status write_host_bytes(const char* op, const std::string& p, int flags, std::string_view bytes) {
  if (auto f = injected_fault(op, windows_form(p))) return std::unexpected(*f);
  File file(::open(p.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | flags, 0666));
  if (!file.is_open()) return std::unexpected(last_error(p));
  if (auto written = file.write_all(bytes.data(), bytes.size()); !written) return written;
  // Some write errors are only reported on closing, so the result of close is the result of the
  // write.
  return file.close();
}

}  // namespace

// The old content goes as soon as the file is opened. Where it must survive a failure, write
// another file and use rename_host_replacing.
Status write_host_file(const std::string& p, std::string_view bytes) {
  return write_host_bytes("create", p, O_TRUNC, bytes);
}

Status append_to_host_file(const std::string& p, std::string_view bytes) {
  return write_host_bytes("open", p, O_APPEND, bytes);
}

Result<uint32_t> host_permission_bits(const std::string& p) {
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0) return std::unexpected(last_error(p));
  return uint32_t(st.st_mode & 07777);
}

Status set_host_permission_bits(const std::string& p, uint32_t bits) {
  if (::chmod(p.c_str(), mode_t(bits & 07777)) != 0) return std::unexpected(last_error(p));
  return {};
}

bool is_regular_host_file_itself(const std::string& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

Status make_host_folder(const std::string& p, uint32_t bits) {
  // An item already at the path counts as success and keeps its bits. For a new folder the umask
  // still takes bits away.
  if (::mkdir(p.c_str(), mode_t(bits & 07777)) != 0 && errno != EEXIST) return std::unexpected(last_error(p));
  return {};
}

// Gives a file made with 0600 the mode an ordinary new file would have: with a umask of 022, 0666
// becomes 0644.
void give_host_file_default_mode(const std::string& p) {
  ::chmod(p.c_str(), 0666 & ~static_cast<mode_t>(process_umask()));
}

// A link is removed itself, not its target.
Status remove_host_if_present(const std::string& p) {
  if (auto f = injected_fault("delete", windows_form(p))) return std::unexpected(*f);
  if (::unlink(p.c_str()) != 0 && errno != ENOENT) return std::unexpected(last_error(p));
  return {};
}

namespace {

Status sync_path(const std::string& p, int flags) {
  int fd = ::open(p.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return std::unexpected(last_error(p));
  int rc = ::fsync(fd);
  // Kept because close may change errno, from which last_error makes the error.
  int err = errno;
  ::close(fd);
  if (rc != 0) {
    errno = err;
    return std::unexpected(last_error(p));
  }
  return {};
}

}  // namespace

Status sync_host_file(const std::string& p) { return sync_path(p, O_RDONLY); }

// Only starts the writing and doesn't wait for it, so it speeds up a later sync_host_file but
// can't replace it. Failures are ignored.
void start_host_file_writeback(const std::string& p) {
  int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
  ::close(fd);
}

// A new or renamed entry is kept in its folder, so syncing the file alone may not make its name
// last through a crash.
Status sync_host_parent_folder(const std::string& p) {
  auto parent = std::filesystem::path(p).parent_path().string();
  return sync_path(parent.empty() ? "." : parent, O_RDONLY | O_DIRECTORY);
}

// An existing marker is an error, so of several processes just one succeeds in making it.
Status create_host_marker(const std::string& p) {
  int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return std::unexpected(last_error(p));
  ::fsync(fd);
  ::close(fd);
  return sync_host_parent_folder(p);
}

// Errors are dropped here; they show when the caller makes the file itself.
void create_host_parent_folders(const std::string& p) {
  std::error_code ec;
  auto parent = std::filesystem::path(p).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
}

// Makes the file when missing but takes no lock yet.
Result<FileLock> FileLock::open(const std::string& host_path) {
  int fd = ::open(host_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return std::unexpected(last_error(host_path));
  return FileLock(fd, host_path);
}

// The source is left with -1, so its destructor doesn't close the descriptor now owned here.
FileLock::FileLock(FileLock&& o) noexcept : fd_(std::exchange(o.fd_, -1)), path_(std::move(o.path_)) {}

FileLock& FileLock::operator=(FileLock&& o) noexcept {
  if (this != &o) {
    close();
    fd_ = std::exchange(o.fd_, -1);
    path_ = std::move(o.path_);
  }
  return *this;
}

FileLock::~FileLock() { close(); }

// False means that someone else holds a lock in the way. Going from a shared lock to an exclusive
// one isn't a single step, and a failed try can lose the shared one.
Result<bool> FileLock::try_exclusive() {
  for (;;) {
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK) return false;
    return std::unexpected(last_error(path_));
  }
}

// Tries about every 20 ms and at least once, even with a wait of 0. With 50 ms, the tries come at
// about 0, 20, 40 and 60 ms, and the last one fails for good.
Status FileLock::share(int wait_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
  for (;;) {
    if (::flock(fd_, LOCK_SH | LOCK_NB) == 0) return {};
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return std::unexpected(last_error(path_));
    if (std::chrono::steady_clock::now() >= deadline) return fail(ERROR_LOCK_VIOLATION, path_);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// Leaves the file open, so that it can be locked again.
void FileLock::unlock() {
  if (fd_ >= 0) ::flock(fd_, LOCK_UN);
}

void FileLock::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace orv::sys
