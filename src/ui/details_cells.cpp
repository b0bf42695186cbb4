#include "ui/details_cells.h"
#include <QFont>
#include <QMetaProperty>
#include <QQmlComponent>
#include <algorithm>
#include <QQmlContext>
#include <QQmlEngine>
#include "ui/accessible_item.h"
#include "ui/window_engine.h"

namespace orv::ui {

QString details_cell_role(int order_key, int property_slot) {
  if (order_key > 99) {
    if (property_slot >= 0 && property_slot <= 15) return QStringLiteral("p%1").arg(property_slot);
    return {};
  }
  switch (order_key) {
    case 7: return QStringLiteral("location");
    case 1: return QStringLiteral("modified");
    case 2: return QStringLiteral("created");
    case 3: return QStringLiteral("type");
    case 4: return QStringLiteral("size");
    case 5: return QStringLiteral("extension");
    default: return QStringLiteral("attributes");
  }
}

namespace {

// The cell component of an engine, made once and kept with it.
QQmlComponent* cell_component(QQmlEngine* engine) {
  static const QString name = QStringLiteral("orv_details_cell");
  if (auto* made = engine->findChild<QQmlComponent*>(name, Qt::FindDirectChildrenOnly)) return made;
  auto* component = new QQmlComponent(engine, component_url(QStringLiteral("DetailsCell.qml")),
                                      QQmlComponent::PreferSynchronous, engine);
  component->setObjectName(name);
  if (component->isError()) qWarning("%s", qPrintable(component->errorString()));
  return component;
}

// The properties of the cell component's text that the cells set, looked up
// by name once for the component's class rather than at every write.
struct CellProperties {
  const QMetaObject* meta = nullptr;
  QMetaProperty alignment, elide, font, color, text;
  const QMetaObject* attached_meta = nullptr;
  QMetaProperty accessible_name;
};

CellProperties& cell_properties(const QObject* cell) {
  static CellProperties known;
  if (known.meta != cell->metaObject()) {
    const QMetaObject* m = known.meta = cell->metaObject();
    const auto named = [m](const char* name) { return m->property(m->indexOfProperty(name)); };
    known.alignment = named("horizontalAlignment");
    known.elide = named("elide");
    known.font = named("font");
    known.color = named("color");
    known.text = named("text");
  }
  return known;
}

int role_named(const QAbstractItemModel* model, const char* name) {
  const QHash<int, QByteArray> roles = model->roleNames();
  for (auto it = roles.begin(); it != roles.end(); ++it)
    if (it.value() == name) return it.key();
  return -1;
}

// The roles of a rows model by their names, made once for the model every row
// of a display reads (and shared: a copy of the table costs a count).
QHash<QByteArray, int> roles_by_name(QAbstractItemModel* model) {
  static QPointer<QAbstractItemModel> known_model;
  static QHash<QByteArray, int> known;
  if (known_model != model) {
    known.clear();
    const QHash<int, QByteArray> roles = model->roleNames();
    for (auto it = roles.begin(); it != roles.end(); ++it) known.insert(it.value(), it.key());
    known_model = model;
  }
  return known;
}

// Calls `again` after any change of the model's rows but their data changed in place.
template <typename Again>
void follow_rows(QAbstractItemModel* model, QObject* receiver, Again again) {
  QObject::connect(model, &QAbstractItemModel::modelReset, receiver, again);
  QObject::connect(model, &QAbstractItemModel::layoutChanged, receiver, again);
  QObject::connect(model, &QAbstractItemModel::rowsInserted, receiver, again);
  QObject::connect(model, &QAbstractItemModel::rowsRemoved, receiver, again);
  QObject::connect(model, &QAbstractItemModel::rowsMoved, receiver, again);
}

}  // namespace

DetailsCells::DetailsCells(QQuickItem* parent) : QQuickItem(parent) {}

void DetailsCells::set_columns(QAbstractItemModel* columns) {
  if (columns == m_columns) return;
  if (m_columns) disconnect(m_columns, nullptr, this, nullptr);
  m_columns = columns;
  if (columns) {
    const auto again = [this] { lay_out(); };
    connect(columns, &QAbstractItemModel::dataChanged, this, again);
    follow_rows(columns, this, again);
  }
  emit columnsChanged();
  lay_out();
}

void DetailsCells::set_rows(QAbstractItemModel* rows) {
  if (rows == m_rows) return;
  if (m_rows) disconnect(m_rows, nullptr, this, nullptr);
  m_rows = rows;
  m_row_roles.clear();
  if (rows) {
    m_row_roles = roles_by_name(rows);
    connect(rows, &QAbstractItemModel::dataChanged, this, &DetailsCells::fill_between);
    follow_rows(rows, this, [this] { fill(); });
  }
  emit rowsChanged();
  lay_out();
}

void DetailsCells::set_row_index(int row) {
  if (row == m_row_index) return;
  m_row_index = row;
  emit row_indexChanged();
  fill();
}

template <typename T>
void DetailsCells::set_look(T& field, const T& value) {
  if (field == value) return;
  field = value;
  emit lookChanged();
  for (const Cell& cell : m_cells)
    if (cell.text) look_of(cell.text);
}

void DetailsCells::set_font_size(double size) { set_look(m_font_size, size); }
void DetailsCells::set_font_family(const QString& family) { set_look(m_font_family, family); }
void DetailsCells::set_color(const QColor& color) { set_look(m_color, color); }

void DetailsCells::componentComplete() {
  for (QQuickItem* child : childItems()) m_given.emplace_back(child);
  QQuickItem::componentComplete();
  lay_out();
}

void DetailsCells::geometryChange(const QRectF& now, const QRectF& before) {
  QQuickItem::geometryChange(now, before);
  if (now.height() != before.height())
    for (const Cell& cell : m_cells)
      if (cell.text) cell.text->setHeight(now.height());
}

std::vector<DetailsCells::Column> DetailsCells::read_columns() const {
  std::vector<Column> columns;
  if (!m_columns) return columns;
  // The roles of the columns model every row of a display reads, looked up once for it.
  struct Roles {
    QPointer<QAbstractItemModel> model;
    int key = -1, slot = -1, width = -1, right = -1;
  };
  static Roles known;
  if (known.model != m_columns)
    known = {m_columns, role_named(m_columns, "order_key"), role_named(m_columns, "property_slot"),
             role_named(m_columns, "width"), role_named(m_columns, "right_aligned")};
  const int key = known.key, slot = known.slot, width = known.width, right = known.right;
  const int n = m_columns->rowCount();
  columns.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const QModelIndex at = m_columns->index(i, 0);
    columns.push_back({m_columns->data(at, key).toInt(), m_columns->data(at, slot).toInt(),
                       m_columns->data(at, width).toDouble(), m_columns->data(at, right).toBool()});
  }
  return columns;
}

