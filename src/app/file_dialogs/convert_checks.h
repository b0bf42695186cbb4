// What the convert-pictures dialog decides without a window: the formats'
// names and the reading of the typed options.
#pragma once
#include <string>
#include <string_view>

#include "records/options.h"
#include "sys/expected.h"

namespace orv::app {

// "JPEG (.jpg)", "PNG (.png)", "Bitmap (.bmp)", "TIFF (.tif)".
std::string picture_format_label(records::PictureFormat format);

struct ConvertTexts {
  std::string_view quality;
  std::string_view max_width;
  std::string_view max_height;
  int rotate = 0;
};

// The options typed, checked in the order quality (JPEG only; the others
// keep 90), width, height; the first problem's message.
sys::Expected<records::ConvertOptions, std::string> read_convert_options(records::PictureFormat format,
                                                                        const ConvertTexts& texts);

}  // namespace orv::app
