/*
 * Packs list rows into compact records and serves them to Qt views as model roles, keeps lists of
 * objects and hands out cached pictures by URL. The property order of ListRow's meta-object fixes
 * every slot: pack_row writes by it, while field and row read by it, and a role is Qt::UserRole
 * plus the property index. New rows arrive through the set, update or replace calls, which choose
 * between a full reset and changes in place; each ends by clearing the awaiting flag. Pictures go
 * in through put, whose URL later leads the engine to requestImage, with a lock guarding the
 * shared table.
 */
#include "ui/display_models.h"
#include <QQmlEngine>
#include <QUrl>
#include <algorithm>
#include <bit>
#include "ui/accessible_item.h"
#include "ui/objects_gen.h"
#include "ui/test_hooks.h"

namespace orv::ui {

namespace {

// Where each field of ListRow is kept in a packed row: a text slot, a number
// slot or a flag bit, by the field's property index.
using Slot = ListRowModel::Place;

// Built on the first call and shared after that; initialisation of a function's static is
// thread-safe, so rows may be packed on several threads. Slots count up per kind in property
// order: fields typed QString, int, uint, QString, bool get Text 0, Number 0, Unsigned 1, Text 1,
// Flag 0. Int and uint fields draw on one counter because they share the numbers array.
const std::vector<Slot>& slots_of_list_row() {
  static const std::vector<Slot> places = [] {
    std::vector<Slot> result;
    const QMetaObject& meta = ListRow::staticMetaObject;
    int texts = 0, numbers = 0, flags = 0;
    for (int i = 0; i < meta.propertyCount(); ++i) {
      switch (meta.property(i).typeId()) {
        case QMetaType::QString: result.push_back({Slot::Text, texts++}); break;
        case QMetaType::Int: result.push_back({Slot::Number, numbers++}); break;
        case QMetaType::UInt: result.push_back({Slot::Unsigned, numbers++}); break;
        case QMetaType::Bool: result.push_back({Slot::Flag, flags++}); break;
        default: qFatal("ListRow field %s has a type the packed rows do not keep", meta.property(i).name());
      }
    }
    // The bounds come from Packed: `present` and `flags` are 32-bit masks and `numbers` has four
    // elements, so one field more would shift or index out of range.
    if (texts > 32 || numbers > 4 || flags > 32) qFatal("ListRow has more fields than a packed row keeps");
    return result;
  }();
  return places;
}

// The text of slot `at`: the row's shared text, or among its present texts
// (each ended by a NUL).
QString text_at(const ListRowModel::Packed& row, int at) {
  if (row.shared && row.shared->at == at) return row.shared->text;
  if (!(row.present & (1u << at))) return QString();
  // Counts the present texts before this slot, which is how many NULs to step over. With present
  // 0b1011 and at 3, the mask 0b0111 leaves 0b0011, so two texts are skipped and the third is
  // read.
  int skip = std::popcount(row.present & ((1u << at) - 1));
  qsizetype start = 0;
  while (skip-- > 0) start = row.texts.indexOf('\0', start) + 1;
  return QString::fromUtf8(row.texts.constData() + start, row.texts.indexOf('\0', start) - start);
}

}  // namespace

int selected_role(const ListRowModel& model) { return model.m_selected_role; }

// The selected bit is worked out from m_selected_role, so that member must stay declared before
// m_selected_bit in the class.
ListRowModel::ListRowModel(QObject* parent)
    : RecordModelBase(parent),
      m_selected_role(Qt::UserRole + ListRow::staticMetaObject.indexOfProperty("selected")),
      m_selected_bit(slots_of_list_row()[static_cast<size_t>(m_selected_role - Qt::UserRole)].at),
      m_heading_bit(place_of("is_heading").at) {}

// An unknown name ends the program here instead of giving a slot that belongs to another field.
ListRowModel::Place ListRowModel::place_of(const char* field) {
  const int index = ListRow::staticMetaObject.indexOfProperty(field);
  if (index < 0) qFatal("ListRow has no field %s", field);
  return slots_of_list_row()[static_cast<size_t>(index)];
}

// Texts are appended in property order, the same order in which their slots were numbered; text_at
// and row rely on this to find a text by counting bits. An empty text leaves neither a bit nor a
// NUL. The result never uses `shared`; whoever wants a shared text sets it afterwards.
ListRowModel::Packed ListRowModel::pack_row(const ListRow& row) {
  Packed packed;
  const QMetaObject& meta = ListRow::staticMetaObject;
  const std::vector<Slot>& places = slots_of_list_row();
  for (size_t i = 0; i < places.size(); ++i) {
    const QVariant value = meta.property(static_cast<int>(i)).readOnGadget(&row);
    const Slot slot = places[i];
    switch (slot.kind) {
      case Slot::Text:
        if (const QString text = value.toString(); !text.isEmpty()) {
          packed.present |= 1u << slot.at;
          packed.texts += text.toUtf8();
          packed.texts += '\0';
        }
        break;
      case Slot::Number: packed.numbers[slot.at] = value.toInt(); break;
      // The bits are kept and field casts them back: 0xFF0000FF is stored as -16776961 and read
      // again as 0xFF0000FF.
      case Slot::Unsigned: packed.numbers[slot.at] = static_cast<qint32>(value.toUInt()); break;
      case Slot::Flag:
        if (value.toBool()) packed.flags |= 1u << slot.at;
        break;
    }
  }
  // Appending may leave spare capacity, which would add up over many rows.
  packed.texts.squeeze();
  return packed;
}

// Takes a property index, that is, role minus Qt::UserRole. Built-in roles fall below zero
// (Qt::DisplayRole gives -256) and get an invalid QVariant.
QVariant ListRowModel::field(const Packed& row, int property) const {
  const std::vector<Slot>& places = slots_of_list_row();
  if (property < 0 || property >= static_cast<int>(places.size())) return {};
  const Slot slot = places[static_cast<size_t>(property)];
  switch (slot.kind) {
    case Slot::Text: return text_at(row, slot.at);
    case Slot::Number: return row.numbers[slot.at];
    case Slot::Unsigned: return static_cast<uint>(row.numbers[slot.at]);
    case Slot::Flag: return bool(row.flags & (1u << slot.at));
  }
  return {};
}

// When the heading kind changes and rows exist, this makes two resets: old rows out,
// headingsChanged, then new rows in. `replace` may therefore find m_rows already empty and must
// not count on the old rows being there.
void ListRowModel::put_rows(bool headings, const std::function<void()>& replace) {
  if (headings != m_headings) {
    if (!m_rows.empty()) reset_rows([&] { free_later(std::exchange(m_rows, {})); });
    m_headings = headings;
    emit headingsChanged();
  }
  reset_rows(replace);
  set_awaiting(false);
}

void ListRowModel::set_awaiting(bool awaiting) {
  if (awaiting == m_awaiting) return;
  m_awaiting = awaiting;
  emit awaitingChanged();
}

void ListRowModel::set_rows(std::vector<ListRow> rows) {
  // Looked up before put_rows, since the callback gives `rows` away.
  const bool headings = std::any_of(rows.begin(), rows.end(), [](const ListRow& r) { return r.is_heading; });
  put_rows(headings, [&] {
    free_later(std::exchange(m_rows, {}));
    m_rows.reserve(rows.size());
    for (const ListRow& row : rows) m_rows.push_back(pack_row(row));
    free_later(std::move(rows));
  });
}

void ListRowModel::set_packed_rows(std::vector<Packed> rows) {
  const quint32 bit = 1u << m_heading_bit;
  const bool headings = std::any_of(rows.begin(), rows.end(), [bit](const Packed& r) { return (r.flags & bit) != 0; });
  put_rows(headings, [&] { free_later(std::exchange(m_rows, std::move(rows))); });
}

// Row count and indexes stay as they are on the in-place path, so no insert, remove or reset is
// announced and views can keep their position.
void ListRowModel::update_packed_rows(std::vector<Packed> rows) {
  const quint32 bit = 1u << m_heading_bit;
  if (rows.size() != m_rows.size() || m_headings ||
      std::any_of(rows.begin(), rows.end(), [bit](const Packed& r) { return (r.flags & bit) != 0; })) {
    set_packed_rows(std::move(rows));
    return;
  }
  // Must be taken before the exchange, while both old and new rows are at hand. Both ends are
  // inclusive rows; without a difference no dataChanged is sent.
  const auto changed = differing_span(m_rows, rows);
  free_later(std::exchange(m_rows, std::move(rows)));
  if (changed) emit dataChanged(index(int(changed->first)), index(int(changed->second)));
  set_awaiting(false);
}

// Going from 5 rows to 3 removes rows 3 to 4 and then swaps 0 to 2; going from 3 to 5 swaps 0 to 2
// and then inserts 3 to 4. An empty side has no lines to reuse and takes the full reset.
void ListRowModel::replace_packed_rows(std::vector<Packed> rows) {
  const quint32 bit = 1u << m_heading_bit;
  if (m_rows.empty() || rows.empty() || m_headings ||
      std::any_of(rows.begin(), rows.end(), [bit](const Packed& r) { return (r.flags & bit) != 0; })) {
    set_packed_rows(std::move(rows));
    return;
  }
  const size_t old_n = m_rows.size(), new_n = rows.size(), kept = std::min(old_n, new_n);
  // Compared before the swap below, which would exchange the two sides.
  const auto changed = differing_span(m_rows, rows);
  // Raised before the first row signal and lowered after the last, so that a handler of any of
  // them reads replacing as true.
  m_replacing = true;
  emit replacingChanged();
  if (new_n < old_n) {
    beginRemoveRows({}, int(new_n), int(old_n) - 1);
    // The contents are moved out first, so the erase between the begin and end calls only destroys
    // emptied rows.
    free_later(std::vector<Packed>(std::make_move_iterator(m_rows.begin() + std::ptrdiff_t(new_n)),
                                   std::make_move_iterator(m_rows.end())));
    m_rows.erase(m_rows.begin() + std::ptrdiff_t(new_n), m_rows.end());
    endRemoveRows();
  }
  // The kept rows take the new ones' place; `rows` holds the old ones after.
  std::swap_ranges(m_rows.begin(), m_rows.begin() + std::ptrdiff_t(kept), rows.begin());
  if (changed) emit dataChanged(index(int(changed->first)), index(int(changed->second)));
  if (new_n > old_n) {
    // The swap touched only the first old_n entries of `rows`, so those from old_n on are still
    // the new ones.
    beginInsertRows({}, int(old_n), int(new_n) - 1);
    m_rows.insert(m_rows.end(), std::make_move_iterator(rows.begin() + std::ptrdiff_t(old_n)),
                  std::make_move_iterator(rows.end()));
    endInsertRows();
  }
  free_later(std::move(rows));
  m_replacing = false;
  emit replacingChanged();
  if (new_n != old_n) emit countChanged();
  set_awaiting(false);
}

// Gives the same values as calling field for each property, but walks `texts` once instead of
// searching from its start for every text.
ListRow ListRowModel::row(int index) const {
  ListRow row;
  if (index < 0 || index >= rowCount()) return row;
  // A new ListRow holds empty texts, zeros and false: only the fields the
  // packed row has are written, its texts taken in one pass.
  static const auto [text_fields, other_fields] = [] {
    // Maps a text slot back to its property index; -1 marks a slot no field uses.
    std::vector<int> texts(32, -1), others;
    const std::vector<Slot>& places = slots_of_list_row();
    for (size_t i = 0; i < places.size(); ++i) {
      if (places[i].kind == Slot::Text) texts[static_cast<size_t>(places[i].at)] = static_cast<int>(i);
      else others.push_back(static_cast<int>(i));
    }
    return std::pair(texts, others);
  }();
  const Packed& packed = m_rows[static_cast<size_t>(index)];
  const QMetaObject& meta = ListRow::staticMetaObject;
  qsizetype start = 0;
  // Each round clears the lowest set bit, so 0b1010 visits slots 1 and 3. Since texts lie in slot
  // order, `start` only ever moves forward.
  for (quint32 present = packed.present; present != 0; present &= present - 1) {
    const int text = std::countr_zero(present);
    const qsizetype end = packed.texts.indexOf('\0', start);
    meta.property(text_fields[static_cast<size_t>(text)])
        .writeOnGadget(&row, QString::fromUtf8(packed.texts.constData() + start, end - start));
    start = end + 1;
  }
  // Written after the row's own texts so that the shared one wins, as it does in text_at. The
  // range check covers a SharedText whose `at` is still -1.
  if (packed.shared && packed.shared->at >= 0 && packed.shared->at < 32 && text_fields[size_t(packed.shared->at)] >= 0)
    meta.property(text_fields[static_cast<size_t>(packed.shared->at)]).writeOnGadget(&row, packed.shared->text);
  const std::vector<Slot>& places = slots_of_list_row();
  for (const int i : other_fields) {
    const Slot slot = places[static_cast<size_t>(i)];
    const bool set = slot.kind == Slot::Flag ? bool(packed.flags & (1u << slot.at)) : packed.numbers[slot.at] != 0;
    if (set) meta.property(i).writeOnGadget(&row, field(packed, i));
  }
  return row;
}

// The stored row is replaced whole, so a shared text it held is dropped and the new text lies in
// the row's own `texts`.
void ListRowModel::set_row(int index, const ListRow& row) {
  if (index < 0 || index >= rowCount()) return;
  Packed packed = pack_row(row);
  // The first heading among rows without one: every row anew, as the views make other lines.
  if (row.is_heading && !m_headings) {
    // Works on a copy because set_packed_rows replaces m_rows as a whole and compares headings
    // against the present state.
    std::vector<Packed> rows = m_rows;
    rows[static_cast<size_t>(index)] = std::move(packed);
    set_packed_rows(std::move(rows));
    return;
  }
  m_rows[static_cast<size_t>(index)] = std::move(packed);
  emit dataChanged(this->index(index), this->index(index));
}

// The images model is not owned: it has to live until another one, or null, is set. The old model
// is disconnected first, so its changes no longer reach these rows.
void ListRowModel::set_images(TextListModel* images) {
  if (m_images) disconnect(m_images, nullptr, this, nullptr);
  m_images = images;
  if (!images) return;
  // The two models can differ in length for a while, so the range is clamped to the rows here:
  // with 10 rows, a change of images 8 to 14 is announced as 8 to 9.
  const auto announce = [this](int first, int last) {
    if (rowCount() == 0 || first > last) return;
    first = qBound(0, first, rowCount() - 1);
    last = qBound(0, last, rowCount() - 1);
    emit dataChanged(index(first), index(last), {kIconRole});
  };
  connect(images, &QAbstractItemModel::modelReset, this, [this, announce] { announce(0, rowCount() - 1); });
  connect(images, &QAbstractItemModel::dataChanged, this,
          [announce](const QModelIndex& a, const QModelIndex& b) { announce(a.row(), b.row()); });
}

bool ListRowModel::selected(int row) const {
  return row >= 0 && row < rowCount() && (m_rows[static_cast<size_t>(row)].flags & (1u << m_selected_bit));
}

// Flips bits as it goes and announces each run of changed rows when it ends. If rows 1, 2 and 5 of
// 6 change, the signals are 1 to 2 and 5 to 5. `wanted` is asked once per row, in order.
void ListRowModel::update_selected(const std::function<bool(int row)>& wanted) {
  const int n = rowCount();
  const quint32 bit = 1u << m_selected_bit;
  int first = -1;
  // Runs one step past the last row, where `changes` is false, to close a run that reaches the
  // end.
  for (int row = 0; row <= n; ++row) {
    const bool changes = row < n && selected(row) != wanted(row);
    if (changes) {
      m_rows[static_cast<size_t>(row)].flags ^= bit;
      if (first < 0) first = row;
    } else if (first >= 0) {
      emit dataChanged(index(first), index(row - 1), {m_selected_role});
      first = -1;
    }
  }
}

void ListRowModel::set_selected(int row, bool on) {
  if (row < 0 || row >= rowCount() || selected(row) == on) return;
  // A flip is enough, as the return above has ruled out a row already in the wanted state.
  m_rows[static_cast<size_t>(row)].flags ^= 1u << m_selected_bit;
  emit dataChanged(index(row), index(row), {m_selected_role});
}

QVariant ListRowModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  // Handled before field, since this role stands for no property of ListRow. A row without an
  // image yet gives an empty string, so the role keeps its type.
  if (role == kIconRole) {
    if (!m_images || index.row() >= m_images->rowCount()) return QString();
    return m_images->rows().at(index.row());
  }
  return field(m_rows[static_cast<size_t>(index.row())], role - Qt::UserRole);
}

