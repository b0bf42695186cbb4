// A window's image provider holds the pictures its rows showed: pictures the
// process-wide cache has let go of stay alive only while the provider holds
// them, so the provider is emptied at the cache's bound of bytes, and the
// rows then show again what the cache still has.
#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>

#include "app/base/test_hooks.h"
#include "app/display/display_format.h"
#include "app/display/folder_read.h"
#include "app/display/item_pictures.h"
#include "app/display/navigation.h"
#include "app/display/pictures.h"
#include "app/tab/rows.h"
#include "app/window/display_rows.h"
#include "app/unit/window_fixture.h"
#include "core/path.h"
#include "support/temp_dir.h"
#include "ui/display_models.h"
#include "ui/records_gen.h"

namespace orv::app {
namespace {

class WindowPictureBytes : public WindowTest {
 protected:
  void SetUp() override {
    reset_pictures_for_testing();
    // The workers make nothing: the test alone fills the cache.
    hold_picture_workers_for_testing(true);
  }
  void TearDown() override {
    WindowTest::TearDown();
    hold_picture_workers_for_testing(false);
    reset_pictures_for_testing();
  }
  test::TempDir dir_;
};

TEST_F(WindowPictureBytes, TheProviderLetsGoOfWhatTheCacheLetGoOf) {
  constexpr int kItems = 10;
  for (int i = 0; i < kItems; ++i) dir_.write("item " + std::to_string(i) + ".dat", "x");
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  ui::ItemPictures* provider = w->ui->pictures();
  ASSERT_NE(provider, nullptr);
  Tab& tab = *display_active_tab(*w, 0);
  ASSERT_TRUE(wait_for([&] { return tab.entries.size() == size_t(kItems) && tab.images_model; }));
  // Thumbnails: a picture of each item's own.
  set_all_displays_view_mode(*w, core::ViewMode::Thumbnails);
  ASSERT_TRUE(wait_for([&] { return tab.format.view == core::ViewMode::Thumbnails; }));

  // Pictures of 6 MiB each, one after the other: the cache holds two of them
  // at a time, while each one is shown in its row.
  QImage big(1024, 1536, QImage::Format_ARGB32_Premultiplied);
  big.fill(Qt::darkCyan);
  const size_t one = size_t(big.sizeInBytes());
  size_t shown = 0;
  for (const ListedEntry& entry : tab.entries) {
    QImage picture = big.copy();  // a picture of its own, as the workers make them
    cache_image(image_cache_key(entry, tab.format).key, picture);
    fill_visible_pictures(*w);
    EXPECT_LE(size_t(provider->bytes()), kImageCacheBytes + one) << "after " << shown << " pictures";
    ++shown;
  }
  EXPECT_EQ(shown, size_t(kItems));
  EXPECT_LE(image_cache_size() * one, kImageCacheBytes);

  // What the cache still holds shows in its rows.
  fill_visible_pictures(*w);
  int with_picture = 0;
  for (const QString& url : tab.images_model->rows()) with_picture += url.isEmpty() ? 0 : 1;
  EXPECT_GE(with_picture, 1);
  EXPECT_LE(size_t(with_picture), kImageCacheBytes / one + 1);
}

// Scrolling along a folder of pictures, more of them pass through than the
// cache holds: every page's cells still get their pictures, without the user
// scrolling again (the cache lets go of its oldest pictures first, and a
// wanted cell whose picture went before it showed is asked for again).
TEST_F(WindowPictureBytes, EveryPageScrolledToGetsItsPicturesThoughTheCacheFills) {
  constexpr int kItems = 240;
  for (int i = 0; i < kItems; ++i) dir_.write("p" + std::to_string(1000 + i) + ".jpg", "x");
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  Tab& tab = *display_active_tab(*w, 0);
  ASSERT_TRUE(wait_for([&] { return tab.entries.size() == size_t(kItems) && tab.images_model; }));
  set_all_displays_view_mode(*w, core::ViewMode::Thumbnails);
  ASSERT_TRUE(wait_for([&] { return tab.format.view == core::ViewMode::Thumbnails; }));
  const Display& disp = w->displays[0];
  ASSERT_TRUE(wait_for([&] { return disp.last_visible_row > disp.first_visible_row; }));
  const size_t cells = size_t(tab.images_model->rowCount());
  ASSERT_EQ(cells, size_t(kItems));
  // Pictures sized so that a screenful and its margins fill about a third of
  // the cache: a few pages fill it.
  const size_t wanted = size_t(disp.last_visible_row - disp.first_visible_row + 1) + 2 * disp.items_per_row;
  const int side = int(std::sqrt(double(kImageCacheBytes / 3 / wanted) / 4));
  ASSERT_GT(side, 8);
  QImage picture(side, side, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::darkCyan);

  // The workers' part: each queued request made at once, as they would.
  auto make_queued = [&] {
    for (const ImageRequest& r : queued_image_requests()) {
      drop_window_image_requests(r.window);
      store_item_image(r.window, r.key, picture.copy());
    }
  };
  auto page_shown = [&] {
    make_queued();
    const size_t last = std::min<size_t>(disp.last_visible_row, cells - 1);
    for (size_t p = disp.first_visible_row; p <= last; ++p)
      if (tab.images_model->rows()[qsizetype(p)].isEmpty()) return false;
    return true;
  };
  size_t pages = 0;
  for (;;) {
    ASSERT_TRUE(wait_for(page_shown, 10000))
        << "page " << pages << " (cells " << disp.first_visible_row << "-" << disp.last_visible_row << ")";
    const size_t last = disp.last_visible_row;
    if (last >= cells - 1) break;
    const size_t next = std::min(cells - 1, last + (last - disp.first_visible_row + 1));
    const auto entry = row_item_index(tab, next);
    ASSERT_TRUE(entry);
    tab.status.scroll_to = uint32_t(*entry);
    ++tab.status.scroll_revision;
    refresh_display(*w, 0);
    ASSERT_TRUE(wait_for([&] { return disp.last_visible_row >= next; }));
    ++pages;
  }
  // The pages passed through more pictures than the cache holds.
  EXPECT_GT(size_t(kItems) * size_t(picture.sizeInBytes()), kImageCacheBytes);
  EXPECT_GE(pages, size_t(3));
}

// Folder after folder shown, the window's image provider keeps a few
// screens of pictures past those its rows show and lets go of the rest; a
// folder shown again takes its pictures from the cache, and pictures the
// cache let go of too are asked for and shown again.
TEST_F(WindowPictureBytes, TheProviderLetsGoOfWhatNoRowShowsAndShowsItAgain) {
  constexpr int kFolders = 30, kEach = 30;
  const auto folder = [](int f) { return "d" + std::to_string(100 + f); };
  for (int f = 0; f < kFolders; ++f)
    for (int i = 0; i < kEach; ++i) dir_.write(folder(f) + "/s" + std::to_string(100 + i) + "/x", "x");
  WindowRef w = open(dir_.win_path(folder(0)));
  ASSERT_TRUE(w);
  ui::ItemPictures* provider = w->ui->pictures();
  ASSERT_NE(provider, nullptr);
  Tab& tab = *display_active_tab(*w, 0);
  const Display& disp = w->displays[0];
  ASSERT_TRUE(wait_for([&] { return tab.entries.size() == size_t(kEach) && tab.images_model; }));
  ASSERT_TRUE(wait_for([&] { return disp.last_visible_row > disp.first_visible_row; }));
  int reads = 0;
  w->listeners.listing_applied.push_back([&reads](WindowState&, Tab&, bool) { ++reads; });
  QImage icon(16, 16, QImage::Format_ARGB32_Premultiplied);
  icon.fill(Qt::darkCyan);
  const size_t one = size_t(icon.sizeInBytes());
  const auto go = [&](int f) {
    const int before = reads;
    open_location(*w, 0, dir_.win_path(folder(f)), HistoryMode::New);
    return wait_for([&] { return reads > before && tab.entries.size() == size_t(kEach); });
  };
  // The rows with a picture, each served by the provider whole.
  const auto served = [&] {
    int n = 0;
    for (const QString& url : tab.images_model->rows()) {
      if (url.isEmpty()) continue;
      QSize size;
      const QImage picture = provider->requestImage(url.section(u'/', 3), &size, {});
      if (picture.size() != icon.size() || picture.pixel(3, 3) != icon.pixel(3, 3)) return -1;
      ++n;
    }
    return n;
  };
  size_t passed = 0;
  int shown = 0;
  std::vector<std::string> first_keys;
  for (int f = 0; f < kFolders; ++f) {
    ASSERT_TRUE(f == 0 || go(f)) << folder(f);
    for (const ListedEntry& e : tab.entries) {
      cache_image(image_cache_key(e, tab.format).key, icon.copy());
      if (f == 0) first_keys.push_back(image_cache_key(e, tab.format).key);
    }
    fill_visible_pictures(*w);
    shown = served();
    ASSERT_GT(shown, 0) << folder(f);
    passed += size_t(shown);
    const auto& urls = w->item_pictures->urls;
    EXPECT_LE(urls.size(), std::max(kWindowPictureLimit, 2 * size_t(shown)) + size_t(shown)) << folder(f);
    EXPECT_EQ(size_t(provider->bytes()), urls.size() * one) << folder(f);
  }
  ASSERT_GT(passed, 2 * kWindowPictureLimit);
  ASSERT_LT(passed, kImageCacheLimit);  // the cache kept them all

  // The first folder again: its pictures went from the provider, and come back from the cache.
  for (const std::string& key : first_keys) EXPECT_FALSE(w->item_pictures->urls.contains(key)) << key;
  ASSERT_TRUE(go(0));
  fill_visible_pictures(*w);
  EXPECT_EQ(served(), shown);

  // A folder whose pictures the cache let go of too: asked for, then shown as made.
  for (size_t i = 0; i < kImageCacheLimit; ++i) cache_image("16|false|elsewhere " + std::to_string(i), icon.copy());
  ASSERT_TRUE(go(1));
  for (const ListedEntry& e : tab.entries) ASSERT_FALSE(lookup_image_cache(image_cache_key(e, tab.format).key));
  const auto made = [&] {
    for (const ImageRequest& r : queued_image_requests()) {
      drop_window_image_requests(r.window);
      store_item_image(r.window, r.key, icon.copy());
    }
    return served() == shown;
  };
  EXPECT_TRUE(wait_for(made));
}

// Rows put anew (renamed in place, sorted again) show the pictures the
// window has at hand in the frame that shows them, not a frame later once
// the display is quiet: the rows never flash without their icons.
TEST_F(WindowPictureBytes, RowsPutAnewShowThePicturesAtHandAtOnce) {
  constexpr int kItems = 6;
  for (int i = 0; i < kItems; ++i) dir_.write("IMG_" + std::to_string(i) + ".jpg", "x");
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  Tab& tab = *display_active_tab(*w, 0);
  ASSERT_TRUE(wait_for([&] { return tab.entries.size() == size_t(kItems) && tab.images_model; }));
  const Display& disp = w->displays[0];
  ASSERT_TRUE(wait_for([&] { return disp.last_visible_row > disp.first_visible_row; }));
  QImage icon(16, 16, QImage::Format_ARGB32_Premultiplied);
  icon.fill(Qt::darkCyan);
  for (const ListedEntry& entry : tab.entries) cache_image(image_cache_key(entry, tab.format).key, icon);
  auto shown = [&] {
    int n = 0;
    for (const QString& url : tab.images_model->rows()) n += url.isEmpty() ? 0 : 1;
    return n;
  };
  fill_visible_pictures(*w);
  ASSERT_EQ(shown(), kItems);
  for (const bool in_place : {true, false}) {
    // No event runs between the rows put and the look at them.
    tab_rebuild_rows(tab, in_place);
    refresh_display(*w, 0);
    EXPECT_EQ(shown(), kItems) << (in_place ? "rows updated in place" : "rows put anew");
  }
}

// Items that go from a folder shown (a file deleted and a folder removed from
// outside, then the folder shown itself) leave the cache and the window's
// image provider as soon as the watch's read tells it, with what lay inside
// the folders among them; the items that stay keep their pictures.
TEST_F(WindowPictureBytes, ItemsGoneFromAFolderShownLeaveTheCacheAndTheProvider) {
  for (const char* f : {"shown/keep.jpg", "shown/gone.jpg", "shown/old/inner.jpg"}) dir_.write(f, "x");
  WindowRef w = open(dir_.win_path("shown"));
  ASSERT_TRUE(w);
  Tab& tab = *display_active_tab(*w, 0);
  ASSERT_TRUE(wait_for([&] { return tab.entries.size() == 3u && tab.images_model; }));
  set_all_displays_view_mode(*w, core::ViewMode::Thumbnails);
  ASSERT_TRUE(wait_for([&] { return tab.format.view == core::ViewMode::Thumbnails; }));
  // Each item's key as it was listed (a file's holds its time and size).
  std::map<std::string, std::string> keys;
  for (const ListedEntry& entry : tab.entries) keys[entry.location.text()] = image_cache_key(entry, tab.format).key;
  ListedEntry inner;
  inner.location = core::Location::parse(dir_.win_path("shown/old/inner.jpg"));
  inner.facts.name = core::path_leaf_name(inner.location.text());
  inner.on_disk = true;
  keys[inner.location.text()] = image_cache_key(inner, tab.format).key;
  const auto key_of = [&](const std::string& rel) { return keys.at(core::Location::parse(dir_.win_path(rel)).text()); };
  QImage picture(32, 32, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::darkCyan);
  for (const auto& [path, key] : keys) cache_image(key, picture.copy());  // inner.jpg shown in another tab, say
  fill_visible_pictures(*w);
  const auto& urls = w->item_pictures->urls;
  ASSERT_EQ(urls.size(), 3u);
  const qsizetype provided = w->ui->pictures()->bytes();

  int reads = 0;
  w->listeners.listing_applied.push_back([&reads](WindowState&, Tab&, bool) { ++reads; });
  w->listeners.listing_failed.push_back([&reads](WindowState&, uint64_t) { ++reads; });
  const auto read_by_watch = [&] {
    const int before = reads;
    folder_changed(*w, tab.id);
    return wait_for([&] { return reads > before; });
  };
  struct Case {
    const char* what;
    const char* removed;
    std::vector<const char*> gone, kept;
  };
  const Case cases[] = {
      {"nothing changed", nullptr, {}, {"shown/keep.jpg", "shown/gone.jpg", "shown/old", "shown/old/inner.jpg"}},
      {"a file and a folder removed", "",
       {"shown/gone.jpg", "shown/old", "shown/old/inner.jpg"}, {"shown/keep.jpg"}},
      {"the folder shown removed", "shown", {"shown/keep.jpg"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.removed && !*c.removed) {
      std::filesystem::remove(dir_.host_path("shown/gone.jpg"));
      std::filesystem::remove_all(dir_.host_path("shown/old"));
    } else if (c.removed) {
      std::filesystem::remove_all(dir_.host_path(c.removed));
    }
    ASSERT_TRUE(read_by_watch());
    for (const char* rel : c.gone) {
      EXPECT_FALSE(lookup_image_cache(key_of(rel))) << rel;
      EXPECT_FALSE(urls.contains(key_of(rel))) << rel;
    }
    for (const char* rel : c.kept) EXPECT_TRUE(lookup_image_cache(key_of(rel))) << rel;
  }
  EXPECT_TRUE(urls.empty());
  EXPECT_EQ(w->ui->pictures()->bytes(), 0) << "of " << provided;
}

// A file written anew while its folder shows (its time or size changed) is
// asked for again: its old pictures leave the cache and the window's
// provider, and its key is another, in every view that shows a file's own
// picture; a folder whose items changed keeps its own.
TEST_F(WindowPictureBytes, AFileWrittenAnewIsAskedForAgain) {
  struct Case {
    core::ViewMode view;
    const char* file;
  };
  const Case cases[] = {{core::ViewMode::Thumbnails, "photo.jpg"}, {core::ViewMode::LargeIcons, "tool.exe"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string folder = std::string("anew-") + c.file;
    dir_.write(folder + "/" + c.file, "x");
    dir_.write(folder + "/other.jpg", "x");
    dir_.write(folder + "/sub/inside.txt", "x");
    WindowRef w = open(dir_.win_path(folder));
    ASSERT_TRUE(w);
    Tab& tab = *display_active_tab(*w, 0);
    ASSERT_TRUE(wait_for([&] { return tab.entries.size() == 3u && tab.images_model; }));
    set_all_displays_view_mode(*w, c.view);
    ASSERT_TRUE(wait_for([&] { return tab.format.view == c.view; }));
    const auto key_of = [&](std::string_view name) {
      for (const ListedEntry& e : tab.entries)
        if (e.name() == name) return image_cache_key(e, tab.format).key;
      return std::string();
    };
    QImage picture(32, 32, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::darkCyan);
    hold_picture_workers_for_testing(true);
    const std::string before = key_of(c.file), sub = key_of("sub");
    for (const ListedEntry& e : tab.entries) cache_image(image_cache_key(e, tab.format).key, picture.copy());
    fill_visible_pictures(*w);
    ASSERT_TRUE(w->item_pictures->urls.contains(before));

    int reads = 0;
    w->listeners.listing_applied.push_back([&reads](WindowState&, Tab&, bool) { ++reads; });
    // Written anew, as a program saves: another file put in its place.
    dir_.write(folder + "/" + c.file + ".new", "written anew");
    std::filesystem::rename(dir_.host_path(folder + "/" + c.file + ".new"), dir_.host_path(folder + "/" + c.file));
    dir_.write(folder + "/sub/more.txt", "x");
    folder_changed(*w, tab.id);
    ASSERT_TRUE(wait_for([&] { return reads > 0; }));
    EXPECT_FALSE(lookup_image_cache(before));
    EXPECT_FALSE(w->item_pictures->urls.contains(before));
    EXPECT_NE(key_of(c.file), before);
    EXPECT_FALSE(lookup_image_cache(key_of(c.file)));
    EXPECT_TRUE(lookup_image_cache(key_of("other.jpg")));
    EXPECT_EQ(key_of("sub"), sub);
    EXPECT_TRUE(lookup_image_cache(sub));
    hold_picture_workers_for_testing(false);
  }
}

// A listing tells the caches what went from a folder though no display saw
// it go: a folder shown anew after one of its subfolders was removed from
// outside, and a folder a job changed that no display shows, listed on its
// own (a file of it gone, then the folder itself).
TEST_F(WindowPictureBytes, AListingTellsWhatWentFromAFolderNoDisplayShowed) {
  for (const char* f : {"copies/copy 1/a.bin", "copies/copy 2/b.bin", "scratch/from/x.bin", "scratch/from/y.bin"})
    dir_.write(f, "x");
  WindowRef w = open(dir_.win_path("copies/copy 2"));
  ASSERT_TRUE(w);
  ASSERT_TRUE(wait_for([&] { return display_active_tab(*w, 0)->entries.size() == 1u; }));
  const auto key_of = [&](const std::string& rel) {
    return "16|false|" + core::path_key(dir_.win_path(rel)) + "|ov";
  };
  QImage picture(16, 16, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::darkCyan);
  const std::vector<std::string> items = {"copies/copy 1", "copies/copy 1/a.bin", "copies/copy 2",
                                          "copies/copy 2/b.bin", "scratch/from/x.bin", "scratch/from/y.bin"};
  for (const std::string& rel : items) {
    cache_image(key_of(rel), picture);
    store_small_icon(dir_.win_path(rel), scaled_px(16), picture);
    store_overlay_icon(dir_.win_path(rel), std::nullopt);
  }
  const auto cached = [&](const std::string& rel) {
    const bool image = bool(lookup_image_cache(key_of(rel)));
    EXPECT_EQ(small_icon_cached(dir_.win_path(rel)), image) << rel;
    EXPECT_EQ(overlay_icon_cached(dir_.win_path(rel)), image) << rel;
    return image;
  };

  struct Case {
    const char* what;
    std::function<void()> step;
    std::vector<std::string> gone;
  };
  const Case cases[] = {
      {"up into a folder one of whose subfolders went", [&] {
         std::filesystem::remove_all(dir_.host_path("copies/copy 1"));
         go_up(*w, 0);
         ASSERT_TRUE(wait_for([&] {
           const Tab& t = *display_active_tab(*w, 0);
           return t.loaded && t.entries.size() == 1u && t.location.text() == dir_.win_path("copies");
         }));
       }, {"copies/copy 1", "copies/copy 1/a.bin"}},
      {"a job's folder not shown lost a file", [&] {
         std::filesystem::remove(dir_.host_path("scratch/from/x.bin"));
         list_touched_folders({dir_.win_path("scratch/from")}, {}, std::nullopt);
       }, {"scratch/from/x.bin"}},
      {"a job's folder not shown went", [&] {
         std::filesystem::remove_all(dir_.host_path("scratch/from"));
         list_touched_folders({dir_.win_path("scratch/from")}, {}, std::nullopt);
       }, {"scratch/from/y.bin"}},
  };
  std::vector<std::string> gone;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.step();
    gone.insert(gone.end(), c.gone.begin(), c.gone.end());
    // The listing of a folder not shown comes back from a worker.
    EXPECT_TRUE(wait_for([&] { return !lookup_image_cache(key_of(gone.back())); }));
    for (const std::string& rel : items)
      EXPECT_EQ(cached(rel), std::find(gone.begin(), gone.end(), rel) == gone.end()) << rel;
  }
}

}  // namespace
}  // namespace orv::app
