// The New menu's entries from the desktop's templates.
#include <algorithm>
#include <cctype>

#include "core/name.h"
#include "core/path.h"
#include "core/unicode.h"
#include "shell/open_with.h"
#include "shell/places.h"
#include "shell/shell_new.h"
#include "sys/desktop_entry.h"
#include "sys/entry_kinds.h"
#include "sys/files.h"
#include "sys/fs_file.h"
#include "sys/paths.h"
#include "sys/xdg_dirs.h"

namespace orv::shell {
namespace {

// False as well when the path's information can't be read, so a missing template or a broken link
// gives no entry.
bool is_file(const std::string& windows_path) {
  auto i = sys::file_info(windows_path);
  return i && !i->is_dir;
}

// "Letter.odt" -> {"Letter", ".odt"}; a name without a dot after its first
// character has no extension.
std::pair<std::string, std::string> split_extension(const std::string& name) {
  // The last dot counts: "archive.tar.gz" gives {"archive.tar", ".gz"}, and ".profile" stays
  // whole.
  size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return {name, {}};
  return {name.substr(0, dot), name.substr(dot)};
}

std::string without_ellipsis(std::string s) {
  // Repeats until neither ending is left. The second one is the single ellipsis character, which
  // also takes three bytes in UTF-8, hence the same cut. "Letter..." becomes "Letter".
  for (;;) {
    if (s.ends_with("...")) {
      s.resize(s.size() - 3);
    } else if (s.ends_with("\xE2\x80\xA6")) {
      s.resize(s.size() - 3);
    } else {
      break;
    }
  }
  return std::string(core::trim_white(s));
}

// The label is what the menu shows; the item name and extension together name the new file, and
// the template path says where its content comes from.
std::optional<ShellNewEntry> entry_of(const std::string& label, const std::string& item_name,
                                      const std::string& extension, const std::string& template_path) {
  if (label.empty() || item_name.empty()) return std::nullopt;
  // The base name becomes a file name: one that breaks the name rules gives no entry.
  if (!core::is_plain_step(item_name + extension)) return std::nullopt;
  return ShellNewEntry{extension, label, item_name, ShellNewFileName{template_path}};
}

// A plain template file: named by its name without the extension.
std::optional<ShellNewEntry> plain_template(const std::string& folder, const std::string& name) {
  std::string path = core::join_path(folder, name);
  if (!is_file(path)) return std::nullopt;
  auto [base, ext] = split_extension(name);
  return entry_of(base, base, ext, path);
}

// A "Type=Link" desktop entry whose URL names the template file (relative to
// the entry's folder, absolute, or a file: URI).
std::optional<ShellNewEntry> linked_template(const std::string& host_folder, const std::string& host_file) {
  std::string text;
  {
    // The folder listing gave a host path, but open_file takes the program's Windows form.
    auto win = sys::to_windows(host_file);
    if (!win) return std::nullopt;
    auto f = sys::open_file(*win);
    if (!f) return std::nullopt;
    char buf[16384];
    for (;;) {
      auto n = f->read(buf, sizeof buf);
      if (!n || *n == 0) break;
      text.append(buf, *n);
      // Checked after each chunk of at most 16 KiB: an entry larger than 1 MiB is given up, not
      // cut short.
      if (text.size() > (1u << 20)) return std::nullopt;
    }
  }
  auto kf = sys::KeyFile::parse(text);
  constexpr std::string_view g = "Desktop Entry";
  if (kf.string(g, "Type") != "Link" || kf.boolean(g, "Hidden", false)) return std::nullopt;
  auto url = kf.string(g, "URL");
  // The name is required, since both the label and the new file's name come from it.
  auto name = kf.localized(g, "Name", desktop_locale());
  if (!url || url->empty() || !name) return std::nullopt;
  std::string source = *url;
  // Three forms of URL end up as one absolute host path here; any other scheme is refused.
  if (source.starts_with("file://")) {
    // Only plain local URIs; escapes are resolved byte by byte.
    std::string decoded;
    for (size_t i = 7; i < source.size(); ++i) {
      if (source[i] == '%' && i + 2 < source.size() && std::isxdigit(uint8_t(source[i + 1])) &&
          std::isxdigit(uint8_t(source[i + 2]))) {
        decoded.push_back(char(std::stoi(source.substr(i + 1, 2), nullptr, 16)));
        i += 2;
      } else {
        decoded.push_back(source[i]);
      }
    }
    source = decoded;
  } else if (source.find("://") != std::string::npos) {
    return std::nullopt;
  } else if (!source.starts_with("/")) {
    source = host_folder + "/" + source;
  }
  auto win = sys::to_windows(source);
  if (!win || !is_file(*win)) return std::nullopt;
  // Only the extension is taken from the target. An entry named "Letter..." that links to
  // "form1.odt" is shown as "Letter..." and creates "Letter.odt".
  auto [base, ext] = split_extension(std::string(core::path_leaf_name(*win)));
  return entry_of(*name, without_ellipsis(*name), ext, *win);
}

// The templates of one folder (Windows path), in name order.
std::vector<ShellNewEntry> templates_in(const std::string& folder, bool desktop_entries) {
  // With desktop_entries false, a ".desktop" file is itself a plain template, so the user's own
  // folder can offer one.
  std::vector<ShellNewEntry> out;
  auto listed = sys::list_folder_kinds(folder);
  if (!listed) return out;
  std::vector<std::string> names;
  // Hidden files and editor backups ending in "~" are left out before any file is opened.
  for (const auto& e : *listed)
    if (e.kind != sys::EntryKind::Folder && !e.name.starts_with(".") && !e.name.ends_with("~")) names.push_back(e.name);
  std::sort(names.begin(), names.end());
  // Only linked templates need the host path; if it can't be had, they are skipped and the plain
  // ones still appear.
  auto host_folder = sys::to_host(folder);
  for (const auto& name : names) {
    std::optional<ShellNewEntry> e;
    if (desktop_entries && name.ends_with(".desktop")) {
      if (host_folder) e = linked_template(*host_folder, *host_folder + "/" + name);
    } else {
      e = plain_template(folder, name);
    }
    if (e) out.push_back(std::move(*e));
  }
  return out;
}

}  // namespace

// Collects first and removes duplicates afterwards, so the order of collection decides which entry
// wins: the user's templates come before those of the data directories.
std::vector<ShellNewEntry> template_entries() {
  std::vector<ShellNewEntry> all;
  if (auto user = known_folder_path(folder_id::kTemplates))
    for (auto& e : templates_in(*user, false)) all.push_back(std::move(e));
  for (const auto& dir : sys::xdg_data_search_dirs())
    if (auto win = sys::to_windows(dir + "/templates"))
      for (auto& e : templates_in(*win, true)) all.push_back(std::move(e));
  std::vector<ShellNewEntry> out;
  for (auto& e : all) {
    // Labels that differ only in ASCII case count as the same; the first one stays.
    bool taken = std::any_of(out.begin(), out.end(),
                             [&](const ShellNewEntry& o) { return core::equals_ignore_ascii_case(o.label, e.label); });
    if (!taken) out.push_back(std::move(e));
  }
  // Sorting must follow the duplicate check, or the alphabet would decide the winner. The
  // comparison lowers non-ASCII letters too, so "Übung" and "übung" can both be present and rank
  // equal; the stable sort then keeps them in order of collection.
  std::stable_sort(out.begin(), out.end(), [](const ShellNewEntry& a, const ShellNewEntry& b) {
    return core::to_lower_full(a.label) < core::to_lower_full(b.label);
  });
  return out;
}

}  // namespace orv::shell
