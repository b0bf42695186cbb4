#include "ui/folder_expander.h"

#include <QCoreApplication>
#include <QQuickWindow>
#include "ui/details_cells.h"
#include "ui/glyph_item.h"
#include "ui/icon.h"

namespace orv::ui {

namespace {
// The glyphs of a closed and an open folder's chevron, 12 px, 2 px in and in the item's middle.
constexpr int kClosed = 5, kOpen = 6;
constexpr double kGlyph = 12, kGlyphX = 2, kWidth = 16;
}  // namespace

FolderExpander::FolderExpander(QQuickItem* parent) : QQuickItem(parent) {
  setFlag(ItemHasContents);
  setWidth(kWidth);
  setVisible(false);
}

FolderExpander::~FolderExpander() {
  if (m_cells && m_cells->reader() == this) m_cells->set_reader(nullptr);
  forget_accessible_parts(this);
}

void FolderExpander::set_cells(DetailsCells* cells) {
  if (cells == m_cells) return;
  // The cells tell their one expander of their changes themselves.
  if (m_cells && m_cells->reader() == this) m_cells->set_reader(nullptr);
  m_cells = cells;
  if (cells) cells->set_reader(this);
  emit cellsChanged();
  read_cells();
}

QString FolderExpander::accessible_name() const {
  if (!m_state.shown) return {};
  return (m_state.expanded ? QCoreApplication::translate("FileList", "Close %1 here")
                           : QCoreApplication::translate("FileList", "Open %1 here"))
      .arg(m_state.name);
}

void FolderExpander::read_cells() {
  State s;
  if (m_cells) {
    s.shown = m_cells->expander_shown();
    s.expanded = m_cells->expanded();
    s.x = m_cells->name_x() + m_cells->expander_x();
    s.cut = m_cells->cut();
    s.height = m_cells->height();
    s.color = m_cells->color();
    s.name = m_cells->name();
  }
  if (s == m_state) return;
  const State was = m_state;
  m_state = s;
  setX(s.x);
  setHeight(s.height);
  setOpacity(s.cut ? 0.5 : 1.0);
  setVisible(s.shown);
  update();
  if (s.expanded != was.expanded) emit expandedChanged();
  if (s.shown != was.shown)
    accessible_parts_changed(this);
  else if (s.shown && (s.expanded != was.expanded || s.name != was.name))
    accessible_part_renamed(this, 0);
}

void FolderExpander::accessible_part_press(int) {
  if (m_state.shown) emit toggled();
}

void FolderExpander::itemChange(ItemChange change, const ItemChangeData& data) {
  QQuickItem::itemChange(change, data);
  // The glyph's picture is drawn for the screen's density.
  if (change == ItemDevicePixelRatioHasChanged) update();
}

QSGNode* FolderExpander::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
  // As an Icon of the glyph, 12 px at (2, middle), draws it: the shared picture.
  QQuickWindow* shown_in = window();
  const QImage picture = shown_in && m_state.shown
                             ? line_glyph(m_state.expanded ? kOpen : kClosed, m_state.color, kGlyph,
                                          shown_in->effectiveDevicePixelRatio())
                             : QImage();
  return glyph_picture_node(*this, old, picture, QRectF(kGlyphX, (height() - kGlyph) / 2, kGlyph, kGlyph),
                            m_shown_picture);
}

}  // namespace orv::ui
