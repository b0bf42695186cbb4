// Reading a tab's location off the UI thread: the request (copies of what the
// reading needs), the listing filter, the read by the location's place (see
// vfs/places.h) with the texts of its rows, and the result handed back.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "app/tab/tab.h"
#include "core/location.h"
#include "ui/display_models.h"
#include "vfs/listing.h"

namespace orv::app {

inline constexpr size_t kListingCap = 50000;  // entries of a flat view
inline constexpr size_t kLeftOutNames = 40;

struct ListingRequest {
  core::Location location;
  core::FolderFormat format;  // show_all and hide.always already applied
  std::vector<std::string> select_names;
  std::set<std::string> cut_keys;
  std::set<std::string> expanded;  // paths of the folders open in place, as listed (case kept)
  int64_t started_ms = 0;
  uint64_t window_key = 0;
  uint64_t tab_id = 0;
  uint64_t generation = 0;
  bool navigation = false;  // a fresh visit: loading indication, no earlier selection kept
  FlatView flat_view = FlatView::Off;
  // The place's token (vfs::Place::cancel_token), cancelled when the tab no
  // longer wants this read: a server read ends then, with its connection.
  std::shared_ptr<vfs::Cancel> cancel;
  // Sets up the folder's watch; run by the worker before it reads.
  std::function<void()> watch_first;
};

struct Listed {
  std::optional<vfs::FreeSpace> free_space;
};
struct ListFailed {
  vfs::ListError error;
};

// What a location read gives.
struct LocationRead {
  std::variant<Listed, ListFailed> outcome = Listed{};
  std::vector<ListedEntry> entries;  // kept, sorted and arranged, positions numbered
  std::vector<ui::ListRowModel::Packed> rows;  // one per entry, nothing selected
  RowKey row_key;  // what the rows (kept by the entries too) were made with
  std::vector<std::string> left_out;
  uint64_t hidden_count = 0;
  bool truncated = false;
};

struct ListingResult {
  LocationRead read;
  core::Location location;  // the location read
  std::vector<std::string> select_names;
  std::chrono::nanoseconds elapsed{0};
  uint64_t tab_id = 0;
  uint64_t generation = 0;
  bool navigation = false;
  bool watched_first = false;  // the read set up the folder's watch before reading
  uint64_t window_key = 0;
};

// The names a tab hides: its own, then "; " and hide.always (trimmed) when
// both have some; none with show_all.
std::string names_to_hide(const std::string& own, const std::string& always);
// The format a read of the tab uses: with show_all, hidden items shown and no
// types to show or names to hide; else the tab's names to hide joined with
// `always` (the preference hide.always).
core::FolderFormat listing_format(const Tab& tab, const std::string& always);

// Reads the location as the request says (any thread).
LocationRead read_location(const ListingRequest& request);

// The thread body: reads, measures, and posts the result to the UI thread,
// where `deliver` runs with it (dropped when the loop is gone).
void listing_worker(ListingRequest request, void (*deliver)(ListingResult));

}  // namespace orv::app
