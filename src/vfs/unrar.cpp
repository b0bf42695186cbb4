#include "vfs/unrar.h"

#include <ctime>

#include "sys/fs_file.h"
#include "vfs/listing.h"

namespace orv::vfs::unrar {
namespace {

uint32_t dos_time_of(time_t t) {
  struct tm lt {};
  if (!localtime_r(&t, &lt) || lt.tm_year + 1900 < 1980 || lt.tm_year + 1900 > 2107) return 0;
  uint32_t date = static_cast<uint32_t>(((lt.tm_year + 1900 - 1980) << 9) | ((lt.tm_mon + 1) << 5) | lt.tm_mday);
  uint32_t time = static_cast<uint32_t>((lt.tm_hour << 11) | (lt.tm_min << 5) | (lt.tm_sec / 2));
  return date << 16 | time;
}

}  // namespace

std::expected<Archive, int> Archive::open(std::string_view path, const std::string* password) {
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
  return a;
}

int Archive::encryption_code() const { return has_password_ ? ERAR_NO_DECRYPTION : ERAR_MISSING_PASSWORD; }

int Archive::read_header(Header& out) {
  archive* a = reader_.a.get();
  int r = archive_read_next_header(a, &entry_);
  if (r == ARCHIVE_EOF) return ERAR_END_ARCHIVE;
  if (r < ARCHIVE_WARN) {
    entry_ = nullptr;
    if (archive_errno(a) == ENOMEM) return ERAR_NO_MEMORY;
    return detail::is_encryption_error(detail::reader_error(a)) ? encryption_code() : ERAR_BAD_DATA;
  }
  out.file_name = detail::entry_name(entry_);
  entry_encrypted_ = archive_entry_is_encrypted(entry_);
  out.flags = (entry_encrypted_ ? RHDF_ENCRYPTED : 0) |
              (archive_entry_filetype(entry_) == AE_IFDIR ? RHDF_DIRECTORY : 0);
  out.unp_size = archive_entry_size_is_set(entry_) ? static_cast<uint64_t>(archive_entry_size(entry_)) : 0;
  out.file_time = archive_entry_mtime_is_set(entry_) ? dos_time_of(archive_entry_mtime(entry_)) : 0;
  return ERAR_SUCCESS;
}

int Archive::skip() {
  if (!entry_) return ERAR_BAD_DATA;
  if (archive_read_data_skip(reader_.a.get()) != ARCHIVE_OK) return ERAR_BAD_DATA;
  return ERAR_SUCCESS;
}

int Archive::extract(std::string_view dest_path) {
  if (!entry_) return ERAR_BAD_DATA;
  if (entry_encrypted_) return encryption_code();
  auto file = sys::create_file(long_path(dest_path), sys::CreateMode::CreateNew);
  if (!file) return ERAR_ECREATE;
  archive* a = reader_.a.get();
  for (;;) {
    const void* buf = nullptr;
    size_t len = 0;
    la_int64_t offset = 0;
    int r = archive_read_data_block(a, &buf, &len, &offset);
    if (r == ARCHIVE_EOF) break;
    if (r < ARCHIVE_OK)
      return detail::is_encryption_error(detail::reader_error(a)) ? encryption_code() : ERAR_BAD_DATA;
    if (!file->write_all(buf, len)) return ERAR_EWRITE;
  }
  if (!file->close()) return ERAR_ECLOSE;
  return ERAR_SUCCESS;
}

}  // namespace orv::vfs::unrar
