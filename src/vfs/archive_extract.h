// Extracting chosen items of an archive, or all of them, into a folder under
// fresh names, with a callback before each file.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sys/expected.h"
#include "vfs/archive_kind.h"

namespace orv::sys {
class File;
}

namespace orv::vfs {

struct ExtractFailure {
  std::string path;
  std::string message;

  bool operator==(const ExtractFailure&) const = default;
};

struct ExtractResult {
  std::vector<std::string> top_targets;
  std::vector<ExtractFailure> failures;
  uint64_t extracted = 0;
  bool stopped = false;
};

// Called with a file's name and size before the file is read; false stops.
using OnFile = std::function<bool(std::string_view name, uint64_t size)>;

// A source of a file's data in blocks; an empty block ends it. Errors carry
// the reader's text.
using ReadBlock = std::function<sys::Expected<std::string_view, std::string>()>;

sys::Expected<ExtractResult, ArchiveError> extract_archive_items(std::string_view archive,
                                                                 const std::vector<std::string>& selection,
                                                                 std::string_view destination,
                                                                 const OnFile& on_file);

// Writes the data of large files on a thread of its own while the caller
// decompresses the next blocks, through a small ring of large buffers, so an
// extraction takes about the longer of the two and not their sum. One lives
// for a whole extraction (its buffers are made once); it serves one file at
// a time.
class ExtractWriter {
 public:
  ExtractWriter();
  ~ExtractWriter();
  ExtractWriter(const ExtractWriter&) = delete;
  ExtractWriter& operator=(const ExtractWriter&) = delete;

  // Starts a file: the blocks that follow go to `file` from its current
  // position; the caller leaves the file alone until `finish`. With
  // `checksum`, the thread also takes the CRC-32 of what it writes.
  void begin(sys::File& file, bool checksum = false);
  // Copies data in; false once a write failed.
  bool put(std::string_view data);
  // The free part of the buffer being filled, to decode into, and the
  // bytes of it just filled; false once a write failed.
  std::span<char> space();
  bool commit(size_t n);
  // The CRC-32 of what was written, after `finish`.
  uint32_t checksum() const;
  // Waits until everything given is written (or, after `abandon`, dropped);
  // gives the text of the first failed write, empty when none failed.
  std::string finish();
  // Drops what isn't written yet: the file is going away.
  void abandon();

 private:
  struct State;
  std::unique_ptr<State> s_;
};

// Writes one extracted file as a new file at `target` (an existing item is
// never replaced) and gives it the time `modified`; with a writer, its data
// is written on the writer's thread.
sys::Expected<void, std::string> write_extracted_file(const ReadBlock& read, std::string_view target,
                                                      int64_t modified, ExtractWriter* writer = nullptr);

// The failure text of a file that couldn't be written to its destination
// (a full disk), told apart from a damaged archive.
std::string destination_failure_text(std::string_view os_text);

// Sets the last-write time (0 leaves the file as it is, a negative time
// counts as 1970-01-01); failures are ignored.
void set_modified_time(std::string_view path, int64_t modified);

void add_outcome(ExtractResult& result, std::string_view path, const sys::Expected<void, std::string>& outcome);

}  // namespace orv::vfs
