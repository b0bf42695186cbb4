#include "sys/fs_watch.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "sys/faults.h"
#include "sys/host_names.h"
#include "sys/paths.h"
#include "sys/posix/fs_common.h"

namespace orv::sys {
namespace {

constexpr size_t kChangeBuffer = 64 * 1024;

// Names made, removed and renamed; attributes; sizes and write times.
constexpr uint32_t kWatchMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB |
                                IN_MODIFY | IN_CLOSE_WRITE | IN_DELETE_SELF | IN_ONLYDIR;
// Names made, removed and renamed; attributes (a folder's hidden bit).
constexpr uint32_t kFolderNamesMask =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB | IN_DELETE_SELF | IN_ONLYDIR;
// Held: only the folder's own end.
constexpr uint32_t kHeldMask = IN_DELETE_SELF | IN_ONLYDIR;

// The host names of the links in a folder, the kind taken from the listing where it tells it.
std::set<std::string> links_in(const std::string& host) {
  std::set<std::string> links;
  DIR* dir = ::opendir(host.c_str());
  if (!dir) return links;
  while (const dirent* d = ::readdir(dir)) {
    struct stat st {};
    if (d->d_type == DT_LNK ||
        (d->d_type == DT_UNKNOWN && ::fstatat(::dirfd(dir), d->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
         S_ISLNK(st.st_mode)))
      links.insert(d->d_name);
  }
  ::closedir(dir);
  return links;
}

// Whether a change record is of a folder name (or a link's), keeping the
// handle's links up to date.
bool folder_name_change(const std::string& host, std::set<std::string>& links, const inotify_event& ev) {
  if (ev.mask & (IN_ISDIR | IN_Q_OVERFLOW | IN_IGNORED | IN_DELETE_SELF | IN_UNMOUNT)) return true;
  if (ev.len == 0) return false;
  const std::string name(ev.name);
  if (ev.mask & (IN_CREATE | IN_MOVED_TO)) {
    struct stat st {};
    if (::lstat((host + "/" + name).c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return false;
    links.insert(name);
    return true;
  }
  if (ev.mask & (IN_DELETE | IN_MOVED_FROM)) return links.erase(name) > 0;
  return false;
}

}  // namespace

struct KeptChanges {
  std::mutex lock;  // held while the handle's records are read and kept
  bool on = false;
  bool lost = false;
  std::vector<FolderChange> changes;
};

namespace {

// Past this many kept changes the rest count as lost (the caller reads the folder).
constexpr size_t kMostKept = 1'000'000;

// Keeps the records of a read (the kept changes' lock held).
void keep_records(KeptChanges& kept, const char* buf, ssize_t n) {
  for (ssize_t off = 0; off < n;) {
    auto* ev = reinterpret_cast<const inotify_event*>(buf + off);
    off += static_cast<ssize_t>(sizeof(inotify_event) + ev->len);
    if (ev->mask & (IN_Q_OVERFLOW | IN_IGNORED | IN_DELETE_SELF | IN_UNMOUNT)) {
      kept.lost = true;
      continue;
    }
    if (ev->len == 0 || kept.lost) continue;
    FolderChange::Action action = FolderChange::Modified;
    if (ev->mask & IN_CREATE) action = FolderChange::Added;
    else if (ev->mask & IN_DELETE) action = FolderChange::Removed;
    else if (ev->mask & IN_MOVED_FROM) action = FolderChange::RenamedOldName;
    else if (ev->mask & IN_MOVED_TO) action = FolderChange::RenamedNewName;
    if (kept.changes.size() >= kMostKept) {
      kept.lost = true;
      kept.changes = {};
      continue;
    }
    kept.changes.push_back({action, name_from_host(ev->name)});
  }
}

// Whether a read holds the end of the folder's watch.
bool ends_watch(const char* buf, ssize_t n) {
  bool ends = false;
  for (ssize_t off = 0; off < n;) {
    auto* ev = reinterpret_cast<const inotify_event*>(buf + off);
    if (ev->mask & (IN_IGNORED | IN_DELETE_SELF | IN_UNMOUNT)) ends = true;
    off += static_cast<ssize_t>(sizeof(inotify_event) + ev->len);
  }
  return ends;
}

}  // namespace

Event& Event::operator=(Event&& o) noexcept {
  if (this != &o) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = o.fd_;
    o.fd_ = -1;
  }
  return *this;
}

Event::~Event() {
  if (fd_ >= 0) ::close(fd_);
}

void Event::set() {
  uint64_t one = 1;
  // The counter is read back only by reset, so the event stays set until then.
  [[maybe_unused]] ssize_t r = ::write(fd_, &one, sizeof one);
}

void Event::reset() {
  uint64_t count = 0;
  [[maybe_unused]] ssize_t r = ::read(fd_, &count, sizeof count);
}


bool Event::wait_for(std::chrono::milliseconds timeout) const {
  const auto until = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    pollfd p{fd_, POLLIN, 0};
    const int r = ::poll(&p, 1, int(std::max<int64_t>(0, left.count())));
    if (r > 0) return true;
    if (r == 0 || errno != EINTR) return false;
  }
}

Result<Event> create_event() {
  if (auto f = injected_fault("event", "")) return std::unexpected(*f);
  Event e;
  e.fd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (e.fd_ < 0) return std::unexpected(last_error());
  return e;
}

ChangeHandle& ChangeHandle::operator=(ChangeHandle&& o) noexcept {
  if (this != &o) {
    if (fd_ >= 0) ::close(fd_);
    if (held_ >= 0) ::close(held_);
    fd_ = std::exchange(o.fd_, -1);
    wd_ = o.wd_;
    gone_ = o.gone_;
    kinds_ = o.kinds_;
    host_ = std::move(o.host_);
    dev_ = o.dev_;
    ino_ = o.ino_;
    held_ = std::exchange(o.held_, -1);
    links_ = std::move(o.links_);
    links_stale_ = o.links_stale_.load();
    kept_ = std::move(o.kept_);
  }
  return *this;
}

ChangeHandle::~ChangeHandle() {
  if (fd_ >= 0) ::close(fd_);
  if (held_ >= 0) ::close(held_);
}

Result<ChangeHandle> open_directory_for_changes(std::string_view windows_path, ChangeKinds kinds) {
  if (auto f = injected_fault("watch", detail::fault_path(windows_path))) return std::unexpected(*f);
  auto host = to_host(windows_path);
  if (!host) return std::unexpected(host.error());
  struct stat st {};
  if (::stat(host->c_str(), &st) != 0) {
    if (errno == ENOENT) {
      // As CreateFile: the last step missing is "file not found", an earlier one "path not found".
      std::string parent = host->substr(0, host->find_last_of('/'));
      bool parent_there = parent.empty() || ::access(parent.c_str(), F_OK) == 0;
      return fail(parent_there ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND, std::string(windows_path));
    }
    return std::unexpected(last_error(std::string(windows_path)));
  }
  if (!S_ISDIR(st.st_mode)) return fail(ERROR_DIRECTORY, std::string(windows_path));
  ChangeHandle h;
  h.fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (h.fd_ < 0) return std::unexpected(last_error(std::string(windows_path)));
  h.wd_ = ::inotify_add_watch(h.fd_, host->c_str(), kinds == ChangeKinds::All ? kWatchMask : kFolderNamesMask);
  if (h.wd_ < 0) return std::unexpected(last_error(std::string(windows_path)));
  h.kinds_ = kinds;
  h.host_ = *host;
  h.dev_ = st.st_dev;
  h.ino_ = st.st_ino;
  if (kinds == ChangeKinds::FolderNames) h.links_ = links_in(*host);
  if (kinds == ChangeKinds::All) h.kept_ = std::make_shared<KeptChanges>();
  return h;
}

Status hold_changes(ChangeHandle& handle, bool held, bool keep) {
  if (handle.fd_ < 0 || held == (handle.held_ >= 0)) return {};
  keep = keep && handle.kept_;
  if (handle.kept_) {
    std::lock_guard hold(handle.kept_->lock);
    handle.kept_->on = held && keep;
    handle.kept_->lost = false;
    handle.kept_->changes = {};
  }
  if (held) {
    const int dir = ::open(handle.host_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return detail::windows_context(std::unexpected(last_error(handle.host_)));
    struct stat st {};
    if (::fstat(dir, &st) != 0 || st.st_dev != handle.dev_ || st.st_ino != handle.ino_) {
      ::close(dir);
      return detail::windows_context(fail(ERROR_PATH_NOT_FOUND, handle.host_));
    }
    // The same folder's watch takes the narrower mask (the whole one while its changes are kept); its number stays.
    if (::inotify_add_watch(handle.fd_, detail::folder_fd_path(dir, ".").c_str(), keep ? kWatchMask : kHeldMask) !=
        handle.wd_) {
      const Error e = last_error(handle.host_);
      ::close(dir);
      return detail::windows_context(std::unexpected(e));
    }
    handle.held_ = dir;
    return {};
  }
  const int dir = std::exchange(handle.held_, -1);
  const int wd = ::inotify_add_watch(handle.fd_, detail::folder_fd_path(dir, ".").c_str(),
                                     handle.kinds_ == ChangeKinds::All ? kWatchMask : kFolderNamesMask);
  const Error e = last_error(handle.host_);
  // A folder deleted while held ends once nothing holds it open: its end is told then.
  struct stat st {};
  const bool deleted = ::fstat(dir, &st) == 0 && st.st_nlink == 0;
  ::close(dir);
  if (deleted) return detail::windows_context(fail(ERROR_FILE_NOT_FOUND, handle.host_));
  // Links made or removed while held are unknown: the next changes read them again.
  if (handle.kinds_ == ChangeKinds::FolderNames) handle.links_stale_ = true;
  if (wd == handle.wd_) return {};
  // The folder's own watch ended while held (it was deleted); a new one would be another's.
  if (wd >= 0) ::inotify_rm_watch(handle.fd_, wd);
  return detail::windows_context(std::unexpected(wd >= 0 ? Error{ERROR_PATH_NOT_FOUND, handle.host_} : e));
}

LookResult look_for_changes(ChangeHandle& handle, bool& keeping) {
  keeping = false;
  if (handle.gone_ || handle.fd_ < 0) return LookResult::Failed;
  std::unique_ptr<char[]> buf;
  for (;;) {
    // While the changes are kept, what is read goes to them at once: none is
    // between the two when they are taken.
    std::unique_lock kept = handle.kept_ ? std::unique_lock(handle.kept_->lock) : std::unique_lock<std::mutex>();
    if (!buf) buf.reset(new char[kChangeBuffer]);
    const ssize_t n = ::read(handle.fd_, buf.get(), kChangeBuffer);
    if (n < 0 && errno == EINTR) continue;
    if (kept && handle.kept_->on) {
      keeping = true;
      if (n <= 0) return LookResult::Nothing;
      if (ends_watch(buf.get(), n)) handle.gone_ = true;
      keep_records(*handle.kept_, buf.get(), n);
      if (handle.gone_) return LookResult::Changes;
      continue;
    }
    if (n < 0) return errno == EAGAIN ? LookResult::Nothing : LookResult::Failed;
    if (n == 0) return LookResult::Nothing;
    if (kept) kept.unlock();
    bool told = handle.kinds_ == ChangeKinds::All;
    if (handle.kinds_ == ChangeKinds::FolderNames && handle.links_stale_.exchange(false)) {
      handle.links_ = links_in(handle.host_);
      told = true;
    }
    for (ssize_t off = 0; off < n;) {
      auto* ev = reinterpret_cast<inotify_event*>(buf.get() + off);
      if (ev->mask & (IN_IGNORED | IN_DELETE_SELF | IN_UNMOUNT)) handle.gone_ = true;
      if (handle.kinds_ == ChangeKinds::FolderNames && folder_name_change(handle.host_, handle.links_, *ev)) told = true;
      off += static_cast<ssize_t>(sizeof(inotify_event) + ev->len);
    }
    if (told) return LookResult::Changes;
  }
}

std::vector<size_t> wait_for_any(const std::vector<const ChangeHandle*>& handles, const Event& wake,
                                 std::optional<std::chrono::milliseconds> timeout) {
  std::vector<pollfd> p;
  p.reserve(handles.size() + 1);
  for (const ChangeHandle* h : handles) p.push_back({h->native_handle(), POLLIN, 0});
  p.push_back({wake.native_handle(), POLLIN, 0});
  const auto until = std::chrono::steady_clock::now() + timeout.value_or(std::chrono::milliseconds(0));
  std::vector<size_t> ready;
  for (;;) {
    int wait = -1;
    if (timeout) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
      wait = int(std::max<int64_t>(0, left.count()));
    }
    const int r = ::poll(p.data(), p.size(), wait);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return ready;
    // A handle that failed is ready too: its look tells why.
    for (size_t i = 0; i < handles.size(); ++i)
      if (p[i].revents) ready.push_back(i);
    return ready;
  }
}

std::optional<std::vector<FolderChange>> take_held_changes(ChangeHandle& handle) {
  if (!handle.kept_ || handle.fd_ < 0) return std::nullopt;
  KeptChanges& kept = *handle.kept_;
  std::lock_guard hold(kept.lock);
  if (!kept.on) return std::nullopt;
  // The records not read yet: every change made before this call is among them.
  std::unique_ptr<char[]> buf(new char[kChangeBuffer]);
  for (;;) {
    const ssize_t n = ::read(handle.fd_, buf.get(), kChangeBuffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    keep_records(kept, buf.get(), n);
  }
  kept.on = false;
  // The folder removed, or moved from its path, meanwhile: its changes tell
  // nothing of what its path holds now.
  struct stat st {};
  if (::stat(handle.host_.c_str(), &st) != 0 || st.st_dev != handle.dev_ || st.st_ino != handle.ino_ ||
      st.st_nlink == 0)
    kept.lost = true;
  std::optional<std::vector<FolderChange>> out;
  if (!kept.lost) out = std::move(kept.changes);
  kept.changes = {};
  kept.lost = false;
  return out;
}

}  // namespace orv::sys
