#include "app/window/window.h"

#include <cctype>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

#include "app/base/job_engine.h"
#include "app/base/ui_thread.h"
#include "app/launch/locations.h"
#include "app/base/prefs.h"
#include "app/window/display_rows.h"
#include "app/window/prompt.h"
#include "app/window/snapshot.h"
#include "app/window/title.h"
#include "app/window/window_list.h"
#include "app/window/window_notices.h"
#include "app/window/wiring.h"
#include "app/base/window_memory.h"
#include "core/path.h"
#include "core/unicode.h"
#include "i18n/translate.h"
#include "shell/places.h"
#include "store/formats.h"
#include "store/settings.h"
#include "store/store.h"
#include "sys/host_names.h"
#include "sys/expected.h"
#include "sys/whole_items.h"
#include "sys/paths.h"
#include "ui/color_scheme.h"
#include "ui/display_models.h"
#include "ui/objects_gen.h"
#include "ui/shared_globals.h"
#include "ui/translations.h"
#include "ui/window_engine.h"
#include "ui/top_window.h"
#include "vfs/places.h"

namespace orv::app {
namespace {

std::atomic<uint64_t> g_snapshot_delay_ms{1800};

WindowFeatures& features() {
  static WindowFeatures wire;
  return wire;
}

records::Session default_session() { return records::Session{}; }

// The tabs of a display from its snapshots; one tab on the home folder when
// none comes out of them.
Display display_from(const records::DisplaySnap& snap, const std::string& home) {
  Display disp;
  for (const records::TabSnapshot& t : snap.tabs) {
    const std::string location = normalize_location(t.path);
    if (!location.empty()) disp.tabs.push_back(tab_from_snapshot(location, t));
  }
  if (disp.tabs.empty()) disp.tabs.push_back(create_tab(home));
  disp.active = size_t(std::min<uint64_t>(snap.current, disp.tabs.size() - 1));
  return disp;
}

Display display_on(const std::string& location) {
  Display disp;
  disp.tabs.push_back(create_tab(location));
  return disp;
}

// Releases a window's UI: at once after the event loop, else once control is
// back in the loop (a window may close from inside its own signals).
void release_ui(WindowState& w, bool now) {
  if (w.snapshot_timer) w.snapshot_timer->stop();
  if (w.notice.timer) w.notice.timer->stop();
  w.viewer.reset();
  w.pictures.reset();
  w.state_slots.clear();
  if (w.view) {
    w.view->hide();
    if (now)
      w.view.reset();
    else
      w.view.release()->deleteLater();
  }
  if (w.ui) {
    w.ui->release(now);
    w.ui.reset();
  }
}

void apply_theme_mode(WindowState& w) {
  ui::SharedGlobals* globals = w.globals;
  const int mode = int(std::min<uint64_t>(pref(kThemeMode), 2));
  const bool dark = ui::dark_for_theme_mode(mode);
  w.face->set_theme_mode(mode);
  w.face->set_dark(dark);
  globals->theme()->set_dark(dark);
}

// Closing a window saves its session and takes it off the list; the window
// then hides. A window is closed once: a second close request (the quit asks
// every shown window again) finds it gone. The quit after the last window is
// asked only once its close is done, so it never sends that window a second
// close while the first is still being handled (nor ends a window opened meanwhile).
class CloseWatcher : public QObject {
 public:
  CloseWatcher(WindowWeak window, QObject* parent) : QObject(parent), window_(std::move(window)) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Close && !closed_) {
      if (WindowRef window = window_.lock()) {
        closed_ = true;
        save_session(*window);
        unregister_window(*window);
        // The window is released once its close is done; the loop ends with the last one.
        QMetaObject::invokeMethod(qApp, [window] {}, Qt::QueuedConnection);
        if (all_windows().empty())
          QMetaObject::invokeMethod(
              qApp, [] { if (all_windows().empty()) QCoreApplication::quit(); }, Qt::QueuedConnection);
        else
          trim_heap_when_quiet();
      }
    }
    return false;
  }

 private:
  WindowWeak window_;
  bool closed_ = false;
};

}  // namespace

WindowState::~WindowState() { release_ui(*this, QCoreApplication::closingDown() || !qApp); }

void set_window_features(WindowFeatures wire) { features() = std::move(wire); }
const WindowFeatures& window_features() { return features(); }

