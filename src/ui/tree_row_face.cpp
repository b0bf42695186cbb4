/*
 * Draws the rows of a tree and takes their mouse input. TreeRowParts, shared by the rows, reads
 * the model and writes each row's values into its TreeRowItem; TreeRowFace copies them in
 * read_host and paints from that copy. The current, rename and drop rows and the tree's focus also
 * start in TreeRowParts and reach the rows through follow_marks, which reports back through track
 * which row hosts the rename field or the focus. Rows and parts point at each other, so each side
 * unlinks itself when it is destroyed. Pointer input goes from the face to the row's "pointer"
 * function.
 */
#include "ui/tree_row_face.h"

#include <QMouseEvent>
#include <QPainter>
#include <QQuickWindow>
#include <array>
#include <climits>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>
#include "ui/drawn_texts.h"
#include "ui/icon.h"
#include "ui/item_glyphs.h"
#include "ui/color_fade.h"

namespace orv::ui {
namespace {

// The theme's changes that change what a row draws.
constexpr std::array<HostFace::ThemeSignal, 8> kLooks = {
    &Theme::scaled_14Changed, &Theme::scaled_12Changed,        &Theme::text_secondaryChanged,
    &Theme::textChanged,      &Theme::selectionChanged,        &Theme::selection_strongChanged,
    &Theme::darkChanged,      &Theme::motion_fastChanged};

// How far a press moves before it is a drag.
constexpr double kDragDistance = 4;
// The chevron's zone: 32 px from the level's indent, 4 px into the row.
constexpr double kZoneWidth = 32;

constexpr QSizeF kChevron(12, 12), kGlyph(16, 16);
// The one text that painting, measuring and accessibility all use for the busy mark.
const QString& busy_text() {
  static const QString text(QChar(0x25CC));
  return text;
}

// What a row draws, copied for the renderer.
struct Drawing {
  QColor background;
  QSizeF size;
  // A null picture or an empty text in here means that the part isn't drawn.
  QImage chevron, glyph;
  QPointF chevron_at, glyph_at;
  QString busy;
  QFont busy_font;
  QRectF busy_box;
  QString name;
  QFont name_font;
  QRectF name_box;
  QColor secondary, text;
};

// The fill comes first, as everything else lies on it; the text painter is made only when there is
// text to draw.
void draw(QPainter* painter, const Drawing& d) {
  draw_face_fill(painter, QRectF(QPointF(), d.size), d.background);
  if (!d.chevron.isNull()) painter->drawImage(QRectF(d.chevron_at, kChevron), d.chevron);
  if (!d.glyph.isNull()) painter->drawImage(QRectF(d.glyph_at, kGlyph), d.glyph);
  if (d.busy.isEmpty() && d.name.isEmpty()) return;
  TextPainter texts(painter);
  if (!d.busy.isEmpty()) {
    texts.set_look(d.busy_font, d.secondary);
    texts.put(d.busy, Qt::ElideNone, d.busy_box.width() + 1, d.busy_box.x(), d.busy_box.height(), false,
              d.busy_box.y());
  }
  if (!d.name.isEmpty()) {
    texts.set_look(d.name_font, d.text);
    texts.put(d.name, Qt::ElideRight, d.name_box.width(), d.name_box.x(), d.name_box.height(), false);
  }
}

}  // namespace

namespace {
bool is_picture(const QVariant& value) { return value.canConvert<QImage>() && value.value<QImage>().width() > 0; }
}  // namespace

void TreeRowItem::set_icon(const QVariant& icon) {
  if (icon == m_icon) return;
  m_icon = icon;
  emit iconChanged();
  follow_rare_parts();
  tell_face();
}

void TreeRowItem::set_overlay(const QVariant& overlay) {
  if (overlay == m_overlay) return;
  m_overlay = overlay;
  emit overlayChanged();
  // The face isn't told, since it doesn't read the overlay.
  follow_rare_parts();
}

void TreeRowItem::set_parts(QObject* parts) {
  if (parts == m_parts) return;
  // marker() is asked on both sides of the assignment: first for the parts to leave, then for the
  // parts to join. Without the first step the old parts would go on writing to this row.
  if (TreeRowParts* before = marker()) before->remove_row(this);
  m_parts = parts;
  if (TreeRowParts* now = marker()) {
    now->add_row(this);
    now->read_row(this);
  }
  emit partsChanged();
  follow_rare_parts();
  follow_marks();
}

TreeRowItem::~TreeRowItem() {
  // Otherwise the parts would keep a destroyed row in their list, and perhaps as their rename or
  // focus host.
  if (TreeRowParts* p = marker()) p->remove_row(this);
}

void TreeRowItem::set_index(int index) {
  if (index == m_index) return;
  m_index = index;
  emit indexChanged();
  // Another index means another model row, so the values are read anew before the marks are
  // compared.
  if (TreeRowParts* p = marker()) p->read_row(this);
  follow_marks();
}

void TreeRowItem::follow_marks() {
  TreeRowParts* p = marker();
  // A row being let go (at -1) is never marked, also while the tree's state names no row.
  const bool placed = p && m_index >= 0;
  // Kept from before the marks change: show_focus() is worked out anew, so its change can only be
  // found by comparing the two results.
  const bool was_focus = show_focus(), was_renaming = m_renaming;
  bool looks = false;
  // Sets one flag and emits its signal if it differs, and notes whether the face shows it. The
  // face is then told once, however many marks changed.
  auto mark = [&](bool& flag, bool value, void (TreeRowItem::*changed)(), bool drawn) {
    if (value == flag) return;
    flag = value;
    emit(this->*changed)();
    looks = looks || drawn;
  };
  // Being current is not drawn by itself, hence the false; the other three marks are.
  mark(m_current, placed && m_index == p->current_row(), &TreeRowItem::is_currentChanged, false);
  mark(m_tree_focused, p && p->tree_focused(), &TreeRowItem::tree_focusedChanged, true);
  mark(m_renaming, placed && m_index == p->rename_row(), &TreeRowItem::renamingChanged, true);
  mark(m_drop_target, placed && m_index == p->drop_row(), &TreeRowItem::drop_targetChanged, true);
  if (looks) tell_face();
  const bool focus = show_focus();
  if (focus != was_focus) {
    emit show_focusChanged();
    // Assistive technology reads the row with the focus frame as the focused one.
    if (QObject* a = attached_of(this)) a->setProperty("focused", focus);
  }
  // Above the rows after it (the list lays its rows at 1): the rename message
  // hangs below the row.
  if (m_renaming != was_renaming) setZ(m_renaming ? 2 : 1);
  // Comes last, when the flags have their final values, because track reads renaming() and
  // show_focus() back from the row.
  if (p && (m_renaming != was_renaming || focus != was_focus)) p->track(this);
}

int TreeRowItem::probe_display() const { return m_parts ? m_parts->property("display_index").toInt() : 0; }

// A set of bits: 1 for selected, 2 for a picture or overlay, 4 for parts. A selected row with an
// icon and parts has 7. The signal goes out only when the sum changes, so replacing one picture by
// another is silent here.
void TreeRowItem::follow_rare_parts() {
  const int now = (m_selected ? 1 : 0) | (is_picture(m_icon) || is_picture(m_overlay) ? 2 : 0) | (m_parts ? 4 : 0);
  if (now == m_rare_parts) return;
  m_rare_parts = now;
  emit rare_partsChanged();
}

void TreeRowItem::set_level(int level) {
  if (level == m_level) return;
  m_level = level;
  emit levelChanged();
  tell_face();
}

// Shared by the flags that the face draws: an unchanged value emits nothing and causes no redraw.
void TreeRowItem::set_flag(bool& flag, bool value, void (TreeRowItem::*changed)()) {
  if (value == flag) return;
  flag = value;
  emit(this->*changed)();
  tell_face();
}

void TreeRowItem::set_open(bool open) { set_flag(m_open, open, &TreeRowItem::openChanged); }
void TreeRowItem::set_loading(bool loading) { set_flag(m_loading, loading, &TreeRowItem::loadingChanged); }
void TreeRowItem::set_ftp(bool ftp) { set_flag(m_ftp, ftp, &TreeRowItem::ftpChanged); }
void TreeRowItem::set_selected(bool selected) {
  set_flag(m_selected, selected, &TreeRowItem::selectedChanged);
  follow_rare_parts();
}

TreeRowParts::~TreeRowParts() {
  // Cleared directly and not through set_parts, which would call remove_row on the object being
  // destroyed and change m_rows during this loop.
  for (TreeRowItem* row : m_rows) row->m_parts = nullptr;
}

// A new row gets the shared size at once; later changes reach it through set_row_width and
// set_row_height.
void TreeRowParts::add_row(TreeRowItem* row) {
  m_rows.push_back(row);
  row->setSize(m_row_size);
}

void TreeRowParts::set_row_width(double width) {
  if (width == m_row_size.width()) return;
  m_row_size.setWidth(width);
  emit row_widthChanged();
  for_rows([width](TreeRowItem* row) { row->setWidth(width); });
}

void TreeRowParts::set_row_height(double height) {
  if (height == m_row_size.height()) return;
  m_row_size.setHeight(height);
  emit row_heightChanged();
  for_rows([height](TreeRowItem* row) { row->setHeight(height); });
}

// A host must not outlive its place in the list, so the host pointers are cleared here too, with a
// signal only where this row was the host.
void TreeRowParts::remove_row(TreeRowItem* row) {
  std::erase(m_rows, row);
  if (m_rename_host == row) {
    m_rename_host = nullptr;
    emit rename_hostChanged();
  }
  if (m_focus_host == row) {
    m_focus_host = nullptr;
    emit focus_hostChanged();
  }
}

namespace {
// The roles a row takes, by name.
enum Role { kLabel, kIcon, kOverlay, kLevel, kExpanded, kExpandable, kOpen, kLoading, kFtp, kSelected };
// In the order of Role, whose values index both this array and m_role_ids; a new role needs its
// entry at the same place in both.
constexpr std::array<const char*, TreeRowParts::kRoles> kRoleNames = {
    "label", "icon", "overlay", "level", "expanded", "expandable", "open", "loading", "ftp", "selected"};
}  // namespace

void TreeRowParts::set_rows(QAbstractItemModel* rows) {
  if (rows == m_model) return;
  for (QMetaObject::Connection* link : {&m_changed_link, &m_reset_link, &m_layout_link})
    disconnect(std::exchange(*link, {}));
  // The links to the former model are cut by now, so its later signals no longer reach these rows.
  m_model = rows;
  // -1 stands for a role the model doesn't have; read_row then gets an empty QVariant, which reads
  // as "", 0 or false.
  m_role_ids.fill(-1);
  if (rows) {
    // The names are resolved once for each model, so that reading a row needs no search by name.
    const QHash<int, QByteArray> names = rows->roleNames();
    for (auto it = names.begin(); it != names.end(); ++it)
      for (size_t r = 0; r < kRoleNames.size(); ++r)
        if (it.value() == kRoleNames[r]) m_role_ids[r] = it.key();
    m_changed_link = connect(rows, &QAbstractItemModel::dataChanged, this,
                             [this](const QModelIndex& from, const QModelIndex& to) {
                               rows_changed(from.row(), to.row());
                             });
    // A row kept at its place through a new set of rows shows its new row.
    m_reset_link = connect(rows, &QAbstractItemModel::modelReset, this, [this] { rows_changed(0, INT_MAX); });
    m_layout_link = connect(rows, &QAbstractItemModel::layoutChanged, this, [this] { rows_changed(0, INT_MAX); });
  }
  emit rowsChanged();
  // Without a model read_row returns at once, and the rows keep the values they had.
  rows_changed(0, INT_MAX);
}

// Both ends are included, as in dataChanged. INT_MAX as the last row covers any index, and a row
// at -1 lies outside a range that starts at 0.
void TreeRowParts::rows_changed(int first, int last) {
  for_rows([this, first, last](TreeRowItem* row) {
    if (row->index() >= first && row->index() <= last) read_row(row);
  });
}

void TreeRowParts::read_row(TreeRowItem* row) const {
  const int at = row->index();
  // A row may still hold an index past the end of a model that has shrunk, or -1 while it is let
  // go; it keeps its old values then.
  if (!m_model || at < 0 || at >= m_model->rowCount()) return;
  const QModelIndex index = m_model->index(at, 0);
  auto role = [&](Role r) { return m_role_ids[r] >= 0 ? m_model->data(index, m_role_ids[r]) : QVariant(); };
  row->set_label(role(kLabel).toString());
  row->set_icon(role(kIcon));
  row->set_overlay(role(kOverlay));
  row->set_level(role(kLevel).toInt());
  row->set_expanded(role(kExpanded).toBool());
  row->set_expandable(role(kExpandable).toBool());
  row->set_open(role(kOpen).toBool());
  row->set_loading(role(kLoading).toBool());
  row->set_ftp(role(kFtp).toBool());
  row->set_selected(role(kSelected).toBool());
}

QQuickItem* TreeRowParts::rename_host() const { return m_rename_host; }
QQuickItem* TreeRowParts::focus_host() const { return m_focus_host; }

void TreeRowParts::track(TreeRowItem* row) {
  auto follow = [row](TreeRowItem*& host, bool has, void (TreeRowParts::*changed)(), TreeRowParts* self) {
    // A row that has the state becomes the host; one that lacks it clears the host only if it was
    // the host itself. When the focus goes from row 3 to row 5 and row 5 reports first, the later
    // report of row 3 changes nothing.
    TreeRowItem* now = has ? row : host == row ? nullptr : host;
    if (now == host) return;
    host = now;
    emit(self->*changed)();
  };
  follow(m_rename_host, row->renaming(), &TreeRowParts::rename_hostChanged, this);
  follow(m_focus_host, row->show_focus(), &TreeRowParts::focus_hostChanged, this);
}

void TreeRowParts::for_rows(const std::function<void(TreeRowItem*)>& act) {
  // Over a copy: what a row does as it changes (the list laying out its rows
  // anew) may make rows or drop them.
  std::vector<QPointer<TreeRowItem>> rows(m_rows.begin(), m_rows.end());
  // A row destroyed by an earlier call has become null and is skipped.
  for (const QPointer<TreeRowItem>& row : rows)
    if (row) act(row);
}

void TreeRowParts::mark_rows() {
  for_rows([](TreeRowItem* row) { row->follow_marks(); });
}

void TreeRowParts::set_int(int& value, int now, void (TreeRowParts::*changed)()) {
  if (now == value) return;
  // Stored before the rows are marked, because follow_marks reads the value back from here.
  value = now;
  emit(this->*changed)();
  mark_rows();
}

void TreeRowParts::set_current_row(int row) { set_int(m_current_row, row, &TreeRowParts::current_rowChanged); }
void TreeRowParts::set_rename_row(int row) { set_int(m_rename_row, row, &TreeRowParts::rename_rowChanged); }
void TreeRowParts::set_drop_row(int row) { set_int(m_drop_row, row, &TreeRowParts::drop_rowChanged); }

void TreeRowParts::set_tree_focused(bool focused) {
  if (focused == m_tree_focused) return;
  m_tree_focused = focused;
  emit tree_focusedChanged();
  mark_rows();
}

void TreeRowItem::geometryChange(const QRectF& now, const QRectF& before) {
  AccessibleItem::geometryChange(now, before);
  // A row that only moves, as in scrolling, looks the same and isn't drawn again.
  if (now.size() != before.size()) tell_face();
}

TreeRowFace::TreeRowFace(QQuickItem* parent) : HostFace({}, kLooks, parent) {
  // The face is inset by kExpanderX on both sides (read_host takes it off the width twice);
  // contains() adds it back, so the pointer is followed over the full row.
  setX(kExpanderX);
  setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton);
  setAcceptHoverEvents(true);
}

