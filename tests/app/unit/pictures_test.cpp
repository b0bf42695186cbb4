// Item pictures: the cache keys of each view, the caches and their limits,
// the request queue (asked once, withdrawn and asked again, failures kept),
// forgetting a folder's overlays, real pictures made by the workers'
// maker from files ImageMagick writes (a truncated one and one whose header
// claims 100,000 × 100,000 pixels among them), and the pages of large
// pictures given back once the cache lets them go.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <set>

#include "app/base/test_hooks.h"
#include "app/display/pictures.h"
#include "app/base/prefs.h"
#include "app/base/ui_thread.h"
#include "app/display/item_pictures.h"
#include "core/path.h"
#include "support/temp_dir.h"

namespace orv::app {
namespace {

ListedEntry item(const std::string& path, bool folder = false, bool on_disk = true) {
  ListedEntry e;
  e.location = core::Location::parse(path);
  e.facts.name = core::path_leaf_name(path);
  e.facts.is_dir = folder;
  e.on_disk = on_disk;
  return e;
}

core::FolderFormat view(core::ViewMode mode, uint32_t thumb_size = 128) {
  core::FolderFormat f;
  f.view = mode;
  f.thumb_size = thumb_size;
  return f;
}

class Pictures : public testing::Test {
 protected:
  void SetUp() override {
    reset_pictures_for_testing();
    set_ui_loop(QCoreApplication::instance());
    listener_ = item_image_listener_for_testing();
  }
  void TearDown() override {
    hold_picture_workers_for_testing(false);
    set_picture_maker_for_testing(nullptr);
    // The windows' listener back: it is set once, by the first window, for the process.
    set_item_image_listener(listener_);
    reset_pictures_for_testing();
  }

