#include "app/display/typed_location.h"

#include <algorithm>

#include "app/base/test_hooks.h"
#include "app/launch/locations.h"
#include "app/base/remote_sign_in.h"
#include "app/tab/location_kinds.h"
#include "app/tab/selection_lists.h"
#include "app/window/window.h"
#include "app/window/window_notices.h"
#include "core/path.h"
#include "core/unicode.h"
#include "i18n/translate.h"
#include "remote/target.h"
#include "shell/places.h"
#include "shell/shell_folders.h"
#include "store/places.h"
#include "store/store.h"
#include "sys/environment.h"
#include "sys/files.h"
#include "sys/paths.h"
#include "vfs/places.h"

namespace orv::app {
namespace {

std::string trim_blanks(std::string_view t) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t' || t.front() == '\n' || t.front() == '\r'))
    t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\n' || t.back() == '\r'))
    t.remove_suffix(1);
  return std::string(t);
}


std::optional<std::string> builtin_alias(const std::string& word) {
  using namespace shell::folder_id;
  auto known = [](const sys::Guid& id) { return shell::known_folder_path(id); };
  if (word == "~" || word == "home" || word == "profile") return known(kProfile);
  if (word == "docs" || word == "documents") return known(kDocuments);
  if (word == "desktop") return known(kDesktop);
  if (word == "downloads") return known(kDownloads);
  if (word == "pictures") return known(kPictures);
  if (word == "music") return known(kMusic);
  if (word == "videos") return known(kVideos);
  if (word == "appdata") return roaming_folder();
  if (word == "localappdata") return local_folder();
  if (word == "temp") {
    const auto value = sys::env_nonempty("TEMP");
    if (!value) return std::nullopt;
    return normalize_location(*value);
  }
  if (word == "pc" || word == "thispc" || word == "computer") return std::string(shell::kThisPcPath);
  if (word == "bin" || word == "recycle" || word == "recyclebin") return std::string(shell::kRecycleBinPath);
  if (word == "network") return std::string(kNetworkPath);
  // programfiles, windows, system: no such folders here.
  return std::nullopt;
}

}  // namespace

std::string trim_quotes(std::string t) {
  t = trim_blanks(t);
  while (!t.empty() && t.front() == '"') t.erase(t.begin());
  while (!t.empty() && t.back() == '"') t.pop_back();
  return t;
}

std::string take_out_password(std::string_view location) {
  if (!core::Location::parse(std::string(location)).server()) return std::string(location);
  auto parsed = remote::parse_remote_url(trim_blanks(location));
  if (!parsed) return std::string(location);
  // Kept for the run only, where the server sign-in finds it.
  if (parsed->password) (void)remember_password(remote::server_key(parsed->target), *parsed->password, false);
  return remote::remote_target_url(parsed->target);
}

std::optional<std::string> typed_password(std::string_view location) {
  auto target = remote::parse_remote_target(location);
  if (!target) return std::nullopt;
  return remembered_password(remote::server_key(*target));
}

std::string expand_percent_vars(std::string_view text) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    const size_t open = text.find('%', i);
    if (open == std::string_view::npos) {
      out += text.substr(i);
      break;
    }
    out += text.substr(i, open - i);
    const size_t close = text.find('%', open + 1);
    if (close == std::string_view::npos) {
      out += text.substr(open);
      break;
    }
    const std::string name(text.substr(open + 1, close - open - 1));
    const auto value = name.empty() ? std::nullopt : sys::env_value(name);
    if (value)
      out += *value;
    else
      out += text.substr(open, close - open + 1);
    i = close + 1;
  }
  return out;
}

const std::vector<std::string_view>& builtin_alias_names() {
  static const std::vector<std::string_view> kNames{
      "home",    "desktop",  "documents",    "downloads", "pictures", "music",  "videos", "appdata",
      "localappdata", "programfiles", "windows", "system", "temp", "thispc", "recycle", "network"};
  return kNames;
}

bool is_builtin_alias_word(std::string_view name) {
  std::string_view t = name;
  while (!t.empty() && (t.front() == '/' || t.front() == '\\')) t.remove_prefix(1);
  static const std::vector<std::string_view> kWords{
      "~",      "home",     "profile", "docs",         "documents",    "desktop", "downloads", "pictures",
      "music",  "videos",   "appdata", "localappdata", "programfiles", "windows", "system",    "temp",
      "pc",     "thispc",   "computer", "bin",         "recycle",      "recyclebin", "network"};
  const std::string lower = core::to_lower_full(t);
  for (std::string_view w : kWords)
    if (lower == w) return true;
  return false;
}

std::optional<std::string> resolve_alias(std::string_view word,
                                         const std::vector<std::pair<std::string, std::string>>& user_aliases) {
  std::string_view bare = word;
  while (!bare.empty() && (bare.front() == '/' || bare.front() == '\\')) bare.remove_prefix(1);
  const std::string lower = core::to_lower_full(bare);
  if (auto found = builtin_alias(lower)) return found;
  for (const auto& [name, target] : user_aliases)
    if (core::equals_ignore_ascii_case(name, lower)) return target;
  if (auto drive = shell::fixed_drive_with_label(trim_blanks(bare))) return drive;
  return std::nullopt;
}

namespace {

// True for "/name": one step after the slash (a separator at its end aside).
bool single_step(std::string_view text) {
  std::string_view t = text;
  while (!t.empty() && (t.front() == '/' || t.front() == '\\')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == '/' || t.back() == '\\')) t.remove_suffix(1);
  return !t.empty() && t.find_first_of("/\\") == std::string_view::npos;
}

}  // namespace

