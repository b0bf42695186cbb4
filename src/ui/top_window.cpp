#include "ui/top_window.h"
#include <QEvent>
#include <QImageReader>
#include <QPixmap>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickView>
#include <QTimer>
#include <QWindow>
#include <future>
#include "ui/shared_globals.h"

namespace orv::ui {

namespace {

class MinimumSizeHolder : public QObject {
 public:
  explicit MinimumSizeHolder(QWindow* window) : QObject(window), m_window(window) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == m_window && event->type() == QEvent::Resize) {
      const QSize now = m_window->size();
      const QSize least = now.expandedTo(m_window->minimumSize());
      // Answered after the event, so the window never resizes inside its own resize.
      if (least != now) {
        QTimer::singleShot(0, this, [window = m_window, least] {
          if (window && window->size() != least && !(window->windowStates() & Qt::WindowMaximized))
            window->resize(window->size().expandedTo(window->minimumSize()));
        });
      }
    }
    return false;
  }

 private:
  QPointer<QWindow> m_window;
};

// A motion reaches the window from the pointer (the items' hover that the
// window sends again when something moves under a pointer at rest are no
// motion of the window's): its globals learn that the pointer has moved.
class PointerMoveWatch : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::MouseMove || !watched->isWindowType()) return false;
    auto* window = qobject_cast<QQuickWindow*>(watched);
    if (!window) return false;
    auto* view = qobject_cast<QQuickView*>(window);
    // A view's markup is its root object; a window made by the markup is one of its objects.
    SharedGlobals* globals = SharedGlobals::of_object(view ? static_cast<QObject*>(view->rootObject()) : window);
    if (!globals) globals = SharedGlobals::of_object(window->contentItem());
    if (!globals) return false;
    TooltipState* tips = globals->tooltip_state();
    if (!tips->pointer_moved()) tips->set_pointer_moved(true);
    return false;
  }
};

// Read as the PNG it is: a reader that may guess (as an icon made from the
// file name does) asks every picture format's plugin whether it reads PNG,
// loading each plugin with its libraries.
QImage read_program_icon() {
  QImageReader reader(QStringLiteral(":/orvanel/icons/orvanel.png"), "png");
  reader.setAutoDetectImageFormat(false);
  return reader.read();
}

// The picture read ahead for the first window (set and taken on the UI
// thread); the first reader also lists the picture formats' plugins, which
// then costs the UI thread nothing.
std::future<QImage> g_read_ahead;

// The icon once read, which every later window shows too (a window keeps
// the icon it was given: one picture for all of them).
QIcon& kept_icon() {
  static QIcon* icon = new QIcon;
  return *icon;
}

}  // namespace

void read_program_icon_ahead() {
  if (!g_read_ahead.valid() && kept_icon().isNull())
    g_read_ahead = std::async(std::launch::async, read_program_icon);
}

void drop_program_icon_ahead() {
  if (g_read_ahead.valid()) g_read_ahead.get();
}

QIcon program_icon() {
  QIcon& icon = kept_icon();
  if (g_read_ahead.valid())
    icon = QIcon(QPixmap::fromImage(g_read_ahead.get()));
  else if (icon.isNull())
    icon = QIcon(QPixmap::fromImage(read_program_icon()));
  return icon;
}

void hold_minimum_size(QWindow* window) {
  if (window) window->installEventFilter(new MinimumSizeHolder(window));
}

void watch_pointer_moves() {
  static bool watching = false;
  if (watching || !qApp) return;
  watching = true;
  qApp->installEventFilter(new PointerMoveWatch(qApp));
}

}  // namespace orv::ui
