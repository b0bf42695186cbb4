#include "sys/desktop_host.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <xcb/xcb.h>
#undef Status
#undef Bool

#include "sys/environment.h"
#include "sys/xdg_dirs.h"

namespace orv::sys {
namespace {

// A connection of its own to the X display.
struct XDisplay {
  Display* d = XOpenDisplay(nullptr);
  ~XDisplay() {
    if (d) XCloseDisplay(d);
  }
};

int g_x_error = 0;
int note_x_error(Display*, XErrorEvent* e) {
  g_x_error = e->error_code;
  return 0;
}

// Sets a property on a window, true when the display took it.
bool set_property(Display* d, unsigned long window, const char* name, Atom type, int format, const unsigned char* data,
                  int count) {
  XSync(d, False);
  g_x_error = 0;
  auto* old = XSetErrorHandler(note_x_error);
  XChangeProperty(d, window, XInternAtom(d, name, False), type, format, PropModeReplace, data, count);
  XSync(d, False);
  XSetErrorHandler(old);
  return g_x_error == 0;
}

// The settings' path of a schema whose path follows its id, as the desktop's
// own schemas do: org.gnome.desktop.interface is /org/gnome/desktop/interface/.
std::string schema_settings_path(std::string_view schema_id) {
  std::string path = "/";
  for (char c : schema_id) path += c == '.' ? '/' : c;
  return path + '/';
}

// A settings file read whole; none when missing or larger than any such file.
std::optional<std::string> read_settings_file(const std::string& path) {
  constexpr std::streamoff kLargest = 16 << 20;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size < 0 || size > kLargest) return std::nullopt;
  std::string data(size_t(size), '\0');
  in.seekg(0);
  if (!in.read(data.data(), size)) return std::nullopt;
  return data;
}

// A boolean value in GVariant's text form.
std::optional<bool> gvariant_boolean_text(std::string_view v) {
  while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
  while (!v.empty() && (v.back() == ' ' || v.back() == '\t' || v.back() == '\r')) v.remove_suffix(1);
  if (v == "true") return true;
  if (v == "false") return false;
  return std::nullopt;
}

// The key-file backend's value: the group is the path without its outer
// slashes, the value GVariant text.
std::optional<bool> keyfile_boolean(const std::string& path, const char* key) {
  const std::optional<std::string> config = xdg_config_home();
  if (!config) return std::nullopt;
  const std::optional<std::string> text = read_settings_file(*config + "/glib-2.0/settings/keyfile");
  if (!text) return std::nullopt;
  const std::string group = "[" + path.substr(1, path.size() - 2) + "]";
  bool in_group = false;
  std::optional<bool> answer;
  for (std::string_view rest = *text; !rest.empty();) {
    const size_t end = std::min(rest.find('\n'), rest.size());
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(std::min(end + 1, rest.size()));
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.starts_with('[')) {
      in_group = line == group;
      continue;
    }
    const size_t eq = line.find('=');
    if (!in_group || eq == std::string_view::npos) continue;
    std::string_view name = line.substr(0, eq);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    if (name == key) answer = gvariant_boolean_text(line.substr(eq + 1));  // the last one holds
  }
  return answer;
}

// The databases the dconf profile stacks, the topmost first: the user's
// database alone when there is no profile.
std::vector<std::string> dconf_databases() {
  const std::optional<std::string> config = xdg_config_home();
  std::vector<std::string> out;
  std::string name = env_value("DCONF_PROFILE").value_or("user");
  std::optional<std::string> profile;
  if (name.starts_with('/')) {
    profile = read_settings_file(name);
  } else if (!name.empty() && name.find('/') == std::string::npos && name != "." && name != "..") {
    for (const char* dir : {"/etc/dconf/profile/", "/usr/local/share/dconf/profile/", "/usr/share/dconf/profile/"})
      if ((profile = read_settings_file(dir + name))) break;
  }
  if (!profile) {
    if (config) out.push_back(*config + "/dconf/user");
    return out;
  }
  for (std::string_view rest = *profile; !rest.empty();) {
    const size_t end = std::min(rest.find('\n'), rest.size());
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(std::min(end + 1, rest.size()));
    line = line.substr(0, line.find('#'));
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r' || line.back() == '\t')) line.remove_suffix(1);
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string_view kind = line.substr(0, colon), db = line.substr(colon + 1);
    // A name, not a path, for the user's and the system's databases.
    const bool plain = !db.empty() && db.find('/') == std::string_view::npos && db != "." && db != "..";
    if (kind == "user-db" && plain && config)
      out.push_back(*config + "/dconf/" + std::string(db));
    else if (kind == "system-db" && plain)
      out.push_back("/etc/dconf/db/" + std::string(db));
    else if (kind == "file-db" && db.starts_with('/'))
      out.push_back(std::string(db));
  }
  return out;
}