TreeRowFace::~TreeRowFace() { forget_accessible_parts(this); }

void TreeRowFace::componentComplete() {
  // Without a host set by then, the item that contains the face is its host.
  if (!host()) set_host(parentItem());
  HostFace::componentComplete();
}

// Splits what it reads in two: m_state is compared as a whole and repaints directly, while m_tint
// only decides the background, which may fade.
void TreeRowFace::read_host() {
  const auto* row = qobject_cast<const TreeRowItem*>(host());
  if (!row) return;
  State s;
  s.label = row->label();
  s.level = row->level();
  s.expandable = row->expandable();
  s.expanded = row->expanded();
  s.loading = row->loading();
  s.ftp = row->ftp();
  // The row's own picture takes the folder glyph's place.
  s.pictured = is_picture(row->icon());
  s.bold = row->open();
  s.renaming = row->renaming();
  s.width = std::max(0.0, row->width() - 2 * kExpanderX);
  s.height = row->height();
  s.text = looks().text;
  s.secondary = looks().text_secondary;
  s.name_size = looks().scaled_14;
  s.busy_size = looks().scaled_12;
  m_tint.selected = row->selected();
  m_tint.focused = row->tree_focused();
  m_tint.drop_target = row->drop_target();
  if (const Theme* t = theme()) {
    m_tint.selection = t->selection();
    m_tint.selection_strong = t->selection_strong();
    m_tint.dark = t->dark();
    m_tint.fade_ms = t->motion_fast();
  }
  // Must come before the early return below: a change of selection or focus touches only the tint
  // and leaves the state equal.
  follow_background();
  if (s == m_state) return;
  // Both are compared before m_state is overwritten. Loading puts the busy mark before the name as
  // a part of its own, so it changes the number of parts; the name is the last part either way.
  const bool parts_changed = s.loading != m_state.loading;
  const bool renamed = s.label != m_state.label;
  m_state = s;
  setSize(QSizeF(s.width, s.height));
  update();
  if (parts_changed)
    accessible_parts_changed(this);
  else if (renamed)
    accessible_part_renamed(this, accessible_part_count() - 1);
}

