// A row of cells for the settings rows of panels and dialogs: fixed cells,
// cells at their own width, and cells that share the spare width by their
// stretch; hidden cells take neither room nor a gap. Every cell is as high
// as the row, the row as high as its tallest cell asks.
//
//   CellRow {
//       spacing: 8
//       PanelTitle { CellRow.fixed_width: 72; text: qsTr("Name") }
//       TextField { CellRow.min_width: 120; CellRow.stretch: 2 }
//       Button { text: qsTr("Examples") }          // its own width
//   }
#pragma once
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <utility>
#include <vector>

namespace orv::ui {

// One cell's wishes: a fixed width, or a least width (and its own width as
// the start) with a stretch share of what is left.
struct CellSize {
  double fixed = -1;      // >= 0: exactly this wide
  double minimum = 0;     // the least width of a stretching cell
  double preferred = 0;   // a cell without stretch keeps it
  int stretch = 0;
};

// (x, width) of each cell in a row of `width` with `gap` between cells. A
// stretching cell starts at its least width; the spare width goes to the
// stretching cells by their shares. A row too narrow keeps every cell at its
// start width and runs past its end.
std::vector<std::pair<double, double>> lay_out_cells(const std::vector<CellSize>& cells, double width, double gap);

class CellRowAttached : public QObject {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(double fixed_width READ fixed_width WRITE set_fixed_width NOTIFY changed)
  Q_PROPERTY(double min_width READ min_width WRITE set_min_width NOTIFY changed)
  Q_PROPERTY(int stretch READ stretch WRITE set_stretch NOTIFY changed)
  Q_PROPERTY(double min_height READ min_height WRITE set_min_height NOTIFY changed)
 public:
  using QObject::QObject;
  double fixed_width() const { return m_fixed_width; }
  void set_fixed_width(double w);
  // < 0: the item's own implicit width.
  double min_width() const { return m_min_width; }
  void set_min_width(double w);
  int stretch() const { return m_stretch; }
  void set_stretch(int s);
  // The least height the cell gives the row; < 0: its implicit height.
  double min_height() const { return m_min_height; }
  void set_min_height(double h);
 signals:
  void changed();

 private:
  double m_fixed_width = -1;
  double m_min_width = -1;
  int m_stretch = 0;
  double m_min_height = -1;
};

class CellRow : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  QML_ATTACHED(CellRowAttached)
  Q_PROPERTY(double spacing READ spacing WRITE set_spacing NOTIFY spacingChanged)
 public:
  explicit CellRow(QQuickItem* parent = nullptr);
  static CellRowAttached* qmlAttachedProperties(QObject* object);

  double spacing() const { return m_spacing; }
  void set_spacing(double s);

 signals:
  void spacingChanged();

 protected:
  void itemChange(ItemChange change, const ItemChangeData& value) override;
  void geometryChange(const QRectF& next, const QRectF& previous) override;
  void updatePolish() override;

 private:
  void watch(QQuickItem* child);
  double m_spacing = 8;
};

}  // namespace orv::ui
