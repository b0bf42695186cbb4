// Folder comparison of the Synchronize tool: pairs the items of a left and a
// right listing, judges each pair and proposes an action per row.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::core {

enum class SyncDirection : uint8_t {
  LeftToRight = 0,  // the right side is made to match the left
  Both = 1,         // newer copies win on both sides
};

enum class SyncMethod : uint8_t {
  SizeAndDate = 0,
  Date = 1,
  Size = 2,
  Contents = 3,
};

// The options of the Synchronize tool (stored as the setting "sync.options").
struct SyncOptions {
  SyncDirection direction = SyncDirection::LeftToRight;
  SyncMethod method = SyncMethod::SizeAndDate;
  bool subfolders = true;       // listing: compare sub-folders too
  bool delete_orphans = false;  // LeftToRight: items only on the right are deleted
  bool ignore_hour = true;      // times one hour apart (within the tolerance) are equal
  bool ignore_seconds = false;  // tolerance of 60 s instead of 2 s
  bool delete_first = false;    // job: delete before copying
  std::string skip;             // listing: names left out on both sides

  bool operator==(const SyncOptions&) const = default;
};

// One listed item of a side.
struct SyncItem {
  std::string relative_path;  // below the compared folder, steps joined by '\'
  uint64_t size = 0;          // 0 for folders
  int64_t modified = 0;       // ms since 1970
  bool is_dir = false;
  uint32_t mode = 0;          // permission bits; 0 where none are known (a link)
};

struct SyncSide {
  uint64_t size = 0;
  int64_t modified = 0;
  bool is_dir = false;
  uint32_t mode = 0;
  bool operator==(const SyncSide&) const = default;
};

// How the file systems of the two compared folders treat names and modes.
struct SyncSides {
  // Names that differ only in letter case are one item on that side; they
  // pair up across the sides when either side folds them, else only exactly.
  bool left_folds_case = true;
  bool right_folds_case = true;
  bool modes = false;  // both sides keep permission bits: they are compared
};

enum class SyncAction : uint8_t {
  Nothing = 0,
  CopyRight = 1,    // copy the left item to the right
  CopyLeft = 2,     // copy the right item to the left
  DeleteRight = 3,  // delete the right item
  Conflict = 4,     // nothing proposed; the user decides
};

struct SyncRow {
  std::string path;  // the left item's relative path when there is one, else the right one's
  std::optional<SyncSide> left;
  std::optional<SyncSide> right;
  std::string_view status;  // translated status text (lives for the whole run)
  SyncAction action = SyncAction::Nothing;
  // Where the item is, or goes, on each side when that is not at `path`:
  // the other side's own name of it, or of the folder it goes into.
  std::string left_path, right_path;
};

// The relative path of the row's item on each side.
std::string_view sync_left_path(const SyncRow& row);
std::string_view sync_right_path(const SyncRow& row);

// Answers, for the paths of a row's two files (each side's own), whether
// both hold exactly the same bytes.
using SyncContentTest = std::function<bool(std::string_view left_path, std::string_view right_path)>;

// Compares the two listings; rows come in natural order of their paths. A
// folder on both sides is a row only when its own time or mode differs (a
// copy then carries those alone); a file's mode counts with `sides.modes`.
std::vector<SyncRow> compare_for_sync(const std::vector<SyncItem>& left,
                                      const std::vector<SyncItem>& right,
                                      const SyncOptions& options,
                                      const SyncContentTest& content_test,
                                      const SyncSides& sides = {});

// "Size and date", "Date only", "Size only", "Contents (slow)", translated.
std::string_view sync_method_label(SyncMethod method);

}  // namespace orv::core
