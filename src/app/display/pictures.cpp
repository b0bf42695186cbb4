#include "app/display/pictures.h"

#include <QHash>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "app/base/prefs.h"
#include "app/base/test_hooks.h"
#include "app/base/ui_thread.h"
#include "core/filter_text.h"
#include "core/path.h"
#include "shell/icons.h"
#include "shell/places.h"
#include "sys/memory.h"
#include "vfs/places.h"

namespace orv::app {
namespace {

std::atomic<float> g_scale{1.0f};
std::atomic<bool> g_overlays{false};

// Pictures up to this size are held once however many items show them alike.
constexpr size_t kSharedPictureBytes = size_t(64) << 10;

// The path key in an item picture's key: "<px>|true|<path key>" or
// "<px>|false|<path key>", a file's with "@<modified>.<size>|" before its
// path key, either with "|ov" after it; none in a type's ("<px>|.<ext>").
std::string_view picture_path(std::string_view key) {
  const size_t bar = key.find('|');
  if (bar == std::string_view::npos) return {};
  std::string_view rest = key.substr(bar + 1);
  if (rest.starts_with("true|"))
    rest.remove_prefix(5);
  else if (rest.starts_with("false|"))
    rest.remove_prefix(6);
  else
    return {};
  if (rest.starts_with('@')) {
    const size_t end = rest.find('|');
    if (end == std::string_view::npos) return {};
    rest.remove_prefix(end + 1);
  }
  if (rest.ends_with("|ov")) rest.remove_suffix(3);
  return rest;
}

// The path key in a small icon's key ("<px>|<path key>").
std::string_view small_icon_path(std::string_view key) {
  const size_t bar = key.find('|');
  return bar == std::string_view::npos ? std::string_view() : key.substr(bar + 1);
}

// An overlay icon's key is the path key itself.
std::string_view own_path(std::string_view key) { return key; }

char separator_of(std::string_view path_key) { return core::is_server_address(path_key) ? '/' : '\\'; }

// The path key of the folder an item lies in ("C:" for "C:\a.txt"); none at the top.
std::string_view folder_of(std::string_view path_key) {
  const size_t at = path_key.rfind(separator_of(path_key));
  return at == std::string_view::npos || at == 0 ? std::string_view() : path_key.substr(0, at);
}

// A folder's path key as the index names it: a root's without its separator ("C:\" as "C:").
std::string_view folder_form(std::string_view path_key) {
  if (path_key.size() > 1 && path_key.back() == separator_of(path_key)) path_key.remove_suffix(1);
  return path_key;
}

// The entries of one cache by the folder their item lies in, so that what a
// folder holds is found without a walk of the whole cache: each folder with
// entries in it or below it holds its entries' keys (the cache's own strings)
// and the names of its subfolders that hold any.
class FolderIndex {
 public:
  using PathOf = std::string_view (*)(std::string_view key);
  explicit FolderIndex(PathOf path_of) : m_path_of(path_of) {}

  void add(const std::string& key) {
    const std::string_view folder = folder_of(m_path_of(key));
    if (!folder.empty()) folder_at(folder).keys.push_back(&key);
  }
  void remove(const std::string& key) {
    const std::string_view folder = folder_of(m_path_of(key));
    if (folder.empty()) return;
    const auto it = m_folders.find(folder);
    if (it == m_folders.end()) return;
    std::vector<const std::string*>& keys = it->second.keys;
    if (const auto at = std::find(keys.begin(), keys.end(), &key); at != keys.end()) {
      *at = keys.back();
      keys.pop_back();
      prune(it);
    }
  }
  void clear() { m_folders.clear(); }

  // The names of the items inside `folder` (in folder_form) with an entry of theirs or of one inside them.
  void note_names(std::string_view folder, std::unordered_set<std::string_view>& names) const {
    const auto it = m_folders.find(folder);
    if (it == m_folders.end()) return;
    for (const std::string* key : it->second.keys)
      if (const std::string_view name = m_path_of(*key).substr(folder.size() + 1); !name.empty()) names.insert(name);
    for (const std::string_view name : it->second.subfolders)
      if (!name.empty()) names.insert(name);
  }

