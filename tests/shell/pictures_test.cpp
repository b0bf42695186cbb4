/*
 * Tests measuring, loading, scaling, turning and converting pictures on real files in a temporary
 * folder. Qt writes most of the sources; some are then changed by a new orientation tag or a cut
 * at the end, and one PNG is built byte by byte. The code under test gets the Windows form of each
 * path, while Qt, Exiv2 and the file system calls use the host form of the same file. Results are
 * judged by size, sampled pixels and error codes.
 */
#include "shell/pictures.h"

#include <QtCore/QFile>
#include <random>
#include <gtest/gtest.h>
#include <zlib.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>
#pragma GCC diagnostic pop

#include <array>

#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <filesystem>
#include <fstream>

#include "support/temp_dir.h"
#include "sys/faults.h"
#include "sys/test_hooks.h"

namespace orv::shell {
namespace {

namespace fs = std::filesystem;

// A landscape picture: left half red, right half blue.
QImage halves(int w, int h, bool alpha = false) {
  // With alpha, the red half gets 128 and the blue half stays opaque, so one picture holds both
  // kinds of pixel.
  QImage img(w, h, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.setPixel(x, y, x < w / 2 ? qRgba(255, 0, 0, alpha ? 128 : 255) : qRgb(0, 0, 255));
  return img;
}

// Changes only the metadata of the saved file; the pixels stay as stored. The existing metadata is
// read first because writing replaces it as a whole. The uint16_t parameter matters: Exiv2 picks
// the stored type from it, and this tag is an unsigned short.
void set_orientation(const std::string& host, uint16_t orientation) {
  auto image = Exiv2::ImageFactory::open(host);
  image->readMetadata();
  image->exifData()["Exif.Image.Orientation"] = orientation;
  image->writeMetadata();
}

// The red and blue of a pixel of a decoded picture.
std::pair<int, int> red_blue(const RgbaImage& img, uint32_t x, uint32_t y) {
  // Four bytes a pixel, red first and blue third, with no padding between rows. In a picture 20
  // wide, pixel (10, 5) starts at byte (5 * 20 + 10) * 4 = 440. The cast keeps the product from
  // wrapping at 32 bits.
  const uint8_t* p = img.pixels.data() + (size_t(y) * img.width + x) * 4;
  return {p[0], p[2]};
}

// A limit of 0 means none on that side, and a picture is never enlarged. 4000x3000 at most 1920
// wide gives 3000 * 1920 / 4000 = 1440 high. 10000x1 in 100x100 would be 0.01 high, so the side is
// held at 1.
TEST(Pictures, FitWithin) {
  struct Case {
    uint32_t w, h, mw, mh, ew, eh;
  } cases[] = {
      {4000, 3000, 1920, 0, 1920, 1440}, {4000, 3000, 0, 0, 4000, 3000}, {100, 50, 1000, 1000, 100, 50},
      {10000, 1, 100, 100, 100, 1},      {3000, 4000, 1000, 1000, 750, 1000}, {5, 3, 2, 2, 2, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(fit_within(c.w, c.h, c.mw, c.mh), std::pair(c.ew, c.eh)) << c.w << "x" << c.h << " in " << c.mw << "x" << c.mh;
}

// The picture a window shows, as pixels.
sys::Result<RgbaImage> decoded(std::string_view path, uint32_t max_side, uint32_t turn_degrees) {
  auto image = decode_picture_image(path, max_side, turn_degrees);
  if (!image) return std::unexpected(image.error());
  return picture_to_rgba(*image);
}

TEST(Pictures, UprightScaledAndTurned) {
  test::TempDir dir;
  std::string host = dir.host_path("photo.jpg");
  ASSERT_TRUE(halves(40, 20).save(QString::fromStdString(host), "JPEG", 95));
  // Orientation 6 asks for a quarter turn clockwise on display: the stored 40x20 becomes 20x40.
  set_orientation(host, 6);  // taken with the camera turned
  std::string path = dir.win_path("photo.jpg");

  EXPECT_EQ(image_pixel_size(path), std::pair(20u, 40u));
  auto img = load_picture(path, 0);
  ASSERT_TRUE(img);
  EXPECT_EQ(img->width, 20u);
  EXPECT_EQ(img->height, 40u);
  EXPECT_EQ(img->pixels.size(), 20u * 40u * 4u);
  auto [r_top, b_top] = red_blue(*img, 10, 5);
  auto [r_bottom, b_bottom] = red_blue(*img, 10, 35);
  // JPEG is lossy, so the channels are compared with each other, not with exact values.
  EXPECT_GT(r_top, b_top);  // the stored left half is on top
  EXPECT_GT(b_bottom, r_bottom);

  // The limit holds for the longer side: 40 becomes 10, and 20 becomes 5.
  auto small = decoded(path, 10, 0);
  ASSERT_TRUE(small);
  EXPECT_EQ(std::pair(small->width, small->height), std::pair(5u, 10u));

  // Sizes are after the orientation tag is applied, so no turn means 20x40. 450 acts as 450 - 360
  // = 90, and 45, not a quarter turn, leaves the size as it is.
  const std::pair<uint32_t, std::pair<uint32_t, uint32_t>> turns[] = {
      {90, {40, 20}}, {450, {40, 20}}, {180, {20, 40}}, {270, {40, 20}}, {45, {20, 40}}, {360, {20, 40}}};
  for (auto [deg, size] : turns) {
    auto t = decoded(path, 0, deg);
    ASSERT_TRUE(t);
    EXPECT_EQ(std::pair(t->width, t->height), size) << deg;
  }
  // Turned by 90 clockwise, the red top half goes to the right.
  auto t = decoded(path, 0, 90);
  EXPECT_GT(red_blue(*t, 35, 10).first, red_blue(*t, 35, 10).second);
}

// A thumbnail is made only of a whole picture: a JPEG cut short anywhere
// (its decoder would fill the rest grey) gives none; whole pictures of every
// size and kind, also read scaled, still give one.
TEST(Pictures, PicturesCutShortGiveNoThumbnail) {
  test::TempDir dir;
  struct Case {
    const char* name;
    int w, h;
    const char* format;
    double kept;  // the part of the file left, 1 for all of it
    uint32_t max_side;
    bool picture;
  } cases[] = {
      {"whole.jpg", 300, 200, "JPEG", 1.0, 0, true},
      {"whole-scaled.jpg", 300, 200, "JPEG", 1.0, 64, true},
      {"tiny.jpg", 8, 8, "JPEG", 1.0, 0, true},
      {"big.jpg", 1500, 1000, "JPEG", 1.0, 256, true},
      {"half.jpg", 300, 200, "JPEG", 0.5, 0, false},
      {"half-scaled.jpg", 300, 200, "JPEG", 0.5, 64, false},
      {"most.jpg", 1500, 1000, "JPEG", 0.9, 256, false},
      {"end-marker-gone.jpg", 300, 200, "JPEG", -2, 0, false},
      {"whole.png", 300, 200, "PNG", 1.0, 0, true},
      {"solid-half.jpg", 400, 400, "JPEG", 0.5, 0, false},
      {"solid-half-scaled.jpg", 400, 400, "JPEG", 0.5, 256, false},
  };
  for (const Case& c : cases) {
    const std::string host = dir.host_path(c.name);
    QImage noise(c.w, c.h, QImage::Format_RGB32);
    // The seed is fixed and set anew for each case, so every run writes the same noise.
    std::mt19937 random(7);
    const bool solid = std::string_view(c.name).starts_with("solid");
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) noise.setPixel(x, y, solid ? 0xFFFF0000u : random());
    ASSERT_TRUE(noise.save(QString::fromStdString(host), c.format, 90)) << c.name;
    if (c.kept != 1.0) {
      QFile f(QString::fromStdString(host));
      const qint64 size = f.size();
      // A negative value is a number of bytes to take off: -2 removes just the two-byte marker
      // that ends a JPEG. Otherwise it is the share to keep.
      ASSERT_TRUE(f.resize(c.kept < 0 ? size + qint64(c.kept) : qint64(double(size) * c.kept)));
    }
    auto picture = load_picture(dir.win_path(c.name), c.max_side);
    EXPECT_EQ(bool(picture), c.picture) << c.name;
    // The check above doesn't stop the test, so error() is read only when there really is no
    // picture. A cut file must report its early end, not plain invalid data.
    if (!c.picture && !picture && c.kept != 1.0) {
      EXPECT_EQ(picture.error().code, sys::ERROR_HANDLE_EOF) << c.name;
    }
  }
}

TEST(Pictures, TwoColourPicturesKeepTheirColoursWhenScaled) {
  test::TempDir dir;
  std::string host = dir.host_path("two.png");
  QImage img(300, 200, QImage::Format_Mono);  // stored as a 1-bit palette PNG
  img.setColorTable({qRgb(255, 0, 0), qRgb(0, 128, 0)});
  // In a palette image fill and setPixel take indexes, not colours: 0 is red, 1 is green.
  img.fill(0);
  for (int y = 0; y < 200; ++y)
    for (int x = 150; x < 300; ++x) img.setPixel(x, y, 1);
  ASSERT_TRUE(img.save(QString::fromStdString(host), "PNG"));
  for (uint32_t side : {0u, 64u}) {
    auto p = decoded(dir.win_path("two.png"), side, 0);
    ASSERT_TRUE(p) << p.error().message();
    EXPECT_EQ(p->width, side ? 64u : 300u);
    // Both samples lie in the middle row near the outer edges, at x = 2 and 61 when 64 wide. That
    // is far from the colour border at 32, where scaling may mix the two, so exact values can be
    // expected.
    const uint8_t* left = p->pixels.data() + (size_t(p->height / 2) * p->width + 2) * 4;
    const uint8_t* right = p->pixels.data() + (size_t(p->height / 2) * p->width + p->width - 3) * 4;
    EXPECT_EQ((std::array<int, 3>{left[0], left[1], left[2]}), (std::array<int, 3>{255, 0, 0})) << side;
    EXPECT_EQ((std::array<int, 3>{right[0], right[1], right[2]}), (std::array<int, 3>{0, 128, 0})) << side;
  }
}

TEST(Pictures, PremultipliedPixels) {
  test::TempDir dir;
  ASSERT_TRUE(halves(4, 2, true).save(QString::fromStdString(dir.host_path("a.png")), "PNG"));
  auto img = load_picture(dir.win_path("a.png"), 0);
  ASSERT_TRUE(img);
  const uint8_t* p = img->pixels.data();
  // The first pixel is in the half-transparent red half, the one at x = 3 in the opaque blue half.
  EXPECT_EQ(p[3], 128);
  EXPECT_NEAR(p[0], 128, 1);  // 255 × 128 / 255
  EXPECT_EQ(p[2], 0);
  EXPECT_EQ(img->pixels[4 * 3 + 3], 255);
}

TEST(Pictures, UntrustedFilesAreCheckedBeforeDecoding) {
  test::TempDir dir;
  dir.write("broken.png", "not a picture at all");
  auto r = load_picture(dir.win_path("broken.png"), 0);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().code, sys::ERROR_INVALID_DATA);
  EXPECT_EQ(load_picture(dir.win_path("missing.png"), 0).error().code, sys::ERROR_FILE_NOT_FOUND);

  // A PNG whose header claims 100000 × 100000 pixels is refused unread.
  auto chunk = [](const std::string& type, const std::string& data) {
    // A PNG chunk is the length, type, data and checksum. The length counts the data alone, but
    // the checksum covers the type too. Both numbers go out highest byte first, hence the loops
    // from 3 down to 0.
    std::string body = type + data;
    uint32_t crc = uint32_t(::crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size())));
    std::string out;
    for (int i = 3; i >= 0; --i) out += char(data.size() >> (8 * i));
    out += body;
    for (int i = 3; i >= 0; --i) out += char(crc >> (8 * i));
    return out;
  };
  // The lengths are given because the strings hold zero bytes, where a plain C string would end.
  std::string png = std::string("\x89PNG\r\n\x1a\n", 8) +
                    chunk("IHDR", std::string("\0\x01\x86\xa0\0\x01\x86\xa0\x08\x06\0\0\0", 13)) +
                    chunk("IDAT", std::string("\x78\x9c\x63\0\0\0\x01\0\x01", 9)) + chunk("IEND", "");
  dir.write("huge.png", png);
  // The size can still be read, so the refusal below is about the memory the pixels would need.
  EXPECT_EQ(image_pixel_size(dir.win_path("huge.png")), std::pair(100000u, 100000u));
  r = load_picture(dir.win_path("huge.png"), 0);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().code, sys::ERROR_NOT_ENOUGH_MEMORY);
}

