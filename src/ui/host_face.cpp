#include "ui/host_face.h"

#include <QHash>
#include <QKeyEvent>
#include <QMetaProperty>
#include <QPainter>
#include <QQuickView>
#include <QQuickWindow>
#include <algorithm>
#include <utility>
#include <vector>
#include "ui/drawn_texts.h"
#include "ui/keys.h"
#include "ui/shared_globals.h"

namespace orv::ui {

// The faces of one kind that follow a theme's looks, told of their changes by
// one connection a look for all of them instead of one a face.
class FaceFollowers : public QObject {
 public:
  using Looks = std::span<const HostFace::ThemeSignal>;
  static void join(Theme* theme, Looks looks, HostFace* face) {
    if (!theme) return;
    FaceFollowers*& followers = all()[{theme, looks.data()}];
    if (!followers) followers = new FaceFollowers(theme, looks);
    followers->m_faces.push_back(face);
  }
  static void leave(Theme* theme, Looks looks, HostFace* face) {
    if (!theme) return;
    const auto found = all().constFind({theme, looks.data()});
    if (found == all().cend()) return;
    auto& list = (*found)->m_faces;
    const auto at = std::find(list.begin(), list.end(), face);
    if (at == list.end()) return;
    // Faces that go while the others are told leave a gap, closed after.
    if ((*found)->m_telling > 0)
      *at = nullptr;
    else
      list.erase(at);
  }
  ~FaceFollowers() override { all().remove({m_theme, m_looks}); }

 private:
  using Key = std::pair<const Theme*, const void*>;
  // Never freed: a theme may outlive the statics at exit.
  static QHash<Key, FaceFollowers*>& all() {
    static auto* followers = new QHash<Key, FaceFollowers*>;
    return *followers;
  }
  FaceFollowers(Theme* theme, Looks looks) : QObject(theme), m_theme(theme), m_looks(looks.data()) {
    for (HostFace::ThemeSignal changed : looks) connect(theme, changed, this, &FaceFollowers::tell);
  }
  // Tells the faces there now; those that come meanwhile read the theme as they come.
  void tell() {
    ++m_telling;
    for (size_t i = 0, n = m_faces.size(); i < n; ++i)
      if (HostFace* face = m_faces[i]) face->theme_changed();
    if (--m_telling == 0) std::erase(m_faces, nullptr);
  }

  const Theme* m_theme;
  const void* m_looks;
  std::vector<HostFace*> m_faces;
  int m_telling = 0;
};

namespace {

// The globals of the window an item is in, found from the window's root
// object (or from its outermost parent while it is in none), made in the
// window's context, whose public form is there already: asking for the
// item's own context would make one for every component's context on the
// way. As of the item's own context where that finds none.
SharedGlobals* globals_of(QQuickItem* item) {
  QObject* top = item;
  if (QQuickWindow* window = item->window()) {
    auto* view = qobject_cast<QQuickView*>(window);
    top = view && view->rootObject() ? static_cast<QObject*>(view->rootObject()) : window;
  } else {
    for (QObject* up = item; up;) {
      top = up;
      auto* as_item = qobject_cast<QQuickItem*>(up);
      QQuickItem* parent_item = as_item ? as_item->parentItem() : nullptr;
      up = parent_item ? static_cast<QObject*>(parent_item) : up->parent();
    }
  }
  if (SharedGlobals* globals = top != item ? SharedGlobals::of_object(top) : nullptr) return globals;
  return SharedGlobals::of_object(item);
}

}  // namespace

void draw_face_fill(QPainter* painter, const QRectF& box, const QColor& colour, const QColor& border) {
  const bool bordered = border.isValid() && border.alpha() > 0;
  if (!bordered && (!colour.isValid() || colour.alpha() == 0)) return;
  constexpr double kRadius = 4;
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, true);
  if (bordered) {
    painter->setPen(QPen(border, 1));
    painter->setBrush(colour.isValid() ? colour : QColor(Qt::transparent));
    painter->drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), kRadius - 0.5, kRadius - 0.5);
  } else {
    painter->setPen(Qt::NoPen);
    painter->setBrush(colour);
    painter->drawRoundedRect(box, kRadius, kRadius);
  }
  painter->restore();
}

void ControlDrawing::draw(QPainter* painter) const {
  if (!glyph.isNull()) painter->drawImage(glyph_box, glyph);
  if (!arrow.isNull()) painter->drawImage(arrow_box, arrow);
  if (text.isEmpty()) return;
  TextPainter texts(painter);
  texts.set_look(font, color);
  texts.put(text, Qt::ElideNone, text_box.width() + 1, text_box.x(), text_box.height(), false, text_box.y());
}

HostFace::HostFace(std::span<const char* const> names, std::span<const ThemeSignal> looks, QQuickItem* parent,
                   Keys keys)
    : QQuickItem(parent), m_names(names), m_looks(looks), m_keys(keys) {
  setFlag(ItemHasContents);
}

