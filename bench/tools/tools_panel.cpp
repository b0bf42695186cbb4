// The tool band's searches as the window runs them: the controller on the UI
// thread of an offscreen window that shows the band, its worker threads, and
// the panel drawn once the result is in.
//   orv_bench_tools_panel gen-find <folder> [entries]   a tree with 10% *.png
//   orv_bench_tools_panel sync <left> <right>           Compare until the rows show
//   orv_bench_tools_panel find <folder> <pattern>       Find until the last result is in
//   orv_bench_tools_panel dupes <folder>                Find duplicates until the sets show
// Each run prints its status line, with --list what it found (sync: action
// and path of each listed row; find: host paths; dupes: the sets, a blank
// line after each), and last "elapsed_s=" the seconds from the press to the
// frame that shows the result.
#include <fcntl.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMetaObject>
#include <QQuickView>
#include <QQuickWindow>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <thread>

#include "app/tools/tools.h"
#include "store/store.h"
#include "sys/paths.h"
#include "vfs/places.h"
#include "ui/shared_globals.h"
#include "ui/window_engine.h"

namespace fs = std::filesystem;
using namespace orv;

namespace {

// The window around the tools: one display on the folder searched.
class BenchHost : public app::ToolsHost {
 public:
  std::vector<std::string> folders;
  uint64_t window_key() const override { return 1; }
  size_t display_count() const override { return folders.size(); }
  size_t active_display() const override { return 0; }
  core::Location display_location(size_t d) const override { return vfs::location_of(folders.at(d)); }
  std::vector<core::Location> selection(size_t) const override { return {}; }
  void show_menu(std::vector<app::ToolMenuRow>, double, double) override {}
  void show_prompt(const app::ToolPrompt&, app::PromptAnswer) override {}
  void show_notice(int, const std::string&, const std::string&) override {}
  bool submit_job(jobs::JobSpec, std::function<void(const std::string&)>) override { return false; }
  void open_location(size_t, const std::string&, const std::string&) override {}
  void collection_changed(std::string_view, bool) override {}
  void show_collection(std::string_view) override {}
  std::vector<core::Location> collection_selection(std::string_view) const override { return {}; }
  bool select_in_collection(std::string_view, const std::set<std::string>&) override { return false; }
  void delete_collection_selection(std::string_view) override {}
  void refresh_toolbars() override {}
  void focus_list() override {}
  void refresh_display(size_t) override {}
  std::function<void(std::function<void()>)> poster() const override {
    return [](std::function<void()> work) {
      QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
    };
  }
  bool start_worker(std::function<void()> body) override {
    std::thread(std::move(body)).detach();
    return true;
  }
};

std::string windows(const std::string& host) {
  auto w = sys::to_windows(fs::absolute(host).string());
  if (!w) {
    std::fprintf(stderr, "no Windows path for %s\n", host.c_str());
    std::exit(2);
  }
  return *w;
}

int gen_find(const fs::path& root, size_t entries) {
  const size_t per_dir = 100;
  size_t made = 0;
  for (size_t d = 0; made < entries; ++d) {
    fs::path dir = root / ("d" + std::to_string(d / 50)) / ("s" + std::to_string(d));
    fs::create_directories(dir);
    made += 2;
    for (size_t f = 0; f < per_dir && made < entries; ++f, ++made) {
      fs::path p = dir / ("f" + std::to_string(f) + (f % 10 == 3 ? ".png" : ".dat"));
      int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      if (fd >= 0) ::close(fd);
    }
  }
  std::printf("made %zu entries\n", made);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  const bool list = std::erase(args, "--list") > 0;
  argc = static_cast<int>(args.size()) + 1;
  std::vector<char*> plain{argv[0]};
  for (auto& a : args) plain.push_back(a.data());
  argv = plain.data();
  const std::string cmd = argc > 1 ? argv[1] : "";
  if (cmd == "gen-find" && argc >= 3) return gen_find(argv[2], argc > 3 ? std::stoul(argv[3]) : 200000);
  if (!((cmd == "sync" && argc >= 4) || (cmd == "find" && argc >= 4) || (cmd == "dupes" && argc >= 3))) {
    std::fprintf(stderr, "usage: %s gen-find <folder> [entries] | sync <left> <right> | find <folder> <pattern> | "
                         "dupes <folder>\n", argv[0]);
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QT_QUICK_BACKEND", "software");
  QGuiApplication qt(argc, argv);
  ui::register_types();
  store::set_ui_store(*store::open_store_in_memory());
  QElapsedTimer clock;
  clock.start();

  auto engine = ui::new_window_engine();
  auto* globals = ui::SharedGlobals::of(engine.get());
  ui::ToolsState* tools = globals->tools_state();
  BenchHost host;
  host.folders = {windows(argv[2])};
  auto controller = std::make_shared<app::ToolsController>(host, tools, globals->archive_state());
  controller->wire();
  QQuickView view(engine.get(), nullptr);
  view.setResizeMode(QQuickView::SizeRootObjectToView);
  view.setSource(ui::component_url("tools/ToolPanelColumn.qml"));
  view.resize(1360, 360);
  view.show();
  // The window is up and drawn before the button is pressed.
  while (!view.isExposed()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  QCoreApplication::processEvents();

  bool result_in = false;
  std::function<bool()> done;
  // From the press of the button to the frame that shows the result.
  clock.restart();
  if (cmd == "sync") {
    host.folders.push_back(windows(argv[3]));
    controller->open_tool(1);
    tools->set_sync_delete_orphans(true);
    tools->set_sync_ignore_hour(false);
    controller->save_sync_options();
    controller->start_sync_compare();
    done = [&] { return tools->sync_stage() == 2; };
  } else if (cmd == "find") {
    controller->open_tool(0);
    tools->set_find_name(QString::fromUtf8(argv[3]));
    controller->start_find();
    done = [&] { return !tools->find_running(); };
  } else {
    controller->open_tool(2);
    controller->start_duplicate_search();
    done = [&] { return !tools->dupes_busy(); };
  }
  // The result is in; the next frame drawn shows it.
  qint64 elapsed_ns = 0;
  QObject::connect(&view, &QQuickWindow::frameSwapped, [&] {
    if (!result_in) return;
    elapsed_ns = clock.nsecsElapsed();
    QCoreApplication::quit();
  });
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (!result_in && done()) {
      result_in = true;
      view.update();
    }
  });
  poll.start(1);
  qt.exec();

  if (cmd == "sync") {
    std::printf("%s; %d rows shown\n", tools->sync_status().toUtf8().constData(), tools->sync_rows()->rowCount());
    if (list)
      for (size_t i : controller->sync().view) {
        const auto& row = controller->sync().rows[i];
        std::string path = row.path;
        std::replace(path.begin(), path.end(), '\\', '/');
        std::printf("%d\t%s\n", static_cast<int>(row.action), path.c_str());
      }
  } else if (cmd == "find") {
    auto record = app::results_record(store::kFindResults);
    std::printf("%s; %zu results\n", tools->find_status().toUtf8().constData(), record ? record->items.size() : 0);
    if (list && record)
      for (const auto& item : record->items) std::printf("%s\n", sys::to_host(item.path).value_or(item.path).c_str());
  } else {
    auto record = app::results_record(store::kDuplicates);
    std::printf("%s; %zu files in sets\n", tools->dupes_message().toUtf8().constData(),
                record ? record->items.size() : 0);
    if (list && record)
      for (size_t n = 0; n < record->items.size(); ++n) {
        std::printf("%s\n", sys::to_host(record->items[n].path).value_or(record->items[n].path).c_str());
        if (n + 1 == record->items.size() || record->items[n + 1].heading != record->items[n].heading)
          std::printf("\n");
      }
  }
  std::printf("elapsed_s=%.6f\n", static_cast<double>(elapsed_ns) / 1e9);
  std::fflush(stdout);
  // The lists and models go with the process.
  std::_Exit(0);
}
