// Reading archives through libarchive, opened over files of the platform layer.
#pragma once
#include <locale.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sys/expected.h"
#include "sys/fs_file.h"
#include "sys/libarchive.h"
#include "vfs/archive_kind.h"

namespace orv::vfs::detail {

struct ArchiveFree {
  void operator()(archive* a) const { archive_read_free(a); }
};

// While it lives, the thread reads and writes multibyte text as UTF-8 when
// its locale's character set is another (the "C" locale of a process that
// never chose one): the archive reader turns stored UTF-8 names into that
// character set and gives no name at all where it can't.
class Utf8Names {
 public:
  Utf8Names();
  Utf8Names(Utf8Names&& o) noexcept : previous_(std::exchange(o.previous_, nullptr)) {}
  // Keeps the locale to go back to that was seen first.
  Utf8Names& operator=(Utf8Names&& o) noexcept {
    locale_t theirs = std::exchange(o.previous_, nullptr);
    if (!previous_) previous_ = theirs;
    return *this;
  }
  ~Utf8Names();

 private:
  locale_t previous_ = nullptr;
};

// An open archive reader and the file under it.
struct Reader {
  Utf8Names names;
  std::unique_ptr<archive, ArchiveFree> a;
  sys::File file;
};

// Opens the archive file (the I/O error's text on failure).
sys::Expected<sys::File, std::string> open_archive_file(std::string_view path);

// A reader of the given kind over the archive file, with a password when one
// is given. Failures: the I/O error's text, the reader's own text, or that
// the archive library can't be loaded.
sys::Expected<Reader, std::string> open_reader(std::string_view path, ArchiveKind kind,
                                                const std::string* password);

// The entry's name as UTF-8.
std::string entry_name(archive_entry* e);

// The reader's text for its last error.
std::string reader_error(archive* a);

// The Unicode lower-case form of an entry path (quick for ASCII paths).
std::string lower_key(std::string_view path);
// Compares two paths as their lower_key()s compare (<0, 0, >0), without
// making the keys where the paths are ASCII.
int compare_lower(std::string_view a, std::string_view b);

// Compares two entry paths in the order of listings: as their lower_key()s
// compare, and paths whose keys are equal byte by byte ("X.txt" before
// "x.txt"): each name keeps its own place, whatever its letter case.
int compare_entry_paths(std::string_view a, std::string_view b);

// One record of a zip's central directory.
struct ZipRecord {
  std::string name;     // as stored
  uint64_t header = 0;  // the local header's offset
  uint64_t packed = 0;
  uint64_t size = 0;
  uint32_t crc = 0;
  uint32_t external = 0;  // the external attributes: Unix type and mode bits in the high half
  uint16_t flags = 0;
  uint16_t method = 0;  // 0 stored, 8 deflated
  uint8_t system = 0;   // the system that made it: 0 DOS, 3 Unix, ...
  // The last write from an extended time field (NTFS to the 100 ns, else
  // Unix to the second), ms since 1970 UTC; none without one.
  std::optional<int64_t> modified;
};

// The records of the zip's central directory in their stored order; none
// where the directory can't be read or is larger than `most` bytes.
std::optional<std::vector<ZipRecord>> read_zip_directory(sys::File& f, uint64_t most);

// Reads n bytes at `offset`; none when the file is shorter.
std::optional<std::string> read_at(sys::File& f, uint64_t offset, size_t n);

uint16_t le16(const unsigned char* p);
uint32_t le32(const unsigned char* p);
uint64_t le64(const unsigned char* p);

// True when the reader's error is about encryption or a password.
bool is_encryption_error(std::string_view text);

}  // namespace orv::vfs::detail
