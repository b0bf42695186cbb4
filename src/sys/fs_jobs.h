// File steps of the job engine's item work: copying one file's data with
// progress (CopyFileEx), renaming (MoveFileEx), file times (SetFileTime),
// compression and encryption, removing one stream, copying the access list,
// and the writes of a secure deletion.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
// With fail_if_exists the copy is created under its name with no-replace
// semantics (ERROR_FILE_EXISTS when anything is there, a link too); otherwise
// it is written to a temporary sibling and renamed over the target only when
// complete. A stop (the progress function answered false) fails with
// ERROR_OPERATION_ABORTED and, like every failure, leaves no partial file and
// an existing target untouched ("copy_file" fault with the source).
Status copy_file(std::string_view source, std::string_view target, const CopyFileFlags& flags,
                 const CopyProgressFn& progress);

// The process's umask, read once from its status: setting it to read it
// would change it for every thread in that instant.
uint32_t process_umask();

// MoveFileEx without copying: renames the item (a file, link or folder) on
// its volume. Without replace_existing an existing target fails with
// ERROR_ALREADY_EXISTS (no-replace rename); with it a file or link at the
// target is replaced. Another volume fails with ERROR_NOT_SAME_DEVICE
// ("rename" fault with the source).
Status move_file(std::string_view from, std::string_view to, bool replace_existing);

// SetFileTime on the item itself (a link is not followed). The file systems
// here keep an item's creation time fixed: a creation time other than the
// current one fails with ERROR_NOT_SUPPORTED and changes nothing; the same
// one is no change ("touch" fault).
Status set_file_times(std::string_view path, std::optional<int64_t> created_ms,
                      std::optional<int64_t> modified_ms);

// FSCTL_SET_COMPRESSION: the file system's compression flag of the item;
// ERROR_NOT_SUPPORTED where the file system has none ("compress" fault).
Status set_compression(std::string_view path, bool compressed);

// EncryptFile / DecryptFile: no file encryption here. Decrypting is no
// change; encrypting fails with ERROR_NOT_SUPPORTED ("encrypt" fault).
Status set_encryption(std::string_view path, bool encrypted);

// DeleteFile of the stream path "item:name": ERROR_FILE_NOT_FOUND when the
// item has no such stream ("streams" fault).
Status delete_stream(std::string_view path, std::string_view name);

// The access list of the source given to the target: its permission bits and
// its access ACL; owner and group stay ("security" fault with the target).
Status copy_security(std::string_view source, std::string_view target);

// What a folder entry is, its link never followed.
enum class EntryKind : uint8_t { File, Folder, Link };
struct KindEntry {
  std::string name;
  EntryKind kind = EntryKind::File;
};
// What an item is and its own size (a link's own, 0 for a folder), by one
// metadata read that never follows a link at the last step ("stat" fault).
// A path without a last step (a drive root) is ERROR_FILE_NOT_FOUND, as for
// find_first_file.
struct KindSize {
  EntryKind kind = EntryKind::File;
  uint64_t size = 0;
};
Result<KindSize> item_kind(std::string_view path);

// The entries of a folder with their kinds, in listing order, taken from the
// listing itself wherever the file system tells them (no metadata read per
// item); every name in the form a Windows path carries, as the folder listing
// gives it ("list" fault with the folder).
Result<std::vector<KindEntry>> list_folder_kinds(std::string_view folder);

// An entry with what the duplicate search needs and nothing more: no Windows
// attributes (no extended attribute is read per item), the link never followed.
struct FactsEntry {
  std::string name;
  EntryKind kind = EntryKind::File;
  uint64_t size = 0;  // 0 for folders and links
  int64_t modified_ms = 0;
  uint64_t device = 0;
  uint64_t inode = 0;
};
// The entries of a folder with their facts, in listing order ("list" fault
// with the folder); an item that goes away meanwhile is left out.
Result<std::vector<FactsEntry>> list_folder_facts(std::string_view folder);

// Files at or below the paths and their bytes: folders that are no links are
// entered; files and links (with their own sizes) count; unreadable items
// are passed over.
std::pair<uint64_t, uint64_t> count_files(const std::vector<std::string>& paths);

// GetFinalPathNameByHandle: the path with every link on the way resolved
// ("stat" fault).
Result<std::string> final_path(std::string_view path);

// Opens an existing file for writing without creating or truncating it and
// without following a link at the name ("open" fault).
Result<File> open_file_for_write(std::string_view path);
// FlushFileBuffers.
Status flush_file(File& file);
// SetFileInformationByHandle(FileEndOfFileInfo).
Status set_end_of_file(File& file, uint64_t size);

}  // namespace orv::sys
