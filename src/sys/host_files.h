// File steps on host paths, for the program's own files beside the store
// (backups, a staged restore, the instance lock): no Windows path mapping
// above them. Renames and removals ask the fault-injection layer first, with
// the item's Windows form, so tests can fail one half-way.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sys/error.h"
#include "sys/fs_file.h"

namespace orv::sys {

// Whether anything (a link too) is at the host path.
bool host_item_exists(const std::string& host_path);
// Whether the path leads to an item, links followed (a dangling link doesn't).
bool host_path_resolves(const std::string& host_path);
// Whether the path leads to a folder, links followed.
bool is_host_folder(const std::string& host_path);
// Whether the path itself, not a link's target, is a folder.
bool is_host_folder_itself(const std::string& host_path);
// The device and inode of the item the path leads to (links followed).
struct HostIdentity {
  uint64_t device = 0, inode = 0;
  bool operator==(const HostIdentity&) const = default;
};
std::optional<HostIdentity> host_identity(const std::string& host_path);
// Whether the file system that holds the item takes no writes now (mounted
// read-only, or turned read-only after an error of its own, which a nameless
// file made in the item's folder finds); false when unknown.
bool host_volume_read_only(const std::string& host_path);
// The path with its links, "." and ".." resolved: the item's own path when it
// resolves; else its folder's resolved and its last name (a dangling link's
// target followed, a few links deep); as it is when even its folder doesn't.
std::string resolved_host_path(const std::string& host_path);
// The size of the item the path leads to.
std::optional<uint64_t> host_file_size(const std::string& host_path);

// The modification time (whole seconds since 1970 UTC) and size of a regular
// file the path leads to; none for anything else or when it can't be read.
struct HostFileFacts {
  int64_t modified_s = 0;
  uint64_t size = 0;
};
std::optional<HostFileFacts> regular_host_file_facts(const std::string& host_path);
// The names in a host folder (no "." or ".."), in the order the folder gives
// them; empty when it can't be read.
std::vector<std::string> host_folder_names(const std::string& host_folder);

// rename(2), replacing the target ("rename" fault with the source's Windows form).
Status rename_host_replacing(const std::string& from, const std::string& to);
// rename(2) that never replaces: a taken target fails ("rename" fault).
Status rename_host_not_replacing(const std::string& from, const std::string& to);
// Removes a file; a missing file is no failure ("delete" fault).
Status remove_host_if_present(const std::string& host_path);
// Flushes a file, or the folder that holds a path, to disk.
Status sync_host_file(const std::string& host_path);
Status sync_host_parent_folder(const std::string& host_path);
// Starts writing the file's changed pages to the disk without waiting, so
// that a later sync_host_file of a file written long has less left to do.
void start_host_file_writeback(const std::string& host_path);
// Creates a new empty file (never over an existing item) and flushes it with its folder.
Status create_host_marker(const std::string& host_path);
// A new private file (mode 0600) for writing, never over an existing item
// nor through a link: ERROR_ALREADY_EXISTS when the name is taken ("create"
// fault).
Result<File> create_host_private_file(const std::string& host_path);
// An existing regular file opened to write at its end, not through a link
// ("open" fault); anything else than a file is ERROR_ACCESS_DENIED.
Result<File> open_host_file_appending(const std::string& host_path);
// An existing file opened for reading ("open" fault).
Result<File> open_host_file_reading(const std::string& host_path);
// A file opened for reading without waiting on it, as open_file opens one:
// anything that is no file (a folder, a pipe, a device) is
// ERROR_ACCESS_DENIED ("open" fault).
Result<File> open_regular_host_file(const std::string& host_path);
// What the item at a host path is, links followed; none when there is none
// or it can't be read.
enum class HostItemType : uint8_t { File, Folder, CharacterDevice, BlockDevice, Pipe, Socket, Other };
std::optional<HostItemType> host_item_type(const std::string& host_path);
// Creates the file, or empties the one there (links followed), and writes
// `bytes` into it ("create" fault). A relative path is taken from the
// current folder.
Status write_host_file(const std::string& host_path, std::string_view bytes);
// Adds `bytes` at the end of the file, made when missing (links followed),
// in one write ("open" fault).
Status append_to_host_file(const std::string& host_path, std::string_view bytes);
// The permission bits (07777) of the item the path leads to.
Result<uint32_t> host_permission_bits(const std::string& host_path);
// chmod(2): gives the item the path leads to these permission bits.
Status set_host_permission_bits(const std::string& host_path, uint32_t bits);
// Whether the path itself, not a link's target, is a regular file.
bool is_regular_host_file_itself(const std::string& host_path);
// Makes one folder with these permission bits (less the umask); an item
// already there is no failure.
Status make_host_folder(const std::string& host_path, uint32_t bits);
// Gives a file the mode a new file gets from the process's umask.
void give_host_file_default_mode(const std::string& host_path);
// Creates every missing folder above the path (failures are left to the next step).
void create_host_parent_folders(const std::string& host_path);
// The host's folder for temporary files: $TMPDIR when it is an absolute
// path, else /tmp.
std::string host_temp_folder();
// The Windows form of a host path for messages and fault rules (the host path when it has none).
std::string windows_form(const std::string& host_path);

// An advisory lock on a file (made when missing), shared between processes;
// released when dropped.
class FileLock {
 public:
  static Result<FileLock> open(const std::string& host_path);
  FileLock() = default;
  FileLock(FileLock&& o) noexcept;
  FileLock& operator=(FileLock&& o) noexcept;
  ~FileLock();

  bool is_open() const { return fd_ >= 0; }
  // The exclusive lock if no one holds any: true when taken (never waits).
  Result<bool> try_exclusive();
  // A shared lock, waiting at most `wait_ms` for an exclusive holder to go
  // (ERROR_LOCK_VIOLATION past that, with the lock file's path as context).
  Status share(int wait_ms);
  void unlock();
  void close();

 private:
  explicit FileLock(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  int fd_ = -1;
  std::string path_;
};

}  // namespace orv::sys
