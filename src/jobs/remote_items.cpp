#include "jobs/remote_items.h"

#include <algorithm>
#include <atomic>

#include "core/path.h"
#include "core/unicode.h"
#include "i18n/translate.h"
#include "remote/connectors.h"
#include "remote/error.h"
#include "remote/pool.h"
#include "sys/file_copy.h"
#include "sys/files.h"
#include "sys/fs_file.h"
#include "sys/host_names.h"
#include "vfs/archive_list.h"
#include "vfs/listing.h"
#include "vfs/places.h"

namespace orv::jobs {
namespace {

constexpr uint32_t kDefaultTransferLimit = 4;
constexpr uint32_t kMaxTransferLimit = 8;

std::atomic<uint32_t> g_transfer_limit{kDefaultTransferLimit};

std::unexpected<std::string> remote_failure(const remote::RemoteError& e) {
  return std::unexpected(remote::remote_error_text(e));
}

// An item of a listing as stat_endpoint gives it: a folder has no size, and a
// time before 1970 counts as none.
EndpointItem listed_item(std::string name, uint64_t size, bool is_dir, int64_t modified) {
  return {std::move(name), is_dir ? 0 : size, is_dir, std::max<int64_t>(modified, 0)};
}

}  // namespace

std::string without_password(std::string_view text) {
  size_t scheme_end = text.find("://");
  if (!core::is_server_address(text) || scheme_end == std::string_view::npos) return std::string(text);
  size_t start = scheme_end + 3;
  size_t slash = text.find('/', start);
  std::string_view authority = text.substr(start, slash == std::string_view::npos ? text.npos : slash - start);
  size_t at = authority.rfind('@');
  if (at == std::string_view::npos) return std::string(text);
  size_t colon = authority.substr(0, at).find(':');
  if (colon == std::string_view::npos) return std::string(text);
  std::string out(text.substr(0, start + colon));
  out += text.substr(start + at);
  return out;
}

std::string shown_leaf_name(std::string_view path) { return core::path_leaf_name(without_password(path)); }

std::string shown_folder_name(std::string_view path) {
  const bool drive_root = (path.size() == 2 || (path.size() == 3 && path[2] == '\\')) && path[1] == ':';
  if (!drive_root) return shown_leaf_name(path);
  return sys::display_name(std::string(path.substr(0, 2)) + "\\");
}

namespace {

// Whether a location's place is on this computer. Its text alone tells: a
// local path and one into an archive are both nearby, so the disk isn't
// asked which paths run into archives (a stat per archive-like name).
bool nearby(const std::string& location) {
  return vfs::place_of(core::Location::parse(location)).can(vfs::Ability::Nearby);
}

}  // namespace

bool all_nearby(const std::vector<std::string>& locations) {
  return std::all_of(locations.begin(), locations.end(), nearby);
}

EndpointResult<Endpoint> parse_endpoint(std::string_view text) {
  if (nearby(std::string(text))) return endpoint::Local{std::string(text)};
  if (auto target = remote::parse_remote_target(text)) return endpoint::Remote{std::move(*target)};
  return std::unexpected(
      i18n::fill_placeholders(i18n::translate("", "{0} isn't a server's address"), {without_password(text)}));
}

std::string endpoint_text(const Endpoint& e) {
  if (const auto* r = std::get_if<endpoint::Remote>(&e)) return remote::remote_target_url(r->target);
  return std::get<endpoint::Local>(e).path;
}

std::string endpoint_leaf_name(const Endpoint& e) { return core::path_leaf_name(endpoint_text(e)); }

Endpoint endpoint_join(const Endpoint& folder, std::string_view name) {
  if (const auto* r = std::get_if<endpoint::Remote>(&folder))
    return endpoint::Remote{remote::remote_target_at(r->target, remote::remote_child_path(r->target.path, name))};
  return endpoint::Local{core::join_path(std::get<endpoint::Local>(folder).path, name)};
}

std::optional<Endpoint> endpoint_parent(const Endpoint& e) {
  if (const auto* r = std::get_if<endpoint::Remote>(&e)) {
    // From the target's own path: a server name may hold characters that a
    // round trip through the address text would read as separators.
    std::string_view path = r->target.path;
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    if (path.size() <= 1) return std::nullopt;
    size_t cut = path.rfind('/');
    return endpoint::Remote{remote::remote_target_at(r->target, cut == 0 ? "/" : path.substr(0, cut))};
  }
  auto parent = core::parent_path(std::get<endpoint::Local>(e).path);
  if (!parent) return std::nullopt;
  auto parsed = parse_endpoint(*parent);
  if (!parsed) return std::nullopt;
  return std::move(*parsed);
}

bool same_server(const Endpoint& a, const Endpoint& b) {
  const auto* ra = std::get_if<endpoint::Remote>(&a);
  const auto* rb = std::get_if<endpoint::Remote>(&b);
  if (!ra || !rb) return false;
  const remote::RemoteTarget& x = ra->target;
  const remote::RemoteTarget& y = rb->target;
  return x.protocol == y.protocol && x.port == y.port && x.user == y.user &&
         core::equals_ignore_ascii_case(x.host, y.host);
}

EndpointResult<EndpointStat> stat_endpoint(const Endpoint& e) {
  if (const auto* r = std::get_if<endpoint::Remote>(&e)) {
    auto entry = remote::remote_stat(r->target);
    if (!entry) return remote_failure(entry.error());
    if (!*entry) return EndpointStat{};
    const remote::RemoteEntry& x = **entry;
    return EndpointStat{true, x.is_dir, x.is_dir ? 0 : x.size, std::max<int64_t>(x.modified, 0)};
  }
  auto fi = sys::file_info(std::get<endpoint::Local>(e).path, /*follow_links=*/true);
  if (!fi) return EndpointStat{};
  return EndpointStat{true, fi->is_dir, fi->is_dir ? 0 : fi->size, std::max<int64_t>(fi->modified_ms, 0)};
}

EndpointResult<std::vector<EndpointItem>> list_endpoint(const Endpoint& e) {
  std::vector<EndpointItem> out;
  if (const auto* r = std::get_if<endpoint::Remote>(&e)) {
    auto entries = remote::remote_list(r->target);
    if (!entries) return remote_failure(entries.error());
    out.reserve(entries->size());
    for (auto& x : *entries) out.push_back(listed_item(std::move(x.name), x.size, x.is_dir, x.modified));
    return out;
  }
  auto entries = vfs::list_folder(std::get<endpoint::Local>(e).path);
  if (!entries) return std::unexpected(vfs::list_error_text(entries.error()));
  out.reserve(entries->size());
  for (auto& x : *entries) out.push_back(listed_item(std::move(x.name), x.size, x.is_dir, x.modified));
  return out;
}

EndpointResult<void> make_endpoint_folder(const Endpoint& e) {
  if (const auto* r = std::get_if<endpoint::Remote>(&e)) {
    if (auto made = remote::remote_mkdir(r->target); !made) return remote_failure(made.error());
    return {};
  }
  if (auto made = sys::create_directories(std::get<endpoint::Local>(e).path); !made)
    return std::unexpected(sys::io_error_text(made.error()));
  return {};
}

EndpointResult<void> rename_endpoint(const Endpoint& from, const Endpoint& to) {
  const auto* lf = std::get_if<endpoint::Local>(&from);
  const auto* lt = std::get_if<endpoint::Local>(&to);
  if (lf && lt) {
    if (auto moved = sys::move_file(lf->path, lt->path, /*replace_existing=*/true); !moved)
      return std::unexpected(sys::io_error_text(moved.error()));
    return {};
  }
  if (lf || lt) return std::unexpected(std::string(i18n::translate_static("", "not on the same server")));
  if (!same_server(from, to)) return std::unexpected(std::string(i18n::translate_static("", "not on the same server")));
  const auto& rf = std::get<endpoint::Remote>(from).target;
  if (auto moved = remote::remote_rename(rf, std::get<endpoint::Remote>(to).target.path); !moved)
    return remote_failure(moved.error());
  return {};
}

bool usable_listed_name(std::string_view name, const Endpoint& folder) {
  if (std::holds_alternative<endpoint::Local>(folder)) {
    auto step = vfs::safe_entry_path(name);
    return step && name.find_first_of("/\\") == std::string_view::npos &&
           sys::name_from_host(sys::name_to_host(name)) == name;
  }
  if (name.empty() || name == "." || name == "..") return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    return c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
  });
}

std::string unusable_name_text(std::string_view name) {
  return i18n::fill_placeholders(i18n::translate("", "The name {0} can't be used here"),
                                 {remote::printable_text(name)});
}

std::string name_between(std::string_view name, const Endpoint& from, const Endpoint& folder) {
  bool from_remote = is_remote(from), to_remote = is_remote(folder);
  if (from_remote == to_remote) return std::string(name);
  return to_remote ? sys::name_to_host(name) : sys::name_from_host(name);
}

void set_transfer_limit(uint32_t count) { g_transfer_limit = std::clamp<uint32_t>(count, 1, kMaxTransferLimit); }

uint32_t transfer_limit() { return g_transfer_limit; }

std::string first_path_step(std::string_view relative) {
  return std::string(relative.substr(0, relative.find('\\')));
}

}  // namespace orv::jobs
