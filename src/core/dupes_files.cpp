// The content tests the duplicates worker hands to the finder.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/dupes.h"
#include "sys/faults.h"
#include "sys/files.h"
#include "sys/paths.h"

namespace orv::core {
namespace {

constexpr size_t kHeadBytes = 65536;
constexpr size_t kBufferBytes = 8192;

class File {
 public:
  explicit File(std::string_view windows_path) {
    if (sys::injected_fault("open", windows_path)) return;
    auto host = sys::to_host(windows_path);
    if (!host) return;
    fd_ = ::open(host->c_str(), O_RDONLY | O_CLOEXEC);
  }
  ~File() {
    if (fd_ >= 0) ::close(fd_);
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  bool ok() const { return fd_ >= 0; }

  // Reads up to `n` bytes, fewer only at the end of the file; -1 on an error.
  ssize_t read_full(char* buf, size_t n) {
    size_t got = 0;
    while (got < n) {
      ssize_t r = ::read(fd_, buf + got, n - got);
      if (r < 0) {
        if (errno == EINTR) continue;
        return -1;
      }
      if (r == 0) break;
      got += static_cast<size_t>(r);
    }
    return static_cast<ssize_t>(got);
  }

 private:
  int fd_ = -1;
};

}  // namespace

std::optional<uint64_t> file_head_hash(std::string_view path) {
  auto info = sys::file_info(path);
  if (!info || (info->attributes & sys::FILE_ATTRIBUTE_RECALL_ON_DATA_ACCESS)) return std::nullopt;
  File f(path);
  if (!f.ok()) return std::nullopt;
  char buf[kHeadBytes];
  ssize_t n = f.read_full(buf, sizeof buf);
  if (n < 0) return std::nullopt;
  uint64_t h = 0xcbf29ce484222325ULL;
  for (ssize_t i = 0; i < n; ++i) {
    h ^= static_cast<unsigned char>(buf[i]);
    h *= 0x100000001b3ULL;
  }
  return h;
}

bool same_file_content(std::string_view path_a, std::string_view path_b) {
  File a(path_a), b(path_b);
  if (!a.ok() || !b.ok()) return false;
  char ba[kBufferBytes], bb[kBufferBytes];
  while (true) {
    ssize_t na = a.read_full(ba, sizeof ba);
    if (na < 0) return false;
    ssize_t nb = b.read_full(bb, static_cast<size_t>(na));
    if (nb != na) return false;
    if (na == 0) {
      char one;
      return b.read_full(&one, 1) == 0;
    }
    if (std::memcmp(ba, bb, static_cast<size_t>(na)) != 0) return false;
  }
}

std::optional<FileIdentity> file_identity(std::string_view path) {
  auto info = sys::file_info(path, /*follow_links=*/true);
  if (!info) return std::nullopt;
  return FileIdentity{info->device, info->inode};
}

}  // namespace orv::core
