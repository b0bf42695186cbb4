#include "ui/accessible_item.h"

#include <algorithm>
#include <optional>
#include <utility>

#include <QAbstractItemModel>
#include <QAccessible>
#include <QAccessibleObject>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QPersistentModelIndex>
#include <QQuickWindow>

namespace orv::ui {
namespace {

// The class of Qt Quick's Accessible properties, learnt by its name from the
// first one met: after that a child is told by a walk over class pointers.
const QMetaObject* g_attached_class = nullptr;

bool is_attached(const QObject* child) {
  if (g_attached_class) return g_attached_class->cast(child) != nullptr;
  for (const QMetaObject* m = child->metaObject(); m; m = m->superClass())
    if (qstrcmp(m->className(), "QQuickAccessibleAttached") == 0) {
      g_attached_class = m;
      return true;
    }
  return false;
}

// Whether Qt Quick lists the item as an accessible element: it has Accessible
// properties and isn't ignored.
bool listed(const QQuickItem* item) {
  const QObject* a = attached_of(item);
  if (!a) return false;
  // Read straight into a bool, as the property is read on every element made.
  static const int ignored = g_attached_class->indexOfProperty("ignored");
  bool value = false;
  void* argv[] = {&value};
  QMetaObject::metacall(const_cast<QObject*>(a), QMetaObject::ReadProperty, ignored, argv);
  return !value;
}

// The accessible elements under `item`, as Qt Quick lists them: the nearest
// listed descendants, in the items' order.
const AccessibleParts* parts_of(const QQuickItem* item) { return dynamic_cast<const AccessibleParts*>(item); }

// Whether the item is kept from assistive technology (Accessible.ignored).
bool ignored(const QQuickItem* item) {
  const QObject* a = attached_of(item);
  return a && !listed(item);
}

// The nearest listed descendants, and the items that speak for parts of their own.
// What an ignored item that is hidden holds is hidden with it and isn't lifted
// to the element above (a list of another view, its pooled rows).
void listed_children(const QQuickItem* item, QList<QQuickItem*>& out) {
  for (QQuickItem* child : item->childItems()) {
    if (listed(child) || parts_of(child))
      out.append(child);
    else if (!(ignored(child) && !child->isVisible()))
      listed_children(child, out);
  }
}

QList<QQuickItem*> listed_children(const QQuickItem* item) {
  QList<QQuickItem*> out;
  if (item) listed_children(item, out);
  return out;
}

QAccessible::Role role_of(const QObject* item) {
  const QObject* a = attached_of(item);
  return a ? qvariant_cast<QAccessible::Role>(a->property("role")) : QAccessible::NoRole;
}

// Whether Qt Quick's own element reads something of the item that this one
// doesn't: the text of a text item or of an item with a text property (an
// editable text's value), the value of a slider. The choice is made when the
// element is first asked for, as the item is made and before its role is set.
bool read_by_qt(const QQuickItem* item) {
  const QMetaObject* meta = item->metaObject();
  // A control that keeps its Accessible properties itself says so in its class.
  if (meta->indexOfClassInfo("AccessibleElement") >= 0) return false;
  for (const QMetaObject* m = meta; m; m = m->superClass()) {
    const char* name = m->className();
    if (qstrcmp(name, "QQuickText") == 0 || qstrcmp(name, "QQuickTextInput") == 0 || qstrcmp(name, "QQuickTextEdit") == 0)
      return true;
  }
  return meta->indexOfProperty("text") >= 0 || meta->indexOfProperty("value") >= 0;
}

void send_state_change(QObject* item, bool disabled, bool focused, bool expansion) {
  if (!QAccessible::isActive() || !listed(qobject_cast<QQuickItem*>(item))) return;
  QAccessible::State changed;
  changed.disabled = disabled;
  changed.focused = focused;
  changed.expanded = expansion;
  changed.collapsed = expansion;
  QAccessibleStateChangeEvent event(item, changed);
  QAccessible::updateAccessibility(&event);
}

// The element of the nearest listed item from `from` up (`from` itself too
// when asked), else of the window.
QAccessibleInterface* listed_ancestor(const QQuickItem* from, bool self) {
  if (!from) return nullptr;
  QQuickWindow* window = from->window();
  for (const QQuickItem* p = self ? from : from->parentItem(); p; p = p->parentItem()) {
    if (window && p == window->contentItem()) break;
    if (listed(p)) return QAccessible::queryAccessibleInterface(const_cast<QQuickItem*>(p));
  }
  return window ? QAccessible::queryAccessibleInterface(window) : nullptr;
}

// Whether the item is drawn, as the elements tell it.
bool drawn(const QQuickItem* item) {
  const QQuickWindow* window = item ? item->window() : nullptr;
  return window && window->isVisible() && item->isVisible() && !qFuzzyIsNull(item->opacity());
}

// Whether the box (in the item's coordinates) is out of sight: wholly outside
// the window or outside what a clipping ancestor shows (a list's rows
// scrolled away, cells past its edge, a crumb scrolled out of its box).
bool out_of_sight(const QQuickItem* item, const QRectF& box) {
  const QQuickWindow* window = item->window();
  if (!window) return true;
  QRectF seen = item->mapRectToScene(box);
  if (seen.isEmpty()) return false;  // a box of no size is neither: its place tells nothing
  seen &= QRectF(0, 0, window->width(), window->height());
  for (const QQuickItem* p = item; p && !seen.isEmpty(); p = p->parentItem())
    if (p->clip()) seen &= p->mapRectToScene(p->boundingRect());
  return seen.isEmpty();
}

// A text (or a picture, or a button) that an item draws without an item of its own.
class PartInterface : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  PartInterface(QQuickItem* host, int part) : m_host(host), m_part(part) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    // Only a part that can be pressed has actions.
    if (type == QAccessible::ActionInterface && isValid() && parts_of(m_host)->accessible_part_pressable(m_part))
      return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
  }
  QStringList actionNames() const override {
    if (!isValid() || !parts_of(m_host)->accessible_part_pressable(m_part)) return {};
    return {pressAction()};
  }
  void doAction(const QString& name) override {
    if (name != pressAction() || !isValid() || !parts_of(m_host)->accessible_part_pressable(m_part)) return;
    dynamic_cast<AccessibleParts*>(m_host.data())->accessible_part_press(m_part);
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

  QQuickItem* host() const { return m_host; }
  int part() const { return m_part; }

  bool isValid() const override { return m_host && m_part < parts_of(m_host)->accessible_part_count(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return m_host ? m_host->window() : nullptr; }
  QAccessibleInterface* parent() const override { return listed_ancestor(m_host, true); }
  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text kind) const override {
    return kind == QAccessible::Name && isValid() ? parts_of(m_host)->accessible_part_text(m_part) : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (!isValid() || !drawn(m_host) || !parts_of(m_host)->accessible_part_shown(m_part)) return {};
    const QRectF box = m_host->mapRectToScene(parts_of(m_host)->accessible_part_rect(m_part));
    return {m_host->window()->mapToGlobal(box.topLeft().toPoint()), box.size().toSize()};
  }
  QAccessible::Role role() const override {
    return isValid() ? parts_of(m_host)->accessible_part_role(m_part) : QAccessible::StaticText;
  }
  QAccessible::State state() const override {
    QAccessible::State s;
    if (!isValid() || !drawn(m_host) || !parts_of(m_host)->accessible_part_shown(m_part))
      s.invisible = true;
    else if (out_of_sight(m_host, parts_of(m_host)->accessible_part_rect(m_part)))
      s.invisible = s.offscreen = true;
    return s;
  }

 private:
  QPointer<QQuickItem> m_host;
  int m_part;
};

// The elements made for the parts of each item, by part (0 for one not made yet).
QHash<const QQuickItem*, QList<QAccessible::Id>>& part_elements() {
  static QHash<const QQuickItem*, QList<QAccessible::Id>> made;
  return made;
}

QAccessibleInterface* part_interface(QQuickItem* host, int part) {
  QList<QAccessible::Id>& ids = part_elements()[host];
  if (ids.size() <= part) ids.resize(part + 1, 0);
  if (!ids[part]) ids[part] = QAccessible::registerAccessibleInterface(new PartInterface(host, part));
  return QAccessible::accessibleInterface(ids[part]);
}

// The parts' elements of the item from `first` on go.
void drop_parts(const QQuickItem* item, int first) {
  auto found = part_elements().find(item);
  if (found == part_elements().end()) return;
  QList<QAccessible::Id>& ids = *found;
  for (qsizetype i = first; i < ids.size(); ++i) {
    if (!ids[i]) continue;
    if (QAccessible::isActive()) {
      QAccessibleEvent gone(QAccessible::accessibleInterface(ids[i]), QAccessible::ObjectDestroyed);
      QAccessible::updateAccessibility(&gone);
    }
    QAccessible::deleteAccessibleInterface(ids[i]);
  }
  if (first == 0)
    part_elements().erase(found);
  else if (ids.size() > first)
    ids.resize(first);
}

// The accessible focus as assistive technology hears of it: the element the
// keys act on, a control with the keyboard or the current row of a list, a
// tree or a menu (an element whose Accessible.focused is set). Elements that
// take it in one turn of the event loop are told once, after the turn: the
// last one, or the deepest when one holds the other (a list and its current
// row), and only when it still has it and is drawn (nothing that the turn
// took back or destroyed).
class FocusTeller : public QObject {
 public:
  static FocusTeller& get() {
    static FocusTeller* teller = new FocusTeller;
    return *teller;
  }

