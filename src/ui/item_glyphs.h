// The file list's own drawn glyphs: the filled folder, the page outline of a
// file, and the cloud badge of an item's cloud state.
#pragma once
#include <QColor>
#include <QtQml/qqmlregistration.h>
#include "ui/glyph_item.h"

namespace orv::ui {

// Draws FolderIcon's folder into a box of `size` at the painter's origin.
void paint_folder(QPainter* painter, QSizeF size);

// Draws FileIcon's page in `color` (or the folder) into a box of `size` at the painter's origin.
void paint_file_icon(QPainter* painter, QSizeF size, const QColor& color, bool folder);

// A folder: one closed outline filled #D9A53F in both themes, no stroke.
class FolderIcon : public GlyphItem {
  Q_OBJECT
  QML_ELEMENT
 public:
  explicit FolderIcon(QQuickItem* parent = nullptr);
  void paint(QPainter* painter) override;
};

// A page with its upper right corner folded, stroked 1 px in `color`; with
// `folder` the folder of FolderIcon instead (one item where a row shows either).
class FileIcon : public GlyphItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QColor color READ color WRITE set_color NOTIFY colorChanged)
  Q_PROPERTY(bool folder READ folder WRITE set_folder NOTIFY folderChanged)
 public:
  explicit FileIcon(QQuickItem* parent = nullptr);
  QColor color() const { return m_color; }
  void set_color(const QColor& color);
  bool folder() const { return m_folder; }
  void set_folder(bool folder);
  void paint(QPainter* painter) override;
  // The look of the glyph in `color` or of the folder, as its shared picture is kept.
  static Look look_of(const QColor& color, bool folder) { return {uint64_t(color.rgba64()), uint64_t(folder), 0}; }
 signals:
  void colorChanged();
  void folderChanged();

 protected:
  Look look() const override;

 private:
  QColor m_color{0, 0, 0, 0};
  bool m_folder = false;
};

// The cloud glyph outlined in `color` and filled with `fill` (transparent for
// none), 1.25 px lines.
class CloudGlyph : public GlyphItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QColor color READ color WRITE set_color NOTIFY colorChanged)
  Q_PROPERTY(QColor fill READ fill WRITE set_fill NOTIFY fillChanged)
 public:
  explicit CloudGlyph(QQuickItem* parent = nullptr);
  QColor color() const { return m_color; }
  void set_color(const QColor& color);
  QColor fill() const { return m_fill; }
  void set_fill(const QColor& fill);
  void paint(QPainter* painter) override;
 signals:
  void colorChanged();
  void fillChanged();

 protected:
  Look look() const override;

 private:
  QColor m_color{0, 0, 0, 0};
  QColor m_fill{0, 0, 0, 0};
};

}  // namespace orv::ui