  // Offers `gone` the key of every entry of the item at `path` (a path key)
  // or of one inside it; `gone` erases those that go from the cache and tells so.
  template <class Gone>
  void sweep(std::string_view path, Gone&& gone) {
    if (const auto it = m_folders.find(folder_form(path)); it != m_folders.end() && sweep_below(it, gone))
      erase_folder(it);
    const std::string_view folder = folder_of(path);
    if (folder.empty()) return;
    const auto it = m_folders.find(folder);
    if (it == m_folders.end()) return;
    std::erase_if(it->second.keys, [&](const std::string* key) { return m_path_of(*key) == path && gone(*key); });
    prune(it);
  }

  // Every folder with its entries' keys and its subfolders' names, sorted,
  // each key told whether it is the cache's own string (`owns`).
  template <class Owns>
  std::map<std::string, std::pair<std::multiset<std::string>, std::multiset<std::string>>> contents(Owns&& owns) const {
    std::map<std::string, std::pair<std::multiset<std::string>, std::multiset<std::string>>> out;
    for (const auto& [folder, held] : m_folders) {
      auto& [keys, subfolders] = out[folder];
      for (const std::string* key : held.keys) keys.insert(owns(key) ? *key : "(not the cache's) " + *key);
      subfolders.insert(held.subfolders.begin(), held.subfolders.end());
    }
    return out;
  }

 private:
  struct Folder {
    std::vector<const std::string*> keys;      // of the entries of the items directly in it
    std::vector<std::string_view> subfolders;  // views of their own folders' keys
  };
  using Folders = std::unordered_map<std::string, Folder, core::TextHash, std::equal_to<>>;

  Folder& folder_at(std::string_view folder) {
    if (const auto it = m_folders.find(folder); it != m_folders.end()) return it->second;
    const auto it = m_folders.emplace(std::string(folder), Folder{}).first;
    const std::string_view key = it->first;
    if (const std::string_view above = folder_of(key); !above.empty())
      folder_at(above).subfolders.push_back(key.substr(above.size() + 1));
    return it->second;
  }
  // The folder goes from the one above it, then from the index.
  void erase_folder(Folders::iterator it) {
    const std::string_view key = it->first;
    const std::string_view above = folder_of(key);
    const auto up = above.empty() ? m_folders.end() : m_folders.find(above);
    if (up != m_folders.end())
      std::erase_if(up->second.subfolders, [&](std::string_view name) { return name.data() == key.data() + above.size() + 1; });
    m_folders.erase(it);
    if (up != m_folders.end()) prune(up);
  }
  // A folder that holds nothing any more goes, and so do the folders above it that then hold nothing.
  void prune(Folders::iterator it) {
    if (it->second.keys.empty() && it->second.subfolders.empty()) erase_folder(it);
  }
  // Sweeps a folder and those below it; true when it holds nothing after.
  template <class Gone>
  bool sweep_below(Folders::iterator it, Gone& gone) {
    Folder& held = it->second;
    const char separator = separator_of(it->first);
    std::string below;
    std::erase_if(held.subfolders, [&](std::string_view name) {
      below.assign(it->first).push_back(separator);
      below.append(name);
      const auto sub = m_folders.find(below);
      if (sub == m_folders.end()) return true;
      if (!sweep_below(sub, gone)) return false;
      m_folders.erase(sub);  // its name (a view of its key) goes from this folder with it
      return true;
    });
    std::erase_if(held.keys, [&](const std::string* key) { return gone(*key); });
    return held.keys.empty() && held.subfolders.empty();
  }

  PathOf m_path_of;
  Folders m_folders;
};

const std::string& key_of(const std::string& key) { return key; }
template <class Value>
const std::string& key_of(const std::pair<const std::string, Value>& entry) {
  return entry.first;
}

// A cache by key (a set or a map) with the index of its entries by folder,
// kept exact: every change goes through here.
template <class Container>
class Indexed {
 public:
  using iterator = typename Container::iterator;
  explicit Indexed(FolderIndex::PathOf path_of) : m_path_of(path_of), m_index(path_of) {}

  size_t size() const { return m_all.size(); }
  bool contains(const std::string& key) const { return m_all.contains(key); }
  iterator find(const std::string& key) { return m_all.find(key); }
  iterator end() { return m_all.end(); }

  template <class... Args>
  std::pair<iterator, bool> emplace(Args&&... args) {
    auto done = m_all.emplace(std::forward<Args>(args)...);
    if (done.second) m_index.add(key_of(*done.first));
    return done;
  }
  template <class Value>
  void assign(const std::string& key, Value&& value) {
    const auto [at, fresh] = m_all.insert_or_assign(key, std::forward<Value>(value));
    if (fresh) m_index.add(at->first);
  }
  void erase(iterator it) {
    m_index.remove(key_of(*it));
    m_all.erase(it);
  }
  void clear() {
    m_index.clear();
    m_all.clear();
  }

