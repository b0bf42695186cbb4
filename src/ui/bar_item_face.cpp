#include "ui/bar_item_face.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QQuickView>
#include <QQuickWindow>
#include <algorithm>
#include <array>
#include <utility>
#include "ui/accessible_item.h"
#include "ui/drawn_texts.h"
#include "ui/icon.h"
#include "ui/shared_globals.h"

namespace orv::ui {
namespace {

// The button's properties the face reads, in the order of Host below.
constexpr std::array<const char*, 8> kHostProperties = {"label",   "icon",    "menu_arrow", "compact",
                                                        "enabled", "checked", "width",      "height"};
enum Host { kBarLabel, kBarIcon, kBarArrow, kBarCompact, kBarEnabled, kBarChecked, kBarWidth, kBarHeight };
constexpr std::array<HostFace::ThemeSignal, 8> kBarLooks = {
    &Theme::text_fontChanged, &Theme::scaled_14Changed,        &Theme::textChanged,
    &Theme::text_disabledChanged, &Theme::selectionChanged, &Theme::selection_strongChanged,
    &Theme::fill_subtleChanged,   &Theme::fill_hoverChanged};

constexpr double kIconSize = 16, kArrowSize = 10, kSpacing = 8;
constexpr int kArrowKind = 6;

// The middle of a height as an anchor to it takes it: whole pixels from the
// top for an odd height.
double middle(double height) { return int(height) % 2 ? (height + 1) / 2 : height / 2; }

// The tips' state of the window the item is in (its view's, or its own
// window's), or none.
TooltipState* tooltip_state_of(QQuickItem* item) {
  QQuickWindow* window = item->window();
  if (!window) return nullptr;
  auto* view = qobject_cast<QQuickView*>(window);
  QObject* top = view && view->rootObject() ? static_cast<QObject*>(view->rootObject()) : window;
  SharedGlobals* globals = SharedGlobals::of_object(top);
  if (!globals) globals = SharedGlobals::of_object(window->contentItem());
  return globals ? globals->tooltip_state() : nullptr;
}

}  // namespace

void BarItemHost::set_label(const QString& label) {
  if (label == m_label) return;
  set_told(m_label, label, &BarItemHost::labelChanged);
  tell_access();
}

void BarItemHost::set_tooltip(const QString& tooltip) {
  if (tooltip == m_tooltip) return;
  m_tooltip = tooltip;
  emit tooltipChanged();
  tell_access();
  follow_tooltip();
}

void BarItemHost::set_bar(QObject* bar) {
  if (bar == m_bar) return;
  m_bar = bar;
  emit barChanged();
}

void BarItemHost::face_pointer(bool hovered, bool pressed) {
  m_hovered = hovered;
  m_pressed = pressed;
  follow_tooltip();
}

void BarItemHost::follow_tooltip() {
  // The window's pointer_moved is followed only while the pointer is on the button.
  TooltipState* tips = m_hovered ? tooltip_state_of(this) : nullptr;
  const bool moved = tips && tips->pointer_moved();
  if (tips && !m_moved_link)
    m_moved_link = connect(tips, &TooltipState::pointer_movedChanged, this, &BarItemHost::follow_tooltip);
  else if (!tips && m_moved_link)
    disconnect(std::exchange(m_moved_link, {}));
  const bool want = m_hovered && !m_pressed && !m_tooltip.isEmpty() && moved;
  if (want == m_want_tooltip) return;
  m_want_tooltip = want;
  emit want_tooltipChanged();
}

void BarItemHost::face_widths(double labelled, double bare, bool shown_changed) {
  const double full = m_label.isEmpty() ? bare : labelled;
  if (full != m_full || bare != m_bare) {
    m_full = full;
    m_bare = bare;
    emit widthsChanged();
  } else if (!shown_changed) {
    return;
  }
  // A button being made is measured as its bar takes it in.
  if (isComponentComplete()) tell_bar();
}

void BarItemHost::tell_bar() const {
  if (m_bar) QMetaObject::invokeMethod(m_bar, "measure");
}

void BarItemHost::set_checkable(bool checkable) {
  if (checkable == m_checkable) return;
  m_checkable = checkable;
  emit checkableChanged();
  tell_access();
}

void BarItemHost::set_checked(bool checked) {
  if (checked == m_checked) return;
  set_told(m_checked, checked, &BarItemHost::checkedChanged);
  tell_access();
}

void BarItemHost::componentComplete() {
  FaceHost::componentComplete();
  tell_access();
}

void BarItemHost::itemChange(ItemChange change, const ItemChangeData& value) {
  FaceHost::itemChange(change, value);
  if (change == ItemEnabledHasChanged || change == ItemVisibleHasChanged) tell_access();
}

void BarItemHost::tell_access() {
  if (!isComponentComplete()) return;
  const bool enabled = isEnabled(), shown = isVisible();
  setActiveFocusOnTab(enabled && shown);
  QObject* a = attached_of(this);
  if (!a) return;
  a->setProperty("ignored", !shown);
  a->setProperty("name", m_label.isEmpty() ? m_tooltip : m_label);
  a->setProperty("description", enabled ? QString() : QCoreApplication::translate("BarItem", "Not available now"));
  a->setProperty("checkable", m_checkable);
  a->setProperty("checked", m_checked);
}

BarItemFace::BarItemFace(QQuickItem* parent) : HostFace(kHostProperties, kBarLooks, parent, Keys::Take) {
  setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton);
  setAcceptHoverEvents(true);
}

