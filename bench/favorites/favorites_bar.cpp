// Four real windows over a store of 500 favourites (40 on the bar, the rest
// in branches), one measurement a run, printed as "last <seconds>":
//   add     from Enter in "Add to Favorites" until the last window has drawn
//           a frame whose bar holds the new button;
//   dialog  from Ctrl+D until the dialog's first frame;
//   prompt  from "Go to path" until the text prompt's first frame.
//   orv_bench_favorites_bar <add|dialog|prompt> <folder (host path)>
#include <QQuickItem>
#include <QQuickView>
#include <string>
#include <vector>

#include "app/favorites/favorites.h"
#include "app/navigation/nav_menus.h"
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
  // 40 at the top (every fourth a branch), the rest spread over the branches.
  std::vector<std::string> branches;
  for (int i = 0; i < 40; ++i) {
    const bool branch = i % 4 == 0;
    auto id = store::store_add_favorite(s, std::nullopt, "Favourite " + std::to_string(i),
                                        branch ? std::nullopt : std::optional<std::string>(*folder));
    if (!id) return 3;
    if (branch) branches.push_back(*id);
  }
  for (int i = 40; i < 500; ++i)
    if (!store::store_add_favorite(s, branches[size_t(i) % branches.size()], "Inner " + std::to_string(i), *folder))
      return 3;
  std::vector<app::WindowRef> windows;
  for (int i = 0; i < 4; ++i) {
    auto opened = app::open_window(std::nullopt, *folder, std::nullopt, std::nullopt);
    if (!opened) return 4;
    windows.push_back(*opened);
  }
  app::WindowRef first = windows.front(), last = windows.back();
  if (!bench::wait_for([&] { return app::display_active_tab(*last, 0)->loaded; }, 120000)) return 5;
  bench::wait_for([] { return false; }, 500);  // settle
  bool drawn = false;
  std::function<bool()> ready;
  app::WindowRef watched = mode == "add" ? last : first;
  QObject::connect(watched->view.get(), &QQuickWindow::frameSwapped, [&] {
    if (ready && ready()) drawn = true;
  });
  auto bar_count = [&](app::WindowState& w) {
    auto* rows = w.face->favorites_rows();
    return rows ? rows->rowCount() : 0;
  };
  auto item = [&](app::WindowState& w, const char* name) {
    return w.view->rootObject()->findChild<QQuickItem*>(QString::fromLatin1(name)) != nullptr;
  };
  QElapsedTimer clock;
  if (mode == "add") {
    app::open_add_favorite(*first, *folder);
    if (!bench::wait_for([&] { return item(*first, "addFavoriteDialog"); }, 20000)) return 6;
    emit first->face->favorite_add_event(QStringLiteral("Timed"));
    const int before = bar_count(*last);
    ready = [&] { return bar_count(*last) == before + 1; };
    clock.start();
    emit first->face->confirm_add_favorite();
  } else if (mode == "dialog") {
    ready = [&] { return item(*first, "addFavoriteDialog"); };
    clock.start();
    emit first->face->favorite_current_folder();
  } else {
    ready = [&] { return item(*first, "textPrompt"); };
    clock.start();
    app::prompt_go_to_path(*first, 0, std::nullopt);
  }
  if (!bench::wait_for([&] { return drawn; }, 60000)) return 7;
  std::printf("last %.6f\n", double(clock.nsecsElapsed()) / 1e9);
  std::fflush(stdout);
  for (auto& w : windows) w->view->close();
  windows.clear();
  first.reset();
  last.reset();
  watched.reset();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return 0;
}
