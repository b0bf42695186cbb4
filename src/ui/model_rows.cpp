/*
 * Finds a field by the name of its role: the name is turned into the model's role number, then
 * column 0 of the row is asked, and a missing model, row or role ends in an invalid value.
 */
#include "ui/model_rows.h"
#include <QAbstractItemModel>

namespace orv::ui {

QVariant model_field(const QAbstractItemModel* model, int row, const QByteArray& role) {
  if (!model || row < 0 || row >= model->rowCount()) return {};
  const int id = model->roleNames().key(role, -1);
  if (id < 0) return {};
  return model->data(model->index(row, 0), id);
}

int Rows::count(QAbstractItemModel* model) const { return model ? model->rowCount() : 0; }

QString Rows::text(QAbstractItemModel* model, int row) const {
  return model_field(model, row, "text").toString();
}

QVariant Rows::field(QAbstractItemModel* model, int row, const QString& role) const {
  return model_field(model, row, role.toUtf8());
}

}  // namespace orv::ui
