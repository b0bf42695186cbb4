// Folder walks that change or delete: each folder is held open and its items
// are reached by name from there, so nothing inside the tree is reached
// through a link, even one that another process puts in place of a folder
// while the walk runs. Links on the way to the top item are followed as in
// any path.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sys/entry_kinds.h"
#include "sys/error.h"
#include "sys/file_copy.h"
#include "sys/files.h"
#include "sys/fs_file.h"

namespace orv::sys {

// A folder held open; closed when dropped.
class OpenFolder {
 public:
  OpenFolder() = default;
  explicit OpenFolder(int fd) : fd_(fd) {}
  OpenFolder(OpenFolder&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
  OpenFolder& operator=(OpenFolder&& o) noexcept;
  ~OpenFolder();

  bool is_open() const { return fd_ >= 0; }
  int native_handle() const { return fd_; }

 private:
  int fd_ = -1;
};

// The folder at the path; a link at the last step is not followed
// (ERROR_DIRECTORY, as for any item that is no folder) ("walk" fault).
Result<OpenFolder> open_walk_folder(std::string_view windows_path);
// The folder that holds the item, and the item's name in it ("walk" fault
// with the item). Names here are in the form a Windows path carries them
// (sys/host_names.h), as everywhere above the platform layer.
Result<std::pair<OpenFolder, std::string>> open_walk_parent(std::string_view windows_path);

// The folder `name` inside `parent`, never through a link: a link or any
// other item fails with ERROR_DIRECTORY.
Result<OpenFolder> open_subfolder(const OpenFolder& parent, std::string_view name);

// The entries of the open folder with their kinds (the link never followed),
// in listing order: every name, as the folder listing gives it.
Result<std::vector<KindEntry>> list_open_folder(const OpenFolder& folder);

// An item of an open folder: the folder, the item's name in it, and the
// item's whole Windows path, which injected faults match and errors name.
struct ItemIn {
  const OpenFolder& folder;
  std::string_view name;
  std::string_view path;
};

// The folder at the path for listing, links on the way and at the last step
// followed as a listing by path does ("list" fault).
Result<OpenFolder> open_listing_folder(std::string_view windows_path);
// The folder item, never through a link: a link or any other item fails with
// ERROR_DIRECTORY ("list" fault with its path).
Result<OpenFolder> open_subfolder(const ItemIn& item);

// copy_file with the source read from its open folder, its name never
// followed through a link ("copy_file" fault with the source's path).
Status copy_file_from(const ItemIn& source, std::string_view target, const CopyFileFlags& flags,
                      const CopyProgressFn& progress);
namespace detail {
struct Spot;
struct BegunCopyAccess;
}  // namespace detail

// A file copy of copy_file_between begun: the source open and read, the
// copy made where no one sees it. finish() writes its data and what goes
// with it and gives it its name, as copy_file does; it may run on another
// thread than the beginning ("copy_data" fault with the source's path).
// Dropped unfinished, it leaves nothing behind.
// A FIFO, socket or device is never opened: finish() makes it as what it
// is (`special`, `size` 0).
class BegunCopy {
 public:
  BegunCopy() = default;
  BegunCopy(BegunCopy&&) noexcept = default;
  BegunCopy& operator=(BegunCopy&&) = delete;
  ~BegunCopy();

  uint64_t size() const { return size_; }
  bool special() const { return special_; }
  // Writes the data now, on this thread, as finish() would, which then
  // does the rest and tells how the data went; the copy stays unseen.
  void copy_data_now(const CopyProgressFn& progress);
  Status finish(const CopyProgressFn& progress);