  void note_names(std::string_view folder, std::unordered_set<std::string_view>& names) const {
    m_index.note_names(folder, names);
  }
  // The entries of the item at `path` and of those inside it for which
  // `goes(entry)` is true leave the cache.
  template <class Goes>
  void forget(std::string_view path, Goes&& goes) {
    m_index.sweep(path, [&](const std::string& key) {
      const auto it = m_all.find(key);
      if (it == m_all.end() || !goes(*it)) return false;
      m_all.erase(it);
      return true;
    });
  }

  // Empty when the index says what a fresh one made from the cache would; else what differs.
  std::string fault(const char* name) const {
    FolderIndex fresh(m_path_of);
    for (const auto& entry : m_all) fresh.add(key_of(entry));
    const auto owns = [&](const std::string* key) {
      const auto it = m_all.find(*key);
      return it != m_all.end() && &key_of(*it) == key;
    };
    const auto live = m_index.contents(owns), made = fresh.contents(owns);
    if (live == made) return {};
    std::string out = std::string(name) + ":";
    for (const auto& [folder, held] : live)
      if (auto it = made.find(folder); it == made.end() || it->second != held) out += " " + folder;
    for (const auto& [folder, held] : made)
      if (!live.contains(folder)) out += " (missing) " + folder;
    return out;
  }

 private:
  FolderIndex::PathOf m_path_of;
  Container m_all;
  FolderIndex m_index;
};

// Every cache and set, under one lock (the UI thread and the providers' loader threads).
struct Caches {
  std::mutex lock;
  // The item pictures, each with the number of its arrival or of its last
  // showing; `image_order` holds (key, number) oldest first, so the cache lets
  // go of the pictures shown longest ago first (entries whose picture went,
  // came again or was shown again are skipped there).
  struct Cached {
    QImage picture;
    uint64_t arrival = 0;
  };
  Indexed<std::unordered_map<std::string, Cached>> images{picture_path};
  std::deque<std::pair<std::string, uint64_t>> image_order;
  uint64_t arrivals = 0;
  size_t image_bytes = 0;  // of the pictures in `images`
  // Small pictures by the hash of their pixels: the key of one cached with
  // them, whose pixels a picture alike shares (the icon of a type, made for
  // each item of a folder of thousands, is held once). Emptied when full.
  std::unordered_map<size_t, std::string> alike;
  // The caches of items' entries are indexed by the items' folders.
  Indexed<std::unordered_set<std::string>> failed{picture_path};
  std::unordered_set<std::string> requested;
  Indexed<std::unordered_map<std::string, QImage>> small_icons{small_icon_path};
  Indexed<std::unordered_set<std::string>> small_requests{small_icon_path};
  Indexed<std::unordered_map<std::string, std::optional<QImage>>> overlay_icons{own_path};  // path key -> picture or "none"
  Indexed<std::unordered_set<std::string>> overlay_requests{own_path};
  std::optional<std::unordered_set<std::string>> place_keys;