// The first match wins: a drop target looks the same whether selected or hovered, and a selected
// row in a tree without focus ignores the hover.
QColor TreeRowFace::wanted_background() const {
  const Tint& s = m_tint;
  if (s.drop_target) return s.selection;
  // Alpha comes first here. These tints and the greys below equal compute_theme's fill_hover and
  // fill_neutral but are written out, so a change there doesn't reach the rows.
  if (!s.selected) return m_hovered ? (s.dark ? QColor::fromRgba(0x17ffffff) : QColor::fromRgba(0x12000000))
                                    : QColor(Qt::transparent);
  if (!s.focused) return s.dark ? QColor(0x33, 0x33, 0x33) : QColor(0xe8, 0xe8, 0xe8);
  return m_hovered ? s.selection_strong : s.selection;
}

// Also called for each step of a fade; a step that gives the same colour causes no repaint and no
// signal.
void TreeRowFace::show_background(const QColor& colour) {
  if (colour == m_shown) return;
  m_shown = colour;
  update();
  emit backgroundChanged();
}

void TreeRowFace::follow_background() {
  // Until the theme is known the row's colours aren't: its first colour is shown at once.
  if (!theme()) return;
  const QColor to = wanted_background();
  const bool first = !m_background_set;
  m_background_set = true;
  // Compares with the fade's goal, not the colour on show, so a repeated call during a fade
  // doesn't start it again.
  if (!first && to == m_to) return;
  m_to = to;
  if (first || m_tint.fade_ms <= 0) {
    // A fade still running would otherwise paint over the colour set next.
    stop_colour_fade(m_fade);
    show_background(to);
    return;
  }
  // From the colour shown now, which a fade under way has reached.
  fade_colour(this, m_fade, m_shown, to, m_tint.fade_ms, QEasingCurve(QEasingCurve::OutCubic),
              [this](const QColor& colour) { show_background(colour); });
}

