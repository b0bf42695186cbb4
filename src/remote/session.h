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
};

using SessionPtr = std::unique_ptr<RemoteSession>;

}  // namespace orv::remote
