// The models of a display: its rows (with the selection changed in place and
// each row's picture), the list of displays as stable objects, the pictures
// of the items through an image provider, and what the file views ask of C++.
#pragma once
#include <QHash>
#include <QQuickImageProvider>
#include <QQuickItem>
#include <QReadWriteLock>
#include <QSharedData>
#include <QtQml/qqmlregistration.h>
#include <algorithm>
#include <functional>
#include <iterator>
#include <vector>
#include "ui/record_model.h"
#include "ui/records_gen.h"

class QQmlEngine;

namespace orv::ui {

// The rows of a display's active tab. Besides the fields of ListRow each row
// has the role "icon": the URL of its picture, from the display's images
// model (one entry per row; empty while there is none). A row is kept packed
// (its non-empty texts in one UTF-8 string, its numbers and flags beside), so that
// a folder of 100,000 items stays small.
class ListRowModel : public RecordModelBase {
  Q_OBJECT
  // The rows may hold group headings: set with rows that hold one, cleared
  // with rows that hold none. It changes while the model is empty, so that a
  // view makes its lines of the other kind for the new rows only.
  Q_PROPERTY(bool headings READ headings NOTIFY headingsChanged)
  // True while the rows of another listing take the place of these: a line
  // then shows another item, and its looks change at once instead of fading.
  Q_PROPERTY(bool replacing READ replacing NOTIFY replacingChanged)
  // True while the rows of a folder being read are awaited to take the place
  // of these: a view may make ready the lines a page of them will need.
  Q_PROPERTY(bool awaiting READ awaiting NOTIFY awaitingChanged)
 public:
  static constexpr int kIconRole = Qt::UserRole + 1000;
  explicit ListRowModel(QObject* parent = nullptr);

  void set_rows(std::vector<ListRow> rows);
  // One row, unpacked; an empty row past the end.
  ListRow row(int index) const;
  // Changes one row in place; the views update that row only.
  void set_row(int index, const ListRow& row);
  // The model whose texts are the rows' picture URLs.
  void set_images(TextListModel* images);
  // Sets the `selected` field of every row to selected(row); only rows that
  // change are announced, by ranges, with the one role.
  void update_selected(const std::function<bool(int row)>& selected);
  void set_selected(int row, bool selected);
  bool selected(int row) const;

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
  }
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;
  friend int selected_role(const ListRowModel& model);
  bool headings() const { return m_headings; }

  // A text many rows show alike (the folder of a collection's items), made
  // once and held by each of those rows: the text of slot `at`.
  struct SharedText : QSharedData {
    QString text;
    int at = -1;
  };
  struct Packed {
    QByteArray texts;      // the present texts in UTF-8, each ended by a NUL
    quint32 present = 0;   // bit t: text field t is present among `texts`
    quint32 flags = 0;     // bit b: flag field b is set
    qint32 numbers[4] = {0, 0, 0, 0};
    QExplicitlySharedDataPointer<SharedText> shared;  // a text kept apart from `texts`, if any
    bool operator==(const Packed& other) const {
      return texts == other.texts && present == other.present && flags == other.flags &&
             std::equal(std::begin(numbers), std::end(numbers), std::begin(other.numbers)) &&
             (shared == other.shared ||
              (shared && other.shared && shared->at == other.shared->at && shared->text == other.shared->text));
    }
  };

  // Where a field of ListRow lives in a packed row: the text slot (texts are
  // kept in slot order), the number slot or the flag bit. The same for every
  // row; any thread may ask, so that rows are packed where they are made.
  struct Place {
    enum Kind { Text, Number, Unsigned, Flag } kind;
    int at;
  };
  static Place place_of(const char* field);
  // A row packed on any thread.
  static Packed pack_row(const ListRow& row);
  // Replaces every row by rows packed elsewhere.
  void set_packed_rows(std::vector<Packed> rows);
  // The same items' rows again, in a new order or with new texts: as many
  // rows as now, none of them or of these a heading, change in place (the
  // views re-bind the lines they show and keep their scroll position; only
  // the span of rows that differ is announced); else as set_packed_rows.
  void update_packed_rows(std::vector<Packed> rows);
  // The rows of another listing: where neither these nor those hold a
  // heading, the rows both have change in place (only the span that differs
  // is announced) and the rest are removed or added after them, so that the
  // views re-bind the lines they have instead of making them anew; else as
  // set_packed_rows.
  void replace_packed_rows(std::vector<Packed> rows);
  bool replacing() const { return m_replacing; }
  // Set when a read for other rows starts; any new rows clear it.
  void set_awaiting(bool awaiting);
  bool awaiting() const { return m_awaiting; }

