// RAR archives through the archive interface of the UnRAR library: open for
// listing or extraction, read each header, skip an entry or extract it to a
// path, close. This build reads RAR and RAR5 through libarchive, which can't
// decrypt: encrypted entries and encrypted headers fail with the password
// codes, or with ERAR_NO_DECRYPTION once a password is given.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "sys/expected.h"
#include "sys/fs_file.h"
#include "vfs/archive_reader.h"

namespace orv::vfs::unrar {

enum Code : int {
  ERAR_SUCCESS = 0,
  ERAR_END_ARCHIVE = 10,
  ERAR_NO_MEMORY = 11,
  ERAR_BAD_DATA = 12,
  ERAR_BAD_ARCHIVE = 13,
  ERAR_UNKNOWN_FORMAT = 14,
  ERAR_EOPEN = 15,
  ERAR_ECREATE = 16,
  ERAR_ECLOSE = 17,
  ERAR_EREAD = 18,
  ERAR_EWRITE = 19,
  ERAR_SMALL_BUF = 20,
  ERAR_UNKNOWN = 21,
  ERAR_MISSING_PASSWORD = 22,
  ERAR_EREFERENCE = 23,
  ERAR_BAD_PASSWORD = 24,
  // Not the library's: an encrypted archive or entry with a password given,
  // which this build can't decrypt.
  ERAR_NO_DECRYPTION = 100,
};

// Where an error came: opening, reading a header, or processing a file.
enum class Step { Open, ReadHeader, Process };

inline constexpr uint32_t RHDF_ENCRYPTED = 0x04;
inline constexpr uint32_t RHDF_DIRECTORY = 0x20;

struct Header {
  std::string file_name;
  uint32_t flags = 0;
  uint64_t unp_size = 0;
  uint32_t file_time = 0;  // DOS date (high 16 bits) and time (low 16 bits), local time
};

class Archive {
 public:
  // RAROpenArchiveEx for listing or for extraction, with a password when given.
  static sys::Expected<Archive, int> open(std::string_view path, const std::string* password);

  // RARReadHeaderEx: ERAR_SUCCESS, ERAR_END_ARCHIVE, or an error code.
  int read_header(Header& out);
  // RARProcessFile with RAR_SKIP.
  int skip();
  // RARProcessFile with RAR_EXTRACT into the open file `out` (made new by
  // the caller, and named by it only once this succeeded and the data's
  // checksum matched).
  int extract(sys::File& out);
  // The system's text for the last ERAR_EWRITE.
  const std::string& write_error() const { return write_error_; }

 private:
  int encryption_code() const;
  // The data checksum that the current entry's own header block holds, read
  // from the archive file at the header's position (the reader leaves stored
  // data unchecked).
  std::optional<uint32_t> stored_crc(int64_t header_position);
  detail::Reader reader_;
  sys::File file_;
  int version_ = 0;  // 4 or 5 from the signature; 0 when not at the start
  bool has_password_ = false;
  archive_entry* entry_ = nullptr;
  bool entry_encrypted_ = false;
  std::optional<uint32_t> entry_crc_;
  std::string write_error_;
};

}  // namespace orv::vfs::unrar
