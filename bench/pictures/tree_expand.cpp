// Expanding a folder of many subfolders in the folder tree of a real window:
// the seconds from the click on its expander until its rows are in the
// tree's model and the window has drawn a frame with them.
//   orv_bench_tree_expand <parent folder (host path)> <name of the big folder>
#include <QQuickView>

#include "app/tree/tree.h"
#include "sys/paths.h"
#include "ui/record_model.h"
#include "ui/records_gen.h"
#include "ui/surfaces_gen.h"
#include "window_bench.h"

using namespace orv;

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication qt(argc, argv);
  ui::register_types();
  if (argc < 3) return 2;
  store::Store s = bench::open_bench_store();
  auto parent = sys::to_windows(argv[1]);
  if (!parent) return 2;
  const std::string big = *parent + "\\" + argv[2];
  auto opened = app::open_window(std::nullopt, *parent, std::nullopt, std::nullopt);
  if (!opened) return 3;
  app::WindowRef w = *opened;
  auto row_of = [&](const std::string& path) -> std::optional<size_t> {
    const app::FolderTree& t = app::tree_of_display(*w, 0).tree;
    for (size_t i = 0; i < t.nodes.size(); ++i)
      if (t.nodes[i].path == path) return i;
    return std::nullopt;
  };
  // The parent's row, listed, with the big folder's row below it.
  if (!bench::wait_for([&] { return app::tree_of_display(*w, 0).tree.selected.has_value(); }, 60000)) return 4;
  if (auto here = row_of(*parent); here && !app::tree_of_display(*w, 0).tree.nodes[*here].expanded)
    w->face->tree_expander_clicked(0, int(*here));
  if (!bench::wait_for([&] { return row_of(big).has_value(); }, 60000)) return 5;
  bench::wait_for([] { return false; }, 300);  // settle

  auto* model = static_cast<ui::RecordListModel<ui::TreeRow>*>(w->face->tree_area_model());
  const int before = model->rowCount();
  bool drawn = false;
  QObject::connect(w->view.get(), &QQuickWindow::frameSwapped, [&] { drawn = model->rowCount() > before; });
  QElapsedTimer clock;
  clock.start();
  w->face->tree_expander_clicked(0, int(*row_of(big)));
  if (!bench::wait_for([&] { return drawn; }, 60000)) return 6;
  const double seconds = double(clock.nsecsElapsed()) / 1e9;
  std::printf("%.6f\n%d\n", seconds, model->rowCount() - before);
  // The figures first; then the window goes while the application still lives.
  std::fflush(stdout);
  w->view->close();
  w.reset();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return 0;
}
