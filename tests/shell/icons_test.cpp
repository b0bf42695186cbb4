/*
 * Builds small pictures, files and theme folders and compares the raw pixels the icon functions
 * return for them. Images travel as RgbaImage, four bytes a pixel in the order red, green, blue,
 * alpha, so index 1 is the first pixel's green and index 3 its alpha. Drive tests swap in a
 * made-up drive table, while file and theme tests work in a temporary folder and point the HOME
 * and XDG variables at it. Those variables must be set before an icon is asked for, since the
 * lookups depend on them.
 */
#include "shell/icons.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QtCore/QDir>
#include <QtGui/QIcon>
#include <QtGui/QImage>

#include "support/desktop_session.h"
#include "support/temp_dir.h"
#include "sys/drive_info.h"
#include "sys/paths.h"
#include "sys/test_hooks.h"

namespace orv::shell {
namespace {

// Gives w * h copies of one pixel, taken as is. For draw_overlay the colour has to be
// premultiplied already: half-transparent red is {64, 0, 0, 128} at a quarter brightness, not
// {128, 0, 0, 128}.
RgbaImage solid(uint32_t w, uint32_t h, std::array<uint8_t, 4> px) {
  RgbaImage img{w, h, {}};
  for (uint32_t i = 0; i < w * h; ++i) img.pixels.insert(img.pixels.end(), px.begin(), px.end());
  return img;
}

TEST(Icons, BitmapsAndIconsBecomeRgba) {
  // This format has no alpha channel, so each pixel must come out with alpha 255.
  QImage opaque(2, 1, QImage::Format_RGB888);
  opaque.setPixel(0, 0, qRgb(10, 20, 30));
  opaque.setPixel(1, 0, qRgb(40, 50, 60));
  auto a = icon_to_rgba(opaque);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->pixels, (std::vector<uint8_t>{10, 20, 30, 255, 40, 50, 60, 255}));

  QImage alpha(1, 1, QImage::Format_ARGB32);
  alpha.setPixel(0, 0, qRgba(200, 100, 50, 128));
  // Icons come out premultiplied, bitmaps with their colours untouched: at alpha 128, 200 * 128 /
  // 255 gives 100, 100 gives 50 and 50 gives 25.
  EXPECT_EQ(icon_to_rgba(alpha)->pixels, (std::vector<uint8_t>{100, 50, 25, 128}));
  EXPECT_EQ(bitmap_to_rgba(alpha)->pixels, (std::vector<uint8_t>{200, 100, 50, 128}));