  void offer(QQuickItem* item) {
    if (!QAccessible::isActive() || !item) return;
    if (!m_pending || !item->isAncestorOf(m_pending)) m_pending = item;
    if (m_queued) return;
    m_queued = true;
    QMetaObject::invokeMethod(this, &FocusTeller::tell, Qt::QueuedConnection);
  }

  // The item now told as the focus, or none.
  QQuickItem* told() const { return m_told; }
  // Whether the event passing now is the one this tells.
  bool telling() const { return m_telling; }

 private:
  void tell() {
    m_queued = false;
    QQuickItem* item = m_pending;
    m_pending = nullptr;
    if (!item || !QAccessible::isActive()) return;
    // One that lost the focus again in the turn gives way to the nearest
    // element holding it that still has it (a list whose current row went).
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(item);
    while (element && element->isValid() && !element->state().focused && element->object()) {
      auto* holder = qobject_cast<QQuickItem*>(element->object());
      element = holder ? listed_ancestor(holder, false) : nullptr;
      item = element ? qobject_cast<QQuickItem*>(element->object()) : nullptr;
      if (!item) return;
    }
    if (!item || !drawn(item)) return;
    if (!element || !element->isValid() || !element->state().focused || element->state().invisible) return;
    m_told = item;
    QAccessibleEvent event(element, QAccessible::Focus);
    m_telling = true;
    QAccessible::updateAccessibility(&event);
    m_telling = false;
  }

