// The main window at 1360 x 840 with two displays of 2,000 items in the
// Details view, driven frame by frame:
//   orv_bench_main_window_frames drag     the splitter dragged across and back
//   orv_bench_main_window_frames resize   the window resized step by step
//   orv_bench_main_window_frames popup    a popup menu of 300 rows opened again
//                                         and again, each timed to its first frame
// Frame times come from the scene graph's own timing log (QSG_RENDER_TIMING=1,
// read by bench/main_window.sh); the popup times are measured here and printed.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>
#include "app/startup.h"
#include "app/base/window_memory.h"
#include "ui/display_models.h"
#include "ui/objects_gen.h"
#include "ui/record_model.h"
#include "ui/placement.h"
#include "ui/shared_globals.h"
#include "ui/window_engine.h"

namespace {

using namespace orv::ui;

// Runs the event loop until the window has drawn one more frame.
bool next_frame(QQuickView& view, int patience_ms = 5000) {
  bool drawn = false;
  QMetaObject::Connection c = QObject::connect(&view, &QQuickWindow::frameSwapped, [&] { drawn = true; });
  view.update();
  QElapsedTimer clock;
  clock.start();
  while (!drawn && clock.elapsed() < patience_ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  QObject::disconnect(c);
  return drawn;
}

QQuickItem* find(QQuickItem* from, const QString& name) {
  if (from->objectName() == name) return from;
  for (QQuickItem* child : from->childItems()) {
    if (QQuickItem* found = find(child, name)) return found;
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  // As the program draws, unless the toolkit's own set-up is asked for.
  const bool as_program = !qEnvironmentVariableIsSet("ORV_BENCH_TOOLKIT_SETUP");
  const bool software = as_program && orv::app::select_renderer();
  QGuiApplication app(argc, argv);
  if (as_program) orv::app::keep_window_pictures_in_heap();
  if (software) orv::app::prepare_for_software_drawing();
  const QString mode = argc > 1 ? QString::fromUtf8(argv[1]) : QStringLiteral("drag");
  auto engine = new_window_engine();
  MainWindow* window = SharedGlobals::of(engine.get())->main_window();
  // Two displays of 2,000 items each in the Details view.
  auto* displays = new ObjectListModel<DisplayRow>(window);
  displays->resize(2);
  for (int d = 0; d < 2; ++d) {
    DisplayRow* display = displays->at(d);
    display->set_display(d);
    display->set_active(d == 0);
    std::vector<HeaderColumn> heads(4);
    const char* labels[] = {"Name", "Modified", "Type", "Size"};
    const int keys[] = {0, 1, 3, 4};
    const double widths[] = {300, 160, 160, 84};
    for (int c = 0; c < 4; ++c) {
      heads[c].label = QString::fromLatin1(labels[c]);
      heads[c].order_key = keys[c];
      heads[c].width = widths[c];
    }
    heads[3].right_aligned = true;
    display->columns_model()->set_rows(heads);
    display->set_content_width(704);
    std::vector<ListRow> items(2000);
    for (int i = 0; i < 2000; ++i) {
      items[i].name = QStringLiteral("File %1.txt").arg(i, 5, 10, QLatin1Char('0'));
      items[i].type = QStringLiteral("Text document");
      items[i].size = QStringLiteral("%1 KB").arg(i % 900 + 1);
      items[i].modified = QStringLiteral("2026-03-04 11:22");
    }
    display->rows_model()->set_rows(std::move(items));
    display->set_current_row(-1);
    display->set_rename_row(-1);
  }
  window->set_displays_model(displays);
  window->set_menu_titles(new TextListModel({"File", "Edit", "View", "Go", "Tools", "Help"}, window));

  QQuickView view(engine.get(), nullptr);
  view.setResizeMode(QQuickView::SizeRootObjectToView);
  view.setSource(component_url("window/MainWindow.qml"));
  if (view.status() != QQuickView::Ready) return 1;
  view.resize(1360, 840);
  view.show();
  if (!QTest::qWaitForWindowExposed(&view, 60'000)) return 1;
  for (int i = 0; i < 5; ++i) next_frame(view);
  if (as_program) {
    // The program keeps room for a picture once the first frames are drawn (where its pictures are in the heap).
    orv::app::keep_room_for_a_picture();
    QTest::qWait(500);
  }
  std::fprintf(stderr, "bench: start %s\n", qPrintable(mode));

  if (mode == "drag") {
    QQuickItem* splitter = find(view.rootObject(), "displaySplitter");
    if (!splitter) return 1;
    const QPoint start = splitter->mapToScene(QPointF(4, splitter->height() / 2)).toPoint();
    QTest::mousePress(&view, Qt::LeftButton, {}, start);
    // Across to near the right edge, back to near the left, and to the middle.
    std::vector<int> xs;
    for (int x = start.x(); x < 1300; x += 4) xs.push_back(x);
    for (int x = 1300; x > 60; x -= 4) xs.push_back(x);
    for (int x = 60; x < start.x(); x += 4) xs.push_back(x);
    for (int x : xs) {
      QTest::mouseMove(&view, QPoint(x, start.y()));
      next_frame(view);
    }
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(xs.back(), start.y()));
  } else if (mode == "resize") {
    std::vector<QSize> sizes;
    for (int i = 0; i <= 100; ++i) sizes.emplace_back(1360 - i * 6, 840 - i * 3);
    for (int i = 100; i >= 0; --i) sizes.emplace_back(1360 - i * 6, 840 - i * 3);
    for (const QSize& s : sizes) {
      view.resize(s);
      next_frame(view);
    }
  } else if (mode == "popup") {
    auto* menu = new RecordListModel<MenuRow>(window);
    std::vector<MenuRow> entries(300);
    for (int i = 0; i < 300; ++i) {
      entries[i].label = QStringLiteral("Entry number %1").arg(i);
      entries[i].letter = QStringLiteral("E");
      entries[i].shortcut = i % 3 == 0 ? QStringLiteral("Ctrl+%1").arg(i % 10) : QString();
      entries[i].separator = i % 25 == 24;
    }
    menu->set_rows(entries);
    window->set_popup_rows(menu);
    window->set_popup_height(popup_menu_height(menu, 840));
    window->set_popup_x(200);
    window->set_popup_y(40);
    window->set_popup_is_menu(true);
    // Each turn: closed, a frame drawn and the loop idle, then opened; the
    // time to build it (the flag's write returns with the menu made) and to
    // the frame that shows it.
    std::vector<double> built, shown;
    for (int turn = 0; turn < 25; ++turn) {
      window->set_popup_menu_open(false);
      next_frame(view);
      next_frame(view);
      QElapsedTimer clock;
      clock.start();
      window->set_popup_menu_open(true);
      built.push_back(clock.nsecsElapsed() / 1e6);
      next_frame(view);
      shown.push_back(clock.nsecsElapsed() / 1e6);
    }
    auto median = [](std::vector<double> v) {
      std::sort(v.begin(), v.end());
      return v[v.size() / 2];
    };
    std::printf("popup of 300 rows: built in %.1f ms, on screen after %.1f ms (medians of %zu turns; max %.1f ms)\n",
                median(built), median(shown), shown.size(), *std::max_element(shown.begin(), shown.end()));
  }
  std::fprintf(stderr, "bench: end\n");
  return 0;
}
