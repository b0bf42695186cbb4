// The texts of one Details row, drawn by this one item: a text cell per
// column of the display's columns model, in the columns' order and widths,
// and the name in the Name column's place, where the row's Name cell puts
// it (after its icon; the rest of that place is the Name cell's). The texts
// are the roles of the row at row_index in the rows model. The
// texts are laid out once for every row that shows them (a list repeats its
// dates, types and sizes) and drawn without an item each; assistive
// technology meets each cell as a text of the row (AccessibleParts).
#pragma once
#include <QAbstractItemModel>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <vector>
#include "ui/accessible_item.h"

namespace orv::ui {

// The row role a Details column shows: a property column (key 100 and up)
// its slot's p0..p14, slot 15 p15 and any other slot nothing; 7 location,
// 1 modified, 2 created, 3 type, 4 size, 5 extension, others attributes.
QString details_cell_role(int order_key, int property_slot);

class CellsFollowers;

// What reads a row's cells and is told of the changes of what it reads (the
// name's place, the marks, the looks, the height) by the cells themselves,
// without a connection of its own: the row's folder expander.
class CellsReader {
 public:
  virtual void cells_changed() = 0;

 protected:
  ~CellsReader() = default;
};

class DetailsCells : public QQuickItem, public AccessibleParts {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QAbstractItemModel* columns READ columns WRITE set_columns NOTIFY columnsChanged)
  Q_PROPERTY(QAbstractItemModel* rows READ rows WRITE set_rows NOTIFY rowsChanged)
  Q_PROPERTY(int row_index READ row_index WRITE set_row_index NOTIFY row_indexChanged)
  // The cells' text looks.
  Q_PROPERTY(double font_size READ font_size WRITE set_font_size NOTIFY lookChanged)
  Q_PROPERTY(QString font_family READ font_family WRITE set_font_family NOTIFY lookChanged)
  Q_PROPERTY(QColor color READ color WRITE set_color NOTIFY lookChanged)
  // The looks taken from the window's theme and kept as it changes: its
  // 14 px text font, its secondary text colour for the cells, its text
  // colour for the name and its row height as the item's height (one C++
  // connection a row instead of a binding a look).
  Q_PROPERTY(bool theme_look READ theme_look WRITE set_theme_look NOTIFY lookChanged)
  // Where the Name column's place starts in this item, and its width; 0 and 0 without one.
  Q_PROPERTY(double name_x READ name_x NOTIFY name_placeChanged)
  Q_PROPERTY(double name_width READ name_width NOTIFY name_placeChanged)
  // The Name column's place in a row: indented 16 px a level under expanded
  // folders from 8 px, the folder expander's 24 px there while expanders are
  // shown, the 16 px icon in 24 px, then the name to 8 px before the place's
  // end, less the cloud badge's 24 px after it where the row has one (not
  // while it is renamed in place). In the place's coordinates; the
  // expander's pointer band in the item's, -1 on a row without one.
  Q_PROPERTY(bool expanders READ expanders WRITE set_expanders NOTIFY nameChanged)
  Q_PROPERTY(bool expander_shown READ expander_shown NOTIFY nameChanged)
  // Whether the row shows the folder expander (expander_shown), told only as it changes.
  Q_PROPERTY(bool has_expander READ expander_shown NOTIFY has_expanderChanged)
  Q_PROPERTY(double expander_x READ expander_x NOTIFY nameChanged)
  Q_PROPERTY(double expander_band READ expander_band NOTIFY nameChanged)
  Q_PROPERTY(double icon_x READ icon_x NOTIFY nameChanged)
  Q_PROPERTY(bool badge READ badge NOTIFY nameChanged)
  // Whether the row shows any of what only some rows show: the label mark,
  // the badge or the editor; told only as it changes.
  Q_PROPERTY(bool extras READ extras NOTIFY extrasChanged)
  // The row's icon drawn by the cells in the Name column's place, 16 px at
  // icon_x in the middle of the height (while set): the picture at the
  // icon's URL, asked of the window's image provider after the change that
  // named it (at once where another row shows it), fitted into the box; the
  // drawn folder or page in the cells' colour until it has come and without
  // one. Assistive technology meets it as a graphic, there while the picture is.
  Q_PROPERTY(bool draws_icon READ draws_icon WRITE set_draws_icon NOTIFY lookChanged)
  Q_PROPERTY(bool picture_shown READ picture_shown NOTIFY pictureChanged)
  // The name: where it starts in the Name column's place, the room it has
  // there (shortened to fit), its colour (a hidden item's is the cells'),
  // whether it shows (not while renamed in place), and the width it takes.
  Q_PROPERTY(double name_start READ name_start NOTIFY nameChanged)
  Q_PROPERTY(double name_room READ name_room NOTIFY nameChanged)
  Q_PROPERTY(QColor name_color READ name_color WRITE set_name_color NOTIFY nameChanged)
  Q_PROPERTY(bool name_shown READ name_shown WRITE set_name_shown NOTIFY nameChanged)
  Q_PROPERTY(double name_drawn_width READ name_drawn_width NOTIFY nameChanged)
  Q_PROPERTY(QString name READ name NOTIFY nameChanged)
  // The row's marks that the rest of the row shows, read with its texts (typed,
  // so that the row's markup reads them without going through the row's
  // object): cut, the depth under expanded folders, a folder, the cloud state,
  // whether it has a label colour, the picture's URL, and whether the folder
  // is expanded in place. The cells of a cut item are drawn at half opacity.
  Q_PROPERTY(bool cut READ cut NOTIFY marksChanged)
  Q_PROPERTY(int depth READ depth NOTIFY marksChanged)
  Q_PROPERTY(bool is_folder READ is_folder NOTIFY marksChanged)
  Q_PROPERTY(int cloud READ cloud NOTIFY marksChanged)
  Q_PROPERTY(bool labelled READ labelled NOTIFY marksChanged)
  Q_PROPERTY(QString icon READ icon NOTIFY marksChanged)
  Q_PROPERTY(bool expanded READ expanded NOTIFY marksChanged)
 public:
  // A text cell: its place in the item, how it lines up and shortens, and its text.
  struct Cell {
    QString text;
    double x = 0, width = 0;
    Qt::Alignment alignment = Qt::AlignLeft;
    Qt::TextElideMode elide = Qt::ElideRight;
    int role = -1;  // the rows model's role, -1 for none
  };
  // Room left and right of a cell's text.
  static constexpr double kPadding = 8;

