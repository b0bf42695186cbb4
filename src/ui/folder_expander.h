// The open/close chevron of a folder row in the Details view, drawn by this
// one item (no markup and no item for the glyph): 16 px wide and as high as
// the row's cells, at their expander_x in the Name column's place (a sibling
// of the cells), shown on a folder's row while expanders are shown, the glyph
// in the cells' colour (the theme's secondary text colour), open while the
// folder is expanded in place, faded as the cells are while the item is cut.
// It reads all of that from the row's cells. Presses reach the row;
// assistive technology meets it as a button, "Open <name> here" or "Close
// <name> here", and pressing that tells `toggled`.
#pragma once
#include <QColor>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include "ui/accessible_item.h"
#include "ui/details_cells.h"

namespace orv::ui {

class FolderExpander : public QQuickItem, public AccessibleParts, public CellsReader {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(orv::ui::DetailsCells* cells READ cells WRITE set_cells NOTIFY cellsChanged)
  Q_PROPERTY(bool expanded READ expanded NOTIFY expandedChanged)
 public:
  explicit FolderExpander(QQuickItem* parent = nullptr);
  ~FolderExpander() override;
  DetailsCells* cells() const { return m_cells; }
  void set_cells(DetailsCells* cells);
  bool expanded() const { return m_state.expanded; }
  // The button's name for assistive technology.
  QString accessible_name() const;

  int accessible_part_count() const override { return m_state.shown ? 1 : 0; }
  QString accessible_part_text(int) const override { return accessible_name(); }
  QRectF accessible_part_rect(int) const override { return boundingRect(); }
  bool accessible_part_shown(int) const override { return m_state.shown; }
  QAccessible::Role accessible_part_role(int) const override { return QAccessible::Button; }
  bool accessible_part_pressable(int) const override { return m_state.shown; }
  void accessible_part_press(int) override;

 signals:
  void cellsChanged();
  void expandedChanged();
  void toggled();

 protected:
  QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
  void itemChange(ItemChange change, const ItemChangeData& data) override;

 private:
  void cells_changed() override { read_cells(); }
  void read_cells();

  QPointer<DetailsCells> m_cells;
  struct State {
    bool shown = false, expanded = false, cut = false;
    double x = 0, height = 0;
    QColor color;
    QString name;
    bool operator==(const State&) const = default;
  } m_state;
  qint64 m_shown_picture = 0;  // the picture the node shows
};

}  // namespace orv::ui
