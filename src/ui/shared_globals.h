// The container of a window's globals: one instance of every global (slots
// 0 to 27) and of the window faces, made once per window so that two windows
// never share their state. The markup reaches them by their class names
// (Theme, MainState ...; SystemPalette as WindowPalette), properties of the
// window's context.
#pragma once
#include <QObject>
#include <QPointer>
#include "ui/surfaces_gen.h"

class QQmlContext;
class QQmlEngine;

namespace orv::ui {

class SharedGlobals : public QObject {
  Q_OBJECT
 public:
  // The container of an engine that serves one window alone (its root
  // context's), made (and initialised) on the first request; it lives as long
  // as the engine.
  static SharedGlobals* of(QQmlEngine* engine);
  // A new container for the window whose markup is made in `context`, owned
  // by the context.
  static SharedGlobals* make_in(QQmlContext* context);
  // The container of the context an object of the markup was made in (or of
  // one of its outer contexts); null when there is none.
  static SharedGlobals* of_object(const QObject* made);
  // The container that holds a global or a window face; fatal when there is none.
  static SharedGlobals* owning(const QObject* member);

#define ORV_UI_GLOBAL_GETTER(Class, accessor, slot) \
  Class* accessor() const { return m_##accessor; }
  ORV_UI_GLOBALS(ORV_UI_GLOBAL_GETTER)
#undef ORV_UI_GLOBAL_GETTER

  MainWindow* main_window() const { return m_main_window; }
  PictureWindow* picture_window() const { return m_picture_window; }
  // The global of a slot (0 to 27), or null.
  QObject* slot(int index) const;
  static constexpr int kSlots = 28;

 private:
  explicit SharedGlobals(QObject* owner);
  void initialise();
  void publish(QQmlContext* context);

#define ORV_UI_GLOBAL_MEMBER(Class, accessor, slot) Class* m_##accessor = nullptr;
  ORV_UI_GLOBALS(ORV_UI_GLOBAL_MEMBER)
#undef ORV_UI_GLOBAL_MEMBER
  MainWindow* m_main_window = nullptr;
  PictureWindow* m_picture_window = nullptr;
};

// The application's getters of a main window's globals, one per exported
// global (global_theme, global_main_state ...); fatal when the window has no
// container.
#define ORV_UI_GLOBAL_FUNCTION(Class, accessor, slot) \
  inline Class* global_##accessor(const MainWindow* window) { return SharedGlobals::owning(window)->accessor(); }
ORV_UI_EXPORTED_GLOBALS(ORV_UI_GLOBAL_FUNCTION)
#undef ORV_UI_GLOBAL_FUNCTION

// Asks the window to give the keyboard focus back to its active file list:
// UiRevision.revision read, increased by one and written.
void request_list_focus(const MainWindow* window);

}  // namespace orv::ui
