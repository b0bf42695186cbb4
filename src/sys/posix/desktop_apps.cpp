/*
 * Finds installed desktop applications, decides which of them open a MIME type, launches them and
 * edits the user's default entries. Lookups scan the applications folders into maps of ids, put
 * the mimeapps.list files in precedence order over them, and turn an id into a DesktopApp through
 * app_from_file, which rejects unusable entries. key_file serves parsed files from one cache that
 * threads share under g_cache_mutex, while the folder maps are built anew for a call.
 * desktop_default_app_id follows a lookup of its own on raw lines, and a changed default is stored
 * through write_file_atomically.
 */
#include "sys/desktop_apps.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "sys/desktop_entry.h"
#include "sys/faults.h"
#include "sys/process.h"
#include "sys/split.h"
#include "sys/xdg_dirs.h"

namespace orv::sys {
namespace {

// A file of exactly 1,048,576 bytes is still read; one that is larger when opened counts as
// unreadable.
constexpr size_t kMaxKeyFileBytes = 1 << 20;

std::optional<std::string> read_small_file(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  // The checks use the open descriptor, so they hold for the very file that is then read, even
  // when the path is replaced meanwhile.
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || size_t(st.st_size) > kMaxKeyFileBytes) {
    ::close(fd);
    return std::nullopt;
  }
  std::string out;
  char buf[16384];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    out.append(buf, size_t(n));
    // The size was checked before reading; a file that grows meanwhile ends here, at most one
    // buffer (16 KiB) past the limit.
    if (out.size() > kMaxKeyFileBytes) break;
  }
  ::close(fd);
  return out;
}

// Parsed key files, kept while their file stays the same (by change time and size).
struct CachedKeyFile {
  int64_t mtime_ns = 0;
  int64_t ctime_ns = 0;
  int64_t size = 0;
  std::shared_ptr<const KeyFile> file;
};
std::mutex g_cache_mutex;
std::map<std::string, CachedKeyFile> g_cache;