uint64_t snapshot_delay_ms() { return g_snapshot_delay_ms.load(); }
void set_snapshot_delay_ms(uint64_t ms) { g_snapshot_delay_ms.store(ms); }

std::string home_folder() {
  if (auto home = shell::known_folder_path(shell::folder_id::kProfile)) return *home;
  return "C:\\";
}

namespace {

// A path of this computer as typed, made regular.
std::string regular_system_path(std::string t) {
  if (auto win = sys::typed_host_path_to_windows(t)) return core::without_dot_steps(*win);
  if (t.starts_with('/') || core::starts_with_ignore_ascii_case(t, "file:")) return t;
  std::replace(t.begin(), t.end(), '/', '\\');
  // A drive path's names as shown: a colon or the like in a name is carried.
  if (t.size() > 3 && std::isalpha(static_cast<unsigned char>(t[0])) && t[1] == ':' && t[2] == '\\')
    t = t.substr(0, 3) + sys::carried_from_typed(std::string_view(t).substr(3));
  return core::without_dot_steps(t);
}

}  // namespace

RegularLocationText regular_location_text(std::string_view text) {
  std::string t(text);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.pop_back();
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.erase(t.begin());
  if (t.empty()) return {std::move(t), true};
  // A place whose folders don't nest by path (the shell's, the collections) keeps its text;
  // a server's path has its dot steps taken out, as a path of this computer's below.
  const vfs::Place& place = vfs::place_of(core::Location::parse(t));
  if (!place.can(vfs::Ability::Nested)) return {std::move(t), false};
  if (!place.can(vfs::Ability::SystemPath)) return {core::without_dot_steps(t), false};
  return {regular_system_path(std::move(t)), true};
}

std::string normalize_location(std::string_view text) { return regular_location_text(text).text; }

core::Location normalized_location(std::string_view text) {
  RegularLocationText regular = regular_location_text(text);
  // Only a path of this computer can run into an archive file.
  if (!regular.system_path) return core::Location::parse(std::move(regular.text));
  return vfs::location_of(std::move(regular.text));
}

WindowRef target_window() {
  const auto windows = all_windows();
  if (windows.empty()) return nullptr;
  if (QWindow* focused = shell::foreground_window()) {
    for (const WindowRef& w : windows)
      if (w->view.get() == focused) return w;
  }
  return windows.back();
}

namespace {

// Room in the heap for the pictures of a resize, kept when the window's size
// first changes after its first frame (a still window needs none: it is a
// screen-sized picture of memory). The first size of that resize takes fresh
// pages; the sizes after it find the room.
void keep_room_at_first_resize(QQuickWindow* view) {
  auto connections = std::make_shared<std::vector<QMetaObject::Connection>>();
  auto resized = [connections] {
    if (connections->empty()) return;
    for (const auto& c : *connections) QObject::disconnect(c);
    connections->clear();
    keep_room_for_a_picture();
  };
  auto drawn = std::make_shared<QMetaObject::Connection>();
  *drawn = QObject::connect(view, &QQuickWindow::frameSwapped, view, [view, drawn, connections, resized] {
    QObject::disconnect(*drawn);
    connections->push_back(QObject::connect(view, &QWindow::widthChanged, view, resized));
    connections->push_back(QObject::connect(view, &QWindow::heightChanged, view, resized));
  }, Qt::QueuedConnection);
}

}  // namespace

