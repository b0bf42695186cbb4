#include "ui/folder_expander.h"
#include "ui/icon.h"
#include "ui/shared_globals.h"

namespace orv::ui {

namespace {
// The glyphs of a closed and an open folder's chevron, 12 px in the item's middle.
constexpr int kClosed = 5, kOpen = 6;
constexpr double kGlyph = 12;
}  // namespace

FolderExpander::FolderExpander(QQuickItem* parent) : QQuickItem(parent), m_glyph(new Icon(this)) {
  setWidth(16);
  m_glyph->setX(2);
  m_glyph->setSize({kGlyph, kGlyph});
  m_glyph->set_kind(kClosed);
}

void FolderExpander::set_expanded(bool expanded) {
  if (expanded == m_expanded) return;
  m_expanded = expanded;
  m_glyph->set_kind(expanded ? kOpen : kClosed);
  emit expandedChanged();
}

void FolderExpander::componentComplete() {
  QQuickItem::componentComplete();
  SharedGlobals* globals = SharedGlobals::of_object(this);
  m_theme = globals ? globals->theme() : nullptr;
  if (m_theme) {
    connect(m_theme, &Theme::row_heightChanged, this, &FolderExpander::take_theme_look);
    connect(m_theme, &Theme::text_secondaryChanged, this, &FolderExpander::take_theme_look);
  }
  take_theme_look();
}

void FolderExpander::take_theme_look() {
  if (!m_theme) return;
  setHeight(m_theme->row_height());
  m_glyph->set_color(m_theme->text_secondary());
}

void FolderExpander::geometryChange(const QRectF& now, const QRectF& before) {
  QQuickItem::geometryChange(now, before);
  m_glyph->setY((now.height() - kGlyph) / 2);
}

}  // namespace orv::ui