std::shared_ptr<const KeyFile> key_file(const std::string& path) {
  // Null means missing, not a regular file, unreadable or too large. The stamps are taken before
  // the text is read: when the file changes in between, the older stamps are stored, so the next
  // call sees a mismatch and parses again.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
  int64_t mtime = int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
  int64_t ctime = int64_t(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec;
  {
    std::lock_guard lock(g_cache_mutex);
    auto it = g_cache.find(path);
    if (it != g_cache.end() && it->second.mtime_ns == mtime && it->second.ctime_ns == ctime &&
        it->second.size == st.st_size)
      return it->second.file;
  }
  // Reading and parsing run without the lock, so a slow file holds up no other thread. Two threads
  // may parse the same file at once; the later one replaces the entry, and a KeyFile already
  // handed out lives on through its shared_ptr.
  auto text = read_small_file(path);
  if (!text) return nullptr;
  auto parsed = std::make_shared<const KeyFile>(KeyFile::parse(*text));
  std::lock_guard lock(g_cache_mutex);
  g_cache[path] = CachedKeyFile{mtime, ctime, int64_t(st.st_size), parsed};
  return parsed;
}

bool is_executable_file(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// A name with a slash must be the absolute path of an executable regular file: "/usr/bin/vi" is
// checked itself, "bin/vi" is refused, and a plain "vi" is looked up in PATH.
bool program_found(const std::string& program) {
  if (program.empty()) return false;
  if (program.find('/') != std::string::npos) return program[0] == '/' && is_executable_file(program);
  return find_in_path(program).has_value();
}

std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

// The desktop files below one applications folder: id -> host path. A
// file in a subfolder gets the id of its relative path with '-' for '/'.
void scan_applications(const std::string& folder, const std::string& prefix, int depth,
                       std::map<std::string, std::string>& out) {
  // stat follows links, so a link to a parent folder would be entered again and again without this
  // limit. The applications folder has depth 0, and folders up to eight levels below it are read.
  if (depth > 8) return;
  DIR* d = ::opendir(folder.c_str());
  if (!d) return;
  std::vector<std::string> names;
  while (dirent* e = ::readdir(d)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    names.push_back(std::move(name));
  }
  ::closedir(d);
  // readdir promises no order; sorting makes the choice between files with equal ids the same at
  // every run.
  std::sort(names.begin(), names.end());
  for (const auto& name : names) {
    std::string path = folder + "/" + name;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      scan_applications(path, prefix + name + "-", depth + 1, out);
    } else if (S_ISREG(st.st_mode) && name.size() > 8 && name.ends_with(".desktop")) {
      // emplace keeps the first path of an id. "kde/x.desktop" and "kde-x.desktop" both give the
      // id "kde-x.desktop"; the folder name "kde" sorts first, so the file in the subfolder wins.
      // The size test above leaves out a file named just ".desktop", which is 8 characters long.
      out.emplace(prefix + name, path);
    }
  }
}

// The applications folders in lookup order with their desktop files.
struct AppFolder {
  std::string folder;
  std::map<std::string, std::string> ids;
};

std::vector<AppFolder> app_folders() {
  std::vector<AppFolder> out;
  for (const auto& dir : xdg_data_search_dirs()) {
    AppFolder f{dir + "/applications", {}};
    scan_applications(f.folder, "", 0, f.ids);
    out.push_back(std::move(f));
  }
  return out;
}

// The host path of a desktop file id: the first folder that has it.
std::optional<std::string> locate_id(const std::vector<AppFolder>& folders, std::string_view id) {
  for (const auto& f : folders)
    if (auto it = f.ids.find(std::string(id)); it != f.ids.end()) return it->second;
  return std::nullopt;
}

// None for an entry that can't be used: no Desktop Entry group, another type than Application,
// Hidden, no Exec, or a program of TryExec or Exec that isn't found. An entry that is merely kept
// out of menus is still returned, with shown false, because a list may name it as the handler of a
// type.
std::optional<DesktopApp> app_from_file(const std::string& id, const std::string& path, std::string_view locale) {
  auto kf = key_file(path);
  if (!kf) return std::nullopt;
  constexpr std::string_view g = "Desktop Entry";
  if (!kf->has_group(g)) return std::nullopt;
  if (kf->string(g, "Type") != "Application") return std::nullopt;
  if (kf->boolean(g, "Hidden", false)) return std::nullopt;
  auto exec = kf->string(g, "Exec");
  if (!exec || exec->empty()) return std::nullopt;
  if (auto try_exec = kf->string(g, "TryExec"); try_exec && !try_exec->empty() && !program_found(*try_exec))
    return std::nullopt;
  auto tokens = split_exec(*exec);
  if (!tokens || tokens->empty() || !program_found(tokens->front().text)) return std::nullopt;
  DesktopApp app;
  app.id = id;
  app.file = path;
  app.name = kf->localized(g, "Name", locale).value_or(id);
  app.icon = kf->localized(g, "Icon", locale).value_or("");
  app.exec = *exec;
  app.work_dir = kf->string(g, "Path").value_or("");
  app.terminal = kf->boolean(g, "Terminal", false);
  app.mime_types = kf->list(g, "MimeType");
  bool shown = !kf->boolean(g, "NoDisplay", false);
  auto desktops = xdg_current_desktops();
  auto only = kf->list(g, "OnlyShowIn");
  auto never = kf->list(g, "NotShowIn");
  auto current = [&](const std::vector<std::string>& names) {
    for (const auto& n : names)
      if (std::find(desktops.begin(), desktops.end(), lower(n)) != desktops.end()) return true;
    return false;
  };
  // An empty OnlyShowIn sets no restriction. NotShowIn is tested on its own, so a current desktop
  // named in both lists hides the application.
  if (!only.empty() && !current(only)) shown = false;
  if (current(never)) shown = false;
  app.shown = shown;
  return app;
}

std::optional<DesktopApp> find_app(const std::vector<AppFolder>& folders, std::string_view id,
                                   std::string_view locale) {
  // The first folder that has the id decides alone. When its file is unusable, for example with
  // Hidden=true, the result is none even if a later folder has a working file of the same id.
  auto path = locate_id(folders, id);
  if (!path) return std::nullopt;
  return app_from_file(std::string(id), *path, locale);
}

// The mimeapps.list files of one level: a config folder or a data folder's
// applications folder (with that folder's desktop files).
struct Level {
  std::vector<std::string> lists;
  // Null for a config folder. Otherwise it points into the vector given to levels(), which must
  // outlive the levels and must not grow meanwhile.
  const AppFolder* apps = nullptr;
};

std::vector<std::string> lists_in(const std::string& folder) {
  std::vector<std::string> out;
  for (const auto& d : xdg_current_desktops()) out.push_back(folder + "/" + d + "-mimeapps.list");
  out.push_back(folder + "/mimeapps.list");
  return out;
}

std::vector<Level> levels(const std::vector<AppFolder>& folders) {
  std::vector<Level> out;
  std::vector<std::string> configs;
  // The user's own config folder comes first, then the other config folders, then the data
  // folders, so a choice of the user outranks the lists below it.
  if (auto h = xdg_config_home()) configs.push_back(*h);
  for (auto& c : xdg_config_dirs()) configs.push_back(std::move(c));
  for (const auto& c : configs) out.push_back(Level{lists_in(c), nullptr});
  for (const auto& f : folders) out.push_back(Level{lists_in(f.folder), &f});
  return out;
}

bool type_matches(const std::vector<std::string>& listed, const std::vector<std::string>& names) {
  for (const auto& l : listed)
    for (const auto& n : names)
      if (l == n) return true;
  return false;
}

// The associated desktop file ids of one type (with its other names), in
// lookup order, without removed ones.
std::vector<std::string> associated_ids(const std::vector<Level>& lvls, const std::vector<AppFolder>& folders,
                                        const std::vector<std::string>& names) {
  std::vector<std::string> out;
  std::set<std::string> removed;
  // The first mention of an id fixes its place in the order. A removal works only on what comes
  // after it: an id already in the result stays.
  auto add = [&](const std::string& id) {
    if (removed.count(id) || std::find(out.begin(), out.end(), id) != out.end()) return;
    out.push_back(id);
  };
  for (const auto& lvl : lvls) {
    for (const auto& list : lvl.lists) {
      auto kf = key_file(list);
      if (!kf) continue;
      // Additions are taken before the removals of the same list, so an id in both stays
      // associated. The removals then hold for later lists and for the desktop files of this level
      // and later ones: after a config list removes x.desktop, its own MimeType line no longer
      // brings it in.
      for (const auto& n : names)
        for (const auto& id : kf->list("Added Associations", n)) add(id);
      for (const auto& n : names)
        for (const auto& id : kf->list("Removed Associations", n)) removed.insert(id);
    }
    if (!lvl.apps) continue;
    for (const auto& [id, path] : lvl.apps->ids) {
      // A file that a folder earlier in the lookup also has is masked by it.
      if (locate_id(folders, id) != path) continue;
      auto kf = key_file(path);
      if (kf && type_matches(kf->list("Desktop Entry", "MimeType"), names)) add(id);
    }
  }
  return out;
}

std::optional<DesktopApp> listed_default(const std::vector<Level>& lvls, const std::vector<AppFolder>& folders,
                                         const std::vector<std::string>& names, std::string_view locale) {
  // The first usable application wins, in the order of level, list, type name and place in the
  // entry. With "text/plain=a.desktop;b.desktop;" and a.desktop not installed, b.desktop is taken
  // before any later list is looked at.
  for (const auto& lvl : lvls)
    for (const auto& list : lvl.lists) {
      auto kf = key_file(list);
      if (!kf) continue;
      for (const auto& n : names)
        for (const auto& id : kf->list("Default Applications", n))
          if (auto app = find_app(folders, id, locale)) return app;
    }
  return std::nullopt;
}

Status make_folders(const std::string& folder) {
  if (folder.empty() || folder == "/") return {};
  struct stat st {};
  if (::stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? Status{} : fail(ERROR_DIRECTORY, folder);
  // Missing parents are made first: "/a/b" leads to a call for "/a", whose only slash is at 0 and
  // ends the recursion.
  size_t slash = folder.rfind('/');
  if (slash != std::string::npos && slash > 0)
    if (auto r = make_folders(folder.substr(0, slash)); !r) return r;
  // EEXIST counts as success, since another process may have made the folder after the stat above.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::unexpected(Error{from_errno(errno), folder});
  return {};
}

}  // namespace

std::optional<DesktopApp> find_desktop_app(std::string_view id, std::string_view locale) {
  return find_app(app_folders(), id, locale);
}

std::vector<DesktopApp> installed_desktop_apps(std::string_view locale) {
  std::vector<DesktopApp> out;
  std::set<std::string> seen;
  auto folders = app_folders();
  for (const auto& f : folders)
    for (const auto& [id, path] : f.ids) {
      // The id is marked before its file is examined, so a hidden or unusable file in an earlier
      // folder still masks the same id in later ones.
      if (!seen.insert(id).second) continue;
      auto app = app_from_file(id, path, locale);
      if (app && app->shown) out.push_back(std::move(*app));
    }
  std::sort(out.begin(), out.end(), [](const DesktopApp& a, const DesktopApp& b) { return a.id < b.id; });
  return out;
}

std::optional<Terminal> terminal_program() {
  static constexpr const char* kTerminals[] = {"x-terminal-emulator", "gnome-terminal", "konsole", "xfce4-terminal",
                                               "mate-terminal", "lxterminal", "qterminal", "tilix", "xterm"};
  // The array's order is the preference: the first name found in PATH is taken. The flag goes
  // before the command the terminal is to run.
  for (std::string_view name : kTerminals)
    if (auto found = find_in_path(name)) return Terminal{std::move(*found), name == "gnome-terminal" ? "--" : "-e"};
  return std::nullopt;
}

std::vector<std::string> mimeapps_list_files() {
  std::vector<std::string> out;
  // Only the list names may be used here: the apps pointers refer to a temporary vector that
  // needn't outlive the call.
  for (const auto& lvl : levels(app_folders()))
    for (const auto& l : lvl.lists) out.push_back(l);
  return out;
}

MimeApps apps_for_mime_types(const MimeTypeChain& chain, std::string_view locale) {
  MimeApps out;
  auto folders = app_folders();
  auto lvls = levels(folders);
  std::vector<std::string> own = {chain.type};
  own.insert(own.end(), chain.aliases.begin(), chain.aliases.end());

  std::vector<DesktopApp> own_apps;
  for (const auto& id : associated_ids(lvls, folders, own))
    if (auto app = find_app(folders, id, locale)) own_apps.push_back(std::move(*app));
  std::vector<DesktopApp> parent_apps;
  // Applications of the ancestor types are kept apart, because they become the fallback list. An
  // id already found for the type itself or for an earlier ancestor is skipped before its file is
  // parsed, so no application appears twice.
  for (const auto& parent : chain.ancestors)
    for (const auto& id : associated_ids(lvls, folders, {parent})) {
      auto seen = [&](const DesktopApp& a) { return a.id == id; };
      if (std::any_of(own_apps.begin(), own_apps.end(), seen) ||
          std::any_of(parent_apps.begin(), parent_apps.end(), seen))
        continue;
      if (auto app = find_app(folders, id, locale)) parent_apps.push_back(std::move(*app));
    }

  // A listed default of the type or its aliases comes first, then one of each ancestor in turn,
  // then the first associated application, and last the first one of an ancestor. A type without a
  // listed default thus takes its parent's, even when it has associated applications of its own.
  out.default_app = listed_default(lvls, folders, own, locale);
  for (size_t i = 0; !out.default_app && i < chain.ancestors.size(); ++i)
    out.default_app = listed_default(lvls, folders, {chain.ancestors[i]}, locale);
  if (!out.default_app && !own_apps.empty()) out.default_app = own_apps.front();
  if (!out.default_app && !parent_apps.empty()) out.default_app = parent_apps.front();

  // The default is erased from both lists and then put at the head of associated, so it appears
  // once there and never in fallback. With own applications a and b, parent application c and
  // default b, associated becomes b, a and fallback c.
  if (out.default_app) {
    const std::string& def = out.default_app->id;
    std::erase_if(own_apps, [&](const DesktopApp& a) { return a.id == def; });
    std::erase_if(parent_apps, [&](const DesktopApp& a) { return a.id == def; });
    out.associated.push_back(*out.default_app);
  }
  for (auto& a : own_apps) out.associated.push_back(std::move(a));
  out.fallback = std::move(parent_apps);
  return out;
}

Status launch_desktop_app(const DesktopApp& app, const std::vector<std::string>& files, std::string_view locale) {
  if (auto f = injected_fault("launch", app.id)) return std::unexpected(*f);
  ExecContext context{app.name, app.icon, app.file};
  auto runs = exec_argument_vectors(app.exec, context, files);
  if (!runs) return std::unexpected(runs.error());
  std::optional<Terminal> terminal;
  // The terminal is looked up before anything is started, so a missing one fails the launch as a
  // whole.
  if (app.terminal && !(terminal = terminal_program())) return fail(ERROR_NOT_SUPPORTED, "terminal");
  SpawnOptions options;
  options.search_path = true;
  // A Path that isn't an existing absolute folder is ignored rather than failing the launch.
  if (!app.work_dir.empty()) {
    struct stat st {};
    if (app.work_dir[0] == '/' && ::stat(app.work_dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
      options.working_folder = app.work_dir;
  }
  for (auto& argv : *runs) {
    std::string program = argv.front();
    std::vector<std::string> args(argv.begin() + 1, argv.end());
    if (app.terminal) {
      // Both go to the front, so the flag is inserted last: "vim a.txt" in xterm becomes "xterm -e
      // vim a.txt".
      args.insert(args.begin(), program);
      args.insert(args.begin(), terminal->command_flag);
      program = terminal->program;
    }
    // A failure returns at once; the programs started in earlier rounds aren't stopped.
    if (auto pid = spawn_detached(program, args, options); !pid) return std::unexpected(pid.error());
  }
  return {};
}

std::optional<std::string> user_mimeapps_list() {
  auto cfg = xdg_config_home();
  if (!cfg) return std::nullopt;
  // The first list of a current desktop that exists is taken. Otherwise the plain list is named
  // even when it is missing, and set_user_default_entry then creates it.
  for (const auto& d : xdg_current_desktops()) {
    const std::string list = *cfg + "/" + d + "-mimeapps.list";
    struct stat st {};
    if (::stat(list.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return list;
  }
  return *cfg + "/mimeapps.list";
}

std::optional<std::string> desktop_default_app_id(std::string_view mime_type) {
  // Three sources are tried in order: the mimeapps.list files, the caches, then the desktop files
  // themselves. Only the type's own name is looked for, without aliases or ancestors, and only an
  // id from the first source is checked to be installed.
  const std::string prefix = std::string(mime_type) + "=";
  auto lines_of = [](const std::string& path) {
    std::vector<std::string> lines;
    if (auto text = read_small_file(path))
      for (std::string_view line : split(*text, '\n')) lines.emplace_back(line);
    return lines;
  };
  // The lists: the first line of the type in a group that begins "[Default
  // Applications]", its first entry, when that application is installed.
  const auto folders = app_folders();
  for (const std::string& list : mimeapps_list_files()) {
    bool in_defaults = false;
    for (const std::string& line : lines_of(list)) {
      if (line.starts_with("[Default Applications]")) {
        in_defaults = true;
      } else if (line.starts_with("[")) {
        in_defaults = false;
      } else if (in_defaults && line.starts_with(prefix)) {
        // Without a ';' find gives npos, and substr cuts the huge count to the rest of the line:
        // "text/plain=a.desktop" and "text/plain=a.desktop;b.desktop;" both give "a.desktop".
        const std::string id = line.substr(prefix.size(), line.find(';', prefix.size()) - prefix.size());
        if (!id.empty() && find_app(folders, id, {})) return id;
        // The type's first line decides for this list: when its application isn't installed, the
        // search goes on with the next list, not with further lines.
        break;
      }
    }
  }
  // The caches of the data folders: the first line that names the type.
  std::vector<std::string> prefixes;
  // Names with the menu prefix are tried before the plain ones, both in one folder before the next
  // folder. With "gnome-" the order is gnome-defaults.list, gnome-mimeinfo.cache, defaults.list,
  // mimeinfo.cache.
  if (const char* menu = std::getenv("XDG_MENU_PREFIX"); menu && *menu) prefixes.emplace_back(menu);
  prefixes.emplace_back();
  for (const std::string& dir : xdg_data_search_dirs())
    for (const std::string& p : prefixes)
      for (const char* name : {"defaults.list", "mimeinfo.cache"})
        for (const std::string& line : lines_of(dir + "/applications/" + p + name))
          if (line.find(prefix) != std::string::npos) {
            const size_t from = line.find('=') + 1;
            return line.substr(from, line.find(';', from) - from);
          }
  // A desktop file that lists the type, by its initial preference.
  std::optional<std::string> best;
  // Below 0, the value of a file without InitialPreference, so that such a file can become the
  // first candidate.
  long preference = -1;
  std::function<void(const std::string&)> search = [&](const std::string& folder) {
    DIR* d = ::opendir(folder.c_str());
    if (!d) return;
    std::vector<std::string> names;
    while (dirent* e = ::readdir(d))
      if (std::string_view(e->d_name) != "." && std::string_view(e->d_name) != "..") names.emplace_back(e->d_name);
    ::closedir(d);
    std::sort(names.begin(), names.end());
    std::vector<std::string> subfolders;
    for (const std::string& name : names) {
      const std::string path = folder + "/" + name;
      struct stat st {};
      if (::stat(path.c_str(), &st) != 0) continue;
      if (S_ISDIR(st.st_mode)) {
        subfolders.push_back(path);
        continue;
      }
      if (!name.ends_with(".desktop")) continue;
      const auto lines = lines_of(path);
      if (std::none_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(std::string(mime_type) + ";") != std::string::npos; }))
        continue;
      long pref = 0;
      for (const std::string& l : lines)
        if (size_t at = l.find("InitialPreference="); at != std::string::npos) {
          // 18 is the length of "InitialPreference=", so the conversion starts right behind the
          // '='; text that isn't a number gives 0.
          pref = std::strtol(l.c_str() + at + 18, nullptr, 10);
          break;
        }
      // Strictly greater, so the file met first stays on a tie. The files of a folder are met in
      // name order and before those of its subfolders.
      if (pref > preference) {
        preference = pref;
        best = name;
      }
    }
    for (const std::string& sub : subfolders) search(sub);
  };
  for (const std::string& dir : xdg_data_search_dirs()) search(dir + "/applications");
  return best;
}

std::optional<std::string> user_default_entry(std::string_view mime_type) {
  auto path = user_mimeapps_list();
  if (!path) return std::nullopt;
  auto text = read_small_file(*path);
  if (!text) return std::nullopt;
  return KeyFile::parse(*text).raw("Default Applications", mime_type);
}

// With a value, the type ends up with one entry in the group; without one, its entries there are
// removed. The file is edited as lines instead of being written out from a parsed form, so other
// groups, comments and their order stay.
Status set_user_default_entry(std::string_view mime_type, const std::optional<std::string>& value) {
  auto configured = user_mimeapps_list();
  if (!configured) return fail(ERROR_PATH_NOT_FOUND, "XDG_CONFIG_HOME");
  // A link (a managed dotfile) is followed, so the file it names is changed.
  std::string path = *configured;
  if (char* real = ::realpath(path.c_str(), nullptr)) {
    path = real;
    std::free(real);
  }
  std::string text;
  unsigned mode = 0644;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    auto t = read_small_file(path);
    // An existing file that can't be read, or is over the size limit, fails here; going on with
    // empty text would replace its whole content.
    if (!t) return fail(ERROR_INVALID_DATA, path);
    text = std::move(*t);
    mode = st.st_mode & 07777;
  }
  std::vector<std::string> lines;
  // A final newline adds no empty line, and a last line without one is still taken: "a\nb\n" and
  // "a\nb" both give a and b.
  for (size_t at = 0; at < text.size();) {
    size_t nl = text.find('\n', at);
    if (nl == std::string::npos) nl = text.size();
    lines.push_back(text.substr(at, nl - at));
    at = nl + 1;
  }
  auto header_of = [](const std::string& line) -> std::optional<std::string> {
    std::string_view t = line;
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\r')) t.remove_suffix(1);
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    if (t.size() >= 2 && t.front() == '[' && t.back() == ']') return std::string(t.substr(1, t.size() - 2));
    return std::nullopt;
  };
  auto key_of = [](const std::string& line) {
    size_t eq = line.find('=');
    if (eq == std::string::npos) return std::string();
    std::string_view k = std::string_view(line).substr(0, eq);
    while (!k.empty() && (k.back() == ' ' || k.back() == '\t')) k.remove_suffix(1);
    while (!k.empty() && (k.front() == ' ' || k.front() == '\t')) k.remove_prefix(1);
    return std::string(k);
  };
  std::string new_line = std::string(mime_type) + "=" + value.value_or("");
  bool in_group = false, group_seen = false, done = false;
  size_t group_end = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (auto h = header_of(lines[i])) {
      in_group = *h == "Default Applications";
      if (in_group) {
        group_seen = true;
        // The place for a new entry is just after the group's last line that isn't empty. With the
        // header at 0, an entry at 1, an empty line at 2 and the next header at 3, it ends as 2,
        // so the empty line still separates the groups.
        group_end = i + 1;
      }
      continue;
    }
    if (!in_group) continue;
    if (key_of(lines[i]) == mime_type) {
      // The first entry of the type is replaced where it stands; duplicates after it, or every
      // entry when there is no value, are erased.
      if (value && !done) {
        lines[i] = new_line;
        done = true;
      } else {
        lines.erase(lines.begin() + long(i));
        // The next line has moved into this index and must be looked at too. The index is at least
        // 1 here, as the group's header precedes it, so it can't wrap.
        --i;
        continue;
      }
    }
    if (!lines[i].empty()) group_end = i + 1;
  }
  if (value && !done) {
    if (group_seen) {
      lines.insert(lines.begin() + long(group_end), new_line);
    } else {
      while (!lines.empty() && lines.back().empty()) lines.pop_back();
      // A new group at the end is set off by one empty line, except in an empty file.
      if (!lines.empty()) lines.push_back("");
      lines.push_back("[Default Applications]");
      lines.push_back(new_line);
    }
  }
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  while (out.size() >= 2 && out.ends_with("\n\n")) out.pop_back();
  return write_file_atomically(path, out, mode);
}

Status write_file_atomically(const std::string& host_path, std::string_view bytes, unsigned mode) {
  size_t slash = host_path.rfind('/');
  if (slash == std::string::npos) return fail(ERROR_INVALID_NAME, host_path);
  if (auto r = make_folders(host_path.substr(0, slash)); !r) return r;
  // The temporary file lies in the target's own folder, because rename can replace a file only
  // within one file system.
  std::string temp = host_path + ".XXXXXX";
  int fd = ::mkstemp(temp.data());
  if (fd < 0) return std::unexpected(Error{from_errno(errno), host_path});
  // The error number is passed in as an argument, taken before close and unlink can overwrite
  // errno.
  auto failed = [&](int err) -> Status {
    ::close(fd);
    ::unlink(temp.c_str());
    return std::unexpected(Error{from_errno(err), host_path});
  };
  size_t at = 0;
  while (at < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return failed(errno);
    at += size_t(n);
  }
  // mkstemp makes the file with mode 0600, so the wanted mode is set explicitly. fsync comes
  // before the rename, so that the new name doesn't refer to content that hasn't reached the disk.
  if (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0) return failed(errno);
  // Handled apart from the failures above, since the descriptor must not be closed a second time.
  if (::close(fd) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    return std::unexpected(Error{from_errno(err), host_path});
  }
  // Readers see either the old file or the complete new one. Until this step the target is
  // untouched, and on failure only the temporary file is removed.
  if (::rename(temp.c_str(), host_path.c_str()) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    return std::unexpected(Error{from_errno(err), host_path});
  }
  return {};
}

}  // namespace orv::sys
