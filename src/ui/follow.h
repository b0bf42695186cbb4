// Keeps properties of one object copied onto another as they change: for an
// item that only passes on what its holder was given (a toolbar button its
// slot's roles), one connection a property in place of a binding each.
//
//   Follow.copy(slot, button, ["label", "has_menu"], ["label", "menu_arrow"])
#pragma once
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace orv::ui {

class Follow : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
 public:
  using QObject::QObject;
  // Copies the properties of `from` named in `names` onto those of `to`
  // named at the same places in `onto`, now and at each change, while both
  // are there. A name either object lacks (or one without a change signal)
  // is passed over.
  Q_INVOKABLE void copy(QObject* from, QObject* to, const QStringList& names, const QStringList& onto);
};

// The copies of one Follow.copy: owned by the object copied onto, so that it
// goes with it; its connections to the object copied from go with that one.
class FollowCopier : public QObject {
  Q_OBJECT
 public:
  FollowCopier(QObject* from, QObject* to) : QObject(to), m_from(from), m_to(to) {}
  void add(int signal, int from_property, int to_property) { m_pairs.push_back({signal, from_property, to_property}); }
  void copy_all() const;

 private:
  Q_SLOT void changed();
  struct Pair {
    int signal, from_property, to_property;
  };
  void copy(const Pair& p) const;

  QObject* m_from;
  QObject* m_to;
  std::vector<Pair> m_pairs;
};

}  // namespace orv::ui
