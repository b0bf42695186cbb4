// Shared pieces of the POSIX file-system stand-ins.
#pragma once
#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sys/entry_kinds.h"
#include "sys/error.h"
#include "sys/file_copy.h"
#include "sys/fs_file.h"

namespace orv::sys::detail {

// One record of what getdents64 reads.
struct linux_dirent64 {
  uint64_t d_ino;
  int64_t d_off;
  unsigned short d_reclen;
  unsigned char d_type;
  char d_name[];
};

inline int64_t ms_of(const statx_timestamp& t) {
  return static_cast<int64_t>(t.tv_sec) * 1000 + static_cast<int64_t>(t.tv_nsec) / 1000000;
}

// The stored attribute bits of an item (its extended attribute), 0 when none.
uint32_t stored_attributes(const char* host_path);
// The host form of an item's name inside an open folder, or why it names
// no item there (empty, a dot step, or a step with a separator); `shown`
// is the path the error names.
Result<std::string> item_host_name(std::string_view name, std::string_view shown);
// A path to the item `name` of the open folder `dirfd`, through the
// process's own descriptor links: for the calls that have no form relative
// to a folder on older kernels.
std::string folder_fd_path(int dirfd, std::string_view name);
// The same for the item `name` of the open folder `dirfd` at `host_dir` (an
// empty `host_dir`: reached through folder_fd_path);
// `unsupported` tells whether the item's file system keeps no extended
// attributes at all. `names_first`: the item's file system lists every
// attribute it would read (an empty list means none), so the list's length
// is asked for first, and the attribute itself only when there are names.
uint32_t stored_attributes_at(int dirfd, const std::string& host_dir, const char* name,
                              bool* unsupported = nullptr, bool names_first = false);

// The attribute bits that the mode and name give: folder, read-only (no
// write bit on a file), hidden (a dot name).
uint32_t mode_attributes(uint32_t mode, std::string_view name);

// The path as injected faults match it: without the long-path prefix.
inline std::string_view fault_path(std::string_view p) {
  if (p.starts_with("\\\\?\\") && !p.starts_with("\\\\?\\UNC\\")) p.remove_prefix(4);
  return p;
}

// A junction: an absolute link target that ends with "/".
inline bool is_junction_target(std::string_view target) {
  return target.size() > 1 && target.front() == '/' && target.back() == '/';
}

// A failure whose context is a host path, with that path as a Windows path
// (what the layers above see).
Status windows_context(Status s);

// folder_chain of a host path.
std::vector<ItemIdentity> host_folder_chain(const std::string& host);

// The parent folder of a host path ("/" for an item at the root).
inline std::string host_parent(std::string_view host) {
  auto slash = host.find_last_of('/');
  return slash == 0 || slash == std::string_view::npos ? "/" : std::string(host.substr(0, slash));
}

// The host path of a Windows path given to the operation `op`, once the
// fault-injection layer had its say (a matching rule fails the call). An
// item path drops trailing slashes; a folder path keeps them as given.
enum class PathIs : uint8_t { AsGiven, Item };
Result<std::string> host_of(std::string_view op, std::string_view windows_path, PathIs form = PathIs::AsGiven);

// Opens a regular file for reading without waiting on it (a folder, a pipe
// or a device is ERROR_ACCESS_DENIED); failures name `shown`.
Result<File> open_regular(const std::string& host, const std::string& shown);

// The last path step of a host path.
inline std::string_view host_leaf(std::string_view host) {
  auto slash = host.find_last_of('/');
  return slash == std::string_view::npos ? host : host.substr(slash + 1);
}

// The end of opening a file for writing without waiting (O_NONBLOCK, so a
// named pipe never blocks): the failure of the open (fd < 0, errno as it
// left it), else the descriptor, checked to be a regular file (overwriting a
// device or a pipe's reader is never what's meant) and blocking again, with
// its metadata in `st`. Failures name `context`.
Result<int> writable_regular_file(int fd, const std::string& context, struct stat& st);

// Every mount point of the host, "/" first, each once (from the mount table
// read afresh).
std::vector<std::string> host_mount_points();

// The data of the open file `in` into `out`, up to the `size` read at the
// start: a clone where the file system on `device` offers one, else
// in-kernel copies in large steps, else reads and writes; a file with holes
// (fewer than `blocks`, its 512-byte blocks as read with the size, than the
// size needs) keeps them. Failures name `shown`; `progress` (when given) may stop it.
Status copy_file_data(int in, int out, uint64_t size, uint64_t blocks, uint64_t device, const std::string& shown,
                      const CopyProgressFn& progress);

// The extended attributes of one open file given to another: its streams
// and stored attributes (the access list stays). Failures are dropped.
void copy_extended_attributes(int in, int out);

// The stamp of a file as its metadata gives it.
FileStamp stamp_of(const struct stat& st);
// ERROR_SOURCE_CHANGED (naming `shown`) when the open file `fd` no longer
// has the stamp `before`: its size, modification or change time moved.
Status check_unchanged(int fd, const FileStamp& before, const std::string& shown);

}  // namespace orv::sys::detail