  // Runs `f` on each cache of items' entries, with its name.
  template <class F>
  void each_indexed(F&& f) {
    f(images, "item pictures");
    f(failed, "failed pictures");
    f(small_icons, "small icons");
    f(small_requests, "small icon requests");
    f(overlay_icons, "overlay icons");
    f(overlay_requests, "overlay requests");
  }
};
Caches& caches() {
  static Caches* c = new Caches;
  return *c;
}

size_t bytes_of(const QImage& picture) { return size_t(std::max<qsizetype>(picture.sizeInBytes(), 0)); }

void drop_images(Caches& c) {
  c.images.clear();
  c.image_order.clear();
  c.alike.clear();
  c.image_bytes = 0;
}

// Entries of the order whose picture went, or was shown again since, don't pile up.
void drop_stale_order(Caches& c) {
  if (c.image_order.size() > 2 * c.images.size() + 64)
    std::erase_if(c.image_order, [&](const auto& e) {
      auto it = c.images.find(e.first);
      return it == c.images.end() || it->second.arrival != e.second;
    });
}

// Lets go of the oldest pictures until one more of `bytes` fits the bounds.
void make_room(Caches& c, size_t bytes) {
  while (!c.image_order.empty() &&
         (c.images.size() >= kImageCacheLimit || c.image_bytes + bytes > kImageCacheBytes)) {
    auto [key, arrival] = std::move(c.image_order.front());
    c.image_order.pop_front();
    auto it = c.images.find(key);
    if (it == c.images.end() || it->second.arrival != arrival) continue;
    c.image_bytes -= bytes_of(it->second.picture);
    c.images.erase(it);
  }
  drop_stale_order(c);
}

// The item-picture queue and its two workers.
struct Queue {
  std::mutex lock;
  std::condition_variable wake;
  std::deque<ImageRequest> requests;
  bool started = false;
  bool held = false;
};
Queue& queue() {
  static Queue* q = new Queue;
  return *q;
}

std::mutex g_maker_lock;
PictureMaker& maker_slot() {
  static PictureMaker* m = new PictureMaker;
  return *m;
}

std::function<void(uint64_t, const std::string&)>& image_listener() {
  static auto* l = new std::function<void(uint64_t, const std::string&)>;
  return *l;
}
std::function<void()>& icon_listener() {
  static auto* l = new std::function<void()>;
  return *l;
}

std::vector<std::function<void()>>& more_icon_listeners() {
  static auto* l = new std::vector<std::function<void()>>;
  return *l;
}

void tell_icon_listeners() {
  if (icon_listener()) icon_listener()();
  for (const auto& listener : more_icon_listeners()) listener();
}

// A picture's own pages, given back when its last holder lets it go.
void unmap_pixels(void* info) {
  auto* pages = static_cast<sys::OwnPages*>(info);
  sys::unmap_own_pages(*pages);
  delete pages;
}

QImage to_qimage(const shell::RgbaImage& rgba) {
  if (rgba.width == 0 || rgba.height == 0) return {};
  // Red, green, blue, alpha bytes into words of alpha, red, green, blue.
  QImage out = mapped_image(int(rgba.width), int(rgba.height));
  if (out.isNull() || rgba.pixels.size() < size_t(rgba.width) * rgba.height * 4) return {};
  const uint8_t* from = rgba.pixels.data();
  for (uint32_t y = 0; y < rgba.height; ++y) {
    auto* to = reinterpret_cast<uint32_t*>(out.scanLine(int(y)));
    for (uint32_t x = 0; x < rgba.width; ++x, from += 4)
      to[x] = uint32_t(from[3]) << 24 | uint32_t(from[0]) << 16 | uint32_t(from[1]) << 8 | from[2];
  }
  return out;
}

std::optional<QImage> made(const sys::Result<shell::RgbaImage>& picture) {
  if (!picture || picture->width == 0 || picture->height == 0) return std::nullopt;
  return to_qimage(*picture);
}

void thumbnail_worker() {
  Queue& q = queue();
  // The overlay badges this worker drew already, by index and size.
  for (;;) {
    ImageRequest request;
    {
      std::unique_lock lock(q.lock);
      q.wake.wait(lock, [&] { return !q.requests.empty() && !q.held; });
      request = std::move(q.requests.front());
      q.requests.pop_front();
    }
    if (!begin_service_work()) return;  // the application is ending
    PictureMaker maker;
    {
      std::lock_guard lock(g_maker_lock);
      maker = maker_slot();
    }
    std::optional<QImage> picture = maker ? maker(request) : make_item_picture(request);
    post_to_ui([window = request.window, key = std::move(request.key), picture = std::move(picture)]() mutable {
      store_item_image(window, key, std::move(picture));
    });
    end_service_work();
  }
}

void start_thumbnail_workers() {
  Queue& q = queue();
  if (q.started) return;
  q.started = true;
  for (int i = 0; i < 2; ++i) (void)start_service_thread(thumbnail_worker);
}

// A channel with one worker: requests served first in, first out.
class Channel {
 public:
  explicit Channel(std::function<void(const std::string&, uint32_t)> serve) : m_serve(std::move(serve)) {}
  void send(std::string path, uint32_t px) {
    std::lock_guard lock(m_lock);
    m_items.emplace_back(std::move(path), px);
    if (!m_started) {
      m_started = true;
      (void)start_service_thread([this] { run(); });
    }
    m_wake.notify_one();
  }