 private:
  std::function<void(uint64_t, const std::string&)> listener_;
};

TEST_F(Pictures, KeysOfEachView) {
  using core::ViewMode;
  struct Case {
    const char* name;
    ListedEntry entry;
    core::FolderFormat format;
    float scale;
    bool overlays;
    std::string key;
  };
  const std::string doc_key = core::path_key("C:\\Data\\App.exe");
  const std::vector<Case> cases = {
      {"per type", item("C:\\Data\\report.pdf"), view(ViewMode::Details), 1, false, "16|.pdf"},
      {"extension lower-cased", item("C:\\Data\\photo.JPG"), view(ViewMode::Details), 1, false, "16|.jpg"},
      {"a program has its own", item("C:\\Data\\App.exe"), view(ViewMode::LargeIcons), 1, false,
       "64|false|@0.0|" + doc_key},
      {"a link has its own", item("C:\\Data\\Readme.lnk"), view(ViewMode::Details), 1, false,
       "16|false|@0.0|" + core::path_key("C:\\Data\\Readme.lnk")},
      {"no extension", item("C:\\Data\\Makefile"), view(ViewMode::List), 1, false,
       "16|false|@0.0|" + core::path_key("C:\\Data\\Makefile")},
      {"folder in tiles", item("C:\\Data\\Sub", true), view(ViewMode::Tiles), 1, false,
       "48|false|" + core::path_key("C:\\Data\\Sub")},
      {"thumbnail 64", item("C:\\a.png"), view(ViewMode::Thumbnails, 64), 1, false, "64|true|@0.0|" + core::path_key("C:\\a.png")},
      {"thumbnail 64 at 1.5", item("C:\\a.png"), view(ViewMode::Thumbnails, 64), 1.5f, false,
       "96|true|@0.0|" + core::path_key("C:\\a.png")},
      {"thumbnail 129", item("C:\\a.png"), view(ViewMode::Thumbnails, 129), 1, false,
       "192|true|@0.0|" + core::path_key("C:\\a.png")},
      {"thumbnail with overlay", item("C:\\a.png"), view(ViewMode::Thumbnails, 200), 1, true,
       "256|true|@0.0|" + core::path_key("C:\\a.png") + "|ov"},
      {"overlay makes it per item", item("C:\\Data\\report.pdf"), view(ViewMode::Details), 1, true,
       "16|false|@0.0|" + core::path_key("C:\\Data\\report.pdf") + "|ov"},
      {"no overlay inside an archive", item("C:\\Data\\a.zip\\b.txt", false, false), view(ViewMode::Details), 1, true,
       "16|false|@0.0|" + core::path_key("C:\\Data\\a.zip\\b.txt")},
      {"no overlay on a server", item("ftp://host/b.txt", false, false), view(ViewMode::Details), 1, true,
       "16|false|@0.0|" + core::path_key("ftp://host/b.txt")},
  };
  for (const Case& c : cases) {
    set_picture_scale(c.scale);
    set_overlay_icons(c.overlays);
    EXPECT_EQ(image_cache_key(c.entry, c.format).key, c.key) << c.name;
  }
  set_picture_scale(1);
  set_overlay_icons(false);
  // A file written anew has a key of its own in every view that shows its own picture; a folder's
  // stays as its items change.
  ListedEntry written = item("C:\\a.png");
  written.facts.modified = 1'700'000'000'000;
  written.facts.size = 4096;
  EXPECT_EQ(image_cache_key(written, view(ViewMode::Thumbnails, 64)).key, "64|true|@1700000000000.4096|" + core::path_key("C:\\a.png"));
  ListedEntry program = item("C:\\Data\\App.exe");
  program.facts.size = 7;
  EXPECT_EQ(image_cache_key(program, view(ViewMode::LargeIcons)).key, "64|false|@0.7|" + doc_key);
  ListedEntry folder = item("C:\\Data\\Sub", true);
  folder.facts.modified = 5;
  EXPECT_EQ(image_cache_key(folder, view(ViewMode::Tiles)).key, "48|false|" + core::path_key("C:\\Data\\Sub"));
  ListedEntry typed = item("C:\\Data\\report.pdf");
  typed.facts.size = 9;
  EXPECT_EQ(image_cache_key(typed, view(ViewMode::Details)).key, "16|.pdf");
  EXPECT_TRUE(image_cache_key(item("C:\\a.png"), view(ViewMode::Thumbnails)).thumbnail);
  EXPECT_EQ(image_cache_key(item("C:\\a.png"), view(ViewMode::Thumbnails, 200)).px, 256u);
}

// The cells of a display and the entries they hold: headings and the filler
// cells of a group's last line hold none; a cell that shows a picture is not
// waiting for one.
TEST_F(Pictures, CellsOfARangeAndThoseStillWaiting) {
  struct Case {
    const char* name;
    core::ViewMode view;
    uint32_t per_row;
    std::vector<size_t> group_sizes;  // none: no groups
    size_t first, last;
    std::vector<size_t> entries;
  };
  const std::vector<Case> cases = {
      {"plain, past the last entry", core::ViewMode::Details, 1, {}, 5, 9, {5, 6, 7}},
      {"details, groups of 3 and 2", core::ViewMode::Details, 1, {3, 2}, 0, 7, {0, 1, 2, 3, 4}},
      {"from a heading", core::ViewMode::Details, 1, {3, 2}, 4, 5, {3}},
      // Heading line 0-2, entries 3-6 and 7 (8 filler), heading 9-11, entries 12-13.
      {"icons, 3 a line, groups of 4 and 2", core::ViewMode::LargeIcons, 3, {4, 2}, 0, 14, {0, 1, 2, 3, 4, 5}},
      {"icons, fillers and headings only", core::ViewMode::LargeIcons, 3, {4, 2}, 8, 11, {}},
      {"last below first", core::ViewMode::Details, 1, {}, 3, 2, {}},
  };
  for (const Case& c : cases) {
    Tab tab;
    tab.format.view = c.view;
    tab.items_per_row = c.per_row;
    size_t total = 0;
    for (size_t n : c.group_sizes) {
      tab.groups.push_back(EntryGroup{"g" + std::to_string(total), total, n, false});
      total += n;
    }
    if (c.group_sizes.empty()) total = 8;
    for (size_t i = 0; i < total; ++i) tab.entries.push_back(item("C:\\f\\" + std::to_string(i) + ".png"));
    EXPECT_EQ(cell_range_entries(tab, c.first, c.last), c.entries) << c.name;
    // Nothing shown yet (and a model shorter than the range): every such cell waits.
    std::vector<size_t> waiting;
    for (const WaitingCell& w : cells_without_image(tab, QStringList(), c.first, c.last))
      waiting.push_back(size_t(w.entry - tab.entries.data()));
    EXPECT_EQ(waiting, c.entries) << c.name;
  }
  // A cell with its picture is left out; the others keep their cell numbers.
  Tab tab;
  for (int i = 0; i < 4; ++i) tab.entries.push_back(item("C:\\f\\" + std::to_string(i) + ".png"));
  const QStringList shown = {"", "image://x/1", "", ""};
  std::vector<size_t> cells;
  for (const WaitingCell& w : cells_without_image(tab, shown, 0, 3)) cells.push_back(w.cell);
  EXPECT_EQ(cells, (std::vector<size_t>{0, 2, 3}));
}

// The icon of a type, made afresh for each item of a large folder: the cache
// holds its pixels once; pictures that differ, or too large to compare, keep their own.
TEST_F(Pictures, CacheHoldsPicturesAlikeOnce) {
  auto filled = [](int w, int h, QRgb colour) {
    QImage p = mapped_image(w, h);
    p.fill(colour);
    return p;
  };
  struct Case {
    int w, h;
    bool shared;
  } cases[] = {{24, 24, true}, {96, 96, true}, {256, 256, false}};
  for (const Case& k : cases) {
    reset_pictures_for_testing();
    const std::string px = std::to_string(k.w);
    for (int i = 0; i < 3; ++i) cache_image(px + "|a" + std::to_string(i), filled(k.w, k.h, 0xff102030));
    cache_image(px + "|other", filled(k.w, k.h, 0xff405060));
    auto a0 = lookup_image_cache(px + "|a0"), a2 = lookup_image_cache(px + "|a2");
    auto other = lookup_image_cache(px + "|other");
    ASSERT_TRUE(a0 && a2 && other) << k.w;
    EXPECT_EQ(*a0, *a2);
    EXPECT_EQ(a0->constBits() == a2->constBits(), k.shared) << k.w;
    EXPECT_NE(other->constBits(), a0->constBits()) << k.w;
    EXPECT_NE(*other, *a0);
  }
}

TEST_F(Pictures, CacheLimitAndOverlaySwitch) {
  QImage one(4, 4, QImage::Format_ARGB32_Premultiplied);
  for (size_t i = 0; i < kImageCacheLimit; ++i) cache_image("k" + std::to_string(i), one);
  EXPECT_EQ(image_cache_size(), kImageCacheLimit);
  // One more lets go of the oldest alone.
  cache_image("last", one);
  EXPECT_EQ(image_cache_size(), kImageCacheLimit);
  EXPECT_TRUE(lookup_image_cache("last"));
  EXPECT_FALSE(lookup_image_cache("k0"));
  EXPECT_TRUE(lookup_image_cache("k1"));

  // Big pictures: the bytes bound the cache first (the same key again counts once).
  reset_pictures_for_testing();
  QImage big(256, 256, QImage::Format_ARGB32_Premultiplied);
  const size_t fit = kImageCacheBytes / size_t(big.sizeInBytes());
  for (size_t i = 0; i < fit; ++i) cache_image("big" + std::to_string(i), big);
  cache_image("big0", big);
  EXPECT_EQ(image_cache_size(), fit);
  // The oldest goes first: big0 came again, so big1 is the oldest now.
  cache_image("one more", big);
  EXPECT_EQ(image_cache_size(), fit);
  EXPECT_TRUE(lookup_image_cache("one more"));
  EXPECT_TRUE(lookup_image_cache("big0"));
  EXPECT_FALSE(lookup_image_cache("big1"));
  EXPECT_TRUE(lookup_image_cache("big2"));
  // A picture larger than the rest lets go of as many as it needs, those
  // shown longest ago first (big2 was just shown again).
  QImage bigger(512, 256, QImage::Format_ARGB32_Premultiplied);
  cache_image("bigger", bigger);
  EXPECT_EQ(image_cache_size(), fit - 1);
  EXPECT_TRUE(lookup_image_cache("big2"));
  EXPECT_FALSE(lookup_image_cache("big3"));
  EXPECT_FALSE(lookup_image_cache("big4"));
  EXPECT_TRUE(lookup_image_cache("bigger"));
  // The marks of failed pictures are bounded too.
  for (size_t i = 0; i < kFailedLimit; ++i) mark_image_failed("failed" + std::to_string(i));
  EXPECT_TRUE(image_failed("failed0"));
  EXPECT_TRUE(mark_image_failed("failed past the bound"));
  EXPECT_FALSE(image_failed("failed0"));
  EXPECT_TRUE(image_failed("failed past the bound"));
  reset_pictures_for_testing();

  EXPECT_TRUE(mark_image_failed("bad"));
  EXPECT_FALSE(mark_image_failed("bad"));
  EXPECT_FALSE(set_overlay_icons(false)) << "already off: nothing emptied";
  EXPECT_TRUE(image_failed("bad"));
  EXPECT_TRUE(set_overlay_icons(true));
  EXPECT_FALSE(image_failed("bad"));
  EXPECT_FALSE(lookup_image_cache("last"));
  EXPECT_FALSE(set_overlay_icons(true));
}

// At start the screen's scale and the overlay preference (none stored: on)
// decide the pictures' size and keys.
// The cache full, a few of its pictures shown again (looked up) or stored
// again, then more come: those shown or stored longest ago go first, the
// bound holds, and a picture that went is stored and shown again whole.
TEST_F(Pictures, TheCacheLetsGoOfThePicturesShownLongestAgoFirst) {
  struct Case {
    const char* name;
    std::vector<size_t> shown_again;  // looked up, in this order, once the cache is full
    std::vector<size_t> stored_again;
    size_t more;                      // new pictures after that
    std::vector<size_t> kept, gone;
  };
  const size_t n = kImageCacheLimit;
  const std::vector<Case> cases = {
      {"none shown again: the first in go first", {}, {}, 3, {3, n - 1}, {0, 1, 2}},
      {"the first shown again outlives the next ones", {0}, {}, 2, {0, 3}, {1, 2}},
      {"shown again twice counts from the last time", {1, 0, 1}, {}, 3, {0, 1}, {2, 3, 4}},
      {"stored again counts as new", {}, {0}, 1, {0, 2}, {1}},
      {"every one shown again: the order of showing", {2, 1, 0}, {}, 2, {0, 1}, {3, 4}},
      {"more than the cache holds: only the newest", {0, 1}, {}, n, {}, {0, 1, 2, n - 1}},
  };
  const auto key = [](size_t i) { return "16|false|c:\\pic" + std::to_string(i); };
  for (const Case& c : cases) {
    reset_pictures_for_testing();
    for (size_t i = 0; i < n; ++i) {
      QImage one(4, 4, QImage::Format_ARGB32_Premultiplied);
      one.fill(QColor::fromRgb(QRgb(0xff000000u | uint32_t(i))));  // pixels of its own
      cache_image(key(i), one);
    }
    for (size_t i : c.shown_again) EXPECT_TRUE(lookup_image_cache(key(i))) << c.name << " " << i;
    for (size_t i : c.stored_again) {
      QImage one(4, 4, QImage::Format_ARGB32_Premultiplied);
      one.fill(QColor::fromRgb(QRgb(0xff000000u | uint32_t(i))));
      cache_image(key(i), one);
    }
    for (size_t i = 0; i < c.more; ++i) {
      QImage one(4, 4, QImage::Format_ARGB32_Premultiplied);
      one.fill(Qt::red);
      cache_image("16|false|c:\\more" + std::to_string(i), one);
    }
    EXPECT_EQ(image_cache_size(), n) << c.name;
    // Looking up the gone ones first, so that a kept one shown by this check moves nothing.
    for (size_t i : c.gone) EXPECT_FALSE(lookup_image_cache(key(i))) << c.name << " " << i;
    for (size_t i : c.kept) {
      const auto picture = lookup_image_cache(key(i));
      ASSERT_TRUE(picture) << c.name << " " << i;
      EXPECT_EQ(picture->pixel(1, 1), 0xff000000u | uint32_t(i)) << c.name << " " << i;
    }
    // A picture that went, made again, shows as made.
    if (!c.gone.empty()) {
      const size_t i = c.gone.front();
      QImage again(4, 4, QImage::Format_ARGB32_Premultiplied);
      again.fill(QColor::fromRgb(QRgb(0xff000000u | uint32_t(i))));
      cache_image(key(i), again);
      const auto picture = lookup_image_cache(key(i));
      ASSERT_TRUE(picture) << c.name;
      EXPECT_EQ(picture->pixel(1, 1), 0xff000000u | uint32_t(i)) << c.name;
      EXPECT_EQ(image_cache_size(), n) << c.name;
    }
    EXPECT_EQ(picture_index_fault_for_testing(), "") << c.name;
  }
}

TEST_F(Pictures, StartTakesTheScreensScaleAndTheOverlayPreference) {
  struct Case {
    float screen;
    uint32_t small_px;
  } cases[] = {{1.0f, 16}, {1.25f, 20}, {2.0f, 32}, {0.5f, 16}};
  for (const Case& c : cases) {
    reset_pictures_for_testing();
    apply_picture_preferences(c.screen);
    EXPECT_EQ(scaled_px(16), c.small_px) << c.screen;
    EXPECT_TRUE(overlay_icons()) << c.screen;
    const ImageCacheKey k = image_cache_key(item("C:\\x\\a.txt"), view(core::ViewMode::Details));
    EXPECT_EQ(k.px, c.small_px);
    EXPECT_TRUE(k.overlay) << "a local file's picture is asked for with its overlay";
  }
}

TEST_F(Pictures, ForgettingAFolderOverlays) {
  QImage one(4, 4, QImage::Format_ARGB32_Premultiplied);
  const std::vector<std::pair<std::string, bool>> keys = {
      {"16|false|" + core::path_key("C:\\Data\\a.txt") + "|ov", true},
      {"256|true|" + core::path_key("C:\\Data\\Sub\\b.txt") + "|ov", true},
      {"16|false|" + core::path_key("C:\\Database\\c.txt") + "|ov", false},  // not inside C:\Data
      {"16|false|" + core::path_key("C:\\Data\\a.txt"), false},
      {"16|false|" + core::path_key("C:\\Other\\d.txt") + "|ov", false},
  };
  for (const auto& [key, gone] : keys) {
    cache_image(key, one);
    mark_image_failed(key);
  }
  forget_folder_overlays("C:\\Data");
  for (const auto& [key, gone] : keys) {
    EXPECT_EQ(!lookup_image_cache(key), gone) << key;
    EXPECT_EQ(!image_failed(key), gone) << key;
  }
}

// Items gone (a file, a folder with what it held): every per-path cache lets
// go of them at once, and keeps the rest, neighbours whose names only begin
// the same among them.
TEST_F(Pictures, GoneItemsLeaveEveryCache) {
  QImage one(4, 4, QImage::Format_ARGB32_Premultiplied);
  one.fill(Qt::red);
  struct Cache {
    const char* name;
    std::function<void(const std::string&)> fill;
    std::function<bool(const std::string&)> held;
  };
  const auto picture_key = [](const char* form, const std::string& path) {
    std::string key = form;
    return key.replace(key.find("<p>"), 3, core::path_key(path));
  };
  const Cache caches[] = {
      {"item pictures with their overlay", [&](const std::string& p) { cache_image(picture_key("16|false|@12.3|<p>|ov", p), one); },
       [&](const std::string& p) { return bool(lookup_image_cache(picture_key("16|false|@12.3|<p>|ov", p))); }},
      {"thumbnails", [&](const std::string& p) { cache_image(picture_key("256|true|@1700000000000.4096|<p>", p), one); },
       [&](const std::string& p) { return bool(lookup_image_cache(picture_key("256|true|@1700000000000.4096|<p>", p))); }},
      {"failed pictures", [&](const std::string& p) { mark_image_failed(picture_key("48|false|<p>", p)); },
       [&](const std::string& p) { return image_failed(picture_key("48|false|<p>", p)); }},
      {"small icons", [&](const std::string& p) { store_small_icon(p, scaled_px(16), one); },
       [](const std::string& p) { return small_icon_cached(p); }},
      {"overlay icons", [&](const std::string& p) { store_overlay_icon(p, one); },
       [](const std::string& p) { return overlay_icon_cached(p); }},
      {"no overlay", [](const std::string& p) { store_overlay_icon(p, std::nullopt); },
       [](const std::string& p) { return overlay_icon_cached(p); }},
  };
  const std::vector<std::pair<std::string, bool>> paths = {
      {"C:\\Data\\a.txt", true},
      {"C:\\Data\\Old", true},
      {"C:\\Data\\Old\\Deep\\b.txt", true},
      {"C:\\Data\\a.txt.bak", false},
      {"C:\\Data\\Older\\c.txt", false},
      {"C:\\Data", false},
      {"C:\\Other\\a.txt", false},
      {"D:\\Elsewhere\\x\\y.txt", true},
      {"D:\\Elsewhere\\xy.txt", false},
  };
  for (const Cache& cache : caches) {
    SCOPED_TRACE(cache.name);
    reset_pictures_for_testing();
    for (const auto& [path, gone] : paths) cache.fill(path);
    cache_image("16|.txt", one);  // the type's picture, every such item's
    // Told in another letter case, as a listing may tell it.
    forget_gone_items(GonePaths({"c:\\data\\A.TXT", "C:\\Data\\Old\\", "D:\\Elsewhere\\x"}));
    for (const auto& [path, gone] : paths) EXPECT_EQ(cache.held(path), !gone) << path;
    EXPECT_TRUE(lookup_image_cache("16|.txt"));
    // Cached again once the path is back, and gone again when it goes.
    cache.fill("C:\\Data\\a.txt");
    EXPECT_TRUE(cache.held("C:\\Data\\a.txt"));
    forget_gone_items(GonePaths({"C:\\Data"}));
    for (const auto& [path, gone] : paths)
      EXPECT_EQ(cache.held(path), !gone && !path.starts_with("C:\\Data")) << path;
  }
  // Nothing told gone: nothing goes, not even the root of every path.
  reset_pictures_for_testing();
  cache_image(picture_key("256|true|<p>", "C:\\Data\\a.txt"), one);
  forget_gone_items(GonePaths({}));
  forget_gone_items(GonePaths({""}));
  EXPECT_EQ(image_cache_size(), 1u);
}

// What the caches hold inside a folder is found by their index of entries by
// folder, which must stay what a walk of each cache would find as entries
// come, are replaced, let go of at the caches' bounds, forgotten as gone
// (an item, a renamed folder, whole subtrees) or asked for again.
TEST_F(Pictures, TheCachesIndexByFolderStaysExact) {
  QImage one(4, 4, QImage::Format_ARGB32_Premultiplied);
  one.fill(Qt::red);
  const auto picture_key = [](const std::string& px, const std::string& path, const char* after) {
    return px + "|false|@12.3|" + core::path_key(path) + after;
  };
  struct Cache {
    const char* name;
    std::function<void(const std::string&, uint32_t px)> fill;
    std::function<bool(const std::string&)> held;
    size_t bound;   // entries past which it lets go of some
    bool overlaid;  // a refresh asks for its entries again
  };
  const Cache caches[] = {
      {"item pictures", [&](const std::string& p, uint32_t px) { cache_image(picture_key(std::to_string(px), p, "|ov"), one); },
       [&](const std::string& p) { return bool(lookup_image_cache(picture_key("16", p, "|ov"))); }, kImageCacheLimit, true},
      {"failed pictures", [&](const std::string& p, uint32_t px) { mark_image_failed(picture_key(std::to_string(px), p, "")); },
       [&](const std::string& p) { return image_failed(picture_key("16", p, "")); }, kFailedLimit, false},
      {"small icons", [&](const std::string& p, uint32_t px) { store_small_icon(p, px, one); },
       [](const std::string& p) { return small_icon_cached(p); }, kSmallIconLimit, false},
      {"overlay icons", [&](const std::string& p, uint32_t) { store_overlay_icon(p, one); },
       [](const std::string& p) { return overlay_icon_cached(p); }, kOverlayCacheLimit, true},
  };
  const std::vector<std::string> folders = {"C:\\",   "C:\\Data",   "C:\\Data\\Old", "C:\\Data\\Old\\Deep", "C:\\Data\\New",
                                            "D:\\",   "D:\\x",      "ftp://host/",   "ftp://host/dir",      "C:\\Many"};
  for (const Cache& cache : caches) {
    SCOPED_TRACE(cache.name);
    reset_pictures_for_testing();
    std::vector<std::string> filled;  // every path given an entry
    const auto fill = [&](const std::vector<std::string>& paths) {
      for (const std::string& p : paths) {
        cache.fill(p, 16);
        cache.fill(p, 32);  // a second entry of the same item
        filled.push_back(p);
      }
    };
    // The names inside each folder of the items the cache holds entries of,
    // found by asking the cache of each path: the index must find the same.
    const auto check = [&](const char* step) {
      EXPECT_EQ(picture_index_fault_for_testing(), "") << step;
      for (const std::string& folder : folders) {
        const char separator = core::is_server_address(folder) ? '/' : '\\';
        std::string inside = core::path_key(folder);
        if (!inside.ends_with(separator)) inside.push_back(separator);
        std::set<std::string> expected;
        for (const std::string& p : filled) {
          const std::string key = core::path_key(p);
          if (key.size() > inside.size() && key.starts_with(inside) && cache.held(p))
            expected.insert(key.substr(inside.size(), key.find(separator, inside.size()) - inside.size()));
        }
        const std::vector<std::string> names = cached_names_inside(folder);
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), expected) << step << " in " << folder;
        EXPECT_EQ(names.size(), expected.size()) << step << ": each name once in " << folder;
      }
    };
    fill({"C:\\Data\\a.txt", "C:\\Data\\Old", "C:\\Data\\Old\\Deep\\b.txt", "C:\\Data\\Older\\c.txt", "C:\\",
          "D:\\x\\y.txt", "ftp://host/dir/F.txt", "ftp://host/dir/sub/g.txt"});
    check("added");
    fill({"C:\\Data\\a.txt", "C:\\Data\\Old\\Deep\\b.txt", "ftp://host/dir/F.txt"});
    check("added again");

