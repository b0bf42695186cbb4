// Reading single rows of a list model from the markup, where a view is not
// the reader: the menu bar's prefixes and letters, the popup menu's keys.
#pragma once
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QAbstractItemModel;

namespace orv::ui {

// The field `role` of row `row`; invalid when there is no such row or field.
QVariant model_field(const QAbstractItemModel* model, int row, const QByteArray& role);

// Rows.count(model), Rows.text(model, row), Rows.field(model, row, "separator").
class Rows : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
 public:
  using QObject::QObject;
  Q_INVOKABLE int count(QAbstractItemModel* model) const;
  // The row of a list of texts; "" when there is none.
  Q_INVOKABLE QString text(QAbstractItemModel* model, int row) const;
  Q_INVOKABLE QVariant field(QAbstractItemModel* model, int row, const QString& role) const;
};

}  // namespace orv::ui
