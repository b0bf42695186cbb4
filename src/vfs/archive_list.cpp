#include "vfs/archive_list.h"

#include <cerrno>
#include <ctime>
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <iterator>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "core/path.h"
#include "core/unicode.h"
#include "sys/expected.h"
#include "sys/libarchive.h"
#include "sys/files.h"
#include "sys/host_names.h"
#include "vfs/archive_kind.h"
#include "vfs/archive_reader.h"
#include "vfs/seven_z.h"

namespace orv::vfs {
namespace {

bool is_reserved_device(std::string_view component) {
  std::string_view stem = component.substr(0, component.find('.'));
  while (!stem.empty() && stem.back() == ' ') stem.remove_suffix(1);
  std::string s = core::to_upper_ascii(stem);
  if (s == "CON" || s == "PRN" || s == "AUX" || s == "NUL") return true;
  return s.size() == 4 && (s.starts_with("COM") || s.starts_with("LPT")) && s[3] >= '1' && s[3] <= '9';
}

// The entries in the archive's order while they are read; sorted and merged
// by their lower-cased paths afterwards (no map and no stored keys: an archive
// may hold millions of entries).
struct EntryMap {
  std::vector<ArchiveEntry> entries;
};

void put(EntryMap& map, ArchiveEntry e) { map.entries.push_back(std::move(e)); }

bool less_path(const ArchiveEntry& a, const ArchiveEntry& b) { return detail::compare_entry_paths(a.path, b.path) < 0; }

// Sorts by path; of the entries of one exact path the last counts (knowing
// how many files and links came before it), and a file that follows a file of its path is
// marked as stored again. Paths that
// differ in letter case are other items.
void sort_and_merge(std::vector<ArchiveEntry>& v) {
  std::stable_sort(v.begin(), v.end(), less_path);
  size_t w = 0;
  for (size_t k = 0; k < v.size(); ++k) {
    if (w > 0 && v[w - 1].path == v[k].path) {
      bool again = !v[w - 1].is_dir && !v[k].is_dir && !v[w - 1].is_link && !v[k].is_link;
      const uint32_t earlier = v[w - 1].earlier + (v[w - 1].is_dir ? 0 : 1);
      v[w - 1] = std::move(v[k]);
      v[w - 1].earlier = earlier;
      if (again) v[w - 1].stored_again = true;
      continue;
    }
    if (w != k) v[w] = std::move(v[k]);
    ++w;
  }
  v.resize(w);
}

constexpr uint32_t kTypeBits = AE_IFMT;

// The type and permission bits a zip's central directory stores for its
// entries, in the order the reader meets them (by their local headers'
// places): a Unix mode where a Unix system made the entry, 0 for one made
// elsewhere (its bits are the reader's own guess).
class ZipModes {
 public:
  explicit ZipModes(std::string_view path) {
    auto file = detail::open_archive_file(path);
    if (!file) return;
    auto records = detail::read_zip_directory(*file, 64 << 20);
    if (!records) return;
    records_ = std::move(*records);
    std::stable_sort(records_.begin(), records_.end(),
                     [](const detail::ZipRecord& a, const detail::ZipRecord& b) { return a.header < b.header; });
  }
  // The mode of the next entry the reader gives, found by its stored name a
  // few records ahead at most (the reader leaves some out), and the time of
  // its extended time field (none without one).
  std::pair<uint32_t, std::optional<int64_t>> next(std::string_view name) {
    for (size_t k = at_; k < records_.size() && k < at_ + 8; ++k) {
      if (records_[k].name != name) continue;
      at_ = k + 1;
      return {records_[k].system == 3 ? records_[k].external >> 16 : 0, records_[k].modified};
    }
    return {0, std::nullopt};
  }

