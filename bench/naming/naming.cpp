// The batch rename as the window runs it, on the offscreen platform:
//   orv_bench_naming gen <folder> <count>      <count> empty files IMG_00001.jpg ...
//   orv_bench_naming preview <folder>          every file selected, the rename dialog open,
//                                              then a pattern typed key by key
//   orv_bench_naming apply <folder> [<store>]  every file renamed by one rename job, its file log
//                                              and undo record written to the store file given
// preview prints one line per keystroke: "key_ms=" from the field's change
// until the window has drawn the preview planned for it, "ui_ms=" the time
// the UI thread spent on the change itself; then "rows=", "median_ms=" and
// "max_ms=" (and "max_s=", "max_ui_s=" for the harness); apply prints "seconds" from the press of Rename to the
// last frame the window drew (with every new name in the list) before it stayed still, "names_seconds" to the first
// frame after the list took them, "reads" the changes the list applied meanwhile (reads of the folder, or the job's
// renames taken in place) and "frames" the frames drawn from the new names on.
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/base/test_hooks.h"
#include "app/base/ui_thread.h"
#include "app/naming/naming_window.h"
#include "app/tab/rows.h"
#include "app/tab/selection.h"
#include "app/window/display_rows.h"
#include "app/window/window.h"
#include "app/window_features.h"
#include "store/store.h"
#include "sys/paths.h"
#include "ui/objects_gen.h"
#include "ui/record_model.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"
#include "ui/window_engine.h"

namespace fs = std::filesystem;
using namespace orv;

