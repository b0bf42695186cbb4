#include "ui/shared_globals.h"
#include <QQmlContext>
#include <QQmlEngine>
#include <cstdio>
#include <cstdlib>
#include "ui/color_scheme.h"

namespace orv::ui {

namespace {
constexpr const char* kContextProperty = "_orv_shared_globals";

[[noreturn]] void fatal(const char* message) {
  std::fprintf(stderr, "fatal: %s\n", message);
  std::abort();
}
}  // namespace

SharedGlobals* SharedGlobals::of(QQmlEngine* engine) {
  if (!engine) fatal("shared globals asked for without an engine");
  QQmlContext* root = engine->rootContext();
  auto* existing = root->property(kContextProperty).value<SharedGlobals*>();
  if (existing) return existing;
  auto* globals = new SharedGlobals(engine);
  globals->publish(root);
  return globals;
}

SharedGlobals* SharedGlobals::make_in(QQmlContext* context) {
  if (!context) fatal("shared globals asked for without a context");
  auto* globals = new SharedGlobals(context);
  globals->publish(context);
  return globals;
}

SharedGlobals* SharedGlobals::of_object(const QObject* made) {
  for (QQmlContext* context = made ? qmlContext(made) : nullptr; context; context = context->parentContext())
    if (auto* globals = context->property(kContextProperty).value<SharedGlobals*>()) return globals;
  return nullptr;
}

void SharedGlobals::publish(QQmlContext* context) {
  context->setProperty(kContextProperty, QVariant::fromValue(this));
  // One name per global and window face, all set at once before any markup is made.
  QList<QQmlContext::PropertyPair> names;
  for (const SurfaceInfo& info : surface_table()) {
    QObject* object = info.slot >= 0 ? slot(info.slot)
                      : QLatin1StringView(info.name) == u"MainWindow" ? static_cast<QObject*>(m_main_window)
                                                                      : static_cast<QObject*>(m_picture_window);
    names.push_back({QString::fromLatin1(info.name), QVariant::fromValue(object)});
  }
  // Qt Quick's own SystemPalette type hides a property of that name: the window's is WindowPalette too.
  names.push_back({QStringLiteral("WindowPalette"), QVariant::fromValue(static_cast<QObject*>(m_system_palette))});
  context->setContextProperties(names);
  initialise();
}

SharedGlobals* SharedGlobals::owning(const QObject* member) {
  auto* globals = member ? qobject_cast<SharedGlobals*>(member->parent()) : nullptr;
  if (!globals) fatal("window globals missing");
  return globals;
}

SharedGlobals::SharedGlobals(QObject* owner) : QObject(owner) {
  // Create: every record at its type's defaults, in slot order.
#define ORV_UI_GLOBAL_NEW(Class, accessor, slot) m_##accessor = new Class(this);
  ORV_UI_GLOBALS(ORV_UI_GLOBAL_NEW)
#undef ORV_UI_GLOBAL_NEW
  m_main_window = new MainWindow(this);
  m_picture_window = new PictureWindow(this);
}

QObject* SharedGlobals::slot(int index) const {
  switch (index) {
#define ORV_UI_GLOBAL_CASE(Class, accessor, slot) \
  case slot: return m_##accessor;
    ORV_UI_GLOBALS(ORV_UI_GLOBAL_CASE)
#undef ORV_UI_GLOBAL_CASE
  }
  return nullptr;
}

void SharedGlobals::initialise() {
  // The initial values are the constructors'; the derived ones follow their
  // inputs from here on.
  Theme* theme = m_theme;
  for (auto signal : {&Theme::look_accentChanged, &Theme::look_backgroundChanged,
                      &Theme::look_surfaceChanged, &Theme::font_familyChanged,
                      &Theme::fallback_fontChanged, &Theme::scaleChanged, &Theme::densityChanged,
                      &Theme::darkChanged, &Theme::reduce_motionChanged}) {
    connect(theme, signal, theme, &Theme::recompute);
  }
  theme->recompute();
  SystemPalette* palette = m_system_palette;
  connect(palette, &SystemPalette::color_schemeChanged, palette, &SystemPalette::recompute);
  palette->recompute();

  // The window's own dark and reduce-motion flags are copied into the theme
  // now and whenever they change; the dark flag follows the theme mode.
  MainWindow* window = m_main_window;
  auto follow_mode = [window] { window->set_dark(dark_for_theme_mode(window->theme_mode())); };
  connect(window, &MainWindow::theme_modeChanged, window, follow_mode);
  follow_mode();
  // A change of the dark flag recolours the window through the theme and then
  // asks the application to match the frame and backdrop.
  connect(window, &MainWindow::darkChanged, theme, [window, theme] {
    theme->set_dark(window->dark());
    emit window->apply_backdrop(window->dark());
  });
  connect(window, &MainWindow::reduce_motionChanged, theme,
          [window, theme] { theme->set_reduce_motion(window->reduce_motion()); });
  theme->set_dark(window->dark());
  theme->set_reduce_motion(window->reduce_motion());
}

void request_list_focus(const MainWindow* window) {
  UiRevision* revision = global_ui_revision(window);
  revision->set_revision(revision->revision() + 1);
}

}  // namespace orv::ui
