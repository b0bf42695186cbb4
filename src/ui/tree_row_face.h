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
// coordinates. Its host is the row, a TreeRowItem (its parent unless set),
// whose state it reads as the row tells it of each change. Assistive
// technology meets the busy glyph and the name as texts of the row
// (AccessibleParts).
#pragma once
#include <QAbstractItemModel>
#include <QColor>
#include <QPointer>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>
#include <array>
#include <functional>
#include <vector>
#include "ui/accessible_item.h"
#include "ui/host_face.h"

namespace orv::ui {

class TreeRowItem;

// What a folder tree's rows take from the tree, held once for them all (the
// tree's FolderTreeRowParts, every row's parts): the current row, the row
// renamed in place and the row a drag is over (-1 for none), and whether the
// tree has the keyboard. It marks its rows as these change, and each row as
// its place changes, with no binding in any row; and it keeps the row being
// renamed and the row with the focus frame (the current one while the tree
// has the keyboard), where the tree lays its one name box and one frame. It
// gives its rows their size too: the tree's content width and row height;
// and their values, the roles of the tree's rows (a row's label, icon,
// overlay, level, expanded, expandable, open, loading, ftp and selected are
// its roles of those names), as a row takes another place and as the rows
// change: one watch of the rows in place of one for each role in every row.
class TreeRowParts : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QAbstractItemModel* rows READ rows WRITE set_rows NOTIFY rowsChanged)
  Q_PROPERTY(int current_row READ current_row WRITE set_current_row NOTIFY current_rowChanged)
  Q_PROPERTY(int rename_row READ rename_row WRITE set_rename_row NOTIFY rename_rowChanged)
  Q_PROPERTY(int drop_row READ drop_row WRITE set_drop_row NOTIFY drop_rowChanged)
  Q_PROPERTY(bool tree_focused READ tree_focused WRITE set_tree_focused NOTIFY tree_focusedChanged)
  Q_PROPERTY(double row_width READ row_width WRITE set_row_width NOTIFY row_widthChanged)
  Q_PROPERTY(double row_height READ row_height WRITE set_row_height NOTIFY row_heightChanged)
  Q_PROPERTY(QQuickItem* rename_host READ rename_host NOTIFY rename_hostChanged)
  Q_PROPERTY(QQuickItem* focus_host READ focus_host NOTIFY focus_hostChanged)
 public:
  // The roles a row takes (their names in tree_row_face.cpp).
  static constexpr size_t kRoles = 10;
  explicit TreeRowParts(QQuickItem* parent = nullptr) : QQuickItem(parent) {}
  ~TreeRowParts() override;

  int current_row() const { return m_current_row; }
  void set_current_row(int row);
  int rename_row() const { return m_rename_row; }
  void set_rename_row(int row);
  int drop_row() const { return m_drop_row; }
  void set_drop_row(int row);
  bool tree_focused() const { return m_tree_focused; }
  void set_tree_focused(bool focused);
  double row_width() const { return m_row_size.width(); }
  void set_row_width(double width);
  double row_height() const { return m_row_size.height(); }
  void set_row_height(double height);
  QQuickItem* rename_host() const;
  QQuickItem* focus_host() const;
  QAbstractItemModel* rows() const { return m_model; }
  void set_rows(QAbstractItemModel* rows);

 signals:
  void rowsChanged();
  void current_rowChanged();
  void rename_rowChanged();
  void drop_rowChanged();
  void tree_focusedChanged();
  void row_widthChanged();
  void row_heightChanged();
  void rename_hostChanged();
  void focus_hostChanged();

 private:
  friend class TreeRowItem;
  void add_row(TreeRowItem* row);
  void remove_row(TreeRowItem* row);
  // A row's renaming or focus frame changed: it is the host of the box or
  // frame now, or no longer.
  void track(TreeRowItem* row);
  void set_int(int& value, int now, void (TreeRowParts::*changed)());
  void mark_rows();
  void for_rows(const std::function<void(TreeRowItem*)>& act);
  // Gives the row the roles of the row at its place (none while it has none).
  void read_row(TreeRowItem* row) const;
  void rows_changed(int first, int last);

  QPointer<QAbstractItemModel> m_model;
  std::array<int, kRoles> m_role_ids{};
  QMetaObject::Connection m_changed_link, m_reset_link, m_layout_link;

  std::vector<TreeRowItem*> m_rows;
  QSizeF m_row_size;
  TreeRowItem* m_rename_host = nullptr;
  TreeRowItem* m_focus_host = nullptr;
  int m_current_row = -1, m_rename_row = -1, m_drop_row = -1;
  bool m_tree_focused = false;
};

