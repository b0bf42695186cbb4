// What a folder tree row shows and how it takes the pointer, by this one item
// in place of an item each: the row's rounded background in the colour of
// its state (hovered, selected, focused, a drop's target), faded to each new
// one; the chevron in the expander slot (the busy glyph there while the
// folder's subfolders are listed), the folder glyph or the server glyph in
// the icon slot, and the name, shortened to the room it has (not while it is
// renamed in place). It lies 4 px inside the row on either side and takes the
// pointer over the whole row, which it tells the row by its function
// pointer(kind, x, y) (the kinds of Pointer): a click in the expander zone of
// an expandable row is a toggle, elsewhere a click; a double click outside
// the zone toggles; a press moved more than 4 px is a drag; every move is a
// move; a right button's release is the menu at x, y, in the window's
// coordinates. Its host is the row (its parent unless set), whose properties it reads
// (label, level, expandable, expanded, loading, ftp, icon, open, renaming,
// width, height, selected, tree_focused, drop_target). Assistive
// technology meets the busy glyph and the name as texts of the row
// (AccessibleParts).
#pragma once
#include <QColor>
#include <QPointer>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>
#include "ui/accessible_item.h"
#include "ui/host_face.h"

namespace orv::ui {

class TreeRowFace : public HostFace, public AccessibleParts {
  Q_OBJECT
  QML_ELEMENT
  // The pointer is over the row (or pressed in it).
  Q_PROPERTY(bool hovered READ hovered NOTIFY hoveredChanged)
  // The background's colour shown now, also in the middle of a fade.
  Q_PROPERTY(QColor background READ background NOTIFY backgroundChanged)
 public:
  // The row's slots: the expander slot at the level's indent, 24 px; the icon
  // slot 4 px after it, 16 px; the name 4 px after that, to 4 px before the end.
  static constexpr double kIndent = 16, kExpanderX = 4, kIconX = 32, kNameX = 52;
  // What the row is told of the pointer.
  enum Pointer { Click, Toggle, Menu, Drag, Move };
  Q_ENUM(Pointer)

  explicit TreeRowFace(QQuickItem* parent = nullptr);
  ~TreeRowFace() override;

  bool shows_chevron() const { return m_state.expandable && !m_state.loading; }
  bool shows_busy() const { return m_state.loading; }
  bool shows_folder() const { return !m_state.pictured && !m_state.ftp; }
  bool shows_server() const { return m_state.ftp; }
  bool shows_name() const { return !m_state.renaming; }
  bool hovered() const { return m_hovered; }
  QColor background() const { return m_shown; }
  // Where the name is drawn (its room), in the item's coordinates.
  QRectF name_rect() const;

  int accessible_part_count() const override { return m_state.loading ? 2 : 1; }
  QString accessible_part_text(int part) const override;
  QRectF accessible_part_rect(int part) const override;
  bool accessible_part_shown(int part) const override;

 signals:
  void hoveredChanged();
  void backgroundChanged();

 protected:
  // Without a host set, the face's parent is its host.
  void componentComplete() override;
  void read_host() override;
  QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
  // The whole row, the 4 px on either side of the item too.
  bool contains(const QPointF& point) const override;
  void hoverEnterEvent(QHoverEvent* event) override;
  void hoverMoveEvent(QHoverEvent* event) override;
  void hoverLeaveEvent(QHoverEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseUngrabEvent() override;

 private:
  QFont name_font() const;
  QFont busy_font() const;
  QRectF busy_rect() const;
  // The background's colour for the row's state.
  QColor wanted_background() const;
  // Takes the colour for the row's state: faded to, or at once.
  void follow_background();
  void show_background(const QColor& colour);
  void set_hovered(bool hovered);
  // Within the chevron's zone, x in the item's coordinates.
  bool in_expander(double x) const;
  // Tells the host, with the window's x and y for the menu.
  void tell_host(Pointer kind, QPointF at = {}) const;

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
  // What the background's colour is chosen by (a change of these alone
  // draws nothing while the colour stays).
  struct Tint {
    bool selected = false, focused = false, drop_target = false, dark = false;
    QColor selection, selection_strong;
    int fade_ms = 0;
  } m_tint;
  // The background: its colour for the state, the colour shown, and the
  // fade to it while one runs.
  QColor m_to, m_shown;
  bool m_background_set = false;
  QPointer<QVariantAnimation> m_fade;
  // The pointer: over the row, the left button's press (a drag while armed)
  // and whether the press is a double click's second.
  bool m_hovered = false, m_pressed = false, m_drag_armed = false, m_double = false;
  QPointF m_press_at;
};

}  // namespace orv::ui
