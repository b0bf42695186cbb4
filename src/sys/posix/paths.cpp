/*
 * Translates between Windows paths and host paths through a table of drives built from the mount
 * table. C is the host root, and other volumes on block devices get the letters from D on.
 * to_host() looks up a letter's root and appends the steps, while to_windows() looks for the
 * deepest root that contains the host path. Both read the table under one mutex, which loads on
 * first use and stays as it is until refresh_drives() or a test replaces it. Paths typed in host
 * form, with a tilde or as a file URL, are first brought to a host path and then go through
 * to_windows().
 */
#include "sys/paths.h"

#include "sys/faults.h"
#include "sys/hex_digit.h"
#include "sys/host_names.h"
#include "sys/posix/fs_common.h"
#include "sys/split.h"
#include "sys/test_hooks.h"
#include "sys/xdg_dirs.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>

namespace orv::sys {
namespace {

// Guards the three variables below.
std::mutex g_mutex;
std::vector<DriveMount> g_table;
bool g_loaded = false;
// While set, refresh_drives() leaves the table alone, so a test's drives survive code that
// refreshes.
bool g_overridden = false;

// Unescapes the octal escapes (\040) of /proc/self/mountinfo fields.
std::string unescape_mount_field(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 3 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1]))) {
      // For \040 this is 0 * 64 + 4 * 8 + 0 = 32, a space. The kernel escapes blanks this way,
      // which is why a line can be split at blanks first and unescaped afterwards.
      int v = (s[i + 1] - '0') * 64 + (s[i + 2] - '0') * 8 + (s[i + 3] - '0');
      out.push_back(static_cast<char>(v));
      i += 3;
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

// One line of /proc/self/mountinfo:
// id parent major:minor root mountpoint options [optional...] - fstype source superopts
struct MountLine {
  std::string root, mount_point, fstype, source;
};

std::vector<MountLine> read_mount_lines() {
  std::vector<MountLine> lines;
  std::ifstream in("/proc/self/mountinfo");
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream ls(line);
    std::string id, parent, majmin, options;
    MountLine m;
    ls >> id >> parent >> majmin >> m.root >> m.mount_point >> options;
    std::string tok;
    // The number of optional fields varies and may be zero, so the lone dash is the one mark of
    // where the file system type starts.
    while (ls >> tok && tok != "-") {
    }
    ls >> m.fstype >> m.source;
    m.mount_point = unescape_mount_field(m.mount_point);
    m.source = unescape_mount_field(m.source);
    lines.push_back(std::move(m));
  }
  return lines;
}

// Builds the table afresh without touching the shared state. C is put in first and is there even
// when the mount table can't be read; its device and type then stay empty.
std::vector<DriveMount> read_mount_table() {
  std::vector<DriveMount> table;
  table.push_back(DriveMount{'C', "/", {}, {}});
  std::vector<DriveMount> extra;
  for (auto& m : read_mount_lines()) {
    if (m.mount_point == "/") {
      table[0].device = m.source;
      table[0].fs_type = m.fstype;
      continue;
    }
    // Only volumes backed by a block device become drives; pseudo and
    // bind-mounted files (a container's /etc/hosts) do not.
    if (m.source.rfind("/dev/", 0) != 0 || m.root != "/") continue;
    // Of several volumes mounted on the same folder the first one listed gives the drive its
    // device and type.
    if (std::any_of(extra.begin(), extra.end(),
                    [&](const DriveMount& d) { return d.host_root == m.mount_point; }))
      continue;
    extra.push_back(DriveMount{0, m.mount_point, m.source, m.fstype});
  }
  // Letters follow the sorted paths, not the mount order. With /data and /media/usb these are D
  // and E; if /backup is mounted later, the next refresh makes it D and moves the others to E and
  // F.
  std::sort(extra.begin(), extra.end(),
            [](const DriveMount& a, const DriveMount& b) { return a.host_root < b.host_root; });
  char letter = 'D';
  for (auto& d : extra) {
    // D to Z leaves room for 23 volumes; those sorted after them get no letter.
    if (letter > 'Z') break;
    d.letter = letter++;
    table.push_back(std::move(d));
  }
  return table;
}

