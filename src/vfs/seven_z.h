// 7z archives: writing them (LZMA2 or stored data, with or without AES-256
// and encrypted names), and reading those with AES-256 encryption, which the
// general archive reader can't handle (AES over LZMA, LZMA2 or stored data, with either x86 filter).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "sys/expected.h"
#include "sys/fs_file.h"

namespace orv::vfs::sevenz {

// Method id of AES-256 with SHA-256 key derivation.
inline constexpr uint8_t kAesId[4] = {0x06, 0xF1, 0x07, 0x01};

struct SourceItem {
  std::string source;  // Windows path of the data (files only)
  std::string name;    // stored name, "/" between folders
  bool is_dir = false;
  uint64_t size = 0;
  int64_t modified = 0;  // ms since 1970; 0 when unknown
  uint32_t mode = 0;     // permission bits (0777); 0: 0755 for folders, 0644 for files
  bool is_link = false;  // a symbolic link: `link_target` is its data, as other tools store one
  std::string link_target;
};

// Called before each file's data is read; false stops with "Cancelled".
using BeforeFile = std::function<bool(const SourceItem&)>;

// Writes a whole archive into `out`: the files' data in one solid block,
// stored (level 0) or LZMA2 (levels 1 fast, 2 normal, 3 best) encoded in
// independent pieces on several threads. With a password, the data and the
// names are encrypted. Failures are texts ("Cancelled" when `before_file`
// says stop).
sys::Expected<void, std::string> write_archive(sys::File& out, const std::vector<SourceItem>& items, int level,
                                               const std::string& password, const BeforeFile& before_file);

struct FileEntry {
  std::string name;
  bool is_dir = false;
  bool has_stream = false;
  uint64_t size = 0;
  int64_t modified = 0;    // ms since 1970, 0 when none
  uint32_t attributes = 0;  // Windows attributes, with the Unix mode in the high half where bit 15 is set
};

// The Unix type and permission bits a file's attributes carry; 0 when they
// carry none.
uint32_t unix_mode(const FileEntry& f);

// The archive's files and whether any block is encrypted. Errors are texts
// that say "password" when a password is missing or wrong.
struct Listing {
  std::vector<FileEntry> files;
  bool encrypted = false;
};
sys::Expected<Listing, std::string> read_listing(sys::File& file, const std::string& password);

// One pass over every file with data, in the archive's order. `each` gets the
// file and a reader of its data (blocks; empty at the end); it answers
// whether to go on. Data it doesn't read is decoded and passed over.
using BlockReader = std::function<sys::Expected<std::string_view, std::string>()>;
sys::Expected<void, std::string> read_files(sys::File& file, const std::string& password,
                                            const std::function<bool(const FileEntry&, const BlockReader&)>& each);

}  // namespace orv::vfs::sevenz
