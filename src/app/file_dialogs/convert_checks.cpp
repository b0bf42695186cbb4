/*
 * Gives the picture formats their labels and turns the convert dialog's typed texts into options,
 * or into the message for the first text that can't be used.
 */
#include "app/file_dialogs/convert_checks.h"

#include <algorithm>

#include "core/format.h"
#include "core/unicode.h"
#include "i18n/translate.h"

namespace orv::app {

std::string picture_format_label(records::PictureFormat format) {
  switch (format) {
    case records::PictureFormat::Jpeg: return i18n::translate("", "JPEG (.jpg)");
    case records::PictureFormat::Png: return i18n::translate("", "PNG (.png)");
    case records::PictureFormat::Bmp: return i18n::translate("", "Bitmap (.bmp)");
    case records::PictureFormat::Tiff: return i18n::translate("", "TIFF (.tif)");
  }
  // Reached only by a value outside the four cases, which gets an empty label.
  return {};
}

sys::Expected<records::ConvertOptions, std::string> read_convert_options(records::PictureFormat format,
                                                                        const ConvertTexts& texts) {
  records::ConvertOptions o;
  o.format = format;
  // The parsed number must still pass the range test: "0" parses but is refused, while " 85 " is
  // trimmed and gives 85.
  const auto quality = core::parse_plain_unsigned<uint8_t>(core::trim_white(texts.quality));
  if (quality && *quality >= 1 && *quality <= 100) {
    o.quality = *quality;
  } else if (format == records::PictureFormat::Jpeg) {
    return std::unexpected(i18n::translate("", "Quality is a number from 1 to 100."));
  } else {
    // Quality can't block the other formats. With PNG, "abc" falls back to 90, while a usable "75"
    // is kept as 75.
    o.quality = 90;
  }
  // Tells three cases apart: an empty text gives 0, which stands for no limit, a number gives
  // itself, and an unreadable text gives nullopt. Callers must therefore test the optional and not
  // the number, or an empty box would count as an error.
  auto side = [](std::string_view text) -> std::optional<uint32_t> {
    const std::string_view t = core::trim_white(text);
    if (t.empty()) return 0u;
    return core::parse_plain_unsigned<uint32_t>(t);
  };
  const auto width = side(texts.max_width);
  if (!width) return std::unexpected(std::string("The width is a number of pixels, or empty."));
  const auto height = side(texts.max_height);
  if (!height) return std::unexpected(std::string("The height is a number of pixels, or empty."));
  o.max_width = *width;
  o.max_height = *height;
  // Values outside 0 to 270 are pulled to the nearest end, so -90 becomes 0 and 360 becomes 270;
  // the result always fits 16 bits.
  o.rotate = static_cast<uint16_t>(std::clamp(texts.rotate, 0, 270));
  return o;
}

}  // namespace orv::app