// The caller must hold g_mutex, and for as long as it uses the reference, since a refresh replaces
// the vector's contents.
const std::vector<DriveMount>& table_locked() {
  if (!g_loaded) {
    g_table = read_mount_table();
    g_loaded = true;
  }
  return g_table;
}

bool is_sep(char c) { return c == '\\' || c == '/'; }

}  // namespace

// Unlike the drive table this takes in pseudo file systems and bind mounts too, and reads the
// mount table anew at each call. The host root comes first and a mount point is listed once.
std::vector<std::string> detail::host_mount_points() {
  std::vector<std::string> points{"/"};
  for (auto& m : read_mount_lines())
    if (std::find(points.begin(), points.end(), m.mount_point) == points.end()) points.push_back(std::move(m.mount_point));
  return points;
}

std::vector<DriveMount> drives() {
  std::lock_guard lock(g_mutex);
  return table_locked();
}

void refresh_drives() {
  std::lock_guard lock(g_mutex);
  if (g_overridden) return;
  g_table = read_mount_table();
  g_loaded = true;
}

// An empty table ends the override and reads the real mounts again; any other one stays in force
// until then.
void set_drives_for_testing(std::vector<DriveMount> table) {
  std::lock_guard lock(g_mutex);
  if (table.empty()) {
    g_overridden = false;
    g_table = read_mount_table();
  } else {
    g_overridden = true;
    g_table = std::move(table);
  }
  g_loaded = true;
}

// Gives the letter in upper case, or 0 when the path doesn't start with one: \\?\c:\x gives C. It
// looks at the text alone, so the drive need not exist.
char drive_letter_of(std::string_view p) {
  if (p.starts_with("\\\\?\\") && !p.starts_with("\\\\?\\UNC\\")) p.remove_prefix(4);
  if (p.size() >= 2 && p[1] == ':' && std::isalpha(static_cast<unsigned char>(p[0])))
    return static_cast<char>(std::toupper(static_cast<unsigned char>(p[0])));
  return 0;
}

