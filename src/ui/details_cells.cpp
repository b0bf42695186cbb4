#include "ui/details_cells.h"
#include "ui/drawn_texts.h"
#include "ui/test_hooks.h"
#include "ui/shared_globals.h"

#include <QPainter>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QQuickWindow>
#include <algorithm>
#include <deque>
#include <utility>
#include "ui/item_glyphs.h"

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

// The cells that follow one source (a rows model, a columns model or a
// theme) share one set of connections to it, made for the first of them and
// gone with the source, and are told in the order they came: a connection
// of its own to each of a dozen signals cost every row some kilobytes.
class CellsFollowers : public QObject {
 public:
  enum Kind { Rows, Columns, Looks };

  static void join(QObject* source, Kind kind, DetailsCells* cells) {
    if (source) of(source, kind, true)->m_cells.push_back(cells);
  }
  static void leave(QObject* source, Kind kind, DetailsCells* cells) {
    CellsFollowers* followers = source ? of(source, kind, false) : nullptr;
    if (!followers) return;
    auto& list = followers->m_cells;
    const auto at = std::find(list.begin(), list.end(), cells);
    if (at == list.end()) return;
    // Cells that go while the others are told leave a gap, closed after.
    if (followers->m_telling > 0)
      *at = nullptr;
    else
      list.erase(at);
  }
  ~CellsFollowers() override { all().remove({m_source, m_kind}); }

 private:
  using Key = std::pair<QObject*, int>;
  static QHash<Key, CellsFollowers*>& all() {
    static QHash<Key, CellsFollowers*> followers;
    return followers;
  }
  // The cells following the source for that kind, made with their connections if `make`.
  static CellsFollowers* of(QObject* source, Kind kind, bool make) {
    const auto found = all().constFind({source, kind});
    if (found != all().cend()) return *found;
    return make ? new CellsFollowers(source, kind) : nullptr;
  }

  CellsFollowers(QObject* source, Kind kind) : QObject(source), m_source(source), m_kind(kind) {
    all().insert({source, kind}, this);
    if (kind == Looks) {
      for (auto changed : {&Theme::scaled_14Changed, &Theme::text_fontChanged, &Theme::text_secondaryChanged,
                           &Theme::textChanged, &Theme::row_heightChanged})
        connect(static_cast<Theme*>(source), changed, this,
                [this] { tell([](DetailsCells* c) { c->take_theme_look(); }); });
      return;
    }
    auto* model = static_cast<QAbstractItemModel*>(source);
    if (kind == Rows) {
      connect(model, &QAbstractItemModel::dataChanged, this,
              [this](const QModelIndex& first, const QModelIndex& last, const QList<int>& roles) {
                tell([&](DetailsCells* c) { c->fill_between(first, last, roles); });
              });
      follow_rows(model, this, [this] { tell([](DetailsCells* c) { c->fill(); }); });
    } else {
      const auto again = [this] { tell([](DetailsCells* c) { c->lay_out(); }); };
      connect(model, &QAbstractItemModel::dataChanged, this, again);
      follow_rows(model, this, again);
    }
  }

  // Tells the cells there now; those that come meanwhile read the source as they come.
  template <typename Tell>
  void tell(Tell told) {
    ++m_telling;
    for (size_t i = 0, n = m_cells.size(); i < n; ++i)
      if (DetailsCells* c = m_cells[i]) told(c);
    if (--m_telling == 0) std::erase(m_cells, nullptr);
  }

  QObject* m_source;
  Kind m_kind;
  std::vector<DetailsCells*> m_cells;
  int m_telling = 0;
};

