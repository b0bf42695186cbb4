// The pictures of items on the UI thread: the keys of item pictures (one per
// file type and size, or one per item), the caches of item pictures, small
// icons and overlay icons with the sets that keep a picture from being asked
// for twice, the one process-wide queue of item-picture requests served by
// two worker threads, and the channels of small and overlay icons (one
// worker each). Workers only make pictures; their results come back to the
// UI thread through the event loop. The caches are also read by the image
// providers' loader threads, so they are locked.
#pragma once
#include <QImage>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/tab/tab.h"
#include "core/filter_text.h"

namespace orv::app {

// Item pictures the cache holds at most, and their bytes at most (a thumbnail
// of 256 px is 256 KiB): a few screens of the open views. The next one past
// either lets go of those shown longest ago first.
inline constexpr size_t kImageCacheLimit = 1024;
inline constexpr size_t kImageCacheBytes = size_t(16) << 20;
// Pictures a window's image provider keeps past those its rows show, for a
// folder shown again (it lets go of them past this, or past twice as many
// as its rows showed the last time).
inline constexpr size_t kWindowPictureLimit = 256;
// Items' overlay icons (or the mark that an item has none), items whose
// picture failed, and small icons of single items the caches hold at most;
// the next past the bound empties that cache first.
inline constexpr size_t kOverlayCacheLimit = 20000;
inline constexpr size_t kFailedLimit = 4096;
inline constexpr size_t kSmallIconLimit = 2000;

struct ImageCacheKey {
  std::string key;
  uint32_t px = 0;
  bool thumbnail = false;
  bool overlay = false;
  bool operator==(const ImageCacheKey&) const = default;
};

// A picture of at least kMappedPictureBytes has pages mapped of its own, given
// back to the system when its last holder lets it go: the heap keeps no holes
// where it was. Smaller ones come from the heap. Premultiplied ARGB, the form
// in which the views show them without a copy.
inline constexpr size_t kMappedPictureBytes = size_t(16) << 10;
QImage mapped_image(int width, int height);

// The display scale (1 until a window opens with a larger one) and a base
// size in logical pixels times it, rounded half up and clamped to 32 bits.
float picture_scale();
void set_picture_scale(float scale);
uint32_t scaled_px(uint32_t base);

// Overlay icons shown (icons.overlays). Switching to a new value empties the
// item pictures, the failed marks and the overlay icons; true when it changed.
bool overlay_icons();
bool set_overlay_icons(bool on);

// At start: pictures are made at the screen's scale, with the overlays the
// preference "icons.overlays" asks for (stored value, else on).
void apply_picture_preferences(float screen_scale);

// The key of an item's picture in a folder format's view.
ImageCacheKey image_cache_key(const ListedEntry& item, const core::FolderFormat& format);

// Item pictures.
std::optional<QImage> lookup_image_cache(const std::string& key);
void cache_image(const std::string& key, const QImage& picture);
bool mark_image_failed(const std::string& key);
bool unrequest_image(const std::string& key);

// One queued request of an item picture.
struct ImageRequest {
  std::string key;
  std::string path;
  uint64_t window = 0;
  uint32_t display = 0;
  uint32_t px = 0;
  bool thumbnail = false;
  bool overlay = false;
};

// Replaces the queued requests of that window and display by requests for
// the items that have no picture yet and are not failed or asked for.
void request_item_images(uint64_t window, uint32_t display, const std::vector<const ListedEntry*>& items,
                         const core::FolderFormat& format);
// A window that closed: its queued requests go.
void drop_window_image_requests(uint64_t window);

// A worker's result on the UI thread: the key is no longer asked for; a
// picture goes into the cache, none marks the key failed. Then the listener
// runs (every window shows the pictures it waits for).
void store_item_image(uint64_t window, const std::string& key, std::optional<QImage> picture);
void set_item_image_listener(std::function<void(uint64_t window, const std::string& key)> listener);

// The real maker: the shell's picture of the item, with its overlay drawn.
std::optional<QImage> make_item_picture(const ImageRequest& request);

// Small icons (16 px times the scale) of any path, for the folder tree and
// the bars: the cached picture, else none while it is asked for once.
std::optional<QImage> small_icon_for_path(std::string_view path);
void store_small_icon(const std::string& path, uint32_t px, std::optional<QImage> picture);
// Overlay icons of local paths ("X:\..."), while overlays are on: the
// cached picture, else none (also for "no overlay").
std::optional<QImage> overlay_icon_for_path(std::string_view path);
void store_overlay_icon(const std::string& path, std::optional<QImage> picture);
// Runs after a small or overlay icon arrived (trees and bars redraw).
void set_icon_listener(std::function<void()> listener);
// A further listener, told after the one set above.
void add_icon_listener(std::function<void()> listener);

// F5 on a folder: its overlay pictures and those of everything inside it
// are asked for again.
void forget_folder_overlays(std::string_view folder);

// Paths of items that are gone (deleted, moved away, their folder removed),
// as path keys: tells whether a path or a picture's key is one of them or
// lies inside one.
class GonePaths {
 public:
  explicit GonePaths(const std::vector<std::string>& paths);
  bool empty() const { return m_keys.empty(); }
  // Their path keys, a root's without its separator ("C:" for "C:\").
  const auto& keys() const { return m_keys; }
  // A path key (core::path_key) of a gone item or of an item inside one.
  bool holds(std::string_view path_key) const;
  // An item picture's key (image_cache_key) of such an item; a type's
  // picture, shared by every item of the type, is nobody's.
  bool names_picture(std::string_view picture_key) const;

 private:
  core::TextSet m_keys;
  std::string m_common;   // what every key begins with
  size_t m_shortest = 0;  // the keys' shortest and longest lengths
  size_t m_longest = 0;
};
// The names (as in path keys) of the items inside `folder` that any per-path
// cache has an entry of, or of one inside them, each once.
std::vector<std::string> cached_names_inside(std::string_view folder);
// Gone items' entries go from every per-path cache at once: their item
// pictures, the marks of their failed pictures, their small and overlay icons
// (asked for again should the path come back).
void forget_gone_items(const GonePaths& gone);

// The path is one of the places (known folders and drives).
bool is_place_path(std::string_view path);

}  // namespace orv::app
