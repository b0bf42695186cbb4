#include "sys/fs_list.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <sched.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <thread>
#include <utility>

#include "sys/faults.h"
#include "sys/files.h"
#include "sys/host_names.h"
#include "sys/memory.h"
#include "sys/paths.h"
#include "sys/process.h"
#include "sys/posix/fs_common.h"
#include "sys/test_hooks.h"

namespace orv::sys {
namespace {

using detail::linux_dirent64;

// Folders at least this big have their items described by several threads,
// each taking kBatch items at a time.
constexpr size_t kParallelFrom = 4096;
constexpr size_t kBatch = 512;
constexpr unsigned kMaxThreads = 8;
// Bytes a folder's size gives per item, at the least, on common file systems:
// a guess of its item count that is rarely too small.
constexpr size_t kDirentBytes = 16;
constexpr size_t kMaxGuess = size_t{1} << 22;
// Bytes of names asked for at a time.
constexpr size_t kReadBytes = 256 * 1024;

struct Fd {
  int fd = -1;
  ~Fd() { if (fd >= 0) ::close(fd); }
};

// The local file systems whose list of an item's extended attribute names
// holds every attribute a read would find (with a user attribute among
// them): on these an empty list is the cheaper way to learn there is none.
// Elsewhere (network and FUSE file systems, whose lists a server makes)
// the attribute is read itself.
bool lists_every_xattr(long type) {
  switch (type) {
    case EXT4_SUPER_MAGIC:  // also ext2 and ext3
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case F2FS_SUPER_MAGIC:
      return true;
    default:
      return false;
  }
}

// ---- the stored bits of the items of folders listed before ----
//
// Reading an item's stored bits (its extended attribute) costs about as much
// as the rest of describing it. A big folder listed again (a change in it, a
// visit back) takes the bits of its unchanged items from its last listing
// instead: setting or removing an extended attribute gives the item a new
// change time, so an item with the inode and change time it had then still
// has the bits it had then. Only change times from before the listing that
// read them, by more than the clock's tick, are taken as the item's mark (a
// change in the same tick as the read would leave the time as it was), and
// only on the local file systems of lists_every_xattr, whose change times
// come from this machine's clock.

// Folders of fewer items are read whole each time (their reads cost little).
constexpr size_t kKnownFrom = 1024;
// What is kept at most: so many folders, so many items of all of them.
constexpr size_t kKnownFolders = 8;
constexpr size_t kKnownItems = size_t{1} << 18;
// How much older than the listing a change time must be to mark its item.
constexpr int64_t kTrustedAgeNs = 2'000'000'000;

int64_t ns_of(const statx_timestamp& t) { return int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

std::atomic<int64_t> g_listing_clock_shift_ns{0};

int64_t now_ns() {
  timespec ts{};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  return int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec + g_listing_clock_shift_ns.load(std::memory_order_relaxed);
}

// The items of one folder as its last listing found them, by inode.
struct KnownFolder {
  uint64_t dev = 0, ino = 0;  // the folder's own
  struct Item {
    uint64_t ino;
    int64_t ctime_ns;
  };
  std::vector<Item> items;                         // sorted by inode
  std::vector<std::pair<uint64_t, uint32_t>> bits;  // the items with stored bits, sorted by inode

  // The stored bits of the item with that inode and change time, when it was listed so.
  std::optional<uint32_t> find(uint64_t item_ino, int64_t ctime_ns) const {
    auto it = std::lower_bound(items.begin(), items.end(), item_ino,
                               [](const Item& i, uint64_t key) { return i.ino < key; });
    if (it == items.end() || it->ino != item_ino || it->ctime_ns != ctime_ns) return std::nullopt;
    auto b = std::lower_bound(bits.begin(), bits.end(), item_ino,
                              [](const std::pair<uint64_t, uint32_t>& p, uint64_t key) { return p.first < key; });
    return b != bits.end() && b->first == item_ino ? b->second : 0;
  }
};

// The folders listed last, the newest first.
std::mutex g_known_lock;
std::vector<std::shared_ptr<const KnownFolder>> g_known;

std::shared_ptr<const KnownFolder> known_folder(uint64_t dev, uint64_t ino) {
  std::lock_guard hold(g_known_lock);
  for (const auto& k : g_known)
    if (k->dev == dev && k->ino == ino) return k;
  return nullptr;
}

// Keeps a folder's items as just listed, in place of what was known of it.
void keep_known(std::shared_ptr<const KnownFolder> folder) {
  std::vector<std::shared_ptr<const KnownFolder>> dropped;  // freed outside the lock
  std::lock_guard hold(g_known_lock);
  for (auto& k : g_known)
    if (k->dev == folder->dev && k->ino == folder->ino) dropped.push_back(std::exchange(k, nullptr));
  std::erase(g_known, nullptr);
  g_known.insert(g_known.begin(), std::move(folder));
  size_t items = 0, kept = 0;
  for (; kept < g_known.size() && kept < kKnownFolders; ++kept) {
    if (kept > 0 && items + g_known[kept]->items.size() > kKnownItems) break;
    items += g_known[kept]->items.size();
  }
  while (g_known.size() > kept) {
    dropped.push_back(std::move(g_known.back()));
    g_known.pop_back();
  }
}

// What describing an item found for the folder's known items.
struct SeenItem {
  uint64_t ino = 0;
  int64_t ctime_ns = 0;
  uint32_t bits = 0;
  bool mark = false;  // its change time marks the item (see above)
};

// The open folder whose items are described.
struct Folder {
  int fd = -1;
  const std::string& host;
  uint64_t mount_id = 0;  // 0: not known
  uint64_t size = 0;      // the folder's own size in bytes
  uint64_t dev = 0, ino = 0;
  // Set once the folder's file system has said it keeps no extended
  // attributes: its items then carry no stored attribute bits to ask for.
  std::atomic<bool> no_xattrs{false};
  // The folder's file system lists every extended attribute that it would
  // read: an item whose list is empty has none (see lists_every_xattr).
  bool names_first = false;
  // Where the items' stored bits are known from the last listing: that
  // listing's items (none the first time), and the change times that mark an item.
  bool knows = false;
  std::shared_ptr<const KnownFolder> known;
  int64_t marked_before_ns = 0;

  Folder(int fd, const std::string& host) : fd(fd), host(host) {
    struct statx sx {};
    if (::statx(fd, "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, STATX_SIZE | STATX_INO | STATX_MNT_ID, &sx) != 0) return;
    if (sx.stx_mask & STATX_MNT_ID) mount_id = sx.stx_mnt_id;
    size = sx.stx_size;
    dev = (uint64_t(sx.stx_dev_major) << 32) | sx.stx_dev_minor;
    ino = sx.stx_ino;
  }
};

// Fills one record from the item `name` of the open folder; false when the
// item went away meanwhile. `seen`: what the folder's known items take of it.
bool describe(Folder& folder, int fd, const char* name, FindData& out, SeenItem* seen = nullptr) {
  struct statx sx;  // filled whole by a statx that succeeds
  if (::statx(fd, name, AT_SYMLINK_NOFOLLOW | AT_STATX_DONT_SYNC,
              STATX_TYPE | STATX_MODE | STATX_INO | STATX_SIZE | STATX_MTIME | STATX_BTIME | STATX_CTIME |
                  STATX_MNT_ID,
              &sx) != 0)
    return false;
  out.modified_ms = detail::ms_of(sx.stx_mtime);
  out.created_ms = (sx.stx_mask & STATX_BTIME) ? detail::ms_of(sx.stx_btime) : detail::ms_of(sx.stx_ctime);
  out.attributes = detail::mode_attributes(sx.stx_mode, name);
  if (S_ISLNK(sx.stx_mode)) {
    out.size = 0;
    out.mode = 0;
    char target[4096];
    ssize_t n = ::readlinkat(fd, name, target, sizeof target);
    bool junction = n > 0 && detail::is_junction_target(std::string_view(target, static_cast<size_t>(n)));
    out.reparse_tag = junction ? IO_REPARSE_TAG_MOUNT_POINT : IO_REPARSE_TAG_SYMLINK;
    struct stat st {};
    if (junction || (::fstatat(fd, name, &st, 0) == 0 && S_ISDIR(st.st_mode)))
      out.attributes |= FILE_ATTRIBUTE_DIRECTORY;
    return true;
  }
  out.size = S_ISDIR(sx.stx_mode) ? 0 : sx.stx_size;
  out.mode = sx.stx_mode & 07777;
  // User attributes are kept on files and folders only: on anything else
  // (a pipe, a socket, a device) none can be read.
  if (!S_ISREG(sx.stx_mode) && !S_ISDIR(sx.stx_mode)) return true;
  // A folder mounted here is on a file system of its own.
  bool same_fs = folder.mount_id != 0 && (sx.stx_mask & STATX_MNT_ID) && sx.stx_mnt_id == folder.mount_id;
  if (same_fs && folder.no_xattrs.load(std::memory_order_relaxed)) return true;
  const bool marked = seen && same_fs && folder.knows && (sx.stx_mask & STATX_CTIME) && (sx.stx_mask & STATX_INO) &&
                      ns_of(sx.stx_ctime) < folder.marked_before_ns;
  if (marked) {
    *seen = SeenItem{sx.stx_ino, ns_of(sx.stx_ctime), 0, true};
    if (folder.known)
      if (auto bits = folder.known->find(seen->ino, seen->ctime_ns)) {
        seen->bits = *bits;
        out.attributes |= *bits;
        return true;
      }
  }
  bool unsupported = false;
  const uint32_t bits = detail::stored_attributes_at(fd, folder.host, name, &unsupported, same_fs && folder.names_first);
  out.attributes |= bits;
  if (marked) seen->bits = bits;
  if (unsupported && same_fs) folder.no_xattrs.store(true, std::memory_order_relaxed);
  return true;
}

// The threads that describe `count` items: one per processor
// (up to kMaxThreads), with at least half of kParallelFrom items each.
unsigned threads_for(size_t count) {
  return static_cast<unsigned>(
      std::clamp<size_t>(std::min<size_t>(usable_processors(), count / (kParallelFrom / 2)), 1, kMaxThreads));
}

// The records of one listing while it is read: the reading thread appends
// names and publishes them, the describing threads take published batches.
class Describing {
 public:
  std::vector<char> present;  // per record: described (not gone meanwhile)
  std::vector<SeenItem> seen;     // per record, where the folder knows its items

  Describing(Folder& folder, FindRecords& records) : folder_(folder), records_(records) {}
  ~Describing() { finish(); }

  // Appends a record; makes room first when full, waiting until no batch is being described.
  void add(std::string_view name) {
    if (records_.size() == records_.capacity() && records_.size() >= kParallelFrom) grow(records_.size() * 2);
    records_.add(name);
    present.push_back(0);
    if (folder_.knows) seen.emplace_back();
  }

  // Room for n records.
  void grow(size_t n) {
    std::unique_lock lock(moving_);
    records_.reserve(n + kLargePageSlack / kRecordBytes);
    present.reserve(records_.capacity());
    if (folder_.knows) seen.reserve(records_.capacity());
  }

  // Starts that many describing threads besides the calling one (once).
  void start(unsigned helpers) {
    if (!pool_.empty()) return;
    for (unsigned t = 0; t < helpers; ++t) pool_.emplace_back([this] { describe_ready(true); });
  }

  // Makes the records appended so far available; `last`: no more will come.
  void publish(bool last) {
    state_.store(records_.size() | (last ? kLast : 0), std::memory_order_release);
    if (!pool_.empty()) state_.notify_all();
  }

  // Describes what is left on this thread, then waits for the others.
  void finish() {
    if (finished_) return;
    finished_ = true;
    if (!(state_.load() & kLast)) publish(true);
    describe_ready(false);
    pool_.clear();
  }

 private:
  static constexpr uint64_t kLast = uint64_t{1} << 63;

  // Where a describing thread looks its items up from. A helper thread takes
  // the folder as a working folder of its own (unshare(CLONE_FS): the
  // process's stays where it was) and names its items relative to it: a
  // lookup from a handle, while the process's threads share their handles,
  // takes and drops a count on the handle, on each of the two calls per
  // item, which cost some 4% of a big listing's CPU. Where the thread can't
  // have a working folder of its own (a sandbox refusing unshare), a handle
  // of its own (threads sharing one contend on its count); the thread that
  // reads the names uses the folder's handle (fd -1 here).
  struct Way {
    int fd = -1;  // AT_FDCWD, a handle of its own, or -1
    Fd own;
    explicit Way(int folder_fd) {
      if (folder_fd < 0) return;
      if (::unshare(CLONE_FS) == 0 && ::fchdir(folder_fd) == 0) {
        fd = AT_FDCWD;
        return;
      }
      own.fd = ::openat(folder_fd, ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
      fd = own.fd;
    }
  };
  // The size of a record, near enough to size the slack of large pages.
  static constexpr size_t kRecordBytes = sizeof(FindData);

  void describe_ready(bool helper) {
    Way way(helper ? folder_.fd : -1);
    int fd = way.fd != -1 ? way.fd : folder_.fd;
    FindData facts;
    for (;;) {
      uint64_t s = state_.load(std::memory_order_acquire);
      size_t ready = s & ~kLast, from = next_.load(std::memory_order_relaxed);
      if (from >= ready) {
        if (s & kLast) return;
        state_.wait(s, std::memory_order_acquire);
        continue;
      }
      size_t to = std::min(ready, from + kBatch);
      if (!next_.compare_exchange_weak(from, to, std::memory_order_relaxed)) continue;
      std::shared_lock lock(moving_);
      char* described = present.data();
      SeenItem* known = folder_.knows ? seen.data() : nullptr;
      for (size_t i = from; i < to; ++i) {
        std::string& name = records_.name(i);
        described[i] = describe(folder_, fd, name.c_str(), facts, known ? known + i : nullptr);
        if (!described[i]) continue;
        records_.set(i, facts);
        // The host name takes the form a Windows path carries, while it is
        // at hand (it was only needed as it is for describing the item).
        if (!host_name_is_plain(name)) name = name_from_host(name);
      }
    }
  }

  Folder& folder_;
  FindRecords& records_;
  std::atomic<uint64_t> state_{0};  // records published, kLast once all are
  std::atomic<size_t> next_{0};     // the first record no thread has taken
  std::shared_mutex moving_;        // held exclusively while the records move
  std::vector<std::jthread> pool_;
  bool finished_ = false;
};

void fill_find_data(FindData& to, const FindData& facts) {
  to.size = facts.size;
  to.modified_ms = facts.modified_ms;
  to.created_ms = facts.created_ms;
  to.attributes = facts.attributes;
  to.reparse_tag = facts.reparse_tag;
  to.mode = facts.mode;
}

Error open_error(std::string_view folder) {
  int e = errno;
  if (e == ENOENT) return Error{ERROR_PATH_NOT_FOUND, std::string(folder)};
  if (e == ENOTDIR) return Error{ERROR_DIRECTORY, std::string(folder)};
  return Error{from_errno(e), std::string(folder)};
}

}  // namespace

void shift_listing_clock_for_testing(int64_t seconds) {
  g_listing_clock_shift_ns.store(seconds * 1'000'000'000, std::memory_order_relaxed);
}

FindHandle& FindHandle::operator=(FindHandle&& o) noexcept {
  if (this != &o) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = o.fd_;
    host_ = std::move(o.host_);
    folder_ = std::move(o.folder_);
    o.fd_ = -1;
  }
  return *this;
}

FindHandle::~FindHandle() {
  if (fd_ >= 0) ::close(fd_);
}

Result<FindHandle> find_first_file_ex(std::string_view pattern) {
  if (!pattern.ends_with("\\*")) return fail(ERROR_INVALID_NAME, std::string(pattern));
  std::string folder_text(pattern.substr(0, pattern.size() - 2));
  if (folder_text.ends_with(":")) folder_text += '\\';  // "C:" is the root
  if (auto f = injected_fault("list", detail::fault_path(folder_text))) return std::unexpected(*f);
  auto host = to_host(folder_text);
  if (!host) return std::unexpected(host.error());
  FindHandle h;
  h.fd_ = ::open(host->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (h.fd_ < 0) return std::unexpected(open_error(folder_text));
  h.host_ = std::move(*host);
  h.folder_ = std::move(folder_text);
  return h;
}

Status find_next_files_into(FindHandle& h, FindRecords& records) {
  Fd dir{h.fd_};
  h.fd_ = -1;
  const std::string& folder_text = h.folder_;
  Folder folder(dir.fd, h.host_);
  // Items are asked for their list of attribute names first where the file
  // system's lists can be trusted; a fault here stands for a file system
  // whose lists can't, whose items have their attribute read directly.
  struct statfs fs {};
  folder.names_first = ::fstatfs(dir.fd, &fs) == 0 && lists_every_xattr(fs.f_type) &&
                       !injected_fault("list_xattr_names", detail::fault_path(folder_text));
  // The change times that mark an item are taken before any item is read.
  folder.knows = folder.names_first && folder.mount_id != 0 && folder.ino != 0;
  if (folder.knows) {
    folder.marked_before_ns = now_ns() - kTrustedAgeNs;
    folder.known = known_folder(folder.dev, folder.ino);
  }
  // The names are read in one pass of large reads, each straight into its
  // record; in a big folder other threads describe the items already read
  // meanwhile. The records of a big folder go on large pages: filling 100,000
  // of them page by page costs more than reading their names.
  // (A folder that once held many more items keeps its size: the guess is capped.)
  const size_t guess = std::min<uint64_t>(folder.size / kDirentBytes, kMaxGuess);
  Describing work(folder, records);
  if (guess >= kParallelFrom) {
    // This thread reads the names meanwhile: a describing thread per processor besides it.
    work.grow(guess);
    work.start(threads_for(guess));
  }
  std::unique_ptr<char[]> buf(new char[kReadBytes]);
  for (;;) {
    long n = ::syscall(SYS_getdents64, dir.fd, buf.get(), kReadBytes);
    if (n < 0) return std::unexpected(last_error(folder_text));
    if (n == 0) break;
    for (long off = 0; off < n;) {
      auto* d = reinterpret_cast<linux_dirent64*>(buf.get() + off);
      off += d->d_reclen;
      std::string_view name(d->d_name);
      if (name == "." || name == "..") continue;
      work.add(name);
    }
    work.publish(false);
  }
  buf.reset();
  if (auto f = injected_fault("list_next", detail::fault_path(folder_text))) return std::unexpected(*f);
  if (records.size() >= kParallelFrom) work.start(threads_for(records.size()) - 1);
  work.finish();
  if (folder.knows && records.size() >= kKnownFrom) {
    auto known = std::make_shared<KnownFolder>();
    known->dev = folder.dev;
    known->ino = folder.ino;
    known->items.reserve(records.size());
    for (size_t i = 0; i < records.size(); ++i) {
      const SeenItem& seen = work.seen[i];
      if (!work.present[i] || !seen.mark) continue;
      known->items.push_back({seen.ino, seen.ctime_ns});
      if (seen.bits) known->bits.emplace_back(seen.ino, seen.bits);
    }
    const auto by_ino = [](const auto& a, const auto& b) { return a.ino < b.ino; };
    std::sort(known->items.begin(), known->items.end(), by_ino);
    std::sort(known->bits.begin(), known->bits.end());
    // A folder listed again with fewer marked items keeps no room for the ones gone.
    known->items.shrink_to_fit();
    keep_known(std::move(known));
  }

  // Items that vanished while the folder was read are not listed (the
  // others' names have their Windows form already).
  size_t w = 0;
  for (size_t i = 0; i < records.size(); ++i) {
    if (!work.present[i]) continue;
    if (w != i) records.move(w, i);
    ++w;
  }
  records.resize(w);
  return {};
}

Result<std::vector<FindData>> find_next_files(FindHandle& h) {
  std::vector<FindData> out;
  FindRecordsIn<FindData, fill_find_data> records(out);
  if (auto ok = find_next_files_into(h, records); !ok) return std::unexpected(ok.error());
  return out;
}

Result<FindData> find_first_file(std::string_view windows_path) {
  if (auto f = injected_fault("stat", detail::fault_path(windows_path))) return std::unexpected(*f);
  auto host = to_host(windows_path);
  if (!host) return std::unexpected(host.error());
  std::string parent = host->substr(0, host->find_last_of('/'));
  if (parent.empty()) parent = "/";
  std::string_view leaf = detail::host_leaf(*host);
  if (leaf.empty()) return fail(ERROR_FILE_NOT_FOUND, std::string(windows_path));
  Fd dir{::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_PATH)};
  if (dir.fd < 0) return std::unexpected(last_error(std::string(windows_path)));
  FindData fd;
  Folder folder(dir.fd, parent);
  if (!describe(folder, dir.fd, std::string(leaf).c_str(), fd)) return std::unexpected(last_error(std::string(windows_path)));
  fd.name = name_from_host(leaf);
  return fd;
}

}  // namespace orv::sys
