// The picture window in a real window on the offscreen platform: its keys,
// stepping with wrap-around, turning, zoom limits, full screen and the two
// Escapes, the slideshow, failures that leave the window usable, and a burst
// of steps that shows only the last picture.
#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickView>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <fstream>

#include "app/base/test_hooks.h"
#include "app/unit/window_fixture.h"
#include "app/viewer/picture_window.h"
#include "support/temp_dir.h"
#include "ui/shared_globals.h"

namespace orv::app {
namespace {

// An upper bound, not a delay: the waits that take it return as soon as their condition holds, so
// a passing run seldom comes near it.
constexpr int kPatienceMs = 60'000;

// The second field of statm is the resident set counted in pages, turned into bytes here at 4 KiB
// a page. If the file can't be read both numbers stay 0.
uint64_t resident_bytes() {
  std::ifstream statm("/proc/self/statm");
  uint64_t size = 0, resident = 0;
  statm >> size >> resident;
  return resident * 4096;
}

// Collects standard output until end of file, which also waits for the command to finish its
// writing. When popen fails the loop is skipped and the result is empty.
std::string run_shell(const std::string& cmd) {
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  char buf[4096];
  size_t n;
  while (p && (n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  if (p) pclose(p);
  return out;
}

class PictureWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    // Each picture has a width of its own, 40, 50, 60, 70 and 80 by 30, so a test can tell from
    // the decoded size which one is shown: 60 × 30 is p2.png.
    for (int i = 0; i < 5; ++i) {
      QImage image(40 + i * 10, 30, QImage::Format_RGB32);
      image.fill(QColor(i * 50, 100, 200 - i * 40));
      std::string name = "p" + std::to_string(i) + ".png";
      ASSERT_TRUE(image.save(QString::fromStdString(dir_.host_path(name))));
      pictures_.push_back(dir_.win_path(name));
    }
  }
  // A failed ASSERT here leaves this helper but not the test that called it.
  void open_at(size_t index) {
    slot_.open(pictures_[index], pictures_);
    ASSERT_NE(viewer(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer()->view(), kPatienceMs));
    settle();
  }
  PictureViewer* viewer() { return slot_.viewer(); }
  ui::PictureWindow* face() { return viewer()->face(); }
  // Waits until the decode of the current request has been shown.
  void settle() {
    // Compares the generation last shown with the one last asked for, so results of earlier
    // requests don't end the wait. A decode that fails has to count as shown too: the tests with
    // bad pictures wait here as well.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown_generation(*viewer()) == viewer()->generation(); }, kPatienceMs));
  }
  // Hands the key straight to the window's handler, without a key event. The result tells whether
  // the key was taken: an unbound one such as "q" gives false.
  bool press(const QString& key, bool ctrl = false, bool shift = false) { return face()->key_or_command(key, ctrl, shift); }

  // Members are destroyed in reverse order, so the slot and its viewer go before the directory
  // object that holds their files.
  test::TempDir dir_;
  std::vector<std::string> pictures_;
  PictureWindowSlot slot_;
};

// Keys that type no letter travel as strings of a single character, so press takes them the same
// way as "r" or "+".
const QString kRight = QString(QChar(0xF703)), kLeft = QString(QChar(0xF702)), kHome = QString(QChar(0xF729)),
              kEnd = QString(QChar(0xF72B)), kEscape = QString(QChar(0x1B)), kF11 = QString(QChar(0xF70E));

TEST_F(PictureWindowTest, OpensDarkWithTitleSizeAndStatus) {
  open_at(2);
  EXPECT_EQ(viewer()->view()->title(), QStringLiteral("p2.png \u2013 Orvanel"));
  EXPECT_EQ(viewer()->view()->size(), QSize(1100, 760));
  EXPECT_TRUE(ui::SharedGlobals::of(viewer()->view()->engine())->theme()->dark());
  EXPECT_EQ(face()->info_text(), QStringLiteral("60 \u00D7 30 \u00B7 3 of 5 \u00B7 fitted"));
  EXPECT_EQ(face()->picture().size(), QSize(60, 30));
  // A path the tab doesn't list is a list of one.
  auto single = picture_list_for(dir_.win_path("other.png"), pictures_);
  EXPECT_EQ(single.paths.size(), 1u);
  EXPECT_EQ(picture_list_for(pictures_[3], pictures_).index, 3u);
}

TEST_F(PictureWindowTest, KeysStepWrapTurnZoomAndFit) {
  open_at(0);
  struct Step {
    QString key;
    bool shift;
    size_t index;
    uint16_t turn;
  };
  // Each row starts from the state the row before it left. Left from 0 wraps to 4, and "r" turns
  // to 90 before shifted "R" takes it back to 0. "L" then gives 270 and "l" 180, and the last row
  // shows that a step to another picture drops the turn. Index and turn are checked without a
  // wait, so they must change within the key press itself, ahead of the decode.
  const Step steps[] = {
      {kLeft, false, 4, 0},           {kRight, false, 0, 0},          {kEnd, false, 4, 0},
      {kRight, false, 0, 0},          {kHome, false, 0, 0},           {QStringLiteral(" "), false, 1, 0},
      {QString(QChar(0x08)), false, 0, 0}, {QStringLiteral("r"), false, 0, 90}, {QStringLiteral("R"), true, 0, 0},
      {QStringLiteral("L"), false, 0, 270}, {QStringLiteral("l"), false, 0, 180}, {kRight, false, 1, 0},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.key.toStdString());
    EXPECT_TRUE(press(s.key, false, s.shift));
    EXPECT_EQ(viewer()->index(), s.index);
    EXPECT_EQ(viewer()->turn(), s.turn);
  }
  // The zoom checks below need the size of p1.png, so its decode must have arrived first.
  settle();
  EXPECT_FALSE(press(QStringLiteral("q")));