  explicit DetailsCells(QQuickItem* parent = nullptr);
  ~DetailsCells() override;

  // The one reader told of the cells' changes (none: null); it lets go before it goes.
  CellsReader* reader() const { return m_reader; }
  void set_reader(CellsReader* reader) { m_reader = reader; }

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
  bool theme_look() const { return m_theme_look; }
  void set_theme_look(bool on);
  double name_x() const { return m_name_x; }
  double name_width() const { return m_name_width; }
  bool draws_icon() const { return m_draws_icon; }
  void set_draws_icon(bool on);
  bool picture_shown() const { return !m_picture.image.isNull(); }
  // Where the icon is drawn, in the item's coordinates.
  QRectF icon_box() const;
  bool expanders() const { return m_expanders; }
  void set_expanders(bool shown);
  bool expander_shown() const { return m_expanders && m_marks.is_folder; }
  double expander_x() const { return 8 + 16.0 * m_marks.depth; }
  double expander_band() const { return expander_shown() ? m_name_x + expander_x() : -1; }
  double icon_x() const { return expander_x() + (m_expanders ? 24 : 0); }
  bool badge() const { return m_marks.cloud > 0 && m_name_shown; }
  bool extras() const { return m_marks.labelled || m_marks.cloud > 0 || !m_name_shown; }
  double name_start() const { return icon_x() + 24; }
  double name_room() const { return m_name_width - name_start() - 8 - (badge() ? 24 : 0); }
  const QColor& name_color() const { return m_name_color; }
  void set_name_color(const QColor& color);
  bool name_shown() const { return m_name_shown; }
  void set_name_shown(bool shown);
  double name_drawn_width() const;
  // The name as it reads from the row (the label's bold and the hidden mark with it).
  const QString& name() const { return m_name; }
  bool cut() const { return m_marks.cut; }
  int depth() const { return m_marks.depth; }
  bool is_folder() const { return m_marks.is_folder; }
  int cloud() const { return m_marks.cloud; }
  bool labelled() const { return m_marks.labelled; }
  const QString& icon() const { return m_marks.icon; }
  bool expanded() const { return m_marks.expanded; }
  // The font of the name (the cells' font, bold for a label that says so).
  QFont name_font() const;
  // Whether there is a Name column, and so the name as the first part.
  bool has_name() const { return m_has_name; }
  friend bool name_shortened(const DetailsCells& cells);

  // The text cells, in the columns' order (the Name column left out).
  const std::vector<Cell>& cells() const { return m_cells; }
  // The font the cells are drawn in.
  QFont font() const;
  // The width a cell's text takes when drawn whole (in the font given, else the cells').
  double text_width(const QString& text) const;
  static double text_width(const QString& text, const QFont& font);
  // Whether the cell's text is drawn shortened.
  bool shortened(const Cell& cell) const;

  // Draws the texts, in the item's coordinates.
  void paint(QPainter* painter) const;

