/*
 * Asks the user for a path to open or save and answers it in the program's form. Both public pick
 * functions fill a PathRequest and hand it to pick, which tries the installed widget chooser, then
 * the desktop portal, then the fallback chooser. The portal answers in two steps: a D-Bus call
 * returns a request object, and a later signal on that object carries the result, which run_portal
 * awaits in a nested event loop. The installed choosers are process-wide state, so they must be
 * set before a dialog is asked for.
 */
#include "shell/dialogs.h"

#include <QtCore/QEventLoop>
#include <QtCore/QUrl>
#include <QtDBus/QDBusArgument>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusConnectionInterface>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusMetaType>
#include <QtDBus/QDBusObjectPath>
#include <QtDBus/QDBusReply>
#include <QtDBus/QDBusServiceWatcher>
#include <QtGui/QGuiApplication>
#include <QtGui/QWindow>
#include <atomic>

#include "shell/test_hooks.h"
#include "sys/paths.h"

namespace orv::shell {

// One file type of the desktop's chooser: its name and its glob patterns.
struct PortalFilter {
  QString name;
  QList<QPair<uint, QString>> patterns;  // (0: glob, pattern)
};

}  // namespace orv::shell

// Qt needs these declarations at global scope and ahead of the registration in run_portal, which
// is why the namespace is closed around them.
Q_DECLARE_METATYPE(orv::shell::PortalFilter)
Q_DECLARE_METATYPE(QList<orv::shell::PortalFilter>)

namespace orv::shell {

// The structure and field order written here make up the D-Bus type of a filter, (sa(us)); a
// change would make the portal's arguments mismatch. The reading operator must keep the same
// order.
QDBusArgument& operator<<(QDBusArgument& arg, const PortalFilter& f) {
  arg.beginStructure();
  arg << f.name << f.patterns;
  arg.endStructure();
  return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, PortalFilter& f) {
  arg.beginStructure();
  arg >> f.name >> f.patterns;
  arg.endStructure();
  return arg;
}

// Waits for the answer of one request of the desktop's chooser.
class PortalAnswer : public QObject {
  Q_OBJECT
 public:
  // Run by run_portal; both take and the loss of the service end it.
  QEventLoop loop;
  bool answered = false;
  // Starts as a failure code, since 0 is what counts as success.
  uint response = 2;
  QStringList uris;

