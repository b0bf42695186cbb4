/*
 * Makes temporary folders that remove themselves, on the usual temporary disk or on another file
 * system, and gives helpers for paths, files and clone support. Host paths are the stored form;
 * Windows paths are derived from them on request. Clean-up ignores errors, as it runs in
 * destructors.
 */
#include "support/temp_dir.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "sys/paths.h"

namespace orv::test {
namespace fs = std::filesystem;

TempDir::TempDir() : TempDir(std::string()) {}

TempDir::TempDir(const std::string& parent) {
  std::string base = (parent.empty() ? fs::temp_directory_path().string() : parent) + "/orv-XXXXXX";
  // mkdtemp replaces the X's in place, so base holds the real path afterwards.
  if (!mkdtemp(base.data())) throw std::runtime_error("mkdtemp failed");
  host_ = base;
}

TempDir::~TempDir() {
  std::error_code ec;
  // Restore write permission that a test took away, then remove.
  for (auto it = fs::recursive_directory_iterator(host_, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    // This runs before the iterator steps into the folder, so one that a test locked can be
    // entered next. Links are left out because permissions() would follow them and change a folder
    // elsewhere.
    if (it->is_directory(ec) && !it->is_symlink(ec)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::remove_all(host_, ec);
}

OtherDisk::OtherDisk() {
  std::string base = "/dev/shm/orv-XXXXXX";
  // host_ stays empty when /dev/shm isn't a separate file system or no folder can be made there;
  // the destructor then removes nothing.
  if (!on_other_file_systems("/dev/shm", fs::temp_directory_path().string()) || !mkdtemp(base.data())) return;
  host_ = base;
}

OtherDisk::~OtherDisk() {
  std::error_code ec;
  if (!host_.empty()) fs::remove_all(host_, ec);
}

std::string OtherDisk::win(const std::string& rel) const {
  return sys::to_windows(rel.empty() ? host_ : host_ + "/" + rel).value();
}

bool on_other_file_systems(const std::string& a, const std::string& b) {
  struct stat x {}, y {};
  // A path that can't be examined gives false, the same answer as two paths on one device.
  return ::stat(a.c_str(), &x) == 0 && ::stat(b.c_str(), &y) == 0 && x.st_dev != y.st_dev;
}

std::string TempDir::win() const { return sys::to_windows(host_).value(); }

std::string TempDir::win_path(const std::string& rel) const {
  // Only the slashes are changed; other characters of rel go into the result as they are.
  std::string r = rel;
  for (auto& c : r)
    if (c == '/') c = '\\';
  return win() + "\\" + r;
}

std::string TempDir::write(const std::string& rel, const std::string& contents) const {
  fs::path p = fs::path(host_) / rel;
  fs::create_directories(p.parent_path());
  // The stream is a temporary, so the file is closed before the path is returned.
  std::ofstream(p, std::ios::binary) << contents;
  return p.string();
}

void TempDir::mkdir(const std::string& rel) const { fs::create_directories(fs::path(host_) / rel); }

std::string read_file(const std::string& host_path) {
  // A file that can't be opened reads as an empty string, the same as an empty file.
  std::ifstream in(host_path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool folder_clones(const std::string& host_folder) {
  const std::string a = host_folder + "/clone-a", b = host_folder + "/clone-b";
  std::ofstream(a) << "x";
  const int in = ::open(a.c_str(), O_RDONLY | O_CLOEXEC), out = ::open(b.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  // Tries a real clone, since support depends on the file system under the folder; both probe
  // files are removed whatever the outcome.
  const bool clones = in >= 0 && out >= 0 && ::ioctl(out, FICLONE, in) == 0;
  if (in >= 0) ::close(in);
  if (out >= 0) ::close(out);
  std::error_code ec;
  fs::remove(a, ec);
  fs::remove(b, ec);
  return clones;
}

}  // namespace orv::test
