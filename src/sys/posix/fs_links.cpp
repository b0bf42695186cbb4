/*
 * Creates symbolic links, hard links and junctions on Linux, and reads links back in Windows form.
 * A junction is kept as a symbolic link whose target is a host path with a trailing slash, which
 * read_link_target takes off again. The functions ending in _at make the link by a single name
 * inside an open folder and use the shown path for faults and errors; the others convert a full
 * path.
 */
#include "sys/fs_links.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>

#include "sys/faults.h"
#include "sys/held_tree.h"
#include "sys/host_names.h"
#include "sys/paths.h"
#include "sys/posix/fs_common.h"
#include "sys/utf16.h"
#include "sys/utf8.h"

namespace orv::sys {
namespace {

// Reads the low byte first: 0x0C, 0x00 gives 12. There is no bounds check, so the caller must know
// that off + 1 lies within d.
uint16_t u16_at(std::span<const uint8_t> d, size_t off) {
  return static_cast<uint16_t>(d[off] | (d[off + 1] << 8));
}

bool is_sep(char c) { return c == '\\' || c == '/'; }

// The host form of a symbolic link's target text.
Result<std::string> host_target(std::string_view link, std::string_view target) {
  if (target.empty()) return fail(ERROR_INVALID_PARAMETER, std::string(link));
  // This test comes before the one for a single separator, because a target that starts with two
  // backslashes would pass that one too.
  if (target.starts_with("\\\\") || drive_letter_of(target)) return to_host(target);
  // A target that starts at the root of a drive takes the link's own drive: for a link on C:,
  // "\x\y" becomes "C:\x\y". A link path without a drive letter gives nothing to complete it with,
  // so it is refused.
  if (is_sep(target[0])) {
    char letter = drive_letter_of(link);
    if (!letter) return fail(ERROR_INVALID_NAME, std::string(link));
    std::string rooted{letter, ':'};
    rooted += target;
    return to_host(rooted);
  }
  // A relative target stays relative and only has its separators changed: "..\x" becomes "../x".
  std::string rel(target);
  for (char& c : rel)
    if (c == '\\') c = '/';
  return name_to_host(rel);
}

}  // namespace

Status create_symbolic_link(std::string_view link, std::string_view target, uint32_t flags) {
  if (auto f = injected_fault("symlink", detail::fault_path(link))) return std::unexpected(*f);
  auto host = to_host(link);
  if (!host) return std::unexpected(host.error());
  auto t = host_target(link, target);
  if (!t) return std::unexpected(t.error());
  if (::symlink(t->c_str(), host->c_str()) != 0) {
    // symlink doesn't look at whether the target exists, so ENOENT is about the folder that should
    // hold the link.
    if (errno == ENOENT) return fail(ERROR_PATH_NOT_FOUND, std::string(link));
    return std::unexpected(last_error(std::string(link)));
  }
  return {};
}

Status create_hard_link(std::string_view link, std::string_view existing) {
  if (auto f = injected_fault("hardlink", detail::fault_path(link))) return std::unexpected(*f);
  auto host = to_host(link);
  if (!host) return std::unexpected(host.error());
  auto src = to_host(existing);
  if (!src) return std::unexpected(src.error());
  // Both names must be on one file system. On Linux, link doesn't follow `existing` when it is a
  // symbolic link; the new name is then a second one for that link.
  if (::link(src->c_str(), host->c_str()) != 0) return std::unexpected(last_error(std::string(link)));
  return {};
}

Status create_symbolic_link_at(const OpenFolder& folder, std::string_view name, std::string_view shown,
                               std::string_view target, uint32_t flags) {
  if (auto f = injected_fault("symlink", detail::fault_path(shown))) return std::unexpected(*f);
  const std::string n = name_to_host(name);
  // The name must be a single part, since a slash would let it lead out of the open folder. The
  // check is made on the converted name, the one the system call gets.
  if (n.empty() || n.find('/') != std::string::npos) return fail(ERROR_INVALID_NAME, std::string(shown));
  // `shown` also supplies the drive letter for a target that starts with a single separator.
  auto t = host_target(shown, target);
  if (!t) return std::unexpected(t.error());
  if (::symlinkat(t->c_str(), folder.native_handle(), n.c_str()) != 0) return std::unexpected(last_error(std::string(shown)));
  return {};
}

Status create_junction_at(const OpenFolder& folder, std::string_view name, std::string_view shown,
                          std::string_view target) {
  if (auto f = injected_fault("reparse", detail::fault_path(shown))) return std::unexpected(*f);
  const std::string n = name_to_host(name);
  if (n.empty() || n.find('/') != std::string::npos) return fail(ERROR_INVALID_NAME, std::string(shown));
  // Relative targets and others without a drive letter are refused, so a junction's text comes
  // from a full path.
  if (!drive_letter_of(target)) return fail(ERROR_INVALID_NAME, std::string(shown));
  auto target_host = to_host(target);
  if (!target_host) return std::unexpected(target_host.error());
  // The same link set_mount_point leaves: the target with a trailing slash.
  std::string link_text = *target_host + "/";
  if (::symlinkat(link_text.c_str(), folder.native_handle(), n.c_str()) != 0)
    return std::unexpected(last_error(std::string(shown)));
  return {};
}

Status create_hard_link_at(const OpenFolder& folder, std::string_view name, std::string_view shown,
                           std::string_view existing) {
  if (auto f = injected_fault("hardlink", detail::fault_path(shown))) return std::unexpected(*f);
  const std::string n = name_to_host(name);
  if (n.empty() || n.find('/') != std::string::npos) return fail(ERROR_INVALID_NAME, std::string(shown));
  auto src = to_host(existing);
  if (!src) return std::unexpected(src.error());
  if (::linkat(AT_FDCWD, src->c_str(), folder.native_handle(), n.c_str(), 0) != 0)
    return std::unexpected(last_error(std::string(shown)));
  return {};
}

Status set_mount_point(std::string_view folder, std::span<const uint8_t> d) {
  if (auto f = injected_fault("reparse", detail::fault_path(folder))) return std::unexpected(*f);
  // Tag, lengths, and the two names with their NULs must fit the buffer.
  if (d.size() < 20 || (d[0] | d[1] << 8 | d[2] << 16 | static_cast<uint32_t>(d[3]) << 24) != 0xA0000003u)
    return fail(ERROR_INVALID_PARAMETER, std::string(folder));
  size_t data_len = u16_at(d, 4), sub_off = u16_at(d, 8), sub_len = u16_at(d, 10);
  if (data_len + 8 != d.size() || 16 + sub_off + sub_len > d.size() || sub_len % 2)
    return fail(ERROR_INVALID_PARAMETER, std::string(folder));
  std::string sub = utf16_to_utf8_lossy(utf16le_units(d.subspan(16 + sub_off, sub_len)));
  if (!sub.starts_with("\\??\\")) return fail(ERROR_INVALID_PARAMETER, std::string(folder));
  std::string_view target = std::string_view(sub).substr(4);
  if (!drive_letter_of(target)) return fail(ERROR_INVALID_NAME, std::string(folder));
  auto target_host = to_host(target);
  if (!target_host) return std::unexpected(target_host.error());
  auto host = to_host(folder);
  if (!host) return std::unexpected(host.error());

  struct stat st {};
  // lstat doesn't follow links, so a link already at this path is refused as not being a folder.
  if (::lstat(host->c_str(), &st) != 0) return std::unexpected(last_error(std::string(folder)));
  if (!S_ISDIR(st.st_mode)) return fail(ERROR_DIRECTORY, std::string(folder));

  // The link is made beside the folder and swapped in with it in one step;
  // the folder, now under the spare name, is removed (it must be empty).
  std::string link_text = *target_host + "/";
  std::string spare;
  for (int i = 0;; ++i) {
    spare = detail::host_parent(*host) + "/" + host_temp_name(detail::host_leaf(*host), "junction");
    if (::symlink(link_text.c_str(), spare.c_str()) == 0) break;
    // Only a spare name already taken leads to another try, and the eighteenth such clash gives
    // up.
    if (errno != EEXIST || i > 16) return std::unexpected(last_error(std::string(folder)));
  }
  // The exchange needs both names to exist and swaps them with no moment when either is missing.
  // If it fails, the folder is still in place and only the spare link has to go.
  if (::renameat2(AT_FDCWD, spare.c_str(), AT_FDCWD, host->c_str(), RENAME_EXCHANGE) != 0) {
    Error e = last_error(std::string(folder));
    ::unlink(spare.c_str());
    return std::unexpected(e);
  }
  // rmdir refuses a folder that isn't empty. The names are then swapped back, so the folder
  // returns with its contents, and the link is removed. The error is taken first because those
  // calls can change errno.
  if (::rmdir(spare.c_str()) != 0) {
    Error e = last_error(std::string(folder));
    ::renameat2(AT_FDCWD, spare.c_str(), AT_FDCWD, host->c_str(), RENAME_EXCHANGE);
    ::unlink(spare.c_str());
    return std::unexpected(e);
  }
  return {};
}

Result<std::string> read_link_target(std::string_view windows_path) {
  auto text = read_link_host_text(windows_path);
  if (!text) return std::unexpected(text.error());
  std::string& t = *text;
  // Junctions are tested first because their text starts with a slash as well and would otherwise
  // be returned as an ordinary absolute target. Their trailing slashes go, but a lone "/" stays.
  if (detail::is_junction_target(t)) {
    while (t.size() > 1 && t.back() == '/') t.pop_back();
    auto w = to_windows(t);
    if (!w) return std::unexpected(w.error());
    return "\\\\?\\" + *w;
  }
  if (!t.empty() && t[0] == '/') return to_windows(t);
  std::string rel = name_from_host(t);
  for (char& c : rel)
    if (c == '/') c = '\\';
  return rel;
}

Result<std::string> read_link_host_text(std::string_view windows_path) {
  if (auto f = injected_fault("readlink", detail::fault_path(windows_path))) return std::unexpected(*f);
  auto host = to_host(windows_path);
  if (!host) return std::unexpected(host.error());
  struct stat st {};
  if (::lstat(host->c_str(), &st) != 0) return std::unexpected(last_error(std::string(windows_path)));
  // Checked here so that an item that is no link gets its own error code, apart from those of a
  // failed readlink.
  if (!S_ISLNK(st.st_mode)) return fail(ERROR_NOT_A_REPARSE_POINT, std::string(windows_path));
  std::string t(PATH_MAX, '\0');
  ssize_t n = ::readlink(host->c_str(), t.data(), t.size());
  if (n < 0) return std::unexpected(last_error(std::string(windows_path)));
  // readlink adds no NUL and returns the length, so the text is cut to n bytes.
  t.resize(static_cast<size_t>(n));
  return t;
}

}  // namespace orv::sys
