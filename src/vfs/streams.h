// The byte ends a file's contents pass through between places: where a
// read hands its bytes (a sink), where a write takes them from (a source),
// a file opened for writing that takes its name only once complete, and the
// progress a transfer reports. Failures are texts.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "sys/expected.h"

namespace orv::vfs {

// Where a read's bytes go.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual sys::Expected<void, std::string> write(std::span<const char> bytes) = 0;
  virtual sys::Expected<void, std::string> flush() = 0;
};

// Where a write's bytes come from; 0 bytes read is the end.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual sys::Expected<size_t, std::string> read(std::span<char> buffer) = 0;
};

// What a transfer keeps of a file besides its bytes, as far as the place it
// comes from knows it.
struct FileStamp {
  int64_t modified = 0;          // ms since 1970 UTC; 0: not known
  int64_t accessed = 0;          // ms since 1970 UTC; 0: not known (the modified time stands in)
  std::optional<uint32_t> mode;  // permission bits (0777)
  bool operator==(const FileStamp&) const = default;
};

// A file opened for writing: nothing is there under its name until commit()
// (a continued file aside, which is written where it is); dropped without
// commit(), what it wrote goes.
class FileWriter : public ByteSink {
 public:
  virtual sys::Expected<void, std::string> commit() = 0;
  // The modification time and permission bits the stamp knows, given to the
  // file at commit() (a writer that can't give them leaves them as they come).
  virtual void keep(const FileStamp&) {}
};

// Called after each piece with the bytes moved so far by this call; false
// stops the transfer as cancelled.
using Progress = std::function<bool(uint64_t)>;

}  // namespace orv::vfs
