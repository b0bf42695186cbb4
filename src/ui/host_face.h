// The base of an item that draws what the item it belongs to (its host)
// shows, in place of an item each: it reads the host's properties by name
// through one connection each, instead of a binding each, and follows the
// window's theme.
#pragma once
#include <QColor>
#include <QFont>
#include <QImage>
#include <QKeyEvent>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <span>
#include "ui/control_base.h"
#include "ui/surfaces_gen.h"

namespace orv::ui {

// What a control's face draws: a line glyph, a text in the box of its line
// and a drop-down arrow, each in its place in the face (none where empty).
struct ControlDrawing {
  QImage glyph, arrow;
  QRectF glyph_box, arrow_box;
  QString text;
  QFont font;
  QRectF text_box;
  QColor color;
  void draw(QPainter* painter) const;
};

// A face's background: `box` filled in `colour` with corners rounded by
// 4 px, with a line of 1 px in `border` just inside its edge where given;
// nothing where both are transparent.
void draw_face_fill(QPainter* painter, const QRectF& box, const QColor& colour, const QColor& border = {});

// A key pressed on a button, the host of a face (which watches the host's
// keys): Space and Return press it (its activate()), Shift+F10 and the Menu
// key ask for its menu below it (its context_requested(x, y)) while it is
// enabled; either opens a menu as one asked for by key. Whether it took the key.
bool take_button_key(QQuickItem* host, QKeyEvent* key);

class FaceFollowers;
class HostFace;

// A host that tells its face (a HostFace) of each change of what the face
// reads itself (tell_face), with no connection of the face to each of its
// signals: the face finds it as it takes its host.
class FaceTeller {
 public:
  virtual ~FaceTeller() = default;

 protected:
  void tell_face();

 private:
  friend class HostFace;
  HostFace* m_face = nullptr;
};

// A control whose face reads its properties: it tells the face of each change
// of them and of its size and enabled flag. Its subclasses tell of their own
// properties' changes (set_told).
class FaceHost : public ControlBase, public FaceTeller {
  Q_OBJECT
  QML_ANONYMOUS
 public:
  using ControlBase::ControlBase;

 protected:
  // Sets a property the face reads, and tells the face where it changed.
  template <typename T, typename Host>
  void set_told(T& field, const T& value, void (Host::*changed)()) {
    if (field == value) return;
    field = value;
    emit(static_cast<Host*>(this)->*changed)();
    tell_face();
  }
  void geometryChange(const QRectF& now, const QRectF& before) override;
  void itemChange(ItemChange change, const ItemChangeData& value) override;
};

class HostFace : public QQuickItem {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(QQuickItem* host READ host WRITE set_host NOTIFY hostChanged)
 public:
  using ThemeSignal = void (Theme::*)();
  ~HostFace() override;
  QQuickItem* host() const { return m_host; }
  void set_host(QQuickItem* host);

 signals:
  void hostChanged();

 protected:
  // Whether the face takes its host's keys (take_button_key), on whichever host it has.
  enum class Keys : bool { Leave, Take };
  // `names`: the host's properties the face reads, in host_value's order;
  // `looks`: the theme's changes that change what it draws.
  HostFace(std::span<const char* const> names, std::span<const ThemeSignal> looks, QQuickItem* parent,
           Keys keys = Keys::Leave);
  // The host's property at `index` in the names; none without a host or that property.
  QVariant host_value(int index) const;
  // The theme's looks the faces draw with, as of the last change of them the
  // face followed: a host's change in the middle of the theme's (its size, as
  // its text grows) reads them as they were, as a binding to them would, so
  // that the face's sizes don't change again inside the bindings that read
  // them (a binding loop).
  struct Looks {
    QString text_font;
    double scaled_14 = 14, scaled_12 = 12;
    QColor text, text_secondary;
  };
  const Looks& looks() const { return m_looks_now; }
  // The window's theme, known from the face's completion (before its first read_host there).
  Theme* theme() const { return m_theme; }
  // The host or the theme changed: what the face draws is read again.
  virtual void read_host() = 0;
  // Starts or stops following the host's changes (read_host on each): told
  // by a FaceTeller, else through one connection for each of the names' notify signals.
  void follow_host(QQuickItem* host, bool follow);
  void componentComplete() override;
  void itemChange(ItemChange change, const ItemChangeData& data) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class FaceFollowers;
  friend class FaceTeller;
  Q_SLOT void host_changed() { read_host(); }
  void theme_changed();
  void follow_theme();
  void read_looks();
  // The indices of the names in the host's class, looked up once for each class.
  const std::vector<int>& indices() const;

  std::span<const char* const> m_names;
  std::span<const ThemeSignal> m_looks;
  QPointer<QQuickItem> m_host;
  QPointer<Theme> m_theme;
  Looks m_looks_now;
  Keys m_keys;
};

}  // namespace orv::ui
