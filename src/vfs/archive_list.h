// The table of contents of an archive, and one folder inside an archive
// listed like a real folder.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/entry.h"
#include "sys/expected.h"
#include "vfs/listing.h"
#include "vfs/unrar.h"

namespace orv::vfs {

struct ArchiveEntry {
  std::optional<size_t> index;  // position among a zip's entries; none otherwise
  std::string path;             // relative, components joined with "\"
  uint64_t size = 0;            // 0 for folders and links
  int64_t modified = 0;         // ms since 1970 UTC; 0 when unknown
  uint32_t mode = 0;            // the stored Unix type and permission bits; 0 when the archive stores none
  bool is_dir = false;
  bool encrypted = false;
  bool stored_again = false;    // a file whose name an earlier entry had too (this one counts)
  uint32_t earlier = 0;         // files and links of this exact path before this entry (the last counts)
  bool is_link = false;         // a symbolic link to `link_target`
  std::string link_target;      // a link's target as stored (the host's bytes); may be unknown (empty) until read

  bool operator==(const ArchiveEntry&) const = default;
};

// The path of a stored name below a destination, or none when the name is
// unsafe: "/" and "\" both separate components; empty and "." components are
// dropped; "..", a NUL or a reserved device name (CON, NUL, COM1, ...) refuse it.
// Every other component is kept exactly: its bytes (read back through
// sys::archive_name_to_host) become the name a Windows path carries, so ":"
// or "?" extract under their own names here.
std::optional<std::string> safe_entry_path(std::string_view stored_name);

// A DOS date and time in local time, as ms since 1970 UTC (0 when invalid).
int64_t local_time_to_ms(uint16_t dos_date, uint16_t dos_time);

// Every item of the archive, folders it only implies filled in, sorted by
// the lower-cased path (compare_entry_paths). Names that differ only in
// letter case are items of their own; of the entries of one exact path the
// last counts.
sys::Expected<std::vector<ArchiveEntry>, ArchiveError> list_archive(std::string_view archive);

// The listed entry a path inside the archive names (leading backslashes and
// "/" separators allowed): the one of exactly that path, else the first
// whose path differs from it only in the case of the letters A to Z; none
// when there is none.
const ArchiveEntry* find_listed_entry(const std::vector<ArchiveEntry>& list, std::string_view path);

// Whether the entry path `path` is `chosen` or lies inside it.
bool lies_in(std::string_view path, std::string_view chosen);

// The entries a selection takes: each selected path's listed entry (as
// find_listed_entry finds it) and everything inside it; every entry when
// the selection is empty.
std::vector<const ArchiveEntry*> selected_entries(const std::vector<ArchiveEntry>& list,
                                                  const std::vector<std::string>& selection);

// The direct children of one folder inside the archive ("" for the top level).
sys::Expected<std::vector<core::Entry>, ListError> archive_folder_entries(std::string_view archive,
                                                                           std::string_view folder);

// True when extracting the selection (everything when empty) needs a
// password that isn't remembered.
bool archive_needs_password(std::string_view archive, const std::vector<std::string>& selection);

// The message of a 7z reader error, and of an UnRAR error at a step.
std::string seven_z_error_text(std::string_view reader_text);
std::string rar_error_text(int code, unrar::Step step);

}  // namespace orv::vfs
