#include "sys/fs_list.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <thread>

#include "sys/faults.h"
#include "sys/files.h"
#include "sys/paths.h"
#include "sys/posix/fs_common.h"
#include "sys/utf8.h"

namespace orv::sys {
namespace {

struct linux_dirent64 {
  uint64_t d_ino;
  int64_t d_off;
  unsigned short d_reclen;
  unsigned char d_type;
  char d_name[];
};

// Folders at least this big have their items described by several threads.
constexpr size_t kParallelFrom = 4096;
constexpr unsigned kMaxThreads = 4;

struct Fd {
  int fd = -1;
  ~Fd() { if (fd >= 0) ::close(fd); }
};

// Fills one record from the item `name` of the open folder; false when the
// item went away meanwhile.
bool describe(int dirfd, const std::string& host_dir, const std::string& cname, FindData& out) {
  struct statx sx {};
  std::string_view name = cname;
  if (::statx(dirfd, cname.c_str(), AT_SYMLINK_NOFOLLOW | AT_STATX_DONT_SYNC,
              STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_MTIME | STATX_BTIME | STATX_CTIME, &sx) != 0)
    return false;
  out.modified_ms = detail::ms_of(sx.stx_mtime);
  out.created_ms = (sx.stx_mask & STATX_BTIME) ? detail::ms_of(sx.stx_btime) : detail::ms_of(sx.stx_ctime);
  out.attributes = detail::mode_attributes(sx.stx_mode, name);
  if (S_ISLNK(sx.stx_mode)) {
    out.size = 0;
    char target[4096];
    ssize_t n = ::readlinkat(dirfd, cname.c_str(), target, sizeof target);
    bool junction = n > 0 && detail::is_junction_target(std::string_view(target, static_cast<size_t>(n)));
    out.reparse_tag = junction ? IO_REPARSE_TAG_MOUNT_POINT : IO_REPARSE_TAG_SYMLINK;
    struct stat st {};
    if (junction || (::fstatat(dirfd, cname.c_str(), &st, 0) == 0 && S_ISDIR(st.st_mode)))
      out.attributes |= FILE_ATTRIBUTE_DIRECTORY;
  } else {
    out.size = S_ISDIR(sx.stx_mode) ? 0 : sx.stx_size;
    out.attributes |= detail::stored_attributes_at(dirfd, host_dir, cname.c_str());
  }
  return true;
}

Error open_error(std::string_view folder) {
  int e = errno;
  if (e == ENOENT) return Error{ERROR_PATH_NOT_FOUND, std::string(folder)};
  if (e == ENOTDIR) return Error{ERROR_DIRECTORY, std::string(folder)};
  return Error{from_errno(e), std::string(folder)};
}

}  // namespace

FindHandle& FindHandle::operator=(FindHandle&& o) noexcept {
  if (this != &o) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = o.fd_;
    host_ = std::move(o.host_);
    folder_ = std::move(o.folder_);
    o.fd_ = -1;
  }
  return *this;
}

FindHandle::~FindHandle() {
  if (fd_ >= 0) ::close(fd_);
}

Result<FindHandle> find_first_file_ex(std::string_view pattern) {
  if (!pattern.ends_with("\\*")) return fail(ERROR_INVALID_NAME, std::string(pattern));
  std::string folder_text(pattern.substr(0, pattern.size() - 2));
  if (folder_text.ends_with(":")) folder_text += '\\';  // "C:" is the root
  if (auto f = injected_fault("list", detail::fault_path(folder_text))) return std::unexpected(*f);
  auto host = to_host(folder_text);
  if (!host) return std::unexpected(host.error());
  FindHandle h;
  h.fd_ = ::open(host->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (h.fd_ < 0) return std::unexpected(open_error(folder_text));
  h.host_ = std::move(*host);
  h.folder_ = std::move(folder_text);
  return h;
}

Result<std::vector<FindData>> find_next_files(FindHandle& h) {
  Fd dir{h.fd_};
  h.fd_ = -1;
  const std::string& folder_text = h.folder_;
  const std::string* host = &h.host_;
  // Names first, in one pass of large reads.
  std::vector<std::string> names;
  std::unique_ptr<char[]> buf(new char[256 * 1024]);
  for (;;) {
    long n = ::syscall(SYS_getdents64, dir.fd, buf.get(), 256 * 1024);
    if (n < 0) return std::unexpected(last_error(folder_text));
    if (n == 0) break;
    for (long off = 0; off < n;) {
      auto* d = reinterpret_cast<linux_dirent64*>(buf.get() + off);
      off += d->d_reclen;
      std::string_view name(d->d_name);
      if (name == "." || name == "..") continue;
      if (!is_windows_representable_name(name)) continue;
      names.emplace_back(name);
    }
  }
  if (auto f = injected_fault("list_next", detail::fault_path(folder_text))) return std::unexpected(*f);

  std::vector<FindData> out(names.size());
  std::vector<char> present(names.size(), 0);
  auto work = [&](size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
      present[i] = describe(dir.fd, *host, names[i], out[i]);
      out[i].name = is_valid_utf8(names[i]) ? std::move(names[i]) : replace_invalid_utf8(names[i]);
    }
  };
  unsigned threads = 1;
  if (names.size() >= kParallelFrom)
    threads = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads);
  if (threads == 1) {
    work(0, names.size());
  } else {
    std::vector<std::jthread> pool;
    size_t chunk = (names.size() + threads - 1) / threads;
    for (unsigned t = 1; t < threads; ++t) {
      size_t from = std::min(names.size(), t * chunk), to = std::min(names.size(), from + chunk);
      pool.emplace_back(work, from, to);
    }
    work(0, std::min(names.size(), chunk));
  }
  // Items that vanished while the folder was read are not listed.
  if (std::find(present.begin(), present.end(), 0) != present.end()) {
    size_t w = 0;
    for (size_t i = 0; i < out.size(); ++i)
      if (present[i]) out[w++] = std::move(out[i]);
    out.resize(w);
  }
  return out;
}

Result<FindData> find_first_file(std::string_view windows_path) {
  if (auto f = injected_fault("stat", detail::fault_path(windows_path))) return std::unexpected(*f);
  auto host = to_host(windows_path);
  if (!host) return std::unexpected(host.error());
  std::string parent = host->substr(0, host->find_last_of('/'));
  if (parent.empty()) parent = "/";
  std::string_view leaf = detail::host_leaf(*host);
  if (leaf.empty()) return fail(ERROR_FILE_NOT_FOUND, std::string(windows_path));
  Fd dir{::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_PATH)};
  if (dir.fd < 0) return std::unexpected(last_error(std::string(windows_path)));
  FindData fd;
  if (!describe(dir.fd, parent, std::string(leaf), fd)) return std::unexpected(last_error(std::string(windows_path)));
  fd.name = replace_invalid_utf8(leaf);
  return fd;
}

}  // namespace orv::sys