// The inverse of the subtraction in data: property 3 is role Qt::UserRole + 3. A field added to
// ListRow gets its role without a change here.
QHash<int, QByteArray> ListRowModel::roleNames() const {
  QHash<int, QByteArray> names;
  const QMetaObject& meta = ListRow::staticMetaObject;
  for (int i = 0; i < meta.propertyCount(); ++i) names.insert(Qt::UserRole + i, meta.property(i).name());
  names.insert(kIconRole, "icon");
  return names;
}

QVariant ObjectListModelBase::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || role != Qt::UserRole) return {};
  return QVariant::fromValue(object_at(index.row()));
}

QObject* ObjectListModelBase::object_at(int row) const {
  if (row < 0 || row >= static_cast<int>(m_objects.size())) return nullptr;
  return m_objects[static_cast<size_t>(row)];
}

// A negative count is taken as 0. From 2 to 4, rows 2 and 3 are inserted; from 4 to 2, the same
// rows are removed. An equal count emits nothing.
void ObjectListModelBase::resize_objects(int count, const std::function<QObject*()>& make) {
  count = qMax(0, count);
  const int now = static_cast<int>(m_objects.size());
  if (count > now) {
    beginInsertRows({}, now, count - 1);
    while (static_cast<int>(m_objects.size()) < count) {
      QObject* object = make();
      // QML may claim a parentless object returned by an invokable such as object_at; explicit C++
      // ownership keeps its garbage collector from deleting one still listed here.
      QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
      m_objects.push_back(object);
    }
    endInsertRows();
  } else if (count < now) {
    beginRemoveRows({}, count, now - 1);
    // Deletion waits for the event loop, so views that still refer to the object while the removal
    // is announced find it alive.
    for (int i = now - 1; i >= count; --i) m_objects[static_cast<size_t>(i)]->deleteLater();
    m_objects.resize(static_cast<size_t>(count));
    endRemoveRows();
  } else {
    return;
  }
  emit countChanged();
}

