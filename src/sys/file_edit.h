// Changing the bytes of a file of an open folder: the file is reached by its
// name there, never through a link, and changed through a copy made where no
// one sees it, which takes the file's name in that folder only when whole.
// So a change never lands outside the folder, even where another process
// puts a link in its place meanwhile, and the file under the name is always
// whole, even when the process ends midway.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "sys/error.h"
#include "sys/file_copy.h"
#include "sys/fs_file.h"

namespace orv::sys {

struct ItemIn;

class FileEdit {
 public:
  FileEdit() = default;
  FileEdit(FileEdit&& o) noexcept;
  FileEdit& operator=(FileEdit&&) = delete;
  ~FileEdit();

  // What the change is written to: at the first call, a copy of the file
  // (its data, streams, stored attributes and permission bits) where no one
  // sees it, open for reading and writing from its start; the file itself
  // where no copy can stand in for it (it has other hard links, or an owner
  // a copy can't be given) ("create" fault with its path). `progress` is
  // told 0 as the copy begins, then the bytes copied after each step
  // ("copy_step" fault with its path between them); its false stops the
  // copy (ERROR_OPERATION_ABORTED), which then leaves nothing behind.
  Result<File*> target(const CopyProgressFn& progress = {});
  // The file's size as it was opened.
  uint64_t size() const { return stamp_.size; }
  // Gives the changed copy the file's name in its folder, over the file,
  // once the item under the name is checked to be still the file reached
  // and unchanged since (ERROR_SOURCE_CHANGED otherwise); a change in place
  // is only written out ("rename" fault with its path). Dropped without
  // this, the copy leaves nothing behind.
  Status commit();

 private:
  friend Result<FileEdit> begin_file_edit_in(const ItemIn& item);

  File original_, copy_;
  int dir_ = -1;       // the folder's descriptor, held open by the caller
  std::string name_;   // the file's host name in it
  std::string shown_;  // its Windows path, for errors
  std::string temp_;   // the copy's temporary sibling; empty for a copy without a name
  FileStamp stamp_;
  uint64_t device_ = 0, inode_ = 0, blocks_ = 0, links_ = 0;
  uint32_t mode_ = 0, owner_ = 0, group_ = 0;
  bool in_place_ = false, done_ = false;
};

// The file `item`, opened for a change of its bytes: a regular file the
// process may write, neither created, truncated nor waited on; a link is
// ERROR_CANT_RESOLVE_FILENAME, anything else that is no file
// ERROR_ACCESS_DENIED ("open" fault with its path).
Result<FileEdit> begin_file_edit_in(const ItemIn& item);

// The file `item` opened for reading by its name in its folder, never
// through a link, nor waited on: a link is ERROR_CANT_RESOLVE_FILENAME,
// anything else that is no file ERROR_ACCESS_DENIED ("open" fault with its
// path).
Result<File> open_file_in(const ItemIn& item);

}  // namespace orv::sys
