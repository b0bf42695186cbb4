#include "remote/server_place.h"

#include <map>
#include <mutex>
#include <string>

#include "core/path.h"
#include "remote/pool.h"
#include "remote/target.h"
#include "sys/memory.h"

namespace orv::remote {
namespace {

struct Errors {
  std::mutex lock;
  std::map<std::string, RemoteError> map;
};
Errors& errors() {
  static auto* e = new Errors;  // outlives the reads of threads still running at exit
  return *e;
}

bool addressable_server_name(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string_view::npos;
}

}  // namespace

vfs::PlaceListing list_server_place(const vfs::ListRequest& r) {
  vfs::PlaceListing out;
  const std::string& folder = r.location.text();
  if (!r.location.server()) {
    out.error = vfs::ListError{vfs::ListError::NotFound, {}};
    return out;
  }
  auto items = remote_list(target_of(*r.location.server()));
  if (!items) {
    // Kept for the sign-in and host-key prompts of the display.
    out.error = remember_remote_error(folder, items.error());
    return out;
  }
  forget_remote_error(folder);
  out.total = items->size();
  sys::reserve_mapped(out.items, items->size());
  for (RemoteEntry& item : *items) {
    // A name its address can't carry would lead every action to another
    // item, maybe outside this folder: it is counted with the hidden items
    // and never shown.
    if (!addressable_server_name(item.name)) {
      r.filter.leave_out(std::move(item.name));
      continue;
    }
    vfs::PlaceItem& e = out.items.emplace_back();
    e.facts.name = std::move(item.name);
    e.facts.size = item.size;
    e.facts.modified = item.modified;
    e.facts.is_dir = item.is_dir;
    if (!r.filter.keeps(e.facts)) {
      out.items.pop_back();
      continue;
    }
    e.path = core::join_path(folder, e.facts.name);
    e.kind = core::LocationKind::Server;
    e.on_disk = false;
  }
  return out;
}

void install_server_place() {
  vfs::install_lister(core::LocationKind::Server, &list_server_place);
}

vfs::ListError remember_remote_error(std::string_view folder, const RemoteError& error) {
  vfs::ListError shown;
  if (is_unreachable(error))
    shown.kind = vfs::ListError::Unavailable;
  else if (is_not_found(error))
    shown.kind = vfs::ListError::NotFound;
  else if (std::holds_alternative<err::NotAllowed>(error))
    shown.kind = vfs::ListError::AccessDenied;
  else
    shown = vfs::ListError{vfs::ListError::Other, remote_error_text(error)};
  std::lock_guard g(errors().lock);
  errors().map.insert_or_assign(core::path_key(folder), error);
  return shown;
}

void forget_remote_error(std::string_view folder) {
  std::lock_guard g(errors().lock);
  errors().map.erase(core::path_key(folder));
}

std::optional<RemoteError> lookup_remote_error(std::string_view folder) {
  std::lock_guard g(errors().lock);
  auto it = errors().map.find(core::path_key(folder));
  if (it == errors().map.end()) return std::nullopt;
  return it->second;
}

}  // namespace orv::remote
