/*
 * Answers the jobs' questions about locations by asking the places what they can do, so no job has
 * to tell a server from this PC by itself. Two abilities decide: Nearby settles whether this
 * computer's own engine takes the work, SystemPath which form a file name has. A listed name is
 * turned into the target folder's form by name_between, and usable_listed_name judges it in that
 * form. The transfer limit is the one state kept between calls, and it is atomic.
 */
#include "jobs/remote_items.h"

#include <algorithm>
#include <atomic>

#include "core/path.h"
#include "i18n/translate.h"
#include "jobs/spec.h"
#include "remote/connectors.h"
#include "sys/host_names.h"
#include "vfs/archive_list.h"
#include "vfs/places.h"

namespace orv::jobs {
namespace {

constexpr uint32_t kDefaultTransferLimit = 4;
constexpr uint32_t kMaxTransferLimit = 8;

std::atomic<uint32_t> g_transfer_limit{kDefaultTransferLimit};

// The names of the place are this computer's own file names.
bool system_names(const core::Location& folder) { return vfs::can(folder, vfs::Ability::SystemPath); }

}  // namespace

std::string shown_leaf_name(std::string_view path) { return core::path_leaf_name(without_password(path)); }

std::string shown_folder_name(std::string_view path) {
  // "C:" and "C:\" count as roots, "C:a" and "C:\a" don't. The sizes are tested first, so a
  // shorter text is never indexed.
  const bool drive_root = (path.size() == 2 || (path.size() == 3 && path[2] == '\\')) && path[1] == ':';
  if (!drive_root) return shown_leaf_name(path);
  return sys::display_name(std::string(path.substr(0, 2)) + "\\");
}

bool runs_here(const std::vector<core::Location>& items, const core::Location& at) {
  if (!vfs::can(at, vfs::Ability::Nearby)) return false;
  // With no items this holds, so the answer is then that of `at` alone.
  return std::all_of(items.begin(), items.end(), [&](const core::Location& item) { return vfs::same_place(item, at); });
}

// The empty test must come first: front() of an empty vector is undefined.
bool runs_here(const std::vector<core::Location>& items) { return items.empty() || runs_here(items, items.front()); }

std::vector<core::Location> locations_of(const std::vector<std::string>& texts) {
  std::vector<core::Location> out;
  out.reserve(texts.size());
  for (const std::string& text : texts) out.push_back(core::Location::parse(text));
  return out;
}

std::vector<std::string> texts_of(const std::vector<core::Location>& locations) {
  std::vector<std::string> out;
  out.reserve(locations.size());
  for (const core::Location& location : locations) out.push_back(location.text());
  return out;
}

std::vector<LocationPair> location_pairs_of(const std::vector<PathPair>& texts) {
  std::vector<LocationPair> out;
  out.reserve(texts.size());
  for (const auto& [from, to] : texts) out.emplace_back(core::Location::parse(from), core::Location::parse(to));
  return out;
}

std::vector<PathPair> texts_of(const std::vector<LocationPair>& pairs) {
  std::vector<PathPair> out;
  out.reserve(pairs.size());
  for (const auto& [from, to] : pairs) out.emplace_back(from.text(), to.text());
  return out;
}

bool renamed_here(const std::vector<LocationPair>& pairs) {
  return std::all_of(pairs.begin(), pairs.end(),
                     [](const LocationPair& pair) { return vfs::can(pair.first, vfs::Ability::Nearby); });
}

bool renamed_within_here(const std::vector<LocationPair>& pairs) {
  return std::all_of(pairs.begin(), pairs.end(), [](const LocationPair& pair) {
    return vfs::can(pair.first, vfs::Ability::Nearby) && vfs::can(pair.second, vfs::Ability::Nearby);
  });
}

bool usable_listed_name(std::string_view name, const core::Location& folder) {
  if (system_names(folder)) {
    // The name must also survive the way to its host form and back unchanged; otherwise the path
    // would lead to a file of another name.
    auto step = vfs::safe_entry_path(name);
    return step && name.find_first_of("/\\") == std::string_view::npos &&
           sys::name_from_host(sys::name_to_host(name)) == name;
  }
  if (name.empty() || name == "." || name == "..") return false;
  // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative there and
  // pass for a control character.
  return std::none_of(name.begin(), name.end(), [](char c) {
    return c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
  });
}

std::string unusable_name_text(std::string_view name) {
  // A refused name may hold control characters, so it is made printable first.
  return i18n::fill_placeholders(i18n::translate("", "The name {0} can't be used here"),
                                 {remote::printable_text(name)});
}

std::string name_between(std::string_view name, const core::Location& from, const core::Location& folder) {
  const bool from_here = system_names(from), to_here = system_names(folder);
  // Between two servers, or within this PC, the name stays byte for byte.
  if (from_here == to_here) return std::string(name);
  return to_here ? sys::name_from_host(name) : sys::name_to_host(name);
}

void set_transfer_limit(uint32_t count) { g_transfer_limit = std::clamp<uint32_t>(count, 1, kMaxTransferLimit); }

uint32_t transfer_limit() { return g_transfer_limit; }

std::string first_path_step(std::string_view relative) {
  // "a\b" gives "a" and "\a" an empty text; without a backslash find gives npos, which takes
  // everything.
  return std::string(relative.substr(0, relative.find('\\')));
}

}  // namespace orv::jobs
