#include "ui/button_face.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QQuickWindow>
#include <array>
#include <utility>
#include "ui/accessible_item.h"
#include "ui/color_fade.h"
#include "ui/drawn_texts.h"
#include "ui/theme.h"
#include "ui/enums.h"
#include "ui/icon.h"
#include "ui/keys.h"

namespace orv::ui {
namespace {

// The button's properties the face reads, in the order of ButtonHost below.
constexpr std::array<const char*, 12> kButtonProperties = {
    "show_icon", "busy", "icon", "text", "compact", "style", "drop_down", "height", "enabled", "hovered",
    "pressed",   "checked"};
enum ButtonRead {
  kShowIcon, kBusy, kGlyph, kText, kCompact, kStyle, kDropDown, kButtonHeight, kEnabled, kHovered, kPressed, kChecked
};
constexpr std::array<HostFace::ThemeSignal, 20> kButtonLooks = {
    &Theme::text_fontChanged,      &Theme::scaled_14Changed,       &Theme::scaled_12Changed,
    &Theme::textChanged,           &Theme::text_disabledChanged,   &Theme::text_on_accentChanged,
    &Theme::surface_raisedChanged, &Theme::accentChanged,          &Theme::accent_hoverChanged,
    &Theme::accent_pressedChanged, &Theme::selectionChanged,       &Theme::selection_strongChanged,
    &Theme::fill_subtleChanged,    &Theme::fill_hoverChanged,      &Theme::errorChanged,
    &Theme::surfaceChanged,        &Theme::surface_hoverChanged,   &Theme::surface_pressedChanged,
    &Theme::borderChanged,         &Theme::motion_fastChanged};

constexpr double kGlyphSize = 16, kDropSize = 10, kGap = 8;
constexpr int kDropKind = 6;

}  // namespace

ButtonHost::ButtonHost(QQuickItem* parent) : FaceHost(parent) {
  setFlag(ItemHasContents, true);
  setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton);
}

void ButtonHost::set_text(const QString& text) {
  if (text == m_text) return;
  set_told(m_text, text, &ButtonHost::textChanged);
  lay_out();
  tell_access();
}

void ButtonHost::set_drop_down(bool drop_down) {
  if (drop_down == m_drop_down) return;
  set_told(m_drop_down, drop_down, &ButtonHost::drop_downChanged);
  lay_out();
}

void ButtonHost::set_show_icon(bool show) {
  if (show == m_show_icon) return;
  set_told(m_show_icon, show, &ButtonHost::show_iconChanged);
  count_rare_parts();
}

void ButtonHost::set_busy(bool busy) {
  if (busy == m_busy) return;
  set_told(m_busy, busy, &ButtonHost::busyChanged);
  count_rare_parts();
}

void ButtonHost::set_image(const QVariant& image) {
  if (image == m_image) return;
  m_image = image;
  emit imageChanged();
  count_rare_parts();
}

void ButtonHost::count_rare_parts() {
  const bool picture = !m_show_icon && !m_busy && m_image.canConvert<QImage>() && m_image.value<QImage>().width() > 0;
  const int parts = (m_busy ? 1 : 0) | (picture ? 2 : 0);
  if (parts == m_rare_parts) return;
  m_rare_parts = parts;
  emit rare_partsChanged();
}

void ButtonHost::follow_content(QQuickItem* row) {
  if (row == m_content) return;
  if (m_content) disconnect(m_content, nullptr, this, nullptr);
  m_content = row;
  if (row) {
    connect(row, &QQuickItem::implicitWidthChanged, this, &ButtonHost::lay_out);
  }
  lay_out();
}

void ButtonHost::lay_out() {
  QQuickItem* row = m_content;
  if (!row) return;
  const double padding = !m_text.isEmpty() ? 12 : m_drop_down ? 8 : 0;
  if (row->property("padding").toDouble() != padding) row->setProperty("padding", padding);
  row->setHeight(height());
  // Narrower than its content (a shrunk bar button): the start stays in view.
  row->setX(std::max(0.0, (width() - row->implicitWidth()) / 2));
}

void ButtonHost::geometryChange(const QRectF& now, const QRectF& before) {
  FaceHost::geometryChange(now, before);
  if (now.size() != before.size()) lay_out();
}

void ButtonHost::set_tooltip(const QString& tooltip) {
  if (tooltip == m_tooltip) return;
  set_told(m_tooltip, tooltip, &ButtonHost::tooltipChanged);
  tell_access();
}

void ButtonHost::set_accessible_label(const QString& label) {
  if (label == m_accessible_label) return;
  set_told(m_accessible_label, label, &ButtonHost::accessible_labelChanged);
  tell_access();
}

void ButtonHost::set_checkable(bool checkable) {
  if (checkable == m_checkable) return;
  m_checkable = checkable;
  emit checkableChanged();
  tell_access();
}

void ButtonHost::set_checked(bool checked) {
  if (checked == m_checked) return;
  set_told(m_checked, checked, &ButtonHost::checkedChanged);
  tell_access();
}