ItemPictures::ItemPictures(QString id) : QQuickImageProvider(QQuickImageProvider::Image), m_id(std::move(id)) {}

QString ItemPictures::put(const QString& cache_key, const QImage& picture) {
  QWriteLocker lock(&m_lock);
  auto it = m_pictures.find(cache_key);
  if (it != m_pictures.end()) {
    // The replaced picture's size comes off before the new one is added, so m_bytes stays the sum
    // over the table.
    m_bytes -= it->sizeInBytes();
    *it = picture;
  } else {
    m_pictures.insert(cache_key, picture);
  }
  m_bytes += picture.sizeInBytes();
  ++m_revision;
  return QStringLiteral("image://%1/%2/").arg(m_id).arg(m_revision) +
         QString::fromLatin1(QUrl::toPercentEncoding(cache_key));
}

void ItemPictures::remove(const QString& cache_key) {
  QWriteLocker lock(&m_lock);
  if (auto it = m_pictures.find(cache_key); it != m_pictures.end()) {
    m_bytes -= it->sizeInBytes();
    m_pictures.erase(it);
  }
}

void ItemPictures::clear() {
  QWriteLocker lock(&m_lock);
  m_pictures.clear();
  // m_revision is left alone, so URLs given after a clear do not repeat earlier ones.
  m_bytes = 0;
}

