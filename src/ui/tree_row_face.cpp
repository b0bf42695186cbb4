#include "ui/tree_row_face.h"

#include <QPainter>
#include <QQuickWindow>
#include <array>
#include <cmath>
#include <utility>
#include <vector>
#include "ui/drawn_texts.h"
#include "ui/icon.h"
#include "ui/item_glyphs.h"

namespace orv::ui {
namespace {

// The row's properties the face reads, in the order of Row below.
constexpr std::array<const char*, 11> kRowProperties = {"label",    "level",     "expandable", "expanded",
                                                        "loading",  "ftp",       "has_icon",   "open",
                                                        "renaming", "row_width", "row_height"};
enum Row { kLabel, kLevel, kExpandable, kExpanded, kLoading, kFtp, kPictured, kBold, kRenaming, kWidth, kHeight };

// The theme's changes that change what a row draws.
constexpr std::array<HostFace::ThemeSignal, 4> kLooks = {&Theme::scaled_14Changed, &Theme::scaled_12Changed,
                                                         &Theme::text_secondaryChanged, &Theme::textChanged};

constexpr QSizeF kChevron(12, 12), kGlyph(16, 16);
const QString& busy_text() {
  static const QString text(QChar(0x25CC));
  return text;
}

// What a row draws, copied for the renderer.
struct Drawing {
  QImage chevron, glyph;
  QPointF chevron_at, glyph_at;
  QString busy;
  QFont busy_font;
  QRectF busy_box;
  QString name;
  QFont name_font;
  QRectF name_box;
  QColor secondary, text;
};

void draw(QPainter* painter, const Drawing& d) {
  if (!d.chevron.isNull()) painter->drawImage(QRectF(d.chevron_at, kChevron), d.chevron);
  if (!d.glyph.isNull()) painter->drawImage(QRectF(d.glyph_at, kGlyph), d.glyph);
  if (d.busy.isEmpty() && d.name.isEmpty()) return;
  TextPainter texts(painter);
  if (!d.busy.isEmpty()) {
    texts.set_look(d.busy_font, d.secondary);
    texts.put(d.busy, Qt::ElideNone, d.busy_box.width() + 1, d.busy_box.x(), d.busy_box.height(), false,
              d.busy_box.y());
  }
  if (!d.name.isEmpty()) {
    texts.set_look(d.name_font, d.text);
    texts.put(d.name, Qt::ElideRight, d.name_box.width(), d.name_box.x(), d.name_box.height(), false);
  }
}

}  // namespace

TreeRowFace::TreeRowFace(QQuickItem* parent) : HostFace(kRowProperties, kLooks, parent) {}

TreeRowFace::~TreeRowFace() { forget_accessible_parts(this); }

void TreeRowFace::read_host() {
  State s;
  const auto read = [this](Row r) { return host_value(r); };
  s.label = read(kLabel).toString();
  s.level = read(kLevel).toInt();
  s.expandable = read(kExpandable).toBool();
  s.expanded = read(kExpanded).toBool();
  s.loading = read(kLoading).toBool();
  s.ftp = read(kFtp).toBool();
  s.pictured = read(kPictured).toBool();
  s.bold = read(kBold).toBool();
  s.renaming = read(kRenaming).toBool();
  s.width = std::max(0.0, read(kWidth).toDouble() - 2 * kExpanderX);
  s.height = read(kHeight).toDouble();
  s.text = looks().text;
  s.secondary = looks().text_secondary;
  s.name_size = looks().scaled_14;
  s.busy_size = looks().scaled_12;
  if (s == m_state) return;
  const bool parts_changed = s.loading != m_state.loading;
  const bool renamed = s.label != m_state.label;
  m_state = s;
  setSize(QSizeF(s.width, s.height));
  update();
  if (parts_changed)
    accessible_parts_changed(this);
  else if (renamed)
    accessible_part_renamed(this, accessible_part_count() - 1);
}

QFont TreeRowFace::name_font() const {
  return shared_font({}, m_state.name_size, m_state.bold ? QFont::DemiBold : QFont::Normal);
}

QFont TreeRowFace::busy_font() const { return shared_font({}, m_state.busy_size, QFont::Normal); }

QRectF TreeRowFace::name_rect() const {
  const double x = m_state.level * kIndent + kNameX;
  return {x, 0, std::max(0.0, m_state.width - x - 4), m_state.height};
}

QRectF TreeRowFace::busy_rect() const {
  // Its line's box in the middle of the expander slot, on whole pixels.
  const QSizeF size = drawn_text_size(busy_text(), busy_font());
  const double slot = m_state.level * kIndent + kExpanderX;
  return {slot + std::round((24 - size.width()) / 2), std::round((m_state.height - size.height()) / 2), size.width(),
          size.height()};
}

QString TreeRowFace::accessible_part_text(int part) const {
  return m_state.loading && part == 0 ? busy_text() : m_state.label;
}

QRectF TreeRowFace::accessible_part_rect(int part) const {
  return m_state.loading && part == 0 ? busy_rect() : name_rect();
}

bool TreeRowFace::accessible_part_shown(int part) const { return (m_state.loading && part == 0) || shows_name(); }

QSGNode* TreeRowFace::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
  const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1;
  const double level_x = m_state.level * kIndent;
  Drawing d;
  d.secondary = m_state.secondary;
  d.text = m_state.text;
  if (shows_chevron()) {
    const int kind = m_state.expanded ? 6 : 5;
    d.chevron = line_glyph(kind, m_state.secondary, kChevron.width(), dpr);
    d.chevron_at = {level_x + kExpanderX + 6, (m_state.height - kChevron.height()) / 2};
  }
  if (shows_busy()) {
    d.busy = busy_text();
    d.busy_font = busy_font();
    d.busy_box = busy_rect();
  }
  // A server's glyph, else the folder's where the row has no picture of its own.
  if (shows_server())
    d.glyph = line_glyph(32, m_state.secondary, kGlyph.width(), dpr);
  else if (shows_folder())
    d.glyph = shared_glyph_picture(&FolderIcon::staticMetaObject, {}, kGlyph, dpr,
                                   [](QPainter* p) { paint_folder(p, kGlyph); });
  d.glyph_at = {level_x + kIconX, (m_state.height - kGlyph.height()) / 2};
  if (shows_name()) {
    d.name = m_state.label;
    d.name_font = name_font();
    d.name_box = name_rect();
    // At the start of its room beside the glyph, also a name written right to
    // left, as the Details rows' names are: at the room's end, it lay at the
    // far end of a tree wider than its pane.
  }
  return painted_node(*this, old, [d = std::move(d)](QPainter* p) { draw(p, d); });
}

}  // namespace orv::ui
