#include "app/startup.h"

#include "app/base/command_ids.h"
#include "app/tab/format_rules.h"

#include <QGuiApplication>
#include <QScreen>
#include <QQuickWindow>
#include <chrono>
#include <functional>
#include <memory>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "store/collections.h"
#include "app/launch/command_line.h"
#include "app/global_hotkeys.h"
#include "app/base/drives.h"
#include "app/admin/admin.h"
#include "app/admin/handoff.h"
#include "app/own_values.h"
#include "app/ftp_log_lines.h"
#include "app/server_keepalive.h"
#include "app/tips/tips.h"
#include "sys/clock.h"
#include "app/base/job_engine.h"
#include "app/base/labels.h"
#include "app/base/looks.h"
#include "app/launch/launcher.h"
#include "app/launch/locations.h"
#include "app/base/notices.h"
#include "app/pipe.h"
#include "app/base/prefs.h"
#include "app/base/settings.h"
#include "app/base/sign_in.h"
#include "app/base/ui_thread.h"
#include "app/start/start_page.h"
#include "app/update_cleanup.h"
#include "app/updates/updates.h"
#include "app/base/window_memory.h"
#include "sys/desktop_host.h"
#include "sys/process.h"
#include "app/display/display_format.h"
#include "app/display/pictures.h"
#include "app/display/quick_filter.h"
#include "app/window/commands.h"
#include "app/window/snapshot.h"
#include "app/tab/column_fit.h"
#include "app/tab/tab.h"
#include "app/window/title.h"
#include "app/window/window.h"
#include "app/window_features.h"
#include "app/preferences/folder_takeover.h"
#include "core/format.h"
#include "core/properties.h"
#include "i18n/language.h"
#include "i18n/translate.h"
#include "jobs/remote_copy.h"
#include "shell/shell_new.h"
#include "shell/takeover.h"
#include "shell/typenames.h"
#include "store/files.h"
#include "store/formats.h"
#include "store/maintenance.h"
#include "store/settings.h"
#include "store/store.h"
#include "sys/environment.h"
#include "sys/host_files.h"
#include "sys/paths.h"
#include "sys/private_folder.h"
#include "sys/registry.h"
#include "sys/utf16.h"
#include "sys/whole_items.h"
#include "ui/theme.h"
#include "ui/window_engine.h"

namespace orv::app {
namespace {

int fail_start(const std::string& description) {
  std::fprintf(stderr, "Error: %s\n", description.c_str());
  std::fflush(stderr);
  return 1;
}



// The former version's database comes over once: only while the new file doesn't exist.
void bring_over_former_database(const std::string& db) {
  auto host = store::store_host_path(db);
  const std::string former = former_database_path();
  auto former_host = store::store_host_path(former);
  if (!host || !former_host || sys::host_item_exists(*host) || !sys::host_item_exists(*former_host)) return;
  sys::create_host_parent_folders(*host);
  if (auto copied = store::copy_database(former, db); !copied) {
    std::fprintf(stderr, "couldn't bring over the database from %s: %s\n", former.c_str(), copied.error().text().c_str());
    std::fflush(stderr);
    (void)sys::remove_host_if_present(*host);
  }
}

// A fatal message of the toolkit while it sets up its windowing ends the start
// as every other fatal start failure does.
void toolkit_start_messages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtFatalMsg) {
    std::fprintf(stderr, "Error: %s\n", message.toLocal8Bit().constData());
    std::fflush(stderr);
    std::_Exit(1);
  }
  std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

// A snapshot leaves nothing in the user's files: what the program and the
// toolkit would cache (thumbnails among it) goes to a private folder of its
// own, removed when the snapshot is done, and the desktop's settings are read
// as they come (the settings service marks its use in the session's folder).
class SnapshotCache {
 public:
  SnapshotCache() {
    sys::set_env("GSETTINGS_BACKEND", "memory");
    auto made = sys::make_private_folder(temp_folder(), "orvanel-snapshot-");
    if (!made) return;
    auto host = sys::to_host(*made);
    if (!host) return;
    folder_ = *made;
    sys::set_env("XDG_CACHE_HOME", *host);
  }
  ~SnapshotCache() {
    if (!folder_.empty() && sys::is_private_folder(folder_)) (void)sys::remove_tree(folder_);
  }
  SnapshotCache(const SnapshotCache&) = delete;
  SnapshotCache& operator=(const SnapshotCache&) = delete;

