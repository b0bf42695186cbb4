#include "shell/desktop_settings.h"

#include <gio/gio.h>

#include <cstring>
#include <string>

#include <QtCore/QCoreApplication>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusConnectionInterface>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusVariant>
#include <QtGui/QGuiApplication>
#include <QtGui/QWindow>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#undef Status
#undef Bool

#include "sys/faults.h"

namespace orv::shell {
namespace {

constexpr const char* kSchema = "org.gnome.desktop.interface";
constexpr const char* kKey = "enable-animations";

bool faulted(const char* source) { return sys::injected_fault("desktop_setting", source).has_value(); }

// A variant's boolean, through the nesting the portal's older Read adds.
std::optional<bool> boolean_of(QVariant v) {
  for (int depth = 0; depth < 3 && v.canConvert<QDBusVariant>() && v.userType() == qMetaTypeId<QDBusVariant>(); ++depth)
    v = v.value<QDBusVariant>().variant();
  if (v.userType() != QMetaType::Bool) return std::nullopt;
  return v.toBool();
}

// The settings portal, when the session bus has one running (it is not
// started for this question).
std::optional<bool> portal_setting() {
  if (faulted("portal") || !QCoreApplication::instance()) return std::nullopt;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected() || !bus.interface()) return std::nullopt;
  const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
  auto owned = bus.interface()->isServiceRegistered(service);
  if (!owned.isValid() || !owned.value()) return std::nullopt;
  for (const char* method : {"ReadOne", "Read"}) {
    QDBusMessage call = QDBusMessage::createMethodCall(service, QStringLiteral("/org/freedesktop/portal/desktop"),
                                                       QStringLiteral("org.freedesktop.portal.Settings"),
                                                       QString::fromLatin1(method));
    call << QString::fromLatin1(kSchema) << QString::fromLatin1(kKey);
    QDBusMessage reply = bus.call(call, QDBus::Block, 1000);
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
      return boolean_of(reply.arguments().front());
    // An older portal has only Read; any other error ends the question.
    if (reply.errorName() != QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod")) return std::nullopt;
  }
  return std::nullopt;
}

// GSettings, when the schema is installed.
std::optional<bool> gsettings_setting() {
  if (faulted("gsettings")) return std::nullopt;
  GSettingsSchemaSource* source = g_settings_schema_source_get_default();
  if (!source) return std::nullopt;
  GSettingsSchema* schema = g_settings_schema_source_lookup(source, kSchema, TRUE);
  if (!schema) return std::nullopt;
  std::optional<bool> answer;
  if (g_settings_schema_has_key(schema, kKey)) {
    GSettings* settings = g_settings_new_full(schema, nullptr, nullptr);
    answer = g_settings_get_boolean(settings, kKey) != 0;
    g_object_unref(settings);
  }
  g_settings_schema_unref(schema);
  return answer;
}

bool on_x11() { return qGuiApp && QGuiApplication::platformName() == QStringLiteral("xcb"); }

// A connection of its own to the X display the windows are on.
struct XDisplay {
  Display* d = XOpenDisplay(nullptr);
  ~XDisplay() {
    if (d) XCloseDisplay(d);
  }
};

int g_x_error = 0;
int note_x_error(Display*, XErrorEvent* e) {
  g_x_error = e->error_code;
  return 0;
}

// Sets a property on a window, true when the display took it.
bool set_property(Display* d, unsigned long window, const char* name, Atom type, int format, const unsigned char* data,
                  int count) {
  XSync(d, False);
  g_x_error = 0;
  auto* old = XSetErrorHandler(note_x_error);
  XChangeProperty(d, window, XInternAtom(d, name, False), type, format, PropModeReplace, data, count);
  XSync(d, False);
  XSetErrorHandler(old);
  return g_x_error == 0;
}

}  // namespace

std::optional<bool> desktop_animations_setting() {
  if (auto p = portal_setting()) return p;
  return gsettings_setting();
}

bool compositor_offers_backdrop() {
  if (faulted("compositor") || !on_x11()) return false;
  XDisplay x;
  if (!x.d) return false;
  std::string selection = "_NET_WM_CM_S" + std::to_string(DefaultScreen(x.d));
  if (XGetSelectionOwner(x.d, XInternAtom(x.d, selection.c_str(), False)) == None) return false;
  Atom blur = XInternAtom(x.d, "_KDE_NET_WM_BLUR_BEHIND_REGION", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(x.d, DefaultRootWindow(x.d), XInternAtom(x.d, "_NET_SUPPORTED", False), 0, 65536, False,
                         XA_ATOM, &type, &format, &count, &after, &data) != Success ||
      !data)
    return false;
  bool offered = false;
  if (type == XA_ATOM && format == 32) {
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count; ++i) offered |= atoms[i] == blur;
  }
  XFree(data);
  return offered;
}

bool request_backdrop(WindowHandle window) {
  if (!window || !on_x11()) return false;
  XDisplay x;
  if (!x.d) return false;
  // An empty region stands for the whole window.
  return set_property(x.d, window->winId(), "_KDE_NET_WM_BLUR_BEHIND_REGION", XA_CARDINAL, 32, nullptr, 0);
}

void request_title_bar_variant(WindowHandle window, bool dark) {
  if (!window || !on_x11()) return;
  XDisplay x;
  if (!x.d) return;
  const char* variant = dark ? "dark" : "light";
  (void)set_property(x.d, window->winId(), "_GTK_THEME_VARIANT", XInternAtom(x.d, "UTF8_STRING", False), 8,
                     reinterpret_cast<const unsigned char*>(variant), int(std::strlen(variant)));
}

}  // namespace orv::shell
