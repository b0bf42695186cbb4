#include "ui/drawn_texts.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGRenderNode>
#include <QSGRendererInterface>
#include <QSGTexture>
#include <QStaticText>
#include <QTextOption>
#include <unordered_map>
#include <utility>

namespace orv::ui {
namespace {

// Texts laid out in a font, shared by every item that draws them: a list's
// cells repeat (dates, types, sizes), and an item drawn again lays out nothing.
// Laid out as a Text item lays out its text (design metrics, one line). Held
// under a lock while read or drawn; made once and never freed, so that no
// text outlives the fonts at exit.
class LaidOutTexts {
 public:
  struct Text {
    QStaticText laid_out;
    double width = 0;
  };

  std::mutex& lock() { return m_lock; }

  // The text laid out in the font (the lock held).
  const Text& get(const QFont& font, const QString& key, const QString& text) {
    if (m_count >= kMost) {
      m_fonts.clear();
      m_count = 0;
    }
    QHash<QString, Text>& texts = m_fonts[key];
    auto found = texts.find(text);
    if (found != texts.end()) return *found;
    Text made;
    made.laid_out.setText(text);
    made.laid_out.setTextFormat(Qt::PlainText);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setUseDesignMetrics(true);
    made.laid_out.setTextOption(option);
    made.laid_out.prepare(QTransform(), font);
    made.width = made.laid_out.size().width();
    ++m_count;
    return *texts.insert(text, made);
  }

 private:
  // Past this many texts the store starts again (a long scroll through unique names).
  static constexpr int kMost = 8192;
  std::mutex m_lock;
  QHash<QString, QHash<QString, Text>> m_fonts;
  int m_count = 0;
};

LaidOutTexts& laid_out_texts() {
  static auto* texts = new LaidOutTexts;
  return *texts;
}

// What an item draws, kept for the software renderer: drawn with its
// painter, where the renderer has placed and clipped the item.
class PaintedNode final : public QSGRenderNode {
 public:
  explicit PaintedNode(QQuickWindow* window) : m_window(window) {}

  // Takes what to draw, where it lies and whether an item above it clips.
  void set(std::function<void(QPainter*)> draw, QRectF bounds, bool clipped) {
    m_draw = std::move(draw);
    m_bounds = bounds;
    m_clipped = clipped;
  }

  void render(const RenderState* state) override {
    auto* painter = static_cast<QPainter*>(
        m_window->rendererInterface()->getResource(m_window, QSGRendererInterface::PainterResource));
    if (!painter || !m_draw) return;
    // Under a clip, an empty region leaves nothing of the item to draw (a
    // button scrolled wholly out of view); without one it is empty too.
    if (const QRegion* clip = state->clipRegion(); m_clipped && clip && clip->isEmpty()) return;
    painter->save();
    if (const QRegion* clip = state->clipRegion(); clip && !clip->isEmpty())
      painter->setClipRegion(*clip, Qt::ReplaceClip);
    painter->setTransform(matrix()->toTransform());
    painter->setOpacity(inheritedOpacity());
    m_draw(painter);
    painter->restore();
  }
  StateFlags changedStates() const override { return {}; }
  RenderingFlags flags() const override { return BoundedRectRendering; }
  QRectF rect() const override { return m_bounds; }

 private:
  QQuickWindow* m_window;
  std::function<void(QPainter*)> m_draw;
  QRectF m_bounds;
  bool m_clipped = false;
};

}  // namespace

QFont shared_font(const QString& family, double pixel_size, QFont::Weight weight) {
  // Made once and never freed, as no font may outlive the application; read
  // and made on the thread of the windows' items.
  struct Key {
    QString family;
    int size, weight;
    bool operator==(const Key&) const = default;
  };
  struct Hash {
    size_t operator()(const Key& k) const { return qHashMulti(0, k.family, k.size, k.weight); }
  };
  static auto* fonts = new std::unordered_map<Key, QFont, Hash>;
  const Key key{family, qRound(pixel_size), int(weight)};
  if (auto found = fonts->find(key); found != fonts->end()) return found->second;
  QFont font;
  if (!family.isEmpty()) font.setFamily(family);
  font.setPixelSize(key.size);
  font.setWeight(weight);
  return fonts->emplace(key, font).first->second;
}

double drawn_text_width(const QString& text, const QFont& font) {
  if (text.isEmpty()) return 0;
  LaidOutTexts& texts = laid_out_texts();
  const std::lock_guard held(texts.lock());
  return texts.get(font, font.key(), text).width;
}

QSizeF drawn_text_size(const QString& text, const QFont& font) {
  if (text.isEmpty()) return {};
  LaidOutTexts& texts = laid_out_texts();
  const std::lock_guard held(texts.lock());
  return texts.get(font, font.key(), text).laid_out.size();
}

TextPainter::TextPainter(QPainter* painter) : m_painter(painter), m_held(laid_out_texts().lock()) {}

void TextPainter::set_look(const QFont& font, const QColor& color) {
  m_font = font;
  m_key = font.key();
  m_painter->setFont(font);
  m_painter->setPen(color);
}

void TextPainter::put(const QString& whole, Qt::TextElideMode elide, double room, double x, double height, bool right,
                      double top) {
  if (whole.isEmpty() || room <= 0) return;
  LaidOutTexts& texts = laid_out_texts();
  const LaidOutTexts::Text* text = &texts.get(m_font, m_key, whole);
  if (text->width > room + 0.01) {
    const QString shorter = QFontMetricsF(m_font).elidedText(whole, elide, room);
    if (shorter.isEmpty()) return;
    text = &texts.get(m_font, m_key, shorter);
  }
  const double y = top + (height - text->laid_out.size().height()) / 2;
  m_painter->drawStaticText(QPointF(right ? x + room - text->width : x, y), text->laid_out);
}

QSGNode* painted_node(QQuickItem& item, QSGNode* old, std::function<void(QPainter*)> draw) {
  QQuickWindow* w = item.window();
  const QRectF bounds(0, 0, item.width(), item.height());
  if (!w || bounds.isEmpty()) {
    delete old;
    return nullptr;
  }
  if (w->rendererInterface()->graphicsApi() == QSGRendererInterface::Software) {
    auto* node = dynamic_cast<PaintedNode*>(old);
    if (!node) {
      delete old;
      node = new PaintedNode(w);
    }
    bool clipped = false;
    for (const QQuickItem* at = &item; at && !clipped; at = at->parentItem()) clipped = at->clip();
    node->set(std::move(draw), bounds, clipped);
    node->markDirty(QSGNode::DirtyMaterial);
    return node;
  }
  // Other renderers: a texture of the drawing, at the window's pixel ratio.
  auto* node = dynamic_cast<QSGImageNode*>(old);
  if (!node) {
    delete old;
    node = w->createImageNode();
    node->setOwnsTexture(true);
  }
  const qreal ratio = w->effectiveDevicePixelRatio();
  node->setTexture(w->createTextureFromImage(painted_picture((bounds.size() * ratio).toSize(), ratio, draw)));
  node->setRect(bounds);
  return node;
}

QImage painted_picture(QSize pixels, qreal dpr, const std::function<void(QPainter*)>& paint, QImage::Format format) {
  if (pixels.isEmpty()) return {};
  QImage canvas(pixels, format);
  canvas.setDevicePixelRatio(dpr);
  canvas.fill(Qt::transparent);
  {
    QPainter painter(&canvas);
    paint(&painter);
  }
  // The copy holds the same pixels and none of the engine, which goes with the canvas.
  return canvas.copy();
}

}  // namespace orv::ui
