/*
 * Draws a filled folder, an outlined page and a cloud from fixed path strings in a 16 x 16 box.
 * Each string is parsed at its first use and scaled to the wanted size at each drawing. FolderIcon
 * and FileIcon paint through free functions that other code can call without an item, while
 * CloudGlyph draws in its own paint().
 */
#include "ui/item_glyphs.h"
#include <QPainter>
#include "ui/svg_path.h"

namespace orv::ui {
namespace {

// The string has to parse, as the result is dereferenced without a test. The copy returned is
// cheap, since QPainterPath shares its data until it is changed.
QPainterPath folder_path() {
  static const QPainterPath path = *parse_svg_path(u"M 1.5 4 L 1.5 13 L 14.5 13 L 14.5 5 L 7.5 5 L 6 3.5 L 2 3.5 Z");
  return path;
}

QPainterPath page_path() {
  static const QPainterPath path =
      *parse_svg_path(u"M 3.5 1.5 L 9.5 1.5 L 12.5 4.5 L 12.5 14.5 L 3.5 14.5 Z M 9.5 1.5 L 9.5 4.5 L 12.5 4.5");
  return path;
}

// The same outline as the "cloud" row of the icon table, kept as a string of its own: a change to
// one doesn't reach the other.
QPainterPath cloud_path() {
  static const QPainterPath path = *parse_svg_path(
      u"M 4.5 12.5 L 11.5 12.5 A 2.5 2.5 0 0 0 12 7.6 A 3.6 3.6 0 0 0 5.1 6.9 A 2.8 2.8 0 0 0 4.5 12.5 Z");
  return path;
}

QTransform to_box(QSizeF size) { return QTransform::fromScale(size.width() / 16.0, size.height() / 16.0); }

}  // namespace

void paint_folder(QPainter* painter, QSizeF size) {
  if (size.isEmpty()) return;
  painter->setRenderHint(QPainter::Antialiasing, true);
  painter->setPen(Qt::NoPen);
  painter->setBrush(QColor(0xD9, 0xA5, 0x3F));
  painter->drawPath(path_to_draw(folder_path(), to_box(size)));
}

FolderIcon::FolderIcon(QQuickItem* parent) : GlyphItem(parent) {}

void FolderIcon::paint(QPainter* painter) { paint_folder(painter, size()); }

FileIcon::FileIcon(QQuickItem* parent) : GlyphItem(parent) {}

void FileIcon::set_color(const QColor& color) {
  if (color == m_color) return;
  m_color = color;
  emit colorChanged();
  update();
}

void FileIcon::set_folder(bool folder) {
  if (folder == m_folder) return;
  m_folder = folder;
  emit folderChanged();
  update();
}

GlyphItem::Look FileIcon::look() const { return look_of(m_color, m_folder); }

void paint_file_icon(QPainter* painter, QSizeF size, const QColor& color, bool folder) {
  // Decided before the colour is looked at, so a folder shows even with the default transparent
  // colour, which would hide the page.
  if (folder) return paint_folder(painter, size);
  if (size.isEmpty() || color.alpha() == 0) return;
  painter->setRenderHint(QPainter::Antialiasing, true);
  // The scale is in the path and not in the pen, so the line stays 1 px wide at every size.
  painter->setPen(QPen(color, 1.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
  painter->setBrush(Qt::NoBrush);
  painter->drawPath(path_to_draw(page_path(), to_box(size)));
}

void FileIcon::paint(QPainter* painter) { paint_file_icon(painter, size(), m_color, m_folder); }

CloudGlyph::CloudGlyph(QQuickItem* parent) : GlyphItem(parent) {}

void CloudGlyph::set_color(const QColor& color) {
  if (color == m_color) return;
  m_color = color;
  emit colorChanged();
  update();
}

void CloudGlyph::set_fill(const QColor& fill) {
  if (fill == m_fill) return;
  m_fill = fill;
  emit fillChanged();
  update();
}

GlyphItem::Look CloudGlyph::look() const { return {uint64_t(m_color.rgba64()), uint64_t(m_fill.rgba64()), 0}; }

void CloudGlyph::paint(QPainter* painter) {
  if (size().isEmpty()) return;
  painter->setRenderHint(QPainter::Antialiasing, true);
  // Outline and fill are switched off separately, each by a transparent colour: a cloud can have
  // either alone, and with both transparent it draws nothing.
  painter->setPen(m_color.alpha() ? QPen(m_color, 1.25) : QPen(Qt::NoPen));
  painter->setBrush(m_fill.alpha() ? QBrush(m_fill) : QBrush(Qt::NoBrush));
  painter->drawPath(path_to_draw(cloud_path(), to_box(size())));
}

}  // namespace orv::ui