  int accessible_part_count() const override {
    return int(m_cells.size()) + (m_has_name ? 1 : 0) + (m_draws_icon ? 1 : 0);
  }
  QAccessible::Role accessible_part_role(int part) const override;
  QString accessible_part_text(int part) const override;
  QRectF accessible_part_rect(int part) const override;
  bool accessible_part_shown(int part) const override;
  QString accessible_part_label(int part) const override;

 signals:
  void columnsChanged();
  void rowsChanged();
  void row_indexChanged();
  void lookChanged();
  void name_placeChanged();
  void nameChanged();
  void marksChanged();
  void pictureChanged();
  void extrasChanged();
  void has_expanderChanged();

 protected:
  void componentComplete() override;
  void geometryChange(const QRectF& now, const QRectF& before) override;
  void itemChange(ItemChange change, const ItemChangeData& data) override;
  // Drawn by the software renderer's painter straight into the window (no
  // picture a row), else from a texture of the texts drawn.
  QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;

 private:
  friend class CellsFollowers;
  struct Column {
    int order_key = 0;
    int property_slot = 0;
    double width = 0;
    bool right_aligned = false;
  };
  // What the item draws, with its fonts and colours.
  struct Drawing {
    std::vector<Cell> cells;
    QFont font;
    QColor color;
    double height = 0;
    QString name;  // empty when the name isn't drawn
    QFont name_font;
    QColor name_color;
    double name_x = 0, name_room = 0;
    // The icon: the picture fitted into its box, else the drawn glyph; none without an icon.
    QImage icon;
    QRectF icon_box;
  };
  Drawing drawing() const;
  static void draw(QPainter* painter, const Drawing& drawing);
  std::vector<Column> read_columns() const;
  // Places the cells by the columns, then fills them.
  void lay_out();
  void fill();
  void fill_between(const QModelIndex& first, const QModelIndex& last, const QList<int>& roles);
  QVariant value_of(int role) const;
  QString text_of(int role) const;
  void set_cell_text(size_t i, const QString& text);
  void fill_name();
  void fill_marks();
  void follow_theme();
  void take_theme_look();
  // The picture of the icon's URL: shown at once where another row shows
  // it, else asked for after this change; none for none.
  void show_picture();
  void take_picture(quint64 asked);
  void let_go_of_picture();
  // The first part that is a cell or the name, after the icon's.
  int first_text_part() const { return m_draws_icon ? 1 : 0; }
  // The cell at the part's index (the name first when there is one), or none.
  const Cell* cell_of_part(int part) const;
  // Sets a field the item draws with, tells its change and draws again.
  template <typename T>
  void set_drawn(T& field, const T& value, void (DetailsCells::*changed)());
  // extrasChanged once extras() is other than last told.
  void tell_extras();
  // has_expanderChanged once expander_shown() is other than last told.
  void tell_expander();
  // Tells the reader of a change of what it reads.
  void tell_reader();

  QPointer<QAbstractItemModel> m_columns;
  QPointer<QAbstractItemModel> m_rows;
  CellsReader* m_reader = nullptr;
  int m_row_index = -1;
  double m_font_size = 14;
  QString m_font_family;
  QColor m_color;
  bool m_theme_look = false;
  QPointer<QObject> m_theme;
  std::vector<Cell> m_cells;
  QHash<QByteArray, int> m_row_roles;
  // The rows model's roles of the name and its looks, -1 for none.
  struct NameRoles {
    int name = -1, bold = -1, hidden = -1;
  } m_name_roles;
  // The rows model's roles of the marks, -1 for none.
  struct MarkRoles {
    int cut = -1, depth = -1, is_folder = -1, cloud = -1, label_colour = -1, icon = -1, expanded = -1;
  } m_mark_roles;
  struct Marks {
    bool cut = false;
    int depth = 0;
    bool is_folder = false;
    int cloud = 0;
    bool labelled = false;
    QString icon;
    bool expanded = false;
    bool operator==(const Marks&) const = default;
  } m_marks;
  double m_name_x = 0;
  double m_name_width = 0;
  bool m_has_name = false;
  QString m_name;
  bool m_name_bold = false;
  bool m_name_hidden = false;
  bool m_expanders = false;
  bool m_draws_icon = false;
  // The picture shown (shared with the other rows that show its URL), the
  // URL asked for, and which asking is the latest.
  struct Picture {
    QString url;
    double ratio = 1;
    QImage image;
    // Counted among the rows that show the kept picture.
    bool kept = false;
  } m_picture;
  QString m_asked_url;
  quint64 m_asked = 0;
  QColor m_name_color;
  bool m_name_shown = true;
  bool m_extras_told = false;  // extras() as last told
  bool m_expander_told = false;  // expander_shown() as last told
};

}  // namespace orv::ui
