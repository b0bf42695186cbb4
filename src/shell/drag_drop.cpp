#include "shell/drag_drop.h"

#include <QtCore/QMimeData>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QDrag>
#include <QtGui/QDropEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QWindow>

#include "shell/clipboard.h"

namespace orv::shell {
namespace {

constexpr const char* kTargetName = "orvanel-drop-target";

uint32_t effects_of(Qt::DropActions actions) {
  uint32_t e = 0;
  if (actions & Qt::CopyAction) e |= DROPEFFECT_COPY;
  if (actions & Qt::MoveAction) e |= DROPEFFECT_MOVE;
  if (actions & Qt::LinkAction) e |= DROPEFFECT_LINK;
  return e;
}

uint32_t key_state_of(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
  uint32_t k = 0;
  if (buttons & Qt::LeftButton) k |= MK_LBUTTON;
  if (buttons & Qt::RightButton) k |= MK_RBUTTON;
  if (buttons & Qt::MiddleButton) k |= MK_MBUTTON;
  if (mods & Qt::ShiftModifier) k |= MK_SHIFT;
  if (mods & Qt::ControlModifier) k |= MK_CONTROL;
  if (mods & Qt::AltModifier) k |= MK_ALT;
  return k;
}

// The one action to tell the source for an effect mask: the one it proposed
// when the mask has it, else copy, move, link in that order.
Qt::DropAction action_of(uint32_t effect, Qt::DropAction proposed) {
  if (effects_of(proposed) & effect) return proposed;
  if (effect & DROPEFFECT_COPY) return Qt::CopyAction;
  if (effect & DROPEFFECT_MOVE) return Qt::MoveAction;
  if (effect & DROPEFFECT_LINK) return Qt::LinkAction;
  return Qt::IgnoreAction;
}

// Filters the drag events of one window for its handler.
class DropTarget : public QObject {
 public:
  DropTarget(QWindow* window, std::shared_ptr<DropHandler> handler)
      : QObject(window), window_(window), handler_(std::move(handler)) {
    setObjectName(kTargetName);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched != window_) return false;
    switch (e->type()) {
      case QEvent::DragEnter: {
        auto* ev = static_cast<QDragEnterEvent*>(e);
        right_button_ = false;
        auto drop = read_file_drop(ev->mimeData());
        paths_ = drop ? std::move(drop->paths) : std::vector<std::string>{};
        refused_ = drop ? std::move(drop->refused) : std::vector<std::string>{};
        answer(ev);
        return true;
      }
      case QEvent::DragMove:
        answer(static_cast<QDragMoveEvent*>(e));
        return true;
      case QEvent::DragLeave:
        handler_->leave();
        paths_.clear();
        refused_.clear();
        return true;
      case QEvent::Drop:
        dropped(static_cast<QDropEvent*>(e));
        return true;
      case QEvent::Close:
        // The window closes: the target goes with it, once the close went
        // through (a close the window refused keeps its drops working).
        QTimer::singleShot(0, this, [this] {
          if (window_->handle() && window_->isVisible()) return;
          window_->removeEventFilter(this);
          deleteLater();
        });
        return false;
      default:
        return false;
    }
  }

 private:
  DropEvent event_of(QDropEvent* ev) const {
    QPoint p = ev->position().toPoint();
    return DropEvent{paths_, p.x(), p.y(), key_state_of(ev->buttons(), ev->modifiers()),
                     effects_of(ev->possibleActions()), refused_};
  }

  void answer(QDragMoveEvent* ev) {
    DropEvent event = event_of(ev);
    if (event.key_state & MK_RBUTTON) right_button_ = true;
    uint32_t effect = paths_.empty() && refused_.empty() ? 0 : event.allowed & handler_->over(event);
    last_effect_ = effect;
    if (effect) {
      ev->setDropAction(action_of(effect, ev->proposedAction()));
      ev->accept();
    } else {
      ev->setDropAction(Qt::IgnoreAction);
      ev->ignore();
    }
  }

  void dropped(QDropEvent* ev) {
    DropEvent event = event_of(ev);
    if (event.key_state & MK_RBUTTON) right_button_ = true;
    uint32_t effect = last_effect_;
    if (right_button_ || paths_.empty()) {
      // After a right-button drag the window offers its own menu; the source
      // is told nothing happened, so it deletes nothing after a move. So it
      // is when every item was refused.
      if (right_button_) event.key_state |= MK_RBUTTON;
      ev->setDropAction(Qt::IgnoreAction);
      ev->ignore();
    } else if (effect) {
      ev->setDropAction(action_of(effect, ev->proposedAction()));
      ev->accept();
    } else {
      ev->ignore();
    }
    right_button_ = false;
    if (effect)
      handler_->drop(event, effect);
    else
      handler_->leave();
    paths_.clear();
    refused_.clear();
  }

  QWindow* window_;
  std::shared_ptr<DropHandler> handler_;
  std::vector<std::string> paths_;
  std::vector<std::string> refused_;
  uint32_t last_effect_ = 0;
  bool right_button_ = false;
};

// Put in place once the drag runs, so that it sees the keys before the drag's
// own filter, which keeps them all: Alt+F4 ends the drag and closes the window
// it went to, as the desktop would.
class CloseKeyDuringDrag : public QObject {
 public:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::KeyPress || !o->isWindowType()) return false;
    const auto* key = static_cast<QKeyEvent*>(e);
    if (key->key() != Qt::Key_F4 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier) return false;
    QPointer<QWindow> target = static_cast<QWindow*>(o);
    QDrag::cancel();
    if (target) target->close();
    return true;
  }
};

}  // namespace

sys::Status register_drop_target(WindowHandle window, std::shared_ptr<DropHandler> handler) {
  if (!window || !handler) return sys::fail(sys::ERROR_INVALID_PARAMETER, "drop target");
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    return sys::fail(sys::ERROR_NOT_SUPPORTED, "drop target");
  for (QObject* old : window->findChildren<QObject*>(kTargetName, Qt::FindDirectChildrenOnly)) {
    window->removeEventFilter(old);
    delete old;
  }
  auto* target = new DropTarget(window, std::move(handler));
  window->installEventFilter(target);
  return {};
}

sys::Result<uint32_t> drag_out_files(WindowHandle window, const std::vector<std::string>& paths) {
  if (!window) return sys::fail(sys::ERROR_INVALID_PARAMETER, "drag");
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return sys::fail(sys::ERROR_NOT_SUPPORTED, "drag");
  // Programs that take text get the paths as this machine writes them.
  auto data = file_list_data(paths, std::nullopt, true);
  if (!data) return std::unexpected(data.error());
  auto* drag = new QDrag(window);
  drag->setMimeData(*data);
  // The drag's own loop takes every key; Alt+F4 still closes the window it is pressed in.
  CloseKeyDuringDrag close_key;
  QMetaObject::invokeMethod(&close_key, [&close_key] { qApp->installEventFilter(&close_key); }, Qt::QueuedConnection);
  Qt::DropAction chosen = drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::CopyAction);
  return effects_of(chosen);
}

}  // namespace orv::shell
