// Thumbnails through the desktop's shared cache: real cache folders in a
// private XDG home, PNG files with their Thumb:: keys, and a thumbnailer
// installed as a .thumbnailer file.
#include "shell/thumbnails.h"

#include "shell/icons.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <QtGui/QImage>
#include <filesystem>
#include <fstream>

#include "support/desktop_session.h"
#include "support/remote_servers.h"
#include "sys/desktop_entry.h"
#include "sys/desktop_apps.h"
#include "sys/limited_run.h"
#include "sys/paths.h"

namespace orv::shell {
namespace {

const std::string kThumbnailer = ORV_SOURCE_DIR "/tests/shell/data/test_thumbnailer.py";

// The colour of the middle pixel (premultiplied red, green, blue).
std::array<int, 3> middle(const RgbaImage& img) {
  size_t at = (size_t(img.height / 2) * img.width + img.width / 2) * 4;
  return {img.pixels[at], img.pixels[at + 1], img.pixels[at + 2]};
}

int mode_of(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

int64_t mtime_of(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mtim.tv_sec;
}

void set_mtime(const std::string& path, int64_t seconds) {
  timespec times[2] = {{seconds, 0}, {seconds, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

void save_picture(const std::string& path, int w, int h, QRgb colour) {
  QImage pic(w, h, QImage::Format_RGB32);
  pic.fill(colour);
  ASSERT_TRUE(pic.save(QString::fromStdString(path), "png"));
}

// A cache file as another program of the desktop would write it.
void put_in_cache(const std::string& cache_file, const std::string& uri, int64_t mtime, QRgb colour) {
  std::filesystem::create_directories(std::filesystem::path(cache_file).parent_path());
  QImage pic(128, 64, QImage::Format_RGB32);
  pic.fill(colour);
  pic.setText("Thumb::URI", QString::fromStdString(uri));
  pic.setText("Thumb::MTime", QString::number(mtime));
  ASSERT_TRUE(pic.save(QString::fromStdString(cache_file), "png"));
}

class ThumbnailsTest : public ::testing::Test {
 protected:
  void SetUp() override { cache_ = xdg_.cache_home() + "/thumbnails"; }
  std::string cache_file(const char* size, const std::string& host) {
    return cache_ + "/" + size + "/" + thumbnail_file_name(sys::file_uri(host));
  }
  test::XdgSandbox xdg_;
  test::TempDir dir_;
  std::string cache_;
};

TEST_F(ThumbnailsTest, PicturesAreStoredByTheCacheRulesAndReadBack) {
  std::string pic = dir_.host_path("a picture #1.png");
  save_picture(pic, 300, 150, qRgb(0, 255, 0));
  std::string win = *sys::to_windows(pic);

  auto thumb = item_thumbnail(win, 64);
  ASSERT_TRUE(thumb) << thumb.error().message();
  EXPECT_EQ(std::pair(thumb->width, thumb->height), std::pair(64u, 32u));
  EXPECT_EQ(middle(*thumb), (std::array<int, 3>{0, 255, 0}));

  // The name is the MD5 of the URI, as any tool computes it.
  std::string uri = sys::file_uri(pic);
  EXPECT_EQ(uri, "file://" + dir_.host() + "/a%20picture%20%231.png");
  std::string md5 = test::run_command("printf '%s' '" + uri + "' | md5sum | cut -d' ' -f1");
  std::string file = cache_ + "/normal/" + md5.substr(0, 32) + ".png";
  ASSERT_EQ(file, cache_file("normal", pic));
  QImage stored(QString::fromStdString(file));
  ASSERT_FALSE(stored.isNull());
  EXPECT_EQ(stored.size(), QSize(128, 64));
  EXPECT_EQ(stored.text("Thumb::URI").toStdString(), uri);
  EXPECT_EQ(stored.text("Thumb::MTime").toLongLong(), mtime_of(pic));
  EXPECT_EQ(mode_of(file), 0600);
  EXPECT_EQ(mode_of(cache_), 0700);
  EXPECT_EQ(mode_of(cache_ + "/normal"), 0700);
  // No temporary file is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(cache_ + "/normal"), {}), 1);

  // What the cache holds is what comes back (here another colour).
  put_in_cache(file, uri, mtime_of(pic), qRgb(255, 0, 0));
  EXPECT_EQ(middle(*item_thumbnail(win, 64)), (std::array<int, 3>{255, 0, 0}));

  // A changed file gets a new thumbnail.
  save_picture(pic, 300, 150, qRgb(0, 0, 255));
  set_mtime(pic, mtime_of(pic) + 100);
  EXPECT_EQ(middle(*item_thumbnail(win, 64)), (std::array<int, 3>{0, 0, 255}));
  EXPECT_EQ(QImage(QString::fromStdString(file)).text("Thumb::MTime").toLongLong(), mtime_of(pic));
  // A cache file of another URI under the name counts for nothing.
  put_in_cache(file, uri + "x", mtime_of(pic), qRgb(255, 0, 0));
  EXPECT_EQ(middle(*item_thumbnail(win, 64)), (std::array<int, 3>{0, 0, 255}));

  // Larger sizes use the large folder; beyond it the picture itself.
  auto large = item_thumbnail(win, 200);
  ASSERT_TRUE(large);
  EXPECT_EQ(std::pair(large->width, large->height), std::pair(200u, 100u));
  EXPECT_EQ(QImage(QString::fromStdString(cache_file("large", pic))).size(), QSize(256, 128));
  auto big = item_thumbnail(win, 300);
  EXPECT_EQ(std::pair(big->width, big->height), std::pair(300u, 150u));
}

TEST_F(ThumbnailsTest, AVideoShowsTheThumbnailTheCacheHolds) {
  std::string clip = dir_.write("clip.mp4", std::string(4096, '\x01'));
  std::string win = *sys::to_windows(clip);
  put_in_cache(cache_file("large", clip), sys::file_uri(clip), mtime_of(clip), qRgb(255, 0, 255));
  auto thumb = shell_item_image(win, 96, true);
  ASSERT_TRUE(thumb);
  EXPECT_EQ(std::pair(thumb->width, thumb->height), std::pair(96u, 48u));
  EXPECT_EQ(middle(*thumb), (std::array<int, 3>{255, 0, 255}));
  // Out of date: no thumbnail (no thumbnailer here), so the icon comes.
  set_mtime(clip, mtime_of(clip) - 1000);
  EXPECT_FALSE(item_thumbnail(win, 96));
  auto icon = shell_item_image(win, 96, true);
  ASSERT_TRUE(icon);
  EXPECT_NE(middle(*icon), (std::array<int, 3>{255, 0, 255}));
}

TEST_F(ThumbnailsTest, InstalledThumbnailersMakeThumbnailsOnce) {
  std::string log = dir_.host_path("runs.log");
  xdg_.write("data/thumbnailers/test.thumbnailer",
             "[Thumbnailer Entry]\nTryExec=python3\nExec=/usr/bin/python3 " + sys::quote_exec_argument(kThumbnailer) +
                 " " + sys::quote_exec_argument(log) + " %s %i %o\nMimeType=application/pdf;\n");
  std::string doc = dir_.write("my doc's one.pdf", "%PDF-1.4 not really");
  std::string win = *sys::to_windows(doc);
  auto thumb = item_thumbnail(win, 100);
  ASSERT_TRUE(thumb) << thumb.error().message();
  EXPECT_EQ(std::pair(thumb->width, thumb->height), std::pair(100u, 50u));
  EXPECT_EQ(middle(*thumb), (std::array<int, 3>{0, 0, 255}));
  // The input path reached it as one argument; the size asked is the cache's.
  std::string runs = test::read_file(log);
  EXPECT_NE(runs.find("['128', \"" + dir_.host() + "/my doc's one.pdf\", "), std::string::npos) << runs;
  EXPECT_TRUE(std::filesystem::exists(cache_file("normal", doc)));
  ASSERT_TRUE(item_thumbnail(win, 100));
  EXPECT_EQ(test::read_file(log), runs);  // the second time from the cache

  // A thumbnailer that fails is noted and not run again for the same file.
  std::string bad = dir_.write("bad.pdf", "fail");
  EXPECT_FALSE(item_thumbnail(*sys::to_windows(bad), 100));
  std::string after_fail = test::read_file(log);
  EXPECT_FALSE(item_thumbnail(*sys::to_windows(bad), 100));
  EXPECT_EQ(test::read_file(log), after_fail);
  EXPECT_TRUE(std::filesystem::exists(cache_ + "/fail/orvanel/" + thumbnail_file_name(sys::file_uri(bad))));
}

TEST(RunLimited, TimeAndSizeLimitsEndTheProgram) {
  test::TempDir dir;
  auto ok = sys::run_limited("/bin/sh", {"-c", "exit 3"}, {});
  ASSERT_TRUE(ok);
  EXPECT_EQ(*ok, 3);
  auto start = std::chrono::steady_clock::now();
  // The program and the child it started are both gone after the limit.
  auto slow = sys::run_limited("/bin/sh", {"-c", "sleep 60 & sleep 60"}, {300, 1 << 20});
  ASSERT_FALSE(slow);
  EXPECT_EQ(slow.error().code, sys::ERROR_TIMEOUT);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  auto huge = sys::run_limited("/usr/bin/head", {"-c", "5000000", "/dev/zero"}, {10'000, 1 << 20});
  // head writes to /dev/null here; a file written past the limit ends it.
  ASSERT_TRUE(huge);
  auto file = sys::run_limited("/bin/dd", {"if=/dev/zero", "of=" + dir.host_path("big"), "bs=1M", "count=5"},
                               {10'000, 1 << 20});
  ASSERT_FALSE(file);
  EXPECT_EQ(file.error().code, sys::ERROR_FILE_TOO_LARGE);
  EXPECT_LE(std::filesystem::file_size(dir.host_path("big")), 1u << 20);
}

}  // namespace
}  // namespace orv::shell
