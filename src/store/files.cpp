/*
 * Runs single file steps through POSIX calls and reports a failed one as the system's last error.
 * A name created in a folder survives a crash once the folder itself is synced, which
 * sync_parent_folder does.
 */
#include "store/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "sys/faults.h"
#include "sys/paths.h"

namespace orv::store::files {

// lstat doesn't follow links, so a dangling symbolic link counts as present.
bool exists(const std::string& p) {
  struct stat st;
  return ::lstat(p.c_str(), &st) == 0;
}

std::string windows_form(const std::string& host_path) {
  auto w = sys::to_windows(host_path);
  return w ? *w : host_path;
}

sys::Status rename_replacing(const std::string& from, const std::string& to) {
  if (auto f = sys::injected_fault("rename", windows_form(from))) return std::unexpected(*f);
  if (::rename(from.c_str(), to.c_str()) != 0) return std::unexpected(sys::last_error(from));
  return {};
}

sys::Status remove_if_present(const std::string& p) {
  if (auto f = sys::injected_fault("delete", windows_form(p))) return std::unexpected(*f);
  // A file that is already gone counts as removed, so the step can be repeated.
  if (::unlink(p.c_str()) != 0 && errno != ENOENT) return std::unexpected(sys::last_error(p));
  return {};
}

static sys::Status sync_path(const std::string& p, int flags) {
  int fd = ::open(p.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return std::unexpected(sys::last_error(p));
  int rc = ::fsync(fd);
  // close may overwrite errno, so the value fsync left is kept for the error below.
  int err = errno;
  ::close(fd);
  if (rc != 0) {
    errno = err;
    return std::unexpected(sys::last_error(p));
  }
  return {};
}

sys::Status sync_file(const std::string& p) { return sync_path(p, O_RDONLY); }

sys::Status sync_parent_folder(const std::string& p) {
  auto parent = std::filesystem::path(p).parent_path().string();
  // A bare name such as "a.db" has an empty parent, which means the current folder.
  return sync_path(parent.empty() ? "." : parent, O_RDONLY | O_DIRECTORY);
}

// O_EXCL makes this fail when the marker already exists.
sys::Status create_marker(const std::string& p) {
  int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return std::unexpected(sys::last_error(p));
  ::fsync(fd);
  ::close(fd);
  return sync_parent_folder(p);
}

void create_parent_folders(const std::string& p) {
  std::error_code ec;
  auto parent = std::filesystem::path(p).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
}

}  // namespace orv::store::files
