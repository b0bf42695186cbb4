#include "vfs/dupe_files.h"

#include <algorithm>
#include <cstring>
#include <thread>
#include <unordered_map>
#include <vector>

#include "sys/files.h"
#include "sys/fs_file.h"
#include "sys/thread_name.h"
#include "vfs/test_hooks.h"

namespace orv::vfs {

using core::DupeFile;

namespace {

constexpr size_t kHeadBytes = 65536;
constexpr size_t kPieceBytes = 65536;

DupeReadHook& read_hook() {
  static DupeReadHook hook;
  return hook;
}

// One file being read: what it was when opened, so that a change while it
// is read shows at its end.
struct ReadFile {
  std::string path;
  sys::File file;
  sys::FileStamp before;
  uint64_t read = 0;

  static std::optional<ReadFile> open(std::string_view path) {
    auto f = sys::open_file(path);
    if (!f) return std::nullopt;
    auto stamp = f->stamp();
    if (!stamp) return std::nullopt;
    return ReadFile{std::string(path), std::move(*f), *stamp, 0};
  }
  // Whether it is still as it was when opened.
  bool unchanged() const { return file.check_unchanged(before, path).has_value(); }
};

// Reads up to `n` bytes, fewer only at the end of the file; none on an
// error. Having read `expected` bytes (the size the file had a moment ago) it
// stops without the read that would only find the end.
std::optional<size_t> read_full(ReadFile& f, char* buf, size_t n, size_t expected = SIZE_MAX) {
  size_t got = 0;
  while (got < n && got != expected) {
    auto r = f.file.read(buf + got, n - got);
    if (!r) return std::nullopt;
    if (*r == 0) break;
    got += *r;
    f.read += *r;
    if (const auto& hook = read_hook()) hook(f.path, f.read);
  }
  return got;
}

}  // namespace

namespace {

constexpr uint64_t kFnvOffset = 0xcbf29ce484222325ULL;
constexpr uint64_t kFnvPrime = 0x100000001b3ULL;

// Reads the first bytes of a file into `buf` (kHeadBytes long): their count,
// or none for an online-only cloud file (not opened), a file that can't be
// opened or read, or one that changed while it was read (`changed` set).
std::optional<size_t> read_head(std::string_view path, char* buf, bool* changed = nullptr) {
  auto info = sys::file_info(path);
  if (!info || (info->attributes & sys::kOnlineOnlyAttributes)) return std::nullopt;
  auto f = ReadFile::open(path);
  if (!f) return std::nullopt;
  // A pseudo file may show 0 bytes and still have some: it is read to its end.
  const size_t expected = info->size == 0 ? SIZE_MAX : static_cast<size_t>(std::min<uint64_t>(info->size, SIZE_MAX));
  auto n = read_full(*f, buf, kHeadBytes, expected);
  if (n && !f->unchanged()) {
    if (changed) *changed = true;
    return std::nullopt;
  }
  return n;
}

uint64_t fnv1a(uint64_t h, const char* p, size_t n) {
  for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<unsigned char>(p[i])) * kFnvPrime;
  return h;
}

// FNV-1a of four texts at once: the four chains are independent, so the
// processor overlaps their multiplications.
void fnv1a_4(const char* const p[4], const size_t n[4], uint64_t h[4]) {
  const size_t common = std::min(std::min(n[0], n[1]), std::min(n[2], n[3]));
  uint64_t a = kFnvOffset, b = kFnvOffset, c = kFnvOffset, d = kFnvOffset;
  for (size_t i = 0; i < common; ++i) {
    a = (a ^ static_cast<unsigned char>(p[0][i])) * kFnvPrime;
    b = (b ^ static_cast<unsigned char>(p[1][i])) * kFnvPrime;
    c = (c ^ static_cast<unsigned char>(p[2][i])) * kFnvPrime;
    d = (d ^ static_cast<unsigned char>(p[3][i])) * kFnvPrime;
  }
  const uint64_t lanes[4] = {a, b, c, d};
  for (int k = 0; k < 4; ++k) h[k] = fnv1a(lanes[k], p[k] + common, n[k] - common);
}

}  // namespace

std::optional<uint64_t> file_head_hash(std::string_view path) {
  thread_local std::vector<char> buf(kHeadBytes);
  auto n = read_head(path, buf.data());
  if (!n) return std::nullopt;
  return fnv1a(kFnvOffset, buf.data(), *n);
}

