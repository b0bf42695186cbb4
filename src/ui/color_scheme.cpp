/*
 * Tells whether the desktop prefers dark or light, asking the source function if one is set and
 * the settings portal over D-Bus otherwise. A portal that can't be reached or read counts as no
 * preference, which dark_for_theme_mode turns into light. No answer is kept, so each call of
 * desktop_color_scheme asks afresh.
 */
#include "ui/color_scheme.h"
#include "ui/test_hooks.h"
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDBusVariant>
#include <QVariant>
#include <mutex>

namespace orv::ui {

namespace {

std::mutex g_mutex;
ColorSchemeSource g_source;

// Reads org.freedesktop.appearance color-scheme (0 none, 1 dark, 2 light).
ColorScheme ask_portal() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return ColorScheme::NoPreference;
  QDBusInterface settings(QStringLiteral("org.freedesktop.portal.Desktop"),
                          QStringLiteral("/org/freedesktop/portal/desktop"),
                          QStringLiteral("org.freedesktop.portal.Settings"), bus);
  if (!settings.isValid()) return ColorScheme::NoPreference;
  // The call below blocks its thread; this limits the wait for a reply to one second.
  settings.setTimeout(1000);
  QDBusMessage reply = settings.call(QStringLiteral("Read"), QStringLiteral("org.freedesktop.appearance"),
                                     QStringLiteral("color-scheme"));
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
    return ColorScheme::NoPreference;
  }
  // The value arrives wrapped in one or two variants.
  QVariant value = reply.arguments().first();
  for (int depth = 0; depth < 2 && value.canConvert<QDBusVariant>(); ++depth) {
    value = value.value<QDBusVariant>().variant();
  }
  bool ok = false;
  uint scheme = value.toUInt(&ok);
  if (!ok) return ColorScheme::NoPreference;
  if (scheme == 1) return ColorScheme::Dark;
  if (scheme == 2) return ColorScheme::Light;
  return ColorScheme::NoPreference;
}

}  // namespace

// An empty function brings the portal back.
void set_color_scheme_source(ColorSchemeSource source) {
  std::lock_guard lock(g_mutex);
  g_source = std::move(source);
}

ColorScheme desktop_color_scheme() {
  ColorSchemeSource source;
  {
    // The source is copied under the lock but called outside it, so a source that itself sets
    // another one does not deadlock.
    std::lock_guard lock(g_mutex);
    source = g_source;
  }
  return source ? source() : ask_portal();
}

bool dark_for_theme_mode(int theme_mode) {
  if (theme_mode == 1) return false;
  if (theme_mode == 2) return true;
  return desktop_color_scheme() == ColorScheme::Dark;
}

}  // namespace orv::ui
