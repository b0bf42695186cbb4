#include "ui/top_window.h"
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>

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

}  // namespace

QIcon program_icon() { return QIcon(QStringLiteral(":/orvanel/icons/orvanel.png")); }

void hold_minimum_size(QWindow* window) {
  if (window) window->installEventFilter(new MinimumSizeHolder(window));
}

}  // namespace orv::ui
