// The desktop's answers for the window helpers: GSettings through its
// key-file backend in a private config folder, the settings portal as a
// service on the test's private session bus, and a compositor's X
// properties on the virtual display.
#include "shell/desktop_settings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <QtCore/QThread>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusVariant>
#include <QtDBus/QDBusVirtualObject>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#undef Status
#undef Bool

#include "desktop.h"
#include "support/desktop_session.h"
#include "shell/places.h"
#include "sys/faults.h"
#include "sys/test_hooks.h"

namespace orv::shell {
namespace {

TEST(DesktopSettings, AnimationsFollowGSettingsAndAreOnWhenNothingAnswers) {
  // No application: the portal isn't asked; GSettings reads its key file.
  test::TempDir config;
  config.write("glib-2.0/settings/keyfile", "[org/gnome/desktop/interface]\nenable-animations=false\n");
  test::ScopedEnv backend("GSETTINGS_BACKEND", std::string("keyfile"));
  test::ScopedEnv home("XDG_CONFIG_HOME", config.host());
  EXPECT_EQ(desktop_animations_setting(), false);
  EXPECT_FALSE(client_area_animations_on());
  sys::ScopedFault fault({"desktop_setting", "gsettings", sys::ERROR_NOT_SUPPORTED, -1});
  EXPECT_EQ(desktop_animations_setting(), std::nullopt);
  EXPECT_TRUE(client_area_animations_on());
}

// The desktop's own tools in a private session: `gsettings` writes through
// dconf's service, which a bus of its own starts with the test's folders.
bool run_gsettings(const std::string& words) {
  const std::string command = "dbus-run-session -- gsettings " + words + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

// What `gsettings get` answers in the same folders (the schema's default where nothing is set).
std::string gsettings_answer() {
  FILE* out = ::popen("dbus-run-session -- gsettings get org.gnome.desktop.interface enable-animations 2>/dev/null", "r");
  if (!out) return {};
  char line[64] = {};
  const bool got = std::fgets(line, sizeof line, out) != nullptr;
  ::pclose(out);
  std::string text = got ? line : "";
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

TEST(DesktopSettings, AnimationsReadFromTheFilesGSettingsWrites) {
  if (std::system("command -v gsettings >/dev/null && command -v dbus-run-session >/dev/null && "
                  "test -x /usr/libexec/dconf-service") != 0)
    ORV_SKIP_MISSING() << "gsettings, dbus-run-session or dconf's service is missing";
  const std::string set = "set org.gnome.desktop.interface enable-animations ";
  struct Case {
    const char* name;
    std::vector<std::string> writes;  // gsettings commands, in turn
    const char* profile;              // a dconf profile's text, or null for none
    std::optional<bool> want;
  } cases[] = {
      {"turned off", {set + "false"}, nullptr, false},
      {"off, then on again", {set + "false", set + "true"}, nullptr, true},
      {"off, then reset", {set + "false", "reset org.gnome.desktop.interface enable-animations"}, nullptr,
       std::nullopt},
      {"another key of the schema", {"set org.gnome.desktop.interface enable-hot-corners false"}, nullptr,
       std::nullopt},
      {"another schema's key of the same name",
       {"set org.gnome.desktop.interface enable-hot-corners true", "set org.gnome.desktop.a11y always-show-text-caret true"},
       nullptr, std::nullopt},
      {"a profile naming the user's database", {set + "false"}, "# the user's own\nuser-db:mine\n", false},
      {"a profile without that database", {}, "user-db:mine\n", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir config;
    test::ScopedEnv home("XDG_CONFIG_HOME", config.host());
    test::ScopedEnv backend("GSETTINGS_BACKEND", std::string("dconf"));
    std::optional<test::ScopedEnv> profile;
    if (c.profile) profile.emplace("DCONF_PROFILE", config.write("profile", c.profile));
    for (const std::string& words : c.writes) ASSERT_TRUE(run_gsettings(words)) << words;
    if (!c.writes.empty()) {
      ASSERT_TRUE(std::filesystem::exists(config.host_path(c.profile ? "dconf/mine" : "dconf/user")));
    }
    EXPECT_EQ(desktop_animations_setting().value_or(true), c.want.value_or(true));
    // The same answer as the desktop's own tool, its default for nothing set.
    EXPECT_EQ(client_area_animations_on() ? "true" : "false", gsettings_answer());
  }
}

TEST(DesktopSettings, AnimationsUnreadFromBrokenOrOtherSettingsFiles) {
  // A database written whole, then cut short or damaged: nothing read from it.
  std::string database;
  if (std::system("command -v gsettings >/dev/null && command -v dbus-run-session >/dev/null && "
                  "test -x /usr/libexec/dconf-service") == 0) {
    test::TempDir config;
    test::ScopedEnv home("XDG_CONFIG_HOME", config.host());
    test::ScopedEnv backend("GSETTINGS_BACKEND", std::string("dconf"));
    ASSERT_TRUE(run_gsettings("set org.gnome.desktop.interface enable-animations false"));
    database = test::read_file(config.host_path("dconf/user"));
    ASSERT_EQ(desktop_animations_setting(), false);
    ASSERT_EQ(gsettings_answer(), "false");
  }
  struct Case {
    const char* name;
    const char* backend;
    std::string user_db;
    std::string keyfile;
    std::optional<bool> want;
  } cases[] = {
      {"not a database", "dconf", "GVariant and nothing else of it", "", std::nullopt},
      {"only the header", "dconf", database.substr(0, std::min<size_t>(database.size(), 24)), "", std::nullopt},
      {"cut in half", "dconf", database.substr(0, database.size() / 2), "", std::nullopt},
      {"the key file's group for another schema", "keyfile", "",
       "[org/gnome/desktop/a11y]\nenable-animations=false\n", std::nullopt},
      {"the key file's value last given", "keyfile", "",
       "[org/gnome/desktop/interface]\nenable-animations=false\nenable-animations = true\r\n", true},
      {"the key file without a value", "keyfile", "", "[org/gnome/desktop/interface]\nenable-animations=maybe\n",
       std::nullopt},
      {"the memory backend beside both files", "memory", database,
       "[org/gnome/desktop/interface]\nenable-animations=false\n", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir config;
    if (!c.user_db.empty()) config.write("dconf/user", c.user_db);
    if (!c.keyfile.empty()) config.write("glib-2.0/settings/keyfile", c.keyfile);
    test::ScopedEnv home("XDG_CONFIG_HOME", config.host());
    test::ScopedEnv backend("GSETTINGS_BACKEND", std::string(c.backend));
    // Where nothing is read, the schema's default: on.
    EXPECT_EQ(desktop_animations_setting().value_or(true), c.want.value_or(true));
  }
}

// The settings portal's two methods, answering "enable-animations" with a value.
class FakePortal : public QDBusVirtualObject {
 public:
  explicit FakePortal(bool value, bool read_one) : value_(value), read_one_(read_one) {}
  QString introspect(const QString&) const override { return {}; }
  bool handleMessage(const QDBusMessage& m, const QDBusConnection& c) override {
    QVariant v = QVariant::fromValue(QDBusVariant(value_));
    if (m.member() == "ReadOne" && read_one_) return c.send(m.createReply(v));
    if (m.member() == "Read") return c.send(m.createReply(QVariant::fromValue(QDBusVariant(v))));
    return c.send(m.createErrorReply("org.freedesktop.DBus.Error.UnknownMethod", "no such method"));
  }

 private:
  bool value_;
  bool read_one_;
};

TEST(DesktopSettings, ThePortalAnswersFirstWhenTheSessionBusHasOne) {
  test::desktop_app();
  if (!QDBusConnection::sessionBus().isConnected()) ORV_SKIP_MISSING() << "no session bus";
  for (bool read_one : {true, false}) {
    SCOPED_TRACE(read_one ? "ReadOne" : "Read only");
    // The portal lives on a thread and a connection of its own.
    QThread thread;
    thread.start();
    std::unique_ptr<FakePortal> portal;
    QString name = QString("portal-%1").arg(read_one);
    portal = std::make_unique<FakePortal>(false, read_one);
    portal->moveToThread(&thread);
    QDBusConnection conn = QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
    ASSERT_TRUE(conn.registerVirtualObject("/org/freedesktop/portal/desktop", portal.get()));
    ASSERT_TRUE(conn.registerService("org.freedesktop.portal.Desktop"));
    EXPECT_EQ(desktop_animations_setting(), false);
    {
      sys::ScopedFault fault({"desktop_setting", "portal", sys::ERROR_NOT_SUPPORTED, -1});
      sys::ScopedFault fault2({"desktop_setting", "gsettings", sys::ERROR_NOT_SUPPORTED, -1});
      EXPECT_EQ(desktop_animations_setting(), std::nullopt);
    }
    conn.unregisterService("org.freedesktop.portal.Desktop");
    conn.unregisterObject("/org/freedesktop/portal/desktop");
    QDBusConnection::disconnectFromBus(name);
    thread.quit();
    thread.wait();
  }
}

// A property of a window on the display, as text.
std::string property(Display* d, unsigned long window, const char* name, unsigned long* items = nullptr) {
  Atom type;
  int format;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(d, window, XInternAtom(d, name, False), 0, 1024, False, AnyPropertyType, &type, &format,
                         &count, &after, &data) != Success || type == None)
    return "<none>";
  if (items) *items = count;
  std::string out = format == 8 && data ? std::string(reinterpret_cast<char*>(data), count) : "<set>";
  if (data) XFree(data);
  return out;
}

TEST(DesktopSettings, TheBackdropIsAppliedWhereTheCompositorOffersIt) {
  bool on_x = false;
  test::desktop_app(&on_x);
  if (!on_x) ORV_SKIP_MISSING() << "no X display";
  Display* d = XOpenDisplay(nullptr);
  ASSERT_TRUE(d);
  QWindow window;
  window.resize(100, 80);
  window.show();
  unsigned long id = window.winId();

  // No compositor: only the title bar's variant.
  EXPECT_FALSE(apply_window_backdrop(&window, true, true));
  EXPECT_EQ(property(d, id, "_GTK_THEME_VARIANT"), "dark");
  EXPECT_EQ(property(d, id, "_KDE_NET_WM_BLUR_BEHIND_REGION"), "<none>");

  // A compositor that offers blur, as one announces itself.
  Window owner = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  std::string selection = "_NET_WM_CM_S" + std::to_string(DefaultScreen(d));
  XSetSelectionOwner(d, XInternAtom(d, selection.c_str(), False), owner, CurrentTime);
  Atom supported = XInternAtom(d, "_KDE_NET_WM_BLUR_BEHIND_REGION", False);
  XChangeProperty(d, DefaultRootWindow(d), XInternAtom(d, "_NET_SUPPORTED", False), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&supported), 1);
  XSync(d, False);
  EXPECT_TRUE(compositor_offers_backdrop());
  EXPECT_TRUE(apply_window_backdrop(&window, false, true));
  EXPECT_EQ(property(d, id, "_GTK_THEME_VARIANT"), "light");
  EXPECT_EQ(property(d, id, "_KDE_NET_WM_BLUR_BEHIND_REGION"), "<set>");
  // Without the flag only the title bar changes; a failing compositor answer gives false.
  EXPECT_FALSE(apply_window_backdrop(&window, true, false));
  {
    sys::ScopedFault fault({"desktop_setting", "compositor", sys::ERROR_NOT_SUPPORTED, -1});
    EXPECT_FALSE(apply_window_backdrop(&window, true, true));
  }
  XDeleteProperty(d, DefaultRootWindow(d), XInternAtom(d, "_NET_SUPPORTED", False));
  XDestroyWindow(d, owner);
  XCloseDisplay(d);
  EXPECT_FALSE(compositor_offers_backdrop());
}

}  // namespace
}  // namespace orv::shell