 private:
  void run() {
    for (;;) {
      std::pair<std::string, uint32_t> item;
      {
        std::unique_lock lock(m_lock);
        m_wake.wait(lock, [&] { return !m_items.empty(); });
        item = std::move(m_items.front());
        m_items.pop_front();
      }
      if (!begin_service_work()) return;  // the application is ending
      m_serve(item.first, item.second);
      end_service_work();
    }
  }
  std::function<void(const std::string&, uint32_t)> m_serve;
  std::mutex m_lock;
  std::condition_variable m_wake;
  std::deque<std::pair<std::string, uint32_t>> m_items;
  bool m_started = false;
};

Channel& small_icon_channel() {
  static Channel* c = new Channel([](const std::string& path, uint32_t px) {
    std::optional<QImage> picture = made(shell::path_icon(path, px));
    post_to_ui([path, px, picture = std::move(picture)]() mutable { store_small_icon(path, px, std::move(picture)); });
  });
  return *c;
}

Channel& overlay_channel() {
  static Channel* c = new Channel([](const std::string& path, uint32_t px) {
    static std::map<int, std::optional<QImage>> badges;  // this worker's own
    std::optional<QImage> picture;
    if (int index = shell::icon_overlay_index(path); index >= 1) {
      auto it = badges.find(index);
      if (it == badges.end()) it = badges.emplace(index, made(shell::image_list_icon(index, px))).first;
      picture = it->second;
    }
    post_to_ui([path, picture = std::move(picture)]() mutable { store_overlay_icon(path, std::move(picture)); });
  });
  return *c;
}

bool per_type_extension(const std::string& ext) {
  static const char* const own[] = {"appref-ms", "exe", "ico", "lnk", "url", "cur", "ani", "msc", "cpl", "scr"};
  if (ext.empty()) return false;
  for (const char* o : own)
    if (ext == o) return false;
  return true;
}

bool is_local_drive_path(std::string_view path) {
  return path.size() >= 3 && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
         path[1] == ':' && path[2] == '\\';
}

}  // namespace

QImage mapped_image(int width, int height) {
  if (width <= 0 || height <= 0) return {};
  const size_t row = size_t(width) * 4;
  const size_t bytes = row * size_t(height);
  if (bytes < kMappedPictureBytes) return QImage(width, height, QImage::Format_ARGB32_Premultiplied);
  const sys::OwnPages pages = sys::map_own_pages(bytes);
  if (!pages.start) return QImage(width, height, QImage::Format_ARGB32_Premultiplied);
  auto* held = new sys::OwnPages(pages);
  QImage picture(static_cast<uchar*>(pages.start), width, height, qsizetype(row), QImage::Format_ARGB32_Premultiplied,
                 unmap_pixels, held);
  if (picture.isNull()) unmap_pixels(held);
  return picture;
}

float picture_scale() { return g_scale.load(); }
void set_picture_scale(float scale) { g_scale.store(scale > 1.0f ? scale : 1.0f); }

uint32_t scaled_px(uint32_t base) {
  const float v = float(base) * picture_scale();
  if (!(v > 0)) return 0;
  if (v >= 4294967295.0f) return 4294967295u;
  return uint32_t(std::floor(v + 0.5f));
}

bool overlay_icons() { return g_overlays.load(); }

bool set_overlay_icons(bool on) {
  if (g_overlays.exchange(on) == on) return false;
  Caches& c = caches();
  std::lock_guard lock(c.lock);
  drop_images(c);
  c.failed.clear();
  c.overlay_icons.clear();
  c.overlay_requests.clear();
  return true;
}

void apply_picture_preferences(float screen_scale) {
  set_picture_scale(screen_scale);
  set_overlay_icons(pref(kIconsOverlays));
}

ImageCacheKey image_cache_key(const ListedEntry& item, const core::FolderFormat& format) {
  uint32_t base = 16;
  switch (format.view) {
    case core::ViewMode::LargeIcons: base = 64; break;
    case core::ViewMode::Tiles: base = 48; break;
    case core::ViewMode::Thumbnails: base = (std::max<uint32_t>(format.thumb_size, 1) + 63) / 64 * 64; break;
    default: break;
  }
  ImageCacheKey k;
  k.px = scaled_px(base);
  k.overlay = overlay_icons() && item.on_disk && vfs::can(item.location, vfs::Ability::SystemFiles);
  const std::string px = std::to_string(k.px);
  // A file's own picture is of what it holds now: one written anew since has another key.
  const std::string stamp =
      item.is_dir() ? std::string() : "@" + std::to_string(item.facts.modified) + "." + std::to_string(item.facts.size) + "|";
  if (format.view == core::ViewMode::Thumbnails) {
    k.key = px + "|true|" + stamp + core::path_key(item.location.text()) + (k.overlay ? "|ov" : "");
    k.thumbnail = true;
    return k;
  }
  const std::string ext = item.is_dir() ? std::string() : core::entry_extension(item.facts);
  if (item.on_disk && !k.overlay && !item.is_dir() && per_type_extension(ext)) {
    k.key = px + "|." + ext;
    return k;
  }
  k.key = px + "|false|" + stamp + core::path_key(item.location.text()) + (k.overlay ? "|ov" : "");
  return k;
}

std::optional<QImage> lookup_image_cache(const std::string& key) {
  Caches& c = caches();
  std::lock_guard lock(c.lock);
  auto it = c.images.find(key);
  if (it == c.images.end()) return std::nullopt;
  // A picture shown again is the last to go.
  it->second.arrival = ++c.arrivals;
  c.image_order.emplace_back(key, it->second.arrival);
  drop_stale_order(c);
  return it->second.picture;
}

void cache_image(const std::string& key, const QImage& picture) {
  Caches& c = caches();
  std::lock_guard lock(c.lock);
  if (auto it = c.images.find(key); it != c.images.end()) {
    c.image_bytes -= bytes_of(it->second.picture);
    c.images.erase(it);
  }
  const size_t bytes = bytes_of(picture);
  make_room(c, bytes);
  QImage kept = picture;
  if (bytes > 0 && bytes <= kSharedPictureBytes) {
    const size_t hash = qHashBits(picture.constBits(), size_t(bytes));
    auto [at, fresh] = c.alike.try_emplace(hash, key);
    if (!fresh) {
      auto it = c.images.find(at->second);
      if (it != c.images.end() && it->second.picture == picture)
        kept = it->second.picture;
      else
        at->second = key;
    }
    if (c.alike.size() > kImageCacheLimit) c.alike.clear();
  }
  const uint64_t arrival = ++c.arrivals;
  c.images.emplace(key, Caches::Cached{std::move(kept), arrival});
  c.image_order.emplace_back(key, arrival);
  c.image_bytes += bytes;
}

bool mark_image_failed(const std::string& key) {
  Caches& c = caches();
  std::lock_guard lock(c.lock);
  if (c.failed.size() >= kFailedLimit) c.failed.clear();
  return c.failed.emplace(key).second;
}

bool unrequest_image(const std::string& key) {
  Caches& c = caches();
  std::lock_guard lock(c.lock);
  return c.requested.erase(key) > 0;
}

bool image_failed(const std::string& key) {
  Caches& c = caches();
  std::lock_guard lock(c.lock);
  return c.failed.contains(key);
}

bool image_requested(const std::string& key) {
  Caches& c = caches();
  std::lock_guard lock(c.lock);
  return c.requested.contains(key);
}

bool small_icon_cached(std::string_view path) {
  Caches& c = caches();
  std::lock_guard lock(c.lock);
  return c.small_icons.contains(std::to_string(scaled_px(16)) + "|" + core::path_key(path));
}

bool overlay_icon_cached(std::string_view path) {
  Caches& c = caches();
  std::lock_guard lock(c.lock);
  return c.overlay_icons.contains(core::path_key(path));
}

size_t image_cache_size() {
  Caches& c = caches();
  std::lock_guard lock(c.lock);
  return c.images.size();
}

void request_item_images(uint64_t window, uint32_t display, const std::vector<const ListedEntry*>& items,
                         const core::FolderFormat& format) {
  Queue& q = queue();
  Caches& c = caches();
  {
    std::lock_guard qlock(q.lock);
    std::lock_guard clock(c.lock);
    std::erase_if(q.requests, [&](const ImageRequest& r) {
      if (r.window != window || r.display != display) return false;
      c.requested.erase(r.key);
      return true;
    });
    for (const ListedEntry* item : items) {
      ImageCacheKey k = image_cache_key(*item, format);
      if (c.images.contains(k.key) || c.failed.contains(k.key)) continue;
      if (!c.requested.insert(k.key).second) continue;
      q.requests.push_back(ImageRequest{std::move(k.key), item->location.text(), window, display, k.px, k.thumbnail, k.overlay});
    }
    if (!q.requests.empty()) start_thumbnail_workers();
    q.wake.notify_all();
  }
}

void drop_window_image_requests(uint64_t window) {
  Queue& q = queue();
  Caches& c = caches();
  std::lock_guard qlock(q.lock);
  std::lock_guard clock(c.lock);
  std::erase_if(q.requests, [&](const ImageRequest& r) {
    if (r.window != window) return false;
    c.requested.erase(r.key);
    return true;
  });
}

std::vector<ImageRequest> queued_image_requests() {
  Queue& q = queue();
  std::lock_guard lock(q.lock);
  return {q.requests.begin(), q.requests.end()};
}

void store_item_image(uint64_t window, const std::string& key, std::optional<QImage> picture) {
  unrequest_image(key);
  if (picture && picture->width() > 0 && picture->height() > 0)
    cache_image(key, *picture);
  else
    mark_image_failed(key);
  if (image_listener()) image_listener()(window, key);
}

void set_item_image_listener(std::function<void(uint64_t, const std::string&)> listener) {
  image_listener() = std::move(listener);
}

std::function<void(uint64_t, const std::string&)> item_image_listener_for_testing() { return image_listener(); }

void hold_picture_workers_for_testing(bool held) {
  Queue& q = queue();
  std::lock_guard lock(q.lock);
  q.held = held;
  q.wake.notify_all();
}

void set_picture_maker_for_testing(PictureMaker maker) {
  std::lock_guard lock(g_maker_lock);
  maker_slot() = std::move(maker);
}

std::optional<QImage> make_item_picture(const ImageRequest& request) {
  auto picture = shell::shell_item_image(request.path, request.px, request.thumbnail);
  if (!picture || picture->width == 0 || picture->height == 0) return std::nullopt;
  if (request.overlay) {
    // Each worker keeps the badges it made, by index and size.
    thread_local std::map<std::pair<int, uint32_t>, std::optional<shell::RgbaImage>> badges;
    if (int index = shell::icon_overlay_index(request.path); index >= 1) {
      auto it = badges.find({index, request.px});
      if (it == badges.end()) {
        auto badge = shell::image_list_icon(index, request.px);
        it = badges.emplace(std::pair{index, request.px},
                            badge ? std::optional<shell::RgbaImage>(*badge) : std::nullopt).first;
      }
      if (it->second) shell::draw_overlay(*picture, *it->second);
    }
  }
  return to_qimage(*picture);
}

std::optional<QImage> small_icon_for_path(std::string_view path) {
  const uint32_t px = scaled_px(16);
  const std::string key = std::to_string(px) + "|" + core::path_key(path);
  Caches& c = caches();
  {
    std::lock_guard lock(c.lock);
    if (auto it = c.small_icons.find(key); it != c.small_icons.end()) return it->second;
    if (!c.small_requests.emplace(key).second) return std::nullopt;
  }
  small_icon_channel().send(std::string(path), px);
  return std::nullopt;
}

void store_small_icon(const std::string& path, uint32_t px, std::optional<QImage> picture) {
  if (!picture || picture->width() <= 0 || picture->height() <= 0) return;
  {
    Caches& c = caches();
    std::lock_guard lock(c.lock);
    if (c.small_icons.size() >= kSmallIconLimit) {
      c.small_icons.clear();
      c.small_requests.clear();
    }
    c.small_icons.assign(std::to_string(px) + "|" + core::path_key(path), *picture);
  }
  tell_icon_listeners();
}

std::optional<QImage> overlay_icon_for_path(std::string_view path) {
  if (!is_local_drive_path(path) || !overlay_icons() || !vfs::place_at(std::string(path)).can(vfs::Ability::SystemFiles))
    return std::nullopt;
  const std::string key = core::path_key(path);
  Caches& c = caches();
  {
    std::lock_guard lock(c.lock);
    if (auto it = c.overlay_icons.find(key); it != c.overlay_icons.end()) return it->second;
    if (!c.overlay_requests.emplace(key).second) return std::nullopt;
  }
  overlay_channel().send(std::string(path), scaled_px(16));
  return std::nullopt;
}

void store_overlay_icon(const std::string& path, std::optional<QImage> picture) {
  const bool shown = picture && picture->width() > 0 && picture->height() > 0;
  {
    Caches& c = caches();
    std::lock_guard lock(c.lock);
    if (c.overlay_icons.size() >= kOverlayCacheLimit) {
      c.overlay_icons.clear();
      c.overlay_requests.clear();
    }
    c.overlay_icons.assign(core::path_key(path), shown ? picture : std::nullopt);
  }
  if (shown) tell_icon_listeners();
}

void set_icon_listener(std::function<void()> listener) { icon_listener() = std::move(listener); }

void add_icon_listener(std::function<void()> listener) { more_icon_listeners().push_back(std::move(listener)); }

namespace {

// Which entries of gone items go: all of them, or only what shows their overlays.
enum class Forget { Everything, Overlays };

void forget_entries(Caches& c, const GonePaths& gone, Forget what) {
  const bool all = what == Forget::Everything;
  const auto any = [](const auto&) { return true; };
  for (const std::string& path : gone.keys()) {
    // A picture's key ends in "|ov" when it has its overlay.
    c.images.forget(path, [&](const auto& e) {
      if (!all && !e.first.ends_with("|ov")) return false;
      c.image_bytes -= bytes_of(e.second.picture);
      return true;
    });
    c.failed.forget(path, [&](const std::string& k) { return all || k.ends_with("|ov"); });
    if (all) {
      c.small_icons.forget(path, any);
      c.small_requests.forget(path, any);
    }
    c.overlay_icons.forget(path, any);
    c.overlay_requests.forget(path, any);
  }
}

}  // namespace

void forget_folder_overlays(std::string_view folder) {
  const GonePaths inside({std::string(folder)});
  Caches& c = caches();
  std::lock_guard lock(c.lock);
  forget_entries(c, inside, Forget::Overlays);
}

GonePaths::GonePaths(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    // A root's key without its separator, as the folder above what it holds ("C:" for "C:\").
    std::string key(folder_form(core::path_key(path)));
    if (key.empty()) continue;
    if (m_keys.empty()) {
      m_common = key;
      m_shortest = key.size();
    }
    size_t same = 0;
    while (same < m_common.size() && same < key.size() && m_common[same] == key[same]) ++same;
    m_common.resize(same);
    m_shortest = std::min(m_shortest, key.size());
    m_longest = std::max(m_longest, key.size());
    m_keys.insert(std::move(key));
  }
}