    forget_gone_items(GonePaths({"c:\\data\\A.TXT"}));
    EXPECT_FALSE(cache.held("C:\\Data\\a.txt"));
    check("an item gone");

    // Old became New: a listing of C:\Data no longer lists Old.
    std::vector<core::Entry> listed(2);
    listed[0].name = "New";
    listed[1].name = "Older";
    forget_unlisted_items("C:\\Data", cached_names_inside("C:\\Data"), listed);
    EXPECT_FALSE(cache.held("C:\\Data\\Old\\Deep\\b.txt"));
    EXPECT_TRUE(cache.held("C:\\Data\\Older\\c.txt"));
    fill({"C:\\Data\\New", "C:\\Data\\New\\Deep\\b.txt"});
    check("a folder renamed");

    forget_folder_overlays("D:\\x");
    EXPECT_EQ(cache.held("D:\\x\\y.txt"), !cache.overlaid);
    check("a folder's overlays asked for again");

    // Past the bound: the oldest entries go one by one, or the whole cache.
    for (size_t i = 0; i <= cache.bound; ++i) {
      const std::string p = "C:\\Many\\" + std::to_string(i) + ".txt";
      cache.fill(p, 16);
      filled.push_back(p);
    }
    EXPECT_FALSE(cache.held("C:\\Data\\Older\\c.txt"));
    EXPECT_TRUE(cache.held("C:\\Many\\" + std::to_string(cache.bound) + ".txt"));
    check("past the bound");
    fill({"C:\\Data\\Old\\Deep\\b.txt", "D:\\x\\y.txt", "ftp://host/dir/sub/g.txt"});
    check("added after the bound");

