// Folders without a file-system path: the Recycle Bin (the desktop's trash)
// and This PC (the drives), opened by a "::{CLSID}" path; their listing, and
// the display name of any path.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sys/error.h"
#include "sys/trash.h"
#include "vfs/places.h"

namespace orv::shell {

inline constexpr std::string_view kRecycleBinPath = "::{645FF040-5081-101B-9F08-00AA002F954E}";
inline constexpr std::string_view kThisPcPath = core::kComputerPath;

struct ShellEntry {
  std::string name;
  std::string path;       // the file-system path, else the parsing name
  std::string type_text;  // in the Recycle Bin: "Deleted from {0}"
  uint64_t size = 0;
  int64_t modified_ms = 0;  // 0 when unknown
  bool is_filesystem = false;
  bool is_folder = false;
  bool operator==(const ShellEntry&) const = default;
};

// True for a text of at least two characters that begins with "::".
bool is_shell_namespace_path(std::string_view path);

// The items of the Recycle Bin, of This PC, or of a file-system folder, in the
// order the desktop keeps them; the error when the folder can't be opened.
sys::Result<std::vector<ShellEntry>> list_shell_folder(std::string_view path);

// Whether the path is an item of the Recycle Bin's listing: the bin's path,
// a backslash and the item's path inside the trash.
bool is_recycle_bin_item(std::string_view path);
// The trash record of such an item, read anew; none when it is gone (or the
// path is no such item).
std::optional<sys::TrashEntry> recycle_bin_entry(std::string_view path);
// The same for several items, the trash read once: one record (or none) per path.
std::vector<std::optional<sys::TrashEntry>> recycle_bin_entries_of(const std::vector<std::string>& paths);
// The item's path inside the trash (what copying, moving and deleting take);
// the path itself when it is no Recycle Bin item.
std::string recycle_bin_item_target(std::string_view path);

// The name the desktop shows for the item, or the path itself.
std::string shell_display_name(std::string_view path);

// The shell places' reader, and their place put in the table of places.
vfs::PlaceListing list_shell_place(const vfs::ListRequest& request);
void install_shell_place();

}  // namespace orv::shell