void TreeRowFace::set_hovered(bool hovered) {
  if (hovered == m_hovered) return;
  m_hovered = hovered;
  emit hoveredChanged();
  follow_background();
}

bool TreeRowFace::contains(const QPointF& point) const {
  // The right and bottom edges are excluded, so a point on the border of two stacked rows belongs
  // to one of them.
  return point.x() >= -kExpanderX && point.x() < width() + kExpanderX && point.y() >= 0 && point.y() < height();
}

// At level 0 the zone runs from x = 0 to just below 32 in the face's own coordinates, and each
// level moves it by kIndent.
bool TreeRowFace::in_expander(double x) const {
  const double start = m_state.level * kIndent;
  return x >= start && x < start + kZoneWidth;
}

void TreeRowFace::tell_host(Pointer kind, QPointF at) const {
  // The function is called by its name with QVariant arguments, the form in which a QML function
  // without declared types takes them. Without a host nothing is sent.
  if (QQuickItem* row = host())
    QMetaObject::invokeMethod(row, "pointer", Q_ARG(QVariant, int(kind)), Q_ARG(QVariant, at.x()),
                              Q_ARG(QVariant, at.y()));
}

void TreeRowFace::hoverEnterEvent(QHoverEvent* event) {
  set_hovered(true);
  tell_host(Move);
  event->accept();
}

