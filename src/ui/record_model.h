// List models over plain records: the rows of the globals' models. Each field
// of the record is a role of the same name; a list of texts has the one role
// "text".
#pragma once
#include <QAbstractListModel>
#include <QMetaProperty>
#include <QStringList>
#include <QThreadPool>
#include <QVariantMap>
#include <functional>
#include <utility>
#include <vector>

namespace orv::ui {

// Lets the rows a model no longer shows be freed on a worker thread: freeing
// the rows of a large folder took tens of milliseconds of the UI thread
// between two frames. Small lists go at once.
template <typename Rows>
void free_later(Rows&& old) {
  if (old.size() < 4096) return;
  auto* held = new std::decay_t<Rows>(std::forward<Rows>(old));
  QThreadPool::globalInstance()->start([held] { delete held; });
}

class RecordModelBase : public QAbstractListModel {
  Q_OBJECT
  Q_PROPERTY(int count READ count NOTIFY countChanged)
 public:
  using QAbstractListModel::QAbstractListModel;
  int count() const { return rowCount(); }
 signals:
  void countChanged();

 protected:
  // Resets and announces the new count.
  void reset_rows(const std::function<void()>& replace);
};

// Rows of a Q_GADGET record type.
template <typename Record>
class RecordListModel : public RecordModelBase {
 public:
  explicit RecordListModel(QObject* parent = nullptr) : RecordModelBase(parent) {}

  const std::vector<Record>& rows() const { return m_rows; }
  // Replaces every row.
  void set_rows(std::vector<Record> rows) {
    reset_rows([&] { free_later(std::exchange(m_rows, std::move(rows))); });
  }
  // Changes one row in place; the view updates that row only.
  void set_row(int row, const Record& record) {
    if (row < 0 || row >= static_cast<int>(m_rows.size())) return;
    m_rows[row] = record;
    emit dataChanged(index(row), index(row));
  }

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= static_cast<int>(m_rows.size())) return {};
    const int field = role - Qt::UserRole;
    const QMetaObject& meta = Record::staticMetaObject;
    if (field < 0 || field >= meta.propertyCount()) return {};
    return meta.property(field).readOnGadget(&m_rows[index.row()]);
  }
  QHash<int, QByteArray> roleNames() const override {
    QHash<int, QByteArray> names;
    const QMetaObject& meta = Record::staticMetaObject;
    for (int i = 0; i < meta.propertyCount(); ++i) names.insert(Qt::UserRole + i, meta.property(i).name());
    return names;
  }

 protected:
  std::vector<Record>& mutable_rows() { return m_rows; }

 private:
  std::vector<Record> m_rows;
};

// A list of texts, one role "text".
class TextListModel : public RecordModelBase {
  Q_OBJECT
 public:
  explicit TextListModel(QStringList rows = {}, QObject* parent = nullptr)
      : RecordModelBase(parent), m_rows(std::move(rows)) {}
  const QStringList& rows() const { return m_rows; }
  void set_rows(QStringList rows);
  // Changes one row in place (nothing past the end).
  void set_row(int row, const QString& text);
  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
  }
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override { return {{Qt::UserRole, "text"}}; }

 private:
  QStringList m_rows;
};

// A record with the fields of `fields` written in (unknown names ignored).
template <typename Record>
Record record_of(const QVariantMap& fields) {
  Record record;
  const QMetaObject& meta = Record::staticMetaObject;
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    const int index = meta.indexOfProperty(it.key().toUtf8().constData());
    if (index >= 0) meta.property(index).writeOnGadget(&record, it.value());
  }
  return record;
}

// Records made from a list of maps of field values.
template <typename Record>
std::vector<Record> records_of(const QVariantList& rows) {
  std::vector<Record> records;
  records.reserve(static_cast<size_t>(rows.size()));
  for (const QVariant& row : rows) records.push_back(record_of<Record>(row.toMap()));
  return records;
}

// A model of records made from maps of field values.
template <typename Record>
RecordListModel<Record>* filled_model(const QVariantList& rows, QObject* parent) {
  auto* model = new RecordListModel<Record>(parent);
  model->set_rows(records_of<Record>(rows));
  return model;
}

}  // namespace orv::ui