sys::Expected<WindowRef, std::string> open_window(const std::optional<records::Session>& session_in,
                                                  const std::optional<std::string>& folder,
                                                  const std::optional<std::string>& second_folder,
                                                  const std::optional<std::string>& snapshot) {
  // The UI's own texts follow the application's language, chosen once.
  static bool translations_chosen = false;
  if (!translations_chosen) {
    translations_chosen = true;
    ui::install_ui_translations(QString::fromUtf8(std::string(i18n::current_language())));
  }

  auto w = std::make_shared<WindowState>();
  w->ui = std::make_unique<ui::WindowUi>();
  w->globals = w->ui->globals();
  w->face = w->globals->main_window();
  w->places = shell::list_places();

  const records::Session session = session_in.value_or(default_session());
  w->window_key = next_window_key();
  w->split = session.split && *session.split >= 0.05f && *session.split <= 0.95f ? *session.split : 0.5f;
  w->vertical = session.vertical;
  w->tree_shown = session.tree_visible.value_or(true);
  w->snapshot = snapshot;
  register_window(w);

  auto* displays_model = new ui::ObjectListModel<ui::DisplayRow>(w->face);
  w->displays_model = displays_model;
  w->face->set_displays_model(displays_model);

  // A window opens as it is, without motion into its first state (its rows'
  // highlight fading in, a scroll bar gliding to the place shown): the motion
  // the desktop asks for starts once the opening has settled.
  const bool motion = shell::client_area_animations_on();
  w->globals->theme()->set_reduce_motion(true);
  w->face->set_reduce_motion(true);
  apply_theme_mode(*w);
  w->face->set_vertical(w->vertical);
  w->face->set_split(double(w->split));
  w->face->set_tree_shown(w->tree_shown);

  const std::string home = home_folder();
  if (folder) {
    w->displays.push_back(display_on(normalize_location(*folder)));
    if (second_folder) w->displays.push_back(display_on(normalize_location(*second_folder)));
  } else if (!session.displays.empty()) {
    for (size_t i = 0; i < session.displays.size() && i < 2; ++i) w->displays.push_back(display_from(session.displays[i], home));
  } else {
    w->displays.push_back(display_on(session.path ? normalize_location(*session.path) : home));
  }
  w->active_display = size_t(std::min<uint64_t>(session.active, w->displays.size() - 1));

  w->view = std::make_unique<QQuickView>(w->ui->engine(), nullptr);
  collect_scripts_at_trims(w->ui->engine());
  QQuickView* view = w->view.get();
  view->setResizeMode(QQuickView::SizeRootObjectToView);
  view->setMinimumSize(QSize(kMinWindowWidth, kMinWindowHeight));
  ui::hold_minimum_size(view);
  view->setIcon(ui::program_icon());
  view->resize(kWindowWidth, kWindowHeight);
  if (session.width && session.height)
    view->resize(std::max<int>(int(std::min<uint32_t>(*session.width, 1u << 20)), kMinWindowWidth),
                 std::max<int>(int(std::min<uint32_t>(*session.height, 1u << 20)), kMinWindowHeight));
  if (session.x && session.y) {
    QPoint at(*session.x, *session.y);
    // A place on no screen now (a screen gone since) moves onto the primary one.
    if (!QGuiApplication::screenAt(at) && QGuiApplication::primaryScreen())
      at = QGuiApplication::primaryScreen()->availableGeometry().topLeft();
    view->setPosition(at);
  }

  if (window_features()) window_features()(*w);
  refresh_displays(*w);
  tell(*w, w->listeners.opened);
  update_title(*w);

  if (QStringList errors; !w->ui->set_content(view, QStringLiteral("window/MainWindow.qml"), &errors)) {
    // A window that couldn't be made takes no pipe commands and no job questions.
    unregister_window(*w);
    return std::unexpected(errors.isEmpty() ? std::string("the main window could not be made")
                                            : errors.join(u"; ").toStdString());
  }

  // Closing: the session is saved and the window leaves the list; the event
  // loop ends when the last window has closed.
  view->installEventFilter(new CloseWatcher(WindowWeak(w), view));

  if (session.maximized.value_or(false))
    view->showMaximized();
  else
    view->show();
  keep_room_at_first_resize(view);
  // The opening stages of a window opened alone: soon after it shows, then
  // idle a moment (the toolkit's own timers in the markup would draw the
  // whole window at every frame while they run). Nothing is made ahead at
  // them: the dialogs kept between openings are made at their first opening,
  // so a window that never opens one doesn't hold it.
  // Once idle, the garbage of the window's making is collected: left in the
  // script heap, it filled the heap the sooner, and the collection came in
  // the user's first action (the Return of a typed address waited about 2 ms
  // for it).
  if (all_windows().size() == 1)
    for (const auto& [ms, stage] : {std::pair{kOpeningSoonMs, 1}, std::pair{kOpeningIdleMs, 2}})
      QTimer::singleShot(ms, view, [face = QPointer<ui::MainWindow>(w->face), stage,
                                    engine = QPointer<QJSEngine>(w->ui->engine())] {
        if (face) face->set_opening_stage(std::max(face->opening_stage(), stage));
        if (stage == 2 && engine)
          QMetaObject::invokeMethod(engine, [engine] { if (engine) engine->collectGarbage(); }, Qt::QueuedConnection);
      });
  else
    // The making of a window beside another leaves garbage in the engine's
    // script heap, which the trim collects once the user is quiet (the second
    // window adds about 0.5 MB less).
    trim_heap_when_quiet();
  if (motion)
    QTimer::singleShot(kOpeningSettledMs, view, [face = QPointer<ui::MainWindow>(w->face)] {
      if (face) face->set_reduce_motion(false);
    });
  w->native_window = view;
  apply_backdrop(*w, w->face->dark(), true);

  ensure_job_engine();
  if (all_windows().front() == w) jobs::set_job_owner_window(*job_engine(), view);

  // The active list takes the keyboard focus.
  ++display_active_tab(*w, w->active_display)->status.focus_revision;
  refresh_display(*w, w->active_display);
  show_start_notices(*w);

  if (snapshot) {
    w->snapshot_timer = std::make_unique<QTimer>();
    w->snapshot_timer->setSingleShot(true);
    QObject::connect(w->snapshot_timer.get(), &QTimer::timeout,
                     [weak = WindowWeak(w), path = *snapshot] { take_snapshot(weak, path); });
    w->snapshot_timer->start(int(std::min<uint64_t>(snapshot_delay_ms(), 86'400'000)));
  }
  return w;
}