 private:
  std::vector<detail::ZipRecord> records_;
  size_t at_ = 0;
};

// The mode, link and its target of an entry the library read.
void take_type(ArchiveEntry& entry, archive_entry* e, uint32_t mode) {
  entry.mode = mode;
  if (archive_entry_filetype(e) != AE_IFLNK) return;
  entry.is_link = true;
  entry.size = 0;
  if (const char* target = archive_entry_symlink(e)) entry.link_target = target;
}

sys::Expected<void, std::string> read_zip(std::string_view path, EntryMap& map) {
  auto r = detail::open_reader(path, ArchiveKind::Zip, nullptr);
  if (!r) {
    if (!detail::open_archive_file(path)) return std::unexpected(r.error());
    return std::unexpected(damaged_archive_text(ArchiveKind::Zip));
  }
  archive* a = r->a.get();
  archive_entry* e = nullptr;
  ZipModes modes(path);
  for (size_t i = 0;; ++i) {
    int rc = archive_read_next_header(a, &e);
    if (rc == ARCHIVE_EOF) break;
    if (rc == ARCHIVE_FATAL) return std::unexpected(damaged_archive_text(ArchiveKind::Zip));
    if (rc == ARCHIVE_FAILED) continue;
    std::string name = detail::entry_name(e);
    const auto [mode, exact_time] = modes.next(name);
    auto type = archive_entry_filetype(e);
    if (type != AE_IFREG && type != AE_IFDIR && type != AE_IFLNK) continue;
    auto safe = safe_entry_path(name);
    if (!safe) continue;
    ArchiveEntry entry;
    entry.index = i;
    entry.path = std::move(*safe);
    entry.is_dir = type != AE_IFLNK && (name.ends_with('/') || name.ends_with('\\') || type == AE_IFDIR);
    entry.size = entry.is_dir ? 0 : static_cast<uint64_t>(archive_entry_size(e));
    // The DOS time keeps only even seconds: the extended time field, where there is one, keeps the real one.
    if (exact_time)
      entry.modified = std::max<int64_t>(*exact_time, 0);
    else
      entry.modified = archive_entry_mtime_is_set(e) ? archive_entry_mtime(e) * 1000 : 0;
    entry.encrypted = archive_entry_is_encrypted(e);
    take_type(entry, e, mode);
    put(map, std::move(entry));
  }
  return {};
}

// Archives whose names are encrypted, read by our own 7z reader.
sys::Expected<void, std::string> read_encrypted_seven_z(std::string_view path, EntryMap& map) {
  auto file = detail::open_archive_file(path);
  if (!file) return std::unexpected(file.error());
  auto listing = sevenz::read_listing(*file, seven_z_password(path));
  if (!listing) return std::unexpected(seven_z_error_text(listing.error()));
  for (auto& f : listing->files) {
    auto safe = safe_entry_path(f.name);
    if (!safe) continue;
    ArchiveEntry entry;
    entry.path = std::move(*safe);
    entry.mode = sevenz::unix_mode(f);
    entry.is_link = !f.is_dir && (entry.mode & kTypeBits) == AE_IFLNK;
    entry.is_dir = f.is_dir;
    // A link's target is its data, read when it is extracted.
    entry.size = f.is_dir || entry.is_link ? 0 : f.size;
    entry.modified = f.modified;
    entry.encrypted = listing->encrypted && f.has_stream;
    put(map, std::move(entry));
  }
  return {};
}

sys::Expected<void, std::string> read_seven_z(std::string_view path, EntryMap& map) {
  std::string password = seven_z_password(path);
  auto r = detail::open_reader(path, ArchiveKind::SevenZ, &password);
  if (!r) {
    if (!detail::open_archive_file(path)) return std::unexpected(r.error());
    if (detail::is_encryption_error(r.error())) return read_encrypted_seven_z(path, map);
    return std::unexpected(seven_z_error_text(r.error()));
  }
  archive* a = r->a.get();
  archive_entry* e = nullptr;
  std::vector<ArchiveEntry> entries;
  std::vector<size_t> at;      // each entry's position among the archive's files
  std::vector<size_t> unsure;  // the positions whose stored mode is unsure
  size_t position = 0;
  bool encrypted_archive = false;
  for (;;) {
    int rc = archive_read_next_header(a, &e);
    if (rc == ARCHIVE_EOF) break;
    if (rc < ARCHIVE_WARN) {
      std::string text = detail::reader_error(a);
      if (detail::is_encryption_error(text)) return read_encrypted_seven_z(path, map);
      return std::unexpected(seven_z_error_text(text));
    }
    if (archive_entry_is_encrypted(e)) encrypted_archive = true;
    ++position;
    auto type = archive_entry_filetype(e);
    if (type != AE_IFREG && type != AE_IFDIR && type != AE_IFLNK) continue;
    auto safe = safe_entry_path(detail::entry_name(e));
    if (!safe) continue;
    ArchiveEntry entry;
    entry.path = std::move(*safe);
    entry.is_dir = archive_entry_filetype(e) == AE_IFDIR;
    entry.size = entry.is_dir ? 0 : static_cast<uint64_t>(archive_entry_size(e));
    // 7z keeps times to the 100 ns.
    if (archive_entry_mtime_is_set(e))
      entry.modified = archive_entry_mtime(e) * 1000 + archive_entry_mtime_nsec(e) / 1'000'000;
    const uint32_t mode = archive_entry_mode(e);
    take_type(entry, e, mode);
    // The reader gives a file that keeps no Unix mode 0666, a folder 0777:
    // the archive's own attributes then tell whether these are stored.
    if (!entry.is_link && (mode & 0777) == (entry.is_dir ? 0777u : 0666u)) unsure.push_back(position - 1);
    entries.push_back(std::move(entry));
    at.push_back(position - 1);
  }
  if (!unsure.empty()) {
    std::optional<sevenz::Listing> own;
    if (auto file = detail::open_archive_file(path))
      if (auto listing = sevenz::read_listing(*file, password)) own = std::move(*listing);
    for (size_t k = 0; k < entries.size(); ++k) {
      if (!std::binary_search(unsure.begin(), unsure.end(), at[k])) continue;
      entries[k].mode = own && at[k] < own->files.size() ? sevenz::unix_mode(own->files[at[k]]) : 0;
    }
  }
  // The archive is encrypted when any block is: every file with data is then.
  for (auto& entry : entries) {
    entry.encrypted = encrypted_archive && !entry.is_dir && !entry.is_link && entry.size > 0;
    put(map, std::move(entry));
  }
  return {};
}

// A compressed tar unpacked on a thread of its own: the tar reader on the
// calling thread takes its blocks while the next ones are unpacked, so that
// unpacking and reading the entries run side by side.
class Unpacker {
 public:
  static constexpr size_t kBlock = 256 * 1024;
  static constexpr size_t kAhead = 8;  // blocks unpacked ahead of the reader at most

