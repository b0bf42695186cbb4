// Decoding picture files for the preview and the picture window (upright by
// their EXIF orientation, scaled down, turned), and converting pictures to
// JPEG, PNG, BMP or TIFF. Files from disk are untrusted: their size and the
// pixels they would need are checked before anything is decoded.
#pragma once
#include <cstdint>
#include <string_view>
#include <utility>

#include "shell/rgba_image.h"
#include "sys/error.h"

class QImage;

namespace orv::sys {
class OpenFolder;
}

namespace orv::shell {

enum class PictureFormat : uint8_t { Jpeg = 0, Png, Bmp, Tiff };

// The options of a picture conversion (the fields of the stored options that
// the encoder reads).
struct ConvertOptions {
  PictureFormat format = PictureFormat::Jpeg;
  uint8_t quality = 90;    // 1..100 where used (0 counts as 1)
  uint32_t max_width = 0;  // 0: no limit
  uint32_t max_height = 0;
  uint16_t rotate = 0;     // degrees; 90, 180 and 270 (modulo 360) turn
};

// Largest picture file read, and most pixels decoded (of the stored size).
inline constexpr uint64_t kMaxPictureFileBytes = 512ull << 20;
inline constexpr uint64_t kMaxPicturePixels = 1ull << 27;

// The size a picture of w × h gets fitted within W × H (0: no limit in that
// direction); never enlarged, no side below 1.
std::pair<uint32_t, uint32_t> fit_within(uint32_t w, uint32_t h, uint32_t max_w, uint32_t max_h);

// The width and height of the upright picture.
sys::Result<std::pair<uint32_t, uint32_t>> image_pixel_size(std::string_view path);

// The upright picture scaled within max_side × max_side (0: no limit) and
// turned clockwise by `turn_degrees`, in the format the decoder gave (no copy
// of the pixels on the way), for the windows that show it.
sys::Result<QImage> decode_picture_image(std::string_view path, uint32_t max_side, uint32_t turn_degrees);
// The same unturned as pixels, for thumbnails: a picture cut short (a JPEG
// without its end) is none (ERROR_HANDLE_EOF), so that its item gets its
// type's icon.
sys::Result<RgbaImage> load_picture(std::string_view path, uint32_t max_side);

// A decoded picture's pixels, premultiplied.
RgbaImage picture_to_rgba(const QImage& image);

// Writes the converted picture; its width and height. A failure leaves no
// output file behind (and an existing destination untouched).
sys::Result<std::pair<uint32_t, uint32_t>> convert_picture(std::string_view source, std::string_view dest,
                                                            const ConvertOptions& options);
// The same written as the new file `name` of the open folder `folder`,
// never through a link put in its place; `dest` is its whole path, which
// errors name ("create" fault with it). An item at the name stays
// (ERROR_FILE_EXISTS).
sys::Result<std::pair<uint32_t, uint32_t>> convert_picture_in(std::string_view source, const sys::OpenFolder& folder,
                                                               std::string_view name, std::string_view dest,
                                                               const ConvertOptions& options);

}  // namespace orv::shell
