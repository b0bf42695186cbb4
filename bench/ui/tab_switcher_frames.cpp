// Ctrl+Tab's switcher of 200 tabs (of two displays) against a popup menu of
// 300 rows, in the main window at 1360 x 840: each turn opens one and then
// the other, each from a drawn, idle window, timed from the moment its rows
// are put to the first frame that shows it. The switcher's rows are put as
// the program puts them, turned by one place at every turn so that every
// row it shows changes (a tab used between two openings moves one row). Prints the medians, the least and
// the most of both and of the ratio switcher / menu of each turn, and of the
// part of each spent making and laying out its items, before the frame is
// drawn, and of the window thread's CPU time from opening to the frame; and
// of the switcher opened backwards (Ctrl+Shift+Tab) after each turn.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <vector>

#include "app/base/window_memory.h"
#include "app/navigation/tab_switcher.h"
#include "app/startup.h"
#include "ui/objects_gen.h"
#include "ui/placement.h"
#include "ui/record_model.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"
#include "ui/window_engine.h"

namespace {

using namespace orv::ui;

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

// The CPU time of the calling thread, in ms: the opening's own work, which a
// loaded machine stretches on the clock but not here.
double thread_cpu_ms() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void print(const char* what, const std::vector<double>& v, const char* unit) {
  std::printf("%-28s median %.2f%s, least %.2f%s, most %.2f%s\n", what, median(v), unit,
              *std::min_element(v.begin(), v.end()), unit, *std::max_element(v.begin(), v.end()), unit);
}

}  // namespace

int main(int argc, char** argv) {
  const bool software = orv::app::select_renderer();
  QGuiApplication app(argc, argv);
  orv::app::keep_window_pictures_in_heap();
  if (software) orv::app::prepare_for_software_drawing();
  auto engine = new_window_engine();
  SharedGlobals* globals = SharedGlobals::of(engine.get());
  MainWindow* window = globals->main_window();
  MainState* state = globals->main_state();
  auto* displays = new ObjectListModel<DisplayRow>(window);
  displays->resize(2);
  for (int d = 0; d < 2; ++d) {
    displays->at(d)->set_display(d);
    displays->at(d)->set_active(d == 0);
    displays->at(d)->set_current_row(-1);
    displays->at(d)->set_rename_row(-1);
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
  orv::app::keep_room_for_a_picture();
  QTest::qWait(500);
  // The window past its opening stages, idle, as in the program; the
  // switcher is made at its first opening (the first turn) and kept.
  window->set_opening_stage(2);
  QTest::qWait(500);
  std::printf("switcher made before its first opening: %d\n",
              view.rootObject()->findChild<QQuickItem*>(QStringLiteral("tabSwitcher")) != nullptr);

  auto* menu = new RecordListModel<MenuRow>(window);
  std::vector<MenuRow> entries(300);
  for (int i = 0; i < 300; ++i) {
    entries[i].label = QStringLiteral("Entry number %1").arg(i);
    entries[i].letter = QStringLiteral("E");
    entries[i].shortcut = i % 3 == 0 ? QStringLiteral("Ctrl+%1").arg(i % 10) : QString();
    entries[i].separator = i % 25 == 24;
  }
  std::vector<SwitcherRow> tabs(200);
  for (int i = 0; i < 200; ++i) {
    tabs[i].title = QStringLiteral("Folder %1").arg(i);
    tabs[i].path = QStringLiteral("C:\\Users\\me\\Projects\\Folder %1").arg(i);
    tabs[i].display_label = i % 2 ? QStringLiteral("Right display") : QStringLiteral("Left display");
    tabs[i].locked = i % 7 == 0;
  }

  std::vector<double> menu_ms, switcher_ms, ratio, switcher_back_ms;
  // The part of each opening spent making the items, before the frame is drawn.
  std::vector<double> menu_built_ms, switcher_built_ms;
  std::atomic<double> laid_out = 0;
  // The window's thread's CPU time from opening to the frame.
  std::vector<double> menu_cpu_ms, switcher_cpu_ms, cpu_ratio;
  for (int turn = 0; turn < 31; ++turn) {
    next_frame(view);
    next_frame(view);
    QElapsedTimer clock;
    clock.start();
    double cpu = thread_cpu_ms();
    // When the frame's items are made and laid out, before the scene is drawn.
    QObject::connect(
        &view, &QQuickWindow::beforeSynchronizing, &view,
        [&] {
          if (laid_out < 0) laid_out = clock.nsecsElapsed() / 1e6;
        },
        Qt::DirectConnection);
    menu->set_rows(entries);
    window->set_popup_rows(menu);
    window->set_popup_height(popup_menu_height(menu, 840));
    window->set_popup_x(200);
    window->set_popup_y(40);
    window->set_popup_is_menu(true);
    window->set_popup_menu_open(true);
    laid_out = -1;
    next_frame(view);
    const double mb = laid_out;
    const double m = clock.nsecsElapsed() / 1e6;
    const double mc = thread_cpu_ms() - cpu;
    window->set_popup_menu_open(false);
    next_frame(view);
    next_frame(view);

    clock.restart();
    cpu = thread_cpu_ms();
    std::rotate(tabs.begin(), tabs.begin() + 1, tabs.end());
    orv::app::put_switcher_rows(*state, tabs);
    state->set_switcher_selected(1);
    state->set_switcher_open(true);
    laid_out = -1;
    next_frame(view);
    const double sb = laid_out;
    const double s = clock.nsecsElapsed() / 1e6;
    const double sc = thread_cpu_ms() - cpu;
    state->set_switcher_open(false);
    QObject::disconnect(&view, &QQuickWindow::beforeSynchronizing, &view, nullptr);

    // Ctrl+Shift+Tab after it: on the last row, the list scrolled to the end.
    next_frame(view);
    next_frame(view);
    clock.restart();
    std::rotate(tabs.begin(), tabs.begin() + 1, tabs.end());
    orv::app::put_switcher_rows(*state, tabs);
    state->set_switcher_selected(int(tabs.size()) - 1);
    state->set_switcher_open(true);
    next_frame(view);
    const double back = clock.nsecsElapsed() / 1e6;
    state->set_switcher_open(false);
    if (turn == 0) {  // the first turn compiles and caches, and makes the switcher's rows
      std::printf("first turn: popup %.2f ms, switcher %.2f ms, backwards %.2f ms\n", m, s, back);
      continue;
    }
    switcher_back_ms.push_back(back);
    menu_ms.push_back(m);
    switcher_ms.push_back(s);
    menu_built_ms.push_back(mb);
    switcher_built_ms.push_back(sb);
    menu_cpu_ms.push_back(mc);
    switcher_cpu_ms.push_back(sc);
    cpu_ratio.push_back(sc / mc);
    ratio.push_back(s / m);
  }
  std::printf("%zu paired turns\n", ratio.size());
  print("popup of 300 rows:", menu_ms, " ms");
  print("switcher of 200 tabs:", switcher_ms, " ms");
  print("ratio switcher / popup:", ratio, "");
  print("switcher backwards:", switcher_back_ms, " ms");
  print("popup made and laid out:", menu_built_ms, " ms");
  print("switcher made and laid out:", switcher_built_ms, " ms");
  print("popup, window thread's CPU:", menu_cpu_ms, " ms");
  print("switcher, its CPU:", switcher_cpu_ms, " ms");
  print("CPU ratio switcher / popup:", cpu_ratio, "");
  return 0;
}
