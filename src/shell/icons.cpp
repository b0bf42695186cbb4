#include "shell/icons.h"

#include <QtCore/QHash>
#include <QtCore/QMimeType>
#include <QtGui/QIcon>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <QtGui/QPainter>
#include <algorithm>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/path.h"
#include "shell/file_device.h"
#include "shell/places.h"
#include "shell/shell_folders.h"
#include "shell/thumbnails.h"
#include "sys/drive_info.h"
#include "sys/files.h"
#include "sys/host_files.h"
#include "sys/paths.h"
#include "sys/xdg_dirs.h"

namespace orv::shell {
namespace {

constexpr std::string_view kNetworkPath = "::{F02C1A0D-BE21-4350-88B0-7367FC96EF3C}";
constexpr std::string_view kLibrariesPath = "::{031E4825-7B94-4DC3-B131-E946B44C8DD5}";

constexpr int kThemeSizes[] = {16, 22, 24, 32, 48, 64, 96, 128, 256, 512};

QStringList theme_names() {
  QStringList themes;
  QString current = QIcon::themeName();
  if (!current.isEmpty()) themes << current;
  for (const char* t : {"Adwaita", "hicolor"})
    if (!themes.contains(QString::fromLatin1(t))) themes << QString::fromLatin1(t);
  return themes;
}

// Where icon themes live: the user's and the system's data folders, then
// the toolkit's own list.
QStringList icon_search_paths() {
  QStringList paths;
  auto add = [&](const QString& p) {
    if (!p.isEmpty() && !paths.contains(p)) paths << p;
  };
  if (auto data_home = sys::xdg_data_home()) add(QString::fromStdString(*data_home + "/icons"));
  if (auto home = sys::home_folder()) add(QString::fromStdString(*home + "/.icons"));
  for (const std::string& d : sys::xdg_data_dirs()) add(QString::fromStdString(d + "/icons"));
  add(QStringLiteral("/usr/share/icons"));
  for (const QString& p : QIcon::themeSearchPaths()) add(p);
  return paths;
}

// What the folders of the icon themes hold, read once for the run: every
// search walks the same few hundred folders, most of them empty or without
// the name. Used under the search's lock.
class ThemeFolders {
 public:
  // The folders inside a folder, by name; none when it isn't a folder.
  const std::optional<QStringList>& subfolders(const QString& path) {
    auto it = subfolders_.find(path);
    if (it == subfolders_.end()) {
      std::optional<QStringList> found;
      const std::string dir = path.toStdString();
      if (sys::is_host_folder(dir)) {
        std::vector<std::string> names = sys::host_folder_names(dir);
        std::sort(names.begin(), names.end());
        found.emplace();
        for (const std::string& name : names)
          if (sys::is_host_folder(dir + "/" + name)) found->append(QString::fromStdString(name));
      }
      it = subfolders_.insert(path, std::move(found));
    }
    return *it;
  }
  // Whether the folder may have an entry of that name (of any kind): a
  // false yes is rare, and the caller looks at the file it names anyway.
  bool may_have(const QString& folder, const QString& name) {
    auto it = names_.find(folder);
    if (it == names_.end()) it = names_.emplace(folder, NameMarks(sys::host_folder_names(folder.toStdString())));
    return it->may_contain(name.toStdString());
  }

 private:
  // A folder's names as their sorted hashes: a theme's folders hold
  // thousands of names, kept for the run, and a hash is a fraction of a name.
  class NameMarks {
   public:
    NameMarks() = default;
    explicit NameMarks(const std::vector<std::string>& names) {
      marks_.reserve(names.size());
      for (const std::string& n : names) marks_.push_back(mark(n));
      std::sort(marks_.begin(), marks_.end());
      marks_.erase(std::unique(marks_.begin(), marks_.end()), marks_.end());
      marks_.shrink_to_fit();
    }
    bool may_contain(std::string_view name) const { return std::binary_search(marks_.begin(), marks_.end(), mark(name)); }