TEST(Pictures, Conversion) {
  test::TempDir dir;
  ASSERT_TRUE(halves(40, 20, true).save(QString::fromStdString(dir.host_path("src.png")), "PNG"));
  std::string src = dir.win_path("src.png");
  struct Case {
    PictureFormat format;
    const char* name;
    bool alpha;
  } cases[] = {{PictureFormat::Jpeg, "out.jpg", false},
               {PictureFormat::Png, "out.png", true},
               {PictureFormat::Tiff, "out.tif", true},
               {PictureFormat::Bmp, "out.bmp", false}};
  for (const auto& c : cases) {
    // Fitting comes before turning: 40x20 becomes 20x10, then 10x20. Turned first, it would be
    // 20x40 and already fit the width.
    auto r = convert_picture(src, dir.win_path(c.name), ConvertOptions{c.format, 90, 20, 0, 90});
    ASSERT_TRUE(r) << c.name << " " << r.error().message();
    EXPECT_EQ(*r, std::pair(10u, 20u)) << c.name;  // fitted to 20 wide, then turned
    QImage back(QString::fromStdString(dir.host_path(c.name)));
    ASSERT_FALSE(back.isNull()) << c.name;
    EXPECT_EQ(back.size(), QSize(10, 20)) << c.name;
    if (c.format != PictureFormat::Bmp) {
      EXPECT_EQ(back.hasAlphaChannel(), c.alpha) << c.name;
    }
  }
  // Quality 0 counts as 1; a high quality makes a larger file.
  for (int q : {0, 1, 100})
    ASSERT_TRUE(convert_picture(src, dir.win_path("q" + std::to_string(q) + ".jpg"), {PictureFormat::Jpeg, uint8_t(q)}));
  // File size stands in for quality here, as the options are otherwise equal.
  EXPECT_EQ(fs::file_size(dir.host_path("q0.jpg")), fs::file_size(dir.host_path("q1.jpg")));
  EXPECT_LT(fs::file_size(dir.host_path("q1.jpg")), fs::file_size(dir.host_path("q100.jpg")));
}

