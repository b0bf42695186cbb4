#include "sys/trash.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "sys/faults.h"
#include "sys/fs_walk.h"
#include "sys/hex_digit.h"
#include "sys/host_names.h"
#include "sys/paths.h"
#include "sys/posix/fs_common.h"
#include "sys/systime.h"
#include "sys/split.h"

namespace orv::sys {
namespace {

constexpr std::string_view kInfoSuffix = ".trashinfo";

// Held while an item goes to the trash, from its record's writing to its move
// there: a record whose item is still on its way is no orphan.
std::mutex g_trashing;
constexpr int64_t kEpochDiffMs = 11644473600000LL;

using detail::host_parent;

bool is_real_folder(const std::string& host, struct stat* out = nullptr) {
  struct stat st;
  if (::lstat(host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  if (out) *out = st;
  return true;
}

// A folder of our own (made 0700 when missing): not a link, owned by us.
bool own_folder(const std::string& host) {
  if (::mkdir(host.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st;
  return is_real_folder(host, &st) && st.st_uid == ::geteuid();
}

// The highest folder above the item that is still on the item's volume.
std::string volume_top(const std::string& host, dev_t dev) {
  std::string top = host_parent(host);
  while (top != "/") {
    struct stat st;
    std::string up = host_parent(top);
    if (::lstat(up.c_str(), &st) != 0 || st.st_dev != dev) break;
    top = up;
  }
  return top;
}

std::string join(const std::string& folder, std::string_view name) {
  return folder == "/" ? "/" + std::string(name) : folder + "/" + std::string(name);
}

// The top of the volume that a top-of-volume trash folder serves, or empty for
// the home trash.
std::string top_of_trash(const std::string& folder) {
  if (folder == home_trash_folder()) return {};
  std::string parent = host_parent(folder);
  std::string_view leaf = detail::host_leaf(folder);
  if (leaf.starts_with(".Trash-")) return parent;
  return host_parent(parent);  // .Trash/<uid>
}

std::string local_stamp(int64_t ms) {
  SystemTime utc, local;
  uint64_t ft = uint64_t(std::max<int64_t>(ms, 0) / 1000 * 1000 + kEpochDiffMs) * 10000;
  if (!file_time_to_system_time(ft, utc)) return {};
  if (!system_time_to_tz_local(utc, local)) local = utc;
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04u-%02u-%02uT%02u:%02u:%02u", local.year, local.month, local.day, local.hour,
                local.minute, local.second);
  return buf;
}

int64_t parse_stamp(std::string_view s) {
  unsigned y, mo, d, h, mi, se;
  char tail;
  std::string text(s.substr(0, 19));
  if (text.size() != 19 || std::sscanf(text.c_str(), "%4u-%2u-%2uT%2u:%2u:%2u%c", &y, &mo, &d, &h, &mi, &se, &tail) != 6)
    return 0;
  SystemTime local{uint16_t(y), uint16_t(mo), 0, uint16_t(d), uint16_t(h), uint16_t(mi), uint16_t(se), 0}, utc;
  uint64_t ft;
  if (!tz_local_to_system_time(local, utc) || !system_time_to_file_time(utc, ft)) return 0;
  return int64_t(ft / 10000) - kEpochDiffMs;
}

bool read_small_file(const std::string& host, std::string& out) {
  int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  char buf[4096];
  ssize_t n;
  while ((n = ::read(fd, buf, sizeof buf)) > 0 && out.size() < 65536) out.append(buf, size_t(n));
  ::close(fd);
  return n >= 0;
}

// The trash folder for an item on device `dev` and whether its records hold
// paths relative to the volume top; empty when there is none.
std::pair<std::string, std::string> trash_for(const std::string& host, dev_t dev) {
  std::string home = home_trash_folder();
  std::string existing = home;  // the home trash, or the nearest folder above it that exists
  struct stat st;
  while (::lstat(existing.c_str(), &st) != 0 && existing != "/") existing = host_parent(existing);
  if (st.st_dev == dev) {
    // Make the home trash (and the folders above it) on first use.
    std::string made;
    for (size_t pos = 1; pos <= home.size(); ++pos) {
      if (pos == home.size() || home[pos] == '/') {
        made = home.substr(0, pos);
        if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) return {};
      }
    }
    if (own_folder(home)) return {home, ""};
    return {};
  }
  std::string top = volume_top(host, dev);
  std::string uid = std::to_string(::geteuid());
  std::string shared = join(top, ".Trash");
  if (is_real_folder(shared, &st) && (st.st_mode & S_ISVTX) && st.st_dev == dev) {
    std::string mine = join(shared, uid);
    if (own_folder(mine)) return {mine, top};
  }
  std::string own = join(top, ".Trash-" + uid);
  if (own_folder(own) && ::lstat(own.c_str(), &st) == 0 && st.st_dev == dev) return {own, top};
  return {};
}

int rename_noreplace(const char* from, const char* to) {
  return int(::syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE));
}

void list_folder(const std::string& folder, std::vector<TrashEntry>& out) {
  std::string info = join(folder, "info");
  DIR* d = ::opendir(info.c_str());
  if (!d) return;
  std::vector<std::string> names;
  while (dirent* e = ::readdir(d)) {
    std::string_view n = e->d_name;
    if (n.size() > kInfoSuffix.size() && n.ends_with(kInfoSuffix)) names.emplace_back(n);
  }
  ::closedir(d);
  std::sort(names.begin(), names.end());
  std::string top = top_of_trash(folder);
  for (const auto& n : names) {
    std::string text;
    if (!read_small_file(join(info, n), text)) continue;
    TrashEntry e;
    e.trash_folder = folder;
    e.id = n.substr(0, n.size() - kInfoSuffix.size());
    std::string host_item = join(join(folder, "files"), e.id);
    struct stat st;
    if (::lstat(host_item.c_str(), &st) != 0) continue;
    std::string former;
    for (std::string_view line : split(text, '\n')) {
      if (line.ends_with('\r')) line.remove_suffix(1);
      if (line.starts_with("Path=") && former.empty()) former = trash_path_decode(line.substr(5));
      if (line.starts_with("DeletionDate=") && e.deleted_ms == 0) e.deleted_ms = parse_stamp(line.substr(13));
    }
    if (former.empty()) continue;
    if (former[0] != '/') former = join(top.empty() ? host_parent(folder) : top, former);
    auto win = to_windows(former);
    auto item = to_windows(host_item);
    if (!win || !item) continue;
    e.former_path = *win;
    e.item_path = *item;
    out.push_back(std::move(e));
  }
}

}  // namespace

std::string home_trash_folder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data && data[0] == '/') return join(data, "Trash");
  const char* home = std::getenv("HOME");
  return join(std::string(home && home[0] == '/' ? home : "/") + "/.local/share", "Trash");
}

