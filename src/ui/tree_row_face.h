// What a folder tree row shows, drawn by this one item in place of an item
// each: the chevron in the expander slot (the busy glyph there while the
// folder's subfolders are listed), the folder glyph or the server glyph in
// the icon slot, and the name, shortened to the room it has (not while it is
// renamed in place). It reads the row's own properties (label, level,
// expandable, expanded, loading, ftp_node, has_icon, open_in_tab, renaming,
// row_width, row_height) through one connection each, and the window's
// theme. Assistive technology meets the busy glyph and the name as texts of
// the row (AccessibleParts).
#pragma once
#include <QColor>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include "ui/accessible_item.h"

namespace orv::ui {

class TreeRowFace : public QQuickItem, public AccessibleParts {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QQuickItem* row READ row WRITE set_row NOTIFY rowChanged)
 public:
  // The row's slots: the expander slot at the level's indent, 24 px; the icon
  // slot 4 px after it, 16 px; the name 4 px after that, to 4 px before the end.
  static constexpr double kIndent = 16, kExpanderX = 4, kIconX = 32, kNameX = 52;

  explicit TreeRowFace(QQuickItem* parent = nullptr);
  ~TreeRowFace() override;

  QQuickItem* row() const { return m_row; }
  void set_row(QQuickItem* row);

  bool shows_chevron() const { return m_state.expandable && !m_state.loading; }
  bool shows_busy() const { return m_state.loading; }
  bool shows_folder() const { return !m_state.pictured && !m_state.ftp; }
  bool shows_server() const { return m_state.ftp; }
  bool shows_name() const { return !m_state.renaming; }
  // Where the name is drawn (its room), in the item's coordinates.
  QRectF name_rect() const;

  int accessible_part_count() const override { return m_state.loading ? 2 : 1; }
  QString accessible_part_text(int part) const override;
  QRectF accessible_part_rect(int part) const override;
  bool accessible_part_shown(int part) const override;

 signals:
  void rowChanged();

 protected:
  void componentComplete() override;
  void itemChange(ItemChange change, const ItemChangeData& data) override;
  QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;

 private:
  Q_SLOT void read_row();
  void follow_theme();
  void take_theme_look();
  QFont name_font() const;
  QFont busy_font() const;
  QRectF busy_rect() const;

  struct State {
    QString label;
    int level = 0;
    bool expandable = false, expanded = false, loading = false, ftp = false, pictured = false, bold = false,
         renaming = false;
    double width = 0, height = 0;
    bool operator==(const State&) const = default;
  } m_state;
  QPointer<QQuickItem> m_row;
  QPointer<QObject> m_theme;
  QColor m_text, m_secondary;
  double m_name_size = 14, m_busy_size = 12;
};

}  // namespace orv::ui