TEST(Pictures, AFailedConversionLeavesNothing) {
  test::TempDir dir;
  ASSERT_TRUE(halves(8, 8).save(QString::fromStdString(dir.host_path("src.png")), "PNG"));
  dir.mkdir("locked");
  dir.write("kept.png", "old");
  {
    // The block ends the fault before the later conversions, which have to create files.
    sys::ScopedFault denied({"create", dir.win_path("locked"), sys::ERROR_ACCESS_DENIED});
    auto r = convert_picture(dir.win_path("src.png"), dir.win_path("locked\\out.png"), {PictureFormat::Png});
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().code, sys::ERROR_ACCESS_DENIED);
    EXPECT_TRUE(fs::is_empty(dir.host_path("locked")));
  }
  EXPECT_FALSE(convert_picture(dir.win_path("src.png"), dir.win_path("nowhere\\out.png"), {PictureFormat::Png}));
  // A source that can't be decoded leaves the existing destination alone.
  dir.write("bad.png", "junk");
  EXPECT_FALSE(convert_picture(dir.win_path("bad.png"), dir.win_path("kept.png"), {PictureFormat::Png}));
  EXPECT_EQ(test::read_file(dir.host_path("kept.png")), "old");
  // A replaced destination gets the whole new picture.
  ASSERT_TRUE(convert_picture(dir.win_path("src.png"), dir.win_path("kept.png"), {PictureFormat::Png}));
  EXPECT_EQ(QImage(QString::fromStdString(dir.host_path("kept.png"))).size(), QSize(8, 8));
  // The four entries are src.png, locked, kept.png and bad.png.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.host()), fs::directory_iterator()), 4);  // no temporary left
}

}  // namespace
}  // namespace orv::shell