  QPointer<QQuickItem> m_pending, m_told;
  bool m_queued = false;
  bool m_telling = false;
};

// A row taken into the selection or out of it: the list that holds it is
// told that its selection changed.
// The toolkit's bridge to the desktop's accessibility bus (6.4) tells no
// selection change: the list's "selection-changed" is sent on the bridge's own
// connection, from the path the bridge gives the list's element.
// Rows that change in one turn of the event loop tell their list once.
void send_selection_change(QAccessibleInterface* row) {
  if (row->role() != QAccessible::ListItem && row->role() != QAccessible::TreeItem) return;
  QAccessibleInterface* list = row->parent();
  if (!list || !list->object()) return;
  static QList<QPointer<QObject>> pending;
  for (const QPointer<QObject>& p : pending)
    if (p == list->object()) return;
  pending.append(list->object());
  if (pending.size() > 1) return;
  QMetaObject::invokeMethod(QCoreApplication::instance(), [] {
    const QList<QPointer<QObject>> lists = std::exchange(pending, {});
    QDBusConnection bridge(QStringLiteral("a11y"));
    if (!bridge.isConnected() || !QAccessible::isActive()) return;
    for (const QPointer<QObject>& object : lists) {
      QAccessibleInterface* element = object ? QAccessible::queryAccessibleInterface(object) : nullptr;
      if (!element) continue;
      const QString path =
          QStringLiteral("/org/a11y/atspi/accessible/") + QString::number(QAccessible::uniqueId(element));
      QDBusMessage signal = QDBusMessage::createSignal(path, QStringLiteral("org.a11y.atspi.Event.Object"),
                                                       QStringLiteral("SelectionChanged"));
      signal << QString() << 0 << 0 << QVariant::fromValue(QDBusVariant(0)) << QVariantMap();
      bridge.send(signal);
    }
  }, Qt::QueuedConnection);
}

// The element told as the focus keeps the keyboard while the current one of
// the rows it drives changes (a search field over its results): the bridge
// (6.4) has no way to say so, so "active-descendant-changed" is sent from the
// focused element on the bridge's own connection, naming the row.
void send_active_descendant(QAccessibleInterface* holder, QAccessibleInterface* row) {
  QDBusConnection bridge(QStringLiteral("a11y"));
  if (!bridge.isConnected() || !QAccessible::isActive()) return;
  const auto path_of = [](QAccessibleInterface* element) {
    return QStringLiteral("/org/a11y/atspi/accessible/") + QString::number(QAccessible::uniqueId(element));
  };
  QDBusMessage signal = QDBusMessage::createSignal(path_of(holder), QStringLiteral("org.a11y.atspi.Event.Object"),
                                                   QStringLiteral("ActiveDescendantChanged"));
  QDBusArgument reference;
  reference.beginStructure();
  reference << bridge.baseService() << QDBusObjectPath(path_of(row));
  reference.endStructure();
  signal << QString() << 0 << 0 << QVariant::fromValue(QDBusVariant(QVariant::fromValue(reference)))
         << QVariantMap();
  bridge.send(signal);
}

// A row expanded or collapsed: the toolkit's bridge (6.4) tells no change of
// the expanded state, so it is sent on the bridge's own connection, from the
// path the bridge gives the element.
void send_expansion_change(QAccessibleInterface* element) {
  QDBusConnection bridge(QStringLiteral("a11y"));
  if (!bridge.isConnected() || !QAccessible::isActive()) return;
  const QString path = QStringLiteral("/org/a11y/atspi/accessible/") + QString::number(QAccessible::uniqueId(element));
  QDBusMessage signal = QDBusMessage::createSignal(path, QStringLiteral("org.a11y.atspi.Event.Object"),
                                                   QStringLiteral("StateChanged"));
  signal << QStringLiteral("expanded") << (element->state().expanded ? 1 : 0) << 0
         << QVariant::fromValue(QDBusVariant(0)) << QVariantMap();
  bridge.send(signal);
}

// ---- What the accessibility bus hears beyond the toolkit's bridge ----
//
// The toolkit's bridge (6.4) answers the bus's questions about an element from
// its QAccessibleInterface, and some answers that a screen reader needs it
// can't give: a tree's row is told as a table cell with no level, an element
// scrolled or clipped out of sight still says it is showing, and a label says
// it takes the keyboard. These questions are answered here, in front of the
// bridge on its own connection; every other one goes on to it.

// The numbers of the bus's roles, states and relations used here.
enum : uint {
  kRoleTreeItem = 91,
  kStateActive = 1, kStateBusy = 3, kStateChecked = 4, kStateCollapsed = 5, kStateEditable = 7,
  kStateEnabled = 8, kStateExpandable = 9, kStateExpanded = 10, kStateFocusable = 11, kStateFocused = 12,
  kStateModal = 16, kStateMultiLine = 17, kStateMultiSelectable = 18, kStatePressed = 20,
  kStateSelectable = 22, kStateSelected = 23, kStateSensitive = 24, kStateShowing = 25, kStateSingleLine = 26,
  kStateVisible = 30, kStateIndeterminate = 32, kStateAnimated = 35, kStateSelectableText = 38,
  kStateIsDefault = 39, kStateVisited = 40, kStateCheckable = 41, kStateHasPopup = 42, kStateReadOnly = 43,
  kRelationNodeChildOf = 7,
};

const QString kElementsPath = QStringLiteral("/org/a11y/atspi/accessible");
const QString kElementInterface = QStringLiteral("org.a11y.atspi.Accessible");

// An element named on the bus: the connection's name and the element's path.
struct BusElement {
  QString service;
  QDBusObjectPath path;
};
struct BusRelation {
  uint type = 0;
  QList<BusElement> targets;
};

QDBusArgument& operator<<(QDBusArgument& out, const BusElement& e) {
  out.beginStructure();
  out << e.service << e.path;
  out.endStructure();
  return out;
}
const QDBusArgument& operator>>(const QDBusArgument& in, BusElement& e) {
  in.beginStructure();
  in >> e.service >> e.path;
  in.endStructure();
  return in;
}
QDBusArgument& operator<<(QDBusArgument& out, const BusRelation& r) {
  out.beginStructure();
  out << r.type << r.targets;
  out.endStructure();
  return out;
}
const QDBusArgument& operator>>(const QDBusArgument& in, BusRelation& r) {
  in.beginStructure();
  in >> r.type >> r.targets;
  in.endStructure();
  return in;
}

}  // namespace
}  // namespace orv::ui

Q_DECLARE_METATYPE(orv::ui::BusElement)
Q_DECLARE_METATYPE(orv::ui::BusRelation)