    forget_gone_items(GonePaths({"C:\\Many", "ftp://host/dir"}));
    EXPECT_FALSE(cache.held("ftp://host/dir/sub/g.txt"));
    check("subtrees gone");
    // The windows' pictures of a gone drive's items go too.
    EXPECT_TRUE(GonePaths({"C:\\"}).names_picture(picture_key("16", "C:\\Data\\Old\\Deep\\b.txt", "|ov")));
    forget_gone_items(GonePaths({"C:\\"}));
    EXPECT_FALSE(cache.held("C:\\Data\\Old\\Deep\\b.txt"));
    EXPECT_TRUE(cache.held("D:\\x\\y.txt"));
    check("a drive gone");

    set_overlay_icons(!overlay_icons());
    check("overlays switched");
  }
}

TEST_F(Pictures, RequestsAreAskedOnceWithdrawnAndKeptFailed) {
  hold_picture_workers_for_testing(true);
  const auto format = view(core::ViewMode::Thumbnails);
  std::vector<ListedEntry> items;
  for (int i = 0; i < 6; ++i) items.push_back(item("C:\\pics\\" + std::to_string(i) + ".jpg"));
  auto refs = [&](size_t from, size_t to) {
    std::vector<const ListedEntry*> r;
    for (size_t i = from; i < to; ++i) r.push_back(&items[i]);
    return r;
  };
  auto paths = [] {
    std::vector<std::string> p;
    for (const ImageRequest& r : queued_image_requests()) p.push_back(r.path.substr(8) + "@" + std::to_string(r.window) + "." + std::to_string(r.display));
    return p;
  };
  request_item_images(1, 0, refs(0, 3), format);
  // The second display of the same folder finds the first three asked for.
  request_item_images(1, 1, refs(0, 4), format);
  EXPECT_EQ(paths(), (std::vector<std::string>{"0.jpg@1.0", "1.jpg@1.0", "2.jpg@1.0", "3.jpg@1.1"}));
  // Display 0 scrolls: its queued requests go, the new ones come last.
  request_item_images(1, 0, refs(4, 6), format);
  EXPECT_EQ(paths(), (std::vector<std::string>{"3.jpg@1.1", "4.jpg@1.0", "5.jpg@1.0"}));
  EXPECT_FALSE(image_requested(image_cache_key(items[0], format).key));
  // Back again: asked for again.
  request_item_images(1, 0, refs(0, 1), format);
  EXPECT_EQ(paths().back(), "0.jpg@1.0");
  // A result: cached or failed, and never asked for again either way.
  store_item_image(1, image_cache_key(items[0], format).key, QImage(8, 8, QImage::Format_ARGB32_Premultiplied));
  store_item_image(1, image_cache_key(items[3], format).key, std::nullopt);
  store_item_image(1, image_cache_key(items[4], format).key, QImage());
  request_item_images(1, 0, refs(0, 6), format);
  // (the second display's request of the failed one waits on until that display asks again)
  EXPECT_EQ(paths(), (std::vector<std::string>{"3.jpg@1.1", "1.jpg@1.0", "2.jpg@1.0", "5.jpg@1.0"}));
  request_item_images(1, 1, refs(0, 4), format);
  EXPECT_EQ(paths(), (std::vector<std::string>{"1.jpg@1.0", "2.jpg@1.0", "5.jpg@1.0"}));
  // A closed window's requests go.
  drop_window_image_requests(1);
  EXPECT_TRUE(paths().empty());
}