uint32_t gvdb_u32(std::string_view data, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | uint8_t(data[at + size_t(i)]);
  return v;
}

// A boolean stored under `wanted` (a whole path) in a dconf database: a
// GVariant database file, whose root table's items each hold the end of a
// name after their parent's. None when the file isn't one or lacks it.
std::optional<bool> gvdb_boolean(std::string_view data, std::string_view wanted) {
  constexpr size_t kHeader = 24, kItem = 24;
  if (data.size() < kHeader || data.substr(0, 8) != "GVariant" || gvdb_u32(data, 8) != 0) return std::nullopt;
  const uint32_t start = gvdb_u32(data, 16), end = gvdb_u32(data, 20);
  if (start > end || end > data.size() || end - start < 8 || start % 4) return std::nullopt;
  const uint64_t bloom = gvdb_u32(data, start) & ((1u << 27) - 1), buckets = gvdb_u32(data, start + 4);
  const uint64_t items_at = uint64_t(start) + 8 + 4 * (bloom + buckets);
  if (items_at > end) return std::nullopt;
  const uint64_t count = (end - items_at) / kItem;
  // The whole name of item `i`, built from its parents (no deeper than any real tree).
  auto name_of = [&](uint32_t i) -> std::optional<std::string> {
    std::vector<std::string_view> parts;
    for (int depth = 0; i != 0xffffffffu; ++depth) {
      if (i >= count || depth > 64) return std::nullopt;
      const size_t item = size_t(items_at + uint64_t(i) * kItem);
      const uint32_t key_start = gvdb_u32(data, item + 8);
      const uint32_t key_size = uint8_t(data[item + 12]) | uint32_t(uint8_t(data[item + 13])) << 8;
      if (uint64_t(key_start) + key_size > data.size()) return std::nullopt;
      parts.push_back(data.substr(key_start, key_size));
      i = gvdb_u32(data, item + 4);
    }
    std::string name;
    for (auto p = parts.rbegin(); p != parts.rend(); ++p) name += *p;
    return name;
  };
  for (uint32_t i = 0; i < count; ++i) {
    const size_t item = size_t(items_at + uint64_t(i) * kItem);
    if (data[item + 14] != 'v') continue;
    const uint32_t key_size = uint8_t(data[item + 12]) | uint32_t(uint8_t(data[item + 13])) << 8;
    if (key_size > wanted.size() || !wanted.ends_with(data.substr(std::min<size_t>(gvdb_u32(data, item + 8), data.size()), key_size)))
      continue;
    if (name_of(i) != wanted) continue;
    // A variant: its value, a zero byte, its type.
    const uint32_t v_start = gvdb_u32(data, item + 16), v_end = gvdb_u32(data, item + 20);
    if (v_start > v_end || v_end > data.size()) return std::nullopt;
    const std::string_view v = data.substr(v_start, v_end - v_start);
    if (v.size() != 3 || v[1] != '\0' || v[2] != 'b' || uint8_t(v[0]) > 1) return std::nullopt;
    return v[0] == 1;
  }
  return std::nullopt;
}
}  // namespace

