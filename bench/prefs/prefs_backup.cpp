// Preferences' look at the outside tools and its backup, in a real window on
// the offscreen platform, one measurement a run:
//   open <folder>         from the command "prefs" until the first frame
//                         that shows the dialog, as "last <seconds>", and
//                         until the suggestions are in as "banners <seconds>";
//   open-hang <folder>    the same with a window of the search tool's class
//                         that never answers;
//   grow <db> <MB>        fills a store file with file-log rows and undo
//                         entries, written through the store, to about that size;
//   backup <db> <file> [<folder>]  "Back up…" of that store to the file, on
//                         the dialog's worker, the window idle (showing the
//                         folder, else the store's): until its message, as
//                         "last";
//   backup-frames <db> <file> [<folder>]  the same with a frame asked for every 16 ms,
//                         and the longest frame interval meanwhile as
//                         "frame <seconds>".
// The search tool is looked for under the class ORVANEL_EVERYTHING names.
#include <QQuickItem>
#include <QQuickView>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <string>

#include "app/base/command_ids.h"
#include "app/preferences/prefs_dialog.h"
#include "app/preferences/settings_backup.h"
#include "app/window/commands.h"
#include "store/jobs.h"
#include "sys/msg_window.h"
#include "sys/paths.h"
#include "ui/record_model.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"
#include "window_bench.h"

using namespace orv;

namespace {

int grow(const std::string& db, double megabytes) {
  auto opened = store::open_store(db);
  if (!opened) return 3;
  const store::Store& s = *opened;
  const std::string padding(180, 'x');
  int64_t n = 0;
  while (double(std::filesystem::file_size(db)) < megabytes * 1e6) {
    std::vector<store::FileLogEntry> rows;
    nlohmann::json items = nlohmann::json::array();
    for (int i = 0; i < 2000; ++i, ++n) {
      const std::string path = "C:\\Users\\me\\Documents\\projects\\folder" + std::to_string(n % 977) + "\\file" +
                               std::to_string(n) + ".txt";
      rows.push_back({std::nullopt, "copy", path, "D:\\backup\\" + path.substr(3), "ok", padding});
      if (i % 4 == 0) items.push_back({{"from", path}, {"to", "D:\\backup\\" + path.substr(3)}});
    }
    if (!store::store_add_file_log_rows(s, rows)) return 4;
    if (!store::store_push_undo(s, std::nullopt, "copy", items)) return 4;
    // The log is folded into the file as it grows.
    (void)store::lock_store(s)->exec("PRAGMA wal_checkpoint(TRUNCATE)");
  }
  std::printf("rows %lld\n", static_cast<long long>(n));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  if (argc < 3) return 2;
  const std::string mode = argv[1];
  if (mode == "grow") return argc < 4 ? 2 : grow(argv[2], std::atof(argv[3]));
  QGuiApplication qt(argc, argv);
  ui::register_types();
  store::Store s = bench::open_bench_store();
  std::string folder_host = argv[2];
  const bool backup = mode == "backup" || mode == "backup-frames";
  if (backup) {
    if (argc < 4) return 2;
    auto opened = store::open_store(argv[2]);
    if (!opened) return 3;
    s = *opened;
    store::set_ui_store(s);
    // The window shows another folder than the store's (a fifth argument),
    // else the store's own.
    folder_host = argc > 4 ? std::string(argv[4]) : std::filesystem::path(argv[2]).parent_path().string();
  }
  std::optional<sys::MessageWindow> hanging;
  if (mode == "open-hang") {
    const char* tool = std::getenv("ORVANEL_EVERYTHING");
    if (!tool) return 2;
    auto made = sys::MessageWindow::create(tool);
    if (!made) return 3;
    hanging.emplace(std::move(*made));
  }
  auto folder = sys::to_windows(folder_host);
  if (!folder) return 2;
  auto opened = app::open_window(std::nullopt, *folder, std::nullopt, std::nullopt);
  if (!opened) return 4;
  app::WindowRef w = *opened;
  if (!bench::wait_for([&] { return app::display_active_tab(*w, 0)->loaded; }, 120000)) return 5;
  // Past the window's opening stages, idle, as a user finds it; the dialog
  // is made at its first opening.
  if (!bench::wait_for([&] { return w->face->opening_stage() >= 2; }, 20000)) return 6;
  bench::wait_for([] { return false; }, 300);  // settle
  ui::PrefsState* prefs = w->globals->prefs_state();

  QElapsedTimer clock, frame;
  double longest = 0;
  bool drawn = false;
  std::function<bool()> ready;
  QObject::connect(w->view.get(), &QQuickWindow::frameSwapped, [&] {
    if (frame.isValid()) longest = std::max(longest, double(frame.nsecsElapsed()) / 1e9);
    frame.start();
    if (ready && ready()) drawn = true;
  });
  if (mode == "open" || mode == "open-hang") {
    ready = [&] {
      auto* dialog = w->view->rootObject()->findChild<QQuickItem*>(QStringLiteral("preferencesDialog"));
      return dialog && dialog->parentItem() && dialog->isVisible();
    };
    clock.start();
    app::run_command(*w, app::cmd::kPrefs);
    app::choose_preferences_section(*w, 10);
    if (!bench::wait_for([&] { return drawn; }, 60000)) return 7;
    std::printf("last %.6f\n", double(clock.nsecsElapsed()) / 1e9);
    if (!bench::wait_for([&] { return prefs->suggestions()->rowCount() > 0; }, 60000)) return 8;
    std::printf("banners %.6f\n", double(clock.nsecsElapsed()) / 1e9);
  } else if (backup) {
    app::open_preferences(*w);
    bench::wait_for([] { return false; }, 300);
    QTimer ticks;
    ticks.setInterval(16);
    QObject::connect(&ticks, &QTimer::timeout, [&] { w->view->update(); });
    if (mode == "backup-frames") ticks.start();
    bench::wait_for([] { return false; }, 200);
    std::string said;
    longest = 0;
    frame.start();
    clock.start();
    // The window idles meanwhile: the event loop waits for events, as the
    // program's own does, rather than polling.
    QEventLoop idle;
    if (!app::back_up_settings_to(*w, argv[3], [&](app::WindowState&, const std::string& text) {
          said = text;
          idle.quit();
        }))
      return 7;
    QTimer::singleShot(600000, &idle, &QEventLoop::quit);
    idle.exec();
    if (said.empty()) return 8;
    const double took = double(clock.nsecsElapsed()) / 1e9;
    if (!said.starts_with("Backed up everything")) {
      std::fprintf(stderr, "%s\n", said.c_str());
      return 9;
    }
    std::printf("last %.6f\nframe %.6f\n", took, longest);
  } else {
    return 2;
  }
  std::fflush(stdout);
  w->view->close();
  w.reset();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  (void)app::wait_for_workers(std::chrono::seconds(10));
  return 0;
}
