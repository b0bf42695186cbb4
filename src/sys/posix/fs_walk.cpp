/*
 * Reaches folders and their items through open descriptors, so that once a folder is open, work on
 * its entries goes by name within it and no longer depends on the path that led there. A Windows
 * path is mapped to a host path and opened as an OpenFolder, which owns one descriptor; the other
 * calls combine that descriptor with a single item name. Walking opens refuse a link in the last
 * step, while the listing, parent and item opens follow it. Both ways of listing share one reading
 * loop. For a copied folder, the mode and times go on after its contents, since adding entries
 * moves its modification time.
 */
#include "sys/fs_walk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

#include "sys/faults.h"
#include "sys/host_names.h"
#include "sys/paths.h"
#include "sys/posix/fs_common.h"

namespace orv::sys {
namespace {

Result<std::string> host_of(std::string_view windows_path) {
  return detail::host_of("walk", windows_path, detail::PathIs::Item);
}

// An item that turned out to be no folder (a link put in its place, too).
Error not_a_folder(std::string_view context) { return Error{ERROR_DIRECTORY, std::string(context)}; }

// The kind a listing's entry type tells; none where the file system doesn't.
std::optional<EntryKind> listed_kind(unsigned char type) {
  if (type == DT_DIR) return EntryKind::Folder;
  if (type == DT_LNK) return EntryKind::Link;
  if (type == DT_UNKNOWN) return std::nullopt;
  // Whatever is neither folder nor link counts as a file here, so pipes, sockets and devices do
  // too.
  return EntryKind::File;
}

// Reads the listing of the folder open at `fd` (taken over and closed),
// from its start with `rewind` (a descriptor that shares its position with
// another), and hands `take` each host name but "." and ".." with its entry
// type, in listing order, until `take` returns false. True when every entry
// was handed; errors carry `context`.
template <class Take>
Result<bool> read_listing(int fd, bool rewind, std::string_view context, Take&& take) {
  // On success the stream owns the descriptor and closedir closes it; on failure it is still ours,
  // so the error path closes it by hand.
  DIR* d = ::fdopendir(fd);
  if (!d) {
    // Taken before the close, which may overwrite errno.
    Error e = last_error(std::string(context));
    ::close(fd);
    return std::unexpected(e);
  }
  if (rewind) ::rewinddir(d);
  bool whole = true;
  // readdir returns null both at the end and on failure, and only errno tells them apart. It is
  // cleared before the first read and again after each `take`, whose own calls may have left a
  // value in it.
  errno = 0;
  while (struct dirent* e = ::readdir(d)) {
    std::string_view n(e->d_name);
    if (n == "." || n == "..") continue;
    if (!take(n, e->d_type)) {
      whole = false;
      break;
    }
    errno = 0;
  }
  // A stop asked for by `take` is a plain false: errno then holds whatever the callback left and
  // is not looked at. Otherwise a nonzero errno means the listing broke off. The result is built
  // before closedir can change errno.
  Result<bool> read = !whole || errno == 0 ? Result<bool>(whole) : std::unexpected(last_error(std::string(context)));
  ::closedir(d);
  return read;
}

}  // namespace

OpenFolder& OpenFolder::operator=(OpenFolder&& o) noexcept {
  if (this != &o) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = o.fd_;
    o.fd_ = -1;
  }
  return *this;
}

OpenFolder::~OpenFolder() {
  if (fd_ >= 0) ::close(fd_);
}

Result<OpenFolder> open_walk_folder(std::string_view windows_path) {
  auto host = host_of(windows_path);
  if (!host) return std::unexpected(host.error());
  // O_NOFOLLOW covers only the last step; links earlier in the path are still followed.
  int fd = ::open(host->c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    // Both codes can come from the item itself or from an earlier step, such as a file in the
    // middle of the path. lstat succeeds only if the earlier steps resolve, so its success pins
    // the trouble on the item.
    if (errno == ELOOP || errno == ENOTDIR) {
      struct stat st {};
      if (::lstat(host->c_str(), &st) == 0) return std::unexpected(not_a_folder(windows_path));
    }
    return std::unexpected(last_error(std::string(windows_path)));
  }
  return OpenFolder(fd);
}

