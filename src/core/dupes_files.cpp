// The content tests the duplicates worker hands to the finder.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <pthread.h>

#include <algorithm>
#include <cerrno>
#include <thread>
#include <unordered_map>
#include <cstring>
#include <vector>

#include "core/dupes.h"
#include "sys/faults.h"
#include "sys/files.h"
#include "sys/paths.h"

namespace orv::core {
namespace {

// Equal head hashes only make two files likely candidates; bytes past this limit are never hashed,
// so same_file_content has to settle it.
constexpr size_t kHeadBytes = 65536;
constexpr size_t kPieceBytes = 65536;

// Owns one read-only descriptor and closes it on destruction; copying is deleted so that no two
// objects close the same one. A failed open leaves fd_ at -1, so test ok() before reading.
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
  // Having read `expected` bytes (the size the file had a moment ago) it
  // stops without the read that would only find the end.
  ssize_t read_full(char* buf, size_t n, size_t expected = SIZE_MAX) {
    size_t got = 0;
    // One read may return less than asked, hence the loop. With n 65536 and expected 100, a first
    // read of 100 bytes ends it.
    while (got < n && got != expected) {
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
  // A file with this attribute fetches its data when read, so it gets no hash rather than being
  // downloaded.
  if (!info || (info->attributes & sys::FILE_ATTRIBUTE_RECALL_ON_DATA_ACCESS)) return std::nullopt;
  File f(path);
  if (!f.ok()) return std::nullopt;
  // One buffer per thread, reused between files, lets the pool's workers hash at the same time.
  thread_local std::vector<char> buf(kHeadBytes);
  // A pseudo file may show 0 bytes and still have some: it is read to its end.
  const size_t expected = info->size == 0 ? SIZE_MAX : static_cast<size_t>(std::min<uint64_t>(info->size, SIZE_MAX));
  ssize_t n = f.read_full(buf.data(), kHeadBytes, expected);
  if (n < 0) return std::nullopt;
  // 64-bit FNV-1a; a file with no bytes returns this starting value.
  uint64_t h = 0xcbf29ce484222325ULL;
  for (ssize_t i = 0; i < n; ++i) {
    h ^= static_cast<unsigned char>(buf[i]);
    h *= 0x100000001b3ULL;
  }
  return h;
}

// A failed open or read counts as different, so false doesn't prove that the contents differ.
bool same_file_content(std::string_view path_a, std::string_view path_b) {
  File a(path_a), b(path_b);
  if (!a.ok() || !b.ok()) return false;
  thread_local std::vector<char> ba(kPieceBytes), bb(kPieceBytes);
  while (true) {
    ssize_t na = a.read_full(ba.data(), kPieceBytes);
    if (na < 0) return false;
    ssize_t nb = b.read_full(bb.data(), static_cast<size_t>(na));
    if (nb != na) return false;
    // The first file has ended; one more byte from the second tells whether it is longer. With
    // 70000 and 70001 bytes, the pieces of 65536 and 4464 match and this read returns 1, so the
    // result is false.
    if (na == 0) {
      char one;
      return b.read_full(&one, 1) == 0;
    }
    if (std::memcmp(ba.data(), bb.data(), static_cast<size_t>(na)) != 0) return false;
  }
}

HeadHashCache::HeadHashCache(const std::vector<DupeFile>& files, unsigned threads,
                             const std::atomic<bool>* stop)
    : files_(files), hashes_(files.size()), ready_(files.size(), 0) {
  std::unordered_map<uint64_t, uint32_t> per_size;
  for (const auto& f : files)
    if (f.size != 0) ++per_size[f.size];
  std::vector<size_t> wanted;
  // A size that occurs once can't have a duplicate by contents, so such files aren't read here.
  for (size_t i = 0; i < files.size(); ++i)
    if (files[i].size != 0 && per_size[files[i].size] > 1) wanted.push_back(i);
  if (threads == 0) threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
  // One thread for each 64 wanted files, at least one: 200 files allow 3.
  threads = static_cast<unsigned>(std::min<size_t>(threads, std::max<size_t>(wanted.size() / 64, 1)));
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t k; (k = next.fetch_add(1)) < wanted.size();) {
      // Files left unhashed after a stop keep ready_ at 0, and operator() hashes them on demand.
      if (stop && stop->load(std::memory_order_relaxed)) return;
      size_t i = wanted[k];
      hashes_[i] = file_head_hash(files[i].path);
      ready_[i] = 1;
    }
  };
  std::vector<std::thread> pool;
  // Counts from 1 because the constructing thread runs work() too.
  for (unsigned t = 1; t < threads; ++t) {
    pool.emplace_back([&] {
      pthread_setname_np(pthread_self(), "orv-dupe-hash");
      work();
    });
  }
  work();
  // The workers use the locals next and wanted by reference, so they must finish before the
  // constructor returns.
  for (auto& t : pool) t.join();
}

std::optional<uint64_t> HeadHashCache::operator()(const DupeFile& file) const {
  // The index comes from the element's address, so a DupeFile stored outside files_ is hashed
  // afresh.
  if (!files_.empty() && &file >= files_.data() && &file < files_.data() + files_.size()) {
    size_t i = static_cast<size_t>(&file - files_.data());
    if (ready_[i]) return hashes_[i];
  }
  return file_head_hash(file.path);
}

std::optional<FileIdentity> file_identity(std::string_view path) {
  auto info = sys::file_info(path, /*follow_links=*/true);
  if (!info) return std::nullopt;
  return FileIdentity{info->device, info->inode};
}

}  // namespace orv::core
