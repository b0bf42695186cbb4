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
class OpenFolder;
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
  uint64_t extracted = 0;  // files and links written
  uint64_t skipped = 0;    // items whose name was taken, left out by the answer
  uint64_t replaced = 0;   // items written in place of what had their name
  bool stopped = false;
};

// Called with a file's (or link's) name and size before it is read; false stops.
using OnFile = std::function<bool(std::string_view name, uint64_t size)>;

// An item whose name is taken where it goes: by an item written before it
// under a name the destination doesn't tell apart from its own (a file
// system that folds letter case), or by a folder of the same name.
struct ExtractClash {
  std::string entry;   // the item's path inside the archive
  std::string target;  // where it was to go
  uint64_t size = 0;
  int64_t modified = 0;
  // The folder it was to go into, held open and just checked to stand where
  // it was entered: what is at the target is reached by its name there
  // (never through a link put in a folder's place), for as long as the
  // callback runs.
  const sys::OpenFolder* in = nullptr;
};

// What becomes of such an item.
struct ClashAnswer {
  enum Kind : uint8_t { Replace, WriteElsewhere, Skip, Stop } kind = Skip;
  std::string path;  // WriteElsewhere: where it goes instead
};
using OnClash = std::function<ClashAnswer(const ExtractClash&)>;

// The text of an item whose name was taken, where no one was asked.
inline constexpr std::string_view kNameTakenText = "an item of this name is already there";

// The files (links among them) and their bytes that extracting the
// selection (everything when empty) writes.
struct SelectionTotals {
  uint64_t files = 0;
  uint64_t bytes = 0;
};
struct ArchiveEntry;
SelectionTotals selection_totals(const std::vector<ArchiveEntry>& list, const std::vector<std::string>& selection);

// A source of a file's data in blocks; an empty block ends it. Errors carry
// the reader's text.
using ReadBlock = std::function<sys::Expected<std::string_view, std::string>()>;

// Every item comes out under its own name, letter case kept; files and
// folders first, each with its stored mode (never the set-user-id,
// set-group-id or sticky bits; the usual bits where none is stored), then
// the symbolic links, never anything through a link; each folder takes its
// stored mode and time once its contents are in. An item whose name is
// taken goes to `on_clash` (without one it fails with kNameTakenText).
sys::Expected<ExtractResult, ArchiveError> extract_archive_items(std::string_view archive,
                                                                 const std::vector<std::string>& selection,
                                                                 std::string_view destination,
                                                                 const OnFile& on_file,
                                                                 const OnClash& on_clash = {});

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

// The failure text of a file that couldn't be written to its destination
// (a full disk), told apart from a damaged archive.
std::string destination_failure_text(std::string_view os_text);

void add_outcome(ExtractResult& result, std::string_view path, const sys::Expected<void, std::string>& outcome);

}  // namespace orv::vfs
