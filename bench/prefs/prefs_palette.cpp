// A real window on the offscreen platform, one measurement a run, printed as
// "last <seconds>":
//   prefs    from the command "prefs" until the first frame that shows the
//            Preferences dialog, opened first once the window has been idle
//            (ORV_BENCH_PREFS_AGAIN set: opened again, after a first time);
//   prefs-first  the same at once after the folder is listed (the first
//            opening of a quick user);
//   prompt   from "Go to path" until the text prompt's first frame (the peer);
//   rank     with 1,000 user commands, 1,000 favourites and 30 recent folders
//            among the candidates, the ranking of one typed letter alone
//            (the mean of 200 keystrokes);
//   key      the same letter until the frame that shows its rows drawn, with
//            the longest frame of the run as "frame <seconds>".
//   orv_bench_prefs_palette <prefs|prefs-first|prompt|rank|key> <folder (host path)>
#include <QQuickItem>
#include <QQuickView>
#include <algorithm>
#include <string>
#include <vector>

#include "app/base/command_ids.h"
#include "app/base/customization.h"
#include "app/navigation/nav_menus.h"
#include "app/preferences/palette.h"
#include "app/preferences/prefs_dialog.h"
#include "app/preferences/palette_rank.h"
#include "app/window/commands.h"
#include "core/path.h"
#include "store/places.h"
#include "sys/paths.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"
#include "window_bench.h"

using namespace orv;

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication qt(argc, argv);
  ui::register_types();
  if (argc < 3) return 2;
  const std::string mode = argv[1];
  store::Store s = bench::open_bench_store();
  auto folder = sys::to_windows(argv[2]);
  if (!folder) return 2;
  if (mode == "rank" || mode == "key") {
    records::Config config = app::customize_config();
    for (int i = 0; i < 1000; ++i)
      config.commands.push_back({"c" + std::to_string(i), "Run script " + std::to_string(i), "", "A command",
                                 records::Builtin{"refresh"}});
    app::set_customize_config(std::move(config));
    for (int i = 0; i < 1000; ++i)
      if (!store::store_add_favorite(s, std::nullopt, "Place " + std::to_string(i),
                                     *folder + "\\fav" + std::to_string(i)))
        return 3;
    for (int i = 0; i < 30; ++i) {
      const std::string path = *folder + "\\recent" + std::to_string(i);
      if (!store::store_record_folder_visit(s, core::path_key(path), path)) return 3;
    }
  }
  auto opened = app::open_window(std::nullopt, *folder, std::nullopt, std::nullopt);
  if (!opened) return 4;
  app::WindowRef w = *opened;
  if (!bench::wait_for([&] { return app::display_active_tab(*w, 0)->loaded; }, 120000)) return 5;
  if (mode != "prefs-first" && mode != "prefs") bench::wait_for([] { return false; }, 500);  // settle
  auto item = [&](const char* name) {
    return w->view->rootObject()->findChild<QQuickItem*>(QString::fromLatin1(name)) != nullptr;
  };
  bool drawn = false;
  std::function<bool()> ready;
  QElapsedTimer clock, frame;
  double longest = 0;
  QObject::connect(w->view.get(), &QQuickWindow::frameSwapped, [&] {
    if (frame.isValid()) longest = std::max(longest, double(frame.nsecsElapsed()) / 1e9);
    if (ready && ready()) drawn = true;
  });
  QObject::connect(w->view.get(), &QQuickWindow::beforeSynchronizing, [&] { frame.start(); });
  ui::PaletteState* palette = w->globals->palette_state();
  // Whether the preferences dialog is made (its host comes with its first opening).
  auto prefs_built = [&] {
    QQuickItem* host = w->view->rootObject()->findChild<QQuickItem*>(QStringLiteral("preferencesHost"));
    return host && host->property("built").value<QQuickItem*>() != nullptr;
  };
  if (mode == "prefs-first") {
    std::printf("built %d\n", prefs_built());
    ready = [&] {
      auto* dialog = w->view->rootObject()->findChild<QQuickItem*>(QStringLiteral("preferencesDialog"));
      return dialog && dialog->parentItem() && dialog->isVisible();
    };
    clock.start();
    app::run_command(*w, app::cmd::kPrefs);
    std::printf("call %.6f\n", double(clock.nsecsElapsed()) / 1e9);
  } else if (mode == "prefs") {
    // Timed as a user meets it after the window has been idle a moment (its
    // opening stages passed): the dialog is made at this first opening and
    // kept outside the window's items once closed.
    if (!bench::wait_for([&] { return w->face->opening_stage() >= 2; }, 20000)) return 6;
    bench::wait_for([] { return false; }, 300);  // settle
    std::printf("built %d\n", prefs_built());
    ready = [&] {
      auto* dialog = w->view->rootObject()->findChild<QQuickItem*>(QStringLiteral("preferencesDialog"));
      return dialog && dialog->parentItem() && dialog->isVisible();
    };
    if (std::getenv("ORV_BENCH_PREFS_AGAIN")) {
      // Opened and closed once first: the opening of a dialog already drawn.
      app::run_command(*w, app::cmd::kPrefs);
      if (!bench::wait_for([&] { return drawn; }, 60000)) return 7;
      app::save_preferences(*w, 0);
      bench::wait_for([] { return false; }, 500);
      drawn = false;
    }
    clock.start();
    app::run_command(*w, app::cmd::kPrefs);
    std::printf("call %.6f\n", double(clock.nsecsElapsed()) / 1e9);
  } else if (mode == "prompt") {
    ready = [&] { return item("textPrompt"); };
    clock.start();
    app::prompt_go_to_path(*w, 0, std::nullopt);
  } else if (mode == "rank") {
    // The candidates lower-cased once, as an opening does; then the ranking alone.
    std::vector<app::PaletteEntryText> entries;
    for (const app::PaletteCandidate& c : app::palette_candidates(*w))
      entries.push_back(app::palette_entry_text(c.title, c.extra));
    if (entries.size() < 2030) return 8;
    const char* texts[] = {"p", "pl", "pla", "plac", "place"};
    size_t found = 0;
    clock.start();
    for (int i = 0; i < 200; ++i) found += app::palette_matches(app::palette_query(texts[i % 5]), entries).size();
    std::printf("last %.9f\n", double(clock.nsecsElapsed()) / 1e9 / 200);
    return found > 0 ? 0 : 9;
  } else {
    app::open_palette(*w);
    if (!bench::wait_for([&] { return item("commandPalette"); }, 20000)) return 6;
    bench::wait_for([] { return false; }, 300);
    longest = 0;
    auto* rows = palette->rows();
    ready = [&] { return rows->rowCount() > 0; };
    clock.start();
    palette->set_query(QStringLiteral("p"));
    emit palette->query_changed(QStringLiteral("p"));
  }
  if (!bench::wait_for([&] { return drawn; }, 60000)) return 7;
  std::printf("last %.6f\n", double(clock.nsecsElapsed()) / 1e9);
  if (mode == "key") std::printf("frame %.6f\n", longest);
  std::fflush(stdout);
  w->view->close();
  w.reset();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return 0;
}