TEST_F(Pictures, ARequestReplacesOnlyItsWindowAndDisplaysQueuedPaths) {
  hold_picture_workers_for_testing(true);
  const auto format = view(core::ViewMode::Thumbnails);
  std::vector<ListedEntry> items;
  for (int i = 0; i < 8; ++i) items.push_back(item("C:\\pics\\" + std::to_string(i) + ".jpg"));
  // Each step asks for items [from, to) for a window and display; the queue
  // afterwards, front to back, as "item@window.display".
  struct Step {
    const char* what;
    uint64_t window;
    uint32_t display;
    size_t from, to;
    std::vector<std::string> queue;
  } steps[] = {
      {"first asks", 1, 0, 0, 2, {"0.jpg@1.0", "1.jpg@1.0"}},
      {"another window, the same display index", 2, 0, 2, 4, {"0.jpg@1.0", "1.jpg@1.0", "2.jpg@2.0", "3.jpg@2.0"}},
      {"the same window, another display", 1, 1, 4, 5,
       {"0.jpg@1.0", "1.jpg@1.0", "2.jpg@2.0", "3.jpg@2.0", "4.jpg@1.1"}},
      {"window 1 display 0 again: only its own go, the new ones last", 1, 0, 5, 7,
       {"2.jpg@2.0", "3.jpg@2.0", "4.jpg@1.1", "5.jpg@1.0", "6.jpg@1.0"}},
      // (its cells show the picture when the other request's arrives: every window fills from the cache)
      {"items other requests hold are not asked twice", 2, 0, 4, 6, {"4.jpg@1.1", "5.jpg@1.0", "6.jpg@1.0"}},
      {"nothing asked: that window and display's requests go", 1, 0, 0, 0, {"4.jpg@1.1"}},
      {"a path withdrawn is asked again", 1, 0, 0, 1, {"4.jpg@1.1", "0.jpg@1.0"}},
  };
  for (const Step& st : steps) {
    std::vector<const ListedEntry*> asked;
    for (size_t i = st.from; i < st.to; ++i) asked.push_back(&items[i]);
    request_item_images(st.window, st.display, asked, format);
    std::vector<std::string> queue;
    for (const ImageRequest& r : queued_image_requests())
      queue.push_back(r.path.substr(8) + "@" + std::to_string(r.window) + "." + std::to_string(r.display));
    EXPECT_EQ(queue, st.queue) << st.what;
  }
  drop_window_image_requests(1);
  drop_window_image_requests(2);
}