std::string trash_path_encode(std::string_view host_path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : host_path) {
    bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                c == '_' || c == '.' || c == '~' || c == '/';
    if (keep) {
      out += char(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string trash_path_decode(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 && hex_value(text[i + 2]) >= 0) {
      out += char(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

namespace {

// Where items of one volume go: its trash folder with files/ and info/ ready.
struct TrashPlace {
  dev_t dev = 0;
  std::string folder, top, files, info;
};

// The trash of the volume `dev` (its folders made when missing), or the error.
Result<TrashPlace> find_place(const std::string& host, dev_t dev) {
  auto [folder, top] = trash_for(host, dev);
  if (folder.empty()) return fail(ERROR_NOT_SUPPORTED, host);
  TrashPlace place{dev, folder, top, join(folder, "files"), join(folder, "info")};
  if (!own_folder(place.files) || !own_folder(place.info)) return fail(ERROR_ACCESS_DENIED, folder);
  return place;
}

// The record's deletion time; the text of the last second asked is kept.
struct Stamps {
  int64_t second = -1;
  std::string text;
  const std::string& of(int64_t ms) {
    int64_t s = std::max<int64_t>(ms, 0) / 1000;
    if (s != second) {
      text = local_stamp(ms);
      second = s;
    }
    return text;
  }
};

// Writes the item's record and renames the item into the place, under a
// free name: the item is `host`, or the name `at_name` of the folder `at`
// when given (`host` then only its recorded path).
Status trash_into(const TrashPlace& place, const std::string& host, const std::string& stamp, int at = AT_FDCWD,
                  const char* at_name = nullptr) {
  if (host.starts_with(place.folder + "/") || host == place.folder) return fail(ERROR_ACCESS_DENIED, host);
  std::string recorded = host;
  if (!place.top.empty()) recorded = place.top == "/" ? host.substr(1) : host.substr(place.top.size() + 1);
  std::string record = "[Trash Info]\nPath=" + trash_path_encode(recorded) + "\nDeletionDate=" + stamp + "\n";
  std::string_view leaf = detail::host_leaf(host);
  for (int k = 1; k < 10000; ++k) {
    // The item's name in files/, short enough that its record's name fits too.
    std::string tail = k == 1 ? std::string() : "_" + std::to_string(k);
    size_t room = kHostNameMax - kInfoSuffix.size() - tail.size();
    std::string id = std::string(leaf.substr(0, room)) + tail;
    std::string info_file = join(place.info, id + std::string(kInfoSuffix));
    std::lock_guard trashing(g_trashing);
    int fd = ::open(info_file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return std::unexpected(last_error(info_file));
    }
    bool written = ::write(fd, record.data(), record.size()) == ssize_t(record.size());
    bool closed = ::close(fd) == 0;
    if (!written || !closed) {
      Error e = last_error(info_file);
      ::unlink(info_file.c_str());
      return std::unexpected(e);
    }
    // Between the record and the move ("trash_recorded" fault).
    if (auto f = injected_fault("trash_recorded", host)) {
      ::unlink(info_file.c_str());
      return std::unexpected(*f);
    }
    if (::syscall(SYS_renameat2, at, at_name ? at_name : host.c_str(), AT_FDCWD, join(place.files, id).c_str(),
                  RENAME_NOREPLACE) == 0)
      return {};
    int err = errno;
    ::unlink(info_file.c_str());
    if (err == EEXIST) continue;
    errno = err;
    return std::unexpected(last_error(host));
  }
  return fail(ERROR_FILE_EXISTS, host);
}

// Trashes items one by one; the trash of each volume is looked up once and
// checked again only when an item fails to go there.
class Trasher {
 public:
  Status item(std::string_view windows_path, int64_t deleted_ms) {
    if (auto f = injected_fault("trash", detail::fault_path(windows_path))) return std::unexpected(*f);
    auto host = to_host(windows_path);
    if (!host) return std::unexpected(host.error());
    while (host->size() > 1 && host->back() == '/') host->pop_back();
    struct stat st;
    if (::lstat(host->c_str(), &st) != 0) return std::unexpected(last_error(*host));
    if (*host == "/") return fail(ERROR_ACCESS_DENIED, *host);
    const std::string& stamp = stamps_.of(deleted_ms);
    auto known = std::find_if(places_.begin(), places_.end(), [&](const TrashPlace& p) { return p.dev == st.st_dev; });
    if (known != places_.end()) {
      if (trash_into(*known, *host, stamp)) return {};
      places_.erase(known);  // looked up afresh below: the folder may have gone
    }
    auto place = find_place(*host, st.st_dev);
    if (!place) return std::unexpected(place.error());
    auto r = trash_into(*place, *host, stamp);
    if (r) places_.push_back(std::move(*place));
    return r;
  }

 private:
  std::vector<TrashPlace> places_;
  Stamps stamps_;
};

}  // namespace

Status move_all_to_trash(const std::vector<std::string>& windows_paths, const std::function<int64_t()>& now_ms) {
  Trasher trasher;
  for (const auto& p : windows_paths)
    if (auto r = detail::windows_context(trasher.item(p, now_ms())); !r) return r;
  return {};
}

Status move_to_trash_in(const OpenFolder& folder, std::string_view name, std::string_view windows_path,
                        int64_t deleted_ms) {
  if (auto f = injected_fault("trash", detail::fault_path(windows_path))) return std::unexpected(*f);
  auto host = to_host(windows_path);
  if (!host) return std::unexpected(host.error());
  while (host->size() > 1 && host->back() == '/') host->pop_back();
  auto named = detail::item_host_name(name, windows_path);
  if (!named) return std::unexpected(named.error());
  const std::string& n = *named;
  struct stat st;
  if (::fstatat(folder.native_handle(), n.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
    return std::unexpected(last_error(std::string(windows_path)));
  auto place = find_place(*host, st.st_dev);
  if (!place) return std::unexpected(place.error());
  Stamps stamps;
  return detail::windows_context(trash_into(*place, *host, stamps.of(deleted_ms), folder.native_handle(), n.c_str()));
}

namespace {

// The home trash, then the user's trash folders at the top of every mounted
// volume (a tmpfs, a bind mount, a network or FUSE mount as much as a disk):
// `.Trash/<uid>` in a shared trash, and `.Trash-<uid>`.
std::vector<std::string> trash_folders() {
  std::vector<std::string> folders{home_trash_folder()};
  std::string uid = std::to_string(::geteuid());
  for (const auto& top : detail::host_mount_points()) {
    for (std::string f : {join(join(top, ".Trash"), uid), join(top, ".Trash-" + uid)}) {
      if (!is_real_folder(f)) continue;
      if (std::find(folders.begin(), folders.end(), f) == folders.end()) folders.push_back(f);
    }
  }
  return folders;
}

}  // namespace

Result<std::vector<TrashEntry>> list_trash() {
  std::vector<TrashEntry> out;
  for (const auto& f : trash_folders()) list_folder(f, out);
  return out;
}

size_t forget_orphan_trash_records() {
  // While an item of this program goes to the trash its record waits for it:
  // the orphans are looked for on the next listing.
  std::unique_lock trashing(g_trashing, std::try_to_lock);
  if (!trashing) return 0;
  size_t removed = 0;
  for (const auto& folder : trash_folders()) {
    std::string info = join(folder, "info");
    DIR* d = ::opendir(info.c_str());
    if (!d) continue;
    std::vector<std::string> ids;
    while (dirent* e = ::readdir(d)) {
      std::string_view n = e->d_name;
      if (n.size() > kInfoSuffix.size() && n.ends_with(kInfoSuffix))
        ids.emplace_back(n.substr(0, n.size() - kInfoSuffix.size()));
    }
    ::closedir(d);
    for (const auto& id : ids) {
      struct stat st;
      if (::lstat(join(join(folder, "files"), id).c_str(), &st) == 0 || errno != ENOENT) continue;
      if (::unlink(join(info, id + std::string(kInfoSuffix)).c_str()) == 0) ++removed;
    }
  }
  return removed;
}

Status restore_from_trash(const TrashEntry& entry, std::string_view target) {
  if (auto f = injected_fault("trash_restore", detail::fault_path(target))) return std::unexpected(*f);
  auto host = to_host(target);
  if (!host) return std::unexpected(host.error());
  std::string item = join(join(entry.trash_folder, "files"), entry.id);
  if (rename_noreplace(item.c_str(), host->c_str()) != 0) return std::unexpected(last_error(std::string(target)));
  ::unlink(join(join(entry.trash_folder, "info"), entry.id + std::string(kInfoSuffix)).c_str());
  return {};
}

Status restore_from_trash_in(const TrashEntry& entry, const OpenFolder& folder, std::string_view name,
                             std::string_view target) {
  if (auto f = injected_fault("trash_restore", detail::fault_path(target))) return std::unexpected(*f);
  auto named = detail::item_host_name(name, target);
  if (!named) return std::unexpected(named.error());
  const std::string& n = *named;
  std::string item = join(join(entry.trash_folder, "files"), entry.id);
  if (::syscall(SYS_renameat2, AT_FDCWD, item.c_str(), folder.native_handle(), n.c_str(), RENAME_NOREPLACE) != 0)
    return std::unexpected(last_error(std::string(target)));
  ::unlink(join(join(entry.trash_folder, "info"), entry.id + std::string(kInfoSuffix)).c_str());
  return {};
}

}  // namespace orv::sys
