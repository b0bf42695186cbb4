#include "shell/thumbnails.h"

#include <QtCore/QBuffer>
#include <QtCore/QCryptographicHash>
#include <QtCore/QMimeType>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <QtGui/QImageWriter>
#include <algorithm>

#include "shell/file_device.h"
#include "shell/pictures.h"
#include "sys/desktop_apps.h"
#include "sys/desktop_entry.h"
#include "sys/fs_file.h"
#include "sys/host_files.h"
#include "sys/limited_run.h"
#include "sys/process.h"
#include "sys/paths.h"
#include "sys/private_folder.h"
#include "sys/whole_items.h"
#include "sys/xdg_dirs.h"

namespace orv::shell {
namespace {

constexpr const char* kFailFolder = "fail/orvanel";

struct FileFacts {
  int64_t mtime_s = 0;
  int64_t size = 0;
};

std::optional<FileFacts> facts_of(const std::string& host) {
  auto facts = sys::regular_host_file_facts(host);
  if (!facts) return std::nullopt;
  return FileFacts{facts->modified_s, int64_t(facts->size)};
}

const char* size_folder(uint32_t size) { return size <= kNormalThumbnail ? "normal" : "large"; }

// A cache file that belongs to this file as it is now.
std::optional<QImage> valid_thumbnail(const std::string& file, const std::string& uri, const FileFacts& facts) {
  FileDevice device(FileDevice::at_host(file));
  if (!device.open(QIODevice::ReadOnly)) return std::nullopt;
  QImageReader reader(&device, "png");
  QImage image = reader.read();
  if (image.isNull()) return std::nullopt;
  if (image.text("Thumb::URI").toStdString() != uri) return std::nullopt;
  bool ok = false;
  long long mtime = image.text("Thumb::MTime").trimmed().toLongLong(&ok);
  if (!ok || mtime != facts.mtime_s) return std::nullopt;
  QString size = image.text("Thumb::Size");
  if (!size.isEmpty() && size.trimmed().toLongLong() != facts.size) return std::nullopt;
  return image;
}

// The picture as a PNG file of the cache, with the keys that make it valid.
QByteArray thumbnail_png(QImage picture, const std::string& uri, const FileFacts& facts, const std::string& mime) {
  picture.setText("Thumb::URI", QString::fromStdString(uri));
  picture.setText("Thumb::MTime", QString::number(facts.mtime_s));
  picture.setText("Thumb::Size", QString::number(facts.size));
  if (!mime.empty()) picture.setText("Thumb::Mime", QString::fromStdString(mime));
  picture.setText("Software", "Orvanel");
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  if (!writer.write(picture)) return {};
  return bytes;
}


sys::Status write_cache_file(const std::string& sub, const std::string& uri, const QByteArray& png) {
  auto cache = thumbnail_cache_folder();
  if (!cache) return sys::fail(sys::ERROR_PATH_NOT_FOUND, "XDG_CACHE_HOME");
  if (png.isEmpty()) return sys::fail(sys::ERROR_INVALID_DATA, uri);
  sys::make_private_host_folders(*cache, sub);
  return sys::write_file_atomically(*cache + "/" + sub + "/" + thumbnail_file_name(uri),
                                    std::string_view(png.constData(), size_t(png.size())), 0600);
}

bool inside_cache(const std::string& host) {
  auto cache = thumbnail_cache_folder();
  return cache && host.starts_with(*cache + "/");
}

// An installed thumbnailer for one of the names of the type.
struct Thumbnailer {
  std::string exec;
};

std::optional<Thumbnailer> thumbnailer_for(const QMimeType& type) {
  std::vector<std::string> names = {type.name().toStdString()};
  for (const QString& a : type.aliases()) names.push_back(a.toStdString());
  for (const auto& dir : sys::xdg_data_search_dirs()) {
    std::string folder = dir + "/thumbnailers";
    std::vector<std::string> files;
    for (std::string& n : sys::host_folder_names(folder))
      if (n.ends_with(".thumbnailer")) files.push_back(std::move(n));
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
      auto file = sys::to_windows(folder + "/" + f);
      if (!file) continue;
      auto text = sys::read_chosen_file(*file, size_t(1) << 20);
      if (!text) continue;
      auto kf = sys::KeyFile::parse(*text);
      constexpr std::string_view g = "Thumbnailer Entry";
      auto types = kf.list(g, "MimeType");
      bool matches = std::any_of(types.begin(), types.end(), [&](const std::string& t) {
        return std::find(names.begin(), names.end(), t) != names.end();
      });
      auto exec = kf.string(g, "Exec");
      if (!matches || !exec || exec->empty()) continue;
      if (auto try_exec = kf.string(g, "TryExec"); try_exec && !try_exec->empty()) {
        if (try_exec->find('/') == std::string::npos ? !sys::find_in_path(*try_exec)
                                                      : !sys::is_runnable(*try_exec))
          continue;
      }
      return Thumbnailer{*exec};
    }
  }
  return std::nullopt;
}

// Fills a thumbnailer's Exec line: %i the input path, %u its URI, %o the
// output path, %s the size, %% a percent sign. File codes inside quotes stay
// empty, as for applications.
std::optional<std::vector<std::string>> thumbnailer_argv(const std::string& exec, const std::string& input,
                                                         const std::string& output, uint32_t size) {
  auto tokens = sys::split_exec(exec);
  if (!tokens || tokens->empty()) return std::nullopt;
  std::vector<std::string> argv;
  for (const auto& t : *tokens) {
    std::string arg;
    const std::string& s = t.text;
    for (size_t i = 0; i < s.size(); ++i) {
      if (s[i] != '%' || i + 1 == s.size()) {
        arg.push_back(s[i]);
        continue;
      }
      char c = s[++i];
      if (c == '%') arg.push_back('%');
      if (c == 's') arg += std::to_string(size);
      if (!t.quoted && c == 'i') arg += input;
      if (!t.quoted && c == 'u') arg += sys::file_uri(input);
      if (!t.quoted && c == 'o') arg += output;
    }
    argv.push_back(std::move(arg));
  }
  if (argv.front().empty()) return std::nullopt;
  return argv;
}

// Runs the thumbnailer into a private temporary folder and reads its picture.
std::optional<QImage> run_thumbnailer(const Thumbnailer& t, const std::string& host, uint32_t size) {
  auto temp_folder = sys::to_windows(sys::host_temp_folder());
  if (!temp_folder) return std::nullopt;
  auto made = sys::make_private_folder(*temp_folder, "orv-thumb-");
  if (!made) return std::nullopt;
  auto temp = sys::to_host(*made);
  if (!temp) {
    (void)sys::remove_tree(*made);
    return std::nullopt;
  }
  std::string output = *temp + "/thumbnail.png";
  std::optional<QImage> result;
  if (auto argv = thumbnailer_argv(t.exec, host, output, size)) {
    std::string program = argv->front();
    std::vector<std::string> args(argv->begin() + 1, argv->end());
    auto rc = sys::run_limited(program, args, sys::RunLimits{kThumbnailerTimeoutMs, kThumbnailerMaxBytes});
    auto bytes = sys::host_file_size(output);
    if (rc && *rc == 0 && bytes && *bytes > 0 && *bytes <= kThumbnailerMaxBytes) {
      FileDevice device(FileDevice::at_host(output));
      device.open(QIODevice::ReadOnly);
      QImageReader reader(&device, picture_format_of(output));
      QSize natural = reader.size();
      // A picture far larger than asked for is not a thumbnail.
      if (natural.isValid() && uint64_t(natural.width()) * uint64_t(natural.height()) <= 4096ull * 4096ull) {
        QImage image = reader.read();
        if (!image.isNull()) result = image;
      }
    }
  }
  (void)sys::remove_tree(*made);
  return result;
}

QImage fitted(const QImage& image, uint32_t size) {
  auto [w, h] = fit_within(uint32_t(image.width()), uint32_t(image.height()), size, size);
  if (int(w) == image.width() && int(h) == image.height()) return image;
  return image.scaled(int(w), int(h), Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QImage image_of(const RgbaImage& rgba) {
  return QImage(rgba.pixels.data(), int(rgba.width), int(rgba.height), int(rgba.width) * 4,
                QImage::Format_RGBA8888_Premultiplied)
      .copy();
}

}  // namespace

std::optional<std::string> thumbnail_cache_folder() {
  auto cache = sys::xdg_cache_home();
  if (!cache) return std::nullopt;
  return *cache + "/thumbnails";
}

std::string thumbnail_file_name(std::string_view uri) {
  QByteArray hash = QCryptographicHash::hash(QByteArray(uri.data(), qsizetype(uri.size())), QCryptographicHash::Md5);
  return hash.toHex().toStdString() + ".png";
}

std::optional<QImage> cached_thumbnail(const std::string& host_path, uint32_t pixel_size, bool smaller_too) {
  auto cache = thumbnail_cache_folder();
  auto facts = facts_of(host_path);
  if (!cache || !facts) return std::nullopt;
  std::string uri = sys::file_uri(host_path);
  std::string name = thumbnail_file_name(uri);
  // The folder of the size, then the larger one, then (when asked) the smaller.
  std::vector<const char*> folders;
  if (pixel_size <= kNormalThumbnail) folders.push_back("normal");
  folders.push_back("large");
  if (smaller_too && pixel_size > kNormalThumbnail) folders.push_back("normal");
  for (const char* folder : folders)
    if (auto t = valid_thumbnail(*cache + "/" + folder + "/" + name, uri, *facts)) return t;
  return std::nullopt;
}

sys::Status store_thumbnail(const std::string& host_path, const QImage& picture, uint32_t pixel_size) {
  auto facts = facts_of(host_path);
  if (!facts) return sys::fail(sys::ERROR_FILE_NOT_FOUND, host_path);
  uint32_t side = pixel_size <= kNormalThumbnail ? kNormalThumbnail : kLargeThumbnail;
  std::string uri = sys::file_uri(host_path);
  QByteArray png = thumbnail_png(fitted(picture, side), uri, *facts, file_mime_type(host_path).name().toStdString());
  return write_cache_file(size_folder(pixel_size), uri, png);
}

sys::Result<RgbaImage> item_thumbnail(std::string_view path, uint32_t pixel_size) {
  auto host = sys::to_host(path);
  if (!host) return std::unexpected(host.error());
  auto facts = facts_of(*host);
  if (!facts) return sys::fail(sys::ERROR_FILE_NOT_FOUND, std::string(path));
  uint32_t size = std::max<uint32_t>(pixel_size, 1);
  // Pictures in the cache itself never get thumbnails of their own.
  if (inside_cache(*host)) return load_picture(path, size);
  uint32_t side = size <= kNormalThumbnail ? kNormalThumbnail : kLargeThumbnail;
  // Above the largest cache size a picture is decoded at the size asked for.
  bool big = size > kLargeThumbnail;
  if (!big)
    if (auto t = cached_thumbnail(*host, size, false)) return picture_to_rgba(fitted(*t, size));
  auto picture = load_picture(path, big ? size : side);
  if (picture) {
    QImage image = image_of(*picture);
    if (!big || !cached_thumbnail(*host, size, false)) (void)store_thumbnail(*host, image, size);
    return picture_to_rgba(fitted(image, size));
  }
  // A picture cut short has no thumbnail (a thumbnailer would draw the part there is).
  if (picture.error().code == sys::ERROR_HANDLE_EOF) return std::unexpected(picture.error());
  // Not a picture: a smaller cached thumbnail is better than none.
  if (auto t = cached_thumbnail(*host, size, true)) return picture_to_rgba(fitted(*t, size));

  std::string uri = sys::file_uri(*host);
  auto cache = thumbnail_cache_folder();
  if (cache && valid_thumbnail(*cache + "/" + kFailFolder + "/" + thumbnail_file_name(uri), uri, *facts))
    return sys::fail(sys::ERROR_NOT_SUPPORTED, std::string(path));
  QMimeType type = file_mime_type(*host);
  auto thumbnailer = thumbnailer_for(type);
  if (!thumbnailer) return sys::fail(sys::ERROR_NOT_SUPPORTED, std::string(path));
  auto made = run_thumbnailer(*thumbnailer, *host, side);
  if (!made) {
    QImage mark(1, 1, QImage::Format_ARGB32);
    mark.fill(Qt::transparent);
    (void)write_cache_file(kFailFolder, uri, thumbnail_png(mark, uri, *facts, type.name().toStdString()));
    return sys::fail(sys::ERROR_NOT_SUPPORTED, std::string(path));
  }
  (void)store_thumbnail(*host, *made, size);
  return picture_to_rgba(fitted(*made, size));
}

}  // namespace orv::shell
