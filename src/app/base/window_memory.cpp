#include "app/base/window_memory.h"

#include <QGuiApplication>
#include <QJSEngine>
#include <QPointer>
#include <QScreen>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/base/ui_thread.h"
#include "sys/desktop_host.h"
#include "sys/environment.h"

namespace orv::app {
namespace {

// The system maps every block from 128 KiB by itself and refuses a limit over
// half its largest heap (32 MiB with 64-bit pointers).
constexpr size_t kSystemThreshold = size_t(128) << 10;
constexpr size_t kLargestThreshold = size_t(32) << 20;
// Room for a row's alignment and the block's header over the picture itself.
constexpr size_t kSlack = size_t(64) << 10;

// The windows, drawn in software without shared memory, have their pictures in the heap.
bool g_pictures_in_heap = false;

// The largest screen in device pixels; 0 x 0 without one.
QSize largest_screen() {
  QSize largest(0, 0);
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QSize size = screen->size() * screen->devicePixelRatio();
    if (int64_t(size.width()) * size.height() > int64_t(largest.width()) * largest.height()) largest = size;
  }
  return largest;
}

}  // namespace

HeapLimits heap_limits_for_screen(int64_t width, int64_t height) {
  if (width <= 0 || height <= 0) return {};
  const size_t picture = size_t(width) * size_t(height) * 4 + kSlack;
  if (picture <= kSystemThreshold || picture > kLargestThreshold) return {};
  return HeapLimits{.apply = true, .mmap_threshold = picture, .trim_threshold = 2 * picture};
}

bool environment_sets_heap_arenas(const char* arena_max, const char* tunables) {
  if (arena_max && *arena_max) return true;
  if (!tunables) return false;
  // Tunables are name=value pairs separated by colons.
  const std::string_view wanted = "glibc.malloc.arena_max=";
  for (std::string_view rest = tunables; !rest.empty();) {
    const size_t end = rest.find(':');
    if (rest.substr(0, end).starts_with(wanted)) return true;
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return false;
}

void limit_heap_arenas() {
  const std::optional<std::string> arena_max = sys::env_value("MALLOC_ARENA_MAX");
  const std::optional<std::string> tunables = sys::env_value("GLIBC_TUNABLES");
  if (environment_sets_heap_arenas(arena_max ? arena_max->c_str() : nullptr, tunables ? tunables->c_str() : nullptr))
    return;
  mallopt(M_ARENA_MAX, kHeapArenas);
}

void interpret_toolkit_patterns() {
  if (sys::env_nonempty("QT_ENABLE_REGEXP_JIT")) return;
  sys::set_env("QT_ENABLE_REGEXP_JIT", "0");
}

void keep_window_pictures_in_heap() {
  const QSize screen = largest_screen();
  const HeapLimits limits =
      g_pictures_in_heap ? heap_limits_for_screen(screen.width(), screen.height()) : HeapLimits{};
  if (!limits.apply) {
    // The system's own limit, held where it is: left to itself, the system
    // raises it to the size of each large block freed, and the heap then
    // holds the listings' and rows' arrays too, whose freed places the
    // small blocks made meanwhile fill and keep resident.
    mallopt(M_MMAP_THRESHOLD, int(kSystemThreshold));
    return;
  }
  // Both: with the map limit alone the heap's top would still be given back
  // from the system's 128 KiB.
  mallopt(M_TRIM_THRESHOLD, int(limits.trim_threshold));
  mallopt(M_MMAP_THRESHOLD, int(limits.mmap_threshold));
}

void prepare_for_software_drawing() {
  // Shared with the X server, a picture is neither in the heap nor sent.
  if (QGuiApplication::platformName() != QLatin1String("xcb") || !sys::env_is_set("QT_XCB_NO_MITSHM")) return;
  g_pictures_in_heap = true;
  // The server's heap has the same limits as ours: a block it may keep is one
  // that this program would keep too. A few rows more than the screen, so that
  // the block is larger than any window's whole picture with its request. Once
  // in the server's life: made again, the pixmap would come from the server's
  // heap, which clears it, costing more than it saves. On a worker: the start
  // doesn't wait for the answer, which comes long before the first frame.
  const QSize screen = largest_screen();
  if (!heap_limits_for_screen(screen.width(), screen.height()).apply) return;
  auto ready = [w = screen.width(), h = screen.height() + 16] {
    (void)sys::x11_make_and_free_pixmap_once("_ORVANEL_PICTURE_HEAP", w, h);
  };
  if (!start_worker(ready)) ready();
}

void keep_heap_room(size_t bytes, bool here) {
  // Taken here, so that it comes from this thread's heap; a worker's writes
  // can't be dropped as unused, and any thread may give it back.
  auto* room = static_cast<char*>(std::malloc(bytes));
  if (!room) return;
  auto touch = [room, bytes] {
    for (size_t at = 0; at < bytes; at += 4096) static_cast<volatile char*>(room)[at] = 0;
    std::free(room);
  };
  if (here || !start_worker(touch)) touch();
}

void keep_room_for_a_picture() {
  if (!g_pictures_in_heap) return;
  const QSize screen = largest_screen();
  const HeapLimits limits = heap_limits_for_screen(screen.width(), screen.height());
  // Below the limit from which blocks are mapped on their own.
  if (limits.apply) keep_heap_room(limits.mmap_threshold - kSlack);
}

namespace {

// The moment of the user's last key, click, wheel turn or pointer motion in
// any window (the monotonic clock's milliseconds).
class InputClock : public QObject {
 public:
  using QObject::QObject;
  qint64 last_ms = 0;
  QElapsedTimer clock;
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::MouseButtonPress:
      case QEvent::MouseMove:
      case QEvent::Wheel:
        last_ms = clock.elapsed();
        break;
      default:
        break;
    }
    return false;
  }
};

