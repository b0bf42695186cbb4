// One signed-in connection to one server account, and the byte ends that
// transfers read from and write to.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "remote/error.h"
#include "sys/expected.h"
#include "vfs/streams.h"

namespace orv::remote {

struct RemoteEntry {
  std::string name;
  uint64_t size = 0;
  int64_t modified = 0;  // ms since 1970 UTC; 0 when unknown
  bool is_dir = false;   // for a link: its target is a folder
  bool is_link = false;

  bool operator==(const RemoteEntry&) const = default;
};

// Where a download's bytes go, and where an upload's come from.
using vfs::ByteSink;
using vfs::ByteSource;

// A file's times and permission bits, which a transfer keeps.
using vfs::FileStamp;

// What a server couldn't give a file of the stamp it was to keep.
struct Restamped {
  bool time_lost = false;  // the modification time (also when the stamp didn't know it)
  bool mode_lost = false;  // the permission bits the stamp knew, on a server that keeps them
};

// Takes a folder's entries part by part while its listing is read.
class EntryStream {
 public:
  virtual ~EntryStream() = default;
  // A new try of the listing begins: the entries taken so far are dropped.
  virtual void restart() = 0;
  // Takes the entries of `part`, which is left empty (its room may be kept for the next part).
  virtual void take(std::vector<RemoteEntry>& part) = 0;
};

// Called after each piece with the bytes moved so far by this call; false stops
// the transfer with Other("Cancelled").
using vfs::Progress;

// Size of one transfer piece.
inline constexpr size_t kTransferPiece = 262144;

class RemoteSession {
 public:
  virtual ~RemoteSession() = default;
  virtual RemoteResult<std::vector<RemoteEntry>> list(const std::string& path) = 0;
  // The folder's entries handed to `stream` as they are read (all at once
  // unless the session reads them in parts); their count.
  virtual RemoteResult<size_t> list_into(const std::string& path, EntryStream& stream) {
    auto entries = list(path);
    if (!entries) return std::unexpected(entries.error());
    const size_t count = entries->size();
    stream.take(*entries);
    return count;
  }
  virtual RemoteResult<std::optional<RemoteEntry>> stat(const std::string& path) = 0;
  virtual RemoteResult<uint64_t> read(const std::string& path, uint64_t offset, ByteSink& sink,
                                      const Progress& progress) = 0;
  virtual RemoteResult<uint64_t> write(const std::string& path, uint64_t offset, ByteSource& source,
                                       const Progress& progress) = 0;
  virtual RemoteStatus mkdir(const std::string& path) = 0;
  virtual RemoteStatus remove(const std::string& path) = 0;
  virtual RemoteStatus rmdir(const std::string& path) = 0;
  virtual RemoteStatus rename(const std::string& from, const std::string& to) = 0;
  virtual bool alive() = 0;

  // The file's times and permission bits, as far as the server gives them.
  virtual RemoteResult<FileStamp> stamp(const std::string& path) {
    auto entry = stat(path);
    if (!entry) return std::unexpected(entry.error());
    if (!*entry) return remote_fail(err::NotFound{});
    return FileStamp{.modified = (*entry)->modified};
  }
  // A new file (or one emptied) written whole from the source, made with
  // these permission bits where the server takes them as it makes it.
  virtual RemoteResult<uint64_t> write_new(const std::string& path, std::optional<uint32_t> mode,
                                           ByteSource& source, const Progress& progress) {
    (void)mode;
    return write(path, 0, source, progress);
  }
  // Gives the file the times and bits the stamp knows where the server can.
  virtual Restamped restamp(const std::string& path, const FileStamp& stamp) {
    (void)path;
    (void)stamp;
    return {.time_lost = true};
  }
  // The item under the name `to`. With `replace`, a file of that name is
  // replaced in one step where the server can (where it can't, the rename
  // fails and that file stays); without it, a file of that name fails it.
  virtual RemoteStatus rename_into(const std::string& from, const std::string& to, bool replace) {
    (void)replace;
    return rename(from, to);
  }
};

using SessionPtr = std::unique_ptr<RemoteSession>;

}  // namespace orv::remote
