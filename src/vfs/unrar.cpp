/*
 * Reads a RAR archive through two handles at once: libarchive walks the headers and unpacks the
 * data, while a second handle on the same file serves to parse the raw header blocks for the
 * checksum libarchive leaves untested. Each read_header call replaces the current entry's state
 * (entry, encryption flag, stored checksum), which skip and extract then rely on, so it has to
 * come before them. extract sums the data as it writes and compares the result with the stored
 * value at the end.
 */
#include "vfs/unrar.h"

#include <lzma.h>

#include <ctime>
#include <vector>

#include "sys/expected.h"
#include "sys/fs_file.h"
#include "vfs/listing.h"

namespace orv::vfs::unrar {
namespace {

// Years outside 1980 to 2107 don't fit the seven year bits and give 0, as a failed conversion
// does. Seconds are halved to fit five bits: 2024-03-05 14:30:10 local time packs to 0x5865 and
// 0x73C5, so 0x586573C5.
uint32_t dos_time_of(time_t t) {
  struct tm lt {};
  if (!localtime_r(&t, &lt) || lt.tm_year + 1900 < 1980 || lt.tm_year + 1900 > 2107) return 0;
  uint32_t date = static_cast<uint32_t>(((lt.tm_year + 1900 - 1980) << 9) | ((lt.tm_mon + 1) << 5) | lt.tm_mday);
  uint32_t time = static_cast<uint32_t>((lt.tm_hour << 11) | (lt.tm_min << 5) | (lt.tm_sec / 2));
  return date << 16 | time;
}

// The lengths are given because both signatures end in a zero byte, which a length taken from the
// C string would drop. They differ at the seventh byte, so neither is a prefix of the other.
constexpr std::string_view kSig4{"Rar!\x1a\x07\x00", 7}, kSig5{"Rar!\x1a\x07\x01\x00", 8};

// Reads `n` bytes at `pos`; fewer at the end of the file.
std::vector<uint8_t> read_at(sys::File& f, uint64_t pos, size_t n) {
  std::vector<uint8_t> out(n);
  if (!f.seek(static_cast<int64_t>(pos), SEEK_SET)) return {};
  size_t got = 0;
  while (got < n) {
    auto r = f.read(out.data() + got, n - got);
    // A read error ends the loop just as the end of the file does; callers notice either by the
    // size of the result.
    if (!r || *r == 0) break;
    got += *r;
  }
  out.resize(got);
  return out;
}

uint32_t le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

// A RAR 5 variable-length number.
struct VintReader {
  // Held by reference: the vector has to outlive the reader.
  const std::vector<uint8_t>& d;
  size_t pos = 0;
  bool ok = true;
  // Seven bits a byte, lowest first, the high bit saying that more follow: 0x96 0x01 gives 0x16 +
  // (1 << 7) = 150. Once a read fails, `ok` stays false, so a caller may read several fields and
  // test it once.
  uint64_t next() {
    uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      if (pos >= d.size()) break;
      uint8_t b = d[pos++];
      v |= static_cast<uint64_t>(b & 0x7F) << shift;
      if (!(b & 0x80)) return v;
    }
    ok = false;
    return 0;
  }
  uint32_t u32() {
    if (pos + 4 > d.size()) { ok = false; return 0; }
    uint32_t v = le32(d.data() + pos);
    pos += 4;
    return v;
  }
};

}  // namespace

// None means that no checksum could be found, and extract then accepts the data without comparing.
std::optional<uint32_t> Archive::stored_crc(int64_t header_position) {
  if (!file_.is_open() || version_ == 0 || header_position < 0) return std::nullopt;
  uint64_t pos = static_cast<uint64_t>(header_position);
  if (pos == 0) pos = version_ == 4 ? kSig4.size() : kSig5.size();
  // The blocks before the entry's own (the archive's main header) are passed over.
  for (int blocks = 0; blocks < 16; ++blocks) {
    if (version_ == 4) {
      auto head = read_at(file_, pos, 11);
      if (head.size() < 7) return std::nullopt;
      uint8_t type = head[2];
      uint16_t flags = static_cast<uint16_t>(head[3] | head[4] << 8);
      uint16_t size = static_cast<uint16_t>(head[5] | head[6] << 8);
      // A block can't be shorter than its seven fixed bytes; this also keeps `pos` moving forward.
      if (size < 7) return std::nullopt;
      if (type == 0x74) {
        auto body = read_at(file_, pos, 32);
        // Split entries carry a checksum of the part; only whole ones are checked.
        if (body.size() < 26 || (flags & 0x03)) return std::nullopt;
        return le32(body.data() + 16);
      }
      uint64_t add = (flags & 0x8000) && head.size() >= 11 ? le32(head.data() + 7) : 0;
      pos += size + add;
      continue;
    }
    // Four bytes of header checksum, then up to three of the size number.
    auto head = read_at(file_, pos, 4 + 3);
    if (head.size() < 5) return std::nullopt;
    VintReader size_reader{head, 4};
    uint64_t header_size = size_reader.next();
    if (!size_reader.ok || header_size > (1u << 21)) return std::nullopt;
    // The size counts from the byte after itself: with `pos` 8 and a one-byte size of 10, the body
    // starts at 13 and a block without data ends at 23.
    uint64_t body_at = pos + size_reader.pos;
    auto body = read_at(file_, body_at, static_cast<size_t>(header_size));
    if (body.size() != header_size) return std::nullopt;
    VintReader r{body};
    uint64_t type = r.next(), flags = r.next();
    // Read only to move past it, as are the unused fields below: each field's place depends on
    // those before it.
    if (flags & 0x01) r.next();  // extra area size
    uint64_t data_size = (flags & 0x02) ? r.next() : 0;
    if (!r.ok) return std::nullopt;
    if (type == 2) {
      if (flags & 0x18) return std::nullopt;  // split across volumes
      uint64_t file_flags = r.next();
      r.next();  // unpacked size
      r.next();  // attributes
      if (file_flags & 0x02) r.u32();  // modification time
      if (!(file_flags & 0x04)) return std::nullopt;
      uint32_t crc = r.u32();
      // Tested again, since the fields read after the first test may have run past the header.
      return r.ok ? std::optional<uint32_t>(crc) : std::nullopt;
    }
    pos = body_at + header_size + data_size;
  }
  return std::nullopt;
}

