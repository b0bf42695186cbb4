// A window's image provider holds the pictures its rows showed: pictures the
// process-wide cache has let go of stay alive only while the provider holds
// them, so the provider is emptied at the cache's bound of bytes, and the
// rows then show again what the cache still has.
#include <QImage>
#include <gtest/gtest.h>

#include <string>

#include "app/display/display_format.h"
#include "app/display/item_pictures.h"
#include "app/display/pictures.h"
#include "app/unit/window_fixture.h"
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

}  // namespace
}  // namespace orv::app
