// File and folder operations by Windows path: open, create (with or without
// replacing), read, write, folders, removal and the last-write time.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "sys/error.h"

namespace orv::sys {

enum class CreateMode {
  OpenExisting,  // read an existing file
  CreateNew,     // a new file only: an existing item (a link too) fails with ERROR_FILE_EXISTS
  CreateAlways,  // create, or truncate an existing file
};

// What tells whether a file changed while it was read: its size and its
// modification and change times (the change time moves with any write, a
// truncation and a modification time set back alike).
struct FileStamp {
  uint64_t size = 0;
  int64_t modified_ns = 0;
  int64_t changed_ns = 0;
  bool operator==(const FileStamp&) const = default;
};

// An open file; closed when dropped.
class File {
 public:
  File() = default;
  explicit File(int fd) : fd_(fd) {}
  File(File&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
  File& operator=(File&& o) noexcept;
  ~File();

  bool is_open() const { return fd_ >= 0; }
  int native_handle() const { return fd_; }
  // Gives up ownership of the descriptor.
  int release() { int fd = fd_; fd_ = -1; return fd; }

  Result<size_t> read(void* buf, size_t n);           // 0 at the end
  Status write_all(const void* buf, size_t n);
  Result<uint64_t> seek(int64_t offset, int whence);  // SEEK_SET, SEEK_CUR, SEEK_END
  Result<uint64_t> size() const;
  Result<FileStamp> stamp() const;
  // ERROR_SOURCE_CHANGED (with `context`) when the file is no longer as
  // `before` found it: what was read of it may be of neither version.
  Status check_unchanged(const FileStamp& before, const std::string& context) const;
  // Whether it is a regular file (not a folder, device or pipe).
  Result<bool> is_regular() const;
  Status truncate(uint64_t size);
  // Leaves it readable and writable by its owner only.
  Status restrict_to_owner();
  // Gives it these permission bits (0777; the set-user-id, set-group-id
  // and sticky bits are never given).
  Status set_permission_bits(uint32_t bits);
  // Sets only its last-write time (ms since 1970 UTC).
  Status set_last_write_time(int64_t modified_ms);
  // Flushes its contents to disk.
  Status sync();
  Status close();

 private:
  int fd_ = -1;
};

// Opens a file for reading ("open" fault).
Result<File> open_file(std::string_view windows_path);
// The whole text of a file the user chose to read (a backup, a theme, a
// list), opened without waiting on it: anything that is no file (a FIFO, a
// device, a folder) is ERROR_ACCESS_DENIED, one of more than `max_bytes`
// ERROR_FILE_TOO_LARGE ("open" fault).
Result<std::string> read_chosen_file(std::string_view windows_path, size_t max_bytes);
// The same check for a file another library reads by its host path.
Status check_chosen_host_file(const std::string& host_path, uint64_t max_bytes);
// Creates a file for writing ("create" fault). CreateNew never follows a link
// at the name.
Result<File> create_file(std::string_view windows_path, CreateMode mode);

// CreateDirectory: the parent must exist; an existing item fails with
// ERROR_ALREADY_EXISTS ("mkdir" fault).
Status create_directory(std::string_view windows_path);
// The folder and every missing parent; an existing folder is fine ("mkdir" fault).
Status create_directories(std::string_view windows_path);
// RemoveDirectory: an empty folder, or a link that carries the folder
// attribute (only the link goes) ("rmdir" fault).
Status remove_directory(std::string_view windows_path);
// DeleteFile: a file or a link, never a folder ("delete" fault).
Status delete_file(std::string_view windows_path);

// Sets only the last-write time (ms since 1970 UTC) ("touch" fault).
Status set_file_time(std::string_view windows_path, int64_t modified_ms);

// GetFinalPathNameByHandle: the path with every link on the way resolved
// ("stat" fault).
Result<std::string> final_path(std::string_view path);

// FlushFileBuffers.
Status flush_file(File& file);
// SetFileInformationByHandle(FileEndOfFileInfo).
Status set_end_of_file(File& file, uint64_t size);

}  // namespace orv::sys