QQuickItem* DetailsCells::make_cell(double x, double width, const Column& column, const QString& text) {
  QQmlEngine* engine = qmlEngine(this);
  if (!engine) return nullptr;
  QQmlComponent* component = cell_component(engine);
  if (!component->isReady()) return nullptr;
  QObject* made = component->beginCreate(qmlContext(this));
  auto* item = qobject_cast<QQuickItem*>(made);
  if (!item) {
    delete made;
    return nullptr;
  }
  item->setParent(this);
  item->setParentItem(this);
  // Everything set before the cell is complete: its text is laid out once.
  place_cell(item, x, width, column);
  look_of(item);
  set_text(item, text);
  component->completeCreate();
  return item;
}

QQuickItem* DetailsCells::take_given_cell(double x, double width, const Column& column, const QString& text) {
  while (!m_given.empty()) {
    QQuickItem* item = m_given.front();
    m_given.erase(m_given.begin());
    if (!item) continue;
    place_cell(item, x, width, column);
    look_of(item);
    set_text(item, text);
    return item;
  }
  return nullptr;
}

void DetailsCells::place_cell(QQuickItem* item, double x, double width, const Column& column) const {
  const CellProperties& p = cell_properties(item);
  item->setX(x);
  item->setWidth(width);
  item->setHeight(height());
  p.alignment.write(item, int(column.right_aligned ? Qt::AlignRight : Qt::AlignLeft));
  // A location keeps its start and its end, where folders differ (7: Location).
  p.elide.write(item, column.order_key == 7 ? int(Qt::ElideMiddle) : int(Qt::ElideRight));
}

