/*
 * Makes folders that the current user alone can enter, and checks whether a folder is one. Windows
 * paths are translated on the way in and out, except for make_private_host_folders(), which takes
 * host paths.
 */
#include "sys/private_folder.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "sys/paths.h"
#include "sys/split.h"

namespace orv::sys {

Result<std::string> make_private_folder(std::string_view parent, std::string_view prefix) {
  auto host = to_host(parent);
  if (!host) return std::unexpected(host.error());
  std::string pattern = *host;
  if (pattern.empty() || pattern.back() != '/') pattern += '/';
  pattern.append(prefix);
  pattern += "XXXXXX";
  // mkdtemp() writes the chosen name over the six X characters, so it needs a writable buffer that
  // ends in NUL.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  // mkdtemp makes the folder with mode 0700 and fails rather than reuse a name.
  if (!::mkdtemp(buffer.data())) return std::unexpected(last_error(std::string(parent)));
  auto windows = to_windows(buffer.data());
  if (!windows) {
    ::rmdir(buffer.data());
    // The caller never learns this folder's name, so it has been removed again.
    return std::unexpected(windows.error());
  }
  return *windows;
}

bool is_private_folder(std::string_view path) {
  auto host = to_host(path);
  if (!host) return false;
  struct stat st {};
  // lstat() doesn't follow a link, so a link to a private folder is refused by S_ISDIR.
  if (::lstat(host->c_str(), &st) != 0) return false;
  // Mode 0700 passes; 0750 leaves 050 after the mask and fails.
  return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

void make_private_host_folders(const std::string& base, const std::string& sub) {
  std::string path = base;
  ::mkdir(path.c_str(), 0700);
  ::chmod(path.c_str(), 0700);
  // mkdir() makes one level at a time, so parents come first: "a/b" makes base, base/a and
  // base/a/b.
  for (std::string_view step : split(sub, '/')) {
    path += "/";
    path += step;
    ::mkdir(path.c_str(), 0700);
    ::chmod(path.c_str(), 0700);
  }
}

}  // namespace orv::sys
