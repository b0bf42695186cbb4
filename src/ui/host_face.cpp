#include "ui/host_face.h"

#include <QHash>
#include <QKeyEvent>
#include <QMetaProperty>
#include <QPainter>
#include <utility>
#include <vector>
#include "ui/drawn_texts.h"
#include "ui/keys.h"
#include "ui/shared_globals.h"

namespace orv::ui {

void draw_face_fill(QPainter* painter, const QRectF& box, const QColor& colour) {
  if (!colour.isValid() || colour.alpha() == 0) return;
  constexpr double kRadius = 4;
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, true);
  painter->setPen(Qt::NoPen);
  painter->setBrush(colour);
  painter->drawRoundedRect(box, kRadius, kRadius);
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

HostFace::HostFace(std::span<const char* const> names, std::span<const ThemeSignal> looks, QQuickItem* parent)
    : QQuickItem(parent), m_names(names), m_looks(looks) {
  setFlag(ItemHasContents);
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
  if (m_host) disconnect(m_host, nullptr, this, nullptr);
  m_host = host;
  if (host) {
    static const QMetaMethod again = staticMetaObject.method(staticMetaObject.indexOfSlot("host_changed()"));
    const QMetaObject* type = host->metaObject();
    for (int index : indices())
      if (index >= 0 && type->property(index).hasNotifySignal())
        connect(host, type->property(index).notifySignal(), this, again);
  }
  emit hostChanged();
  read_host();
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
  SharedGlobals* globals = SharedGlobals::of_object(this);
  Theme* theme = globals ? globals->theme() : nullptr;
  if (theme != m_theme) {
    if (m_theme) disconnect(m_theme, nullptr, this, nullptr);
    m_theme = theme;
    if (theme)
      for (ThemeSignal changed : m_looks) connect(theme, changed, this, &HostFace::theme_changed);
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