namespace {

// The pictures the rows show, by URL and pixel ratio, shared by every row
// that shows one (as the engine shares an Image's), each with the number of
// rows showing it; of those no row shows any more, the last 64 let go are
// kept. (Whether another holder shares a picture's data tells nothing: the
// window's pictures and their cache share it for as long as they hold it.)
constexpr qsizetype kKeptPictures = 64;
using PictureKey = std::pair<QString, double>;
struct KeptPicture {
  QImage image;
  int rows = 0;
};
struct KeptPictures {
  QHash<PictureKey, KeptPicture> all;
  // The pictures as rows let go of them, oldest first (one may stand here
  // again, or be shown again since).
  std::deque<PictureKey> let_go;
};
KeptPictures& kept_pictures() {
  static KeptPictures kept;
  return kept;
}

// The kept picture of the URL, now shown by one row more (none if not kept).
QImage use_kept_picture(const QString& url, double ratio) {
  auto& all = kept_pictures().all;
  const auto found = all.find({url, ratio});
  if (found == all.end()) return {};
  ++found->rows;
  return found->image;
}

// Keeps a picture a row has come to show; the one kept already if another row took it first.
QImage keep_picture(const QString& url, double ratio, const QImage& picture) {
  KeptPicture& kept = kept_pictures().all[{url, ratio}];
  if (kept.image.isNull()) kept.image = picture;
  ++kept.rows;
  return kept.image;
}

void let_go_of_picture(const QString& url, double ratio) {
  auto& [all, let_go] = kept_pictures();
  const auto found = all.find({url, ratio});
  if (found == all.end() || --found->rows > 0) return;
  let_go.push_back({url, ratio});
  while (qsizetype(let_go.size()) > kKeptPictures) {
    const auto oldest = all.find(let_go.front());
    if (oldest != all.end() && oldest->rows == 0) all.erase(oldest);
    let_go.pop_front();
  }
}

// The picture an Image of source size 16 x 16 shows for an image provider's
// URL at the pixel ratio: asked for at 16 x 16 pixels times the ratio.
QImage provided_picture(QQmlEngine* engine, const QString& url, double ratio) {
  const QUrl at(url);
  if (!engine || at.scheme() != QLatin1String("image")) return {};
  auto* provider = dynamic_cast<QQuickImageProvider*>(engine->imageProvider(at.host()));
  if (!provider || provider->imageType() != QQmlImageProviderBase::Image) return {};
  QSize size;
  return provider->requestImage(at.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority).mid(1), &size,
                                QSize(16, 16) * ratio);
}

constexpr double kIcon = 16;

}  // namespace

DetailsCells::DetailsCells(QQuickItem* parent) : QQuickItem(parent) { setFlag(ItemHasContents); }

DetailsCells::~DetailsCells() {
  CellsFollowers::leave(m_columns, CellsFollowers::Columns, this);
  CellsFollowers::leave(m_rows, CellsFollowers::Rows, this);
  CellsFollowers::leave(m_theme, CellsFollowers::Looks, this);
  let_go_of_picture();
  forget_accessible_parts(this);
}

void DetailsCells::let_go_of_picture() {
  if (m_picture.kept) orv::ui::let_go_of_picture(m_picture.url, m_picture.ratio);
  m_picture.kept = false;
}

qsizetype kept_row_pictures() { return kept_pictures().all.size(); }

void DetailsCells::set_draws_icon(bool on) {
  if (on == m_draws_icon) return;
  m_draws_icon = on;
  emit lookChanged();
  tell_reader();
  accessible_parts_changed(this);
  show_picture();
  update();
}

QRectF DetailsCells::icon_box() const {
  return {m_name_x + icon_x(), (height() - kIcon) / 2, kIcon, kIcon};
}

void DetailsCells::show_picture() {
  const QString url = m_draws_icon && isComponentComplete() ? m_marks.icon : QString();
  const double ratio = window() ? window()->effectiveDevicePixelRatio() : 1;
  if (url == m_picture.url && ratio == m_picture.ratio && (m_asked_url == url || !m_picture.image.isNull())) return;
  const bool was_shown = picture_shown();
  let_go_of_picture();
  m_picture = {url, ratio, url.isEmpty() ? QImage() : use_kept_picture(url, ratio)};
  m_picture.kept = !m_picture.image.isNull();
  m_asked_url.clear();
  ++m_asked;
  if (!url.isEmpty() && m_picture.image.isNull()) {
    // Asked for after this change, as an Image loads its picture apart from
    // what set its source; the glyph until then.
    m_asked_url = url;
    QMetaObject::invokeMethod(this, [this, asked = m_asked] { take_picture(asked); }, Qt::QueuedConnection);
  }
  if (was_shown != picture_shown()) emit pictureChanged();
  update();
}