// A folder tree's row, whose state the tree sets (its label, expandable and
// expanded are AccessibleItem's): it tells its face each change of it and of
// its size, with no connection of the face to each of its signals.
class TreeRowItem : public AccessibleItem, public FaceTeller {
  Q_OBJECT
  QML_ELEMENT
  // The row's own picture, which takes the folder glyph's place (none where empty).
  Q_PROPERTY(QVariant icon READ icon WRITE set_icon NOTIFY iconChanged)
  Q_PROPERTY(int level READ level WRITE set_level NOTIFY levelChanged)
  // The folder is open in a tab (its name is drawn bold).
  Q_PROPERTY(bool open READ open WRITE set_open NOTIFY openChanged)
  // Its subfolders are being listed (the busy glyph in place of the chevron).
  Q_PROPERTY(bool loading READ loading WRITE set_loading NOTIFY loadingChanged)
  // A server's row.
  Q_PROPERTY(bool ftp READ ftp WRITE set_ftp NOTIFY ftpChanged)
  Q_PROPERTY(bool selected READ selected WRITE set_selected NOTIFY selectedChanged)
  // The row's place among the tree's rows, set by the list as it makes or
  // reuses the row (-1 as it lets the row go).
  Q_PROPERTY(int index READ index WRITE set_index NOTIFY indexChanged)
  // The row's marks, from its parts' maker (TreeRowParts) as its place or the
  // tree's state changes: the tree has the keyboard, the row is the current
  // one, both (the focus frame, which assistive technology reads as the
  // row's focus), the row is renamed in place (its name isn't drawn), a drag
  // is over it.
  Q_PROPERTY(bool tree_focused READ tree_focused NOTIFY tree_focusedChanged)
  Q_PROPERTY(bool is_current READ is_current NOTIFY is_currentChanged)
  Q_PROPERTY(bool show_focus READ show_focus NOTIFY show_focusChanged)
  Q_PROPERTY(bool renaming READ renaming NOTIFY renamingChanged)
  Q_PROPERTY(bool drop_target READ drop_target NOTIFY drop_targetChanged)
  // The row's own picture laid over its icon (a share, a link), if any.
  Q_PROPERTY(QVariant overlay READ overlay WRITE set_overlay NOTIFY overlayChanged)
  // The maker of the parts few rows show (the tree's FolderTreeRowParts).
  Q_PROPERTY(QObject* parts READ parts WRITE set_parts NOTIFY partsChanged)
  // The parts the row shows, or asks for, now: the selection mark (1), its own
  // pictures (2), and the parts' maker known (4), for one handler of them in
  // the markup.
  Q_PROPERTY(int rare_parts READ rare_parts NOTIFY rare_partsChanged)
  // The drop probe's tag: the display the row's tree belongs to, the parts'
  // maker's display_index (read by the probe when it asks, with no binding
  // in every row).
  Q_PROPERTY(int probe_display READ probe_display)
 public:
  explicit TreeRowItem(QQuickItem* parent = nullptr) : AccessibleItem(parent) {}
  ~TreeRowItem() override;

  QVariant icon() const { return m_icon; }
  void set_icon(const QVariant& icon);
  int level() const { return m_level; }
  void set_level(int level);
  bool open() const { return m_open; }
  void set_open(bool open);
  bool loading() const { return m_loading; }
  void set_loading(bool loading);
  bool ftp() const { return m_ftp; }
  void set_ftp(bool ftp);
  bool selected() const { return m_selected; }
  void set_selected(bool selected);
  int index() const { return m_index; }
  void set_index(int index);
  bool tree_focused() const { return m_tree_focused; }
  bool is_current() const { return m_current; }
  bool show_focus() const { return m_current && m_tree_focused; }
  bool renaming() const { return m_renaming; }
  bool drop_target() const { return m_drop_target; }
  QVariant overlay() const { return m_overlay; }
  void set_overlay(const QVariant& overlay);
  QObject* parts() const { return m_parts; }
  int probe_display() const;
  void set_parts(QObject* parts);
  int rare_parts() const { return m_rare_parts; }

 signals:
  void iconChanged();
  void levelChanged();
  void openChanged();
  void loadingChanged();
  void ftpChanged();
  void selectedChanged();
  void indexChanged();
  void tree_focusedChanged();
  void is_currentChanged();
  void show_focusChanged();
  void renamingChanged();
  void drop_targetChanged();
  void overlayChanged();
  void partsChanged();
  void rare_partsChanged();

 protected:
  void shown_state_changed() override { tell_face(); }
  void geometryChange(const QRectF& now, const QRectF& before) override;

 private:
  // Sets a flag of the row's, and tells its face where it changed.
  void set_flag(bool& flag, bool value, void (TreeRowItem::*changed)());
  void follow_rare_parts();
  friend class TreeRowParts;
  // Takes the marks from the tree's state (none without a TreeRowParts).
  void follow_marks();
  TreeRowParts* marker() const { return qobject_cast<TreeRowParts*>(m_parts.data()); }

  QVariant m_icon, m_overlay;
  QPointer<QObject> m_parts;
  int m_rare_parts = 0;
  int m_level = 0;
  int m_index = -1;
  bool m_open = false, m_loading = false, m_ftp = false, m_selected = false, m_tree_focused = false,
       m_current = false, m_renaming = false, m_drop_target = false;
};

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