namespace orv::ui {
namespace {

QString bus_path(QAccessibleInterface* element) {
  return kElementsPath + QLatin1Char('/') + QString::number(QAccessible::uniqueId(element));
}

// Whether the item and everything under it that assistive technology lists is
// out of sight (an element whose own box is clipped away may hold one that
// reaches out of it into view).
bool wholly_out_of_sight(const QQuickItem* item, int depth = 0) {
  if (!out_of_sight(item, item->boundingRect()) && !item->boundingRect().isEmpty()) return false;
  if (depth > 8) return true;
  const QList<QQuickItem*> under = listed_children(item);
  if (item->boundingRect().isEmpty() && under.isEmpty()) return false;
  for (const QQuickItem* child : under)
    if (child->isVisible() && !wholly_out_of_sight(child, depth + 1)) return false;
  return true;
}

// The element's state where the bus is told another than the bridge tells:
// out of sight it isn't showing, a label doesn't take the keyboard, a row that
// can be checked says so; none where the bridge's holds.
std::optional<QAccessible::State> own_state(QAccessibleInterface* element) {
  QAccessible::State s = element->state();
  const auto* item = qobject_cast<const QQuickItem*>(element->object());
  bool own = false;
  if (!s.invisible && !s.offscreen && item && wholly_out_of_sight(item)) s.offscreen = own = true;
  if (s.offscreen && !s.invisible) own = true;
  if (s.focusable && element->role() == QAccessible::StaticText && !(item && item->activeFocusOnTab()))
    s.focusable = false, own = true;
  // The bridge doesn't tell that a control can be checked (a toggle row of a
  // menu unchecked says nothing of it).
  if (s.checkable) own = true;
  if (!own) return std::nullopt;
  return s;
}

QList<uint> bus_states(const QAccessibleInterface* element, const QAccessible::State& s) {
  quint64 bits = 0;
  auto set = [&bits](uint state, bool on = true) {
    if (on) bits |= quint64(1) << state;
  };
  set(kStateActive, s.active);
  set(kStateBusy, s.busy);
  set(kStateChecked, s.checked);
  set(kStateCheckable, s.checkable);
  set(kStateIndeterminate, s.checkStateMixed);
  set(kStateCollapsed, s.collapsed);
  set(kStateExpandable, s.expandable);
  set(kStateExpanded, s.expanded);
  set(kStateEnabled, !s.disabled);
  set(kStateSensitive, !s.disabled);
  set(kStateFocusable, s.focusable);
  set(kStateFocused, s.focused);
  set(kStateModal, s.modal);
  set(kStatePressed, s.pressed);
  set(kStateSelectable, s.selectable);
  set(kStateSelected, s.selected);
  set(kStateMultiSelectable, s.multiSelectable || s.extSelectable);
  set(kStateIsDefault, s.defaultButton);
  set(kStateAnimated, s.animated || s.marqueed);
  set(kStateSelectableText, s.selectableText);
  set(kStateVisited, s.traversed);
  set(kStateHasPopup, s.hasPopup);
  set(kStateVisible, !s.invisible);
  set(kStateShowing, !s.invisible && !s.offscreen);
  if (s.readOnly)
    set(kStateReadOnly);
  else
    set(kStateEditable, s.editable);
  if (element->role() == QAccessible::EditableText) set(s.multiLine ? kStateMultiLine : kStateSingleLine);
  return {uint(bits & 0xffffffffu), uint(bits >> 32)};
}

// A row of a tree tells how deep it is nested and the row it is nested in,
// read from the tree's model (a list of rows, each with its `level`, 0 at the
// top): the row it is nested in is the nearest one before it a level up, and
// a row at the top is nested in the tree itself (a screen reader counts the
// level by these steps up). Only the rows in view have delegates; a row
// nested in one scrolled away points at an element that stands for that row
// of the model.

int role_named(const QAbstractItemModel* model, const QByteArray& name) {
  const QHash<int, QByteArray> roles = model->roleNames();
  for (auto it = roles.begin(); it != roles.end(); ++it)
    if (it.value() == name) return it.key();
  return -1;
}

QAbstractItemModel* rows_of(const QObject* view) {
  if (!view) return nullptr;
  const QVariant rows = view->property("model");
  auto* model = qobject_cast<QAbstractItemModel*>(rows.value<QObject*>());
  if (!model) model = rows.value<QAbstractItemModel*>();
  return model && role_named(model, "level") >= 0 ? model : nullptr;
}

QVariant row_data(const QAbstractItemModel* model, int row, const char* role) {
  const int r = role_named(model, role);
  return r >= 0 && row >= 0 && row < model->rowCount() ? model->data(model->index(row, 0), r) : QVariant();
}

// A row of a tree's model that has no delegate now (it is out of view):
// named, nested and expanded as the model says, and not showing.
class ModelRowInterface : public QAccessibleInterface {
 public:
  ModelRowInterface(QQuickItem* view, const QPersistentModelIndex& index) : m_view(view), m_index(index) {}

  QQuickItem* view() const { return m_view; }
  int row() const { return m_index.row(); }

