// The remembered options of copying with options and of converting pictures.
#pragma once
#include <string>

#include "records/codec.h"

namespace orv::records {

// What happens when an item is already there.
enum class CopyUpdate : uint8_t { Ask = 0, Newer, ExistingNewer, Skip };

struct CopyOptions {
  std::string only;  // "Only files named": patterns with ";" between; empty: every file
  CopyUpdate update = CopyUpdate::Ask;
  bool keep_created = false;  // carry over the creation date
  bool attributes = true;
  bool security = false;  // the permissions
  bool streams = true;    // alternate data streams

  bool operator==(const CopyOptions&) const = default;
};

enum class PictureFormat : uint8_t { Jpeg = 0, Png, Bmp, Tiff };

struct ConvertOptions {
  PictureFormat format = PictureFormat::Jpeg;
  uint8_t quality = 90;     // JPEG quality
  uint32_t max_width = 0;   // pixels the pictures must fit in; 0: free
  uint32_t max_height = 0;
  uint16_t rotate = 0;      // degrees clockwise: 0, 90, 180 or 270

  bool operator==(const ConvertOptions&) const = default;
};

template <>
struct EnumNames<CopyUpdate> {
  static constexpr std::array<std::string_view, 4> names = {"Ask", "Newer", "ExistingNewer", "Skip"};
};
template <>
struct EnumNames<PictureFormat> {
  static constexpr std::array<std::string_view, 4> names = {"Jpeg", "Png", "Bmp", "Tiff"};
};
template <>
struct Record<CopyOptions> {
  static constexpr auto fields = std::tuple{
      field("only", &CopyOptions::only),         field("update", &CopyOptions::update),
      field("keep_created", &CopyOptions::keep_created), field("attributes", &CopyOptions::attributes),
      field("security", &CopyOptions::security), field("streams", &CopyOptions::streams)};
};
template <>
struct Record<ConvertOptions> {
  static constexpr auto fields = std::tuple{
      field("format", &ConvertOptions::format),         field("quality", &ConvertOptions::quality),
      field("max_width", &ConvertOptions::max_width),   field("max_height", &ConvertOptions::max_height),
      field("rotate", &ConvertOptions::rotate)};
};

}  // namespace orv::records
