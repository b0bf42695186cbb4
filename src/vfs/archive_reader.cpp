#include "vfs/archive_reader.h"

#include <algorithm>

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
  static locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  return utf8;
}

}  // namespace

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
  if (auto missing = sys::libarchive_missing()) return std::unexpected(std::move(*missing));
  auto file = open_archive_file(path);
  if (!file) return std::unexpected(file.error());
  Reader r{Utf8Names(), std::unique_ptr<archive, ArchiveFree>(archive_read_new()), std::move(*file)};
  archive* a = r.a.get();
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

std::string lower_key(std::string_view path) {
  for (unsigned char c : path)
    if (c >= 0x80) return core::to_lower_full(path);
  return core::to_lower_ascii(path);
}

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
  for (unsigned char c : a.size() > n ? a.substr(n) : b.substr(n))
    if (c >= 0x80) return full();
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

bool is_encryption_error(std::string_view text) {
  std::string l = core::to_lower_ascii(text);
  return l.find("passphrase") != std::string::npos || l.find("password") != std::string::npos ||
         l.find("encrypt") != std::string::npos || l.find("decrypt") != std::string::npos;
}

}  // namespace orv::vfs::detail
