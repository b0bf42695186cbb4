// Right held down in the picture window over a folder of large pictures: the
// key repeats every 33 ms (a keyboard's auto-repeat) until the last picture,
// then is released. Prints the seconds from the release until the last
// picture is shown and drawn, the highest resident memory above the base
// (before the window opened) in MB, and how many pictures were shown.
//   orv_bench_picture_hold <folder (host path)>
#include <QDir>
#include <QQuickView>
#include <fstream>
#include <unistd.h>

#include "app/base/test_hooks.h"
#include "app/viewer/picture_window.h"
#include "sys/paths.h"
#include "ui/surfaces_gen.h"
#include "window_bench.h"

using namespace orv;

namespace {

double resident_mb() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication qt(argc, argv);
  ui::register_types();
  if (argc < 2) return 2;
  store::Store s = bench::open_bench_store();
  std::vector<std::string> paths;
  const QDir dir(QString::fromLocal8Bit(argv[1]));
  for (const QString& name : dir.entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name)) {
    auto p = sys::to_windows(dir.filePath(name).toStdString());
    if (!p) return 2;
    paths.push_back(*p);
  }
  if (paths.size() < 2) return 2;

  const double base = resident_mb();
  double peak = base;
  auto sample = [&] { peak = std::max(peak, resident_mb()); };
  app::PictureWindowSlot slot;
  slot.open(paths.front(), paths);
  app::PictureViewer* v = slot.viewer();
  if (!v) return 3;
  auto shown = [&] { return app::shown_generation(*v) == v->generation() && !v->face()->picture().isNull(); };
  if (!bench::wait_for([&] { sample(); return shown(); }, 30000)) return 4;

  const QString right(QChar(char16_t(0xF703)));
  for (size_t i = 1; i < paths.size(); ++i) {
    v->key(right, false, false);
    QElapsedTimer repeat;
    repeat.start();
    while (repeat.elapsed() < 33) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      sample();
    }
  }
  // Released on the last picture.
  int frames = 0;
  QObject::connect(v->view(), &QQuickWindow::frameSwapped, [&] { ++frames; });
  QElapsedTimer clock;
  clock.start();
  if (v->index() != paths.size() - 1) return 5;
  if (!bench::wait_for([&] { sample(); return shown(); }, 30000)) return 6;
  const int before = frames;
  if (!bench::wait_for([&] { sample(); return frames > before; }, 5000)) return 7;
  const double seconds = double(clock.nsecsElapsed()) / 1e9;
  sample();
  std::printf("%.6f\n%.1f\n%llu\n", seconds, peak - base, static_cast<unsigned long long>(app::delivered(*v)));
  std::fflush(stdout);
  v->close();
  return 0;
}