Result<std::pair<OpenFolder, std::string>> open_walk_parent(std::string_view windows_path) {
  auto host = host_of(windows_path);
  if (!host) return std::unexpected(host.error());
  // The root has no parent to open and no name within one.
  if (*host == "/") return fail(ERROR_ACCESS_DENIED, std::string(windows_path));
  // For a host path /a/b/c this opens /a/b and returns the name c. The item itself is not looked
  // at, so it need not exist. A parent that is a link is followed.
  int fd = ::open(detail::host_parent(*host).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    Error e = last_error(std::string(windows_path));
    // What is missing here is the parent or a step before it, never the item, hence the path code.
    if (e.code == ERROR_FILE_NOT_FOUND) e.code = ERROR_PATH_NOT_FOUND;
    return std::unexpected(e);
  }
  return std::pair{OpenFolder(fd), name_from_host(detail::host_leaf(*host))};
}

Result<OpenFolder> open_subfolder(const OpenFolder& parent, std::string_view name) {
  std::string n = name_to_host(name);
  // Resolved from the parent's descriptor, so a parent renamed or moved meanwhile is still the one
  // searched.
  int fd = ::openat(parent.native_handle(), n.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ELOOP || errno == ENOTDIR) return std::unexpected(not_a_folder(name));
    return std::unexpected(last_error(std::string(name)));
  }
  return OpenFolder(fd);
}

Result<OpenFolder> open_listing_folder(std::string_view windows_path) {
  if (auto f = injected_fault("list", detail::fault_path(windows_path))) return std::unexpected(*f);
  auto host = to_host(windows_path);
  if (!host) return std::unexpected(host.error());
  int fd = ::open(host->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    Error e = last_error(std::string(windows_path));
    if (e.code == ERROR_FILE_NOT_FOUND) e.code = ERROR_PATH_NOT_FOUND;
    return std::unexpected(e);
  }
  return OpenFolder(fd);
}