  // Zooming in starts from the fitted zoom; the limits hold.
  EXPECT_TRUE(face()->fit());
  press(QStringLiteral("+"));
  EXPECT_FALSE(face()->fit());
  // The fitted zoom of p1.png, 50 × 30 in a view of 1100 × 760: min(22, 25.33) is 22. One step in
  // gives 22 × 1.25 = 27.5, still under the limit of 32.
  double fitted = std::min(1100.0 / 50, 760.0 / 30);
  EXPECT_NEAR(face()->zoom(), std::min(32.0, fitted * 1.25), 1e-9);
  for (int i = 0; i < 10; ++i) press(QStringLiteral("="));
  EXPECT_DOUBLE_EQ(face()->zoom(), 32.0);
  // Going from 32 to 0.02 is a factor of 1600, which takes 34 steps of 1.25, so forty presses also
  // try the limit with some to spare.
  for (int i = 0; i < 40; ++i) press(QStringLiteral("-"));
  EXPECT_DOUBLE_EQ(face()->zoom(), 0.02);
  press(QStringLiteral("1"));
  EXPECT_TRUE(face()->info_text().endsWith(QStringLiteral("100%")));
  press(QStringLiteral("+"));
  EXPECT_TRUE(face()->info_text().endsWith(QStringLiteral("125%")));
  press(QStringLiteral("f"));
  EXPECT_TRUE(face()->fit());
  press(QStringLiteral("r"));
  settle();
  EXPECT_TRUE(face()->info_text().endsWith(QStringLiteral("turned 90\u00B0")));
  EXPECT_EQ(face()->picture().size(), QSize(30, 50));  // decoded turned