namespace {

int gen(const fs::path& root, size_t count) {
  fs::create_directories(root);
  char name[64];
  for (size_t i = 1; i <= count; ++i) {
    std::snprintf(name, sizeof name, "IMG_%05zu.jpg", i);
    const int fd = ::open((root / name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return 1;
    ::close(fd);
  }
  return 0;
}

// Runs the event loop until the window has drawn one more frame.
bool next_frame(QQuickWindow& view) {
  bool drawn = false;
  auto c = QObject::connect(&view, &QQuickWindow::frameSwapped, [&] { drawn = true; });
  view.update();
  QElapsedTimer clock;
  clock.start();
  while (!drawn && clock.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
  QObject::disconnect(c);
  return drawn;
}

// Runs the event loop, sleeping between events, until the rename dialog
// shows the preview of its fields.
void wait_for_preview(app::WindowState& window) {
  while (!app::rename_preview_settled(window)) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// What the shown rows of the file list look like now: how many rows, how many
// selected, and the distinct colours of their backgrounds with their counts.
std::string rows_look(QQuickWindow& view) {
  int rows = 0, selected = 0;
  std::map<QString, int> colours;
  std::vector<QQuickItem*> items, todo{view.contentItem()};
  while (!todo.empty()) {
    QQuickItem* at = todo.back();
    todo.pop_back();
    if (!at->isVisible()) continue;
    items.push_back(at);
    for (QQuickItem* child : at->childItems()) todo.push_back(child);
  }
  for (QQuickItem* item : items) {
    const QVariant sel = item->property("selected"), jump = item->property("jump");
    if (!sel.isValid() || !jump.isValid() || !item->property("row_width").isValid() || !item->isVisible()) continue;
    ++rows;
    selected += sel.toBool();
    for (QQuickItem* child : item->childItems())
      if (QVariant c = child->property("color"); c.isValid()) {
        ++colours[c.value<QColor>().name(QColor::HexArgb)];
        break;
      }
  }
  std::string text = "rows=" + std::to_string(rows) + " selected=" + std::to_string(selected);
  for (const auto& [c, n] : colours) text += " " + c.toStdString() + "x" + std::to_string(n);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string cmd = argc > 2 ? argv[1] : "";
  if (cmd == "gen" && argc > 3) return gen(argv[2], std::stoul(argv[3]));
  if (cmd != "preview" && cmd != "apply") {
    std::fprintf(stderr, "usage: %s gen <folder> <count> | preview <folder> | apply <folder> [<store>]\n", argv[0]);
    return 2;
  }
  // Offscreen, unless a platform is given (a real window to look at the frames of).
  if (!qEnvironmentVariableIsSet("ORV_BENCH_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  else qputenv("QT_QPA_PLATFORM", qgetenv("ORV_BENCH_PLATFORM"));
  qputenv("QT_QUICK_BACKEND", "software");
  QGuiApplication qt(argc, argv);
  ui::register_types();
  // The store in the file given (as the program keeps it), else in memory.
  auto opened = argc > 3 ? store::open_store(argv[3]) : store::open_store_in_memory();
  if (!opened) return 2;
  store::set_ui_store(*opened);
  app::set_ui_loop(QCoreApplication::instance());
  const auto folder = sys::to_windows(fs::absolute(argv[2]).string());
  if (!folder) return 2;
  app::install_window_features();
  auto w = app::open_window(std::nullopt, *folder, std::nullopt, std::nullopt);
  if (!w) {
    std::fprintf(stderr, "%s\n", w.error().c_str());
    return 1;
  }
  app::WindowState& window = **w;
  app::TabRef tab = app::display_active_tab(window, 0);
  QElapsedTimer wait;
  wait.start();
  while (!tab->loaded && wait.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  // Before a rename, the window as a user's is by the time they press Rename: past its opening (its opening
  // stages, its motion turned on) and still (the tree done with the folder's neighbours), so that no
  // frame of the window's own start falls in the timed span.
  if (cmd == "apply") {
    QElapsedTimer settle;
    settle.start();
    while (window.face->opening_stage() < 2 && settle.elapsed() < 20000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    auto* shown = window.view.get();
    qint64 last = 0;
    auto drawn = QObject::connect(shown, &QQuickWindow::frameSwapped, [&] { last = settle.elapsed(); });
    settle.start();
    while (settle.elapsed() - last < 1000 && settle.elapsed() < 60000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QObject::disconnect(drawn);
  }
  // Every item selected, as Ctrl+A does (the window's commands and bars told, as for the key).
  tab->selection.focus = 0;
  app::tab_select_all(*tab);
  app::refresh_display(window, 0);
  app::open_rename_dialog(window, 0);
  ui::RenameState* s = window.globals->rename_state();
  auto* view = window.view.get();
  if (!s->open() || !view) return 1;
  s->set_mode(0);
  s->set_old_pattern(QStringLiteral("*"));
  s->set_ignore_ext(true);
  s->set_companions(false);
  s->set_recursive(false);
  emit s->changed();
  wait_for_preview(window);
  next_frame(*view);
  // The figures first; then the window goes while the application still lives
  // (left to the application's end, its teardown could crash and lose them).
  auto finish = [&](int code) {
    std::fflush(stdout);
    view->close();
    w->reset();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return code;
  };

  if (cmd == "preview") {
    // "Holiday [#]" typed a key at a time; each key changes the field, and the
    // next key comes once its preview is drawn. Per key: the time the UI
    // thread took for the key itself, and the time until the preview shows.
    const QString typed = QStringLiteral("Holiday [#]");
    std::vector<double> ms, ui_ms;
    for (qsizetype k = 1; k <= typed.size(); ++k) {
      QElapsedTimer clock;
      clock.start();
      s->set_new_pattern(typed.left(k));
      emit s->changed();
      ui_ms.push_back(double(clock.nsecsElapsed()) / 1e6);
      wait_for_preview(window);
      next_frame(*view);
      ms.push_back(double(clock.nsecsElapsed()) / 1e6);
      std::printf("key_ms=%.2f ui_ms=%.2f\n", ms.back(), ui_ms.back());
    }
    auto rows = static_cast<ui::RecordListModel<ui::RenamePreviewItem>*>(s->rows());
    std::printf("rows=%d summary=%s last=%s\n", rows ? rows->rowCount() : -1, s->summary().toUtf8().constData(),
                rows && rows->rowCount() ? rows->rows().back().new_name.toUtf8().constData() : "");
    std::sort(ms.begin(), ms.end());
    std::sort(ui_ms.begin(), ui_ms.end());
    std::printf("median_ms=%.2f\nmax_ms=%.2f\nmax_s=%.6f\nmax_ui_s=%.6f\n", ms[ms.size() / 2], ms.back(),
                ms.back() / 1000, ui_ms.back() / 1000);
    return finish(0);
  }

  // Rename: the new names "Holiday 1.jpg" ... by one job, the dialog's Rename
  // pressed (it closes; Apply, with ORV_BENCH_APPLY set, keeps it open). The
  // clock runs from the press to the last frame the window drew once its list
  // holds every new name, when nothing was drawn for kStill ms after it (the
  // screen still, as the user sees it; a caret blinking in the open dialog's
  // field is no change of the list's, and the frames of Apply are counted up to
  // its first after the job's end).
  s->set_new_pattern(QStringLiteral("Holiday [#]"));
  emit s->changed();
  wait_for_preview(window);
  if (!s->rename_ready()) return 1;
  constexpr qint64 kStill = 1000;
  const bool apply = qEnvironmentVariableIsSet("ORV_BENCH_APPLY");
  const size_t count = tab->entries.size();
  auto all_new = [&] {
    if (tab->entries.size() != count) return false;
    for (const app::ListedEntry& e : tab->entries)
      if (!e.facts.name.starts_with("Holiday ")) return false;
    return true;
  };
  QElapsedTimer clock;
  qint64 applied = -1, shown = -1, last_frame = -1;
  int reads = 0, frames_after = 0;
  bool renamed = false;
  window.listeners.listing_applied.push_back([&](app::WindowState&, app::Tab& t, bool) {
    if (&t != tab.get() || !clock.isValid()) return;
    applied = clock.nsecsElapsed();
    shown = -1;
    ++reads;
    renamed = all_new();
    view->update();
  });
  // ORV_BENCH_FRAMES: a line a frame on stderr, with the rows shown, how many are selected and their colours.
  const bool log_frames = qEnvironmentVariableIsSet("ORV_BENCH_FRAMES");
  auto frames = QObject::connect(view, &QQuickWindow::frameSwapped, [&] {
    const qint64 now = clock.nsecsElapsed();
    if (applied >= 0 && shown < 0) shown = now;
    if (renamed && (!apply || frames_after == 0)) {
      last_frame = now;
      ++frames_after;
    }
    if (log_frames)
      std::fprintf(stderr, "frame %.1f ms reads=%d %s\n", double(now) / 1e6, reads, rows_look(*view).c_str());
  });
  clock.start();
  // The start on the monotonic clock, to cut a profile to the timed span (perf record -k CLOCK_MONOTONIC).
  if (qEnvironmentVariableIsSet("ORV_BENCH_MARKS")) {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(stderr, "start_mono %lld.%09ld\n", (long long)now.tv_sec, now.tv_nsec);
  }
  // The loop sleeps between events, as the program's does (spinning, it would take a processor from the
  // job); the timer wakes it to see the list stay still.
  QTimer wake;
  wake.start(5);
  emit s->accept(apply ? 1 : 2);
  while (clock.elapsed() < 600000) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const qint64 now = clock.nsecsElapsed();
    if (renamed && last_frame >= 0 && now - std::max(last_frame, applied) >= kStill * 1000000) break;
  }
  QObject::disconnect(frames);
  std::printf("seconds %.6f\nnames_seconds %.6f\nreads %d\nframes %d\n", double(last_frame) / 1e9,
              double(shown) / 1e9, reads, frames_after);
  if (!apply) return finish(renamed ? 0 : 1);
  wait_for_preview(window);
  std::printf("%s\n", s->summary().toUtf8().constData());
  return finish(s->undo_ready() && renamed ? 0 : 1);
}
