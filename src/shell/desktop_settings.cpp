/*
 * Asks the desktop about animations and window backdrops, and sets hints on the program's own
 * windows. The animation setting comes from the settings portal over D-Bus, with GSettings as the
 * second source. The backdrop and title bar functions work through X11 properties and do nothing
 * on another platform.
 */
#include "shell/desktop_settings.h"

#include <string>

#include <QtCore/QCoreApplication>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusConnectionInterface>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusVariant>
#include <QtGui/QGuiApplication>
#include <QtGui/QWindow>

#include "sys/desktop_host.h"
#include "sys/faults.h"

namespace orv::shell {
namespace {

constexpr const char* kSchema = "org.gnome.desktop.interface";
constexpr const char* kKey = "enable-animations";

bool faulted(const char* source) { return sys::injected_fault("desktop_setting", source).has_value(); }

// A variant's boolean, through the nesting the portal's older Read adds.
std::optional<bool> boolean_of(QVariant v) {
  // Peels at most three wrappers. What remains must really be a boolean: a text "true" gives none
  // instead of being converted.
  for (int depth = 0; depth < 3 && v.canConvert<QDBusVariant>() && v.userType() == qMetaTypeId<QDBusVariant>(); ++depth)
    v = v.value<QDBusVariant>().variant();
  if (v.userType() != QMetaType::Bool) return std::nullopt;
  return v.toBool();
}

// The settings portal, when the session bus has one running (it is not
// started for this question).
std::optional<bool> portal_setting() {
  // Without an application object Qt's D-Bus connection isn't usable, so the question passes on to
  // GSettings.
  if (faulted("portal") || !QCoreApplication::instance()) return std::nullopt;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected() || !bus.interface()) return std::nullopt;
  const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
  auto owned = bus.interface()->isServiceRegistered(service);
  if (!owned.isValid() || !owned.value()) return std::nullopt;
  // ReadOne is tried first; only an unknown-method error leads on to Read.
  for (const char* method : {"ReadOne", "Read"}) {
    QDBusMessage call = QDBusMessage::createMethodCall(service, QStringLiteral("/org/freedesktop/portal/desktop"),
                                                       QStringLiteral("org.freedesktop.portal.Settings"),
                                                       QString::fromLatin1(method));
    call << QString::fromLatin1(kSchema) << QString::fromLatin1(kKey);
    // Blocks the calling thread for up to one second per method.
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
  return sys::gsettings_boolean(kSchema, kKey);
}

// platformName is meaningful only once the application object exists, so that is tested first.
bool on_x11() { return qGuiApp && QGuiApplication::platformName() == QStringLiteral("xcb"); }

}  // namespace

std::optional<bool> desktop_animations_setting() {
  // The test is whether there is an answer, not its value: a portal that says false is believed
  // and GSettings isn't asked.
  if (auto p = portal_setting()) return p;
  return gsettings_setting();
}

bool compositor_offers_backdrop() {
  // The platform test comes before the X11 query, so no X display is asked under another platform.
  if (faulted("compositor") || !on_x11()) return false;
  return sys::x11_compositor_supports("_KDE_NET_WM_BLUR_BEHIND_REGION");
}

// True means only that the property was set; whether blur is offered is
// compositor_offers_backdrop's question.
bool request_backdrop(WindowHandle window) {
  if (!window || !on_x11()) return false;
  // An empty region stands for the whole window.
  return sys::x11_set_cardinal_property(window->winId(), "_KDE_NET_WM_BLUR_BEHIND_REGION", nullptr, 0);
}

void request_title_bar_variant(WindowHandle window, bool dark) {
  if (!window || !on_x11()) return;
  (void)sys::x11_set_text_property(window->winId(), "_GTK_THEME_VARIANT", dark ? "dark" : "light");
}

}  // namespace orv::shell