Result<OpenFolder> open_item_folder(std::string_view windows_path) {
  auto host = to_host(windows_path);
  if (!host) return std::unexpected(host.error());
  // O_PATH needs no read permission on the folder. The descriptor serves as a starting point for
  // calls by name and for fstat, but not for reading entries: list_open_folder fails on it, as its
  // copy has the same limits, while read_folder_kinds opens the folder anew.
  int fd = ::open(host->c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return std::unexpected(last_error(std::string(windows_path)));
  return OpenFolder(fd);
}

Status create_folder_for_copy(std::string_view windows_path) {
  auto host = detail::host_of("mkdir", windows_path);
  if (!host) return std::unexpected(host.error());
  // Owner-only until one of the mode-giving calls puts the source's mode on. An existing name
  // makes mkdir fail, so success means the folder is new.
  if (::mkdir(host->c_str(), 0700) != 0) {
    if (errno == ENOENT) return fail(ERROR_PATH_NOT_FOUND, std::string(windows_path));
    return std::unexpected(last_error(std::string(windows_path)));
  }
  return {};
}

Status create_folder_for_copy_in(const OpenFolder& parent, std::string_view name, std::string_view shown) {
  if (auto f = injected_fault("mkdir", detail::fault_path(shown))) return std::unexpected(*f);
  auto named = detail::item_host_name(name, shown);
  if (!named) return std::unexpected(named.error());
  const std::string& n = *named;
  if (::mkdirat(parent.native_handle(), n.c_str(), 0700) != 0) return std::unexpected(last_error(std::string(shown)));
  return {};
}

Result<FolderFacts> open_folder_facts(const OpenFolder& folder) {
  struct stat st {};
  if (::fstat(folder.native_handle(), &st) != 0) return std::unexpected(last_error());
  // Device and inode together identify the folder; times are nanoseconds since the epoch, so 5 s
  // and 20 ns become 5000000020.
  return FolderFacts{{uint64_t(st.st_dev), uint64_t(st.st_ino)},
                     int64_t(st.st_atim.tv_sec) * 1000000000 + st.st_atim.tv_nsec,
                     int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

namespace {

// Turns nanoseconds back into seconds and a remainder. Division rounds toward zero, but tv_nsec
// must lie in 0 to 999999999, so negative times are rounded down: -1 gives -1 s and 999999999 ns,
// and -1000000000 gives -1 s and 0 ns.
struct timespec time_of(int64_t ns) {
  struct timespec t {};
  t.tv_sec = time_t(ns >= 0 ? ns / 1000000000 : (ns - 999999999) / 1000000000);
  t.tv_nsec = long(ns - int64_t(t.tv_sec) * 1000000000);
  return t;
}

}  // namespace

// Copies the permission bits of `source` onto the folder at the path, and the times too unless
// `times` is null. The target is opened without following a link, so a link put in its place is
// refused rather than its target changed.
Status give_folder_mode_of(const OpenFolder& source, std::string_view windows_path, const FolderFacts* times) {
  struct stat st {};
  if (::fstat(source.native_handle(), &st) != 0) return std::unexpected(last_error(std::string(windows_path)));
  auto host = to_host(windows_path);
  if (!host) return std::unexpected(host.error());
  const int fd = ::open(host->c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return std::unexpected(last_error(std::string(windows_path)));
  bool done = true;
  if (times) {
    const struct timespec both[2] = {time_of(times->accessed_ns), time_of(times->modified_ns)};
    done = ::futimens(fd, both) == 0;
  }
  // fchmod stands left of the && so that it runs even when setting the times failed. The mask
  // keeps the permission, set-id and sticky bits and drops the file type: 040755 becomes 0755.
  done = ::fchmod(fd, st.st_mode & 07777) == 0 && done;
  // Built before the close can change errno, and used only if a step failed.
  const Error e = last_error(std::string(windows_path));
  ::close(fd);
  if (!done) return std::unexpected(e);
  return {};
}

Status give_open_folder_mode_of(const OpenFolder& source, const OpenFolder& target, std::string_view shown,
                                const FolderFacts* times) {
  if (auto f = injected_fault("touch", detail::fault_path(shown))) return std::unexpected(*f);
  struct stat st {};
  if (::fstat(source.native_handle(), &st) != 0) return std::unexpected(last_error(std::string(shown)));
  // Through the descriptor alone, which may be one held only to pass through
  // (it takes no fchmod): the process's own link to it, and the empty name.
  const int fd = target.native_handle();
  // As in give_folder_mode_of, a failure to set the times doesn't keep the mode from being set,
  // but either failure is reported.
  bool done = true;
  if (times) {
    const struct timespec both[2] = {time_of(times->accessed_ns), time_of(times->modified_ns)};
    done = ::utimensat(fd, "", both, AT_EMPTY_PATH) == 0;
  }
  done = ::chmod(("/proc/self/fd/" + std::to_string(fd)).c_str(), st.st_mode & 07777) == 0 && done;
  if (!done) return std::unexpected(last_error(std::string(shown)));
  return {};
}

Result<KindSize> item_kind_in(const ItemIn& item) {
  if (auto f = injected_fault("stat", detail::fault_path(item.path))) return std::unexpected(*f);
  std::string n = name_to_host(item.name);
  // An empty name can't be an entry of the folder, so it is answered as not found without asking
  // the system.
  if (n.empty()) return fail(ERROR_FILE_NOT_FOUND, std::string(item.path));
  struct stat st {};
  if (::fstatat(item.folder.native_handle(), n.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
    return std::unexpected(last_error(std::string(item.path)));
  if (S_ISDIR(st.st_mode)) return KindSize{EntryKind::Folder, 0};
  // A link is described itself, not what it points to, so its size is the length of its target
  // text.
  return KindSize{S_ISLNK(st.st_mode) ? EntryKind::Link : EntryKind::File, uint64_t(st.st_size)};
}

Result<ItemIdentity> own_identity_in(const ItemIn& item) {
  if (auto f = injected_fault("stat", detail::fault_path(item.path))) return std::unexpected(*f);
  std::string n = name_to_host(item.name);
  // A slash would let the name lead to another folder, so only a single step is accepted.
  if (n.empty() || n.find('/') != std::string::npos) return fail(ERROR_INVALID_NAME, std::string(item.path));
  struct statx sx {};
  if (::statx(item.folder.native_handle(), n.c_str(), AT_STATX_SYNC_AS_STAT | AT_SYMLINK_NOFOLLOW, STATX_INO, &sx) != 0)
    return std::unexpected(last_error(std::string(item.path)));
  // Major number in the high half, minor in the low: device 8:1 gives 0x800000001. FolderFacts
  // holds st_dev, which packs the same pair differently, so the two device numbers don't compare.
  return ItemIdentity{(static_cast<uint64_t>(sx.stx_dev_major) << 32) | sx.stx_dev_minor, sx.stx_ino};
}

// Unlike the overload taking a folder and a name, this one can be made to fail by an injected
// fault, reports the item's full path and turns a missing folder into "path not found".
Result<OpenFolder> open_subfolder(const ItemIn& item) {
  if (auto f = injected_fault("list", detail::fault_path(item.path))) return std::unexpected(*f);
  std::string n = name_to_host(item.name);
  int fd = ::openat(item.folder.native_handle(), n.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ELOOP || errno == ENOTDIR) return std::unexpected(not_a_folder(item.path));
    Error e = last_error(std::string(item.path));
    if (e.code == ERROR_FILE_NOT_FOUND) e.code = ERROR_PATH_NOT_FOUND;
    return std::unexpected(e);
  }
  return OpenFolder(fd);
}

Status delete_file_at(const ItemIn& item) {
  if (auto f = injected_fault("delete", detail::fault_path(item.path))) return std::unexpected(*f);
  std::string n = name_to_host(item.name);
  // Without AT_REMOVEDIR a folder is refused, and a link is removed itself, leaving its target.
  // The folder case is told as access denied, as DeleteFile does.
  if (::unlinkat(item.folder.native_handle(), n.c_str(), 0) != 0) {
    if (errno == EISDIR) return fail(ERROR_ACCESS_DENIED, std::string(item.path));
    return std::unexpected(last_error(std::string(item.path)));
  }
  return {};
}

Status remove_directory_at(const ItemIn& item) {
  if (auto f = injected_fault("rmdir", detail::fault_path(item.path))) return std::unexpected(*f);
  std::string n = name_to_host(item.name);
  // Takes only an empty folder; a file or a link, even one to a folder, ends in ENOTDIR.
  if (::unlinkat(item.folder.native_handle(), n.c_str(), AT_REMOVEDIR) != 0) {
    if (errno == ENOTDIR) return fail(ERROR_DIRECTORY, std::string(item.path));
    return std::unexpected(last_error(std::string(item.path)));
  }
  return {};
}

// The copy shares its read position with the folder's own descriptor. Rewinding makes repeated
// calls start over, but two listings through the same descriptor at once would disturb each other.
Result<std::vector<KindEntry>> list_open_folder(const OpenFolder& folder) {
  // fdopendir takes the descriptor it is given: read through a copy.
  int fd = ::fcntl(folder.native_handle(), F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return std::unexpected(last_error());
  std::vector<KindEntry> out;
  auto read = read_listing(fd, /*rewind=*/true, {}, [&](std::string_view n, unsigned char type) {
    if (type == DT_UNKNOWN) {
      struct stat st {};
      // An entry that can't be examined, for instance one deleted since it was read, is left out
      // and the listing goes on.
      if (::fstatat(folder.native_handle(), n.data(), &st, AT_SYMLINK_NOFOLLOW) != 0) return true;
      type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISLNK(st.st_mode) ? DT_LNK : DT_REG;
    }
    out.push_back({name_from_host(n), listed_kind(type).value_or(EntryKind::File)});
    return true;
  });
  if (!read) return std::unexpected(read.error());
  return out;
}

Result<bool> read_folder_kinds(const OpenFolder& folder, std::string_view path, size_t most,
                               const std::function<void(std::string_view, std::optional<EntryKind>)>& take) {
  if (auto f = injected_fault("list", detail::fault_path(path))) return std::unexpected(*f);
  // Opening "." gives a descriptor with a position of its own at the start, so no rewind is needed
  // and other readers of the folder aren't disturbed.
  int fd = ::openat(folder.native_handle(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return std::unexpected(last_error(std::string(path)));
  std::string mapped;  // a name that isn't carried as it is
  size_t handed = 0;
  auto read = read_listing(fd, /*rewind=*/false, path, [&](std::string_view n, unsigned char type) {
    // Checked before handing over, so the result is false only if an entry beyond `most` exists:
    // with `most` 2, two entries give true, and a third gives false after two were handed.
    if (handed == most) return false;
    if (host_name_is_plain(n)) {
      take(n, listed_kind(type));
    } else {
      mapped = name_from_host(n);
      // `mapped` is reused for the next such name, so `take` must copy a name it wants to keep.
      take(mapped, listed_kind(type));
    }
    ++handed;
    return true;
  });
  if (!read) return std::unexpected(read.error());
  return *read;
}

// Opens an existing file for writing without truncating it, adding the owner's write permission if
// that is what stands in the way.
Result<OpenedForWrite> open_for_overwrite(const OpenFolder& folder, std::string_view name) {
  std::string n = name_to_host(name);
  const int dir = folder.native_handle();
  // O_NONBLOCK keeps the open from waiting on a pipe that has no reader.
  auto open_once = [&]() { return ::openat(dir, n.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK); };
  int fd = open_once();
  if (fd < 0 && errno == EACCES) {
    // No write permission: given it through a descriptor of the same item.
    int ro = ::openat(dir, n.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    struct stat st {};
    // Only a regular file gets the bit, through the descriptor, so the item changed is the item
    // examined: 0444 becomes 0644.
    if (ro >= 0 && ::fstat(ro, &st) == 0 && S_ISREG(st.st_mode) && ::fchmod(ro, (st.st_mode & 07777) | S_IWUSR) == 0) {
      fd = open_once();
      struct stat now {};
      // The name may have come to mean another item between the two opens. Unless device and inode
      // match, the new descriptor is dropped and the first refusal stands.
      if (fd >= 0 && (::fstat(fd, &now) != 0 || now.st_dev != st.st_dev || now.st_ino != st.st_ino)) {
        ::close(fd);
        fd = -1;
        errno = EACCES;
      }
    } else {
      // The attempts above may have set another errno; the caller is told of the original refusal.
      errno = EACCES;
    }
    if (ro >= 0) {
      // Closing may change errno, which must still describe the failed open.
      int keep = errno;
      ::close(ro);
      errno = keep;
    }
  }
  struct stat st {};
  auto opened = detail::writable_regular_file(fd, std::string(name), st);
  if (!opened) return std::unexpected(opened.error());
  // A link count above 1 tells that the content has other names, which an overwrite changes as
  // well.
  return OpenedForWrite{File(*opened), uint64_t(st.st_size), uint64_t(st.st_nlink)};
}

Result<File> create_private_file_in(const ItemIn& item) {
  if (auto f = injected_fault("create", detail::fault_path(item.path))) return std::unexpected(*f);
  auto named = detail::item_host_name(item.name, item.path);
  if (!named) return std::unexpected(named.error());
  // O_EXCL fails on a name already in use, even by a link that leads nowhere, so the file returned
  // is new and starts out open to its owner alone.
  int fd = ::openat(item.folder.native_handle(), named->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                    0600);
  if (fd < 0) return std::unexpected(last_error(std::string(item.path)));
  return File(fd);
}

Result<File> open_file_appending_in(const ItemIn& item) {
  if (auto f = injected_fault("open", detail::fault_path(item.path))) return std::unexpected(*f);
  auto named = detail::item_host_name(item.name, item.path);
  if (!named) return std::unexpected(named.error());
  // No O_CREAT: the file must exist. O_APPEND puts each write at the file's current end, even if
  // others are writing to it.
  File file(::openat(item.folder.native_handle(), named->c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW));
  if (!file.is_open()) return std::unexpected(last_error(std::string(item.path)));
  auto regular = file.is_regular();
  if (!regular) return std::unexpected(regular.error());
  if (!*regular) return fail(ERROR_ACCESS_DENIED, std::string(item.path));
  return file;
}

// `folder_item` must match what the item is: true removes an empty folder, false a file or a link,
// and a mismatch fails.
Status remove_at(const OpenFolder& folder, std::string_view name, bool folder_item) {
  std::string n = name_to_host(name);
  if (::unlinkat(folder.native_handle(), n.c_str(), folder_item ? AT_REMOVEDIR : 0) != 0) {
    if (errno == EISDIR) return fail(ERROR_ACCESS_DENIED, std::string(name));
    return std::unexpected(last_error(std::string(name)));
  }
  return {};
}

Status rename_at(const OpenFolder& folder, std::string_view from, std::string_view to) {
  std::string a = name_to_host(from), b = name_to_host(to);
  // RENAME_NOREPLACE makes the check for an existing `to` and the rename one step, so an item that
  // appears there at the last moment isn't overwritten; the call fails instead.
  if (::renameat2(folder.native_handle(), a.c_str(), folder.native_handle(), b.c_str(), RENAME_NOREPLACE) != 0)
    return std::unexpected(last_error(std::string(from)));
  return {};
}

}  // namespace orv::sys
