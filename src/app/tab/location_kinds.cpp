#include "app/tab/location_kinds.h"

#include "vfs/places.h"

namespace orv::app {
namespace {

bool starts_with_ascii_nocase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char a = text[i];
    if (a >= 'A' && a <= 'Z') a = char(a + 32);
    if (a != prefix[i]) return false;
  }
  return true;
}

}  // namespace

bool is_collection_location(std::string_view location) { return starts_with_ascii_nocase(location, "coll://"); }

bool is_shell_location(std::string_view location) { return location.size() >= 2 && location.starts_with("::"); }

bool is_real_item(std::string_view path) {
  const core::Location item = vfs::location_of(std::string(path));
  // What its place can state is an item of a file system (a shell place and a collection are none).
  return vfs::place_of(item).stat != nullptr && item.inner_path().empty();
}

}  // namespace orv::app