sys::Expected<Archive, int> Archive::open(std::string_view path, const std::string* password) {
  auto r = detail::open_reader(path, ArchiveKind::Rar, password);
  if (!r) {
    // A file that can't be read at all, or one that isn't RAR.
    if (!sys::open_file(long_path(path))) return std::unexpected(ERAR_EOPEN);
    return std::unexpected(detail::is_encryption_error(r.error())
                               ? (password && !password->empty() ? ERAR_NO_DECRYPTION : ERAR_MISSING_PASSWORD)
                               : ERAR_BAD_ARCHIVE);
  }
  Archive a;
  a.reader_ = std::move(*r);
  a.has_password_ = password && !password->empty();
  // Failing here isn't an error: `version_` stays 0 and the entries are extracted without a
  // checksum comparison.
  if (auto f = sys::open_file(long_path(path))) {
    a.file_ = std::move(*f);
    auto sig = read_at(a.file_, 0, kSig5.size());
    std::string_view s(reinterpret_cast<const char*>(sig.data()), sig.size());
    a.version_ = s.starts_with(kSig4) ? 4 : s.starts_with(kSig5) ? 5 : 0;
  }
  return a;
}

int Archive::encryption_code() const { return has_password_ ? ERAR_NO_DECRYPTION : ERAR_MISSING_PASSWORD; }

int Archive::read_header(Header& out) {
  archive* a = reader_.a.get();
  int r = archive_read_next_header(a, &entry_);
  if (r == ARCHIVE_EOF) return ERAR_END_ARCHIVE;
  if (r < ARCHIVE_WARN) {
    // Makes a later skip or extract answer ERAR_BAD_DATA instead of using a stale entry.
    entry_ = nullptr;
    if (archive_errno(a) == ENOMEM) return ERAR_NO_MEMORY;
    return detail::is_encryption_error(detail::reader_error(a)) ? encryption_code() : ERAR_BAD_DATA;
  }
  out.file_name = detail::entry_name(entry_);
  entry_encrypted_ = archive_entry_is_encrypted(entry_);
  out.flags = (entry_encrypted_ ? RHDF_ENCRYPTED : 0) |
              (archive_entry_filetype(entry_) == AE_IFDIR ? RHDF_DIRECTORY : 0);
  // 0 stands for an unknown size as well as for an empty file.
  out.unp_size = archive_entry_size_is_set(entry_) ? static_cast<uint64_t>(archive_entry_size(entry_)) : 0;
  out.file_time = archive_entry_mtime_is_set(entry_) ? dos_time_of(archive_entry_mtime(entry_)) : 0;
  entry_crc_ = stored_crc(archive_read_header_position(a));
  return ERAR_SUCCESS;
}

int Archive::skip() {
  if (!entry_) return ERAR_BAD_DATA;
  if (archive_read_data_skip(reader_.a.get()) != ARCHIVE_OK) return ERAR_BAD_DATA;
  return ERAR_SUCCESS;
}

int Archive::extract(sys::File& out) {
  if (!entry_) return ERAR_BAD_DATA;
  if (entry_encrypted_) return encryption_code();
  archive* a = reader_.a.get();
  uint32_t crc = 0;
  for (;;) {
    const void* buf = nullptr;
    size_t len = 0;
    la_int64_t offset = 0;
    int r = archive_read_data_block(a, &buf, &len, &offset);
    if (r == ARCHIVE_EOF) break;
    // Stricter than read_header: a mere warning fails the extraction too.
    if (r < ARCHIVE_OK)
      return detail::is_encryption_error(detail::reader_error(a)) ? encryption_code() : ERAR_BAD_DATA;
    if (auto w = out.write_all(buf, len); !w) {
      write_error_ = sys::io_error_text(w.error());
      return ERAR_EWRITE;
    }
    crc = lzma_crc32(static_cast<const uint8_t*>(buf), len, crc);
  }
  // By now all the data is in `out`, so on a mismatch the caller has to discard it.
  if (entry_crc_ && *entry_crc_ != crc) return ERAR_BAD_DATA;  // "File CRC error"
  return ERAR_SUCCESS;
}

}  // namespace orv::vfs::unrar