void TreeRowFace::hoverMoveEvent(QHoverEvent* event) {
  set_hovered(contains(event->position()));
  tell_host(Move);
  event->accept();
}

void TreeRowFace::hoverLeaveEvent(QHoverEvent* event) {
  // While a button is held the row stays lit; the release or the loss of the grab settles the
  // hover.
  if (!m_pressed) set_hovered(false);
  event->accept();
}

void TreeRowFace::mousePressEvent(QMouseEvent* event) {
  event->accept();
  set_hovered(true);
  // The right button only lights the row here; its menu comes with the release.
  if (event->button() != Qt::LeftButton) return;
  m_pressed = true;
  m_drag_armed = true;
  m_press_at = event->position();
}

void TreeRowFace::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  set_hovered(contains(event->position()));
  tell_host(Move);
  const QPointF moved = event->position() - m_press_at;
  // Each axis is measured alone: a move by (3, 3) is no drag yet, one by (5, 0) is.
  if (m_drag_armed && (event->buttons() & Qt::LeftButton) &&
      (std::abs(moved.x()) > kDragDistance || std::abs(moved.y()) > kDragDistance)) {
    // Disarmed first, so one press reports at most one drag.
    m_drag_armed = false;
    tell_host(Drag);
  }
}

void TreeRowFace::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  m_drag_armed = false;
  const bool inside = contains(event->position());
  set_hovered(inside);
  if (event->button() == Qt::RightButton) {
    // The point is turned from the face's coordinates into the scene's.
    tell_host(Menu, mapToScene(event->position()));
    return;
  }
  // A release without a press of its own, as after a lost grab, reports nothing.
  if (event->button() != Qt::LeftButton || !m_pressed) return;
  m_pressed = false;
  const bool second = std::exchange(m_double, false);
  if (!inside || second) return;
  if (m_state.expandable && in_expander(event->position().x()))
    tell_host(Toggle);
  else
    tell_host(Click);
}

