// What the items of a folder are, read as cheaply as the listing allows:
// their kinds, own sizes and identities, and the files and bytes below a
// set of paths.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sys/error.h"

namespace orv::sys {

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

// Who an item is: its device and inode, the same through every path that
// leads to it (a link, a bind mount, another name of a folder above it).
struct ItemIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  bool operator==(const ItemIdentity&) const = default;
};
struct ItemIdentityHash {
  size_t operator()(const ItemIdentity& i) const noexcept {
    return size_t(i.inode * 0x9E3779B97F4A7C15ull ^ (i.device + (i.device << 17)));
  }
};
// The identity of the item the path leads to, links followed ("stat" fault).
Result<ItemIdentity> item_identity(std::string_view path);
// The folder the path leads to (links followed) and every folder above it
// up to the root, in that order, each climbed to through its "..", as the
// file system holds them rather than as the path spells them. A path that
// leads nowhere starts at the nearest folder above it that is there. Ends
// early at a folder whose parent can't be reached; empty when none can.
std::vector<ItemIdentity> folder_chain(std::string_view path);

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
  int64_t changed_ns = 0;  // the change time (ctime), ns since 1970
  uint64_t device = 0;
  uint64_t inode = 0;
};
// The entries of a folder with their facts, in listing order ("list" fault
// with the folder); an item that goes away meanwhile is left out.
Result<std::vector<FactsEntry>> list_folder_facts(std::string_view folder);

// Files at or below the paths and their bytes: folders that are no links are
// entered, each once however many names lead to it (a bind mount of a folder
// above is no way round); files and links (with their own sizes) count;
// unreadable items are passed over.
std::pair<uint64_t, uint64_t> count_files(const std::vector<std::string>& paths);

}  // namespace orv::sys