  bool isValid() const override { return m_view && m_index.isValid() && rows_of(m_view); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return m_view ? m_view->window() : nullptr; }
  QAccessibleInterface* parent() const override {
    return m_view ? QAccessible::queryAccessibleInterface(m_view.data()) : nullptr;
  }
  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text kind) const override {
    if (kind != QAccessible::Name || !isValid()) return {};
    return row_data(m_index.model(), row(), "label").toString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override { return {}; }
  QAccessible::Role role() const override { return QAccessible::TreeItem; }
  QAccessible::State state() const override {
    QAccessible::State s;
    s.invisible = s.offscreen = true;
    s.selectable = true;
    if (!isValid()) return s;
    s.expandable = row_data(m_index.model(), row(), "expandable").toBool();
    s.expanded = s.expandable && row_data(m_index.model(), row(), "expanded").toBool();
    s.collapsed = s.expandable && !s.expanded;
    return s;
  }

 private:
  QPointer<QQuickItem> m_view;
  QPersistentModelIndex m_index;
};

// The elements made for rows out of view, by tree; those whose row or tree went are let go.
QHash<const QQuickItem*, QList<QAccessible::Id>>& standing_rows() {
  static QHash<const QQuickItem*, QList<QAccessible::Id>> made;
  return made;
}

QAccessibleInterface* model_row_interface(QQuickItem* view, int row) {
  auto& made = standing_rows();
  // Those of trees gone (their window closed): nothing asks for them again.
  for (auto tree = made.begin(); tree != made.end();) {
    const auto gone = [](QAccessible::Id id) {
      auto* e = static_cast<ModelRowInterface*>(QAccessible::accessibleInterface(id));
      return !e || !e->view();
    };
    if (tree.key() == view || !std::all_of(tree->cbegin(), tree->cend(), gone)) {
      ++tree;
      continue;
    }
    for (QAccessible::Id id : *tree)
      if (QAccessible::accessibleInterface(id)) QAccessible::deleteAccessibleInterface(id);
    tree = made.erase(tree);
  }
  QList<QAccessible::Id>& ids = made[view];
  QAccessibleInterface* found = nullptr;
  for (qsizetype i = ids.size(); i-- > 0;) {
    auto* e = static_cast<ModelRowInterface*>(QAccessible::accessibleInterface(ids[i]));
    if (!e || !e->isValid()) {
      if (e) QAccessible::deleteAccessibleInterface(ids[i]);
      ids.removeAt(i);
    } else if (e->row() == row) {
      found = e;
    }
  }
  if (found) return found;
  QAbstractItemModel* model = rows_of(view);
  if (!model || row < 0 || row >= model->rowCount()) return nullptr;
  const QAccessible::Id id =
      QAccessible::registerAccessibleInterface(new ModelRowInterface(view, QPersistentModelIndex(model->index(row, 0))));
  ids.append(id);
  return QAccessible::accessibleInterface(id);
}

// A tree's row as its model has it: the tree's view and the row's number there.
struct ModelRow {
  QQuickItem* view = nullptr;
  int row = -1;
};

std::optional<ModelRow> model_row(QAccessibleInterface* element) {
  if (auto* standing = dynamic_cast<ModelRowInterface*>(element))
    return standing->isValid() ? std::optional<ModelRow>({standing->view(), standing->row()}) : std::nullopt;
  const QObject* item = element->object();
  QAccessibleInterface* tree = element->parent();
  auto* view = tree ? qobject_cast<QQuickItem*>(tree->object()) : nullptr;
  if (!item || !rows_of(view)) return std::nullopt;
  bool number = false;
  const int row = item->property("index").toInt(&number);
  if (!number || row < 0) return std::nullopt;
  return ModelRow{view, row};
}

int tree_level(QAccessibleInterface* row) {
  if (const std::optional<ModelRow> at = model_row(row)) {
    const QVariant level = row_data(rows_of(at->view), at->row, "level");
    return level.isValid() ? level.toInt() : -1;
  }
  const QObject* item = row->object();
  const QVariant level = item ? item->property("level") : QVariant();
  return level.isValid() ? level.toInt() : -1;
}

// The element of a row of the tree's model: its delegate while it has one in
// view, else the element that stands for it.
QAccessibleInterface* row_element(QQuickItem* view, int row) {
  if (auto* content = qvariant_cast<QQuickItem*>(view->property("contentItem")))
    for (QQuickItem* delegate : content->childItems()) {
      bool number = false;
      if (delegate->isVisible() && delegate->property("index").toInt(&number) == row && number)
        if (QAccessibleInterface* e = QAccessible::queryAccessibleInterface(delegate); e && e->isValid()) return e;
    }
  return model_row_interface(view, row);
}

QAccessibleInterface* tree_parent_row(QAccessibleInterface* row) {
  const int level = tree_level(row);
  if (level < 0) return nullptr;
  if (const std::optional<ModelRow> at = model_row(row)) {
    if (level == 0) return QAccessible::queryAccessibleInterface(at->view);
    const QAbstractItemModel* model = rows_of(at->view);
    for (int i = at->row; i-- > 0;)
      if (row_data(model, i, "level").toInt() == level - 1) return row_element(at->view, i);
    return nullptr;
  }
  QAccessibleInterface* tree = row->parent();
  if (!tree) return nullptr;
  if (level == 0) return tree;
  for (int i = tree->indexOfChild(row); i-- > 0;) {
    QAccessibleInterface* before = tree->child(i);
    if (before && before->role() == QAccessible::TreeItem && !before->state().invisible &&
        tree_level(before) == level - 1)
      return before;
  }
  return nullptr;
}

class BusAnswers : public QDBusVirtualObject {
 public:
  explicit BusAnswers(QDBusVirtualObject* bridge) : m_bridge(bridge) {}

  QString introspect(const QString& path) const override { return m_bridge ? m_bridge->introspect(path) : QString(); }

  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.type() == QDBusMessage::MethodCallMessage && message.interface() == kElementInterface &&
        QAccessible::isActive()) {
      if (QAccessibleInterface* element = element_at(message.path()); element && element->isValid()) {
        const QDBusMessage reply = answer(element, message, connection);
        if (reply.type() == QDBusMessage::ReplyMessage) return connection.send(reply);
      }
    }
    return m_bridge && m_bridge->handleMessage(message, connection);
  }

 private:
  static QAccessibleInterface* element_at(const QString& path) {
    if (!path.startsWith(kElementsPath + QLatin1Char('/'))) return nullptr;
    bool number = false;
    const QAccessible::Id id = path.mid(kElementsPath.size() + 1).toUInt(&number);
    return number ? QAccessible::accessibleInterface(id) : nullptr;
  }

  // The reply this side gives, or an invalid message where the bridge answers.
  static QDBusMessage answer(QAccessibleInterface* element, const QDBusMessage& message,
                             const QDBusConnection& connection) {
    const QString& method = message.member();
    const bool tree_row = element->role() == QAccessible::TreeItem;
    if (method == QLatin1String("GetState")) {
      if (const std::optional<QAccessible::State> s = own_state(element))
        return message.createReply(QVariant::fromValue(bus_states(element, *s)));
    } else if (tree_row && method == QLatin1String("GetRole")) {
      return message.createReply(QVariant::fromValue(uint(kRoleTreeItem)));
    } else if (tree_row && (method == QLatin1String("GetRoleName") || method == QLatin1String("GetLocalizedRoleName"))) {
      return message.createReply(QStringLiteral("tree item"));
    } else if (tree_row && method == QLatin1String("GetAttributes")) {
      QMap<QString, QString> attributes;
      if (const int level = tree_level(element); level >= 0)
        attributes.insert(QStringLiteral("level"), QString::number(level + 1));
      return message.createReply(QVariant::fromValue(attributes));
    } else if (tree_row && method == QLatin1String("GetRelationSet")) {
      QList<BusRelation> relations;
      if (QAccessibleInterface* up = tree_parent_row(element))
        relations.append({kRelationNodeChildOf, {{connection.baseService(), QDBusObjectPath(bus_path(up))}}});
      return message.createReply(QVariant::fromValue(relations));
    }
    return {};
  }

