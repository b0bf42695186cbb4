// libarchive, loaded at its first use rather than at every start (the first
// window reads no archive). A file that calls it includes this header and
// calls its functions by their own names: inside namespace orv those names
// are the objects below, which bind the library's function at the first
// call. The program is linked without the library, so a call that misses
// this header fails the link.
#pragma once
#include <archive.h>
#include <archive_entry.h>

#include <optional>
#include <string>

#include "sys/shared_library.h"

#define ORV_LIBARCHIVE_FUNCTIONS(X)                                                                           \
  X(archive_errno) X(archive_error_string) X(archive_read_new) X(archive_read_free)                           \
  X(archive_read_support_format_zip_seekable) X(archive_read_support_format_7zip)                             \
  X(archive_read_support_format_tar) X(archive_read_support_format_raw) X(archive_read_support_format_rar)     \
  X(archive_read_support_format_rar5) X(archive_read_support_filter_gzip) X(archive_read_support_filter_bzip2) \
  X(archive_read_add_passphrase) X(archive_read_open) X(archive_read_open_fd) X(archive_read_next_header)      \
  X(archive_read_header_position) X(archive_read_data) X(archive_read_data_block) X(archive_read_data_skip)    \
  X(archive_write_new) X(archive_write_free) X(archive_write_set_format_zip) X(archive_write_set_format_gnutar) \
  X(archive_write_add_filter_gzip) X(archive_write_add_filter_bzip2) X(archive_write_set_option)               \
  X(archive_write_set_passphrase) X(archive_write_set_bytes_in_last_block) X(archive_write_open_fd)            \
  X(archive_write_header) X(archive_write_data) X(archive_write_close) X(archive_entry_new)                    \
  X(archive_entry_free) X(archive_entry_pathname) X(archive_entry_pathname_utf8) X(archive_entry_filetype)     \
  X(archive_entry_size) X(archive_entry_size_is_set) X(archive_entry_mtime) X(archive_entry_mtime_nsec)        \
  X(archive_entry_mtime_is_set) X(archive_entry_hardlink) X(archive_entry_is_encrypted)                        \
  X(archive_entry_is_data_encrypted) X(archive_entry_set_pathname) X(archive_entry_set_mtime)                  \
  X(archive_entry_set_filetype) X(archive_entry_set_perm) X(archive_entry_set_size)        \
  X(archive_entry_mode) X(archive_entry_symlink) X(archive_entry_set_symlink)

namespace orv::sys {

// The one function of a format and its values, of its type without the
// format's checking attribute (which a template argument can't carry).
using ArchiveSetError = void (*)(archive*, int, const char*, ...);

struct LibArchive {
  ORV_LIBARCHIVE_FUNCTIONS(ORV_LIBRARY_MEMBER)
  ArchiveSetError archive_set_error = nullptr;
  std::string failure;  // why it couldn't be loaded
};

// The library's functions, loaded at the first call; null when it can't be
// loaded, with the reason in `failure`.
const LibArchive& libarchive();

// What an archive operation reports when the library can't be loaded: the
// system's "module not found" with the loader's reason. None when it is
// loaded. Every operation asks before it makes a reader or a writer.
std::optional<std::string> libarchive_missing();

}  // namespace orv::sys

namespace orv {

#define ORV_LATE_ARCHIVE(name) \
  inline constexpr sys::LateFunction<&sys::libarchive, &sys::LibArchive::name, decltype(&::name)> name{};
ORV_LIBARCHIVE_FUNCTIONS(ORV_LATE_ARCHIVE)
#undef ORV_LATE_ARCHIVE
inline constexpr sys::LateFunction<&sys::libarchive, &sys::LibArchive::archive_set_error, sys::ArchiveSetError>
    archive_set_error{};

}  // namespace orv
