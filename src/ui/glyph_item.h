// The base of the small drawn glyphs (line icons, the folder and page of the
// lists): each item shows a picture drawn once for each look and size and
// shared by every item of every window that shows the same glyph, instead of
// a picture and a painter of its own in every item.
#pragma once
#include <QImage>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <array>
#include <cstdint>
#include <functional>

class QPainter;
class QQuickWindow;
class QSGNode;

namespace orv::ui {

class GlyphItem : public QQuickItem {
  Q_OBJECT
  QML_ANONYMOUS
 public:
  explicit GlyphItem(QQuickItem* parent = nullptr);
  // Draws the glyph into a box of the item's size at the painter's origin.
  virtual void paint(QPainter* painter);

  // What tells one look of a glyph from another of the same class and size
  // (its kind, colours, line width).
  using Look = std::array<uint64_t, 3>;

 protected:
  virtual Look look() const { return {}; }
  QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
  void itemChange(ItemChange change, const ItemChangeData& data) override;

 private:
  friend qint64 glyph_picture_shown(const GlyphItem& item);
  qint64 m_shown = 0;  // the picture the node shows
};

// The shared picture of a glyph for a box of `size` logical pixels at `dpr`
// device pixels each; the same picture (the same data) for the same class and
// look. Drawn by `item` when missing.
QImage shared_glyph_picture(GlyphItem& item, const GlyphItem::Look& look, QSizeF size, qreal dpr);
// The same picture, for an item that draws glyphs of a glyph class without
// an item each: drawn by `paint` when missing.
QImage shared_glyph_picture(const QMetaObject* type, const GlyphItem::Look& look, QSizeF size, qreal dpr,
                            const std::function<void(QPainter*)>& paint);
// The node that shows a glyph's shared picture in `rect` of `item`, as a
// GlyphItem shows its own: drawn by the software renderer's painter, else
// from a texture made again only for another picture (`shown` holds which
// the item shows); none for no picture.
QSGNode* glyph_picture_node(QQuickItem& item, QSGNode* old, const QImage& picture, const QRectF& rect,
                            qint64& shown);

}  // namespace orv::ui
