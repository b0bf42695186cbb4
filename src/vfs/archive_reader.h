// Reading archives through libarchive, opened over files of the platform layer.
#pragma once
#include <locale.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>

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

// True when the reader's error is about encryption or a password.
bool is_encryption_error(std::string_view text);

}  // namespace orv::vfs::detail