HostFace::~HostFace() {
  FaceFollowers::leave(m_theme, m_looks, this);
  if (auto* told = dynamic_cast<FaceTeller*>(m_host.data()); told && told->m_face == this) told->m_face = nullptr;
}

void FaceTeller::tell_face() {
  if (m_face) m_face->read_host();
}

void FaceHost::geometryChange(const QRectF& now, const QRectF& before) {
  ControlBase::geometryChange(now, before);
  if (now.size() != before.size()) tell_face();
}

void FaceHost::itemChange(ItemChange change, const ItemChangeData& value) {
  ControlBase::itemChange(change, value);
  if (change == ItemEnabledHasChanged) tell_face();
}

const std::vector<int>& HostFace::indices() const {
  // Every face of a kind has hosts of one class: the names' indices are
  // looked up once for each pair (never freed, as the classes live on).
  static auto* known = new QHash<std::pair<const QMetaObject*, const void*>, std::vector<int>>;
  const QMetaObject* type = m_host->metaObject();
  const std::pair key(type, static_cast<const void*>(m_names.data()));
  if (auto found = known->constFind(key); found != known->cend()) return *found;
  std::vector<int> made;
  for (const char* name : m_names) made.push_back(type->indexOfProperty(name));
  return *known->insert(key, std::move(made));
}

void HostFace::set_host(QQuickItem* host) {
  if (host == m_host) return;
  if (m_host) {
    follow_host(m_host, false);
    if (m_keys == Keys::Take) m_host->removeEventFilter(this);
  }
  m_host = host;
  if (host) {
    if (m_keys == Keys::Take) host->installEventFilter(this);
    follow_host(host, true);
  }
  emit hostChanged();
  read_host();
}

void HostFace::follow_host(QQuickItem* host, bool follow) {
  if (auto* told = dynamic_cast<FaceTeller*>(host)) {
    if (follow)
      told->m_face = this;
    else if (told->m_face == this)
      told->m_face = nullptr;
    return;
  }
  if (!follow) {
    disconnect(host, nullptr, this, nullptr);
    return;
  }
  static const QMetaMethod again = staticMetaObject.method(staticMetaObject.indexOfSlot("host_changed()"));
  const QMetaObject* type = host->metaObject();
  for (int index : indices())
    if (index >= 0 && type->property(index).hasNotifySignal())
      connect(host, type->property(index).notifySignal(), this, again);
}

QVariant HostFace::host_value(int index) const {
  if (!m_host) return {};
  const int at = indices()[size_t(index)];
  return at >= 0 ? m_host->metaObject()->property(at).read(m_host) : QVariant();
}

void HostFace::componentComplete() {
  QQuickItem::componentComplete();
  follow_theme();
}

void HostFace::follow_theme() {
  SharedGlobals* globals = globals_of(this);
  Theme* theme = globals ? globals->theme() : nullptr;
  if (theme != m_theme) {
    FaceFollowers::leave(m_theme, m_looks, this);
    m_theme = theme;
    FaceFollowers::join(theme, m_looks, this);
  }
  read_looks();
  read_host();
}

void HostFace::theme_changed() {
  read_looks();
  read_host();
}

void HostFace::read_looks() {
  if (!m_theme) return;
  m_looks_now = {m_theme->text_font(), m_theme->scaled_14(), m_theme->scaled_12(), m_theme->text(),
                 m_theme->text_secondary()};
}

void HostFace::itemChange(ItemChange change, const ItemChangeData& data) {
  QQuickItem::itemChange(change, data);
  // Glyphs' pictures are drawn for the screen's density.
  if (change == ItemDevicePixelRatioHasChanged) update();
}

bool HostFace::eventFilter(QObject* watched, QEvent* event) {
  if (m_keys == Keys::Leave || watched != m_host || event->type() != QEvent::KeyPress)
    return QQuickItem::eventFilter(watched, event);
  return take_button_key(m_host, static_cast<QKeyEvent*>(event));
}

bool take_button_key(QQuickItem* host, QKeyEvent* key) {
  const Qt::KeyboardModifiers m = key->modifiers();
  const QString text = key_text(key->key(), key->text(), m);
  if (text == QLatin1String(" ") || text == QLatin1String("\n")) {
    MenuAskedByKey by_key(true);
    QMetaObject::invokeMethod(host, "activate");
  } else if (is_menu_key(text, m & Qt::ControlModifier, m & Qt::ShiftModifier, m & Qt::AltModifier) &&
             host->isEnabled()) {
    const QPointF at = host->mapToScene(QPointF(0, host->height()));
    MenuAskedByKey by_key(true);
    QMetaObject::invokeMethod(host, "context_requested", Q_ARG(double, at.x()), Q_ARG(double, at.y()));
  } else {
    return false;
  }
  key->accept();
  return true;
}

}  // namespace orv::ui
