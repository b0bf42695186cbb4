// A picture as plain pixels, the form in which item pictures, thumbnails and
// decoded picture files reach the UI.
#pragma once
#include <cstdint>
#include <vector>

namespace orv::shell {

// Width × height pixels of red, green, blue and premultiplied alpha, top row first.
struct RgbaImage {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> pixels;
  bool operator==(const RgbaImage&) const = default;
};

}  // namespace orv::shell
