#include "ui/glyph_item.h"
#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGRendererInterface>
#include <cmath>
#include <tuple>
#include "ui/drawn_texts.h"
#include "ui/test_hooks.h"

namespace orv::ui {
namespace {

struct PictureKey {
  const QMetaObject* type;
  GlyphItem::Look look;
  int width, height;
  qreal dpr;
  bool operator==(const PictureKey&) const = default;
};

size_t qHash(const PictureKey& key, size_t seed = 0) {
  return qHashMulti(seed, key.type, key.look[0], key.look[1], key.look[2], key.width, key.height, key.dpr);
}

// Looks pass by (a colour fading between two): past this many pictures the
// ones no item shows any longer are dropped. A 16-px picture is 1 KiB.
constexpr qsizetype kKeptPictures = 512;

struct Pictures {
  QMutex lock;  // windows may draw on threads of their own
  QHash<PictureKey, QImage> by_key;
};

Pictures& pictures() {
  static Pictures* all = new Pictures;
  return *all;
}

}  // namespace

GlyphItem::GlyphItem(QQuickItem* parent) : QQuickItem(parent) {
  setFlag(ItemHasContents, true);
  setImplicitSize(16, 16);
}

void GlyphItem::paint(QPainter*) {}

void GlyphItem::itemChange(ItemChange change, const ItemChangeData& data) {
  QQuickItem::itemChange(change, data);
  // A new size draws the item again by itself; a screen of another density doesn't.
  if (change == ItemDevicePixelRatioHasChanged) update();
}

QImage shared_glyph_picture(GlyphItem& item, const GlyphItem::Look& look, QSizeF size, qreal dpr) {
  return shared_glyph_picture(item.metaObject(), look, size, dpr, [&item](QPainter* painter) { item.paint(painter); });
}

QImage shared_glyph_picture(const QMetaObject* type, const GlyphItem::Look& look, QSizeF size, qreal dpr,
                            const std::function<void(QPainter*)>& paint) {
  const int width = int(std::ceil(size.width() * dpr)), height = int(std::ceil(size.height() * dpr));
  if (width <= 0 || height <= 0) return {};
  const PictureKey key{type, look, width, height, dpr};
  Pictures& all = pictures();
  QMutexLocker locked(&all.lock);
  if (auto found = all.by_key.constFind(key); found != all.by_key.cend()) return *found;
  if (all.by_key.size() >= kKeptPictures) {
    // Only this table holds a picture no item shows.
    for (auto at = all.by_key.begin(); at != all.by_key.end();)
      at = at->isDetached() ? all.by_key.erase(at) : std::next(at);
  }
  const QImage picture = painted_picture(QSize(width, height), dpr, paint);
  all.by_key.insert(key, picture);
  return picture;
}

qint64 glyph_picture_shown(const GlyphItem& item) { return item.m_shown; }

QSGNode* glyph_picture_node(QQuickItem& item, QSGNode* old, const QImage& picture, const QRectF& rect,
                            qint64& shown) {
  QQuickWindow* window = item.window();
  if (!window || picture.isNull()) {
    delete old;
    return nullptr;
  }
  if (window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software) {
    // Drawn by the renderer's painter as an image node draws its texture,
    // without a node, texture and pixmap of its own for each item.
    shown = picture.cacheKey();
    return painted_node(item, old, [picture, rect](QPainter* p) {
      p->setRenderHint(QPainter::SmoothPixmapTransform, true);
      p->setRenderHint(QPainter::Antialiasing, false);
      p->drawImage(rect, picture, QRectF(QPointF(0, 0), picture.size()));
    });
  }
  auto* node = dynamic_cast<QSGImageNode*>(old);
  if (!node) {
    delete old;
    node = window->createImageNode();
    node->setOwnsTexture(true);
    node->setFiltering(QSGTexture::Linear);
    shown = 0;
  }
  // A new texture only when the picture is another.
  if (!node->texture() || shown != picture.cacheKey()) {
    node->setTexture(window->createTextureFromImage(picture));
    shown = picture.cacheKey();
  }
  node->setRect(rect);
  node->setSourceRect(QRectF(QPointF(0, 0), picture.size()));
  return node;
}

QSGNode* GlyphItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
  QQuickWindow* shown_in = window();
  const QImage picture =
      shown_in ? shared_glyph_picture(*this, look(), size(), shown_in->effectiveDevicePixelRatio()) : QImage();
  return glyph_picture_node(*this, old, picture, boundingRect(), m_shown);
}

}  // namespace orv::ui
