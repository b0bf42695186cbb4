// The quick peek: its zoom steps and the files Page Up and Page Down go to,
// and the real window's overlay on the offscreen platform (Space opens it
// over the item in focus, the card's place, the keys while it is open, a
// click on the card or beside it).
#include <QImage>
#include <cmath>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <gtest/gtest.h>

#include "app/tab/rows.h"
#include "app/unit/window_fixture.h"
#include "app/viewer/picture_window.h"
#include "app/viewer/quick_peek.h"
#include "app/viewer/viewer_content.h"
#include "support/temp_dir.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"

Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);

namespace orv::app {
namespace {

int g_stamp = 100000;

// A left click through the window system queue (QTest's own wants a QApplication).
void click_at(QWindow* window, QPointF at) {
  int& stamp = g_stamp;
  stamp += 2000;  // never a double click
  qt_handleMouseEvent(window, at, window->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress,
                      Qt::NoModifier, stamp);
  qt_handleMouseEvent(window, at, window->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease,
                      Qt::NoModifier, stamp + 50);
  QCoreApplication::processEvents();
}

// Two presses 100 ms apart: a double click.
void double_click_at(QWindow* window, QPointF at) {
  g_stamp += 2000;
  for (int i = 0; i < 2; ++i) {
    const int t = g_stamp + i * 100;
    qt_handleMouseEvent(window, at, window->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                        QEvent::MouseButtonPress, Qt::NoModifier, t);
    qt_handleMouseEvent(window, at, window->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                        QEvent::MouseButtonRelease, Qt::NoModifier, t + 20);
  }
  QCoreApplication::processEvents();
}

TEST(PeekZoom, StepsSnapAndStayWithinOneToSixteen) {
  struct Case {
    double from;
    bool in;
    double to;
  } cases[] = {
      {1.0, true, 1.25},      {1.25, true, 1.5625},  {1.0, false, 1.0},    {1.2, false, 1.0},   // 0.96 is held to 1
      {1.262, false, 1.0},    {1.3, false, 1.04},    // 1.0096 lies within 0.01 of 1, 1.04 doesn't
      {0.8, true, 1.0},       {16.0, true, 16.0},    {14.9, true, 16.0},   {16.0, false, 12.8},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(peek_zoom_step(c.from, c.in), c.to) << c.from << (c.in ? " +" : " -");
  double z = 1.0;
  for (int i = 0; i < 4; ++i) z = peek_zoom_step(z, true);
  EXPECT_DOUBLE_EQ(z, 2.44140625);
}

TEST(PeekSteps, FilesInACircleFoldersSkipped) {
  const std::vector<bool> mixed = {true, true, false, false, true, false};  // two folders first
  const std::vector<bool> folders = {true, true, true};
  const std::vector<bool> one_file = {true, false, true};
  const std::vector<bool> alternate = {true, false, true, false};  // folder, file, folder, file
  struct Case {
    const std::vector<bool>* rows;
    std::optional<size_t> focus;
    bool forward;
    std::optional<size_t> to;
  } cases[] = {
      {&mixed, 2, true, 3},            {&mixed, 3, true, 5},     {&mixed, 5, true, 2},  // wraps past the folders
      {&mixed, 2, false, 5},           {&mixed, 0, true, 2},     {&mixed, std::nullopt, true, 2},
      {&mixed, std::nullopt, false, 5}, {&folders, 2, true, 0},   {&folders, 0, false, 2},
      {&folders, std::nullopt, true, 0}, {&one_file, 1, true, 1}, {&one_file, 1, false, 1},
      {&one_file, 0, true, 1},
      {&alternate, 1, true, 3},        {&alternate, 1, false, 3}, {&alternate, 3, true, 1},  // folders skipped both ways
      {&alternate, 3, false, 1},       {&alternate, 0, true, 1},  {&alternate, 9, true, 1},  // a row past the end is none
      {&alternate, 9, false, 3},       {&folders, 1, true, 2},    {&folders, 5, false, 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(next_file_index(*c.rows, c.focus, c.forward), c.to)
        << "focus " << (c.focus ? int(*c.focus) : -1) << (c.forward ? " down" : " up");
  EXPECT_EQ(next_file_index({}, std::nullopt, true), std::nullopt);
  EXPECT_EQ(next_file_index({}, 0, false), std::nullopt);
}

class PeekWindow : public WindowTest {
 protected:
  void SetUp() override {
    dir_.mkdir("a folder");
    QImage wide(4000, 3000, QImage::Format_RGB32);
    wide.fill(Qt::darkCyan);
    ASSERT_TRUE(wide.save(QString::fromStdString(dir_.host_path("b wide.png"))));
    dir_.write("c notes.txt", "one\ntwo\n");
    QImage small(100, 50, QImage::Format_RGB32);
    small.fill(Qt::darkRed);
    ASSERT_TRUE(small.save(QString::fromStdString(dir_.host_path("d small.png"))));
  }
  WindowRef open_window() {
    WindowRef w = WindowTest::open(dir_.win());
    if (!w) return nullptr;
    w->view->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w->view.get()));
    w->view->resize(1000, 800);
    EXPECT_TRUE(wait_for([&] { return w->view->rootObject()->width() == 1000 && w->view->rootObject()->height() == 800; }));
    return w;
  }
  static std::string focused_name(WindowState& w) {
    TabRef tab = display_active_tab(w, 0);
    return tab->selection.focus ? tab->entries[*tab->selection.focus].name() : std::string();
  }
  test::TempDir dir_;
};

TEST_F(PeekWindow, SpaceShowsTheCardAndTheKeysActOnIt) {
  WindowRef w = open_window();
  ASSERT_TRUE(w);
  ui::PreviewState* s = w->globals->preview_state();
  select(*w, {"b wide.png"});
  click_key(w->view.get(), Qt::Key_Space);
  ASSERT_TRUE(s->peek_shown());
  EXPECT_FALSE(s->shown());  // the pane stays hidden; the peek is filled all the same
  ASSERT_TRUE(wait_for([&] { return s->content_kind() == kPreviewPicture; }));
  QQuickItem* card = find_item(*w, "peekCard");
  ASSERT_TRUE(card);
  const QPointF at = card->mapToScene(QPointF(0, 0));
  EXPECT_EQ(at, QPointF(80, 48));
  EXPECT_EQ(card->size(), QSizeF(840, 704));
  QQuickItem* content = find_item(*w, "peekContent");
  ASSERT_TRUE(content);
  EXPECT_EQ(find_item(*w, "peekHints")->property("text").toString(),
            QStringLiteral("Arrows scroll \u00B7 + and \u2212 zoom \u00B7 Page Up and Page Down: previous and next file "
                           "\u00B7 Space or Esc closes"));
  EXPECT_EQ(find_item(*w, "peekTitle")->property("text").toString(), QStringLiteral("b wide.png"));
  EXPECT_TRUE(find_item(*w, "peekDetail")->property("text").toString().startsWith(QStringLiteral("4000 \u00D7 3000")));
  // The picture is decoded to the card's size in device pixels, not the pane's.
  EXPECT_EQ(QImage(s->picture()).width(), int(std::ceil(840 * w->view->devicePixelRatio())));

  // "+" zooms, and the view centres the magnified picture.
  QQuickItem* picture = find_item(*w, "peekPicture");
  ASSERT_TRUE(picture);
  const double fitted = find_item(*w, "peekImage")->width();
  click_key(w->view.get(), Qt::Key_Plus);
  EXPECT_DOUBLE_EQ(s->zoom(), 1.25);
  ASSERT_TRUE(wait_for([&] { return find_item(*w, "peekImage")->width() > fitted; }));
  EXPECT_DOUBLE_EQ(find_item(*w, "peekImage")->width(), fitted * 1.25);
  const double centred_x = picture->property("viewport_x").toDouble();
  EXPECT_DOUBLE_EQ(centred_x, (picture->width() - fitted * 1.25) / 2);
  click_key(w->view.get(), Qt::Key_Right);
  EXPECT_DOUBLE_EQ(picture->property("viewport_x").toDouble(), std::max(centred_x - 48, picture->width() - fitted * 1.25));
  click_key(w->view.get(), Qt::Key_Minus);
  EXPECT_DOUBLE_EQ(s->zoom(), 1.0);

  // A double click on the picture opens the picture window on that file.
  ASSERT_TRUE(wait_for([&] { return find_item(*w, "peekImage")->width() == fitted; }));
  QQuickItem* image = find_item(*w, "peekImage");
  double_click_at(w->view.get(), image->mapToScene(QPointF(image->width() / 2, image->height() / 2)));
  ASSERT_TRUE(wait_for([&] { return w->pictures->viewer() != nullptr; }));
  const PictureViewer* viewer = w->pictures->viewer();
  ASSERT_LT(viewer->index(), viewer->paths().size());
  EXPECT_EQ(viewer->paths()[viewer->index()], dir_.win_path("b wide.png"));
  w->pictures->viewer()->close();
  w->view->requestActivate();
  QCoreApplication::processEvents();

  // Page Down goes to the next file and back to 1; past the last it wraps to
  // the first file, past the folder.
  click_key(w->view.get(), Qt::Key_Plus);
  click_key(w->view.get(), Qt::Key_PageDown);
  EXPECT_EQ(focused_name(*w), "c notes.txt");
  EXPECT_DOUBLE_EQ(s->zoom(), 1.0);
  ASSERT_TRUE(wait_for([&] { return s->content_kind() == kPreviewText; }));
  EXPECT_TRUE(s->peek_shown());
  EXPECT_TRUE(find_item(*w, "peekText"));
  click_key(w->view.get(), Qt::Key_Plus);  // no zoom key for a text
  EXPECT_DOUBLE_EQ(s->zoom(), 1.0);
  click_key(w->view.get(), Qt::Key_PageDown);
  EXPECT_EQ(focused_name(*w), "d small.png");
  click_key(w->view.get(), Qt::Key_PageDown);
  EXPECT_EQ(focused_name(*w), "b wide.png");
  click_key(w->view.get(), Qt::Key_PageUp);
  EXPECT_EQ(focused_name(*w), "d small.png");

  // Escape closes; Space opens again and closes.
  click_key(w->view.get(), Qt::Key_Escape);
  EXPECT_FALSE(s->peek_shown());
  EXPECT_FALSE(find_item(*w, "peekCard"));
  click_key(w->view.get(), Qt::Key_Space);
  EXPECT_TRUE(s->peek_shown());
  click_key(w->view.get(), Qt::Key_Space);
  EXPECT_FALSE(s->peek_shown());
}

// A long text scrolls 48 px a press and stops at its edges; a file that is
// no text shows its hex view, and the next text file plain text again.
TEST_F(PeekWindow, TextsScrollAndAHexViewComesAndGoes) {
  std::string lines;
  for (int i = 0; i < 5000; ++i) lines += "line " + std::to_string(i) + "\n";
  dir_.write("e long.txt", lines);
  dir_.write("f wide.txt", std::string(600, 'W') + "\nshort\n");
  dir_.write("g data.bin", std::string("\x00\x01\x02\xff binary", 11));
  dir_.write("h plain.txt", "plain\n");
  WindowRef w = open_window();
  ASSERT_TRUE(w);
  ui::PreviewState* s = w->globals->preview_state();
  select(*w, {"e long.txt"});
  click_key(w->view.get(), Qt::Key_Space);
  ASSERT_TRUE(wait_for([&] { return s->content_kind() == kPreviewText && find_item(*w, "peekText"); }));
  QQuickItem* text = find_item(*w, "peekText");
  EXPECT_EQ(text->property("viewport_y").toDouble(), 0);
  click_key(w->view.get(), Qt::Key_Up);
  EXPECT_EQ(text->property("viewport_y").toDouble(), 0);
  for (int i = 0; i < 10; ++i) click_key(w->view.get(), Qt::Key_Down);
  EXPECT_EQ(text->property("viewport_y").toDouble(), -480);

  click_key(w->view.get(), Qt::Key_PageDown);
  ASSERT_TRUE(wait_for([&] { return s->text().startsWith(QStringLiteral("WWW")); }));
  text = find_item(*w, "peekText");
  ASSERT_TRUE(text);
  const double wide = text->property("text_width").toDouble() + 16;
  ASSERT_GT(wide, text->width());
  for (int i = 0; i < 200; ++i) click_key(w->view.get(), Qt::Key_Right);
  EXPECT_DOUBLE_EQ(text->property("viewport_x").toDouble(), text->width() - wide);
  EXPECT_FALSE(s->text_shown());

  click_key(w->view.get(), Qt::Key_PageDown);
  ASSERT_TRUE(wait_for([&] { return s->text_shown(); }));
  EXPECT_EQ(focused_name(*w), "g data.bin");
  EXPECT_EQ(s->content_kind(), kPreviewText);
  click_key(w->view.get(), Qt::Key_PageDown);
  ASSERT_TRUE(wait_for([&] { return s->text() == QStringLiteral("plain\n"); }));
  EXPECT_FALSE(s->text_shown());
}

TEST_F(PeekWindow, ACardClickKeepsItAMarginClickClosesIt) {
  WindowRef w = open_window();
  ASSERT_TRUE(w);
  ui::PreviewState* s = w->globals->preview_state();
  select(*w, {"a folder"});
  click_key(w->view.get(), Qt::Key_Space);
  ASSERT_TRUE(s->peek_shown());
  ASSERT_TRUE(wait_for([&] { return find_item(*w, "peekMessage") != nullptr; }));
  EXPECT_EQ(find_item(*w, "peekHints")->property("text").toString(),
            QStringLiteral("Page Up and Page Down: previous and next file \u00B7 Space or Esc closes"));
  EXPECT_FALSE(find_item(*w, "peekOpenButton"));
  click_at(w->view.get(), QPointF(500, 400));
  EXPECT_TRUE(s->peek_shown());
  click_at(w->view.get(), QPointF(40, 400));
  EXPECT_FALSE(s->peek_shown());
}

}  // namespace
}  // namespace orv::app