bool same_file_content(std::string_view path_a, std::string_view path_b, std::string* changed) {
  auto a = ReadFile::open(path_a);
  auto b = ReadFile::open(path_b);
  if (!a || !b) return false;
  thread_local std::vector<char> ba(kPieceBytes), bb(kPieceBytes);
  auto same = [&] {
    while (true) {
      auto na = read_full(*a, ba.data(), kPieceBytes);
      if (!na) return false;
      auto nb = read_full(*b, bb.data(), *na);
      if (nb != na) return false;
      if (*na == 0) {
        char one;
        return read_full(*b, &one, 1) == size_t{0};
      }
      if (std::memcmp(ba.data(), bb.data(), *na) != 0) return false;
    }
  }();
  // What was read of a file that changed meanwhile may be of neither version.
  for (const ReadFile* f : {&*a, &*b})
    if (!f->unchanged()) {
      if (changed) *changed = f->path;
      return false;
    }
  return same;
}

HeadHashCache::HeadHashCache(const std::vector<DupeFile>& files, unsigned threads,
                             const std::atomic<bool>* stop)
    : files_(files), hashes_(files.size()), ready_(files.size(), 0), changed_(files.size(), 0) {
  std::unordered_map<uint64_t, uint32_t> per_size;
  for (const auto& f : files)
    if (f.size != 0) ++per_size[f.size];
  std::vector<size_t> wanted;
  for (size_t i = 0; i < files.size(); ++i)
    if (files[i].size != 0 && per_size[files[i].size] > 1) wanted.push_back(i);
  // Files of one size next to each other: the four hashed together are
  // mostly of one length.
  std::stable_sort(wanted.begin(), wanted.end(), [&](size_t x, size_t y) { return files[x].size < files[y].size; });
  if (threads == 0) threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
  threads = static_cast<unsigned>(std::min<size_t>(threads, std::max<size_t>(wanted.size() / 64, 1)));
  std::atomic<size_t> next{0};
  auto work = [&] {
    std::vector<char> bufs(4 * kHeadBytes);
    for (size_t k; (k = next.fetch_add(4)) < wanted.size();) {
      if (stop && stop->load(std::memory_order_relaxed)) return;
      const char* p[4];
      size_t n[4] = {0, 0, 0, 0};
      bool read[4] = {false, false, false, false};
      for (size_t lane = 0; lane < 4; ++lane) {
        p[lane] = bufs.data() + lane * kHeadBytes;
        if (k + lane >= wanted.size()) continue;
        bool changed = false;
        auto got = read_head(files[wanted[k + lane]].path, bufs.data() + lane * kHeadBytes, &changed);
        read[lane] = got.has_value();
        if (changed) changed_[wanted[k + lane]] = 1;
        n[lane] = got.value_or(0);
      }
      uint64_t h[4];
      fnv1a_4(p, n, h);
      for (size_t lane = 0; lane < 4 && k + lane < wanted.size(); ++lane) {
        const size_t i = wanted[k + lane];
        if (read[lane]) hashes_[i] = h[lane];
        ready_[i] = 1;
      }
    }
  };
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads; ++t) {
    pool.emplace_back([&] {
      sys::set_thread_name("orv-dupe-hash");
      work();
    });
  }
  work();
  for (auto& t : pool) t.join();
}

std::optional<uint64_t> HeadHashCache::operator()(const DupeFile& file) const {
  if (!files_.empty() && &file >= files_.data() && &file < files_.data() + files_.size()) {
    size_t i = static_cast<size_t>(&file - files_.data());
    if (ready_[i]) return hashes_[i];
    bool changed = false;
    thread_local std::vector<char> buf(kHeadBytes);
    auto n = read_head(file.path, buf.data(), &changed);
    if (changed) changed_[i] = 1;
    if (!n) return std::nullopt;
    return fnv1a(kFnvOffset, buf.data(), *n);
  }
  return file_head_hash(file.path);
}

std::vector<size_t> HeadHashCache::changed() const {
  std::vector<size_t> out;
  for (size_t i = 0; i < changed_.size(); ++i)
    if (changed_[i]) out.push_back(i);
  return out;
}

void set_dupe_read_hook(DupeReadHook hook) { read_hook() = std::move(hook); }

}  // namespace orv::vfs