QString ButtonHost::accessible_name() const {
  return !m_accessible_label.isEmpty() ? m_accessible_label : !m_text.isEmpty() ? m_text : m_tooltip;
}

void ButtonHost::componentComplete() {
  FaceHost::componentComplete();
  tell_access();
  // Parts asked for as the button was made, before its markup followed the change.
  if (m_rare_parts != 0) emit rare_partsChanged();
}

void ButtonHost::itemChange(ItemChange change, const ItemChangeData& value) {
  FaceHost::itemChange(change, value);
  // A hidden or dimmed button has no press; a hidden one has no pointer
  // either, a dimmed one keeps it, for its tip.
  if ((change == ItemVisibleHasChanged || change == ItemEnabledHasChanged) && !value.boolValue) set_held({});
  if (change == ItemVisibleHasChanged && !value.boolValue) set_hovered(false);
}

void ButtonHost::tell_access() {
  if (!isComponentComplete()) return;
  QObject* a = attached_of(this);
  if (!a) return;
  if (!m_press_followed) {
    m_press_followed = true;
    connect(a, SIGNAL(pressAction()), this, SLOT(press_by_assistive()));
  }
  a->setProperty("name", accessible_name());
  a->setProperty("checkable", m_checkable);
  a->setProperty("checked", m_checked);
}

void ButtonHost::press_by_assistive() {
  MenuAskedByKey by_key(true);
  QMetaObject::invokeMethod(this, "activate");
}

void ButtonHost::show_colours(const Colours& colours) {
  if (colours.foreground != m_foreground) {
    m_foreground = colours.foreground;
    emit foregroundChanged();
  }
  if (colours.border != m_border) {
    m_border = colours.border;
    update();
  }
  if (colours.fill == m_fill) return;
  m_fill = colours.fill;
  emit fillChanged();
  // The first fill shows at once; each later one is faded to from the one shown.
  if (!m_fill_shown.isValid() || colours.fade_ms <= 0) {
    stop_colour_fade(m_fade);
    m_fill_shown = m_fill;
    update();
    return;
  }
  fade_colour(this, m_fade, m_fill_shown, m_fill, colours.fade_ms, ColorFade::curve(), [this](const QColor& c) {
    m_fill_shown = c;
    update();
  });
}

QSGNode* ButtonHost::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
  const QRectF box(0, 0, width(), height());
  return painted_node(*this, old, [box, fill = m_fill_shown, border = m_border](QPainter* p) {
    draw_face_fill(p, box, fill, border);
  });
}

void ButtonHost::set_hovered(bool hovered) {
  if (hovered == m_hovered) return;
  set_told(m_hovered, hovered, &ButtonHost::hoveredChanged);
}

void ButtonHost::set_held(Qt::MouseButtons held) {
  if (held == m_held) return;
  const bool was_pressed = pressed(), was_held = this->held();
  m_held = held;
  if (pressed() != was_pressed) emit pressedChanged();
  if (this->held() != was_held) emit heldChanged();
  tell_face();
}

void ButtonHost::hoverEnterEvent(QHoverEvent* event) {
  set_hovered(contains(event->position()));
  event->accept();
}

void ButtonHost::hoverMoveEvent(QHoverEvent* event) {
  set_hovered(contains(event->position()));
  event->accept();
  if (event->position() != event->oldPosF() && isEnabled()) emit pointer_moved();
}

void ButtonHost::hoverLeaveEvent(QHoverEvent* event) {
  set_hovered(false);
  event->accept();
}

void ButtonHost::mousePressEvent(QMouseEvent* event) {
  if (!(event->button() & acceptedMouseButtons())) {
    event->ignore();
    return;
  }
  event->accept();
  set_hovered(contains(event->position()));
  set_held(m_held | event->button());
}

void ButtonHost::mouseMoveEvent(QMouseEvent* event) {
  if (!held()) {
    event->ignore();
    return;
  }
  event->accept();
  set_hovered(contains(event->position()));
  if (isEnabled()) emit pointer_moved();
}

void ButtonHost::mouseReleaseEvent(QMouseEvent* event) {
  if (!(m_held & event->button())) {
    event->ignore();
    return;
  }
  event->accept();
  const bool inside = contains(event->position());
  set_hovered(inside);
  set_held(m_held & ~event->button());
  if (event->button() == Qt::LeftButton) {
    // A click: released where it was pressed. The activation may open a
    // menu or a dialog, which takes the pointer from the button.
    if (inside) QMetaObject::invokeMethod(this, "activate");
  } else if (event->button() == Qt::RightButton && isEnabled()) {
    const QPointF at = mapToScene(event->position());
    emit context_requested(at.x(), at.y());
  }
}

void ButtonHost::mouseUngrabEvent() { set_held({}); }

ButtonFace::ButtonFace(QQuickItem* parent) : HostFace(kButtonProperties, kButtonLooks, parent, Keys::Take) {}

ButtonFace::~ButtonFace() { forget_accessible_parts(this); }