  // I flips the controls bar.
  EXPECT_TRUE(face()->info_shown());
  press(QStringLiteral("i"));
  EXPECT_FALSE(face()->info_shown());
  // Ordinary deltas wrap round the list: 1 - 7 = -6 gives 4, 3 + 12 = 15 gives 0, and a list of
  // one stays at 0. The two extreme deltas don't wrap but name the ends, INT32_MIN the first
  // picture and INT32_MAX the last. Plain wrapping would take 3 + INT32_MAX to 0, where 4 is
  // expected.
  struct IndexStep {
    size_t index, count;
    int32_t delta;
    size_t to;
  } index_steps[] = {
      {4, 5, 1, 0},         {0, 5, -1, 4},         {1, 5, -7, 4},         {3, 5, 12, 0},
      {2, 5, 0, 2},         {0, 1, 1, 0},          {0, 1, -1, 0},         {3, 5, INT32_MIN, 0},
      {3, 5, INT32_MAX, 4}, {0, 5, INT32_MAX, 4},  {4, 5, INT32_MIN, 0},
  };
  for (const IndexStep& s : index_steps)
    EXPECT_EQ(stepped_index(s.index, s.count, s.delta), s.to) << s.index << " by " << s.delta;
  EXPECT_EQ(stepped_index(1, 5, -7), 4u);
  EXPECT_EQ(stepped_index(3, 5, INT32_MIN), 0u);
  EXPECT_EQ(stepped_index(3, 5, INT32_MAX), 4u);
}

TEST_F(PictureWindowTest, EscapeLeavesFullScreenThenCloses) {
  open_at(1);
  EXPECT_TRUE(press(kF11));
  EXPECT_TRUE(face()->full_screen());
  EXPECT_TRUE(press(kEscape));
  EXPECT_FALSE(face()->full_screen());
  EXPECT_TRUE(viewer()->view()->isVisible());
  EXPECT_TRUE(press(kEscape));
  // The slot may let go of its viewer some time after the key press returns, so the test waits for
  // null. Until the next open, face() and viewer()-> must not be used.
  ASSERT_TRUE(QTest::qWaitFor([&] { return viewer() == nullptr; }, kPatienceMs));
  // The next open makes a new window.
  open_at(3);
  EXPECT_EQ(viewer()->index(), 3u);
}

TEST_F(PictureWindowTest, AltF4ClosesIt) {
  // As the window system hands the key on where the desktop doesn't close the window itself.
  open_at(2);
  // Sent to the view as a key with its modifier, unlike press, which would bypass the view's own
  // event handling.
  click_key(viewer()->view(), Qt::Key_F4, Qt::AltModifier);
  ASSERT_TRUE(QTest::qWaitFor([&] { return viewer() == nullptr; }, kPatienceMs));
}

TEST_F(PictureWindowTest, ReopeningKeepsZoomAndResetsTheTurn) {
  open_at(0);
  press(QStringLiteral("1"));
  press(QStringLiteral("r"));
  // Opens into the slot while its viewer is still there. Leaving the fitted mode with "1" must
  // carry over to the new picture, while the turn of 90 must not.
  slot_.open(pictures_[4], pictures_);
  EXPECT_EQ(viewer()->turn(), 0);
  EXPECT_FALSE(face()->fit());
  EXPECT_EQ(viewer()->index(), 4u);
}

TEST_F(PictureWindowTest, SlideshowMovesEveryThreeSecondsAndWraps) {
  open_at(4);
  press(QStringLiteral("s"));
  EXPECT_TRUE(face()->slideshow());
  // One interval of three seconds and 600 ms of slack, too short for a second step. The start at
  // the last picture makes that single step the wrapping one.
  ASSERT_TRUE(QTest::qWaitFor([&] { return viewer()->index() == 0; }, 3600));
  press(QStringLiteral("S"));
  EXPECT_FALSE(face()->slideshow());
  // Asks the viewer as well as the window: the flag the controls show and the running slideshow
  // must both be off.
  EXPECT_FALSE(slideshow_running(*viewer()));
}

TEST_F(PictureWindowTest, BadPicturesShowTheMessageAndTheNextOneShowsAgain) {
  // A truncated PNG, and a PNG whose header claims 100,000 × 100,000 pixels.
  QImage big(400, 300, QImage::Format_RGB32);
  big.fill(Qt::red);
  ASSERT_TRUE(big.save(QString::fromStdString(dir_.host_path("cut.png"))));
  // Read whole before the stream below opens the same path, as opening it for writing empties it.
  std::string cut = test::read_file(dir_.host_path("cut.png"));
  { std::ofstream(dir_.host_path("cut.png"), std::ios::binary) << cut.substr(0, cut.size() / 2); }
  // Keeps the 8-byte signature, writes a new IHDR chunk with the two huge sides and the five other
  // header bytes, and appends the old data from byte 33, where the first chunk ends (8 + 4 + 4 +
  // 13 + 4). The checksum is computed anew, so the header is refused for its size and not for a
  // bad CRC.
  run_shell("/usr/bin/python3 -c \"import struct,zlib,sys; d=open(sys.argv[1],'rb').read(); "
      "ihdr=b'IHDR'+struct.pack('>II',100000,100000)+d[24:29]; "
      "open(sys.argv[1],'wb').write(d[:8]+struct.pack('>I',13)+ihdr+struct.pack('>I',zlib.crc32(ihdr))+d[33:])\" '" +
      dir_.host_path("p1.png") + "'");
  std::vector<std::string> list = {dir_.win_path("cut.png"), pictures_[1], pictures_[2]};
  slot_.open(list[0], list);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer()->view(), kPatienceMs));
  settle();
  EXPECT_TRUE(face()->error_text().startsWith(QStringLiteral("This picture can't be shown: "))) << face()->error_text().toStdString();
  EXPECT_TRUE(face()->picture().isNull());
  // Without a decoded picture the status leaves out the size and starts with the position.
  EXPECT_EQ(face()->info_text(), QStringLiteral("1 of 3 \u00B7 fitted"));

  // Taken once the first failure has settled, so what that decode loaded is already counted. At
  // four bytes a pixel the claimed picture would need about 40 GB, against the 64 MiB allowed.
  uint64_t before = resident_bytes();
  press(kRight);
  settle();
  EXPECT_TRUE(face()->error_text().startsWith(QStringLiteral("This picture can't be shown: ")));
  EXPECT_LT(resident_bytes(), before + (64ull << 20));

  press(kRight);
  settle();
  EXPECT_TRUE(face()->error_text().isEmpty());
  EXPECT_EQ(face()->picture().size(), QSize(60, 30));
}