  QPointer<QDBusVirtualObject> m_bridge;
};

// Puts the answers in front of the bridge once the bridge is on its
// connection (it comes there a while after assistive technology turns on).
void answer_before_the_bridge() {
  static bool placed = false;
  if (placed || !QAccessible::isActive()) return;
  QDBusConnection bus(QStringLiteral("a11y"));
  if (!bus.isConnected()) return;
  auto* bridge = qobject_cast<QDBusVirtualObject*>(bus.objectRegisteredAt(kElementsPath));
  if (!bridge) return;
  placed = true;
  qDBusRegisterMetaType<BusElement>();
  qDBusRegisterMetaType<QList<BusElement>>();
  qDBusRegisterMetaType<BusRelation>();
  qDBusRegisterMetaType<QList<BusRelation>>();
  qDBusRegisterMetaType<QMap<QString, QString>>();
  auto* answers = new BusAnswers(bridge);
  answers->setParent(bridge);
  bus.unregisterObject(kElementsPath);
  if (!bus.registerVirtualObject(kElementsPath, answers, QDBusConnection::SubPath))
    bus.registerVirtualObject(kElementsPath, bridge, QDBusConnection::SubPath);
}

// Every event for assistive technology passes here on its way to the
// platform, while one is active: an element's Accessible focused flag set
// offers it as the focus, a row's selected flag tells its list.
QAccessible::UpdateHandler g_platform_handler = nullptr;

void pass_on(QAccessibleEvent* event) {
  const QAccessible::UpdateHandler mine = QAccessible::installUpdateHandler(g_platform_handler);
  QAccessible::updateAccessibility(event);
  QAccessible::installUpdateHandler(mine);
}

void on_update(QAccessibleEvent* event) {
  if (!QAccessible::isActive()) return;
  answer_before_the_bridge();
  // The toolkit's own focus events (an item that took the keyboard) are told
  // as every other focus is: once, after the turn, if it still has it.
  if (event->type() == QAccessible::Focus && !FocusTeller::get().telling()) {
    QAccessibleInterface* element = event->accessibleInterface();
    if (auto* item = element ? qobject_cast<QQuickItem*>(element->object()) : nullptr) {
      FocusTeller::get().offer(item);
      return;
    }
  }
  if (event->type() == QAccessible::StateChanged) {
    const QAccessible::State changed = static_cast<QAccessibleStateChangeEvent*>(event)->changedStates();
    QAccessibleInterface* element = event->accessibleInterface();
    auto* item = element ? qobject_cast<QQuickItem*>(element->object()) : nullptr;
    if (item && changed.focused && element->state().focused) {
      FocusTeller::get().offer(item);
      // Only the focus: it is told with the focus event after the turn, if the
      // element still has it (a panel that holds it a moment while a field
      // goes is never told).
      QAccessible::State only_focus;
      only_focus.focused = true;
      if (changed == only_focus) return;
    }
    pass_on(event);
    if (element && changed.selected) send_selection_change(element);
    if (element && element->isValid() && (changed.expanded || changed.collapsed) && element->state().expandable)
      send_expansion_change(element);
    return;
  }
  pass_on(event);
}

// The roles of controls whose name is their label's text.
bool says_its_name_in_a_label(QAccessible::Role role) {
  switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::MenuItem:
    case QAccessible::PageTab:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::Link:
      return true;
    default:
      return false;
  }
}

class Interface : public QAccessibleObject, public QAccessibleActionInterface {
 public:
  explicit Interface(QQuickItem* item) : QAccessibleObject(item) {
    // An AccessibleItem tells of its control's changes itself.
    if (!qobject_cast<AccessibleItem*>(item))
      QObject::connect(item, &QQuickItem::enabledChanged, item, [item] { send_state_change(item, true, false, false); });
  }

