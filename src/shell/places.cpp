/*
 * Turns folder ids and drive roots into labelled places, and answers a few questions about
 * windows, keys and settings through Qt and the desktop. A folder id goes through
 * known_folder_path, which takes the home folder or an entry of user-dirs.dirs and converts that
 * host path to its Windows form. Drive roots come from one NUL-separated string cut by
 * drive_roots_of, and drive_place labels each of them. list_places joins both kinds, leaving out
 * folders that don't resolve. Nothing is cached here: user-dirs.dirs is read again for each table
 * folder looked up.
 */
#include "shell/places.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QWindow>
#include <algorithm>
#include <cstring>

#include "core/unicode.h"
#include "i18n/translate.h"
#include "shell/desktop_settings.h"
#include "sys/drive_info.h"
#include "sys/files.h"
#include "sys/fs_file.h"
#include "sys/paths.h"
#include "sys/split.h"
#include "sys/utf16.h"
#include "sys/utf8.h"
#include "sys/xdg_dirs.h"

namespace orv::shell {
namespace {

struct UserFolder {
  sys::Guid id;
  const char* key;      // name in user-dirs.dirs
  const char* fallback; // the home folder's usual subfolder
};
// The profile has no row, since known_folder_path answers it from the home folder directly.
constexpr UserFolder kUserFolders[] = {
    {folder_id::kDesktop, "XDG_DESKTOP_DIR", "Desktop"},       {folder_id::kDocuments, "XDG_DOCUMENTS_DIR", "Documents"},
    {folder_id::kDownloads, "XDG_DOWNLOAD_DIR", "Downloads"},  {folder_id::kPictures, "XDG_PICTURES_DIR", "Pictures"},
    {folder_id::kMusic, "XDG_MUSIC_DIR", "Music"},             {folder_id::kVideos, "XDG_VIDEOS_DIR", "Videos"},
    {folder_id::kTemplates, "XDG_TEMPLATES_DIR", "Templates"}, {folder_id::kPublic, "XDG_PUBLICSHARE_DIR", "Public"},
};

// A larger user-dirs.dirs is no list of folders.
constexpr size_t kMostUserDirsBytes = size_t(1) << 20;

// A value of user-dirs.dirs as the shell reads it: in double quotes, with
// \", \\, \$ and \` standing for the character itself (any other backslash
// stays). "$HOME" at its start, unescaped, is the home folder. None when the
// quotes don't enclose the whole value.
std::optional<std::string> user_dirs_value(std::string_view v, const std::string& home) {
  if (v.size() < 2 || v.front() != '"') return std::nullopt;
  v.remove_prefix(1);
  std::string out;
  // With the home folder /home/u, "$HOME/Docs" gives /home/u/Docs. An escaped \$HOME doesn't match
  // here and stays literal text, which configured_folder then skips because it doesn't begin with
  // a slash.
  if (v.starts_with("$HOME")) {
    out = home;
    v.remove_prefix(5);
  }
  for (size_t i = 0; i < v.size(); ++i) {
    const char c = v[i];
    if (c == '"') {
      // An unescaped quote has to be the last character, so "/a"b is refused rather than cut to
      // /a.
      if (i + 1 != v.size()) return std::nullopt;
      return out;
    }
    if (c == '\\' && i + 1 < v.size() && std::string_view("\"\\$`").find(v[i + 1]) != std::string_view::npos)
      out += v[++i];
    else
      out += c;
  }
  return std::nullopt;
}

// The value of a user-dirs.dirs entry as a host path: "$HOME/x" or "/x".
std::optional<std::string> configured_folder(const char* key, const std::string& home) {
  auto config = sys::xdg_config_home();
  auto file = sys::to_windows((config ? *config : home + "/.config") + "/user-dirs.dirs");
  if (!file) return std::nullopt;
  auto text = sys::read_chosen_file(*file, kMostUserDirsBytes);
  if (!text) return std::nullopt;
  std::optional<std::string> found;
  for (std::string_view line : sys::split(*text, '\n')) {
    std::string_view l = core::trim_white(line);
    // The key must be followed directly by '='. The length is tested first so that the index stays
    // inside the line.
    if (l.starts_with('#') || !l.starts_with(key) || l.size() <= std::strlen(key) || l[std::strlen(key)] != '=') continue;
    std::optional<std::string> value = user_dirs_value(l.substr(std::strlen(key) + 1), home);
    if (!value || !value->starts_with('/')) continue;
    // Trailing slashes go so that "$HOME/" equals the home folder in known_folder_path's
    // comparison; a lone "/" stays.
    std::string path = std::move(*value);
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    // The loop goes on: a later usable entry for the same key replaces this one, as a later
    // assignment does in a shell, while an unusable one leaves it standing.
    found = path;
  }
  return found;
}

std::string strip_trailing_backslashes(std::string_view root) {
  while (!root.empty() && root.back() == '\\') root.remove_suffix(1);
  return std::string(root);
}

}  // namespace

std::optional<std::string> known_folder_path(const sys::Guid& id) {
  auto home = sys::home_folder();
  if (!home) return std::nullopt;
  std::optional<std::string> host;
  if (id == folder_id::kProfile) {
    host = *home;
  } else {
    for (const auto& f : kUserFolders) {
      if (!(f.id == id)) continue;
      host = configured_folder(f.key, *home);
      // Returning here, rather than clearing host, keeps the usual subfolder from standing in for
      // a folder that was turned off.
      if (host && *host == *home) return std::nullopt;  // turned off
      // Only the usual subfolder has to exist; a configured folder is returned without looking for
      // it on disk.
      if (!host) {
        std::string usual = *home + "/" + f.fallback;
        auto win = sys::to_windows(usual);
        if (!win || !sys::path_exists(*win)) return std::nullopt;
        host = usual;
      }
    }
  }
  // An id that is neither the profile nor in the table arrives here with host unset.
  if (!host) return std::nullopt;
  auto win = sys::to_windows(*host);
  if (!win) return std::nullopt;
  return *win;
}

std::vector<std::string> drive_roots_of(std::u16string_view strings) {
  strings = strings.substr(0, std::min<size_t>(strings.size(), 512));
  std::vector<std::string> roots;
  size_t pos = 0;
  // "C:\", NUL, "D:\", NUL, NUL gives two roots: the extra NUL makes an empty piece, which is
  // dropped. A last piece without its NUL still counts.
  while (pos < strings.size()) {
    size_t end = strings.find(u'\0', pos);
    if (end == std::u16string_view::npos) end = strings.size();
    if (end > pos) roots.push_back(sys::utf16_to_utf8_lossy(strings.substr(pos, end - pos)));
    pos = end + 1;
  }
  return roots;
}

Place drive_place(const std::string& root) {
  // As the desktop names volumes: the file system's root, else the volume's
  // label, else the folder it is mounted in.
  auto host = sys::to_host(root);
  // The label is only for display and the Place keeps the root itself as its path, so replacing
  // invalid UTF-8 here can't break opening it.
  std::string label;
  if (host && *host == "/")
    label = i18n::tr("File System");
  else if (auto named = volume_label(root))
    label = *named;
  else
    label = host ? sys::replace_invalid_utf8(*host) : strip_trailing_backslashes(root);
  return Place{std::move(label), root, true};
}

std::vector<Place> list_drive_places() {
  std::vector<Place> out;
  for (const auto& root : drive_roots_of(sys::logical_drive_strings())) out.push_back(drive_place(root));
  return out;
}

std::vector<Place> list_places() {
  const std::pair<const char*, sys::Guid> standard[] = {
      {ORV_N("Home"), folder_id::kProfile},         {ORV_N("Desktop"), folder_id::kDesktop},
      {ORV_N("Documents"), folder_id::kDocuments},  {ORV_N("Downloads"), folder_id::kDownloads},
      {ORV_N("Pictures"), folder_id::kPictures},    {ORV_N("Music"), folder_id::kMusic},
      {ORV_N("Videos"), folder_id::kVideos},
  };
  std::vector<Place> out;
  for (const auto& [label, id] : standard)
    if (auto path = known_folder_path(id)) out.push_back(Place{std::string(i18n::tr(label)), *path, false});
  for (auto& p : list_drive_places()) out.push_back(std::move(p));
  return out;
}

uint32_t logical_drive_mask() { return sys::logical_drive_mask(); }

std::optional<std::string> volume_label(std::string_view root) {
  auto label = sys::get_volume_label(root);
  // An empty label counts as none, which sends drive_place on to the mount folder and keeps an
  // empty search text from matching an unnamed drive.
  if (!label || label->empty()) return std::nullopt;
  return *label;
}

std::optional<std::string> fixed_drive_with_label(std::string_view label) {
  std::string_view wanted = core::trim_white(label);
  for (const auto& root : drive_roots_of(sys::logical_drive_strings())) {
    if (sys::get_drive_type(root) != sys::DRIVE_FIXED) continue;
    auto have = volume_label(root);
    // Only the wanted label was trimmed; the volume's own is compared as it stands. With equal
    // labels the first drive in the list wins.
    if (have && have->size() == wanted.size() && core::equals_ignore_ascii_case(*have, wanted)) return root;
  }
  return std::nullopt;
}

bool apply_window_backdrop(WindowHandle window, bool dark, bool backdrop) {
  // Asked for even without the backdrop, since the dark or light title bar doesn't depend on it.
  request_title_bar_variant(window, dark);
  if (!backdrop) return false;
  return compositor_offers_backdrop() && request_backdrop(window);
}

bool is_ctrl_down() {
  // Queries the keyboard's state at this moment, not the state left by the last event Qt handled.
  return qGuiApp && (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier);
}

WindowHandle foreground_window() { return qGuiApp ? QGuiApplication::focusWindow() : nullptr; }

WindowHandle window_under_cursor() {
  if (!qGuiApp) return nullptr;
  QWindow* w = QGuiApplication::topLevelAt(QCursor::pos());
  return w;
}

bool client_area_animations_on() { return desktop_animations_setting().value_or(true); }

}  // namespace orv::shell
