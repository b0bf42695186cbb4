#include "shell/pictures.h"

#include <QtCore/QBuffer>
#include <QtCore/QIODevice>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <QtGui/QImageWriter>
#include <QtGui/QTransform>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <random>
#include <string>

#include "shell/file_device.h"
#include "sys/files.h"
#include "sys/fs_file.h"
#include "sys/held_tree.h"
#include "sys/whole_items.h"
#include "sys/host_names.h"
#include "sys/paths.h"

namespace orv::shell {
namespace {

constexpr int kAllocationLimitMb = int((kMaxPicturePixels * 4) >> 20) + 64;

// A picture that may be read: it exists, is a file and is not larger than
// the cap.
sys::Status check_picture_file(std::string_view path) {
  auto info = sys::file_info(path);
  if (!info) return std::unexpected(info.error());
  if (info->is_dir) return sys::fail(sys::ERROR_ACCESS_DENIED, std::string(path));
  if (info->size > kMaxPictureFileBytes) return sys::fail(sys::ERROR_FILE_TOO_LARGE, std::string(path));
  return {};
}

// Opens the reader and checks the stored size before any pixel is decoded;
// the upright size and whether the stored picture lies on its side.
struct Opened {
  QSize upright;
  bool sideways = false;
};

sys::Result<Opened> open_reader(QImageReader& reader, FileDevice& file, std::string_view path) {
  if (!file.open(QIODevice::ReadOnly)) return sys::fail(sys::ERROR_INVALID_DATA, std::string(path));
  // The format its name gives, as a reader of the file by name would take it.
  reader.setDevice(&file);
  reader.setFormat(picture_format_of(path));
  reader.setAutoTransform(true);
  QImageReader::setAllocationLimit(kAllocationLimitMb);
  QSize stored = reader.size();
  if (!reader.canRead() || !stored.isValid() || stored.isEmpty())
    return sys::fail(sys::ERROR_INVALID_DATA, std::string(path));
  Opened o;
  o.sideways = (reader.transformation() & QImageIOHandler::TransformationRotate90) != 0;
  o.upright = o.sideways ? stored.transposed() : stored;
  return o;
}

// The upright first frame, scaled within max_w × max_h while it is decoded;
// with `whole_only` a picture cut short is no picture.
sys::Result<QImage> read_upright(std::string_view path, uint32_t max_w, uint32_t max_h, bool whole_only = false) {
  if (auto ok = check_picture_file(path); !ok) return std::unexpected(ok.error());
  FileDevice file(FileDevice::at(path));
  QImageReader reader;
  auto opened = open_reader(reader, file, path);
  if (!opened) return std::unexpected(opened.error());
  // A JPEG decoder asks for bytes past the end only when the picture is cut
  // short (it stops at its end marker otherwise, and the missing part would
  // come out grey): read unbuffered, the device sees each of its asks.
  std::optional<FileDevice> watched;
  if (whole_only && (reader.format() == "jpeg" || reader.format() == "jpg")) {
    watched.emplace(FileDevice::at(path));
    if (!watched->open(QIODevice::ReadOnly | QIODevice::Unbuffered))
      return sys::fail(sys::ERROR_INVALID_DATA, std::string(path));
    reader.setDevice(&*watched);
  }
  if (uint64_t(opened->upright.width()) * uint64_t(opened->upright.height()) > kMaxPicturePixels)
    return sys::fail(sys::ERROR_NOT_ENOUGH_MEMORY, std::string(path));
  auto [w, h] = fit_within(uint32_t(opened->upright.width()), uint32_t(opened->upright.height()), max_w, max_h);
  const bool smaller = int(w) != opened->upright.width() || int(h) != opened->upright.height();
  // Reading a 1-bit picture scaled loses its two colours (red and white come
  // out black and white): those are read whole and scaled afterwards.
  const bool one_bit = reader.imageFormat() == QImage::Format_Mono || reader.imageFormat() == QImage::Format_MonoLSB;
  if (smaller && !one_bit) reader.setScaledSize(opened->sideways ? QSize(int(h), int(w)) : QSize(int(w), int(h)));
  QImage image = reader.read();
  if (image.isNull()) return sys::fail(sys::ERROR_INVALID_DATA, reader.errorString().toStdString());
  if (watched && watched->asked_past_end()) return sys::fail(sys::ERROR_HANDLE_EOF, std::string(path));
  if (smaller && one_bit)
    image = image.convertToFormat(QImage::Format_ARGB32)
                .scaled(int(w), int(h), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return image;
}

QImage turned(const QImage& image, uint32_t degrees) {
  uint32_t d = uint16_t(degrees) % 360;
  if (d != 90 && d != 180 && d != 270) return image;
  return image.transformed(QTransform().rotate(d));
}

}  // namespace

RgbaImage picture_to_rgba(const QImage& image) {
  QImage p = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
  RgbaImage out;
  out.width = uint32_t(p.width());
  out.height = uint32_t(p.height());
  out.pixels.resize(size_t(out.width) * out.height * 4);
  for (uint32_t y = 0; y < out.height; ++y)
    std::copy_n(p.constScanLine(int(y)), size_t(out.width) * 4, out.pixels.data() + size_t(y) * out.width * 4);
  return out;
}

namespace {

std::string temp_name_beside(std::string_view dest) {
  std::string d(dest);
  auto slash = d.find_last_of('\\');
  std::string folder = slash == std::string::npos ? std::string() : d.substr(0, slash + 1);
  std::string leaf = slash == std::string::npos ? d : d.substr(slash + 1);
  return folder + sys::temp_name_beside(leaf, "picture");
}

}  // namespace

std::pair<uint32_t, uint32_t> fit_within(uint32_t w, uint32_t h, uint32_t max_w, uint32_t max_h) {
  if (w == 0 || h == 0) return {w, h};
  double fx = max_w ? double(max_w) / w : 1.0;
  double fy = max_h ? double(max_h) / h : 1.0;
  double f = std::min(fx, fy);
  if (f >= 1.0) return {w, h};
  auto side = [f](uint32_t v) {
    double r = std::round(double(v) * f);
    return uint32_t(std::clamp(r, 1.0, 4294967295.0));
  };
  return {side(w), side(h)};
}

sys::Result<std::pair<uint32_t, uint32_t>> image_pixel_size(std::string_view path) {
  if (auto ok = check_picture_file(path); !ok) return std::unexpected(ok.error());
  FileDevice file(FileDevice::at(path));
  QImageReader reader;
  auto opened = open_reader(reader, file, path);
  if (!opened) return std::unexpected(opened.error());
  return std::pair{uint32_t(opened->upright.width()), uint32_t(opened->upright.height())};
}

sys::Result<QImage> decode_picture_image(std::string_view path, uint32_t max_side, uint32_t turn_degrees) {
  auto image = read_upright(path, max_side, max_side);
  if (!image) return std::unexpected(image.error());
  return turned(*image, turn_degrees);
}

sys::Result<RgbaImage> load_picture(std::string_view path, uint32_t max_side) {
  auto image = read_upright(path, max_side, max_side, true);
  if (!image) return std::unexpected(image.error());
  return picture_to_rgba(*image);
}

namespace {

// A converted picture: its file's bytes, its width and height.
struct Encoded {
  QByteArray bytes;
  uint32_t width = 0, height = 0;
};

sys::Result<Encoded> encode_picture(std::string_view source, const ConvertOptions& options) {
  auto image = read_upright(source, options.max_width, options.max_height);
  if (!image) return std::unexpected(image.error());
  QImage out = turned(*image, options.rotate);
  const char* format = "png";
  switch (options.format) {
    case PictureFormat::Jpeg:
      format = "jpeg";
      out = out.convertToFormat(QImage::Format_RGB888);  // no alpha in a JPEG
      break;
    case PictureFormat::Png: format = "png"; break;
    case PictureFormat::Bmp: format = "bmp"; break;
    case PictureFormat::Tiff: format = "tiff"; break;
  }
  if (options.format != PictureFormat::Jpeg) out = out.convertToFormat(QImage::Format_ARGB32);

  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  if (options.format == PictureFormat::Jpeg) writer.setQuality(std::clamp<int>(options.quality, 1, 100));
  if (!writer.write(out)) return sys::fail(sys::ERROR_NOT_SUPPORTED, writer.errorString().toStdString());
  return Encoded{std::move(bytes), uint32_t(out.width()), uint32_t(out.height())};
}

}  // namespace

sys::Result<std::pair<uint32_t, uint32_t>> convert_picture(std::string_view source, std::string_view dest,
                                                            const ConvertOptions& options) {
  auto encoded = encode_picture(source, options);
  if (!encoded) return std::unexpected(encoded.error());
  const QByteArray& bytes = encoded->bytes;
  // Written beside the destination and moved over it only when complete.
  std::string temp = temp_name_beside(dest);
  auto file = sys::create_file(temp, sys::CreateMode::CreateNew);
  if (!file) return std::unexpected(file.error());
  auto written = file->write_all(bytes.constData(), size_t(bytes.size()));
  auto closed = file->close();
  if (written && closed) written = sys::move_tree(temp, dest);
  if (!written || !closed) {
    (void)sys::delete_file(temp);
    return std::unexpected(!written ? written.error() : closed.error());
  }
  return std::pair{encoded->width, encoded->height};
}

sys::Result<std::pair<uint32_t, uint32_t>> convert_picture_in(std::string_view source, const sys::OpenFolder& folder,
                                                               std::string_view name, std::string_view dest,
                                                               const ConvertOptions& options) {
  auto encoded = encode_picture(source, options);
  if (!encoded) return std::unexpected(encoded.error());
  auto file = sys::create_unseen_file_in(folder, name, dest);
  if (!file) return std::unexpected(file.error());
  sys::Status written = file->file().write_all(encoded->bytes.constData(), size_t(encoded->bytes.size()));
  if (written) written = file->publish();
  if (!written) return std::unexpected(written.error());
  return std::pair{encoded->width, encoded->height};
}

}  // namespace orv::shell