void DetailsCells::take_picture(quint64 asked) {
  if (asked != m_asked) return;
  m_asked_url.clear();
  QImage picture = provided_picture(qmlEngine(this), m_picture.url, m_picture.ratio);
  if (picture.isNull()) return;
  m_picture.image = keep_picture(m_picture.url, m_picture.ratio, picture);
  m_picture.kept = true;
  emit pictureChanged();
  update();
}

void DetailsCells::itemChange(ItemChange change, const ItemChangeData& data) {
  QQuickItem::itemChange(change, data);
  // The picture and the glyph are drawn for the screen's density.
  if (change == ItemDevicePixelRatioHasChanged || change == ItemSceneChange) show_picture();
}

void DetailsCells::set_columns(QAbstractItemModel* columns) {
  if (columns == m_columns) return;
  CellsFollowers::leave(m_columns, CellsFollowers::Columns, this);
  m_columns = columns;
  CellsFollowers::join(columns, CellsFollowers::Columns, this);
  emit columnsChanged();
  lay_out();
}

void DetailsCells::set_rows(QAbstractItemModel* rows) {
  if (rows == m_rows) return;
  CellsFollowers::leave(m_rows, CellsFollowers::Rows, this);
  m_rows = rows;
  m_row_roles.clear();
  m_name_roles = {};
  m_mark_roles = {};
  if (rows) {
    m_row_roles = roles_by_name(rows);
    m_name_roles = {m_row_roles.value("name", -1), m_row_roles.value("label_bold", -1), m_row_roles.value("hidden", -1)};
    m_mark_roles = {m_row_roles.value("cut", -1),   m_row_roles.value("depth", -1),
                    m_row_roles.value("is_folder", -1), m_row_roles.value("cloud", -1),
                    m_row_roles.value("label_colour", -1), m_row_roles.value("icon", -1),
                    m_row_roles.value("expanded", -1)};
    CellsFollowers::join(rows, CellsFollowers::Rows, this);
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
void DetailsCells::set_drawn(T& field, const T& value, void (DetailsCells::*changed)()) {
  if (field == value) return;
  field = value;
  emit(this->*changed)();
  tell_reader();
  update();
}

void DetailsCells::set_expanders(bool shown) {
  set_drawn(m_expanders, shown, &DetailsCells::nameChanged);
  tell_expander();
}
void DetailsCells::set_name_color(const QColor& color) { set_drawn(m_name_color, color, &DetailsCells::nameChanged); }
void DetailsCells::set_name_shown(bool shown) {
  set_drawn(m_name_shown, shown, &DetailsCells::nameChanged);
  tell_extras();
}

void DetailsCells::tell_expander() {
  if (expander_shown() == m_expander_told) return;
  m_expander_told = expander_shown();
  emit has_expanderChanged();
}

void DetailsCells::tell_extras() {
  if (extras() == m_extras_told) return;
  m_extras_told = extras();
  emit extrasChanged();
}

QFont DetailsCells::name_font() const {
  return shared_font(m_font_family, m_font_size, m_name_bold ? QFont::DemiBold : QFont::Normal);
}

double DetailsCells::name_drawn_width() const {
  if (m_name.isEmpty()) return 0;
  return std::max(0.0, std::min(text_width(m_name, name_font()), name_room()));
}

bool name_shortened(const DetailsCells& cells) {
  return cells.m_has_name && cells.m_name_shown && !cells.m_name.isEmpty() &&
         cells.text_width(cells.m_name, cells.name_font()) > cells.name_room() + 0.01;
}

void DetailsCells::set_font_size(double size) { set_drawn(m_font_size, size, &DetailsCells::lookChanged); }
void DetailsCells::set_font_family(const QString& family) { set_drawn(m_font_family, family, &DetailsCells::lookChanged); }
void DetailsCells::set_color(const QColor& color) { set_drawn(m_color, color, &DetailsCells::lookChanged); }

QFont DetailsCells::font() const {
  // As a Text's font.pixelSize and font.family: the application's font with these two changed.
  return shared_font(m_font_family, m_font_size, QFont::Normal);
}

double DetailsCells::text_width(const QString& text) const { return text_width(text, font()); }

double DetailsCells::text_width(const QString& text, const QFont& font) { return drawn_text_width(text, font); }

bool DetailsCells::shortened(const Cell& cell) const {
  return !cell.text.isEmpty() && text_width(cell.text) > cell.width - 2 * kPadding + 0.01;
}

DetailsCells::Drawing DetailsCells::drawing() const {
  Drawing d;
  d.cells = m_cells;
  d.font = font();
  d.color = m_color;
  d.height = height();
  if (m_has_name && m_name_shown) {
    d.name = m_name;
    d.name_font = name_font();
    d.name_color = m_name_hidden || !m_name_color.isValid() ? m_color : m_name_color;
    d.name_x = m_name_x + name_start();
    d.name_room = name_room();
  }
  if (m_draws_icon) {
    const QRectF box = icon_box();
    if (!m_picture.image.isNull()) {
      // Fitted into the box and in its middle, as an Image that keeps the picture's shape.
      const QSizeF size = QSizeF(m_picture.image.size()).scaled(box.size(), Qt::KeepAspectRatio);
      d.icon = m_picture.image;
      d.icon_box = QRectF(box.center() - QPointF(size.width() / 2, size.height() / 2), size);
    } else {
      const QColor colour = m_color;
      const bool folder = m_marks.is_folder;
      d.icon = shared_glyph_picture(&FileIcon::staticMetaObject, FileIcon::look_of(colour, folder), box.size(),
                                    window() ? window()->effectiveDevicePixelRatio() : 1,
                                    [colour, folder](QPainter* p) {
                                      paint_file_icon(p, QSizeF(kIcon, kIcon), colour, folder);
                                    });
      d.icon_box = box;
    }
  }
  return d;
}

void DetailsCells::draw(QPainter* painter, const Drawing& d) {
  if (!d.icon.isNull()) {
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter->drawImage(d.icon_box, d.icon);
    painter->restore();
  }
  TextPainter texts(painter);
  if (!d.name.isEmpty()) {
    texts.set_look(d.name_font, d.name_color);
    texts.put(d.name, Qt::ElideRight, d.name_room, d.name_x, d.height, false);
  }
  texts.set_look(d.font, d.color);
  for (const Cell& cell : d.cells)
    texts.put(cell.text, cell.elide, cell.width - 2 * kPadding, cell.x + kPadding, d.height,
              bool(cell.alignment & Qt::AlignRight));
}

void DetailsCells::paint(QPainter* painter) const { draw(painter, drawing()); }

const DetailsCells::Cell* DetailsCells::cell_of_part(int part) const {
  const int i = part - first_text_part() - (m_has_name ? 1 : 0);
  return i >= 0 && size_t(i) < m_cells.size() ? &m_cells[size_t(i)] : nullptr;
}

QAccessible::Role DetailsCells::accessible_part_role(int part) const {
  return m_draws_icon && part == 0 ? QAccessible::Graphic : QAccessible::StaticText;
}

QString DetailsCells::accessible_part_text(int part) const {
  if (m_draws_icon && part == 0) return {};
  if (m_has_name && part == first_text_part()) return m_name;
  const Cell* cell = cell_of_part(part);
  return cell ? cell->text : QString();
}

QRectF DetailsCells::accessible_part_rect(int part) const {
  if (m_draws_icon && part == 0) return icon_box();
  if (m_has_name && part == first_text_part())
    return {m_name_x + name_start(), 0, std::max(0.0, name_room()), height()};
  const Cell* cell = cell_of_part(part);
  return cell ? QRectF(cell->x, 0, cell->width, height()) : QRectF();
}

bool DetailsCells::accessible_part_shown(int part) const {
  if (m_draws_icon && part == 0) return picture_shown();
  return !(m_has_name && part == first_text_part()) || m_name_shown;
}

QString DetailsCells::accessible_part_label(int part) const {
  // The title of the column of the part's cell: the cells keep the columns' order, the Name column left out.
  int cell = part - first_text_part() - (m_has_name ? 1 : 0);
  if (cell < 0 || !m_columns) return {};
  const int key = role_named(m_columns, "order_key"), label = role_named(m_columns, "label");
  for (int i = 0, n = m_columns->rowCount(); i < n; ++i) {
    const QModelIndex at = m_columns->index(i, 0);
    if (m_columns->data(at, key).toInt() == 0) continue;
    if (cell-- == 0) return m_columns->data(at, label).toString();
  }
  return {};
}

void DetailsCells::geometryChange(const QRectF& now, const QRectF& before) {
  QQuickItem::geometryChange(now, before);
  if (now.height() != before.height()) tell_reader();
  if (now.size() != before.size()) update();
}

void DetailsCells::tell_reader() {
  if (m_reader) m_reader->cells_changed();
}

QSGNode* DetailsCells::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
  // A copy of what the row draws (cheap: shared strings), so that drawing reads nothing of the item.
  return painted_node(*this, old, [d = drawing()](QPainter* p) { draw(p, d); });
}

void DetailsCells::componentComplete() {
  QQuickItem::componentComplete();
  if (m_theme_look) follow_theme();
  lay_out();
  show_picture();
}

namespace {
// The theme of the window an item was made in. Every row of a display asks
// with the display's rows model: looked up once for it.
Theme* theme_of(const QObject* item, const QAbstractItemModel* rows) {
  static QPointer<const QAbstractItemModel> known_rows;
  static QPointer<Theme> known_theme;
  if (rows && rows == known_rows && known_theme) return known_theme;
  SharedGlobals* globals = SharedGlobals::of_object(item);
  Theme* theme = globals ? globals->theme() : nullptr;
  if (rows) {
    known_rows = rows;
    known_theme = theme;
  }
  return theme;
}
}  // namespace

void DetailsCells::set_theme_look(bool on) {
  if (on == m_theme_look) return;
  m_theme_look = on;
  if (!on) CellsFollowers::leave(m_theme, CellsFollowers::Looks, this);
  if (!on) m_theme = nullptr;
  emit lookChanged();
  tell_reader();
  if (on && isComponentComplete()) follow_theme();
}

void DetailsCells::follow_theme() {
  Theme* theme = theme_of(this, m_rows);
  if (theme != m_theme) {
    CellsFollowers::leave(m_theme, CellsFollowers::Looks, this);
    m_theme = theme;
    CellsFollowers::join(theme, CellsFollowers::Looks, this);
  }
  take_theme_look();
}

void DetailsCells::take_theme_look() {
  const auto* theme = qobject_cast<const Theme*>(m_theme.data());
  if (!theme) return;
  set_font_size(theme->scaled_14());
  set_font_family(theme->text_font());
  set_color(theme->text_secondary());
  set_name_color(theme->text());
  setHeight(theme->row_height());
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

QVariant DetailsCells::value_of(int role) const {
  // A row that went away reads no value.
  if (role < 0 || !m_rows || m_row_index < 0 || m_row_index >= m_rows->rowCount()) return {};
  return m_rows->data(m_rows->index(m_row_index, 0), role);
}

QString DetailsCells::text_of(int role) const { return value_of(role).toString(); }

void DetailsCells::lay_out() {
  if (!isComponentComplete()) return;
  const std::vector<Column> columns = read_columns();
  std::vector<Cell> cells;
  cells.reserve(columns.size());
  double x = 0, name_x = 0, name_width = 0;
  bool has_name = false;
  for (const Column& column : columns) {
    // The Name column's place is 4 px narrower: its cell lies inside the row's frame.
    if (column.order_key == 0) {
      has_name = true;
      name_x = x;
      name_width = column.width - 4;
      x += name_width;
      continue;
    }
    Cell cell;
    cell.x = x;
    cell.width = column.width;
    cell.alignment = column.right_aligned ? Qt::AlignRight : Qt::AlignLeft;
    // A location keeps its start and its end, where folders differ (7: Location).
    cell.elide = column.order_key == 7 ? Qt::ElideMiddle : Qt::ElideRight;
    const QString role = details_cell_role(column.order_key, column.property_slot);
    cell.role = role.isEmpty() ? -1 : m_row_roles.value(role.toUtf8(), -1);
    cell.text = text_of(cell.role);
    cells.push_back(std::move(cell));
    x += column.width;
  }
  const int before = accessible_part_count();
  m_cells = std::move(cells);
  m_has_name = has_name;
  fill_name();
  // As wide as the columns, unless the markup sets a width.
  setImplicitWidth(x);
  if (accessible_part_count() != before) accessible_parts_changed(this);
  update();
  if (name_x != m_name_x || name_width != m_name_width) {
    m_name_x = name_x;
    m_name_width = name_width;
    emit name_placeChanged();
    emit nameChanged();
    tell_reader();
  }
}

void DetailsCells::set_cell_text(size_t i, const QString& text) {
  if (m_cells[i].text == text) return;
  m_cells[i].text = text;
  accessible_part_renamed(this, int(i) + first_text_part() + (m_has_name ? 1 : 0));
  update();
}

void DetailsCells::fill_name() {
  QString name = text_of(m_name_roles.name);
  const bool bold = value_of(m_name_roles.bold).toBool(), hidden = value_of(m_name_roles.hidden).toBool();
  if (name == m_name && bold == m_name_bold && hidden == m_name_hidden) return;
  const bool renamed = name != m_name;
  m_name = std::move(name);
  m_name_bold = bold;
  m_name_hidden = hidden;
  if (renamed && m_has_name) accessible_part_renamed(this, first_text_part());
  emit nameChanged();
  tell_reader();
  update();
}

void DetailsCells::fill_marks() {
  Marks marks{value_of(m_mark_roles.cut).toBool(),          value_of(m_mark_roles.depth).toInt(),
              value_of(m_mark_roles.is_folder).toBool(),    value_of(m_mark_roles.cloud).toInt(),
              value_of(m_mark_roles.label_colour).toUInt() != 0, value_of(m_mark_roles.icon).toString(),
              value_of(m_mark_roles.expanded).toBool()};
  if (marks == m_marks) return;
  m_marks = std::move(marks);
  // A cut item's row is drawn faded.
  setOpacity(m_marks.cut ? 0.5 : 1.0);
  emit marksChanged();
  // The name's place and room follow the depth and the badge.
  emit nameChanged();
  tell_reader();
  show_picture();
  update();
  tell_expander();
  tell_extras();
}

void DetailsCells::fill() {
  fill_name();
  fill_marks();
  for (size_t i = 0; i < m_cells.size(); ++i) set_cell_text(i, text_of(m_cells[i].role));
}

void DetailsCells::fill_between(const QModelIndex& first, const QModelIndex& last, const QList<int>& roles) {
  if (m_row_index < first.row() || m_row_index > last.row()) return;
  const MarkRoles& m = m_mark_roles;
  if (roles.isEmpty() || std::any_of(roles.begin(), roles.end(), [&](int r) {
        return r == m.cut || r == m.depth || r == m.is_folder || r == m.cloud || r == m.label_colour || r == m.icon ||
               r == m.expanded;
      }))
    fill_marks();
  // A change of roles no cell shows (the selection) leaves the texts.
  const bool shown = roles.isEmpty() || roles.contains(m_name_roles.name) || roles.contains(m_name_roles.bold) ||
                     roles.contains(m_name_roles.hidden) ||
                     std::any_of(m_cells.begin(), m_cells.end(), [&](const Cell& c) { return roles.contains(c.role); });
  if (shown) fill();
}

}  // namespace orv::ui
