#include "ui/display_models.h"
#include <QQmlEngine>
#include <QUrl>
#include "ui/objects_gen.h"

namespace orv::ui {

ListRowModel::ListRowModel(QObject* parent)
    : RecordListModel<ListRow>(parent),
      m_selected_role(Qt::UserRole + ListRow::staticMetaObject.indexOfProperty("selected")) {}

void ListRowModel::set_images(TextListModel* images) {
  if (m_images) disconnect(m_images, nullptr, this, nullptr);
  m_images = images;
  if (!images) return;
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

void ListRowModel::update_selected(const std::function<bool(int row)>& selected) {
  auto& all = mutable_rows();
  const int n = static_cast<int>(all.size());
  int first = -1;
  for (int row = 0; row <= n; ++row) {
    const bool changes = row < n && all[static_cast<size_t>(row)].selected != selected(row);
    if (changes) {
      all[static_cast<size_t>(row)].selected = !all[static_cast<size_t>(row)].selected;
      if (first < 0) first = row;
    } else if (first >= 0) {
      emit dataChanged(index(first), index(row - 1), {m_selected_role});
      first = -1;
    }
  }
}

void ListRowModel::set_selected(int row, bool selected) {
  if (row < 0 || row >= rowCount() || mutable_rows()[static_cast<size_t>(row)].selected == selected) return;
  mutable_rows()[static_cast<size_t>(row)].selected = selected;
  emit dataChanged(index(row), index(row), {m_selected_role});
}

QVariant ListRowModel::data(const QModelIndex& index, int role) const {
  if (role != kIconRole) return RecordListModel<ListRow>::data(index, role);
  if (!m_images || !index.isValid() || index.row() >= m_images->rowCount()) return QString();
  return m_images->rows().at(index.row());
}

QHash<int, QByteArray> ListRowModel::roleNames() const {
  QHash<int, QByteArray> names = RecordListModel<ListRow>::roleNames();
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

void ObjectListModelBase::resize_objects(int count, const std::function<QObject*()>& make) {
  count = qMax(0, count);
  const int now = static_cast<int>(m_objects.size());
  if (count > now) {
    beginInsertRows({}, now, count - 1);
    while (static_cast<int>(m_objects.size()) < count) {
      QObject* object = make();
      QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
      m_objects.push_back(object);
    }
    endInsertRows();
  } else if (count < now) {
    beginRemoveRows({}, count, now - 1);
    for (int i = now - 1; i >= count; --i) m_objects[static_cast<size_t>(i)]->deleteLater();
    m_objects.resize(static_cast<size_t>(count));
    endRemoveRows();
  } else {
    return;
  }
  emit countChanged();
}

ItemPictures::ItemPictures() : QQuickImageProvider(QQuickImageProvider::Image) {}

QString ItemPictures::put(const QString& cache_key, const QImage& picture) {
  QWriteLocker lock(&m_lock);
  m_pictures.insert(cache_key, picture);
  ++m_revision;
  return QStringLiteral("image://items/%1/").arg(m_revision) +
         QString::fromLatin1(QUrl::toPercentEncoding(cache_key));
}

void ItemPictures::remove(const QString& cache_key) {
  QWriteLocker lock(&m_lock);
  m_pictures.remove(cache_key);
}

QImage ItemPictures::requestImage(const QString& id, QSize* size, const QSize& requested) {
  // The id is "<revision>/<key>"; the revision only makes the URL new.
  const QString key = QUrl::fromPercentEncoding(id.section(u'/', 1).toLatin1());
  QImage picture;
  {
    QReadLocker lock(&m_lock);
    picture = m_pictures.value(key);
  }
  if (size) *size = picture.size();
  if (!picture.isNull() && requested.isValid() && !requested.isEmpty() && requested != picture.size()) {
    picture = picture.scaled(requested, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  }
  return picture;
}

ItemPictures* item_pictures(QQmlEngine* engine) {
  return static_cast<ItemPictures*>(engine->imageProvider(QStringLiteral("items")));
}

QVariantMap FileList::empty_row() const {
  QVariantMap row;
  const ListRow empty;
  const QMetaObject& meta = ListRow::staticMetaObject;
  for (int i = 0; i < meta.propertyCount(); ++i) row.insert(meta.property(i).name(), meta.property(i).readOnGadget(&empty));
  row.insert(QStringLiteral("icon"), QString());
  return row;
}

QString FileList::cell_role(int order_key, int property_slot) const {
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

void init_object(DisplayRow& display) { display.rows_model()->set_images(display.row_count_model()); }

}  // namespace orv::ui
