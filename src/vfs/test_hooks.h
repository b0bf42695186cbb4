// What the tests of vfs and of the libraries above call that the program
// itself never does: the one surface of the library that tests alone use
// (scripts/unused-functions takes what is declared here for test hooks). It
// includes nothing of the library, so that any of its files may include it.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "sys/expected.h"

namespace orv::vfs {

class ExtractWriter;
using ReadBlock = std::function<sys::Expected<std::string_view, std::string>()>;

// Writes one extracted file as a new file at `target` as every extraction
// does (an existing item is never replaced; the name shows once the data is
// whole) and gives it the time `modified` and the permission bits of the
// stored `mode` (none: the usual ones); with a writer, its data is written on
// the writer's thread.
sys::Expected<void, std::string> write_extracted_file(const ReadBlock& read, std::string_view target,
                                                      int64_t modified, ExtractWriter* writer = nullptr,
                                                      uint32_t mode = 0);
// Sets the last-write time (0 leaves the file as it is, a negative time
// counts as 1970-01-01); failures are ignored.
void set_modified_time(std::string_view path, int64_t modified);
// Called by the duplicate finder's reads after each read of a file, with
// its path and the bytes read of it so far (none: no hook).
using DupeReadHook = std::function<void(std::string_view path, uint64_t read)>;
void set_dupe_read_hook(DupeReadHook hook);

}  // namespace orv::vfs
