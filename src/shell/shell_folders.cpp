#include "shell/shell_folders.h"

#include <algorithm>
#include <unordered_map>

#include "core/path.h"
#include "core/rename_codes.h"
#include "core/unicode.h"
#include "i18n/translate.h"
#include "shell/places.h"
#include "shell/typenames.h"
#include "sys/drive_info.h"
#include "sys/files.h"
#include "sys/host_names.h"
#include "sys/fs_list.h"
#include "sys/paths.h"
#include "sys/trash.h"
#include "vfs/places.h"

namespace orv::shell {
namespace {

bool is_recycle_bin(std::string_view path) {
  return path.size() == kRecycleBinPath.size() && core::equals_ignore_ascii_case(path, kRecycleBinPath);
}

bool is_this_pc(std::string_view path) {
  return path.size() == kThisPcPath.size() && core::equals_ignore_ascii_case(path, kThisPcPath);
}

std::string drive_type_text(uint32_t type) {
  switch (type) {
    case sys::DRIVE_FIXED: return std::string(i18n::tr("Local Disk"));
    case sys::DRIVE_REMOVABLE: return std::string(i18n::tr("Removable Disk"));
    case sys::DRIVE_REMOTE: return std::string(i18n::tr("Network Drive"));
    case sys::DRIVE_CDROM: return std::string(i18n::tr("CD Drive"));
    default: return std::string(i18n::tr("Drive"));
  }
}

std::vector<ShellEntry> recycle_bin_entries() {
  std::vector<ShellEntry> out;
  // Records of items moved out or deleted from the trash's files go first.
  (void)sys::forget_orphan_trash_records();
  auto entries = sys::list_trash();
  if (!entries) return out;
  for (const auto& e : *entries) {
    ShellEntry s;
    s.name = core::path_leaf_name(e.former_path);
    s.path = std::string(kRecycleBinPath) + "\\" + e.item_path;
    auto info = sys::file_info(e.item_path, false);
    s.is_folder = info && info->is_dir && !info->is_link;
    if (info) {
      s.size = s.is_folder ? 0 : info->size;
      s.modified_ms = info->modified_ms;
    }
    auto ext = core::split_name_ext(s.name, s.is_folder).second;
    s.type_text = file_type_name(ext.empty() ? ext : ext.substr(1), s.is_folder);
    if (auto from = core::parent_path(e.former_path))
      s.type_text = sys::display_name(i18n::fill_placeholders(i18n::translate("", "Deleted from {0}"), {*from}));
    out.push_back(std::move(s));
  }
  return out;
}

sys::Result<std::vector<ShellEntry>> folder_entries(std::string_view folder) {
  std::string pattern = core::join_path(folder, "*");
  auto handle = sys::find_first_file_ex(pattern);
  if (!handle) return std::unexpected(handle.error());
  auto items = sys::find_next_files(*handle);
  if (!items) return std::unexpected(items.error());
  std::vector<ShellEntry> out;
  for (const auto& d : *items) {
    ShellEntry s;
    s.name = d.name;
    s.path = core::join_path(folder, d.name);
    s.is_folder = (d.attributes & sys::FILE_ATTRIBUTE_DIRECTORY) != 0;
    s.is_filesystem = true;
    s.size = s.is_folder ? 0 : d.size;
    s.modified_ms = d.modified_ms;
    auto ext = core::split_name_ext(d.name, s.is_folder).second;
    s.type_text = file_type_name(ext.empty() ? ext : ext.substr(1), s.is_folder);
    out.push_back(std::move(s));
  }
  return out;
}

}  // namespace

bool is_shell_namespace_path(std::string_view path) { return path.size() >= 2 && path.starts_with("::"); }

sys::Result<std::vector<ShellEntry>> list_shell_folder(std::string_view path) {
  if (is_recycle_bin(path)) return recycle_bin_entries();
  if (is_this_pc(path)) {
    std::vector<ShellEntry> out;
    for (const auto& p : list_drive_places())
      out.push_back(ShellEntry{.name = p.label, .path = p.path, .type_text = drive_type_text(sys::get_drive_type(p.path)), .is_filesystem = true, .is_folder = true});
    return out;
  }
  if (is_shell_namespace_path(path)) return sys::fail(sys::ERROR_FILE_NOT_FOUND, std::string(path));
  return folder_entries(path);
}

bool is_recycle_bin_item(std::string_view path) {
  return path.size() > kRecycleBinPath.size() + 1 && path[kRecycleBinPath.size()] == '\\' &&
         is_recycle_bin(path.substr(0, kRecycleBinPath.size()));
}

std::string recycle_bin_item_target(std::string_view path) {
  if (!is_recycle_bin_item(path)) return std::string(path);
  return std::string(path.substr(kRecycleBinPath.size() + 1));
}

std::optional<sys::TrashEntry> recycle_bin_entry(std::string_view path) {
  return recycle_bin_entries_of({std::string(path)}).front();
}

std::vector<std::optional<sys::TrashEntry>> recycle_bin_entries_of(const std::vector<std::string>& paths) {
  std::vector<std::optional<sys::TrashEntry>> out(paths.size());
  if (std::none_of(paths.begin(), paths.end(), [](const std::string& p) { return is_recycle_bin_item(p); })) return out;
  auto entries = sys::list_trash();
  if (!entries) return out;
  std::unordered_map<std::string, size_t> by_key;
  for (size_t i = 0; i < entries->size(); ++i) by_key.emplace(core::path_key((*entries)[i].item_path), i);
  for (size_t i = 0; i < paths.size(); ++i)
    if (is_recycle_bin_item(paths[i]))
      if (auto it = by_key.find(core::path_key(recycle_bin_item_target(paths[i]))); it != by_key.end())
        out[i] = (*entries)[it->second];
  return out;
}

std::string shell_display_name(std::string_view path) {
  if (is_recycle_bin(path)) return std::string(i18n::tr("Recycle Bin"));
  if (is_this_pc(path)) return std::string(i18n::tr("Computer"));
  if (is_shell_namespace_path(path)) return std::string(path);
  std::string_view rest = path.size() >= 2 ? path.substr(2) : std::string_view();
  if (sys::drive_letter_of(path) && rest.find_first_not_of('\\') == std::string_view::npos) {
    if (sys::get_drive_type(path) != sys::DRIVE_NO_ROOT_DIR) return drive_place(std::string(path.substr(0, 2)) + "\\").label;
    return std::string(path);
  }
  if (!sys::path_exists(path) && !sys::file_info(path, false)) return std::string(path);
  std::string leaf = core::path_leaf_name(path);
  return leaf.empty() ? std::string(path) : leaf;
}

vfs::PlaceListing list_shell_place(const vfs::ListRequest& r) {
  vfs::PlaceListing out;
  auto items = list_shell_folder(r.location.text());
  if (!items) {
    out.error = vfs::ListError{vfs::ListError::Other, items.error().message()};
    return out;
  }
  out.total = items->size();
  out.items.reserve(items->size());
  for (ShellEntry& item : *items) {
    core::Entry facts;
    facts.name = std::move(item.name);
    facts.size = item.size;
    facts.modified = item.modified_ms;
    facts.is_dir = item.is_folder;
    if (!r.filter.keeps(facts)) continue;
    vfs::PlaceItem e;
    e.facts = std::move(facts);
    // The drives of This PC are local paths; the Recycle Bin's items stay below it.
    e.location = core::Location::parse(std::move(item.path));
    e.type_text = std::move(item.type_text);
    e.on_disk = false;
    e.place_texts = true;
    out.items.push_back(std::move(e));
  }
  return out;
}

namespace {

std::string shell_title(const core::Location& here) { return shell_display_name(here.text()); }

std::vector<core::Crumb> shell_crumbs(const core::Location& here) {
  return {core::Crumb{shell_display_name(here.text()), here.text()}};
}

std::optional<core::Location> no_parent(const core::Location&) { return std::nullopt; }

// A shell place's text is nothing to type over.
std::string no_address(const core::Location&) { return {}; }

vfs::Panel shell_empty_panel(const core::Location&) {
  return vfs::Panel{std::string(i18n::tr("Nothing here")), {}, vfs::PanelAction::None, {}};
}

// Its items are the shell's own: the drives of This PC, the Recycle Bin's items.
constexpr vfs::PlaceWords kShellWords{
    .no_delete_title = ORV_N("Use the right-click menu here"),
    .no_delete_detail = ORV_N("It has the right delete and restore commands for this place."),
};

vfs::Place shell_place() {
  vfs::Place p;
  p.kind = core::LocationKind::Shell;
  p.abilities = vfs::abilities({vfs::Ability::Nearby, vfs::Ability::HandOut});
  p.words = &kShellWords;
  p.list = &list_shell_place;
  p.title = &shell_title;
  p.crumbs = &shell_crumbs;
  p.parent = &no_parent;
  p.address = &no_address;
  p.empty_panel = &shell_empty_panel;
  return p;
}

}  // namespace

void install_shell_place() { vfs::install_place(shell_place()); }

}  // namespace orv::shell
