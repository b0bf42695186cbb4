#include "ui/top_window.h"
#include <QEvent>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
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

constexpr QSize kIconSize(256, 256);

// The program's icon, which keeps no picture: a window hands its icon to the
// window system once, as it is made, and the window system keeps its own
// copy; the picture is read for that (the first time the one read ahead) and
// let go (0.25 MB) until the next window.
class ProgramIconEngine final : public QIconEngine {
 public:
  QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
    QImage picture = g_read_ahead.valid() ? g_read_ahead.get() : read_program_icon();
    // A smaller size asked for gets the picture scaled down; a larger one gets it as it is.
    if (!size.isEmpty() && (picture.width() > size.width() || picture.height() > size.height()))
      picture = picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return QPixmap::fromImage(std::move(picture));
  }
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
  }
  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
    return kIconSize.width() > size.width() || kIconSize.height() > size.height()
               ? kIconSize.scaled(size, Qt::KeepAspectRatio)
               : kIconSize;
  }
  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {kIconSize}; }
  QIconEngine* clone() const override { return new ProgramIconEngine; }
  QString key() const override { return QStringLiteral("orvanel-program"); }
};

// The one icon every window is given.
QIcon& kept_icon() {
  static QIcon* icon = new QIcon(new ProgramIconEngine);
  return *icon;
}

}  // namespace

void read_program_icon_ahead() {
  if (!g_read_ahead.valid())
    g_read_ahead = std::async(std::launch::async, read_program_icon);
}

void drop_program_icon_ahead() {
  if (g_read_ahead.valid()) g_read_ahead.get();
}

QIcon program_icon() { return kept_icon(); }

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