  // Opens the unpacking reader; false when the file isn't one it can unpack.
  bool open(std::string_view path, ArchiveKind kind) {
    if (sys::libarchive_missing()) return false;
    auto file = detail::open_archive_file(path);
    if (!file) return false;
    raw_.reset(archive_read_new());
    file_ = std::move(*file);
    archive* a = raw_.get();
    archive_read_support_format_raw(a);
    if (kind == ArchiveKind::TarGz) archive_read_support_filter_gzip(a);
    else archive_read_support_filter_bzip2(a);
    archive_entry* e = nullptr;
    return archive_read_open_fd(a, file_.native_handle(), 64 * 1024) == ARCHIVE_OK &&
           archive_read_next_header(a, &e) == ARCHIVE_OK;
  }

  // Starts unpacking; false when no thread could be made.
  bool start() {
    try {
      thread_ = std::thread([this] { unpack(); });
    } catch (const std::system_error&) {
      return false;
    }
    return true;
  }

  ~Unpacker() {
    if (!thread_.joinable()) return;
    {
      std::lock_guard lock(m_);
      stop_ = true;
    }
    cv_.notify_all();
    thread_.join();
  }

  // The tar reader's read callback: the next block, 0 at the end, -1 when
  // unpacking failed.
  static la_ssize_t read(archive* a, void* self, const void** buffer) {
    auto* u = static_cast<Unpacker*>(self);
    std::unique_lock lock(u->m_);
    if (!u->current_.empty()) u->spare_.push_back(std::move(u->current_));
    u->cv_.notify_all();
    u->cv_.wait(lock, [&] { return !u->ready_.empty() || u->ended_; });
    if (u->ready_.empty()) {
      if (!u->failed_) return 0;
      archive_set_error(a, EIO, "%s", u->error_.c_str());
      return -1;
    }
    u->current_ = std::move(u->ready_.front());
    u->ready_.pop_front();
    u->cv_.notify_all();
    *buffer = u->current_.data();
    return static_cast<la_ssize_t>(u->current_.size());
  }

