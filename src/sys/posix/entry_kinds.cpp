/*
 * Lists folders with the kind or the basic facts of each entry, identifies items by device and
 * inode, and counts the files below a set of paths. The listings share one reader, which hands
 * back the raw names and a second descriptor, so that metadata is read relative to the open folder
 * and not by whole path. Links are reported as links, except by the identity look-ups, which
 * follow them. Listings and counts leave out entries whose needed metadata can't be read, rather
 * than fail as a whole.
 */
#include "sys/entry_kinds.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <unordered_set>
#include <vector>

#include "sys/host_names.h"
#include "sys/paths.h"
#include "sys/posix/fs_common.h"

namespace orv::sys {
using detail::host_of;

namespace {

// The entries of an open folder: name and d_type.
bool read_entries(int dirfd, std::vector<std::pair<std::string, unsigned char>>& out) {
  // Takes over `dirfd`: closedir closes it on success, the branch below on failure, so the caller
  // must not use it again.
  DIR* d = ::fdopendir(dirfd);
  if (!d) {
    ::close(dirfd);
    return false;
  }
  // readdir gives null both at the end and on an error; errno, cleared first, tells them apart.
  errno = 0;
  while (struct dirent* e = ::readdir(d)) {
    std::string_view n(e->d_name);
    if (n == "." || n == "..") continue;
    out.emplace_back(std::string(n), e->d_type);
  }
  bool ok = errno == 0;
  ::closedir(d);
  return ok;
}

// A folder's entries (name and d_type) and a second descriptor of it for
// metadata reads (-1 when none could be had), closed by the caller.
struct ReadFolder {
  std::vector<std::pair<std::string, unsigned char>> raw;
  int probe = -1;
};
Result<ReadFolder> read_folder(std::string_view folder) {
  auto host = host_of("list", folder);
  if (!host) return std::unexpected(host.error());
  int fd = ::open(host->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    Error e = last_error(std::string(folder));
    // The missing thing is the folder itself, which callers see as a path that isn't there.
    if (e.code == ERROR_FILE_NOT_FOUND) e.code = ERROR_PATH_NOT_FOUND;
    return std::unexpected(e);
  }
  // Taken before the read, because read_entries closes `fd`.
  int probe = ::dup(fd);
  std::vector<std::pair<std::string, unsigned char>> raw;
  if (!read_entries(fd, raw)) {
    if (probe >= 0) ::close(probe);
    return std::unexpected(last_error(std::string(folder)));
  }
  return ReadFolder{std::move(raw), probe};
}

}  // namespace

Result<std::vector<KindEntry>> list_folder_kinds(std::string_view folder) {
  auto read = read_folder(folder);
  if (!read) return std::unexpected(read.error());
  auto& [raw, probe] = *read;
  std::vector<KindEntry> out;
  out.reserve(raw.size());
  for (auto& [name, type] : raw) {
    // Some file systems leave d_type unknown, and only then is a metadata call spent on the entry.
    // Without a probe such an entry stays in the list as a File.
    if (type == DT_UNKNOWN && probe >= 0) {
      struct stat st {};
      if (::fstatat(probe, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
      type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISLNK(st.st_mode) ? DT_LNK : DT_REG;
    }
    // Everything that is neither folder nor link counts as a File, FIFOs and devices included.
    EntryKind k = type == DT_DIR ? EntryKind::Folder : type == DT_LNK ? EntryKind::Link : EntryKind::File;
    out.push_back({host_name_is_plain(name) ? std::move(name) : name_from_host(name), k});
  }
  if (probe >= 0) ::close(probe);
  return out;
}

Result<std::vector<FactsEntry>> list_folder_facts(std::string_view folder) {
  auto read = read_folder(folder);
  if (!read) return std::unexpected(read.error());
  auto& [raw, probe] = *read;
  // Every fact comes through the probe, so here its absence fails the call, while
  // list_folder_kinds can go on without it.
  if (probe < 0) return std::unexpected(last_error(std::string(folder)));
  std::vector<FactsEntry> out;
  out.reserve(raw.size());
  for (auto& [name, type] : raw) {
    struct statx sx {};
    // DONT_SYNC accepts attributes a network file system has cached, which saves a round trip per
    // entry but may give slightly old values.
    if (::statx(probe, name.c_str(), AT_SYMLINK_NOFOLLOW | AT_STATX_DONT_SYNC,
                STATX_TYPE | STATX_SIZE | STATX_MTIME | STATX_CTIME | STATX_INO, &sx) != 0)
      continue;
    FactsEntry e;
    e.kind = S_ISDIR(sx.stx_mode) ? EntryKind::Folder : S_ISLNK(sx.stx_mode) ? EntryKind::Link : EntryKind::File;
    // Folders and links report 0 here, while item_kind gives a link's own size.
    e.size = e.kind == EntryKind::File ? sx.stx_size : 0;
    e.modified_ms = detail::ms_of(sx.stx_mtime);
    e.changed_ns = int64_t(sx.stx_ctime.tv_sec) * 1000000000 + sx.stx_ctime.tv_nsec;
    // Major 8, minor 1 becomes 0x800000001. This isn't the layout of st_dev, so the value can't be
    // compared with an ItemIdentity's device.
    e.device = (static_cast<uint64_t>(sx.stx_dev_major) << 32) | sx.stx_dev_minor;
    e.inode = sx.stx_ino;
    // The name may be moved away here, so statx has to use it first.
    e.name = host_name_is_plain(name) ? std::move(name) : name_from_host(name);
    out.push_back(std::move(e));
  }
  ::close(probe);
  return out;
}

Result<KindSize> item_kind(std::string_view path) {
  auto host = host_of("stat", path);
  if (!host) return std::unexpected(host.error());
  if (detail::host_leaf(*host).empty()) return fail(ERROR_FILE_NOT_FOUND, std::string(path));
  struct stat st {};
  if (::lstat(host->c_str(), &st) != 0) return std::unexpected(last_error(std::string(path)));
  if (S_ISDIR(st.st_mode)) return KindSize{EntryKind::Folder, 0};
  return KindSize{S_ISLNK(st.st_mode) ? EntryKind::Link : EntryKind::File, uint64_t(st.st_size)};
}

Result<ItemIdentity> item_identity(std::string_view path) {
  auto host = host_of("stat", path);
  if (!host) return std::unexpected(host.error());
  struct stat st {};
  // Follows links, so a link and its target have the same identity, as do two hard links to one
  // file.
  if (::stat(host->c_str(), &st) != 0) return std::unexpected(last_error(std::string(path)));
  return ItemIdentity{uint64_t(st.st_dev), uint64_t(st.st_ino)};
}

std::vector<ItemIdentity> folder_chain(std::string_view path) {
  auto host = to_host(path);
  if (!host) return {};
  return detail::host_folder_chain(*host);
}

// Gives the identities from the nearest existing folder up to the root, in that order; empty when
// no folder could be opened.
std::vector<ItemIdentity> detail::host_folder_chain(const std::string& host) {
  std::vector<ItemIdentity> chain;
  // The nearest folder that is there, by the path's text.
  int fd = -1;
  for (std::string at = host; fd < 0;) {
    fd = ::open(at.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    // A missing name or a plain file moves on to the parent: for /a/new/x.txt with only /a there,
    // /a is the third try. Any other error, such as no access, ends the search.
    if (fd >= 0 || (errno != ENOENT && errno != ENOTDIR) || at == "/" || at.empty()) break;
    at = detail::host_parent(at);
  }
  if (fd < 0) return chain;
  // Up through "..": the root's own ".." is itself. The bound only guards
  // against a file system that never says so.
  for (int steps = 0; steps < 4096; ++steps) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) break;
    const ItemIdentity here{uint64_t(st.st_dev), uint64_t(st.st_ino)};
    // At the root ".." leads back to the same folder, which ends the climb without listing it
    // twice.
    if (!chain.empty() && chain.back() == here) break;
    chain.push_back(here);
    // Opened before `fd` is closed, since ".." is looked up from it. This climbs the real tree
    // even where the path's text went through a link.
    const int up = ::openat(fd, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
    ::close(fd);
    fd = up;
    if (fd < 0) break;
  }
  // Still open when the loop ended at the root, on a failed fstat or at the bound.
  if (fd >= 0) ::close(fd);
  return chain;
}

std::pair<uint64_t, uint64_t> count_files(const std::vector<std::string>& paths) {
  uint64_t files = 0, bytes = 0;
  std::vector<std::string> stack;  // host folders to enter
  // Keeps overlapping paths from counting a folder twice: with /a and /a/b given, /a/b is entered
  // first, and when /a brings it up again the insert fails and it is skipped. Files named directly
  // in `paths` aren't checked this way.
  std::unordered_set<ItemIdentity, ItemIdentityHash> entered;
  for (const auto& p : paths) {
    auto host = to_host(p);
    if (!host) continue;
    struct stat st {};
    if (::lstat(host->c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      stack.push_back(*host);
      continue;
    }
    ++files;
    // A link counts as one file with the length of its target's text.
    bytes += uint64_t(st.st_size);
  }
  std::vector<std::pair<std::string, unsigned char>> raw;
  while (!stack.empty()) {
    std::string folder = std::move(stack.back());
    stack.pop_back();
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) continue;
    if (struct stat seen {}; ::fstat(fd, &seen) == 0 &&
                             !entered.insert({uint64_t(seen.st_dev), uint64_t(seen.st_ino)}).second) {
      ::close(fd);
      continue;
    }
    int probe = ::dup(fd);
    // read_entries appends, so the reused list must be emptied for each folder.
    raw.clear();
    // The result is ignored: entries read before a failure still count.
    read_entries(fd, raw);
    for (const auto& [name, type] : raw) {
      std::string child = folder == "/" ? "/" + name : folder + "/" + name;
      if (type == DT_DIR) {
        stack.push_back(std::move(child));
        continue;
      }
      struct stat st {};
      if (probe < 0 || ::fstatat(probe, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
      // Catches folders whose d_type was unknown; they are entered later, not counted as files.
      if (S_ISDIR(st.st_mode)) {
        stack.push_back(std::move(child));
        continue;
      }
      ++files;
      bytes += uint64_t(st.st_size);
    }
    if (probe >= 0) ::close(probe);
  }
  return {files, bytes};
}

}  // namespace orv::sys