 private:
  std::string folder_;
};

}  // namespace

// "skia", the default, draws with the graphics device where there is one and
// with the toolkit's own software renderer where there isn't: OpenGL emulated
// on the processor starts slower, takes more memory and draws a resize slower.
// The toolkit's own variables still choose where the user set them. Drawing in
// software, the window's picture is shared with the X server, which reads each
// frame from it: nothing is copied into a request, and the picture isn't in
// the heap (see window_memory.h for where it is without shared memory).
bool select_renderer() {
  const auto renderer = sys::env_value("ORVANEL_RENDERER");
  bool software = false;
  if (renderer && *renderer != "skia") {
    QQuickWindow::setSceneGraphBackend(QString::fromLocal8Bit(renderer->c_str()));
    software = *renderer == "software";
  } else if (const auto backend = sys::env_value("QT_QUICK_BACKEND")) {
    software = *backend == "software";
  } else if (!sys::env_is_set("QSG_RHI_BACKEND") && !sys::has_graphics_device()) {
    QQuickWindow::setSceneGraphBackend(QStringLiteral("software"));
    software = true;
  }
  return software;
}

namespace {

// The store words its restore notices; only the success reads as one.
constexpr std::string_view kRestoredTitle = "Restored from your backup";

// The language the installer was run in, as it left it in the registry
// (InstallLanguage under the program's key); none when missing or too long.
std::optional<std::string> installer_language() {
  auto key = sys::reg_open_key(sys::RegHive::CurrentUser, shell::registry_root() + "\\Orvanel");
  if (!key) return std::nullopt;
  auto value = sys::reg_query_value(*key, "InstallLanguage");
  if (!value || value->type != sys::REG_SZ || value->data.size() > 64) return std::nullopt;
  return i18n::installer_value_text(sys::utf16le_units(value->data));
}

// An installer value not taken over yet becomes the language choice, once:
// a later choice in the program isn't overruled by the same value again.
void take_over_installer_language() {
  const auto step = i18n::installer_takeover(installer_language(), get_setting_text("ui.language.installer"));
  if (step.installer) (void)set_setting_text("ui.language.installer", *step.installer);
  if (step.choice) set_pref(kUiLanguage, uint64_t(*step.choice));
}

StartNotice restore_notice(const store::StartNotice& n) {
  const bool applied = n.title == i18n::translate("", kRestoredTitle);
  return StartNotice{applied ? NoticeKind::Success : NoticeKind::Error, n.title, n.detail};
}

}  // namespace