 signals:
  void headingsChanged();
  void replacingChanged();
  void awaitingChanged();

 private:
  QVariant field(const Packed& row, int property) const;
  // Replaces the rows by `replace`; `headings`: the new rows hold a group heading.
  void put_rows(bool headings, const std::function<void()>& replace);

  std::vector<Packed> m_rows;
  TextListModel* m_images = nullptr;
  int m_selected_role;
  int m_selected_bit;
  int m_heading_bit;
  bool m_headings = false;
  bool m_replacing = false;
  bool m_awaiting = false;
};

class ObjectListModelBase : public QAbstractListModel {
  Q_OBJECT
  Q_PROPERTY(int count READ count NOTIFY countChanged)
 public:
  using QAbstractListModel::QAbstractListModel;
  int count() const { return rowCount(); }
  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(m_objects.size());
  }
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override { return {{Qt::UserRole, "display"}}; }
  // The object of a row, or null.
  Q_INVOKABLE QObject* object_at(int row) const;
 signals:
  void countChanged();

 protected:
  // Keeps the first objects and adds made ones or drops the last ones.
  void resize_objects(int count, const std::function<QObject*()>& make);
  std::vector<QObject*> m_objects;
};

// A list of stable objects (the displays of a window): a change of the count
// keeps the objects that stay, so their views keep their state.
template <typename Object>
class ObjectListModel : public ObjectListModelBase {
 public:
  explicit ObjectListModel(QObject* parent = nullptr) : ObjectListModelBase(parent) {}
  void resize(int count) {
    resize_objects(count, [this] { return new Object(this); });
  }
  Object* at(int row) const { return static_cast<Object*>(object_at(row)); }
};

// The pictures of items (icons, thumbnails) for the markup, one provider per
// window: "image://items/<revision>/<cache key>" (another id for each window
// of the shared engine). A new revision of a key
// gives a new URL, so a view shows the new picture.
class ItemPictures : public QQuickImageProvider {
 public:
  // Served under image://<id>/.
  explicit ItemPictures(QString id = QStringLiteral("items"));
  const QString& id() const { return m_id; }
  // Stores the picture and gives the URL that shows it.
  QString put(const QString& cache_key, const QImage& picture);
  void remove(const QString& cache_key);
  void clear();
  // The bytes of the pictures held (pictures shared with another holder count in full).
  qsizetype bytes();
  QImage requestImage(const QString& id, QSize* size, const QSize& requested) override;

 private:
  const QString m_id;
  QReadWriteLock m_lock;
  QHash<QString, QImage> m_pictures;
  qsizetype m_bytes = 0;
  quint64 m_revision = 0;
};
// The provider of an engine made by new_window_engine (a window of the shared
// engine has one of its own: WindowUi::pictures).
ItemPictures* item_pictures(QQmlEngine* engine);

// What the file views ask of C++: FileList.packed_colour(colour).
class FileList : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  // A row with every role at its empty value, for rows not bound to a model.
  Q_PROPERTY(QVariantMap empty_row READ empty_row CONSTANT)
 public:
  using QObject::QObject;
  QVariantMap empty_row() const;
  // A label colour packed 0xAABBGGRR (red in the low byte) as a colour.
  Q_INVOKABLE QColor packed_colour(uint packed) const {
    return QColor(packed & 0xff, (packed >> 8) & 0xff, (packed >> 16) & 0xff, (packed >> 24) & 0xff);
  }
  // `object` becomes `owner`'s to hold: it goes with it (a line's row made
  // ahead, then taken by a line).
  Q_INVOKABLE void hand_to(QObject* object, QObject* owner) const {
    if (object && owner) object->setParent(owner);
  }
  // `item` goes before `sibling` among their parent's children: drawn under
  // it and read before it by assistive technology (a part made later than
  // its siblings, in its place among them).
  Q_INVOKABLE void stack_before(QQuickItem* item, QQuickItem* sibling) const {
    if (item && sibling) item->stackBefore(sibling);
  }
  // Assistive technology is told again of the list's row that has the
  // keyboard, or of the list (it shows another folder or tab).
  Q_INVOKABLE void tell_keyboard(QQuickItem* list) const;
};

}  // namespace orv::ui