uint32_t crc32_of(const std::string& bytes) {
  uint32_t crc = 0xffffffffu;
  for (unsigned char b : bytes) {
    crc ^= b;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Resident memory in bytes.
size_t resident_size() {
  std::ifstream statm("/proc/self/statm");
  size_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * 4096;
}

// Waits (running the event loop) until the listener saw `count` results.
bool wait_results(const size_t& seen, size_t count, int ms = 20000) {
  QElapsedTimer t;
  t.start();
  while (seen < count && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return seen >= count;
}

TEST_F(Pictures, WorkersMakeRealPicturesAndRefuseBombs) {
  test::TempDir dir;
  const std::string h = dir.host();
  ASSERT_EQ(std::system(("convert -size 3000x2000 gradient:red-blue " + h + "/big.jpg && "
                         "convert -size 300x200 xc:green " + h + "/small.png && "
                         "head -c 4000 " + h + "/big.jpg > " + h + "/cut.jpg").c_str()),
            0);
  // A PNG whose header claims 100,000 × 100,000 pixels.
  {
    std::ifstream in(h + "/small.png", std::ios::binary);
    std::string png((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(png.size(), 24u);
    const unsigned char side[4] = {0x00, 0x01, 0x86, 0xA0};  // 100000
    for (int i = 0; i < 4; ++i) png[16 + i] = char(side[i]), png[20 + i] = char(side[i]);
    const uint32_t crc = crc32_of(png.substr(12, 17));
    for (int i = 0; i < 4; ++i) png[29 + i] = char((crc >> (24 - 8 * i)) & 0xff);
    std::ofstream(h + "/bomb.png", std::ios::binary) << png;
  }
  // The bomb alone: refused without the memory growing by more than a few megabytes.
  // (after a first picture and a first refused file, so that the decoders and the icon theme are loaded)
  (void)make_item_picture(ImageRequest{"k", dir.win_path("small.png"), 7, 0, 256, true, false});
  (void)make_item_picture(ImageRequest{"k", dir.win_path("cut.jpg"), 7, 0, 256, true, false});
  const size_t before = resident_size();
  const auto bomb = make_item_picture(ImageRequest{"k", dir.win_path("bomb.png"), 7, 0, 256, true, false});
  EXPECT_LT(resident_size(), before + (16u << 20));
  if (bomb) {
    EXPECT_LE(bomb->width(), 256);
  }

  size_t seen = 0;
  set_item_image_listener([&](uint64_t, const std::string&) { ++seen; });
  const auto format = view(core::ViewMode::Thumbnails, 256);
  std::vector<ListedEntry> items = {item(dir.win_path("big.jpg")), item(dir.win_path("cut.jpg")),
                                    item(dir.win_path("bomb.png")), item(dir.win_path("small.png"))};
  std::vector<const ListedEntry*> refs;
  for (const ListedEntry& e : items) refs.push_back(&e);
  request_item_images(7, 0, refs, format);
  ASSERT_TRUE(wait_results(seen, items.size()));
  const auto big = lookup_image_cache(image_cache_key(items[0], format).key);
  ASSERT_TRUE(big);
  EXPECT_EQ(big->width(), 256);
  EXPECT_LE(big->height(), 256);
  EXPECT_GT(big->height(), 100);
  const auto small = lookup_image_cache(image_cache_key(items[3], format).key);
  ASSERT_TRUE(small);
  EXPECT_LE(small->width(), 300);
  // The truncated file and the bomb: no thumbnail of their content, at most
  // their type's icon at the size asked for; nothing is left asked for.
  for (size_t i : {size_t(1), size_t(2)}) {
    const std::string key = image_cache_key(items[i], format).key;
    EXPECT_FALSE(image_requested(key));
    if (auto picture = lookup_image_cache(key)) {
      EXPECT_LE(picture->width(), 256) << key;
      EXPECT_LE(picture->height(), 256) << key;
    }
  }
}

// Whether the page at `address` is mapped in this process.
bool page_mapped(const void* address) {
  const auto page = uintptr_t(sysconf(_SC_PAGESIZE));
  unsigned char resident = 0;
  return mincore(reinterpret_cast<void*>(uintptr_t(address) / page * page), 1, &resident) == 0;
}

// Whether a mapping of this process begins at `address`.
bool mapping_starts_at(const void* address) {
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);)
    if (std::stoull(line.substr(0, line.find('-')), nullptr, 16) == uintptr_t(address)) return true;
  return false;
}

TEST_F(Pictures, LargePicturesHavePagesOfTheirOwnGivenBackWhenTheCacheLetsThemGo) {
  test::TempDir dir;
  const std::string h = dir.host();
  // A thumbnail of 128 x 96 (48 KiB), an icon of 16 px (1 KiB).
  ASSERT_EQ(std::system(("convert -size 256x192 xc:'rgb(10,200,30)' " + h + "/wide.png").c_str()), 0);
  auto thumbnail = make_item_picture(ImageRequest{"t", dir.win_path("wide.png"), 7, 0, 128, true, false});
  ASSERT_TRUE(thumbnail);
  EXPECT_EQ(thumbnail->size(), QSize(128, 96));
  // The views take this form as it is, without a copy of their own.
  EXPECT_EQ(thumbnail->format(), QImage::Format_ARGB32_Premultiplied);
  EXPECT_EQ(thumbnail->pixel(64, 48), qRgb(10, 200, 30));
  EXPECT_TRUE(mapping_starts_at(thumbnail->constBits()));
  const auto icon = make_item_picture(ImageRequest{"i", dir.win_path("wide.png"), 7, 0, 16, false, false});
  ASSERT_TRUE(icon);
  EXPECT_FALSE(mapping_starts_at(icon->constBits()));

  // Cached, then let go of as newer pictures fill the cache's bytes: its pages go back.
  const uchar* pages = thumbnail->constBits();
  cache_image("first", *thumbnail);
  thumbnail.reset();
  EXPECT_TRUE(page_mapped(pages));
  for (size_t i = 0; i * (64u << 10) <= kImageCacheBytes; ++i)
    cache_image("more " + std::to_string(i), mapped_image(128, 128));
  EXPECT_FALSE(lookup_image_cache("first"));
  EXPECT_FALSE(page_mapped(pages));
}

}  // namespace
}  // namespace orv::app