void TreeRowFace::mouseDoubleClickEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() != Qt::LeftButton) return;
  // The release that ends it is no click of its own.
  m_pressed = true;
  m_double = true;
  m_press_at = event->position();
  // In the expander the first click has already toggled the row and the second release is
  // swallowed, so a double click there toggles once. Elsewhere the first click is told as Click
  // and this press as Toggle. A row that can't expand is told nothing more.
  if (!in_expander(event->position().x()) && m_state.expandable) tell_host(Toggle);
}

// No release follows a lost grab, so the whole press is forgotten; otherwise the next release
// could pass for a click.
void TreeRowFace::mouseUngrabEvent() {
  m_pressed = m_drag_armed = m_double = false;
  if (!isUnderMouse()) set_hovered(false);
}

QFont TreeRowFace::name_font() const {
  return shared_font({}, m_state.name_size, m_state.bold ? QFont::DemiBold : QFont::Normal);
}

QFont TreeRowFace::busy_font() const { return shared_font({}, m_state.busy_size, QFont::Normal); }

QRectF TreeRowFace::name_rect() const {
  const double x = m_state.level * kIndent + kNameX;
  // Leaves 4 px free at the right. Deep in a narrow tree the room ends at 0: width 100 with x at
  // 98 gives 0, not -2.
  return {x, 0, std::max(0.0, m_state.width - x - 4), m_state.height};
}

