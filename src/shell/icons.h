// The pictures of items: icons from the desktop's icon theme, thumbnails
// (thumbnails.h), and the small overlay badges (the link arrow), handed over as
// plain pixel buffers the UI can draw.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "shell/rgba_image.h"
#include "sys/error.h"

class QImage;

namespace orv::shell {

// The overlay index of links (the shortcut arrow).
inline constexpr int kLinkOverlay = 2;

// The icon of a path: the desktop's pictures of This PC, the Recycle Bin,
// Network and Libraries, the stock picture of removable, network, optical and
// RAM drive roots, else the item's own icon (the standard folders have theirs).
sys::Result<RgbaImage> path_icon(std::string_view path, uint32_t pixel_size);

// A thumbnail of the content (with `thumbnail`: from the desktop's thumbnail
// cache, a picture decoded here, or an installed thumbnailer; see
// thumbnails.h), else the item's icon from the icon theme, at most pixel_size in both directions (an icon may come
// larger when the theme has no smaller one).
sys::Result<RgbaImage> shell_item_image(std::string_view path, uint32_t pixel_size, bool thumbnail);

// The overlay badge of the item (kLinkOverlay for links), 0 for none.
int icon_overlay_index(std::string_view path);

// The badge as a whole transparent icon-sized picture with the badge in its
// bottom-left corner; the size is that of the image list the pixel size picks
// (16, 32, 48 or 256).
sys::Result<RgbaImage> image_list_icon(int overlay_index, uint32_t pixel_size);

// Draws the overlay into the bottom-left square of the base (source-over of
// premultiplied pixels, nearest-neighbour scaling).
void draw_overlay(RgbaImage& base, const RgbaImage& overlay);

// A decoded bitmap's pixels, as the desktop hands a bitmap over: kept as they
// are when any pixel has alpha, else made opaque. E_FAIL-like error
// (ERROR_INVALID_DATA) for an empty picture.
sys::Result<RgbaImage> bitmap_to_rgba(const QImage& bitmap);
// An icon's pixels: bitmap_to_rgba with the colours premultiplied by alpha.
sys::Result<RgbaImage> icon_to_rgba(const QImage& icon);

// The drive type of a drive root ("D:" or "d:\"), none for any other path.
std::optional<uint32_t> drive_root_type(std::string_view path);

}  // namespace orv::shell