  // A bitmap whose alpha is zero everywhere has no alpha channel: opaque.
  QImage zero(1, 1, QImage::Format_ARGB32);
  zero.setPixel(0, 0, qRgba(1, 2, 3, 0));
  EXPECT_EQ(bitmap_to_rgba(zero)->pixels, (std::vector<uint8_t>{1, 2, 3, 255}));
  EXPECT_FALSE(bitmap_to_rgba(QImage()));
}

TEST(Icons, OverlaysDrawIntoTheBottomLeftSquare) {
  // The square's side is the base's shorter one, here 48, so it covers columns 0 to 47 over the
  // full height. The 16 pixel overlay is enlarged three times to fill it, and its pixel (0, 0)
  // lands on columns and rows 0 to 2.
  RgbaImage base = solid(64, 48, {0, 0, 200, 255});
  RgbaImage overlay = solid(16, 16, {255, 0, 0, 255});
  overlay.pixels[3] = 0;  // its top-left pixel is transparent
  draw_overlay(base, overlay);
  auto at = [&](uint32_t x, uint32_t y) {
    const uint8_t* p = base.pixels.data() + (size_t(y) * 64 + x) * 4;
    return std::array<uint8_t, 4>{p[0], p[1], p[2], p[3]};
  };
  EXPECT_EQ(at(0, 0), (std::array<uint8_t, 4>{0, 0, 200, 255}));   // transparent source pixel, repeated 3×3
  EXPECT_EQ(at(2, 2), (std::array<uint8_t, 4>{0, 0, 200, 255}));
  EXPECT_EQ(at(3, 0), (std::array<uint8_t, 4>{255, 0, 0, 255}));
  EXPECT_EQ(at(47, 47), (std::array<uint8_t, 4>{255, 0, 0, 255}));
  EXPECT_EQ(at(48, 0), (std::array<uint8_t, 4>{0, 0, 200, 255}));  // outside the square
  // Half-transparent premultiplied source over the base.
  RgbaImage b2 = solid(1, 1, {100, 100, 100, 255});
  // Source plus base * (255 - 128) / 255: the base's 100 adds 49.8, so red is 64 + 49.8, rounded
  // to 114, and green and blue are 50. Alpha is 128 + 127 = 255.
  draw_overlay(b2, solid(1, 1, {64, 0, 0, 128}));
  EXPECT_EQ(b2.pixels, (std::vector<uint8_t>{114, 50, 50, 255}));
  RgbaImage empty;
  draw_overlay(empty, overlay);  // nothing to draw on
}

TEST(Icons, DriveRootsAndStockIcons) {
  sys::set_drives_for_testing({{'C', "/", "", "ext4"}, {'E', "/tmp", "", "iso9660"}});
  // A root is a letter in either case, a colon and at most one backslash. A slash, a further step,
  // a digit or a second backslash makes it something else.
  for (const char* p : {"C:", "c:\\", "E:", "e:\\"}) EXPECT_TRUE(drive_root_type(p)) << p;
  for (const char* p : {"C:/", "C:\\x", "C", "1:", "C:\\\\"}) EXPECT_FALSE(drive_root_type(p)) << p;
  EXPECT_EQ(drive_root_type("E:"), sys::DRIVE_CDROM);
  // Well formed but not in the table: there is still an answer, which differs from the empty one
  // for text that is no root.
  EXPECT_EQ(drive_root_type("Q:"), sys::DRIVE_NO_ROOT_DIR);
  // Sizes out of range are no error: 300 is held to 256 at most, and 0 below still gives an icon.
  auto optical = path_icon("E:\\", 300);
  ASSERT_TRUE(optical) << optical.error().message();
  EXPECT_LE(optical->width, 256u);
  auto tiny = path_icon("E:\\", 0);
  ASSERT_TRUE(tiny);
  // The drive table outlives this test, so the made-up drives are taken out again.
  sys::set_drives_for_testing({});
}

TEST(Icons, ItemPicturesAndBadges) {
  test::TempDir dir;
  // Keeps thumbnails cached in the user's own folder from answering for the files made here.
  test::ScopedEnv cache("XDG_CACHE_HOME", dir.host_path("cache"));
  dir.write("notes.txt", "hello");
  QImage pic(64, 32, QImage::Format_RGB32);
  pic.fill(qRgb(0, 255, 0));
  ASSERT_TRUE(pic.save(QString::fromStdString(dir.host_path("pic.png"))));
  ::symlink(dir.host_path("notes.txt").c_str(), dir.host_path("link").c_str());

  auto icon = shell_item_image(dir.win_path("notes.txt"), 32, false);
  ASSERT_TRUE(icon) << icon.error().message();
  EXPECT_EQ(icon->pixels.size(), size_t(icon->width) * icon->height * 4);
  EXPECT_LE(icon->width, 32u);
  auto thumb = shell_item_image(dir.win_path("pic.png"), 16, true);
  ASSERT_TRUE(thumb);
  // 64×32 fitted into a 16 pixel square is scaled by a quarter, to 16×8.
  EXPECT_EQ(std::pair(thumb->width, thumb->height), std::pair(16u, 8u));  // the aspect ratio kept
  EXPECT_EQ(thumb->pixels[1], 255);
  // A text file has no thumbnail: its icon comes instead.
  EXPECT_TRUE(shell_item_image(dir.win_path("notes.txt"), 16, true));
  EXPECT_TRUE(path_icon(dir.win(), 48));
  EXPECT_FALSE(shell_item_image(dir.win_path("missing"), 16, false));

  EXPECT_EQ(icon_overlay_index(dir.win_path("link")), kLinkOverlay);
  // 0 stands for no badge, and a path that doesn't exist gets it too instead of an error.
  EXPECT_EQ(icon_overlay_index(dir.win_path("notes.txt")), 0);
  EXPECT_EQ(icon_overlay_index(dir.win_path("missing")), 0);
  // The size is the smallest of 16, 32, 48 and 256 that isn't below the one asked: 17 gives 32,
  // and 49 goes straight to 256.
  const std::pair<uint32_t, uint32_t> lists[] = {{16, 16}, {17, 32}, {32, 32}, {33, 48}, {48, 48}, {49, 256}};
  for (auto [asked, size] : lists) {
    auto badge = image_list_icon(kLinkOverlay, asked);
    ASSERT_TRUE(badge) << asked;
    EXPECT_EQ(std::pair(badge->width, badge->height), std::pair(size, size)) << asked;
    EXPECT_EQ(badge->pixels[3], 0) << asked;  // transparent outside the badge's corner
  }
  EXPECT_FALSE(image_list_icon(7, 16));
}

TEST(Icons, ShellFoldersAndStandardFoldersHaveTheirOwnIcons) {
  test::TempDir dir;
  // Makes the temporary folder the home folder, and its Documents the documents folder. The
  // configuration folder is moved as well, or the user's own settings could name another place for
  // documents.
  test::ScopedEnv home("HOME", dir.host_path(""));
  test::ScopedEnv config("XDG_CONFIG_HOME", dir.host_path("config"));
  dir.mkdir("Documents");
  dir.mkdir("plain");
  for (const char* shell : {"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}", "::{645FF040-5081-101B-9F08-00AA002F954E}",
                            "::{F02C1A0D-BE21-4350-88B0-7367FC96EF3C}"}) {
    auto icon = path_icon(shell, 16);
    ASSERT_TRUE(icon) << shell;
    EXPECT_EQ(std::pair(icon->width, icon->height), std::pair(16u, 16u)) << shell;
  }
  EXPECT_FALSE(path_icon("::{00000000-0000-0000-0000-000000000000}", 16));
  // Having an icon isn't enough: one generic picture for both would pass the checks above.
  EXPECT_NE(path_icon("::{20D04FE0-3AEA-1069-A2D8-08002B30309D}", 16)->pixels,
            path_icon("::{645FF040-5081-101B-9F08-00AA002F954E}", 16)->pixels);
  // The home folder and the documents folder look like themselves, a plain folder like a folder.
  auto plain = path_icon(dir.win_path("plain"), 16);
  auto docs = path_icon(dir.win_path("Documents"), 16);
  auto user_home = path_icon(dir.win(), 16);
  ASSERT_TRUE(plain && docs && user_home);
  EXPECT_NE(docs->pixels, plain->pixels);
  EXPECT_NE(user_home->pixels, plain->pixels);
  EXPECT_NE(user_home->pixels, docs->pixels);
}

// Theme answers are kept for the run, but never across other search folders:
// each data folder's own theme gives its own picture, also when asked again.
TEST(Icons, ThemeAnswersFollowTheFoldersSearched) {
  test::TempDir dir;
  dir.mkdir("plain");
  const std::pair<const char*, QRgb> homes[] = {{"red", qRgb(255, 0, 0)}, {"blue", qRgb(0, 0, 255)}};
  for (auto [name, colour] : homes) {
    // Both themes get the picture, so the result is the same whichever of the two is searched
    // first.
    for (const char* theme : {"Adwaita", "hicolor"}) {
      const std::string places = dir.host_path(std::string(name) + "/icons/" + theme + "/16x16/places");
      ASSERT_TRUE(QDir().mkpath(QString::fromStdString(places)));
      QImage pic(16, 16, QImage::Format_RGB32);
      pic.fill(colour);
      ASSERT_TRUE(pic.save(QString::fromStdString(places + "/folder.png")));
    }
  }
  // Red comes back after blue, which catches an answer kept from the folder searched in between.
  for (const char* name : {"red", "blue", "red"}) {
    test::ScopedEnv data("XDG_DATA_HOME", dir.host_path(name));
    if (!QIcon::themeName().isEmpty() && QIcon::themeName() != "Adwaita" && QIcon::themeName() != "hicolor")
      GTEST_SKIP() << "the desktop's own theme " << QIcon::themeName().toStdString() << " comes first";
    // The second round asks when an answer may already be kept, and must give the same colour.
    for (int round = 0; round < 2; ++round) {
      auto icon = path_icon(dir.win_path("plain"), 16);
      ASSERT_TRUE(icon) << name;
      ASSERT_EQ(icon->pixels.size(), 16u * 16 * 4);
      EXPECT_EQ(icon->pixels[0], std::string_view(name) == "red" ? 255 : 0) << name << " " << round;
      EXPECT_EQ(icon->pixels[2], std::string_view(name) == "blue" ? 255 : 0) << name << " " << round;
    }
  }
}

// A plain folder's icon, with the themes of the temporary data folder, is the green one.
void expect_green_folder_icon(test::TempDir& dir) {
  // The caller must have made "plain" and saved its theme pictures under "data" beforehand. A skip
  // or a failed assertion leaves only this function, so callers have it as their last step.
  test::ScopedEnv data("XDG_DATA_HOME", dir.host_path("data"));
  if (!QIcon::themeName().isEmpty() && QIcon::themeName() != "Adwaita" && QIcon::themeName() != "hicolor")
    GTEST_SKIP() << "the desktop's own theme " << QIcon::themeName().toStdString() << " comes first";
  auto icon = path_icon(dir.win_path("plain"), 16);
  ASSERT_TRUE(icon);
  ASSERT_EQ(icon->pixels.size(), 16u * 16 * 4);
  EXPECT_EQ(icon->pixels[0], 0);
  EXPECT_EQ(icon->pixels[1], 255);
}

// A theme folder's names are matched whole: names around the one asked (longer,
// shorter, sorted next to it) don't stand in for it nor hide it.
TEST(Icons, ThemeFolderNamesMatchWhole) {
  test::TempDir dir;
  dir.mkdir("plain");
  // The format is passed outright because names such as "folder.pn" and "folder.png~" have no
  // ending from which the image writer could tell it.
  auto save = [&](const std::string& places, const char* name, QRgb colour) {
    QImage pic(16, 16, QImage::Format_RGB32);
    pic.fill(colour);
    ASSERT_TRUE(pic.save(QString::fromStdString(places + "/" + name), "png"));
  };
  for (const char* theme : {"Adwaita", "hicolor"}) {
    const std::string places = dir.host_path(std::string("data/icons/") + theme + "/16x16/places");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(places)));
    // Every decoy is red, so picking any of them shows up in the first pixel.
    for (const char* decoy : {"folder-open.png", "folder.pn", "folder.png~", "a.png", "folde.png", "zz.png"})
      save(places, decoy, qRgb(255, 0, 0));
    save(places, "folder.png", qRgb(0, 255, 0));
  }
  expect_green_folder_icon(dir);
}

// A theme folder's names are kept as hashes: a name of the same hash as the
// icon's is not taken for it.
TEST(Icons, ANameOfTheSameHashIsNotTheIcon) {
  test::TempDir dir;
  dir.mkdir("plain");
  auto save = [&](const char* context, const char* name, QRgb colour) {
    const std::string places = dir.host_path(std::string("data/icons/Adwaita/16x16/") + context);
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(places)));
    QImage pic(16, 16, QImage::Format_RGB32);
    pic.fill(colour);
    ASSERT_TRUE(pic.save(QString::fromStdString(places + "/" + name), "png"));
  };
  // Comparing hashes alone would give the red picture, and giving up after the mismatch would
  // never reach the next context. Green needs both the comparison of the whole name and the search
  // going on.
  save("places", "hea296i.png", qRgb(255, 0, 0));  // hashed as folder.png is
  save("zz", "folder.png", qRgb(0, 255, 0));        // in a context searched later
  expect_green_folder_icon(dir);
}

}  // namespace
}  // namespace orv::shell