void BarItemFace::read_host() {
  State s;
  s.label = host_value(kBarLabel).toString();
  s.icon = host_value(kBarIcon).toInt();
  s.arrow = host_value(kBarArrow).toBool();
  s.label_shown = !s.label.isEmpty() && !host_value(kBarCompact).toBool();
  // The label's and the icon's colour, and the background: lit when
  // pointed at, pressed or checked, none while dimmed.
  const bool enabled = host_value(kBarEnabled).toBool();
  if (const Theme* t = theme()) {
    s.color = enabled ? t->text() : t->text_disabled();
    s.fill = !enabled                      ? QColor(Qt::transparent)
             : host_value(kBarChecked).toBool() ? (m_hovered ? t->selection_strong() : t->selection())
             : m_pressed                   ? t->fill_subtle()
             : m_hovered                   ? t->fill_hover()
                                           : QColor(Qt::transparent);
  }
  s.width = host_value(kBarWidth).toDouble();
  s.height = host_value(kBarHeight).toDouble();
  s.family = looks().text_font;
  s.size = looks().scaled_14;
  if (s != m_state) {
    m_state = s;
    setSize(QSizeF(s.width, s.height));
    update();
    const double width = drawn_text_width(s.label, font());
    if (width != m_label_width) {
      m_label_width = width;
      emit label_widthChanged();
    }
  }
  // The button's own width: with its label as the host's labelled_width()
  // has it, or bare as its bare_width() (set here in place of a binding
  // in every button).
  const double labelled = std::max(64.0, 24 + 16 + 8 + m_label_width + (s.arrow ? 18 : 0));
  const double bare = s.arrow ? 44 : 32;
  QQuickItem* button = host();
  if (!button) return;
  const double shown = button->implicitWidth();
  button->setImplicitWidth(s.label_shown ? labelled : bare);
  // Its bar measures its items again as a width they take changes.
  if (auto* bar_item = qobject_cast<BarItemHost*>(button))
    bar_item->face_widths(labelled, bare, bar_item->implicitWidth() != shown);
}

QFont BarItemFace::font() const { return shared_font(m_state.family, m_state.size, QFont::Normal); }

QRectF BarItemFace::label_rect() const {
  if (!m_state.label_shown || m_state.label.isEmpty()) return {};
  // The row of the icon, the label and the arrow: 12 px in, in the middle of
  // the height, and each of them in the middle of the row, which is the middle
  // of the height.
  const QSizeF line = drawn_text_size(m_state.label, font());
  return {12 + kIconSize + kSpacing, middle(m_state.height) - middle(line.height()), line.width(), line.height()};
}