   private:
    // FNV-1a of the name's bytes.
    static uint32_t mark(std::string_view name) {
      uint32_t h = 2166136261u;
      for (char c : name) h = (h ^ uint8_t(c)) * 16777619u;
      return h;
    }
    std::vector<uint32_t> marks_;
  };

  QHash<QString, std::optional<QStringList>> subfolders_;
  QHash<QString, NameMarks> names_;
};

// The file of a themed icon in a size folder ("48x48", "scalable"), any context.
QString icon_in(ThemeFolders& folders, const QString& theme, const QString& size_folder, const QString& file_name) {
  const QString dir = theme + u'/' + size_folder;
  const auto& contexts = folders.subfolders(dir);
  if (!contexts) return {};
  for (const QString& context : *contexts) {
    const QString folder = dir + u'/' + context;
    if (!folders.may_have(folder, file_name)) continue;
    QString f = folder + u'/' + file_name;
    if (sys::host_path_resolves(f.toStdString())) return f;
  }
  return {};
}

// The theme file of an icon name: the smallest bitmap at least as large as
// asked, else the scalable picture, else the largest smaller bitmap.
QString find_theme_icon_file(ThemeFolders& folders, const QStringList& themes, const QStringList& bases,
                             const QString& name, int size) {
  for (const QString& theme : themes) {
    for (const QString& base : bases) {
      const QString dir = base + u'/' + theme;
      if (!folders.subfolders(dir)) continue;
      for (int s : kThemeSizes)
        if (s >= size)
          if (QString f = icon_in(folders, dir, QStringLiteral("%1x%1").arg(s), name + ".png"); !f.isEmpty()) return f;
      if (QString f = icon_in(folders, dir, QStringLiteral("scalable"), name + ".svg"); !f.isEmpty()) return f;
      for (auto it = std::rbegin(kThemeSizes); it != std::rend(kThemeSizes); ++it)
        if (*it < size)
          if (QString f = icon_in(folders, dir, QStringLiteral("%1x%1").arg(*it), name + ".png"); !f.isEmpty())
            return f;
    }
  }
  return {};
}

// Every folder row asks for the same few names: each answer is kept for the
// run, under all it depends on (the themes and folders searched, the name,
// the size).
QString theme_icon_file(const QString& name, int size) {
  const QStringList themes = theme_names();
  const QStringList bases = icon_search_paths();
  const QString key = themes.join(u'\n') + u'\t' + bases.join(u'\n') + u'\t' + name + u'\t' + QString::number(size);
  // Never destroyed: the icon workers may still ask while the program ends.
  static auto* mutex = new std::mutex;
  static auto* found = new QHash<QString, QString>;
  static auto* folders = new ThemeFolders;
  std::lock_guard hold(*mutex);
  if (auto it = found->constFind(key); it != found->cend()) return *it;
  QString file = find_theme_icon_file(*folders, themes, bases, name, size);
  found->insert(key, file);
  return file;
}

// The first of the names the theme has, read at (or near) the size.
sys::Result<RgbaImage> themed_icon(const QStringList& names, uint32_t pixel_size) {
  int size = int(std::clamp<uint32_t>(pixel_size, 1, 256));
  for (const QString& name : names) {
    QString file = theme_icon_file(name, size);
    if (file.isEmpty()) continue;
    // In the format its name gives: a reader left to guess loads every picture plugin to ask it.
    FileDevice device(FileDevice::at_host(file.toStdString()));
    if (!device.open(QIODevice::ReadOnly)) continue;
    QImageReader reader(&device, file.endsWith(".svg") ? "svg" : "png");
    reader.setAutoDetectImageFormat(false);
    QSize natural = reader.size();
    if (file.endsWith(".svg") || (natural.isValid() && natural.width() > size))
      reader.setScaledSize(QSize(size, size));
    QImage image = reader.read();
    if (!image.isNull()) return icon_to_rgba(image);
  }
  return sys::fail(sys::ERROR_FILE_NOT_FOUND, names.join(',').toStdString());
}

// The desktop's own icon of a standard folder (home, desktop, documents...).
std::optional<QString> standard_folder_icon(std::string_view path) {
  static const std::pair<sys::Guid, const char*> kFolders[] = {
      {folder_id::kProfile, "user-home"},          {folder_id::kDesktop, "user-desktop"},
      {folder_id::kDocuments, "folder-documents"}, {folder_id::kDownloads, "folder-download"},
      {folder_id::kPictures, "folder-pictures"},   {folder_id::kMusic, "folder-music"},
      {folder_id::kVideos, "folder-videos"},       {folder_id::kTemplates, "folder-templates"},
      {folder_id::kPublic, "folder-publicshare"},
  };
  const std::string key = core::path_key(path);
  for (const auto& [id, name] : kFolders)
    if (auto known = known_folder_path(id); known && core::path_key(*known) == key) return QString::fromLatin1(name);
  return std::nullopt;
}

QStringList icon_names_of(std::string_view path, const std::string& host) {
  auto info = sys::file_info(path, true);
  if (info && info->is_dir) {
    if (host == "/") return {"drive-harddisk", "folder"};
    if (auto standard = standard_folder_icon(path)) return {*standard, "folder"};
    return {"folder"};
  }
  QMimeType type = file_mime_type(host);
  QStringList names;
  if (type.isValid()) names << type.iconName() << type.genericIconName();
  names << "text-x-generic" << "application-x-generic";
  return names;
}

uint32_t list_size(uint32_t pixel_size) {
  if (pixel_size < 17) return 16;
  if (pixel_size < 33) return 32;
  if (pixel_size < 49) return 48;
  return 256;
}

}  // namespace

std::optional<uint32_t> drive_root_type(std::string_view path) {
  bool letter = !path.empty() && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
  bool shape = (path.size() == 2 && path[1] == ':') || (path.size() == 3 && path[1] == ':' && path[2] == '\\');
  if (!letter || !shape) return std::nullopt;
  return sys::get_drive_type(std::string(1, path[0]) + ":\\");
}

sys::Result<RgbaImage> path_icon(std::string_view path, uint32_t pixel_size) {
  if (path.starts_with("::")) {
    const char* name = nullptr;
    if (path == kThisPcPath) name = "computer";
    if (path == kRecycleBinPath) name = "user-trash";
    if (path == kNetworkPath) name = "network-workgroup";
    if (path == kLibrariesPath) name = "folder";
    if (!name) return sys::fail(sys::ERROR_FILE_NOT_FOUND, std::string(path));
    return themed_icon({QString::fromLatin1(name)}, std::clamp<uint32_t>(pixel_size, 1, 256));
  }
  if (auto type = drive_root_type(path)) {
    const char* stock = nullptr;
    switch (*type) {
      case sys::DRIVE_REMOVABLE: stock = "drive-removable-media"; break;
      case sys::DRIVE_REMOTE: stock = "network-server"; break;
      case sys::DRIVE_CDROM: stock = "media-optical"; break;
      case sys::DRIVE_RAMDISK: stock = "drive-harddisk"; break;
      default: break;
    }
    if (stock) return themed_icon({QString::fromLatin1(stock)}, std::clamp<uint32_t>(pixel_size, 1, 256));
  }
  return shell_item_image(path, pixel_size, false);
}

sys::Result<RgbaImage> shell_item_image(std::string_view path, uint32_t pixel_size, bool thumbnail) {
  auto host = sys::to_host(path);
  if (!host) return std::unexpected(host.error());
  if (auto info = sys::file_info(path, false); !info) return std::unexpected(info.error());
  uint32_t size = std::clamp<uint32_t>(pixel_size, 1, 2147483647u);
  if (thumbnail) {
    auto picture = item_thumbnail(path, size);
    if (picture) return picture;
  }
  return themed_icon(icon_names_of(path, *host), size);
}

int icon_overlay_index(std::string_view path) {
  auto info = sys::file_info(path, false);
  return info && info->is_link ? kLinkOverlay : 0;
}

sys::Result<RgbaImage> image_list_icon(int overlay_index, uint32_t pixel_size) {
  if (overlay_index != kLinkOverlay) return sys::fail(sys::ERROR_INVALID_PARAMETER, std::to_string(overlay_index));
  int size = int(list_size(pixel_size));
  int badge = std::max(8, size / 2);
  auto emblem = themed_icon({"emblem-symbolic-link"}, uint32_t(badge));
  if (!emblem) return std::unexpected(emblem.error());
  QImage canvas(size, size, QImage::Format_RGBA8888_Premultiplied);
  canvas.fill(Qt::transparent);
  QImage pic(emblem->pixels.data(), int(emblem->width), int(emblem->height), int(emblem->width) * 4,
             QImage::Format_RGBA8888_Premultiplied);
  QPainter painter(&canvas);
  painter.drawImage(QRect(0, size - badge, badge, badge), pic);
  painter.end();
  RgbaImage out{uint32_t(size), uint32_t(size), {}};
  out.pixels.resize(size_t(size) * size * 4);
  for (int y = 0; y < size; ++y)
    std::copy_n(canvas.constScanLine(y), size_t(size) * 4, out.pixels.data() + size_t(y) * size * 4);
  return out;
}

void draw_overlay(RgbaImage& base, const RgbaImage& overlay) {
  uint32_t s = std::min(base.width, base.height);
  if (s == 0 || overlay.width == 0 || overlay.height == 0) return;
  const uint64_t ow = overlay.width, oh = overlay.height;
  for (uint32_t y = 0; y < s; ++y) {
    uint64_t oy = std::min<uint64_t>(oh - 1, oh * y / s);
    uint8_t* row = base.pixels.data() + (size_t(base.height - s + y) * base.width) * 4;
    for (uint32_t x = 0; x < s; ++x) {
      uint64_t ox = std::min<uint64_t>(ow - 1, ow * x / s);
      const uint8_t* o = overlay.pixels.data() + (oy * ow + ox) * 4;
      uint32_t a = o[3];
      if (a == 0) continue;
      uint8_t* b = row + size_t(x) * 4;
      for (int k = 0; k < 4; ++k) b[k] = uint8_t(std::min<uint32_t>(255, (b[k] * (255 - a) + 127) / 255 + o[k]));
    }
  }
}

sys::Result<RgbaImage> bitmap_to_rgba(const QImage& bitmap) {
  if (bitmap.isNull() || bitmap.width() <= 0 || bitmap.height() == 0)
    return sys::fail(sys::ERROR_INVALID_DATA, "bitmap");
  QImage bgra = bitmap.convertToFormat(QImage::Format_ARGB32);  // blue, green, red, alpha in memory
  RgbaImage out{uint32_t(bgra.width()), uint32_t(bgra.height()), {}};
  out.pixels.resize(size_t(out.width) * out.height * 4);
  bool any_alpha = false;
  for (uint32_t y = 0; y < out.height; ++y) {
    const uint8_t* src = bgra.constScanLine(int(y));
    uint8_t* dst = out.pixels.data() + size_t(y) * out.width * 4;
    for (uint32_t x = 0; x < out.width; ++x) {
      dst[4 * x] = src[4 * x + 2];
      dst[4 * x + 1] = src[4 * x + 1];
      dst[4 * x + 2] = src[4 * x];
      dst[4 * x + 3] = src[4 * x + 3];
      any_alpha |= src[4 * x + 3] != 0;
    }
  }
  if (!any_alpha)
    for (size_t i = 3; i < out.pixels.size(); i += 4) out.pixels[i] = 255;
  return out;
}

sys::Result<RgbaImage> icon_to_rgba(const QImage& icon) {
  auto out = bitmap_to_rgba(icon);
  if (!out) return out;
  for (size_t i = 0; i < out->pixels.size(); i += 4) {
    uint32_t a = out->pixels[i + 3];
    for (int k = 0; k < 3; ++k) out->pixels[i + k] = uint8_t((out->pixels[i + k] * a + 127) / 255);
  }
  return out;
}

}  // namespace orv::shell
