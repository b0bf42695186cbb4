/*
 * Opens an archive file and sets up a libarchive reader for one known kind, with the thread
 * switched to a UTF-8 character set where needed. The small helpers turn what the reader reports
 * into entry names and error text, and put entry paths in one fixed order that ignores letter case
 * first. Apart from libarchive, the central directory of a zip is parsed straight from an open
 * file: read_at fetches whole blocks and the le functions decode their fields. Failures come back
 * as values, either a message or an empty optional.
 */
#include "vfs/archive_reader.h"

#include <algorithm>
#include <cstdio>

#include <langinfo.h>

#include "core/unicode.h"
#include "sys/error.h"
#include "sys/expected.h"
#include "sys/utf8.h"
#include "vfs/listing.h"

namespace orv::vfs::detail {
namespace {

// Streams (tar and the compressed kinds) are read in 64 KiB blocks; formats
// that seek from entry to entry (zip, 7z, RAR) in small ones, as each seek
// reads a whole block again. Larger stream blocks are slower for extraction:
// a block copied out of the page cache and then written no longer stays in
// the core's cache between the two copies (1 MiB blocks cost 1.35x bsdtar
// on a 1 GiB tar, 64 KiB blocks 0.95x).
constexpr size_t kStreamBlock = 64 * 1024;
constexpr size_t kSeekBlock = 8 * 1024;

// The UTF-8 locale for threads whose own character set is another; none
// where the system has none.
locale_t utf8_locale() {
  // Created once, on the first call, and kept for the life of the process, since threads may still
  // be using it. A failed newlocale leaves it null, which callers must check.
  static locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  return utf8;
}

}  // namespace

// uselocale changes the calling thread only, so the object must be destroyed on the thread that
// created it. previous_ is set only when a switch really happened, which tells the destructor
// whether there is anything to restore.
Utf8Names::Utf8Names() {
  std::string_view codeset = ::nl_langinfo(CODESET);
  if (codeset == "UTF-8" || !utf8_locale()) return;
  previous_ = ::uselocale(utf8_locale());
}

Utf8Names::~Utf8Names() {
  if (previous_) ::uselocale(previous_);
}

sys::Expected<sys::File, std::string> open_archive_file(std::string_view path) {
  auto f = sys::open_file(long_path(path));
  if (!f) return std::unexpected(sys::io_error_text(f.error()));
  return std::move(*f);
}

sys::Expected<Reader, std::string> open_reader(std::string_view path, ArchiveKind kind,
                                                const std::string* password) {
  // Comes before the first libarchive call, so a system without the library gets a message.
  if (auto missing = sys::libarchive_missing()) return std::unexpected(std::move(*missing));
  auto file = open_archive_file(path);
  if (!file) return std::unexpected(file.error());
  // The braces evaluate left to right, so the locale is switched before the archive object exists.
  // The file moves into the reader because libarchive only borrows its descriptor and does not
  // close it.
  Reader r{Utf8Names(), std::unique_ptr<archive, ArchiveFree>(archive_read_new()), std::move(*file)};
  archive* a = r.a.get();
  // Only the format and filter of this kind are registered, so content of another kind is an error
  // and is not detected as something else. The raw format presents a lone compressed file as a
  // single entry.
  switch (kind) {
    case ArchiveKind::Zip: archive_read_support_format_zip_seekable(a); break;
    case ArchiveKind::SevenZ: archive_read_support_format_7zip(a); break;
    case ArchiveKind::Tar: archive_read_support_format_tar(a); break;
    case ArchiveKind::TarGz:
      archive_read_support_format_tar(a);
      archive_read_support_filter_gzip(a);
      break;
    case ArchiveKind::TarBz2:
      archive_read_support_format_tar(a);
      archive_read_support_filter_bzip2(a);
      break;
    case ArchiveKind::Gz:
      archive_read_support_format_raw(a);
      archive_read_support_filter_gzip(a);
      break;
    case ArchiveKind::Bz2:
      archive_read_support_format_raw(a);
      archive_read_support_filter_bzip2(a);
      break;
    case ArchiveKind::Rar:
      archive_read_support_format_rar(a);
      archive_read_support_format_rar5(a);
      break;
  }
  if (password && !password->empty()) archive_read_add_passphrase(a, password->c_str());
  bool seeks = kind == ArchiveKind::Zip || kind == ArchiveKind::SevenZ || kind == ArchiveKind::Rar;
  size_t block = seeks ? kSeekBlock : kStreamBlock;
  if (archive_read_open_fd(a, r.file.native_handle(), block) != ARCHIVE_OK)
    return std::unexpected(reader_error(a));
  return r;
}

std::string entry_name(archive_entry* e) {
  // The stored bytes as they are (UTF-8 where the format says so, else the
  // bytes of the system that made it); safe_entry_path maps them.
  if (const char* p = archive_entry_pathname(e)) return p;
  if (const char* u = archive_entry_pathname_utf8(e)) return u;
  return {};
}

std::string reader_error(archive* a) {
  const char* s = archive_error_string(a);
  return s ? std::string(s) : std::string("unknown error");
}

// One byte outside ASCII sends the whole path through the full Unicode mapping; pure ASCII takes
// the cheaper one.
std::string lower_key(std::string_view path) {
  for (unsigned char c : path)
    if (c >= 0x80) return core::to_lower_full(path);
  return core::to_lower_ascii(path);
}

// Compares byte by byte without allocating, and builds both lowered keys only when a non-ASCII
// byte turns up before the first difference. "Dir" against "dir\x" ties for three bytes, then the
// shorter one sorts first (-1).
int compare_lower(std::string_view a, std::string_view b) {
  auto full = [&] { return lower_key(a).compare(lower_key(b)); };
  size_t n = std::min(a.size(), b.size());
  for (size_t k = 0; k < n; ++k) {
    auto x = static_cast<unsigned char>(a[k]), y = static_cast<unsigned char>(b[k]);
    if (x >= 0x80 || y >= 0x80) return full();
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
    if (x != y) return x < y ? -1 : 1;
  }
  // The longer path's tail needs the same check, as the length rule below holds only for ASCII.
  for (unsigned char c : a.size() > n ? a.substr(n) : b.substr(n))
    if (c >= 0x80) return full();
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

// Gives 0 only for identical bytes: "A" and "a" tie when lowered, then "A" sorts first by its byte
// value.
int compare_entry_paths(std::string_view a, std::string_view b) {
  if (int c = compare_lower(a, b); c != 0) return c;
  return a.compare(b) < 0 ? -1 : a == b ? 0 : 1;
}

// Built from single bytes, so neither alignment nor the host's byte order matters: 34 12 gives
// 0x1234.
uint16_t le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t le32(const unsigned char* p) { return le16(p) | static_cast<uint32_t>(le16(p + 2)) << 16; }
uint64_t le64(const unsigned char* p) { return le32(p) | static_cast<uint64_t>(le32(p + 4)) << 32; }

// All n bytes or nothing: short reads are continued, while an error or the end of the file gives
// none. It moves the file's position.
std::optional<std::string> read_at(sys::File& f, uint64_t offset, size_t n) {
  if (!f.seek(static_cast<int64_t>(offset), SEEK_SET)) return std::nullopt;
  std::string out(n, '\0');
  for (size_t got = 0; got < n;) {
    auto r = f.read(out.data() + got, n - got);
    if (!r || *r == 0) return std::nullopt;
    got += *r;
  }
  return out;
}

std::optional<std::vector<ZipRecord>> read_zip_directory(sys::File& f, uint64_t most) {
  auto size = f.size();
  if (!size || *size < 22) return std::nullopt;
  size_t tail_len = static_cast<size_t>(std::min<uint64_t>(*size, 22 + 65535));
  auto tail = read_at(f, *size - tail_len, tail_len);
  if (!tail) return std::nullopt;
  auto* t = reinterpret_cast<const unsigned char*>(tail->data());
  // The end record takes 22 bytes plus a comment of up to 65535, so the search runs backwards from
  // the last place it fits. With a 10-byte comment in a 100-byte file, it starts at 78 and stops
  // at 68.
  size_t end = tail_len - 22;
  while (!(t[end] == 'P' && t[end + 1] == 'K' && t[end + 2] == 5 && t[end + 3] == 6)) {
    if (end == 0) return std::nullopt;
    --end;
  }
  uint64_t count = le16(t + end + 10), dir_size = le32(t + end + 12), dir_at = le32(t + end + 16);
  if (count == 0xFFFF || dir_size == 0xFFFFFFFF || dir_at == 0xFFFFFFFF) {
    // Zip64: the locator just before points at the larger record.
    uint64_t end_at = *size - tail_len + end;
    if (end_at < 20) return std::nullopt;
    auto loc = read_at(f, end_at - 20, 20);
    if (!loc || loc->compare(0, 4, "PK\x06\x07") != 0) return std::nullopt;
    auto rec = read_at(f, le64(reinterpret_cast<const unsigned char*>(loc->data()) + 8), 56);
    if (!rec || rec->compare(0, 4, "PK\x06\x06") != 0) return std::nullopt;
    auto* r = reinterpret_cast<const unsigned char*>(rec->data());
    count = le64(r + 32);
    dir_size = le64(r + 40);
    dir_at = le64(r + 48);
  }
  // Checked before the directory is read, so a stored size above the caller's limit never leads to
  // an allocation.
  if (dir_size > most) return std::nullopt;
  auto dir = read_at(f, dir_at, static_cast<size_t>(dir_size));
  if (!dir) return std::nullopt;
  std::vector<ZipRecord> out;
  auto* d = reinterpret_cast<const unsigned char*>(dir->data());
  for (size_t at = 0; at + 46 <= dir->size() && count > 0; --count) {
    const unsigned char* h = d + at;
    if (le32(h) != 0x02014b50) return std::nullopt;
    size_t name_len = le16(h + 28), extra_len = le16(h + 30), note_len = le16(h + 32);
    // Covers the name, extra and note together, so the reads below stay inside the buffer.
    if (at + 46 + name_len + extra_len + note_len > dir->size()) return std::nullopt;
    ZipRecord z;
    z.system = h[5];
    z.flags = le16(h + 8);
    z.method = le16(h + 10);
    z.crc = le32(h + 16);
    z.packed = le32(h + 20);
    z.size = le32(h + 24);
    z.external = le32(h + 38);
    z.header = le32(h + 42);
    z.name.assign(reinterpret_cast<const char*>(h + 46), name_len);
    // Zip64 sizes and offset, each present where its short field is full.
    const unsigned char* x = h + 46 + name_len;
    for (size_t k = 0; k + 4 <= extra_len;) {
      uint16_t id = le16(x + k), len = le16(x + k + 2);
      if (k + 4 + len > extra_len) break;
      const unsigned char* v = x + k + 4;
      if (id == 0x000a && len >= 32 && le16(v + 4) == 1 && le16(v + 6) >= 24) {
        // NTFS times: 100 ns steps since 1601, the last write first.
        const uint64_t ticks = le64(v + 8);
        // Ticks before 1970 are ignored, which also keeps the subtraction from wrapping; 10000
        // ticks past 1970 give 1 ms. An NTFS time wins over a Unix one whichever comes first.
        if (ticks >= 116444736000000000ULL && ticks < 0x7FFFFFFFFFFFFFFFULL)
          z.modified = static_cast<int64_t>((ticks - 116444736000000000ULL) / 10000);
      } else if (id == 0x5455 && len >= 5 && (v[0] & 1) && !z.modified) {
        // Unix times: seconds since 1970, the last write first when its bit is set.
        z.modified = int64_t(int32_t(le32(v + 1))) * 1000;
      }
      if (id == 1) {
        size_t left = len;
        // The order matters, as only full fields have a value here: with size and header full but
        // packed not, the first 8 bytes go to size and the next 8 to header.
        for (uint64_t* field : {&z.size, &z.packed, &z.header}) {
          if (*field != 0xFFFFFFFF) continue;
          if (left < 8) break;
          *field = le64(v);
          v += 8;
          left -= 8;
        }
      }
      k += 4 + len;
    }
    at += 46 + name_len + extra_len + note_len;
    out.push_back(std::move(z));
  }
  return out;
}

// Judges by the wording of the message, ignoring case. "decrypt" needs its own test because it
// does not contain "encrypt".
bool is_encryption_error(std::string_view text) {
  std::string l = core::to_lower_ascii(text);
  return l.find("passphrase") != std::string::npos || l.find("password") != std::string::npos ||
         l.find("encrypt") != std::string::npos || l.find("decrypt") != std::string::npos;
}

}  // namespace orv::vfs::detail