QSGNode* BarItemFace::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
  const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1;
  ControlDrawing d;
  d.color = m_state.color;
  const QColor fill = m_state.fill;
  const QRectF bounds(0, 0, m_state.width, m_state.height);
  // The row: the icon, then the label and the arrow after it, 8 px apart;
  // 12 px in with the label, 8 without.
  const QRectF label = label_rect();
  const double row_x = label.isEmpty() ? 8 : 12;
  const double row_middle = middle(m_state.height);
  d.glyph = line_glyph(m_state.icon, m_state.color, kIconSize, dpr);
  d.glyph_box = {row_x, row_middle - middle(kIconSize), kIconSize, kIconSize};
  if (!label.isEmpty()) {
    d.text = m_state.label;
    d.font = font();
    d.text_box = label;
  }
  if (m_state.arrow) {
    d.arrow = line_glyph(kArrowKind, m_state.color, kArrowSize, dpr);
    d.arrow_box = {label.isEmpty() ? row_x + kIconSize + kSpacing : label.right() + kSpacing,
                   row_middle - middle(kArrowSize), kArrowSize, kArrowSize};
  }
  return painted_node(*this, old, [d = std::move(d), fill, bounds](QPainter* p) {
    draw_face_fill(p, bounds, fill);
    d.draw(p);
  });
}

void BarItemFace::set_hovered(bool hovered) {
  if (hovered == m_hovered) return;
  m_hovered = hovered;
  emit hoveredChanged();
  read_host();
  if (auto* bar_item = qobject_cast<BarItemHost*>(host())) bar_item->face_pointer(m_hovered, m_pressed);
}

void BarItemFace::set_pressed(bool pressed) {
  if (pressed == m_pressed) return;
  m_pressed = pressed;
  emit pressedChanged();
  read_host();
  if (auto* bar_item = qobject_cast<BarItemHost*>(host())) bar_item->face_pointer(m_hovered, m_pressed);
}

void BarItemFace::hoverEnterEvent(QHoverEvent* event) { hoverMoveEvent(event); }

void BarItemFace::hoverMoveEvent(QHoverEvent* event) {
  set_hovered(contains(event->position()));
  event->accept();
}

void BarItemFace::hoverLeaveEvent(QHoverEvent* event) {
  set_hovered(false);
  event->accept();
}

void BarItemFace::mousePressEvent(QMouseEvent* event) {
  if (!(event->button() & acceptedMouseButtons())) {
    event->ignore();
    return;
  }
  event->accept();
  set_hovered(contains(event->position()));
  set_pressed(true);
  // The host's activate() may open a menu, which takes the pointer from the
  // button (an ungrab, which ends the press).
  if (event->button() == Qt::LeftButton && host()) QMetaObject::invokeMethod(host(), "activate");
}

void BarItemFace::mouseMoveEvent(QMouseEvent* event) {
  if (!m_pressed) {
    event->ignore();
    return;
  }
  event->accept();
  set_hovered(contains(event->position()));
}

void BarItemFace::mouseReleaseEvent(QMouseEvent* event) {
  if (!m_pressed) {
    event->ignore();
    return;
  }
  event->accept();
  set_hovered(contains(event->position()));
  // Still held by another button: the press goes on.
  if (event->buttons() & acceptedMouseButtons()) return;
  set_pressed(false);
  if (event->button() == Qt::RightButton && isEnabled() && host()) {
    const QPointF at = mapToScene(event->position());
    QMetaObject::invokeMethod(host(), "context_requested", Q_ARG(double, at.x()), Q_ARG(double, at.y()));
  }
}

void BarItemFace::mouseUngrabEvent() { set_pressed(false); }

void BarItemFace::itemChange(ItemChange change, const ItemChangeData& data) {
  HostFace::itemChange(change, data);
  // A hidden button has neither the pointer nor a press; a dimmed one has no
  // press but keeps the pointer, for its tip.
  if ((change == ItemVisibleHasChanged || change == ItemEnabledHasChanged) && !data.boolValue) set_pressed(false);
  if (change == ItemVisibleHasChanged && !data.boolValue) set_hovered(false);
}

}  // namespace orv::ui