QRectF TreeRowFace::busy_rect() const {
  // Its line's box in the middle of the expander slot, on whole pixels.
  const QSizeF size = drawn_text_size(busy_text(), busy_font());
  const double slot = m_state.level * kIndent + kExpanderX;
  // The slot is 24 px wide: a mark 10 px wide starts 7 px into it, one 9 px wide 8 px, as 7.5 is
  // rounded up.
  return {slot + std::round((24 - size.width()) / 2), std::round((m_state.height - size.height()) / 2), size.width(),
          size.height()};
}

// While the row loads, part 0 is the busy mark and part 1 the name; otherwise the name is part 0.
// The rectangle and the visibility below use the same numbering.
QString TreeRowFace::accessible_part_text(int part) const {
  return m_state.loading && part == 0 ? busy_text() : m_state.label;
}

QRectF TreeRowFace::accessible_part_rect(int part) const {
  return m_state.loading && part == 0 ? busy_rect() : name_rect();
}

bool TreeRowFace::accessible_part_shown(int part) const { return (m_state.loading && part == 0) || shows_name(); }

// Collects only the parts that are shown, leaving the others null or empty for draw() to skip.
QSGNode* TreeRowFace::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
  // Glyph pictures are made for the window's pixel density; 1 is used while the face has no
  // window.
  const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1;
  const double level_x = m_state.level * kIndent;
  Drawing d;
  d.background = m_shown;
  d.size = QSizeF(m_state.width, m_state.height);
  d.secondary = m_state.secondary;
  d.text = m_state.text;
  if (shows_chevron()) {
    const int kind = m_state.expanded ? 6 : 5;
    d.chevron = line_glyph(kind, m_state.secondary, kChevron.width(), dpr);
    // 6 px on each side centre the 12 px chevron in the same 24 px slot that busy_rect uses.
    d.chevron_at = {level_x + kExpanderX + 6, (m_state.height - kChevron.height()) / 2};
  }
  if (shows_busy()) {
    d.busy = busy_text();
    d.busy_font = busy_font();
    d.busy_box = busy_rect();
  }
  // A server's glyph, else the folder's where the row has no picture of its own.
  if (shows_server())
    d.glyph = line_glyph(32, m_state.secondary, kGlyph.width(), dpr);
  else if (shows_folder())
    d.glyph = shared_glyph_picture(&FolderIcon::staticMetaObject, {}, kGlyph, dpr,
                                   [](QPainter* p) { paint_folder(p, kGlyph); });
  d.glyph_at = {level_x + kIconX, (m_state.height - kGlyph.height()) / 2};
  if (shows_name()) {
    d.name = m_state.label;
    d.name_font = name_font();
    d.name_box = name_rect();
    // At the start of its room beside the glyph, also a name written right to
    // left, as the Details rows' names are: at the room's end, it lay at the
    // far end of a tree wider than its pane.
  }
  // The function owns its Drawing, so it reads nothing from the face when it runs.
  return painted_node(*this, old, [d = std::move(d)](QPainter* p) { draw(p, d); });
}

}  // namespace orv::ui