 private:
  friend struct detail::BegunCopyAccess;
  Status copy_data(const CopyProgressFn& progress);
  std::optional<Status> data_;  // the data written ahead of finish(): how it went
  File in_, out_;
  int dir_ = -1;           // the target's folder
  std::string name_;       // the target's host name in it
  std::string temp_;       // its temporary sibling's; empty for a file without a name
  std::string source_, target_;  // Windows paths, for errors
  CopyFileFlags flags_;
  uint64_t size_ = 0, blocks_ = 0, device_ = 0;
  FileStamp stamp_;        // the source as it was opened: a copy of a source that changed meanwhile fails
  bool special_ = false;
  uint64_t rdev_ = 0;      // a special file's device number
  uint32_t mode_ = 0, created_mode_ = 0;  // a special file's with its type
  int64_t times_[4] = {};  // the source's access and modification times (seconds, nanoseconds)
};
// copy_file_between up to its data: begun, or failed as it would
// ("copy_file" fault with the source's path).
Result<BegunCopy> begin_copy_between(const ItemIn& source, const OpenFolder& to, std::string_view to_name,
                                     std::string_view target, const CopyFileFlags& flags);

// copy_file_from with the copy made as `to_name` in the open folder `to`
// (no look-up of the target's path); `target` is its whole Windows path,
// which errors name.
Status copy_file_between(const ItemIn& source, const OpenFolder& to, std::string_view to_name, std::string_view target,
                         const CopyFileFlags& flags, const CopyProgressFn& progress);
// create_directory for a copy: the new folder is open to its owner only
// until give_folder_mode_of gives it its source's bits ("mkdir" fault).
Status create_folder_for_copy(std::string_view windows_path);
// create_folder_for_copy of the folder `name` made in the open folder
// `parent`; `shown` is its whole Windows path ("mkdir" fault with it).
Status create_folder_for_copy_in(const OpenFolder& parent, std::string_view name, std::string_view shown);
// Who an open folder is and its times as they are now (nanoseconds since 1970).
struct FolderFacts {
  ItemIdentity identity;
  int64_t accessed_ns = 0;
  int64_t modified_ns = 0;
};
Result<FolderFacts> open_folder_facts(const OpenFolder& folder);
// Gives the folder at the path (never through a link) the permission bits
// of the open folder `source`, and the access and modification times of
// `times` when given.
Status give_folder_mode_of(const OpenFolder& source, std::string_view windows_path,
                           const FolderFacts* times = nullptr);
// The same for the open folder `target` itself, whatever now stands at its
// path (it may be held only to pass through); `shown` is its Windows path,
// which errors name ("touch" fault with it).
Status give_open_folder_mode_of(const OpenFolder& source, const OpenFolder& target, std::string_view shown,
                                const FolderFacts* times = nullptr);
// is_special_file of an item of an open folder.
bool is_special_file(const ItemIn& item);
// move_file of an item of an open folder ("rename" fault with its path).
Status move_file_from(const ItemIn& item, std::string_view to, bool replace_existing);
// move_file of an item of an open folder to the name `to_name` in the open
// folder `to` ("rename" fault with the item's path).
Status move_file_between(const ItemIn& item, const OpenFolder& to, std::string_view to_name, bool replace_existing);
// item_kind of an item of an open folder ("stat" fault with its path).
Result<KindSize> item_kind_in(const ItemIn& item);
// file_info of an item of an open folder, the link itself when it is one
// ("stat" fault with its path).
Result<FileInfo> file_info_in(const ItemIn& item);
// file_info_in without the bits kept beside the item: `stored` is 0 and
// `attributes` holds only what the mode and the name tell, with no
// extended attribute read ("stat" fault with its path).
Result<FileInfo> mode_info_in(const ItemIn& item);
// The device and inode file_info_in gives, by one metadata read and no
// attribute read ("stat" fault with its path).
Result<ItemIdentity> own_identity_in(const ItemIn& item);
// set_file_attributes of an item of an open folder just read by
// file_info_in, writing only what changes; a link put in a file's place
// meanwhile is never followed ("setattr" fault with its path).
Status set_file_attributes_in(const ItemIn& item, uint32_t attributes, const FileInfo& known);

// Reads the entries of the open folder (one held only to reach its items
// too) and hands `take` each name, in the form a Windows path carries it,
// with its kind as the listing alone tells it (none where the file system
// doesn't), in listing order, at most `most` of them. True when every entry
// was handed ("list" fault with `path`, the folder's Windows path).
Result<bool> read_folder_kinds(const OpenFolder& folder, std::string_view path, size_t most,
                               const std::function<void(std::string_view, std::optional<EntryKind>)>& take);

// The folder at the path, held only to reach its items by name: links on
// the way and at the last step are followed as in a path to an item inside
// it, and no right to list it is needed.
Result<OpenFolder> open_item_folder(std::string_view windows_path);
// DeleteFile of a file or link of an open folder ("delete" fault with its path).
Status delete_file_at(const ItemIn& item);
// RemoveDirectory of an empty folder of an open folder; a link there is left
// ("rmdir" fault with its path).
Status remove_directory_at(const ItemIn& item);

// A file opened for overwriting in place, with what its open descriptor
// says of it (not what its name said a moment before).
struct OpenedForWrite {
  File file;
  uint64_t size = 0;
  uint64_t links = 0;
};
// Opens the file `name` of the folder for writing without creating,
// truncating, following a link or waiting on a pipe. A file without write
// permission is given it first. A link fails with
// ERROR_CANT_RESOLVE_FILENAME; anything that is no file with
// ERROR_ACCESS_DENIED.
Result<OpenedForWrite> open_for_overwrite(const OpenFolder& folder, std::string_view name);

// A new private file (mode 0600) of an open folder for writing, never over
// an existing item nor through a link: ERROR_ALREADY_EXISTS when the name is
// taken ("create" fault with its path).
Result<File> create_private_file_in(const ItemIn& item);
// An existing regular file of an open folder opened to write at its end, not
// through a link; anything else than a file is ERROR_ACCESS_DENIED ("open"
// fault with its path).
Result<File> open_file_appending_in(const ItemIn& item);

// Removes the item `name` of the folder: a file or link, or with `folder` an
// empty folder.
Status remove_at(const OpenFolder& folder, std::string_view name, bool folder_item);
// Renames within the folder, never over an existing item.
Status rename_at(const OpenFolder& folder, std::string_view from, std::string_view to);

}  // namespace orv::sys