records::Session capture_session(WindowState& window) {
  records::Session s;
  for (const Display& disp : window.displays) {
    records::DisplaySnap snap;
    for (const auto& tab : disp.tabs) snap.tabs.push_back(tab_snapshot(*tab));
    snap.current = disp.active;
    s.displays.push_back(std::move(snap));
  }
  s.active = window.active_display;
  s.vertical = window.vertical;
  s.tree_visible = window.tree_shown;
  s.split = window.split;
  const bool maximized = window.view->windowStates() & Qt::WindowMaximized;
  s.maximized = maximized;
  if (!maximized) {
    s.width = uint32_t(std::max(0, window.view->width()));
    s.height = uint32_t(std::max(0, window.view->height()));
    s.x = window.view->x();
    s.y = window.view->y();
  }
  return s;
}

void save_session(WindowState& window) {
  if (window.snapshot || !window.view) return;
  const records::Session s = capture_session(window);
  if (auto saved = store::store_save_last_session(store::ui_store(), s); !saved)
    store::warn_setting_not_saved("the last session", saved.error());
}

void after_next_frame(WindowState& w, std::function<void(WindowState&)> then, int longest_ms) {
  QQuickWindow* view = w.view.get();
  if (!view || !view->isVisible()) {
    then(w);
    return;
  }
  struct Waiting {
    QMetaObject::Connection drawn;
    std::function<void(WindowState&)> then;
  };
  auto waiting = std::make_shared<Waiting>();
  waiting->then = std::move(then);
  auto run = [waiting, weak = w.weak_from_this()] {
    if (!waiting->then) return;
    QObject::disconnect(waiting->drawn);
    const std::function<void(WindowState&)> then = std::exchange(waiting->then, nullptr);
    if (WindowRef window = open_window_of(weak)) then(*window);
  };
  waiting->drawn = QObject::connect(view, &QQuickWindow::frameSwapped, view, run, Qt::QueuedConnection);
  view->update();
  QTimer::singleShot(longest_ms, view, run);
}

void unregister_window(WindowState& window) {
  tell(window, window.listeners.closing);
  remove_window(window.window_key);
}

void close_window(WindowState& window) {
  post_to_ui([weak = window.weak_from_this()] {
    if (WindowRef w = weak.lock(); w && w->view) w->view->close();
  });
}

void close_all_windows() {
  for (const WindowRef& w : all_windows()) {
    unregister_window(*w);
    if (w->view) w->view->hide();
  }
  QCoreApplication::quit();
}

void release_all_windows(const std::function<void(WindowState&)>& before) {
  for (WindowRef& w : take_all_windows()) {
    if (before) before(*w);
    release_ui(*w, true);
  }
}

void bring_to_front(WindowState& window) {
  if (!window.view) return;
  if (window.view->windowStates() & Qt::WindowMinimized)
    window.view->setWindowStates(window.view->windowStates() & ~Qt::WindowMinimized);
  window.view->show();
  window.view->raise();
  window.view->requestActivate();
}

}  // namespace orv::app
