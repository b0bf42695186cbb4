/*
 * Holds a chain of open folders from a root down to the folder last asked for, so that new items
 * are made relative to descriptors rather than by paths looked up afresh. A HeldTree moves along
 * its chain in enter, giving up steps that are off the way and opening the missing ones from the
 * step above. HeldTrees keeps several trees that don't overlap, picks the one that holds a path,
 * and after entering checks that the chain still stands where its names say. The free functions at
 * the end work in a folder got that way and use the shown path for faults and errors.
 */
#include "sys/held_tree.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "sys/faults.h"
#include "sys/files.h"
#include "sys/host_names.h"
#include "sys/paths.h"
#include "sys/posix/fs_common.h"

namespace orv::sys {
namespace {

// Held folders need only the right to pass through them.
constexpr int kHeldFolderFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// The Windows path as the tree compares it: without a long-path prefix or a
// trailing separator.
std::string_view tree_form(std::string_view p) {
  // A drive's root keeps its separator, since the loop stops at three characters: "C:\a\" becomes
  // "C:\a", but "C:\" stays as it is.
  p = detail::fault_path(p);
  while (p.size() > 3 && (p.back() == '\\' || p.back() == '/')) p.remove_suffix(1);
  return p;
}

// Whether `path` is `folder` or below it.
bool at_or_below(std::string_view path, std::string_view folder) {
  // The character after the prefix must be a separator, or "C:\ab" would count as below "C:\a". A
  // folder such as "C:\" already ends with one, so there the prefix is enough. Letter case counts.
  if (!path.starts_with(folder)) return false;
  return path.size() == folder.size() || folder.ends_with('\\') || path[folder.size()] == '\\';
}

// A step that turned out to be no folder: a link put in its place, too.
std::unexpected<Error> held_not_a_folder(std::string_view path) { return fail(ERROR_DIRECTORY, std::string(path)); }

}  // namespace

Result<HeldTree> HeldTree::open(std::string_view root) {
  auto host = detail::host_of("walk", root, detail::PathIs::Item);
  if (!host) return std::unexpected(host.error());
  // The root may itself be reached through a link, as O_NOFOLLOW is left out here; the steps below
  // it are opened with kHeldFolderFlags, which has it.
  const int fd = ::open(host->c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return std::unexpected(last_error(std::string(root)));
  HeldTree t;
  struct stat st {};
  (void)::fstat(fd, &st);
  t.steps_.push_back(Step{std::string(tree_form(root)), OpenFolder(fd), uint64_t(st.st_dev), uint64_t(st.st_ino)});
  return t;
}

bool HeldTree::holds(std::string_view path) const { return at_or_below(tree_form(path), root()); }

// The pointer given back leads into steps_, so it holds good only until the chain next changes, by
// another enter or by let_go.
Result<const OpenFolder*> HeldTree::enter(std::string_view folder_in, bool make) {
  const std::string_view folder = tree_form(folder_in);
  // Most calls ask for the folder of the call before.
  if (steps_.back().path == folder) return &steps_.back().folder;
  if (!at_or_below(folder, root())) return fail(ERROR_INVALID_PARAMETER, std::string(folder_in));
  // Back up to the deepest held folder on the way, then down step by step.
  while (steps_.size() > 1 && !at_or_below(folder, steps_.back().path)) steps_.pop_back();
  // The last step is now at or above the folder wanted, and each pass adds one step towards it.
  // With C:\a\b\c held and C:\a\x asked for, c and b have been given up and x is opened from a.
  while (steps_.back().path != folder) {
    // This refers into steps_ and mustn't be used after the push_back below, which may move the
    // steps.
    const std::string& above = steps_.back().path;
    // For "C:\a\bc\d" with "C:\a" held, from is 5 and end is 7: the name is "bc" and the path
    // "C:\a\bc". Above "C:\" nothing is added, as the separator is already counted.
    size_t from = above.size() + (above.ends_with('\\') ? 0 : 1);
    size_t end = folder.find('\\', from);
    if (end == std::string_view::npos) end = folder.size();
    const std::string_view name = folder.substr(from, end - from);
    const std::string path(folder.substr(0, end));
    auto named = detail::item_host_name(name, path);
    if (!named) return std::unexpected(named.error());
    const std::string& n = *named;
    const int dir = steps_.back().folder.native_handle();
    int fd = ::openat(dir, n.c_str(), kHeldFolderFlags);
    if (fd < 0 && errno == ENOENT && make) {
      if (auto f = injected_fault("mkdir", path)) return std::unexpected(*f);
      // Another process may make the folder first, so EEXIST is no failure. The second open has
      // the same flags and still refuses a link or a file found there.
      if (::mkdirat(dir, n.c_str(), 0777) != 0 && errno != EEXIST) return std::unexpected(last_error(path));
      fd = ::openat(dir, n.c_str(), kHeldFolderFlags);
    }
    if (fd < 0) {
      if (errno == ELOOP || errno == ENOTDIR) {
        // A link is never passed through; another item where a folder was
        // to be made is in its way.
        struct stat st {};
        if (make && ::fstatat(dir, n.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISLNK(st.st_mode))
          return fail(ERROR_ALREADY_EXISTS, path);
        return held_not_a_folder(path);
      }
      Error e = last_error(path);
      // What is missing is a folder on the way, not the item at its end. The steps opened so far
      // stay held, and the chain is still whole.
      if (e.code == ERROR_FILE_NOT_FOUND) e.code = ERROR_PATH_NOT_FOUND;
      return std::unexpected(e);
    }
    struct stat st {};
    (void)::fstat(fd, &st);
    steps_.push_back(Step{path, OpenFolder(fd), uint64_t(st.st_dev), uint64_t(st.st_ino)});
  }
  return &steps_.back().folder;
}

// Missing folders above are made, but the last one must be new: one that exists is an error. The
// new folder isn't added to the chain.
Status HeldTree::make_new_folder(std::string_view folder_in) {
  const std::string_view folder = tree_form(folder_in);
  const size_t cut = folder.find_last_of('\\');
  if (cut == std::string_view::npos || !holds(folder) || folder == root())
    return fail(ERROR_INVALID_PARAMETER, std::string(folder_in));
  // For "C:\a" the cut is 2, and three characters are kept: "C:" without its separator wouldn't
  // count as at or below the root "C:\".
  auto parent = enter(folder.substr(0, cut == 2 && folder[1] == ':' ? 3 : cut), true);
  if (!parent) return std::unexpected(parent.error());
  if (auto f = injected_fault("mkdir", folder)) return std::unexpected(*f);
  const std::string n = name_to_host(folder.substr(cut + 1));
  if (::mkdirat((*parent)->native_handle(), n.c_str(), 0777) != 0) return std::unexpected(last_error(std::string(folder_in)));
  return {};
}

// A descriptor stays with its folder when that is moved or renamed, so the name is looked up again
// in the step above and its device and inode compared. A link put there shows its own inode and so
// differs. The root has no step above it and is left to root_in_place.
Status HeldTree::still_in_place() const {
  for (size_t i = 1; i < steps_.size(); ++i) {
    const Step& s = steps_[i];
    const std::string_view above = steps_[i - 1].path;
    const std::string n = name_to_host(std::string_view(s.path).substr(above.size() + (above.ends_with('\\') ? 0 : 1)));
    struct stat st {};
    if (::fstatat(steps_[i - 1].folder.native_handle(), n.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        uint64_t(st.st_dev) != s.device || uint64_t(st.st_ino) != s.inode)
      return held_not_a_folder(s.path);
  }
  return {};
}

Status HeldTree::root_in_place() const {
  auto host = to_host(root());
  if (!host) return std::unexpected(host.error());
  struct stat st {};
  // Follows links, as open did for the root; otherwise a root reached through a link would seem to
  // have been replaced.
  if (::stat(host->c_str(), &st) != 0 || uint64_t(st.st_dev) != steps_.front().device ||
      uint64_t(st.st_ino) != steps_.front().inode)
    return held_not_a_folder(root());
  return {};
}

void HeldTree::let_go() { steps_.resize(1); }

namespace {

// The folder above a Windows path; none above a drive's root.
std::optional<std::string> folder_above(std::string_view path) {
  path = tree_form(path);
  const size_t cut = path.find_last_of('\\');
  if (cut == std::string_view::npos || path.size() <= 3) return std::nullopt;
  return std::string(path.substr(0, cut == 2 && path[1] == ':' ? 3 : cut));
}

}  // namespace

HeldTrees::HeldTrees(std::vector<std::string> folders) {
  for (auto& f : folders) {
    f = std::string(tree_form(f));
    // A missing folder is made below the nearest one that stands.
    std::string at = f;
    // If only C:\a of C:\a\b\c exists, the tree is rooted at C:\a, and b and c are made when
    // entered. The climb ends at a drive's root, which is kept even when missing.
    while (!path_exists(at))
      if (auto up = folder_above(at))
        at = std::move(*up);
      else
        break;
    f = std::move(at);
  }
  std::sort(folders.begin(), folders.end());
  folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
  // An outer folder sorts before those inside it.
  for (const auto& f : folders) {
    // Folders beyond this number get no tree, and enter answers nullopt for them.
    if (trees_.size() == kMostRoots) break;
    // Leaving out folders inside an earlier tree keeps the trees apart, so at most one holds a
    // given path.
    if (std::any_of(trees_.begin(), trees_.end(), [&](const HeldTree& t) { return t.holds(f); })) continue;
    // A folder that can't be opened is left out without an error.
    if (auto tree = HeldTree::open(f)) trees_.push_back(std::move(*tree));
  }
}

Status HeldTrees::make_new_folder(std::string_view folder) {
  for (auto& t : trees_)
    if (t.holds(folder)) return t.make_new_folder(folder);
  return fail(ERROR_INVALID_PARAMETER, std::string(folder));
}

// Gives nullopt when no tree holds the folder, which differs from an error in a tree that does.
std::optional<Result<const OpenFolder*>> HeldTrees::enter(std::string_view folder, bool make) {
  for (auto& t : trees_) {
    if (!t.holds(folder)) continue;
    auto in = t.enter(folder, make);
    Status standing = in ? t.still_in_place() : Status(std::unexpected(in.error()));
    if (standing) standing = t.root_in_place();
    if (!standing) {
      // Without this, the shortcut in HeldTree::enter would go on giving out the folder that was
      // moved away. The next call opens the steps again from the root.
      t.let_go();
      return Result<const OpenFolder*>(std::unexpected(standing.error()));
    }
    return in;
  }
  return std::nullopt;
}

Result<File> create_new_file_in(const OpenFolder& folder, std::string_view name, std::string_view shown) {
  if (auto f = injected_fault("create", detail::fault_path(shown))) return std::unexpected(*f);
  auto named = detail::item_host_name(name, shown);
  if (!named) return std::unexpected(named.error());
  const std::string& n = *named;
  // O_EXCL makes this fail on whatever already has the name, a dangling link included.
  const int fd = ::openat(folder.native_handle(), n.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (errno == EEXIST) return fail(ERROR_FILE_EXISTS, std::string(shown));
    return std::unexpected(last_error(std::string(shown)));
  }
  return File(fd);
}

Status create_symbolic_link_in(const OpenFolder& folder, std::string_view name, std::string_view shown,
                               std::string_view host_text) {
  if (auto f = injected_fault("symlink", detail::fault_path(shown))) return std::unexpected(*f);
  // A zero byte would cut the text short at c_str and make a link to somewhere else. The target
  // needn't exist.
  if (host_text.empty() || host_text.find('\0') != std::string_view::npos)
    return fail(ERROR_INVALID_PARAMETER, std::string(shown));
  const std::string n = name_to_host(name);
  // With a slash in it, the name would lead symlinkat out of the open folder.
  if (n.empty() || n.find('/') != std::string::npos) return fail(ERROR_INVALID_NAME, std::string(shown));
  if (::symlinkat(std::string(host_text).c_str(), folder.native_handle(), n.c_str()) != 0)
    return std::unexpected(last_error(std::string(shown)));
  return {};
}

Status set_open_folder_mode_and_time(const OpenFolder& folder, std::string_view shown, std::optional<uint32_t> bits,
                                     int64_t modified_ms) {
  if (auto f = injected_fault("touch", detail::fault_path(shown))) return std::unexpected(*f);
  // Through the process's own link to the descriptor (a descriptor held only
  // to pass through takes no fchmod), whatever the folder lets its owner do.
  const int fd = folder.native_handle();
  if (bits && ::chmod(("/proc/self/fd/" + std::to_string(fd)).c_str(), mode_t(*bits & 0777)) != 0)
    return std::unexpected(last_error(std::string(shown)));
  // Zero means that the time is left alone, as missing bits leave the mode alone.
  if (modified_ms != 0) {
    int64_t sec = modified_ms / 1000, rem = modified_ms % 1000;
    // The nanoseconds mustn't be negative: -1500 ms gives -1 s and -500 ms, which becomes -2 s and
    // 500 ms.
    if (rem < 0) {
      rem += 1000;
      --sec;
    }
    struct timespec ts[2] = {{0, UTIME_OMIT}, {time_t(sec), long(rem * 1000000)}};
    if (::utimensat(fd, "", ts, AT_EMPTY_PATH) != 0) return std::unexpected(last_error(std::string(shown)));
  }
  return {};
}

}  // namespace orv::sys