void ButtonFace::read_host() {
  State s;
  s.show_icon = host_value(kShowIcon).toBool();
  s.busy = host_value(kBusy).toBool();
  s.icon = host_value(kGlyph).toInt();
  s.text = host_value(kText).toString();
  s.compact = host_value(kCompact).toBool();
  s.accent = host_value(kStyle).toInt() == ButtonStyle::Accent;
  s.arrow = host_value(kDropDown).toBool();
  s.height = host_value(kButtonHeight).toDouble();
  auto* button = qobject_cast<ButtonHost*>(host());
  if (const Theme* t = theme(); t && button) {
    // The colours by the button's state: dimmed, by its style, lit while
    // pointed at, pressed or (a subtle one) checked.
    const bool enabled = host_value(kEnabled).toBool(), hovered = host_value(kHovered).toBool();
    const bool pressed = host_value(kPressed).toBool();
    const int style = host_value(kStyle).toInt();
    ButtonHost::Colours c;
    c.foreground = !enabled ? t->text_disabled()
                   : (style == ButtonStyle::Accent || style == ButtonStyle::Danger) ? t->text_on_accent()
                                                                                    : t->text();
    if (!enabled) {
      c.fill = style == ButtonStyle::Subtle ? QColor(Qt::transparent) : t->surface_raised();
    } else if (style == ButtonStyle::Accent) {
      c.fill = pressed ? t->accent_pressed() : hovered ? t->accent_hover() : t->accent();
    } else if (style == ButtonStyle::Subtle) {
      c.fill = host_value(kChecked).toBool() ? (hovered && !pressed ? t->selection_strong() : t->selection())
               : pressed                     ? t->fill_subtle()
               : hovered                     ? t->fill_hover()
                                             : QColor(Qt::transparent);
    } else if (style == ButtonStyle::Danger) {
      c.fill = pressed || hovered ? darker(t->error(), 0.1) : t->error();
    } else {
      c.fill = pressed ? t->surface_pressed() : hovered ? t->surface_hover() : t->surface();
    }
    if (style == ButtonStyle::Standard) c.border = t->border();
    c.fade_ms = t->motion_fast();
    button->show_colours(c);
  }
  s.color = button ? button->foreground() : QColor();
  if (button) button->follow_content(parentItem());
  s.spoken = !s.text.isEmpty() && button && button->accessible_name() != s.text;
  s.family = looks().text_font;
  s.size = looks().scaled_14;
  s.compact_size = looks().scaled_12;
  if (s == m_state) return;
  const bool renamed = s.text != m_state.text, recounted = s.spoken != m_state.spoken;
  m_state = s;
  // As wide as the parts shown, 8 px apart; hidden with none, as the row it
  // stands in leaves no gap for a hidden item. As high as the button with a
  // text, else as its glyphs in the middle of its height: the row is as high
  // as its highest item, and the button as its row where that is higher.
  const QRectF text = text_rect();
  const int parts = (shows_glyph() ? 1 : 0) + (text.isEmpty() ? 0 : 1) + (s.arrow ? 1 : 0);
  setImplicitWidth((shows_glyph() ? kGlyphSize : 0) + text.width() + (s.arrow ? kDropSize : 0) +
                   kGap * std::max(0, parts - 1));
  const double height = !text.isEmpty() ? s.height : shows_glyph() ? kGlyphSize : s.arrow ? kDropSize : 0;
  m_top = (s.height - height) / 2;
  setY(m_top);
  setSize(QSizeF(implicitWidth(), height));
  setVisible(parts > 0);
  update();
  if (recounted)
    accessible_parts_changed(this);
  else if (renamed && s.spoken)
    accessible_part_renamed(this, 0);
}

QFont ButtonFace::font() const {
  return shared_font(m_state.family, m_state.compact ? m_state.compact_size : m_state.size,
                     m_state.accent ? QFont::DemiBold : QFont::Normal);
}

QRectF ButtonFace::text_rect() const {
  if (m_state.text.isEmpty()) return {};
  const double x = shows_glyph() ? kGlyphSize + kGap : 0;
  return {x, 0, drawn_text_width(m_state.text, font()), m_state.height};
}

QSGNode* ButtonFace::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
  const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1;
  ControlDrawing d;
  d.color = m_state.color;
  if (shows_glyph()) {
    d.glyph = line_glyph(m_state.icon, m_state.color, kGlyphSize, dpr);
    d.glyph_box = {0, (m_state.height - kGlyphSize) / 2 - m_top, kGlyphSize, kGlyphSize};
  }
  const QRectF text = text_rect();
  if (!text.isEmpty()) {
    d.text = m_state.text;
    d.font = font();
    d.text_box = text;
  }
  if (m_state.arrow) {
    d.arrow = line_glyph(kDropKind, m_state.color, kDropSize, dpr);
    d.arrow_box = {text.isEmpty() ? (shows_glyph() ? kGlyphSize + kGap : 0) : text.right() + kGap,
                   (m_state.height - kDropSize) / 2 - m_top, kDropSize, kDropSize};
  }
  return painted_node(*this, old, [d = std::move(d)](QPainter* p) { d.draw(p); });
}

}  // namespace orv::ui
