#include "sys/files.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "sys/faults.h"
#include "sys/paths.h"

namespace orv::sys {
namespace {

int64_t ms_of(const statx_timestamp& t) {
  return static_cast<int64_t>(t.tv_sec) * 1000 + static_cast<int64_t>(t.tv_nsec) / 1000000;
}

}  // namespace

Result<FileInfo> file_info(std::string_view windows_path, bool follow_links) {
  if (auto f = injected_fault("stat", windows_path)) return std::unexpected(*f);
  auto host = to_host(windows_path);
  if (!host) return std::unexpected(host.error());
  struct statx sx {};
  int flags = AT_STATX_SYNC_AS_STAT | (follow_links ? 0 : AT_SYMLINK_NOFOLLOW);
  if (statx(AT_FDCWD, host->c_str(), flags,
            STATX_BASIC_STATS | STATX_BTIME, &sx) != 0)
    return std::unexpected(last_error(std::string(windows_path)));
  FileInfo fi;
  fi.size = sx.stx_size;
  fi.modified_ms = ms_of(sx.stx_mtime);
  fi.accessed_ms = ms_of(sx.stx_atime);
  fi.created_ms = (sx.stx_mask & STATX_BTIME) ? ms_of(sx.stx_btime) : ms_of(sx.stx_ctime);
  fi.is_dir = S_ISDIR(sx.stx_mode);
  fi.is_link = S_ISLNK(sx.stx_mode);
  fi.device = (static_cast<uint64_t>(sx.stx_dev_major) << 32) | sx.stx_dev_minor;
  fi.inode = sx.stx_ino;
  fi.links = sx.stx_nlink;
  uint32_t a = 0;
  if (fi.is_dir) a |= FILE_ATTRIBUTE_DIRECTORY;
  if (fi.is_link) a |= FILE_ATTRIBUTE_REPARSE_POINT;
  if (!fi.is_dir && !fi.is_link && (sx.stx_mode & 0222) == 0) a |= FILE_ATTRIBUTE_READONLY;
  auto slash = host->find_last_of('/');
  if (slash != std::string::npos && slash + 1 < host->size() && (*host)[slash + 1] == '.')
    a |= FILE_ATTRIBUTE_HIDDEN;
  fi.attributes = a;
  return fi;
}

bool path_exists(std::string_view windows_path) { return file_info(windows_path, true).has_value(); }

}  // namespace orv::sys
