#include "ui/button_face.h"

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

constexpr double kGlyphSize = 16, kDropSize = 10, kGap = 8, kLineWidth = 1.25;
constexpr int kDropKind = 6;

struct ButtonDrawing {
  QImage glyph, arrow;
  QPointF glyph_at, arrow_at;
  QString text;
  QFont font;
  QRectF text_box;
  QColor color;
};

void draw_button(QPainter* painter, const ButtonDrawing& d) {
  if (!d.glyph.isNull()) painter->drawImage(QRectF(d.glyph_at, QSizeF(kGlyphSize, kGlyphSize)), d.glyph);
  if (!d.arrow.isNull()) painter->drawImage(QRectF(d.arrow_at, QSizeF(kDropSize, kDropSize)), d.arrow);
  if (d.text.isEmpty()) return;
  TextPainter texts(painter);
  texts.set_look(d.font, d.color);
  texts.put(d.text, Qt::ElideNone, d.text_box.width() + 1, d.text_box.x(), d.text_box.height(), false, d.text_box.y());
}

QImage button_glyph(int kind, const QColor& colour, double size, qreal dpr) {
  const QSizeF box(size, size);
  return shared_glyph_picture(&Icon::staticMetaObject, icon_look(kind, colour, kLineWidth), box, dpr,
                              [&](QPainter* p) { paint_glyph(*p, kind, colour, kLineWidth, box); });
}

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
  if (const Theme* theme = this->theme()) {
    s.family = theme->text_font();
    s.size = theme->scaled_14();
    s.compact_size = theme->scaled_12();
  }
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
  QQuickWindow* w = window();
  if (!w) {
    delete old;
    return nullptr;
  }
  const qreal dpr = w->effectiveDevicePixelRatio();
  ButtonDrawing d;
  d.color = m_state.color;
  if (shows_glyph()) {
    d.glyph = button_glyph(m_state.icon, m_state.color, kGlyphSize, dpr);
    d.glyph_at = {0, (m_state.height - kGlyphSize) / 2 - m_top};
  }
  const QRectF text = text_rect();
  if (!text.isEmpty()) {
    d.text = m_state.text;
    d.font = font();
    d.text_box = text;
  }
  if (m_state.arrow) {
    d.arrow = button_glyph(kDropKind, m_state.color, kDropSize, dpr);
    d.arrow_at = {text.isEmpty() ? (shows_glyph() ? kGlyphSize + kGap : 0) : text.right() + kGap,
                  (m_state.height - kDropSize) / 2 - m_top};
  }
  return painted_node(*this, old, [d = std::move(d)](QPainter* p) { draw_button(p, d); });
}

}  // namespace orv::ui