TEST_F(PictureWindowTest, AFittedPictureIsDecodedAtScreenSizeAndZoomingBringsAllItsPixels) {
  QImage large(4000, 2500, QImage::Format_RGB32);
  large.fill(QColor(20, 120, 60));
  ASSERT_TRUE(large.save(QString::fromStdString(dir_.host_path("large.jpg")), "JPEG", 80));
  slot_.open(dir_.win_path("large.jpg"), {dir_.win_path("large.jpg")});
  ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer()->view(), kPatienceMs));
  settle();
  // Fitted: no more pixels than the window or the screen can show, the picture's own size in the status.
  QSize bound = viewer()->view()->size().expandedTo(viewer()->view()->screen()->size());
  // The longest side in device pixels, rounded up. With 1100 needed, for example, half of 4000 is
  // enough and a quarter is not, so the decoded width would be 2000.
  int side = int(std::ceil(std::max(bound.width(), bound.height()) * viewer()->view()->effectiveDevicePixelRatio()));
  EXPECT_EQ(face()->picture().width(), int(decode_side(4000, uint32_t(side))));
  EXPECT_LT(face()->picture().width(), 4000);
  // A half, a quarter or an eighth, never smaller than the screen needs.
  struct Side {
    uint32_t full, needed, side;
  };
  // 1920 needed of 6000 takes the half, as 1500 would be too small, while 1500 needed takes the
  // quarter exactly. An eighth is the least even for 100, 4001 / 4 rounds up to 1001, a small
  // picture is not enlarged, and the half of 20000 is held to 8192.
  for (const Side& c : {Side{6000, 1920, 3000}, Side{6000, 1500, 1500}, Side{6000, 1400, 1500}, Side{6000, 100, 750},
                        Side{4001, 1000, 1001}, Side{1000, 1920, 1000}, Side{20000, 10000, 8192}})
    EXPECT_EQ(decode_side(c.full, c.needed), c.side) << c.full << " " << c.needed;
  EXPECT_EQ(face()->info_text(), QStringLiteral("4000 \u00D7 2500 \u00B7 1 of 1 \u00B7 fitted"));
  // Actual size: drawn at the picture's own scale at once, then decoded with all its pixels.
  press(QStringLiteral("1"));
  // Zoom counts in the view's logical units, so one picture pixel to one device pixel is 1 /
  // ratio, shown as 100%.
  const double actual = 1.0 / viewer()->view()->effectiveDevicePixelRatio();
  // The reduced picture is still the one held here, so zoom makes up for it: at ratio 1 a width of
  // 2000 would be drawn at 2. After the full decode the zoom is 1 and the size on screen hasn't
  // changed.
  EXPECT_NEAR(face()->zoom() * face()->picture().width(), 4000 * actual, 1.0);
  settle();
  EXPECT_EQ(face()->picture().size(), QSize(4000, 2500));
  EXPECT_DOUBLE_EQ(face()->zoom(), actual);
  EXPECT_TRUE(face()->info_text().endsWith(QStringLiteral("100%")));
  // Turned while zoomed: all its pixels, on their side.
  press(QStringLiteral("r"));
  settle();
  EXPECT_EQ(face()->picture().size(), QSize(2500, 4000));
  EXPECT_TRUE(face()->info_text().startsWith(QStringLiteral("2500 \u00D7 4000")));
}

TEST_F(PictureWindowTest, ABurstOfStepsShowsOnlyTheLastPicture) {
  open_at(0);
  uint64_t shown_before = delivered(*viewer());
  // Steps without waiting between them, four times round the five pictures and three further: 23
  // mod 5 = 3.
  for (int i = 0; i < 23; ++i) press(kRight);
  settle();
  EXPECT_EQ(viewer()->index(), 3u);
  EXPECT_EQ(face()->file_name(), QStringLiteral("p3.png"));
  EXPECT_EQ(face()->picture().size(), QSize(70, 30));
  // Results of the requests passed over never reached the window.
  QTest::qWait(200);
  EXPECT_LE(delivered(*viewer()) - shown_before, 2u);
}

}  // namespace
}  // namespace orv::app