 public slots:
  void take(uint code, const QVariantMap& results) {
    // Only the first answer counts; a second signal can't replace it.
    if (answered) return;
    answered = true;
    response = code;
    uris = results.value(QStringLiteral("uris")).toStringList();
    loop.quit();
  }
};

namespace {

const QString kPortal = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");

// A static inside a function exists from its first use, so the setter works whenever it is called.
// The reference lets the setter assign through it.
PathChooser& fallback() {
  static PathChooser chooser;
  return chooser;
}

// The chooser is used only while `available` says yes, which is asked anew for each request.
struct WidgetChooser {
  std::function<bool()> available;
  PathChooser chooser;
};

WidgetChooser& widget_chooser() {
  static WidgetChooser c;
  return c;
}

QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// A chosen host path in the program's form.
std::optional<std::string> program_path(const QString& host) {
  if (host.isEmpty()) return std::nullopt;
  auto win = sys::to_windows(host.toStdString());
  if (!win) return std::nullopt;
  return *win;
}

// The desktop's identifier of the owner window (X11 only; none elsewhere).
QString parent_window_id(WindowHandle owner) {
  // An empty identifier makes the portal show the dialog without a parent window.
  if (!owner || QGuiApplication::platformName() != QStringLiteral("xcb")) return {};
  // The portal expects the window number in hexadecimal: 255 gives "x11:ff".
  return QStringLiteral("x11:") + QString::number(owner->winId(), 16);
}

// The path the portal gives its request object for a token.
QString request_path(const QDBusConnection& bus, const QString& token) {
  // The connection's unique name loses its colon and has its dots replaced, as an object path
  // allows neither: ":1.42" becomes "1_42", so the first request's path ends in
  // "/request/1_42/orvanel1".
  QString sender = bus.baseService().mid(1);
  sender.replace(u'.', u'_');
  return kPortalPath + QStringLiteral("/request/") + sender + u'/' + token;
}

// Cancelled and Unavailable are kept apart because only the latter may lead to another chooser;
// otherwise a user who cancels would be asked again.
enum class PortalOutcome { Chosen, Cancelled, Unavailable };

// Asks the desktop's chooser; Unavailable when the service isn't there or
// refused the request, so that the program's own chooser asks instead.
PortalOutcome run_portal(const PathRequest& r, std::optional<std::string>& chosen) {
  if (!desktop_file_chooser_available()) return PortalOutcome::Unavailable;
  // Done once per process, before the first filter is put into a message; without it Qt can't
  // marshal these types.
  static const bool registered = [] {
    qDBusRegisterMetaType<QPair<uint, QString>>();
    qDBusRegisterMetaType<QList<QPair<uint, QString>>>();
    qDBusRegisterMetaType<PortalFilter>();
    qDBusRegisterMetaType<QList<PortalFilter>>();
    return true;
  }();
  (void)registered;
  QDBusConnection bus = QDBusConnection::sessionBus();
  static std::atomic<int> counter{0};
  // A new number for each request keeps its object path, and so its signal, apart from those of
  // earlier ones.
  const QString token = QStringLiteral("orvanel%1").arg(++counter);

  PortalAnswer answer;
  const QString iface = QStringLiteral("org.freedesktop.portal.Request");
  QString path = request_path(bus, token);
  // Listened for before the call: the answer may come before the call's reply.
  bus.connect(kPortal, path, iface, QStringLiteral("Response"), &answer, SLOT(take(uint, QVariantMap)));

  QVariantMap options;
  options.insert(QStringLiteral("handle_token"), token);
  options.insert(QStringLiteral("modal"), true);
  // The extension "txt" gives the pattern "*.txt"; "*" stays as it is.
  PortalFilter filter{qs(r.filter_name),
                      {{0u, r.extension == "*" ? QStringLiteral("*") : QStringLiteral("*.") + qs(r.extension)}}};
  options.insert(QStringLiteral("filters"), QVariant::fromValue(QList<PortalFilter>{filter}));
  // Must equal an entry of the filter list, hence the same object in both.
  options.insert(QStringLiteral("current_filter"), QVariant::fromValue(filter));
  if (r.save && !r.file_name.empty()) options.insert(QStringLiteral("current_name"), qs(r.file_name));

  QDBusMessage call = QDBusMessage::createMethodCall(kPortal, kPortalPath, QStringLiteral("org.freedesktop.portal.FileChooser"),
                                                     r.save ? QStringLiteral("SaveFile") : QStringLiteral("OpenFile"));
  call << parent_window_id(r.owner) << qs(r.title) << options;
  // The time limit covers only the reply with the request object; the user's own answer comes by
  // signal and has no limit.
  QDBusReply<QDBusObjectPath> handle = bus.call(call, QDBus::Block, 25000);
  if (!handle.isValid()) {
    bus.disconnect(kPortal, path, iface, QStringLiteral("Response"), &answer, SLOT(take(uint, QVariantMap)));
    return PortalOutcome::Unavailable;
  }
  if (handle.value().path() != path) {
    // An older portal names its request objects otherwise.
    bus.disconnect(kPortal, path, iface, QStringLiteral("Response"), &answer, SLOT(take(uint, QVariantMap)));
    // Listens on the path the portal really uses, otherwise the answer would not arrive.
    path = handle.value().path();
    bus.connect(kPortal, path, iface, QStringLiteral("Response"), &answer, SLOT(take(uint, QVariantMap)));
  }
  // The service going away ends the wait as a cancel.
  QDBusServiceWatcher watcher(kPortal, bus, QDBusServiceWatcher::WatchForUnregistration);
  // This ends the loop without calling take, so `answered` stays false and the result below is a
  // cancel.
  QObject::connect(&watcher, &QDBusServiceWatcher::serviceUnregistered, &answer.loop, &QEventLoop::quit);
  // A quit before exec has no effect, so entering the loop after the answer has arrived would wait
  // for a signal that is already spent.
  if (!answer.answered) answer.loop.exec();
  bus.disconnect(kPortal, path, iface, QStringLiteral("Response"), &answer, SLOT(take(uint, QVariantMap)));
  // Only the first address is used, as a request asks for one path.
  if (!answer.answered || answer.response != 0 || answer.uris.isEmpty()) return PortalOutcome::Cancelled;
  const QUrl url(answer.uris.first());
  if (!url.isLocalFile()) return PortalOutcome::Cancelled;
  // This may be none when the path has no form in the program; the outcome is still Chosen, so no
  // other chooser is asked.
  chosen = program_path(url.toLocalFile());
  return PortalOutcome::Chosen;
}

// Gives none without an application object, since the dialogs need an event loop.
std::optional<std::string> pick(const PathRequest& r) {
  if (!QCoreApplication::instance()) return std::nullopt;
  // Once this chooser is available its answer is final, even none.
  if (const WidgetChooser& w = widget_chooser(); w.available && w.chooser && w.available()) return w.chooser(r);
  std::optional<std::string> chosen;
  // A cancel returns here too, with `chosen` still empty.
  if (run_portal(r, chosen) != PortalOutcome::Unavailable) return chosen;
  if (fallback()) return fallback()(r);
  return std::nullopt;
}

}  // namespace

// "Text" with "txt" gives "Text (*.txt)".
std::string dialog_filter(std::string_view display_name, std::string_view extension) {
  // "*.*" is every file to a Windows user; here that pattern is "*".
  std::string pattern = extension == "*" ? "*" : "*." + std::string(extension);
  return std::string(display_name) + " (" + pattern + ")";
}

// The suggested file name stays empty, as it has a use only when saving.
std::optional<std::string> pick_open_path(WindowHandle owner, std::string_view title, std::string_view filter_name,
                                          std::string_view extension) {
  return pick(PathRequest{owner, false, std::string(title), {}, std::string(filter_name), std::string(extension)});
}

std::optional<std::string> pick_save_path(WindowHandle owner, std::string_view title, std::string_view file_name,
                                          std::string_view filter_name, std::string_view extension) {
  return pick(PathRequest{owner, true, std::string(title), std::string(file_name), std::string(filter_name),
                          std::string(extension)});
}

// An empty function takes the chooser away again, and pick then gives none where the portal is
// unavailable.
void set_fallback_path_chooser(PathChooser chooser) { fallback() = std::move(chooser); }

void set_widget_path_chooser(std::function<bool()> available, PathChooser chooser) {
  widget_chooser() = {std::move(available), std::move(chooser)};
}

// run_portal asks this before each request, so a portal that appears or goes away while the
// program runs is noticed.
bool desktop_file_chooser_available() {
  if (!QCoreApplication::instance()) return false;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected() || !bus.interface()) return false;
  auto owned = bus.interface()->isServiceRegistered(kPortal);
  if (owned.isValid() && owned.value()) return true;
  // The portal starts on demand: it counts when the bus can start it.
  QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                     QStringLiteral("/org/freedesktop/DBus"),
                                                     QStringLiteral("org.freedesktop.DBus"),
                                                     QStringLiteral("ListActivatableNames"));
  QDBusReply<QStringList> names = bus.call(call, QDBus::Block, 1000);
  // A failed or late reply counts as no portal, which leads pick to the fallback.
  return names.isValid() && names.value().contains(kPortal);
}

}  // namespace orv::shell

#include "dialogs.moc"