// The engines whose script heaps each trim collects first.
std::vector<QPointer<QJSEngine>>& collected_engines() {
  static std::vector<QPointer<QJSEngine>> engines;
  return engines;
}

}  // namespace

void collect_scripts_at_trims(QJSEngine* engine) {
  auto& engines = collected_engines();
  std::erase_if(engines, [](const QPointer<QJSEngine>& e) { return e.isNull(); });
  if (engine && std::find(engines.begin(), engines.end(), engine) == engines.end()) engines.emplace_back(engine);
}

void trim_heap_when_quiet() {
  static QTimer* timer = nullptr;
  static InputClock* input = nullptr;
  if (!timer) {
    if (!qApp) return;
    input = new InputClock(qApp);
    input->clock.start();
    qApp->installEventFilter(input);
    timer = new QTimer(qApp);
    timer->setSingleShot(true);
    timer->setInterval(kTrimAfterMs);
    QObject::connect(timer, &QTimer::timeout, [] {
      // A trim of a large heap holds it for up to a tenth of a second: not
      // while the user is at work in a window, unless that has put it off
      // for kTrimPutOffMs already.
      static int put_off = 0;
      if (input->clock.elapsed() - input->last_ms < kTrimInputQuietMs &&
          ++put_off < kTrimPutOffMs / kTrimAfterMs) {
        timer->start();
        return;
      }
      put_off = 0;
      bool collected = false;
      for (const QPointer<QJSEngine>& engine : collected_engines())
        if (engine) {
          engine->collectGarbage();
          collected = true;
        }
      const QSize screen = largest_screen();
      const HeapLimits limits = heap_limits_for_screen(screen.width(), screen.height());
      // Room for a picture at the main heap's top only where the pictures are in the heap.
      const size_t pad = g_pictures_in_heap && limits.apply ? limits.mmap_threshold : 0;
      auto trim = [pad] {
        auto run = [pad] { malloc_trim(pad); };
        if (!start_worker(run)) run();
      };
      // The objects a collection let go are deleted once the loop comes back: the trim after them.
      if (collected)
        QMetaObject::invokeMethod(qApp, trim, Qt::QueuedConnection);
      else
        trim();
    });
  }
  if (!timer->isActive()) timer->start();
}

}  // namespace orv::app