qsizetype ItemPictures::bytes() {
  QReadLocker lock(&m_lock);
  return m_bytes;
}

// Everything after the first slash is the key: 7/a%2Fb looks up a/b. An unknown or removed key
// gives a null image.
QImage ItemPictures::requestImage(const QString& id, QSize* size, const QSize& requested) {
  // The id is "<revision>/<key>"; the revision only makes the URL new. The
  // engine hands the id over with its characters beyond ASCII decoded and
  // the other escapes kept, so it is decoded as UTF-8.
  const QString key = QUrl::fromPercentEncoding(id.section(u'/', 1).toUtf8());
  QImage picture;
  {
    // Held for the lookup only: QImage shares its pixels, so the handle stays valid and the slow
    // scaling runs without blocking put.
    QReadLocker lock(&m_lock);
    picture = m_pictures.value(key);
  }
  // Reports the stored picture's size, before any scaling.
  if (size) *size = picture.size();
  // A request lacking a positive width or height gets the full picture. Otherwise the shape is
  // kept: 256 by 128 asked for as 64 by 64 comes out as 64 by 32.
  if (!picture.isNull() && requested.isValid() && !requested.isEmpty() && requested != picture.size()) {
    picture = picture.scaled(requested, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  }
  return picture;
}

// The cast is unchecked, so whatever is registered as "items" on the engine must be an
// ItemPictures; with none registered the result is null.
ItemPictures* item_pictures(QQmlEngine* engine) {
  return static_cast<ItemPictures*>(engine->imageProvider(QStringLiteral("items")));
}

void FileList::tell_keyboard(QQuickItem* list) const { tell_focus_within(list); }

// Uses the same names as roleNames, including the extra "icon", so a line bound to this map finds
// every role it would find in a model.
QVariantMap FileList::empty_row() const {
  QVariantMap row;
  const ListRow empty;
  const QMetaObject& meta = ListRow::staticMetaObject;
  for (int i = 0; i < meta.propertyCount(); ++i) row.insert(meta.property(i).name(), meta.property(i).readOnGadget(&empty));
  row.insert(QStringLiteral("icon"), QString());
  return row;
}

// Until set_images has run, kIconRole reads as an empty string on every row.
void init_object(DisplayRow& display) { display.rows_model()->set_images(display.row_count_model()); }

}  // namespace orv::ui