Result<std::string> to_host(std::string_view p) {
  std::string_view orig = p;
  if (p.starts_with("\\\\?\\UNC\\")) return fail(ERROR_BAD_NETPATH, std::string(orig));
  if (p.starts_with("\\\\?\\")) p.remove_prefix(4);
  if (p.size() >= 2 && is_sep(p[0]) && is_sep(p[1])) return fail(ERROR_BAD_NETPATH, std::string(orig));
  char letter = drive_letter_of(p);
  if (!letter) return fail(ERROR_INVALID_NAME, std::string(orig));
  // Refuses drive-relative paths such as C:name; a bare C: passes and means the drive's root.
  if (p.size() > 2 && !is_sep(p[2])) return fail(ERROR_INVALID_NAME, std::string(orig));
  std::string root;
  {
    std::lock_guard lock(g_mutex);
    for (const auto& d : table_locked())
      if (d.letter == letter) root = d.host_root;
  }
  if (root.empty()) return fail(ERROR_INVALID_DRIVE, std::string(orig));
  // The steps keep their characters; names the map carries become host bytes.
  std::string rest;
  for (char c : p.substr(std::min<size_t>(2, p.size()))) {
    if (c == '\0') return fail(ERROR_INVALID_NAME, std::string(orig));
    char h = is_sep(c) ? '/' : c;
    // An empty rest is compared with the root's end, so "/" and "/mnt/x" both join with one slash.
    // C:\a\\b gives the rest "a/b" after "/", while D:\a gives "/a" after "/mnt/x".
    if (h == '/' && (rest.empty() ? root.back() == '/' : rest.back() == '/')) continue;  // repeated separators
    rest.push_back(h);
  }
  std::string out = root + name_to_host(rest);
  if (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

namespace detail {

// Gives a test's injected fault for this operation precedence over the translation. For
// PathIs::Item, trailing slashes are dropped, because with one the system would follow a link
// rather than act on the link itself.
Result<std::string> host_of(std::string_view op, std::string_view windows_path, PathIs form) {
  if (auto f = injected_fault(op, fault_path(windows_path))) return std::unexpected(*f);
  auto host = to_host(windows_path);
  if (host && form == PathIs::Item)
    while (host->size() > 1 && host->back() == '/') host->pop_back();
  return host;
}

// Turns a host path in an error's context into the Windows form. A context that isn't an absolute
// host path, or that can't be translated, stays as it was.
Status windows_context(Status s) {
  if (!s && s.error().context.starts_with('/'))
    if (auto w = to_windows(s.error().context)) s.error().context = std::move(*w);
  return s;
}

}  // namespace detail

Result<std::string> to_windows(std::string_view host) {
  if (host.empty() || host[0] != '/') return fail(ERROR_INVALID_NAME, std::string(host));
  DriveMount best;
  {
    std::lock_guard lock(g_mutex);
    size_t best_len = 0;
    for (const auto& d : table_locked()) {
      const std::string& r = d.host_root;
      // The character after the root must be a slash, so a drive at /mnt/data doesn't claim
      // /mnt/database.
      bool match = r == "/" || host == r ||
                   (host.size() > r.size() && host.starts_with(r) && host[r.size()] == '/');
      // The longest root wins: /mnt/data/a matches both C at "/" and D at "/mnt/data", and becomes
      // D:\a. The second test lets the first match in.
      if (match && (r.size() > best_len || best.host_root.empty())) {
        best = d;
        best_len = r.size();
      }
    }
  }
  if (best.host_root.empty()) return fail(ERROR_INVALID_DRIVE, std::string(host));
  std::string_view rest = host.substr(best.host_root == "/" ? 0 : best.host_root.size());
  std::string out;
  out.push_back(best.letter);
  out += ":\\";
  for (std::string_view step : split(rest, '/')) {
    if (step.empty()) continue;
    if (out.back() != '\\') out.push_back('\\');
    out += name_from_host(step);
  }
  return out;
}

namespace {

// The host path of a file URL of this machine; none for another machine's.
std::optional<std::string> file_url_path(std::string_view url) {
  std::string_view rest = url.substr(7);  // after "file://"
  const size_t slash = rest.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const std::string_view host = rest.substr(0, slash);
  if (!host.empty() && host != "localhost") return std::nullopt;
  rest = rest.substr(slash);
  // A query or a fragment is no part of the path.
  rest = rest.substr(0, rest.find_first_of("?#"));
  std::string out;
  for (size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == '%' && i + 2 < rest.size() && hex_value(rest[i + 1]) >= 0 &&
        hex_value(rest[i + 2]) >= 0) {
      out.push_back(char(hex_value(rest[i + 1]) * 16 + hex_value(rest[i + 2])));
      i += 2;
    } else {
      out.push_back(rest[i]);
    }
  }
  // A NUL can't be in a host path.
  if (out.find('\0') != std::string::npos) return std::nullopt;
  return out;
}

// The prefix must be given in lower case, as the text alone is folded.
bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

}  // namespace

// Accepts an absolute host path, "~" with or without a path after it, and a file URL. Another
// user's home, as in ~name, isn't expanded and ends as ERROR_INVALID_NAME, as does a path already
// in Windows form.
Result<std::string> typed_host_path_to_windows(std::string_view text) {
  std::string host;
  if (text.starts_with('/')) {
    host = std::string(text);
  } else if (text == "~" || text.starts_with("~/")) {
    auto home = home_folder();
    if (!home) return fail(ERROR_PATH_NOT_FOUND, std::string(text));
    host = *home + std::string(text.substr(1));
  } else if (starts_with_ignoring_case(text, "file://")) {
    auto path = file_url_path(text);
    if (!path) return fail(ERROR_BAD_NETPATH, std::string(text));
    host = std::move(*path);
  } else {
    return fail(ERROR_INVALID_NAME, std::string(text));
  }
  return to_windows(host);
}

}  // namespace orv::sys