std::optional<bool> gsettings_boolean(const char* schema_id, const char* key) {
  const std::string path = schema_settings_path(schema_id);
  const std::optional<std::string> backend = env_value("GSETTINGS_BACKEND");
  if (backend && *backend == "keyfile") return keyfile_boolean(path, key);
  // The memory and null backends hold nothing set.
  if (backend && !backend->empty() && *backend != "dconf") return std::nullopt;
  const std::string wanted = path + key;
  for (const std::string& database : dconf_databases()) {
    std::optional<std::string> data = read_settings_file(database);
    if (!data) continue;
    if (std::optional<bool> v = gvdb_boolean(*data, wanted)) return v;
  }
  return std::nullopt;
}

bool x11_compositor_supports(const char* atom) {
  XDisplay x;
  if (!x.d) return false;
  std::string selection = "_NET_WM_CM_S" + std::to_string(DefaultScreen(x.d));
  if (XGetSelectionOwner(x.d, XInternAtom(x.d, selection.c_str(), False)) == None) return false;
  Atom wanted = XInternAtom(x.d, atom, False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(x.d, DefaultRootWindow(x.d), XInternAtom(x.d, "_NET_SUPPORTED", False), 0, 65536, False,
                         XA_ATOM, &type, &format, &count, &after, &data) != Success ||
      !data)
    return false;
  bool offered = false;
  if (type == XA_ATOM && format == 32) {
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count; ++i) offered |= atoms[i] == wanted;
  }
  XFree(data);
  return offered;
}

bool x11_set_cardinal_property(uint64_t window, const char* name, const uint32_t* values, int count) {
  XDisplay x;
  if (!x.d) return false;
  // Xlib takes 32-bit items as longs.
  std::vector<long> items(values, values + count);
  return set_property(x.d, static_cast<unsigned long>(window), name, XA_CARDINAL, 32,
                      items.empty() ? nullptr : reinterpret_cast<const unsigned char*>(items.data()), count);
}

bool x11_set_text_property(uint64_t window, const char* name, std::string_view text) {
  XDisplay x;
  if (!x.d) return false;
  return set_property(x.d, static_cast<unsigned long>(window), name, XInternAtom(x.d, "UTF8_STRING", False), 8,
                      reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
}

bool x11_make_and_free_pixmap_once(const char* marker, int width, int height) {
  if (width <= 0 || height <= 0 || width > 32767 || height > 32767) return false;
  const uint32_t bytes = uint32_t(std::min<uint64_t>(uint64_t(width) * uint64_t(height) * 4, UINT32_MAX));
  int screen_number = 0;
  xcb_connection_t* c = xcb_connect(nullptr, &screen_number);
  bool done = false;
  const xcb_screen_t* screen = nullptr;
  if (!xcb_connection_has_error(c)) {
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screen_number && screens.rem; ++i) xcb_screen_next(&screens);
    if (screens.rem) screen = screens.data;
  }
  if (screen) {
    const xcb_window_t root = screen->root;
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(marker)), marker), nullptr);
    if (atom) {
      xcb_get_property_reply_t* mark =
          xcb_get_property_reply(c, xcb_get_property(c, 0, root, atom->atom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
      done = mark && mark->format == 32 && xcb_get_property_value_length(mark) == 4 &&
             *static_cast<const uint32_t*>(xcb_get_property_value(mark)) >= bytes;
      std::free(mark);
      if (!done) {
        const xcb_pixmap_t pixmap = xcb_generate_id(c);
        xcb_create_pixmap(c, screen->root_depth, pixmap, root, uint16_t(width), uint16_t(height));
        xcb_free_pixmap(c, pixmap);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, atom->atom, XCB_ATOM_CARDINAL, 32, 1, &bytes);
        // Answered once all are done: a connection closed at once can be
        // dropped by the server before it reads them.
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        done = !xcb_connection_has_error(c);
      }
      std::free(atom);
    }
  }
  xcb_disconnect(c);
  return done;
}

bool has_graphics_device() {
  if (const char* soft = std::getenv("LIBGL_ALWAYS_SOFTWARE"); soft && *soft && std::string_view(soft) != "0")
    return false;
  std::error_code ec;
  if (std::filesystem::exists("/dev/nvidia0", ec)) return true;
  for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec)) {
    const std::string name = e.path().filename().string();
    if (name.starts_with("renderD") || name.starts_with("card")) return true;
  }
  return false;
}

}  // namespace orv::sys
