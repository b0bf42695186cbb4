#include "app/display/demo_copies.h"

#include <optional>
#include <utility>

#include "app/base/preview_folder.h"
#include "app/display/navigation.h"
#include "app/window/snapshot.h"
#include "core/path.h"
#include "sys/file_copy.h"
#include "sys/files.h"
#include "sys/fs_file.h"
#include "sys/fs_list.h"
#include "sys/private_folder.h"
#include "sys/whole_items.h"

namespace orv::app {
namespace {

// The most a folder may hold for a scene to work on a copy of it.
constexpr size_t kDemoCopyItems = 2000;
constexpr uint64_t kDemoCopyBytes = uint64_t(256) << 20;

// The items of a local folder as its listing gives them (links not
// followed); none when it can't be read.
std::optional<std::vector<sys::FindData>> folder_items(const std::string& folder) {
  auto handle = sys::find_first_file_ex(core::join_path(folder, "*"));
  if (!handle) return std::nullopt;
  auto items = sys::find_next_files(*handle);
  if (!items) return std::nullopt;
  return std::move(*items);
}

bool is_link(const sys::FindData& item) { return (item.attributes & sys::FILE_ATTRIBUTE_REPARSE_POINT) != 0; }
bool is_folder(const sys::FindData& item) {
  return !is_link(item) && (item.attributes & sys::FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Counts the items below the folder and adds up its files' sizes; false as
// soon as either is past its limit, or a folder can't be read.
bool fits_for_demo(const std::string& folder, size_t& items, uint64_t& bytes, size_t max_items, uint64_t max_bytes) {
  auto listed = folder_items(folder);
  if (!listed) return false;
  for (const sys::FindData& item : *listed) {
    if (++items > max_items) return false;
    if (!is_link(item) && !is_folder(item)) bytes += item.size;
    if (bytes > max_bytes) return false;
    if (is_folder(item) && !fits_for_demo(core::join_path(folder, item.name), items, bytes, max_items, max_bytes))
      return false;
  }
  return true;
}

// Folders and plain files only; links are not followed.
bool copy_for_demo(const std::string& from, const std::string& to) {
  auto listed = folder_items(from);
  if (!listed) return false;
  for (const sys::FindData& item : *listed) {
    if (is_link(item)) continue;
    const std::string source = core::join_path(from, item.name), target = core::join_path(to, item.name);
    if (is_folder(item)) {
      if (!sys::create_directory(target) || !copy_for_demo(source, target)) return false;
    } else if (!sys::is_special_file(source) && !sys::copy_file(source, target, sys::CopyFileFlags{}, {})) {
      return false;
    }
  }
  return true;
}

// A private copy of the folder's tree (files keep their times), inside
// `parent`; its path, or none when the folder is not a local folder, holds
// more than `max_items` items or `max_bytes` bytes, or the copy fails (then
// nothing of it is left).
std::optional<std::string> copy_folder_for_demo(const std::string& folder, const std::string& parent,
                                                size_t max_items, uint64_t max_bytes) {
  auto leaf = core::path_leaf_name(folder);
  auto info = sys::file_info(folder, false);
  if (leaf.empty() || !info || !info->is_dir || info->is_link) return std::nullopt;
  // Measured first: a folder too large is left alone before anything is made.
  size_t items = 0;
  uint64_t bytes = 0;
  if (!fits_for_demo(folder, items, bytes, max_items, max_bytes)) return std::nullopt;
  auto made = sys::make_private_folder(parent, "demo-");
  if (!made) return std::nullopt;
  const std::string target = core::join_path(*made, leaf);
  if (!sys::create_directory(target) || !copy_for_demo(folder, target)) {
    (void)sys::remove_tree(*made);
    return std::nullopt;
  }
  return target;
}

}  // namespace

bool demo_on_copies(WindowState& window, const std::vector<size_t>& displays, const std::string& then) {
  auto parent = preview_folder();
  if (!parent) return false;
  std::vector<std::pair<size_t, std::string>> copies;
  for (size_t d : displays) {
    if (d >= window.displays.size()) continue;
    auto copy = copy_folder_for_demo(display_active_tab(window, d)->location.text(), *parent, kDemoCopyItems, kDemoCopyBytes);
    if (!copy) return false;
    copies.emplace_back(d, *copy);
  }
  for (const auto& [d, copy] : copies) open_location(window, d, copy, HistoryMode::New);
  schedule_demo(window.weak_from_this(), then);
  return true;
}

}  // namespace orv::app