bool GonePaths::holds(std::string_view path_key) const {
  // Every key held starts with what all gone keys begin with (most paths of a cache fail there).
  if (m_keys.empty() || path_key.size() < m_shortest || !path_key.starts_with(m_common)) return false;
  // The key itself, then each folder above it, by whole steps (C:\Data
  // holds C:\Data\a.txt, not C:\Database).
  if (path_key.size() <= m_longest && m_keys.contains(path_key)) return true;
  for (size_t end = std::min(path_key.size(), m_longest + 1); end-- > m_shortest;)
    if ((path_key[end] == '\\' || path_key[end] == '/') && m_keys.contains(path_key.substr(0, end))) return true;
  return false;
}

bool GonePaths::names_picture(std::string_view key) const { return holds(picture_path(key)); }

std::vector<std::string> cached_names_inside(std::string_view folder) {
  const std::string key = core::path_key(folder);
  if (key.empty()) return {};
  const std::string_view at = folder_form(key);
  std::unordered_set<std::string_view> names;
  Caches& c = caches();
  std::lock_guard lock(c.lock);
  c.each_indexed([&](const auto& cache, const char*) { cache.note_names(at, names); });
  return {names.begin(), names.end()};
}

void forget_gone_items(const GonePaths& gone) {
  if (gone.empty()) return;
  Caches& c = caches();
  std::lock_guard lock(c.lock);
  // The order keeps its entries of pictures that went; make_room skips them.
  forget_entries(c, gone, Forget::Everything);
}

