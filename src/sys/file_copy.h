// Copying and renaming one file: its data with progress (CopyFileEx), its
// streams, attributes, permission bits and modification time, and renames
// on one volume (MoveFileEx).
#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

#include "sys/error.h"
#include "sys/fs_file.h"

namespace orv::sys {

// Told the bytes of the file copied so far; false stops the copy.
using CopyProgressFn = std::function<bool(uint64_t copied)>;

struct CopyFileFlags {
  bool fail_if_exists = true;  // COPY_FILE_FAIL_IF_EXISTS
  bool flush = false;          // flush the copy to disk before it takes its name
};

// CopyFileEx: the file's data (a clone of its extents where the file system
// offers that, else an in-kernel copy in large steps), its alternate streams,
// its stored attributes, its permission bits and its modification time.
// The copy is written where no one sees it (a file without a name in the
// target's folder, or a temporary sibling where the file system has no such
// files) and takes the target's name only when complete: with
// fail_if_exists never over anything there (ERROR_FILE_EXISTS when anything
// is, a link too), otherwise over the target. So a file under the target's
// name is always whole, even when the process ends midway. A stop (the
// progress function answered false) fails with ERROR_OPERATION_ABORTED and,
// like every failure, leaves no partial file and an existing target
// untouched ("copy_file" fault with the source).
// A FIFO, socket or device is made at the target as what it is (mknod),
// with its permission bits and times, and never opened; where it can't be
// made, that is the failure.
Status copy_file(std::string_view source, std::string_view target, const CopyFileFlags& flags,
                 const CopyProgressFn& progress);

// Whether the item (its link never followed) is a FIFO, socket or device.
bool is_special_file(std::string_view path);

class OpenFolder;

// A new file written where no one sees it (as copy_file's copy) and named
// only by publish(): a file under the name is always whole, even when the
// writing fails or the process ends midway. Dropped unpublished, it leaves
// nothing behind.
class UnseenFile {
 public:
  UnseenFile() = default;
  UnseenFile(UnseenFile&& o) noexcept;
  UnseenFile& operator=(UnseenFile&&) = delete;
  ~UnseenFile();

  File& file() { return file_; }
  // Closes the file and gives it its name, never over an existing item
  // (ERROR_FILE_EXISTS then, a link too); on any failure nothing is left.
  Status publish();

 private:
  friend Result<UnseenFile> create_unseen_file(std::string_view windows_path, uint32_t bits);
  friend Result<UnseenFile> create_unseen_file_in(const OpenFolder& folder, std::string_view name,
                                                  std::string_view shown, uint32_t bits);
  File file_;
  int dir_ = -1;        // the open folder it is made in; -1: target_ is a whole host path
  std::string shown_;   // the Windows path, for errors
  std::string target_;  // the host path it will take (its name in dir_)
  std::string temp_;    // its temporary sibling; empty for a file without a name
  bool published_ = false;
};

// Writes to disk everything written so far on the file system that holds
// the open folder (its data and names, as a sync of that file system gives
// them) and waits until it is there. It fails when writing out any of it
// failed since the folder was opened; each such failure is told once
// ("flush" fault with `shown`, the folder's Windows path). The folder is
// one open_folder_to_flush gave.
Status flush_volume_of(const OpenFolder& folder, std::string_view shown);
// The folder at the path held open for flush_volume_of: the failures it
// tells are those after this ("open" fault).
Result<OpenFolder> open_folder_to_flush(std::string_view windows_path);

// Starts an UnseenFile for `windows_path` in its existing folder, made with
// the permission bits `bits` (0777) less the umask. An item already at the
// name fails here with ERROR_FILE_EXISTS, so no data is written in vain
// ("create" fault).
Result<UnseenFile> create_unseen_file(std::string_view windows_path, uint32_t bits = 0666);

// The process's umask, read once from its status: setting it to read it
// would change it for every thread in that instant.
uint32_t process_umask();

// MoveFileEx without copying: renames the item (a file, link or folder) on
// its volume. Without replace_existing an existing target fails with
// ERROR_ALREADY_EXISTS (no-replace rename); with it a file or link at the
// target is replaced. Another volume fails with ERROR_NOT_SAME_DEVICE
// ("rename" fault with the source).
Status move_file(std::string_view from, std::string_view to, bool replace_existing);

}  // namespace orv::sys