int run_program(int argc, char** argv) {
  limit_heap_arenas();
  interpret_toolkit_patterns();
  const std::vector<std::string> args(argv + 1, argv + argc);
  StartPlan plan = parse_command_line(args);
  if (plan.give_back_folders) {
    shell::give_back_folders();
    return 0;
  }
  choose_language(std::nullopt);
  if (plan.wait_for) sys::wait_for_process(*plan.wait_for, 30000);
  // An elevated start goes back to the user who asked, unless it was asked for
  // a period; an ordinary start takes the folder and database it left.
  if (!plan.admin_minutes && !plan.snapshot && !plan.send_words) {
    if (relaunch_as_user(plan.folder, sys::now_ms())) return 0;
    if (auto handoff = take_handoff(sys::now_ms())) {
      if (!plan.folder) plan.folder = handoff->folder;
      if (handoff->database && !sys::env_is_set("ORVANEL_DB")) sys::set_env("ORVANEL_DB", *handoff->database);
    }
  }

  // A snapshot runs on a store in memory, and caches in a folder of its own;
  // every other start on the database file.
  std::optional<SnapshotCache> snapshot_cache;
  if (plan.snapshot) snapshot_cache.emplace();
  const std::optional<std::string> db = plan.snapshot ? std::nullopt : std::optional(database_path());
  // The run serves under its path's name and its file's; a later start asks
  // the running copy of the database file, whichever path it came by.
  const std::string pipe = pipe_name(db);
  if (plan.send_words) return send_words(instance_pipe_name(db), *plan.send_words);
  if (plan.open_window) {
    if (auto reply = send_to_instance(instance_pipe_name(db), new_window_request(plan.folder)); reply && reply->ok)
      return 0;
  }

  // One program per database: a start that finds another running on it hands
  // its request over. One that doesn't answer may be ending (its pipe gone, its
  // workers still waited for) or not listening yet: the start asks again for a
  // while, and runs by itself once the other has let go.
  static std::optional<store::InstanceLock> lock;
  if (db) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
      auto taken = store::InstanceLock::acquire(*db);
      if (!taken) return fail_start(store::start_failure_text(*db, taken.error()));
      if (taken->sole()) {
        // A copy on the same file by a path whose lock files are others' (a hard link).
        if (auto by_file = file_pipe_name(db); by_file && instance_pipe_name(db) == *by_file)
          if (auto reply = send_to_instance(*by_file, new_window_request(plan.folder)); reply && reply->ok) return 0;
        lock.emplace(std::move(*taken));
        break;
      }
      auto reply = send_to_instance(instance_pipe_name(db), new_window_request(plan.folder));
      if (reply && reply->ok) return 0;
      if (reply || std::chrono::steady_clock::now() >= give_up)
        return fail_start("another Orvanel has " + *db + " open and didn't take the request (" +
                          (reply ? reply->text : reply.error()) + ")");
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    bring_over_former_database(*db);
  }

  // The toolkit, with Qt's own options kept off the program's command line.
  const bool software = select_renderer();
  static int qt_argc = 1;
  static char* qt_argv[] = {argv[0], nullptr};
  const QtMessageHandler previous = qInstallMessageHandler(toolkit_start_messages);
  QGuiApplication app(qt_argc, qt_argv);
  qInstallMessageHandler(previous);
  QGuiApplication::setApplicationName(QStringLiteral("Orvanel"));
  // The loop ends when the window list is empty (see window.cpp), not when Qt
  // sees no window shown.
  QGuiApplication::setQuitOnLastWindowClosed(false);
  QGuiApplication::setDesktopFileName(QStringLiteral("orvanel"));
  if (software) prepare_for_software_drawing();
  keep_window_pictures_in_heap();
  // The first window's markup loads on the engines' own thread while the
  // store opens and the settings are read.
  const ui::WindowPreload first_window_markup(QStringLiteral("window/MainWindow.qml"));

  // The store and its start-up maintenance.
  store::Store store;
  std::vector<store::InterruptedJob> interrupted;
  std::optional<StartNotice> restored;  // told after the other start notices
  if (db) {
    // A database the start can't write stops it: nothing the program did would be kept.
    auto opened = store::open_store_at_start(*db, *lock);
    if (!opened) return fail_start(store::start_failure_text(*db, opened.error()));
    store = std::move(opened->store);
    if (opened->notice) restored = restore_notice(*opened->notice);
    if (auto aborted = store::store_abort_interrupted_jobs(store, *lock, &interrupted); !aborted)
      return fail_start(store::start_failure_text(*db, aborted.error()));
    if (lock->sole()) settle_interrupted_jobs(store, interrupted);
    if (auto pruned = store::prune_history(store, 1000); !pruned)
      return fail_start(store::start_failure_text(*db, pruned.error()));
    lock->share();
  } else {
    auto opened = store::open_store_in_memory();
    if (!opened) return fail_start(opened.error().text());
    store = std::move(*opened);
  }
  std::optional<records::Session> session;
  if (auto last = store::store_load_last_session(store); last && *last) session = **last;
  // Back from a run as administrator on a database of its own: that run's tabs.
  if (!plan.admin_minutes && !plan.snapshot && !plan.send_words)
    if (auto left = take_session_handoff(sys::now_ms())) session = std::move(*left);
  const bool session_found = session.has_value();
  if (plan.hide_tree) {
    if (session)
      session->tree_visible = false;
    else
      session = records::Session{.tree_visible = false};
  }

  // Process-wide hooks.
  remote::set_sign_in_provider(store_sign_in_provider(store));
  install_custom_value_providers(store);
  install_transcript_receiver();
  (void)start_worker([] { (void)shell::list_shell_new_entries(); });

  store::set_ui_store(store);
  store::load_collections(store);
  load_labels(store);
  reload_format_rules(store);
  if (auto options = get_setting_filter_options("filter.options")) set_quick_filter_options(*options);
  if (auto fields = store::store_get_setting_custom_fields(store, "custom.fields"); fields && *fields)
    core::set_custom_fields(core::custom_field_slots(**fields));
  reload_preferences();
  take_over_installer_language();
  choose_language(int64_t(pref(kUiLanguage)));
  shell::set_type_name_language(i18n::current_language());
  (void)start_worker([] { shell::read_type_names_ahead(); });
  {
    // The Details columns' default widths, measured in the list's font as the stored look draws it.
    ui::Theme theme(nullptr);
    ui::apply_look(theme, ui_look(get_setting_look("look").value_or(records::Look{})),
                   QString::fromUtf8(std::string(i18n::current_language())));
    theme.recompute();
    fit_columns_to_list_font(theme.text_font(), theme.scaled_14());
  }
  // Icons and thumbnails are made for the screen's scale, with the overlays the user asked for.
  QScreen* screen = QGuiApplication::primaryScreen();
  apply_picture_preferences(screen ? float(screen->devicePixelRatio()) : 1.0f);

  // Which session the first window opens with.
  if (auto chosen = get_setting_session("window.default")) {
    session = std::move(chosen);
    if (plan.hide_tree) session->tree_visible = false;
  } else if (session && !pref(kStartupRestore) && !plan.restarted) {
    session->displays.clear();
    session->path.reset();
  }

  set_ui_loop(&app);
  install_window_features();
  // What uploads cut off left on servers goes once the servers can be reached and signed in to.
  remove_server_leftovers_when_signed_in();
  if (!plan.snapshot) {
    start_pipe_server(pipe);
    if (auto by_file = file_pipe_name(db)) start_pipe_server(*by_file);
  }
  if (plan.demo) set_snapshot_delay_ms(5000);

  if (!interrupted.empty()) add_start_notice(interrupted_jobs_notice(interrupted));
  if (!plan.snapshot) start_global_hotkeys();
  if (restored) add_start_notice(*restored);
  auto first = open_window(session, plan.folder, plan.second_folder, plan.snapshot);
  if (!first) return fail_start(first.error());
  if (plan.view_mode) set_all_displays_view_mode(**first, *plan.view_mode);
  if (plan.filter_text) apply_start_filter(**first, *plan.filter_text);
  if (plan.format_dialog) run_command(**first, cmd::kFormatDialog);
  if (plan.demo) schedule_demo(*first, *plan.demo);
  if (!plan.snapshot && !plan.demo) take_over_folders_at_start(**first);
  // The tip of the day, behind the start's notices; a first start of all only marks the day.
  if (!plan.snapshot && !plan.demo) maybe_show_tip(**first, !session_found);
  if (!plan.snapshot) update_cleanup();
  // What the first window says and asks once it has shown: the outcome of an
  // update, the weekly check, the start page of a new database.
  if (!plan.snapshot)
    // Not waited for longer than two seconds (a window that draws nothing).
    after_next_frame(
        **first,
        [session_found, demo = plan.demo.has_value()](WindowState& w) {
          show_update_outcome(w);
          maybe_check_for_updates_at_start(w);
          if (!demo) maybe_show_start_page(w, session_found);
        },
        2000);

  start_admin_timer(plan.admin_minutes);
  start_keepalive_timer();
  if (!plan.snapshot) start_drive_timer();

  const int code = QGuiApplication::exec();
  set_ui_loop(nullptr);
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  remove_pipe();
  exit_cleanup();
  drop_timers();
  // A folder read or a picture decode still running uses statics the exit takes down;
  // one stuck on an unanswering server is not waited for beyond this.
  (void)wait_for_workers(std::chrono::seconds(5));
  (void)code;
  return 0;
}

}  // namespace orv::app
