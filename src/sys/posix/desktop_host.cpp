#include "sys/desktop_host.h"

#include <gio/gio.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <string>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <xcb/xcb.h>
#undef Status
#undef Bool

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

}  // namespace

std::optional<bool> gsettings_boolean(const char* schema_id, const char* key) {
  GSettingsSchemaSource* source = g_settings_schema_source_get_default();
  if (!source) return std::nullopt;
  GSettingsSchema* schema = g_settings_schema_source_lookup(source, schema_id, TRUE);
  if (!schema) return std::nullopt;
  std::optional<bool> answer;
  if (g_settings_schema_has_key(schema, key)) {
    GSettings* settings = g_settings_new_full(schema, nullptr, nullptr);
    answer = g_settings_get_boolean(settings, key) != 0;
    g_object_unref(settings);
  }
  g_settings_schema_unref(schema);
  return answer;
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
