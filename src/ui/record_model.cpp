/*
 * Whole-list replacement runs inside a model reset, and countChanged follows only when the number
 * of rows differs, so views see a same-length swap as a reset alone.
 */
#include "ui/record_model.h"

namespace orv::ui {

void RecordModelBase::reset_rows(const std::function<void()>& replace) {
  const int before = rowCount();
  beginResetModel();
  replace();
  endResetModel();
  if (rowCount() != before) emit countChanged();
}

void TextListModel::set_rows(QStringList rows) {
  // The old rows leave m_rows before they are freed, so the model never shows them again.
  reset_rows([&] { free_later(std::exchange(m_rows, std::move(rows))); });
}

void TextListModel::set_row(int row, const QString& text) {
  if (row < 0 || row >= m_rows.size() || m_rows[row] == text) return;
  m_rows[row] = text;
  emit dataChanged(index(row), index(row), {Qt::UserRole});
}

QVariant TextListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= m_rows.size()) return {};
  if (role == Qt::UserRole || role == Qt::DisplayRole) return m_rows[index.row()];
  return {};
}

}  // namespace orv::ui
