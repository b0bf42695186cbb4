// The Recycle Bin as the desktop's Trash (the freedesktop.org layout shared by
// every desktop tool): the home trash ($XDG_DATA_HOME/Trash) for items on its
// volume, a ".Trash-<uid>" (or a shared sticky ".Trash/<uid>") folder at the
// top of any other volume. Each trashed item sits in "files/" with a record
// "info/<name>.trashinfo" holding its former path and deletion time.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "sys/error.h"

namespace orv::sys {

class OpenFolder;

struct TrashEntry {
  std::string trash_folder;   // host path of the trash folder (holding files/ and info/)
  std::string id;             // the item's name in files/ (its record is info/<id>.trashinfo)
  std::string former_path;    // Windows path the item had
  int64_t deleted_ms = 0;     // deletion time, ms since 1970 UTC; 0 when the record has none
  std::string item_path;      // Windows path of the item inside the trash
};

// Moves each item (a file, folder or link, never followed) in turn to the
// trash of its volume, recording the time `now_ms()` gives as it goes (local
// time, to the second, as the record holds it), stopping at the first
// failure; the trash of a volume is looked up once for all its items.
// ERROR_NOT_SUPPORTED when a volume has no usable trash ("trash" fault).
Status move_all_to_trash(const std::vector<std::string>& windows_paths, const std::function<int64_t()>& now_ms);
// Moves the item `name` of an open folder (never followed, nor reached
// through a link put in that folder's place) to the trash of its volume,
// recorded under `windows_path`, its whole path ("trash" fault with it).
Status move_to_trash_in(const OpenFolder& folder, std::string_view name, std::string_view windows_path,
                        int64_t deleted_ms);

// Every readable record of the home trash and of the trash folders at the top
// of the mapped drives, each trash in name order. Records whose item is
// missing, or whose former path has no Windows form, are left out.
Result<std::vector<TrashEntry>> list_trash();

// Removes the records whose item is gone from the trash's "files/" (moved
// out or deleted by the program or another one); how many went. None while an
// item of this program is on its way to the trash.
size_t forget_orphan_trash_records();

// Moves the entry's item back to `target` (which must not exist; its folder
// must) and removes its record ("trash_restore" fault).
Status restore_from_trash(const TrashEntry& entry, std::string_view target);
// The same with the item moved back as `name` of the open folder `folder`,
// never through a link put in that folder's place; `target` is its whole
// Windows path ("trash_restore" fault with it).
Status restore_from_trash_in(const TrashEntry& entry, const OpenFolder& folder, std::string_view name,
                             std::string_view target);

// The home trash folder (host path).
std::string home_trash_folder();

// Percent-encoding of a path in a record: every byte but unreserved
// characters and "/" as %XX; and back (malformed escapes stay as they are).
std::string trash_path_encode(std::string_view host_path);
std::string trash_path_decode(std::string_view text);

}  // namespace orv::sys
