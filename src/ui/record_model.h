// List models over plain records: the rows of the globals' models. Each field
// of the record is a role of the same name; a list of texts has the one role
// "text".
#pragma once
#include <QAbstractListModel>
#include <QMetaProperty>
#include <QStringList>
#include <QThreadPool>
#include <QVariantMap>
#include <algorithm>
#include <iterator>
#include <functional>
#include <optional>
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

// The first and last index at which two lists of as many rows differ; none
// where they are the same.
template <typename Row>
std::optional<std::pair<size_t, size_t>> differing_span(const std::vector<Row>& a, const std::vector<Row>& b) {
  size_t first = a.size(), last = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (a[i] == b[i]) continue;
    first = std::min(first, i);
    last = i;
  }
  if (first >= a.size()) return std::nullopt;
  return std::pair(first, last);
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
  // Replaces the rows with as few changes as the view needs: the rows at the
  // start and at the end that `same` calls the same item stay (announced only
  // where they differ), the rows between are changed in place pairwise and the
  // rest inserted or removed. A view keeps the delegates of the rows it keeps.
  template <typename Same>
  void update_rows(std::vector<Record> rows, Same same) {
    const size_t old_n = m_rows.size(), new_n = rows.size();
    size_t head = 0;
    while (head < old_n && head < new_n && same(m_rows[head], rows[head])) ++head;
    size_t tail = 0;
    while (tail < old_n - head && tail < new_n - head && same(m_rows[old_n - 1 - tail], rows[new_n - 1 - tail])) ++tail;
    // Rows [from, to) of both lists, changed in place where they differ.
    auto change = [&](size_t from, size_t to, size_t new_from) {
      size_t run = to;
      for (size_t i = from; i <= to; ++i) {
        const bool differs = i < to && !(m_rows[i] == rows[new_from + i - from]);
        if (differs) {
          m_rows[i] = std::move(rows[new_from + i - from]);
          if (run == to) run = i;
        } else if (run != to) {
          emit dataChanged(index(int(run)), index(int(i) - 1));
          run = to;
        }
      }
    };
    const size_t old_mid = old_n - head - tail, new_mid = new_n - head - tail, paired = std::min(old_mid, new_mid);
    change(0, head + paired, 0);
    if (old_mid > new_mid) {
      const int first = int(head + paired), last = int(head + old_mid) - 1;
      beginRemoveRows({}, first, last);
      m_rows.erase(m_rows.begin() + first, m_rows.begin() + last + 1);
      endRemoveRows();
    } else if (new_mid > old_mid) {
      const int first = int(head + paired), last = int(head + new_mid) - 1;
      beginInsertRows({}, first, last);
      m_rows.insert(m_rows.begin() + first, std::make_move_iterator(rows.begin() + first),
                    std::make_move_iterator(rows.begin() + last + 1));
      endInsertRows();
    }
    change(new_n - tail, new_n, new_n - tail);
    if (old_n != new_n) emit countChanged();
  }
  // Puts `rows` before the first row, then keeps at most `limit` rows by
  // removing them from the end (a list shown newest first); the view keeps
  // the delegates of the rows that stay.
  void prepend_rows(std::vector<Record> rows, size_t limit) {
    const size_t old_n = m_rows.size();
    if (!rows.empty()) {
      beginInsertRows({}, 0, int(rows.size()) - 1);
      m_rows.insert(m_rows.begin(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
      endInsertRows();
    }
    if (m_rows.size() > limit) {
      beginRemoveRows({}, int(limit), int(m_rows.size()) - 1);
      m_rows.erase(m_rows.begin() + std::ptrdiff_t(limit), m_rows.end());
      endRemoveRows();
    }
    if (m_rows.size() != old_n) emit countChanged();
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
