#include "app/display/demo_copies.h"

#include <filesystem>
#include <optional>
#include <utility>

#include "app/base/preview_folder.h"
#include "app/display/navigation.h"
#include "app/window/snapshot.h"
#include "core/path.h"
#include "sys/paths.h"
#include "sys/private_folder.h"

namespace orv::app {
namespace {

// The most a folder may hold for a scene to work on a copy of it.
constexpr size_t kDemoCopyItems = 2000;
constexpr uint64_t kDemoCopyBytes = uint64_t(256) << 20;

// A private copy of the folder's tree (files keep their times), inside
// `parent`; its path, or none when the folder is not a local folder, holds
// more than `max_items` items or `max_bytes` bytes, or the copy fails (then
// nothing of it is left).
std::optional<std::string> copy_folder_for_demo(const std::string& folder, const std::string& parent,
                                                size_t max_items, uint64_t max_bytes) {
  namespace fs = std::filesystem;
  auto from = sys::to_host(folder);
  auto leaf = core::path_leaf_name(folder);
  if (!from || leaf.empty()) return std::nullopt;
  // Measured first: a folder too large is left alone before anything is made.
  std::error_code ec;
  size_t items = 0;
  uint64_t bytes = 0;
  if (!fs::is_directory(fs::symlink_status(*from, ec))) return std::nullopt;
  for (fs::recursive_directory_iterator it(*from, ec), end; !ec && it != end; it.increment(ec)) {
    if (++items > max_items) return std::nullopt;
    if (it->is_regular_file(ec) && !it->is_symlink(ec)) bytes += it->file_size(ec);
    if (ec || bytes > max_bytes) return std::nullopt;
  }
  if (ec) return std::nullopt;
  auto made = sys::make_private_folder(parent, "demo-");
  if (!made) return std::nullopt;
  const std::string target = core::join_path(*made, leaf);
  auto to = sys::to_host(target);
  auto made_host = sys::to_host(*made);
  if (!to || !made_host) return std::nullopt;
  const auto fail = [&]() -> std::optional<std::string> {
    std::error_code ignored;
    fs::remove_all(*made_host, ignored);
    return std::nullopt;
  };
  if (!fs::create_directory(*to, ec)) return fail();
  // Folders and plain files only; links are not followed.
  for (fs::recursive_directory_iterator it(*from, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path copy = fs::path(*to) / fs::relative(it->path(), *from, ec);
    if (ec) return fail();
    const fs::file_status status = it->symlink_status(ec);
    if (fs::is_directory(status)) {
      fs::create_directory(copy, ec);
    } else if (fs::is_regular_file(status)) {
      if (fs::copy_file(it->path(), copy, ec)) fs::last_write_time(copy, fs::last_write_time(it->path(), ec), ec);
    }
    if (ec) return fail();
  }
  if (ec) return fail();
  return target;
}

}  // namespace

bool demo_on_copies(WindowState& window, const std::vector<size_t>& displays, const std::string& then) {
  auto parent = preview_folder();
  if (!parent) return false;
  std::vector<std::pair<size_t, std::string>> copies;
  for (size_t d : displays) {
    if (d >= window.displays.size()) continue;
    auto copy = copy_folder_for_demo(pane_active_tab(window, d)->location, *parent, kDemoCopyItems, kDemoCopyBytes);
    if (!copy) return false;
    copies.emplace_back(d, *copy);
  }
  for (const auto& [d, copy] : copies) open_location(window, d, copy, HistoryMode::New);
  schedule_demo(window.weak_from_this(), then);
  return true;
}

}  // namespace orv::app