  QQuickItem* item() const { return static_cast<QQuickItem*>(object()); }
  // The item as an AccessibleItem, when it is one.
  const AccessibleItem* own() const { return qobject_cast<const AccessibleItem*>(object()); }
  const QQuickItem* speaker() const { return own() ? own()->speaker() : item(); }


  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    return QAccessibleObject::interface_cast(type);
  }

  QWindow* window() const override { return item() ? item()->window() : nullptr; }

  QAccessibleInterface* parent() const override { return listed_ancestor(item(), false); }

  // The elements under this one; a list's in the order they are on screen,
  // top to bottom and left to right (a list view keeps its rows in the order
  // it made them, which after rows came and went is another).
  QList<QQuickItem*> children() const {
    QList<QQuickItem*> found = listed_children(item());
    // A control's own label says its name again: the control is read once.
    if (says_its_name_in_a_label(role())) {
      const QString name = text(QAccessible::Name);
      found.removeIf([&name](const QQuickItem* child) {
        return role_of(child) == QAccessible::StaticText && listed_children(child).isEmpty() && [&] {
          const QObject* a = attached_of(child);
          return a && a->property("name").toString() == name;
        }();
      });
    }
    switch (role()) {
      case QAccessible::List:
      case QAccessible::Tree:
      case QAccessible::PopupMenu:
        // A shown list's rows are those it shows: the rows its view keeps
        // hidden for later (pooled, made ahead) are no rows of it.
        if (item()->isVisible()) found.removeIf([](const QQuickItem* child) { return !child->isVisible(); });
        std::stable_sort(found.begin(), found.end(), [](const QQuickItem* a, const QQuickItem* b) {
          const QPointF pa = a->mapToScene(QPointF(0, 0)), pb = b->mapToScene(QPointF(0, 0));
          return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
        });
        break;
      default:
        break;
    }
    return found;
  }

  // The children with the parts of the items that have parts in their place:
  // an item, or an item and one of its parts.
  struct Node {
    QQuickItem* item;
    int part;
  };
  QList<Node> nodes() const {
    QList<Node> out;
    for (QQuickItem* child : children()) {
      const AccessibleParts* parts = listed(child) ? nullptr : parts_of(child);
      if (!parts) {
        out.append({child, -1});
        continue;
      }
      for (int p = 0, n = parts->accessible_part_count(); p < n; ++p) out.append({child, p});
    }
    return out;
  }

  static QAccessibleInterface* element(const Node& node) {
    return node.part >= 0 ? part_interface(node.item, node.part) : QAccessible::queryAccessibleInterface(node.item);
  }

  // A row that draws its texts itself (a Details row's cells) is described
  // by them as a screen reader reads a table's row: each with its column's
  // title, those without a title (the name) left out.
  QString parts_description() const {
    QStringList said;
    for (const Node& node : nodes()) {
      if (node.part < 0) continue;
      const AccessibleParts* parts = parts_of(node.item);
      const QString label = parts->accessible_part_label(node.part);
      const QString text = parts->accessible_part_text(node.part);
      if (!label.isEmpty() && !text.isEmpty()) said.append(label + QStringLiteral(": ") + text);
    }
    return said.join(QStringLiteral(", "));
  }

  int childCount() const override { return int(nodes().size()); }

  QAccessibleInterface* child(int index) const override {
    const QList<Node> nodes = this->nodes();
    if (index < 0 || index >= nodes.size()) return nullptr;
    return element(nodes[index]);
  }

  int indexOfChild(const QAccessibleInterface* child) const override {
    if (!child) return -1;
    const auto* part = child->object() ? nullptr : dynamic_cast<const PartInterface*>(child);
    const QQuickItem* item = part ? part->host() : qobject_cast<QQuickItem*>(child->object());
    const int wanted = part ? part->part() : -1;
    const QList<Node> nodes = this->nodes();
    for (qsizetype i = 0; i < nodes.size(); ++i)
      if (nodes[i].item == item && nodes[i].part == wanted) return int(i);
    return -1;
  }

  QAccessibleInterface* childAt(int x, int y) const override {
    const QList<Node> nodes = this->nodes();
    for (qsizetype i = nodes.size(); i-- > 0;) {
      QAccessibleInterface* child = element(nodes[i]);
      if (!child || child->state().invisible) continue;
      if (QAccessibleInterface* deeper = child->childAt(x, y)) return deeper;
      if (child->rect().contains(x, y)) return child;
    }
    return nullptr;
  }

  QString text(QAccessible::Text kind) const override {
    const QObject* a = attached_of(item());
    if (!a) return {};
    switch (kind) {
      case QAccessible::Name:
        if (own() && !own()->label().isEmpty()) return own()->label();
        return a->property("name").toString();
      case QAccessible::Description: {
        const QString own = a->property("description").toString();
        return own.isEmpty() && role() == QAccessible::ListItem ? parts_description() : own;
      }
      default: return {};
    }
  }

  QRect rect() const override {
    // Nothing of an item not drawn is on screen, as Qt Quick's own elements say.
    const QQuickItem* it = item();
    if (!it || !drawn(it)) return {};
    const QPoint at = it->window()->mapToGlobal(it->mapToScene(QPointF(0, 0)).toPoint());
    return {at, QSize(int(it->width()), int(it->height()))};
  }

  QAccessible::Role role() const override { return role_of(item()); }

  QAccessible::State state() const override {
    QAccessible::State s;
    const QQuickItem* it = item();
    if (!it) return s;
    if (const QObject* a = attached_of(it)) {
      auto on = [a](const char* name) { return a->property(name).toBool(); };
      s.checkable = on("checkable");
      s.checked = on("checked");
      s.editable = on("editable");
      s.focusable = on("focusable");
      s.focused = on("focused");
      s.multiLine = on("multiLine");
      s.readOnly = on("readOnly");
      s.selected = on("selected");
      s.selectable = on("selectable");
      s.pressed = on("pressed");
      s.checkStateMixed = on("checkStateMixed");
      s.defaultButton = on("defaultButton");
      s.passwordEdit = on("passwordEdit");
      s.selectableText = on("selectableText");
      s.searchEdit = on("searchEdit");
    }
    const QQuickWindow* window = it->window();
    if (!window || !window->isVisible() || !it->isVisible() || qFuzzyIsNull(it->opacity()))
      s.invisible = true;
    if (speaker()->hasActiveFocus()) s.focused = true;
    if (!speaker()->isEnabled()) {
      s.disabled = true;
      s.focusable = false;
    }
    if (const AccessibleItem* mine = own()) {
      s.modal = mine->modal();
      s.expandable = mine->expandable();
      s.expanded = mine->expandable() && mine->expanded();
      s.collapsed = mine->expandable() && !mine->expanded();
    }
    return s;
  }

  QStringList actionNames() const override {
    switch (role()) {
      case QAccessible::CheckBox:
      case QAccessible::RadioButton:
        return {pressAction(), toggleAction()};
      case QAccessible::Button:
      case QAccessible::ButtonMenu:
      case QAccessible::ButtonDropDown:
      case QAccessible::ComboBox:
      case QAccessible::MenuItem:
      case QAccessible::PageTab:
      case QAccessible::ListItem:
      case QAccessible::TreeItem:
      case QAccessible::Link:
        return {pressAction()};
      default:
        return {};
    }
  }

  void doAction(const QString& name) override {
    QObject* a = attached_of(item());
    if (!a || !speaker()->isEnabled()) return;
    if (name == pressAction())
      QMetaObject::invokeMethod(a, "pressAction");
    else if (name == toggleAction())
      QMetaObject::invokeMethod(a, "toggleAction");
  }

  QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

QAccessibleInterface* make_interface(const QString& class_name, QObject* object) {
  // Qt asks again for each class the object derives from, most derived first;
  // the answer is the same for all of them, so the first one decides.
  if (class_name != QLatin1StringView(object->metaObject()->className())) return nullptr;
  auto* item = qobject_cast<QQuickItem*>(object);
  if (!item || !listed(item)) return nullptr;
  if (!qobject_cast<AccessibleItem*>(item) && read_by_qt(item)) return nullptr;
  return new Interface(item);
}

}  // namespace

