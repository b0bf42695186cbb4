#include "ui/button_face.h"

#include <QKeyEvent>
#include <QPainter>
#include <QQuickWindow>
#include <array>
#include <utility>
#include "ui/drawn_texts.h"
#include "ui/enums.h"
#include "ui/icon.h"

namespace orv::ui {
namespace {

// The button's properties the face reads, in the order of ButtonHost below.
constexpr std::array<const char*, 9> kButtonProperties = {"show_icon", "busy",      "icon",       "text",  "compact",
                                                          "style",     "drop_down", "foreground", "height"};
enum ButtonHost { kShowIcon, kBusy, kGlyph, kText, kCompact, kStyle, kDropDown, kForeground, kButtonHeight };
constexpr std::array<HostFace::ThemeSignal, 3> kButtonLooks = {&Theme::text_fontChanged, &Theme::scaled_14Changed,
                                                               &Theme::scaled_12Changed};

constexpr double kGlyphSize = 16, kDropSize = 10, kGap = 8;
constexpr int kDropKind = 6;

}  // namespace

ButtonFace::ButtonFace(QQuickItem* parent) : HostFace(kButtonProperties, kButtonLooks, parent) {}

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
  s.color = host_value(kForeground).value<QColor>();
  s.height = host_value(kButtonHeight).toDouble();
  s.family = looks().text_font;
  s.size = looks().scaled_14;
  s.compact_size = looks().scaled_12;
  if (s == m_state) return;
  const bool renamed = s.text != m_state.text;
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
  if (renamed) accessible_part_renamed(this, 0);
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

void ButtonFace::componentComplete() {
  HostFace::componentComplete();
  if (host()) host()->installEventFilter(this);
}

bool ButtonFace::eventFilter(QObject* watched, QEvent* event) {
  if (watched != host() || event->type() != QEvent::KeyPress) return HostFace::eventFilter(watched, event);
  return take_button_key(host(), static_cast<QKeyEvent*>(event));
}

}  // namespace orv::ui
