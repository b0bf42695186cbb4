// Thumbnails by the desktop's standard: the shared thumbnail cache
// ($XDG_CACHE_HOME/thumbnails/{normal,large}, named by the MD5 of the file's
// URI and valid while its Thumb::URI and Thumb::MTime match the file), the
// pictures this program makes written into it, and the installed
// thumbnailers (.thumbnailer files of the data folders) for other types.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "shell/rgba_image.h"
#include "sys/error.h"

class QImage;

namespace orv::shell {

// The cache sizes: "normal" holds pictures of at most 128 pixels, "large" 256.
inline constexpr uint32_t kNormalThumbnail = 128;
inline constexpr uint32_t kLargeThumbnail = 256;

// How long a thumbnailer may run, and the most bytes it may write.
inline constexpr int kThumbnailerTimeoutMs = 15'000;
inline constexpr uint64_t kThumbnailerMaxBytes = 32ull << 20;

// The cache folder ($XDG_CACHE_HOME/thumbnails), none without a home.
std::optional<std::string> thumbnail_cache_folder();

// The cache file name of a URI: the MD5 of its bytes in lower-case hex and ".png".
std::string thumbnail_file_name(std::string_view uri);

// The thumbnail of an item at most pixel_size in both directions: a valid one
// from the cache; else one this program decodes (pictures) or an installed
// thumbnailer makes, which is then stored in the cache (a failure of the
// thumbnailer is noted under "fail/orvanel", so it isn't run again until the
// file changes). Above 256 pixels pictures are decoded at the size asked for
// and other types get the large cached picture. The error when there is none.
sys::Result<RgbaImage> item_thumbnail(std::string_view path, uint32_t pixel_size);

// The valid cached thumbnail of a host file for the size (or a larger one;
// with `smaller_too` also a smaller one), if there is one.
std::optional<QImage> cached_thumbnail(const std::string& host_path, uint32_t pixel_size, bool smaller_too);

// Stores a thumbnail of the host file in the cache folder for the size
// (scaled down to fit it), with the file's URI, modification time, size and
// MIME type: written to a temporary file and renamed into place, 0600, in
// 0700 folders.
sys::Status store_thumbnail(const std::string& host_path, const QImage& picture, uint32_t pixel_size);

}  // namespace orv::shell
