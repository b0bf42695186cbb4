// The column cells of one Details row: a text cell per column of the
// display's columns model, in the columns' order and widths, but for the
// Name column, whose place is left to the row's own Name cell. The texts are
// the roles of the row at row_index in the rows model. Every row reads the
// same columns model and makes its cells from one component an engine keeps,
// so a row costs its cells and nothing per column besides. Cells the markup
// declares inside (DetailsCell items, made with the row at less cost than one
// at a time) serve the first columns; any not needed then go.
#pragma once
#include <QAbstractItemModel>
#include <QColor>
#include <QHash>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace orv::ui {

// The row role a Details column shows: a property column (key 100 and up)
// its slot's p0..p14, slot 15 p15 and any other slot nothing; 7 location,
// 1 modified, 2 created, 3 type, 4 size, 5 extension, others attributes.
QString details_cell_role(int order_key, int property_slot);

class DetailsCells : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QAbstractItemModel* columns READ columns WRITE set_columns NOTIFY columnsChanged)
  Q_PROPERTY(QAbstractItemModel* rows READ rows WRITE set_rows NOTIFY rowsChanged)
  Q_PROPERTY(int row_index READ row_index WRITE set_row_index NOTIFY row_indexChanged)
  // The cells' text looks.
  Q_PROPERTY(double font_size READ font_size WRITE set_font_size NOTIFY lookChanged)
  Q_PROPERTY(QString font_family READ font_family WRITE set_font_family NOTIFY lookChanged)
  Q_PROPERTY(QColor color READ color WRITE set_color NOTIFY lookChanged)
  // Where the Name column's place starts in this item, and its width; 0 and 0 without one.
  Q_PROPERTY(double name_x READ name_x NOTIFY name_placeChanged)
  Q_PROPERTY(double name_width READ name_width NOTIFY name_placeChanged)
 public:
  explicit DetailsCells(QQuickItem* parent = nullptr);

  QAbstractItemModel* columns() const { return m_columns; }
  void set_columns(QAbstractItemModel* columns);
  QAbstractItemModel* rows() const { return m_rows; }
  void set_rows(QAbstractItemModel* rows);
  int row_index() const { return m_row_index; }
  void set_row_index(int row);
  double font_size() const { return m_font_size; }
  void set_font_size(double size);
  const QString& font_family() const { return m_font_family; }
  void set_font_family(const QString& family);
  const QColor& color() const { return m_color; }
  void set_color(const QColor& color);
  double name_x() const { return m_name_x; }
  double name_width() const { return m_name_width; }

 signals:
  void columnsChanged();
  void rowsChanged();
  void row_indexChanged();
  void lookChanged();
  void name_placeChanged();

 protected:
  void componentComplete() override;
  void geometryChange(const QRectF& now, const QRectF& before) override;

 private:
  struct Column {
    int order_key = 0;
    int property_slot = 0;
    double width = 0;
    bool right_aligned = false;
  };
  struct Cell {
    QPointer<QQuickItem> text;  // none for the Name column
    int role = -1;              // the rows model's role, -1 for none
    bool name = false;          // the Name column's place
  };
  std::vector<Column> read_columns() const;
  // Makes the cells anew when the Name column moved or the count changed, then lays them out and fills them.
  void lay_out();
  void fill();
  void fill_between(const QModelIndex& first, const QModelIndex& last, const QList<int>& roles);
  QQuickItem* make_cell(double x, double width, const Column& column, const QString& text);
  // A cell of the markup's, set up as make_cell sets up one it makes; none when all are taken.
  QQuickItem* take_given_cell(double x, double width, const Column& column, const QString& text);
  void place_cell(QQuickItem* item, double x, double width, const Column& column) const;
  void look_of(QQuickItem* item) const;
  // Sets one of the looks and gives it to every cell.
  template <typename T>
  void set_look(T& field, const T& value);
  QString text_of(int role) const;
  static void set_text(QQuickItem* item, const QString& text);

  QPointer<QAbstractItemModel> m_columns;
  QPointer<QAbstractItemModel> m_rows;
  int m_row_index = -1;
  double m_font_size = 14;
  QString m_font_family;
  QColor m_color;
  std::vector<Cell> m_cells;
  // The markup's cells not yet taken, until the first layout with columns.
  std::vector<QPointer<QQuickItem>> m_given;
  QHash<QByteArray, int> m_row_roles;
  double m_name_x = 0;
  double m_name_width = 0;
};

}  // namespace orv::ui
