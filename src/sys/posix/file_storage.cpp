/*
 * Keeps a file's named streams as extended attributes under the "user." prefix, and works out
 * allocated and cluster sizes from stat and statvfs. The path-based functions get a host path from
 * host_of, while those ending in _in build one from an open folder's descriptor and the item's
 * name. Both kinds then use the l-forms of the attribute calls, so a symbolic link in the last
 * step is not followed. Nothing is kept between calls, and failures come back in the Result or
 * Status.
 */
#include "sys/file_storage.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstring>

#include "sys/faults.h"
#include "sys/files.h"
#include "sys/fs_walk.h"
#include "sys/host_names.h"
#include "sys/paths.h"
#include "sys/posix/fs_common.h"
#include "sys/utf8.h"

namespace orv::sys {
using detail::host_of;
namespace {

constexpr std::string_view kUserPrefix = "user.";

}  // namespace

// Gives the smaller of the file's length and the space allocated to it. Unlike the stream
// functions it uses stat, so a symbolic link is measured by its target.
Result<uint64_t> compressed_file_size(std::string_view windows_path) {
  auto host = host_of("stat", windows_path);
  if (!host) return std::unexpected(host.error());
  struct stat st;
  if (::stat(host->c_str(), &st) != 0) return std::unexpected(last_error(*host));
  // A directory counts as size 0, which makes the result 0 whatever blocks it holds.
  uint64_t size = S_ISDIR(st.st_mode) ? 0 : uint64_t(st.st_size);
  // st_blocks is in units of 512 bytes, whatever the file system's own block size.
  uint64_t allocated = uint64_t(st.st_blocks) * 512;
  // A sparse file of 1048576 bytes with 8 blocks gives 4096; a 100-byte file with the same 8
  // blocks gives 100, as the tail of its last block is not counted.
  return allocated < size ? allocated : size;
}

Result<uint64_t> cluster_size(std::string_view root) {
  auto host = host_of("volume", root);
  if (!host) return std::unexpected(host.error());
  struct statvfs vfs;
  if (::statvfs(host->c_str(), &vfs) != 0) return std::unexpected(last_error(*host));
  // Block counts in statvfs are in units of f_frsize; f_bsize stands in where that is reported as
  // 0.
  return uint64_t(vfs.f_frsize ? vfs.f_frsize : vfs.f_bsize);
}

Result<std::vector<std::string>> list_streams(std::string_view windows_path) {
  auto host = host_of("streams", windows_path);
  if (!host) return std::unexpected(host.error());
  std::string names;
  // The first call only asks for the length, the second fills the buffer. The list can change
  // between them, hence the loop and the second resize.
  for (;;) {
    ssize_t n = ::llistxattr(host->c_str(), nullptr, 0);
    if (n < 0) return std::unexpected(last_error(*host));
    names.resize(size_t(n));
    n = ::llistxattr(host->c_str(), names.data(), names.size());
    if (n >= 0) {
      names.resize(size_t(n));
      break;
    }
    // ERANGE means the list has outgrown the buffer, so it is measured again; other errors end the
    // call.
    if (errno != ERANGE) return std::unexpected(last_error(*host));
  }
  std::vector<std::string> out;
  // Names lie back to back, each ended by a NUL. In "user.a\0user.bc\0", 15 bytes, pos goes 0, 7,
  // 15 and the loop stops.
  for (size_t pos = 0; pos < names.size();) {
    size_t end = names.find('\0', pos);
    if (end == std::string::npos) end = names.size();
    std::string_view name(names.data() + pos, end - pos);
    pos = end + 1;
    // Attributes of other namespaces are not streams, and kAttributeXattr is held back although it
    // may share the prefix.
    if (!name.starts_with(kUserPrefix) || name == kAttributeXattr) continue;
    name.remove_prefix(kUserPrefix.size());
    // The prefix is gone by now: "user.note" is listed as "note", and a bare "user." is dropped.
    if (!name.empty()) out.push_back(replace_invalid_utf8(name));
  }
  return out;
}

Result<std::string> read_stream(std::string_view windows_path, std::string_view name, size_t max_bytes) {
  auto host = host_of("streams", windows_path);
  if (!host) return std::unexpected(host.error());
  std::string attr = std::string(kUserPrefix) + std::string(name);
  for (;;) {
    ssize_t n = ::lgetxattr(host->c_str(), attr.c_str(), nullptr, 0);
    if (n < 0) {
      if (errno == ENODATA) return fail(ERROR_FILE_NOT_FOUND, *host + ":" + std::string(name));
      return std::unexpected(last_error(*host));
    }
    // Checked before the buffer is allocated, and again on each retry since the value may have
    // grown. A value of exactly max_bytes is accepted.
    if (size_t(n) > max_bytes) return fail(ERROR_FILE_TOO_LARGE, *host + ":" + std::string(name));
    std::string data(size_t(n), '\0');
    n = ::lgetxattr(host->c_str(), attr.c_str(), data.data(), data.size());
    if (n >= 0) {
      // The value may have shrunk since it was measured.
      data.resize(size_t(n));
      return data;
    }
    if (errno != ERANGE) return std::unexpected(last_error(*host));
  }
}

Status write_stream(std::string_view windows_path, std::string_view name, std::string_view data) {
  auto host = host_of("streams", windows_path);
  if (!host) return std::unexpected(host.error());
  std::string attr = std::string(kUserPrefix) + std::string(name);
  // Flags of 0 create the attribute or replace its whole value if it exists.
  if (::lsetxattr(host->c_str(), attr.c_str(), data.data(), data.size(), 0) != 0)
    return std::unexpected(last_error(*host));
  return {};
}

Status delete_stream(std::string_view path, std::string_view name) {
  auto host = host_of("streams", path);
  if (!host) return std::unexpected(host.error());
  std::string attr = "user." + std::string(name);
  if (::lremovexattr(host->c_str(), attr.c_str()) != 0) {
    // ENODATA means there is no such attribute, reported as a missing file so that callers can
    // tell it from other failures.
    if (errno == ENODATA) return fail(ERROR_FILE_NOT_FOUND, std::string(path));
    return std::unexpected(last_error(std::string(path)));
  }
  return {};
}

// Works like read_stream, but errors name item.path, not the descriptor-based path used for the
// calls.
Result<std::string> read_stream_in(const ItemIn& item, std::string_view name, size_t max_bytes) {
  if (auto f = injected_fault("streams", detail::fault_path(item.path))) return std::unexpected(*f);
  auto named = detail::item_host_name(item.name, item.path);
  if (!named) return std::unexpected(named.error());
  const std::string at = detail::folder_fd_path(item.folder.native_handle(), *named);
  const std::string attr = std::string(kUserPrefix) + std::string(name);
  for (;;) {
    ssize_t n = ::lgetxattr(at.c_str(), attr.c_str(), nullptr, 0);
    if (n < 0) {
      if (errno == ENODATA) return fail(ERROR_FILE_NOT_FOUND, std::string(item.path) + ":" + std::string(name));
      return std::unexpected(last_error(std::string(item.path)));
    }
    if (size_t(n) > max_bytes) return fail(ERROR_FILE_TOO_LARGE, std::string(item.path) + ":" + std::string(name));
    std::string data(size_t(n), '\0');
    n = ::lgetxattr(at.c_str(), attr.c_str(), data.data(), data.size());
    if (n >= 0) {
      data.resize(size_t(n));
      return data;
    }
    if (errno != ERANGE) return std::unexpected(last_error(std::string(item.path)));
  }
}

Status write_stream_in(const ItemIn& item, std::string_view name, std::string_view data) {
  // Asked before any attribute is touched, so an injected fault leaves the item as it was.
  if (auto f = injected_fault("streams", detail::fault_path(item.path))) return std::unexpected(*f);
  auto named = detail::item_host_name(item.name, item.path);
  if (!named) return std::unexpected(named.error());
  // The item by its name in the held folder, its last step never followed.
  const std::string at = detail::folder_fd_path(item.folder.native_handle(), *named);
  const std::string attr = std::string(kUserPrefix) + std::string(name);
  if (::lsetxattr(at.c_str(), attr.c_str(), data.data(), data.size(), 0) != 0)
    return std::unexpected(last_error(std::string(item.path)));
  return {};
}

Status delete_stream_in(const ItemIn& item, std::string_view name) {
  if (auto f = injected_fault("streams", detail::fault_path(item.path))) return std::unexpected(*f);
  auto named = detail::item_host_name(item.name, item.path);
  if (!named) return std::unexpected(named.error());
  const std::string at = detail::folder_fd_path(item.folder.native_handle(), *named);
  const std::string attr = std::string(kUserPrefix) + std::string(name);
  if (::lremovexattr(at.c_str(), attr.c_str()) != 0) {
    if (errno == ENODATA) return fail(ERROR_FILE_NOT_FOUND, std::string(item.path));
    return std::unexpected(last_error(std::string(item.path)));
  }
  return {};
}

// Removes the streams one by one; a failure midway leaves the earlier ones removed.
Status delete_streams_in(const ItemIn& item) {
  if (auto f = injected_fault("streams", detail::fault_path(item.path))) return std::unexpected(*f);
  auto named = detail::item_host_name(item.name, item.path);
  if (!named) return std::unexpected(named.error());
  const std::string& n = *named;
  // The item by its name in the held folder, its last step never followed.
  const std::string at = detail::folder_fd_path(item.folder.native_handle(), n);
  std::string names;
  for (;;) {
    ssize_t size = ::llistxattr(at.c_str(), nullptr, 0);
    if (size < 0) return std::unexpected(last_error(std::string(item.path)));
    names.resize(size_t(size));
    size = ::llistxattr(at.c_str(), names.data(), names.size());
    if (size >= 0) {
      names.resize(size_t(size));
      break;
    }
    if (errno != ERANGE) return std::unexpected(last_error(std::string(item.path)));
  }
  // Walks the list taken beforehand, so removals don't shift the positions. Names keep their raw
  // bytes here, without the UTF-8 replacement of list_streams, because the removal must match them
  // exactly.
  for (size_t pos = 0; pos < names.size();) {
    size_t end = names.find('\0', pos);
    if (end == std::string::npos) end = names.size();
    const std::string name(names.data() + pos, end - pos);
    pos = end + 1;
    if (!std::string_view(name).starts_with(kUserPrefix) || name == kAttributeXattr || name.size() == kUserPrefix.size())
      continue;
    // A stream that vanished since the listing is already in the wanted state, so ENODATA is no
    // failure.
    if (::lremovexattr(at.c_str(), name.c_str()) != 0 && errno != ENODATA)
      return std::unexpected(last_error(std::string(item.path)));
  }
  return {};
}

}  // namespace orv::sys