std::string picture_index_fault_for_testing() {
  Caches& c = caches();
  std::lock_guard lock(c.lock);
  std::string fault;
  c.each_indexed([&](const auto& cache, const char* name) {
    if (std::string f = cache.fault(name); !f.empty()) fault += (fault.empty() ? "" : "; ") + f;
  });
  return fault;
}

bool is_place_path(std::string_view path) {
  Caches& c = caches();
  {
    std::lock_guard lock(c.lock);
    if (c.place_keys) return c.place_keys->contains(core::path_key(path));
  }
  std::unordered_set<std::string> keys;
  for (const shell::Place& p : shell::list_places()) keys.insert(core::path_key(p.path));
  std::lock_guard lock(c.lock);
  if (!c.place_keys) c.place_keys = std::move(keys);
  return c.place_keys->contains(core::path_key(path));
}

void reset_pictures_for_testing() {
  {
    Queue& q = queue();
    std::lock_guard lock(q.lock);
    q.requests.clear();
  }
  Caches& c = caches();
  std::lock_guard lock(c.lock);
  drop_images(c);
  c.failed.clear();
  c.requested.clear();
  c.small_icons.clear();
  c.small_requests.clear();
  c.overlay_icons.clear();
  c.overlay_requests.clear();
  c.place_keys.reset();
  g_overlays = false;
  g_scale = 1.0f;
}

}  // namespace orv::app
