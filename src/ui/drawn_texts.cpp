#include "ui/drawn_texts.h"

#include <QCache>
#include <QFontMetricsF>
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

#include "ui/test_hooks.h"

namespace orv::ui {
namespace {

// Texts laid out in a font, shared by every item that draws them: a list's
// cells repeat (dates, types, sizes), and an item drawn again lays out nothing.
// Laid out as a Text item lays out its text (design metrics, one line). Held
// under a lock while read or drawn; made once and never freed, so that no
// text outlives the fonts at exit. Kept least recently used first out, to a
// few screens of cells: a long scroll through unique names, or a font no
// longer drawn, leaves no more behind than that.
class LaidOutTexts {
 public:
  struct Text {
    QStaticText laid_out;
    double width = 0;
  };
  // The texts kept at most: a window full of Details lines or icons draws a
  // few hundred, two panes of a large screen a thousand or so; fewer kept than
  // one frame draws would lay them all out again every frame.
  static constexpr int kMost = 2048;

  std::mutex& lock() { return m_lock; }

  // The text laid out in the font (the lock held); valid until the next call.
  const Text& get(const QFont& font, const QString& key, const QString& text) {
    const Key at{key, text};
    if (const Text* found = m_texts.object(at)) return *found;
    auto* made = new Text;
    made->laid_out.setText(text);
    made->laid_out.setTextFormat(Qt::PlainText);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setUseDesignMetrics(true);
    made->laid_out.setTextOption(option);
    made->laid_out.prepare(QTransform(), font);
    made->width = made->laid_out.size().width();
    m_texts.insert(at, made);  // lets go of the least recently used past the bound
    return *made;
  }

  int size() const { return int(m_texts.size()); }
  bool holds(const QString& key, const QString& text) const { return m_texts.contains(Key{key, text}); }
  void clear() { m_texts.clear(); }

 private:
  struct Key {
    QString font;  // the font's key
    QString text;
    bool operator==(const Key&) const = default;
    friend size_t qHash(const Key& k, size_t seed) { return qHashMulti(seed, k.font, k.text); }
  };
  std::mutex m_lock;
  QCache<Key, Text> m_texts{kMost};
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

int laid_out_texts_kept() {
  LaidOutTexts& texts = laid_out_texts();
  const std::lock_guard held(texts.lock());
  return texts.size();
}

int laid_out_texts_bound() { return LaidOutTexts::kMost; }

bool laid_out_text_kept(const QString& text, const QFont& font) {
  LaidOutTexts& texts = laid_out_texts();
  const std::lock_guard held(texts.lock());
  return texts.holds(font.key(), text);
}

void forget_laid_out_texts() {
  LaidOutTexts& texts = laid_out_texts();
  const std::lock_guard held(texts.lock());
  texts.clear();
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
