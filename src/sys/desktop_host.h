// What the desktop's own interfaces answer: GSettings values, and the X
// display's compositor and window properties. Each asks the display named by
// DISPLAY over a connection of its own.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace orv::sys {

// A boolean set in GSettings for a schema whose path follows its id, read from
// the files of the backend GSETTINGS_BACKEND names (dconf's databases by
// default, as its profile stacks them; the key file) without loading GLib's
// settings; none where nothing sets it (the schema's default holds).
std::optional<bool> gsettings_boolean(const char* schema, const char* key);

// Whether a compositing manager runs on the X display and its root window
// lists `atom` in _NET_SUPPORTED; false when the display can't be asked.
bool x11_compositor_supports(const char* atom);

// Sets a property of an X window to 32-bit CARDINAL values (none: an empty
// list), or to UTF-8 text; true when the display took it.
bool x11_set_cardinal_property(uint64_t window, const char* name, const uint32_t* values, int count);
bool x11_set_text_property(uint64_t window, const char* name, std::string_view text);

// Has the X display make a pixmap of `width` x `height` of its screen's depth
// and free it again, once in the display's life: its root window then carries
// the property `marker` (the pixmap's size in bytes), and a display whose
// marker is as large already is left alone. True when the display did it now
// or before. It waits for the display's answers.
bool x11_make_and_free_pixmap_once(const char* marker, int width, int height);

// Whether the machine has a graphics device to render with (a DRI or NVIDIA
// device node). Without one, OpenGL is emulated on the processor and costs
// more than drawing without it; LIBGL_ALWAYS_SOFTWARE asks for that too.
bool has_graphics_device();

}  // namespace orv::sys