 private:
  void unpack() {
    archive* a = raw_.get();
    for (;;) {
      std::vector<char> block;
      {
        std::unique_lock lock(m_);
        cv_.wait(lock, [&] { return stop_ || ready_.size() < kAhead; });
        if (stop_) return;
        if (!spare_.empty()) {
          block = std::move(spare_.back());
          spare_.pop_back();
        }
      }
      block.resize(kBlock);
      la_ssize_t n = archive_read_data(a, block.data(), kBlock);
      std::lock_guard lock(m_);
      if (n <= 0) {
        ended_ = true;
        failed_ = n < 0;
        if (failed_) error_ = detail::reader_error(a);
        cv_.notify_all();
        return;
      }
      block.resize(static_cast<size_t>(n));
      ready_.push_back(std::move(block));
      cv_.notify_all();
    }
  }

  std::unique_ptr<archive, detail::ArchiveFree> raw_;
  sys::File file_;
  std::thread thread_;
  std::mutex m_;
  std::condition_variable cv_;
  std::deque<std::vector<char>> ready_;  // unpacked, not yet read
  std::vector<std::vector<char>> spare_; // read, to be filled again
  std::vector<char> current_;            // the block the tar reader holds
  bool stop_ = false, ended_ = false, failed_ = false;
  std::string error_;
};

sys::Expected<void, std::string> read_tar_entries(archive* a, ArchiveKind kind, EntryMap& map) {
  archive_entry* e = nullptr;
  for (;;) {
    int rc = archive_read_next_header(a, &e);
    if (rc == ARCHIVE_EOF) break;
    if (rc < ARCHIVE_WARN) return std::unexpected(damaged_archive_text(kind));
    auto type = archive_entry_filetype(e);
    if (type != AE_IFREG && type != AE_IFDIR && type != AE_IFLNK) continue;
    // A hard-link entry carries no data of its own.
    if (archive_entry_hardlink(e)) continue;
    auto safe = safe_entry_path(detail::entry_name(e));
    if (!safe) continue;
    ArchiveEntry entry;
    entry.path = std::move(*safe);
    entry.is_dir = type == AE_IFDIR;
    entry.size = entry.is_dir ? 0 : static_cast<uint64_t>(archive_entry_size(e));
    entry.modified = archive_entry_mtime_is_set(e) ? archive_entry_mtime(e) * 1000 : 0;
    // A tar stores every entry's mode.
    take_type(entry, e, archive_entry_mode(e));
    put(map, std::move(entry));
  }
  return {};
}

// A compressed tar read while it is unpacked beside; nothing when that
// can't start (the file isn't of its kind, or no thread), and the caller
// reads it the plain way.
std::optional<sys::Expected<void, std::string>> read_tar_beside(std::string_view path, ArchiveKind kind,
                                                                EntryMap& map) {
  if (kind != ArchiveKind::TarGz && kind != ArchiveKind::TarBz2) return std::nullopt;
  Unpacker unpacker;
  if (!unpacker.open(path, kind)) return std::nullopt;
  detail::Utf8Names names;
  std::unique_ptr<archive, detail::ArchiveFree> tar(archive_read_new());
  archive* a = tar.get();
  archive_read_support_format_tar(a);
  if (!unpacker.start()) return std::nullopt;
  if (archive_read_open(a, &unpacker, nullptr, &Unpacker::read, nullptr) != ARCHIVE_OK)
    return sys::Expected<void, std::string>(std::unexpected(damaged_archive_text(kind)));
  return read_tar_entries(a, kind, map);
}

sys::Expected<void, std::string> read_tar(std::string_view path, ArchiveKind kind, EntryMap& map) {
  if (auto beside = read_tar_beside(path, kind, map)) return std::move(*beside);
  auto r = detail::open_reader(path, kind, nullptr);
  if (!r) {
    if (!detail::open_archive_file(path)) return std::unexpected(r.error());
    return std::unexpected(damaged_archive_text(kind));
  }
  return read_tar_entries(r->a.get(), kind, map);
}

sys::Expected<void, std::string> read_single(std::string_view path, ArchiveKind kind, EntryMap& map) {
  auto info = sys::file_info(long_path(path), true);
  if (!info) return std::unexpected(sys::io_error_text(info.error()));
  ArchiveEntry entry;
  entry.modified = info->modified_ms < 0 ? 0 : info->modified_ms;
  if (kind == ArchiveKind::Gz && info->size >= 18) {
    auto file = detail::open_archive_file(path);
    if (!file) return std::unexpected(file.error());
    uint8_t b[4];
    auto pos = file->seek(-4, SEEK_END);
    auto n = pos ? file->read(b, 4) : sys::Expected<size_t, sys::Error>(0);
    if (!pos || !n || *n != 4) return std::unexpected(damaged_archive_text(ArchiveKind::Gz));
    entry.size = b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint64_t>(b[3]) << 24;
  }
  // The archive's own name may be no safe name for its contents ("...gz" holds "..").
  // (The name is this PC's own: read as the stored form of its host bytes.)
  auto safe = safe_entry_path(sys::archive_name_from_host(sys::name_to_host(strip_archive_suffix(core::path_leaf_name(path))), false));
  if (!safe) return {};
  entry.path = std::move(*safe);
  put(map, std::move(entry));
  return {};
}

sys::Expected<void, std::string> read_rar(std::string_view path, EntryMap& map) {
  auto password = remembered_archive_password(path);
  auto ar = unrar::Archive::open(path, password ? &*password : nullptr);
  if (!ar) return std::unexpected(rar_error_text(ar.error(), unrar::Step::Open));
  unrar::Header h;
  for (;;) {
    int rc = ar->read_header(h);
    if (rc == unrar::ERAR_END_ARCHIVE) break;
    if (rc != unrar::ERAR_SUCCESS) return std::unexpected(rar_error_text(rc, unrar::Step::ReadHeader));
    if (int s = ar->skip(); s != unrar::ERAR_SUCCESS)
      return std::unexpected(rar_error_text(s, unrar::Step::Process));
    auto safe = safe_entry_path(h.file_name);
    if (!safe) continue;
    ArchiveEntry entry;
    entry.path = std::move(*safe);
    entry.is_dir = h.flags & unrar::RHDF_DIRECTORY;
    entry.size = entry.is_dir ? 0 : h.unp_size;
    entry.modified = (h.file_time >> 16) == 0 ? 0 : local_time_to_ms(h.file_time >> 16, h.file_time & 0xFFFF);
    entry.encrypted = h.flags & unrar::RHDF_ENCRYPTED;
    put(map, std::move(entry));
  }
  return {};
}

}  // namespace

std::optional<std::string> safe_entry_path(std::string_view stored) {
  std::string out;
  size_t i = 0;
  bool any = false;
  while (i <= stored.size()) {
    size_t j = stored.find_first_of("/\\", i);
    if (j == std::string_view::npos) j = stored.size();
    std::string_view c = stored.substr(i, j - i);
    i = j + 1;
    if (c.empty() || c == ".") continue;
    if (c == ".." || is_reserved_device(c) || c.find('\0') != std::string_view::npos) return std::nullopt;
    // The stored bytes are a host name (U+F05C standing for a backslash and
    // U+F080-U+F0FF for stray bytes); the step is its form in a Windows path.
    if (any) out += '\\';
    out += sys::name_from_host(sys::archive_name_to_host(c));
    any = true;
  }
  if (!any) return std::nullopt;
  return out;
}

int64_t local_time_to_ms(uint16_t dos_date, uint16_t dos_time) {
  struct tm t {};
  t.tm_year = 1980 + (dos_date >> 9) - 1900;
  t.tm_mon = ((dos_date >> 5) & 0xF) - 1;
  t.tm_mday = dos_date & 0x1F;
  t.tm_hour = dos_time >> 11;
  t.tm_min = (dos_time >> 5) & 0x3F;
  t.tm_sec = (dos_time & 0x1F) * 2;
  t.tm_isdst = -1;
  if (t.tm_mon < 0 || t.tm_mon > 11 || t.tm_mday < 1 || t.tm_hour > 23 || t.tm_min > 59 || t.tm_sec > 59) return 0;
  // A day the month doesn't have (February 30) is no date either.
  int year = t.tm_year + 1900;
  bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
  constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (t.tm_mday > kDays[t.tm_mon] + (t.tm_mon == 1 && leap ? 1 : 0)) return 0;
  time_t s = mktime(&t);
  if (s == static_cast<time_t>(-1)) return 0;
  return static_cast<int64_t>(s) * 1000;
}

std::string seven_z_error_text(std::string_view reader_text) {
  if (detail::is_encryption_error(reader_text)) return std::string(kPasswordText);
  return "This 7z file is damaged, or it isn't one: " + std::string(reader_text);
}

std::string rar_error_text(int code, unrar::Step step) {
  using unrar::Step;
  if (code == unrar::ERAR_MISSING_PASSWORD || code == unrar::ERAR_BAD_PASSWORD) return std::string(kPasswordText);
  // The archive is fine: only its decryption is missing here.
  if (code == unrar::ERAR_NO_DECRYPTION) return "Encrypted RAR archives can't be opened";
  std::string text;
  switch (code) {
    case 0: text = "Success"; break;
    case 10: text = "Archive end"; break;
    case 11: text = "Not enough memory"; break;
    case 12:
      text = step == Step::Open ? "Archive header damaged" : step == Step::ReadHeader ? "File header damaged" : "File CRC error";
      break;
    case 13: text = "Not a RAR archive"; break;
    case 14: text = step == Step::Open ? "Unknown encryption" : "Unknown archive format"; break;
    case 15: text = step == Step::Process ? "Could not open next volume" : "Could not open archive"; break;
    case 16: text = "Could not create file"; break;
    case 17: text = "Could not close file"; break;
    case 18: text = "Read error"; break;
    case 19: text = "Write error"; break;
    case 20: text = "Archive comment was truncated to fit to buffer"; break;
    case 23: text = "Cannot open file source for reference record"; break;
    default: text = "Unknown error"; break;
  }
  return "This RAR file is damaged, or it isn't one: " + text;
}

sys::Expected<std::vector<ArchiveEntry>, ArchiveError> list_archive(std::string_view path) {
  auto kind = archive_kind(path);
  if (!kind) return std::unexpected("isn't an archive");
  // A gzip or bzip2 file lists its one file without reading it.
  if (*kind != ArchiveKind::Gz && *kind != ArchiveKind::Bz2)
    if (auto missing = sys::libarchive_missing()) return std::unexpected(std::move(*missing));
  EntryMap map;
  sys::Expected<void, std::string> r;
  switch (*kind) {
    case ArchiveKind::Zip: r = read_zip(path, map); break;
    case ArchiveKind::SevenZ: r = read_seven_z(path, map); break;
    case ArchiveKind::Tar:
    case ArchiveKind::TarGz:
    case ArchiveKind::TarBz2: r = read_tar(path, *kind, map); break;
    case ArchiveKind::Gz:
    case ArchiveKind::Bz2: r = read_single(path, *kind, map); break;
    case ArchiveKind::Rar: r = read_rar(path, map); break;
  }
  if (!r) return std::unexpected(r.error());

  std::vector<ArchiveEntry>& out = map.entries;
  sort_and_merge(out);
  // Folders that the archive only implies, each spelling its own.
  std::vector<ArchiveEntry> implied;
  std::string_view last_parent;
  for (const auto& e : out) {
    std::string_view parent = std::string_view(e.path).substr(0, std::min(e.path.size(), e.path.rfind('\\')));
    if (parent == e.path || parent == last_parent) continue;  // no folder, or the same ones as the entry before
    last_parent = parent;
    for (size_t pos = e.path.find('\\'); pos != std::string::npos; pos = e.path.find('\\', pos + 1)) {
      std::string_view prefix = std::string_view(e.path).substr(0, pos);
      auto at = std::lower_bound(out.begin(), out.end(), prefix, [](const ArchiveEntry& x, std::string_view k) {
        return detail::compare_entry_paths(x.path, k) < 0;
      });
      if (at != out.end() && at->path == prefix) continue;
      ArchiveEntry folder;
      folder.path = std::string(prefix);
      folder.is_dir = true;
      implied.push_back(std::move(folder));
    }
  }
  if (!implied.empty()) {
    std::stable_sort(implied.begin(), implied.end(), less_path);
    implied.erase(std::unique(implied.begin(), implied.end(),
                              [](const ArchiveEntry& a, const ArchiveEntry& b) { return a.path == b.path; }),
                  implied.end());
    size_t mid = out.size();
    out.insert(out.end(), std::make_move_iterator(implied.begin()), std::make_move_iterator(implied.end()));
    std::inplace_merge(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(mid), out.end(), less_path);
  }
  return std::move(out);
}

const ArchiveEntry* find_listed_entry(const std::vector<ArchiveEntry>& list, std::string_view path_in) {
  std::string path(path_in);
  std::replace(path.begin(), path.end(), '/', '\\');
  std::string_view p = path;
  while (p.starts_with('\\')) p.remove_prefix(1);
  while (p.ends_with('\\')) p.remove_suffix(1);
  // The entries whose paths differ from it only in letter case lie together.
  auto at = std::lower_bound(list.begin(), list.end(), p, [](const ArchiveEntry& e, std::string_view k) {
    return detail::compare_lower(e.path, k) < 0;
  });
  const ArchiveEntry* other_case = nullptr;
  for (; at != list.end() && detail::compare_lower(at->path, p) == 0; ++at) {
    if (at->path == p) return &*at;
    if (!other_case && core::equals_ignore_ascii_case(at->path, p)) other_case = &*at;
  }
  return other_case;
}

bool lies_in(std::string_view path, std::string_view chosen) {
  return path.starts_with(chosen) && (path.size() == chosen.size() || path[chosen.size()] == '\\');
}

std::vector<const ArchiveEntry*> selected_entries(const std::vector<ArchiveEntry>& list,
                                                  const std::vector<std::string>& selection) {
  std::vector<const ArchiveEntry*> out;
  if (selection.empty()) {
    for (const auto& e : list) out.push_back(&e);
    return out;
  }
  std::vector<std::string_view> chosen;
  for (const auto& s : selection)
    if (const ArchiveEntry* e = find_listed_entry(list, s)) chosen.push_back(e->path);
  for (const auto& e : list)
    if (std::any_of(chosen.begin(), chosen.end(), [&](std::string_view c) { return lies_in(e.path, c); }))
      out.push_back(&e);
  return out;
}

sys::Expected<std::vector<core::Entry>, ListError> archive_folder_entries(std::string_view archive,
                                                                           std::string_view folder) {
  auto list = list_archive(archive);
  if (!list)
    return std::unexpected(
        ListError{list.error().kind == ArchiveError::Password ? ListError::Password : ListError::Other, list.error().text});
  std::string prefix;
  if (!folder.empty()) {
    const ArchiveEntry* found = find_listed_entry(*list, folder);
    if (!found || !found->is_dir) return std::unexpected(ListError{ListError::NotFound, {}});
    prefix = found->path + "\\";
  }
  std::vector<core::Entry> out;
  for (const auto& e : *list) {
    if (!e.path.starts_with(prefix) || e.path.find('\\', prefix.size()) != std::string::npos) continue;
    core::Entry entry;
    auto slash = e.path.find_last_of('\\');
    entry.name = slash == std::string::npos ? e.path : e.path.substr(slash + 1);
    entry.size = e.size;
    entry.modified = e.modified;
    entry.is_dir = e.is_dir;
    out.push_back(std::move(entry));
  }
  return out;
}

bool archive_needs_password(std::string_view archive, const std::vector<std::string>& selection) {
  if (remembered_archive_password(archive)) return false;
  auto list = list_archive(archive);
  if (!list) return false;
  for (const ArchiveEntry* e : selected_entries(*list, selection))
    if (e->encrypted) return true;
  return false;
}

}  // namespace orv::vfs