void DetailsCells::look_of(QQuickItem* item) const {
  const CellProperties& p = cell_properties(item);
  // As the markup's font.pixelSize and font.family: the cell's own font with these two changed.
  QFont font = p.font.read(item).value<QFont>();
  font.setPixelSize(int(m_font_size));
  font.setFamily(m_font_family);
  p.font.write(item, font);
  p.color.write(item, m_color);
}

void DetailsCells::set_text(QQuickItem* item, const QString& text) {
  CellProperties& p = cell_properties(item);
  p.text.write(item, text);
  // The cell's name for assistive technology is its text.
  if (QObject* accessible = attached_of(item)) {
    if (p.attached_meta != accessible->metaObject()) {
      p.attached_meta = accessible->metaObject();
      p.accessible_name = p.attached_meta->property(p.attached_meta->indexOfProperty("name"));
    }
    p.accessible_name.write(accessible, text);
  }
}

QString DetailsCells::text_of(int role) const {
  // A row that went away reads no value.
  if (role < 0 || !m_rows || m_row_index < 0 || m_row_index >= m_rows->rowCount()) return {};
  return m_rows->data(m_rows->index(m_row_index, 0), role).toString();
}

void DetailsCells::lay_out() {
  if (!isComponentComplete()) return;
  const std::vector<Column> columns = read_columns();
  // The cells stand in the columns' order (as assistive technology lists them):
  // a change of which column is where makes them anew.
  bool same = columns.size() == m_cells.size();
  for (size_t i = 0; same && i < columns.size(); ++i) same = (columns[i].order_key == 0) == m_cells[i].name;
  if (!same) {
    for (Cell& cell : m_cells) delete cell.text.data();
    m_cells.assign(columns.size(), Cell{});
  }
  double x = 0, name_x = 0, name_width = 0;
  for (size_t i = 0; i < columns.size(); ++i) {
    const Column& column = columns[i];
    Cell& cell = m_cells[i];
    cell.name = column.order_key == 0;
    // The Name column's place is 4 px narrower: its cell lies inside the row's frame.
    const double width = cell.name ? column.width - 4 : column.width;
    if (cell.name) {
      name_x = x;
      name_width = width;
    } else {
      const QString role = details_cell_role(column.order_key, column.property_slot);
      cell.role = role.isEmpty() ? -1 : m_row_roles.value(role.toUtf8(), -1);
      if (cell.text) {
        place_cell(cell.text, x, width, column);
        set_text(cell.text, text_of(cell.role));
      } else {
        const QString text = text_of(cell.role);
        cell.text = take_given_cell(x, width, column, text);
        if (!cell.text) cell.text = make_cell(x, width, column, text);
      }
    }
    x += width;
  }
  // The markup's cells that no column took.
  if (m_columns) {
    for (const QPointer<QQuickItem>& unused : m_given) delete unused.data();
    m_given.clear();
  }
  if (name_x != m_name_x || name_width != m_name_width) {
    m_name_x = name_x;
    m_name_width = name_width;
    emit name_placeChanged();
  }
}

void DetailsCells::fill() {
  for (const Cell& cell : m_cells)
    if (cell.text) set_text(cell.text, text_of(cell.role));
}

void DetailsCells::fill_between(const QModelIndex& first, const QModelIndex& last, const QList<int>& roles) {
  if (m_row_index < first.row() || m_row_index > last.row()) return;
  // A change of roles no cell shows (the selection) leaves the texts.
  const bool shown = roles.isEmpty() ||
                     std::any_of(m_cells.begin(), m_cells.end(), [&](const Cell& c) { return roles.contains(c.role); });
  if (shown) fill();
}

}  // namespace orv::ui