std::optional<std::string> typed_host_location(std::string_view text) {
  auto win = sys::typed_host_path_to_windows(text);
  if (!win) return std::nullopt;
  return core::without_dot_steps(*win);
}

namespace {

// A path's text without the backslashes at its end (a drive's root keeps its own).
std::string without_end_separators(std::string path) {
  while (path.size() > 3 && path.back() == '\\') path.pop_back();
  return path;
}

}  // namespace

TypedTarget resolve_typed_location(WindowState& w, size_t display, std::string_view text_in) {
  const std::string text = trim_quotes(std::string(text_in));
  TypedTarget out;
  auto problem = [&](std::string_view title, std::string_view detail) {
    out.ok = false;
    out.title = i18n::fill_placeholders(title, {text});
    out.detail = std::string(detail);
    return out;
  };
  auto not_found = [&] { return problem(i18n::tr("Can't find “{0}”"), i18n::tr("Check the spelling and try again.")); };
  auto opens = [&](core::Location location, std::vector<std::string> names = {}) {
    out.ok = true;
    out.location = std::move(location);
    out.names = std::move(names);
    return out;
  };
  // A path of this computer is looked at once, and read as a location once:
  // what is at it, and the archive file it runs into (archives browse as
  // folders and the archive is there).
  std::string path;
  std::optional<sys::Result<sys::FileInfo>> looked;
  auto info_at = [&]() -> const sys::Result<sys::FileInfo>& {
    if (!looked) looked = sys::file_info(path, true);
    return *looked;
  };
  std::optional<core::Location> inside;
  auto archive_location = [&]() -> const core::Location* {
    if (!zip_browse_on()) return nullptr;
    if (!inside) inside = vfs::location_of(without_end_separators(path));
    return inside->archive_file().empty() ? nullptr : &*inside;
  };
  if (text.starts_with('/')) {
    // A path of the host; a single step that names nothing here is an alias word.
    const bool alias_like = single_step(text);
    auto host = typed_host_location(text);
    if (host) path = *host;
    const bool there = host && (info_at() || archive_location());
    if (alias_like && !there) {
      std::vector<std::pair<std::string, std::string>> aliases;
      if (auto listed = store::store_list_aliases(store::ui_store())) aliases = std::move(*listed);
      std::string_view word = text;
      while (word.ends_with('/') || word.ends_with('\\')) word.remove_suffix(1);
      if (auto location = resolve_alias(word, aliases))
        return opens(normalized_location(core::without_password(*location)));
    }
    if (!there) {
      if (!alias_like) return not_found();
      std::string list;
      for (std::string_view n : builtin_alias_names()) list += (list.empty() ? "" : ", /") + std::string(n);
      return problem(i18n::tr("There's no alias “{0}”"), i18n::fill_placeholders(i18n::tr("Built in: /{0}"), {list}));
    }
  } else if (core::Location::parse(text).server()) {
    // A server's address opens as typed, its password kept aside.
    return opens(normalized_location(core::without_password(take_out_password(text))));
  } else if (auto host = typed_host_location(text)) {
    path = *host;  // ~, ~/x, a file URL
  } else if (text.size() >= 5 && core::equals_ignore_ascii_case(text.substr(0, 5), "file:")) {
    return not_found();  // another machine's file
  } else {
    std::string expanded = expand_percent_vars(text);
    // A variable may give a host path ("/home/me"): its steps take either separator.
    if (expanded.starts_with('/')) std::replace(expanded.begin(), expanded.end(), '\\', '/');
    RegularLocationText regular = regular_location_text(expanded);
    if (regular.text.empty()) return not_found();
    // A text that names no path of this computer (a shell place's) opens as it stands.
    if (!regular.system_path) return opens(core::Location::parse(std::move(regular.text)));
    path = std::move(regular.text);
    if (core::path_crumbs(path).empty())
      path = core::without_dot_steps(core::join_path(display_active_tab(w, display)->location.text(), path));
  }
  // Into an archive ("…\sample.zip\docs"), or the archive as a folder
  // ("…\sample.zip\"): the folder inside it opens.
  const bool as_folder = text.ends_with('/') || text.ends_with('\\');
  const sys::Result<sys::FileInfo>& info = info_at();
  if (!info || (!info->is_dir && as_folder))
    if (const core::Location* in_archive = archive_location()) {
      // A file inside the archive: its folder opens with the file selected,
      // as a typed file in a plain folder does.
      if (!as_folder && !in_archive->inner_path().empty()) {
        const auto found = vfs::read_items({in_archive->text()});
        if (!found.empty() && found.front() && !found.front()->facts.is_dir)
          if (auto parent = core::parent_path(in_archive->text()))
            return opens(in_archive->in_same_archive(std::move(*parent)), {core::path_leaf_name(in_archive->text())});
      }
      return opens(*in_archive);
    }
  if (!info) return not_found();
  // What is there is on the disk itself: no step of its path is an archive file.
  if (info->is_dir) return opens(core::Location::parse(path));
  if (auto parent = core::parent_path(path))
    return opens(core::Location::parse(std::move(*parent)), {core::path_leaf_name(path)});
  return problem(i18n::tr("Can't open “{0}”"), i18n::tr("It isn't in a folder."));
}

}  // namespace orv::app
