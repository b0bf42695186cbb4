// What the items that draw their texts themselves share (a Details row's
// cells, a folder tree row): the texts laid out once in each font for every
// item that shows them, a painter of lines shortened to their room, and the
// node that draws an item with a painter.
#pragma once
#include <QColor>
#include <QFont>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <functional>
#include <mutex>

class QPainter;
class QQuickItem;
class QSGNode;

namespace orv::ui {

// The width a text takes drawn whole in the font, laid out as a Text item
// lays it out, and the size of its line.
double drawn_text_width(const QString& text, const QFont& font);
QSizeF drawn_text_size(const QString& text, const QFont& font);

// A font as a Text's font.family, font.pixelSize and font.weight make it:
// the application's font (its family where `family` is empty) with these
// changed, the size rounded to whole pixels as the markup rounds it. One of
// each for every item, so that an item's drawing holds no font of its own.
QFont shared_font(const QString& family, double pixel_size, QFont::Weight weight);

// Draws lines of text with a painter, each as a Text item of one line draws
// it: shortened to its room, in the middle of a height. Holds the shared
// texts while it lives (windows may draw on threads of their own).
class TextPainter {
 public:
  explicit TextPainter(QPainter* painter);
  void set_look(const QFont& font, const QColor& color);
  // The text shortened to `room`, at x (from its end when `right`), in the
  // middle of `height` from `top`.
  void put(const QString& whole, Qt::TextElideMode elide, double room, double x, double height, bool right,
           double top = 0);

 private:
  QPainter* m_painter;
  std::unique_lock<std::mutex> m_held;
  QFont m_font;
  QString m_key;
};

// The node that shows an item drawn by `draw` in the item's coordinates:
// drawn by the software renderer's painter straight into the window (no
// picture an item), else from a texture of the drawing. `draw` reads nothing
// of the item (a copy of what it draws).
QSGNode* painted_node(QQuickItem& item, QSGNode* old, std::function<void(QPainter*)> draw);

// A picture to keep, drawn by `paint` on a transparent image of `pixels` at
// `dpr`: its pixels alone. An image once painted on keeps the painter's
// engine (its buffers, stroker and rasterizer) for as long as it lives.
QImage painted_picture(QSize pixels, qreal dpr, const std::function<void(QPainter*)>& paint,
                       QImage::Format format = QImage::Format_ARGB32_Premultiplied);

}  // namespace orv::ui
