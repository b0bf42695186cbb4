// What a folder tree row shows, drawn by this one item in place of an item
// each: the chevron in the expander slot (the busy glyph there while the
// folder's subfolders are listed), the folder glyph or the server glyph in
// the icon slot, and the name, shortened to the room it has (not while it is
// renamed in place). Its host is the row, whose properties it reads (label,
// level, expandable, expanded, loading, ftp, has_icon, open, renaming,
// row_width, row_height). Assistive technology meets the busy glyph
// and the name as texts of the row (AccessibleParts).
#pragma once
#include <QColor>
#include <QtQml/qqmlregistration.h>
#include "ui/accessible_item.h"
#include "ui/host_face.h"

namespace orv::ui {

class TreeRowFace : public HostFace, public AccessibleParts {
  Q_OBJECT
  QML_ELEMENT
 public:
  // The row's slots: the expander slot at the level's indent, 24 px; the icon
  // slot 4 px after it, 16 px; the name 4 px after that, to 4 px before the end.
  static constexpr double kIndent = 16, kExpanderX = 4, kIconX = 32, kNameX = 52;

  explicit TreeRowFace(QQuickItem* parent = nullptr);
  ~TreeRowFace() override;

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

 protected:
  void read_host() override;
  QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;

 private:
  QFont name_font() const;
  QFont busy_font() const;
  QRectF busy_rect() const;

  struct State {
    QString label;
    int level = 0;
    bool expandable = false, expanded = false, loading = false, ftp = false, pictured = false, bold = false,
         renaming = false;
    double width = 0, height = 0;
    // The theme's looks.
    QColor text, secondary;
    double name_size = 14, busy_size = 12;
    bool operator==(const State&) const = default;
  } m_state;
};

}  // namespace orv::ui