void tell_focus_within(QQuickItem* item) {
  if (!QAccessible::isActive() || !item || !listed(item) || !drawn(item)) return;
  QAccessibleInterface* element = QAccessible::queryAccessibleInterface(item);
  if (!element || !element->isValid() || !element->state().focused) return;
  FocusTeller::get().offer(item);
  for (QQuickItem* child : listed_children(item)) {
    if (!listed(child) || !drawn(child)) continue;
    QAccessibleInterface* row = QAccessible::queryAccessibleInterface(child);
    if (row && row->isValid() && row->state().focused) FocusTeller::get().offer(child);
  }
}

void tell_current_row(QQuickItem* row) {
  if (!QAccessible::isActive() || !row || !listed(row) || !drawn(row)) return;
  QQuickItem* holder = FocusTeller::get().told();
  auto* speaking = qobject_cast<AccessibleItem*>(holder);
  if (!holder || !(speaking ? speaking->speaker() : holder)->hasActiveFocus()) return;
  QAccessibleInterface* from = QAccessible::queryAccessibleInterface(holder);
  QAccessibleInterface* to = QAccessible::queryAccessibleInterface(row);
  if (!from || !from->isValid() || !to || !to->isValid()) return;
  send_active_descendant(from, to);
}

QObject* attached_of(const QObject* item) {
  if (!item) return nullptr;
  for (QObject* child : item->children())
    if (is_attached(child)) return child;
  return nullptr;
}

void accessible_parts_changed(QQuickItem* item) {
  const AccessibleParts* parts = parts_of(item);
  if (!parts) return;
  drop_parts(item, parts->accessible_part_count());
  if (!QAccessible::isActive()) return;
  // Each part told as come (the bridge's reordering signal is malformed in
  // Qt 6.4): its parent lists it among its children at its place.
  for (int p = 0, n = parts->accessible_part_count(); p < n; ++p) {
    QAccessibleEvent came(part_interface(item, p), QAccessible::ObjectCreated);
    QAccessible::updateAccessibility(&came);
  }
}

void accessible_part_renamed(QQuickItem* item, int part) {
  if (!QAccessible::isActive()) return;
  auto found = part_elements().constFind(item);
  if (found == part_elements().cend() || part >= found->size() || !(*found)[part]) return;
  QAccessibleEvent renamed(QAccessible::accessibleInterface((*found)[part]), QAccessible::NameChanged);
  QAccessible::updateAccessibility(&renamed);
}

void forget_accessible_parts(QQuickItem* item) { drop_parts(item, 0); }

QAccessibleInterface* tree_row_element(QQuickItem* view, int row) { return row_element(view, row); }

qsizetype standing_tree_row_elements() {
  qsizetype count = 0;
  for (const auto& ids : standing_rows()) count += ids.size();
  return count;
}

void install_accessible_items() {
  static const bool installed = [] {
    QAccessible::installFactory(make_interface);
    g_platform_handler = QAccessible::installUpdateHandler(on_update);
    return true;
  }();
  (void)installed;
}

AccessibleItem::AccessibleItem(QQuickItem* parent) : QQuickItem(parent) {
  install_accessible_items();
  connect_speaker();
}

void AccessibleItem::set_control(QQuickItem* control) {
  if (m_control == control) return;
  m_control = control;
  connect_speaker();
  emit controlChanged();
  state_changed(true, true, false);
}

void AccessibleItem::set_label(const QString& label) {
  if (m_label == label) return;
  m_label = label;
  emit labelChanged();
  shown_state_changed();
  if (QAccessible::isActive() && listed(this)) {
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
  }
}

void AccessibleItem::set_modal(bool modal) {
  if (m_modal == modal) return;
  m_modal = modal;
  emit modalChanged();
}

void AccessibleItem::set_expandable(bool expandable) {
  if (m_expandable == expandable) return;
  m_expandable = expandable;
  emit expandableChanged();
  shown_state_changed();
  state_changed(false, false, true);
}

void AccessibleItem::set_expanded(bool expanded) {
  if (m_expanded == expanded) return;
  m_expanded = expanded;
  emit expandedChanged();
  shown_state_changed();
  state_changed(false, false, true);
}

void AccessibleItem::announce() {
  if (!QAccessible::isActive() || !listed(this) || !drawn(this)) return;
  // An element with nothing to say (a notice whose texts are cleared as it goes) isn't spoken.
  QAccessibleInterface* element = QAccessible::queryAccessibleInterface(this);
  if (!element || !element->isValid() || element->text(QAccessible::Name).trimmed().isEmpty()) return;
  QAccessibleEvent shown(this, QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&shown);
}

QQuickItem* AccessibleItem::speaker() const {
  return m_control ? m_control.data() : const_cast<AccessibleItem*>(this);
}

void AccessibleItem::connect_speaker() {
  disconnect(m_enabled_link);
  disconnect(m_focus_link);
  // The item's own changes come to itemChange, with no connection.
  if (!m_control || m_control == this) return;
  m_enabled_link = connect(m_control, &QQuickItem::enabledChanged, this, [this] { state_changed(true, false, false); });
  m_focus_link = connect(m_control, &QQuickItem::activeFocusChanged, this,
                         [this](bool focused) { speaker_focus_changed(focused); });
}

void AccessibleItem::speaker_focus_changed(bool focused) {
  state_changed(false, true, false);
  if (focused && listed(this)) FocusTeller::get().offer(this);
}

void AccessibleItem::itemChange(ItemChange change, const ItemChangeData& data) {
  QQuickItem::itemChange(change, data);
  if (m_control && m_control != this) return;
  if (change == ItemEnabledHasChanged)
    state_changed(true, false, false);
  else if (change == ItemActiveFocusHasChanged)
    speaker_focus_changed(data.boolValue);
}

void AccessibleItem::state_changed(bool disabled, bool focused, bool expansion) {
  send_state_change(this, disabled, focused, expansion);
}

}  // namespace orv::ui
