/*
 * Takes an update from the check through the download to the restart, with the network work on
 * worker threads. check_for_updates fetches the release, and apply_check_outcome answers in the
 * panel or, for a quiet check, in a notice; "Update now" in either one leads to download_update.
 * When the download succeeds the state becomes ready, and the ready notice's button calls
 * restart_to_update. One UpdateProgress value decides what may happen: a download starts only from
 * idle, a restart needs ready. The workers use what they captured and hand results back through
 * post_to_ui, naming the window by its key because it may have closed meanwhile.
 */
#include "app/updates/updates.h"

#include <QTimer>
#include <atomic>
#include <memory>
#include <variant>

#include "app/base/command_ids.h"
#include "app/base/prefs.h"
#include "app/base/qt_text.h"
#include "app/base/settings.h"
#include "app/base/test_hooks.h"
#include "app/base/ui_thread.h"
#include "app/base/version.h"
#include "app/updates/update_install.h"
#include "app/window/commands.h"
#include "app/window/display_rows.h"
#include "app/window/restart.h"
#include "app/window/snapshot.h"
#include "app/window/window.h"
#include "app/window/window_list.h"
#include "app/window/window_notices.h"
#include "app/window/wiring.h"
#include "core/format.h"
#include "core/unicode.h"
#include "app/base/notices.h"
#include "i18n/translate.h"
#include "shell/elevation.h"
#include "shell/shell_items.h"
#include "shell/web.h"
#include "sys/clock.h"
#include "sys/environment.h"
#include "sys/host_names.h"
#include "sys/paths.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"

namespace orv::app {
namespace {

struct UpdateIdle {};
struct UpdateDownloading {
  std::string version;
  // Shared by this state, the notice's Stop action and the worker, so the flag lives until the
  // last of them lets go.
  std::shared_ptr<std::atomic<bool>> stop;
};
struct UpdateReady {
  std::string version;
  std::string file;  // host path
  bool portable = true;
  // Kept from the release so that restart_to_update can check the file again just before
  // installing, however long the ready notice has stood.
  std::string sha256;
};
using UpdateProgress = std::variant<UpdateIdle, UpdateDownloading, UpdateReady>;

// Nothing locks this value, so only the UI thread may use it. Assigning another alternative
// destroys the current one, and with it whatever a std::get_if pointer referred to.
UpdateProgress& progress_state() {
  static UpdateProgress state;
  return state;
}

// The number of the newest check handed to a worker. An answer to the panel must carry this same
// number: with checks 4 and 5 both running, the answer of 4 finds 5 here and is dropped.
uint64_t& check_serial() {
  static uint64_t serial = 0;
  return serial;
}

// The release the window's panel offers now (its "See what's new" and "Update now").
struct OfferedRelease {
  // Lives in the window's state slots from show_release_in_dialog until the panel closes; the
  // panel's buttons read it from there.
  Release release;
};

std::optional<std::string>& version_override() {
  static std::optional<std::string> version;
  return version;
}

std::function<int64_t()>& update_clock() {
  static std::function<int64_t()> now;
  return now;
}

int64_t now_for_updates() { return update_clock() ? update_clock()() : sys::now_ms(); }

std::string text_of(const char* message, std::vector<std::string> args = {}) {
  return i18n::fill_placeholders(i18n::tr(message), args);
}

// The window an outcome belongs to: its own while open, else the first open one.
WindowRef outcome_window(uint64_t key) {
  // The key is looked up anew for each outcome, so a window closed during the work is simply not
  // found. The result is null when no window is open, and callers must test for that.
  if (WindowRef w = window_by_key(key)) return w;
  const auto windows = all_windows();
  return windows.empty() ? nullptr : windows.front();
}

// Compares the scheme without regard to ASCII case. It decides both whether a link is offered and
// whether it is opened, so an address with any other scheme does neither.
bool web_page_address(std::string_view address) {
  return core::starts_with_ignore_ascii_case(address, "https://") ||
         core::starts_with_ignore_ascii_case(address, "http://");
}

// The result refers into the release passed in, so it is valid only as long as that release; copy
// the package before giving it to a worker.
const std::optional<shell::Package>& package_for(const Release& r, bool portable) {
  return portable ? r.portable : r.installer;
}

// Root through sudo or pkexec never installs: it would leave files of root's
// in the user's folders.
bool elevated() { return shell::is_elevated(); }

// A notice that stays until the user closes it or another replaces it.
void keep_notice(WindowState& w) {
  if (w.notice.timer) w.notice.timer->stop();
}

// A total of 0 means the size isn't known, and testing it first also avoids a division by zero.
// The percentage is rounded down and stops at 100: 3 of 8 bytes gives 37, and 9 of 8 gives 100.
std::string progress_text(uint64_t received, uint64_t total) {
  if (total == 0) return text_of(ORV_N("{0} so far."), {core::format_size(received)});
  const uint64_t percent = received >= total ? 100 : received * 100 / total;
  return text_of(ORV_N("{0} of {1} ({2}%)."),
                 {core::format_size(received), core::format_size(total), std::to_string(percent)});
}

std::string downloading_title(std::string_view version) {
  return text_of(ORV_N("Downloading Orvanel {0}"), {std::string(version)});
}

void show_update_downloading(WindowState& w, const std::string& version, const std::string& detail,
                             std::shared_ptr<std::atomic<bool>> stop) {
  // Stop only raises the flag. The state stays at downloading until the worker has ended and
  // finish_update_download sets it to idle, so no second download can begin in between.
  show_notice_with_action(w, NoticeKind::Info, downloading_title(version), detail, text_of(ORV_N("Stop")),
                          [stop](WindowState&) { stop->store(true); });
  keep_notice(w);
}

void show_update_ready(WindowState& w, const std::string& version) {
  show_notice_with_action(w, NoticeKind::Success, text_of(ORV_N("Orvanel {0} is ready"), {version}),
                          text_of(ORV_N("Restart Orvanel to finish updating. Your windows and tabs come back as they are.")),
                          text_of(ORV_N("Restart now")), [](WindowState& win) { restart_to_update(win); });
  keep_notice(w);
}

// Whether the release can be downloaded and installed from here, by this user.
bool installable_here(const Release& r) { return package_for(r, is_portable_copy()).has_value(); }

std::string release_text(const Release& r) {
  const std::string mine = running_version();
  return r.notes.empty() ? text_of(ORV_N("You have {0}."), {mine})
                         : text_of(ORV_N("{0} You have {1}."), {r.notes, mine});
}

void show_update_available(WindowState& w, const Release& r) {
  const std::string title = text_of(ORV_N("Orvanel {0} is out"), {r.version});
  const bool has_page = web_page_address(r.page);
  const std::string notes = r.notes.empty() ? text_of(ORV_N("You have {0}."), {running_version()}) : r.notes;
  // The button appears only when a package exists for this kind of copy and the process isn't
  // elevated. download_update tests the same two things and comes back here when one fails, so the
  // two conditions must agree or the button would lead in a circle.
  if (installable_here(r) && !elevated()) {
    // The release is captured by value because the notice can stay long after the caller's release
    // is gone.
    show_notice_with_action(w, NoticeKind::Info, title, notes, text_of(ORV_N("Update now")),
                            [r](WindowState& win) { download_update(win, r); });
    keep_notice(w);
    return;
  }
  const std::string detail =
      installable_here(r) ? notes + text_of(ORV_N(" It installs when Orvanel isn't running as administrator.")) : notes;
  if (has_page)
    show_notice_with_link(w, title, detail, text_of(ORV_N("See what's new")), r.page);
  else
    show_notice(w, NoticeKind::Info, title, detail);
}

// The panel's state, as the panel reads it.
struct PanelState {
  // 0 while checking, 1 when up to date, 2 when a newer version is offered, 3 when the check
  // couldn't give an answer.
  int status = 0;
  std::string title;
  std::string text;
  bool can_update = false;
  bool has_page = false;
  bool can_retry = false;
};

void show_update_dialog(WindowState& w, const PanelState& s) {
  ui::UpdateState* u = w.globals->update_state();
  u->set_status(s.status);
  u->set_title(q(s.title));
  u->set_text(q(s.text));
  // The flags are tied to the status here, so a caller can't show an update button beside a
  // failure or a retry button beside an offer.
  u->set_can_update(s.status == 2 && s.can_update);
  u->set_has_page(s.status == 2 && s.has_page);
  u->set_can_retry(s.status == 3 && s.can_retry);
  // Opened last, so the panel appears with its new contents rather than those of the previous
  // check.
  u->set_open(true);
}

void show_release_in_dialog(WindowState& w, const Release& r) {
  PanelState s{.status = 2, .title = text_of(ORV_N("Orvanel {0} is out"), {r.version}), .text = release_text(r)};
  s.has_page = web_page_address(r.page);
  if (!installable_here(r)) {
    s.text += text_of(ORV_N(" Its page has the download."));
  } else if (elevated()) {
    s.text += text_of(ORV_N(" It installs when Orvanel isn't running as administrator."));
  } else {
    s.text += text_of(ORV_N(" Update now downloads it while you work, then asks to restart."));
    s.can_update = true;
  }
  // Stored before the panel opens, since its link and download buttons find the release only
  // through this slot.
  w.state_slots.get<OfferedRelease>().release = r;
  show_update_dialog(w, s);
}

void apply_check_outcome(uint64_t key, uint64_t serial, bool quiet, const sys::Expected<Release, std::string>& outcome) {
  WindowRef w = outcome_window(key);
  if (!w) return;  // no window: nothing shown, nothing stored
  // Written after a failed check too, so a quiet check that got no answer isn't repeated at each
  // start but waits out the interval.
  note_incidental("updates.last", set_setting_i64("updates.last", now_for_updates()));
  // A quiet check says nothing of a failure or of being up to date; only a newer version brings up
  // a notice.
  if (quiet) {
    if (outcome && is_newer_version(running_version(), outcome->version)) show_update_available(*w, *outcome);
    return;
  }
  // An answer is shown only if no later check was started and the panel is still open, so closing
  // the panel is enough to silence a running check.
  if (serial != check_serial() || !w->globals->update_state()->open()) return;
  if (!outcome) {
    show_update_dialog(*w, {.status = 3, .title = text_of(ORV_N("Couldn't check for updates")),
                            .text = outcome.error(), .can_retry = true});
  } else if (!is_newer_version(running_version(), outcome->version)) {
    show_update_dialog(*w, {.status = 1, .title = text_of(ORV_N("Orvanel is up to date")),
                            .text = text_of(ORV_N("Version {0} is the latest. Nothing to do."), {running_version()})});
  } else {
    show_release_in_dialog(*w, *outcome);
  }
}

void finish_update_download(WindowState& w, const std::string& version, bool portable, const std::string& sha256,
                            const sys::Expected<std::string, std::string>& outcome) {
  if (outcome) {
    progress_state() = UpdateReady{version, *outcome, portable, sha256};
    show_update_ready(w, version);
    return;
  }
  progress_state() = UpdateIdle{};
  // A stop by the user is told from a real failure by this exact text, which therefore has to
  // match what the download reports and must not be translated on the way.
  if (outcome.error() == "Stopped")
    show_notice(w, NoticeKind::Info, text_of(ORV_N("The update was stopped")),
                text_of(ORV_N("Help > Check for updates offers it again.")));
  else
    show_notice(w, NoticeKind::Error, text_of(ORV_N("Couldn't download the update")), outcome.error());
}

// A progress step: only the notice of this version's download shows it.
void update_download_notice(WindowState& w, const std::string& version, uint64_t received, uint64_t total) {
  if (!w.face || !w.face->notice_open()) return;
  // The title is compared in the form sys::display_name gives it. If the user closed the notice,
  // or another one took its place, the title no longer matches, and a late progress report can't
  // overwrite a message it doesn't belong to.
  if (w.face->notice_title() != q(sys::display_name(downloading_title(version)))) return;
  w.face->set_notice_message(q(progress_text(received, total)));
}

}  // namespace

std::string running_version() { return version_override().value_or(std::string(program_version())); }
void set_running_version_for_testing(std::optional<std::string> version) { version_override() = std::move(version); }
void set_update_clock_for_testing(std::function<int64_t()> now) { update_clock() = std::move(now); }

std::string update_progress_name() {
  // The cases follow the order of the alternatives in UpdateProgress, with 0 as idle; reordering
  // the variant means changing them as well.
  switch (progress_state().index()) {
    case 1:
      return "downloading";
    case 2:
      return "ready";
    default:
      return "idle";
  }
}

void reset_update_progress_for_testing() {
  progress_state() = UpdateIdle{};
  for (const WindowRef& w : all_windows()) w->state_slots.drop<OfferedRelease>();
}

void check_for_updates(WindowState& w, bool quiet) {
  // A finished download is announced even to a quiet check, whereas a running one is mentioned
  // only when the user asked. Neither case starts a new fetch.
  if (const auto* ready = std::get_if<UpdateReady>(&progress_state())) {
    show_update_ready(w, ready->version);
    return;
  }
  if (const auto* running = std::get_if<UpdateDownloading>(&progress_state())) {
    if (!quiet)
      show_update_downloading(w, running->version, text_of(ORV_N("It's on its way. Orvanel says when it's ready.")),
                              running->stop);
    return;
  }
  const std::string address = update_url();
  if (address.empty()) {
    if (!quiet)
      show_update_dialog(w, {.status = 3, .title = text_of(ORV_N("There's nowhere to look for updates yet")),
                             .text = text_of(ORV_N("This copy of Orvanel doesn't know where new versions are announced."))});
    return;
  }
  // Taken on the UI thread before the worker starts, so the numbers follow the order in which the
  // checks were asked for, not the order in which they finish.
  const uint64_t serial = ++check_serial();
  // The panel must be open before the worker starts: apply_check_outcome drops the answer of a
  // check that isn't quiet when the panel is closed, and that includes the failure passed to it
  // directly when no worker could be started.
  if (!quiet)
    show_update_dialog(w, {.status = 0, .title = text_of(ORV_N("Checking for updates…")),
                           .text = text_of(ORV_N("Looking for a newer version of Orvanel. You have version {0}."),
                                           {running_version()})});
  const uint64_t key = w.window_key;
  auto started = spawn_worker([address, key, serial, quiet] {
    auto outcome = fetch_release(address);
    post_to_ui([key, serial, quiet, outcome = std::move(outcome)] { apply_check_outcome(key, serial, quiet, outcome); });
  });
  if (!started) apply_check_outcome(key, serial, quiet, std::unexpected(started.error()));
}

void download_update(WindowState& w, const Release& release) {
  // Anything but idle is answered by check_for_updates, which then shows the ready or downloading
  // notice and returns before fetching. A second "Update now" thus never starts a second download.
  if (!std::holds_alternative<UpdateIdle>(progress_state())) {
    check_for_updates(w, false);
    return;
  }
  const bool portable = is_portable_copy();
  const auto& package = package_for(release, portable);
  if (!package || elevated()) {
    show_update_available(w, release);
    return;
  }
  auto stop = std::make_shared<std::atomic<bool>>(false);
  const std::string version = release.version;
  progress_state() = UpdateDownloading{version, stop};
  show_update_downloading(w, version, progress_text(0, package->size), stop);
  const uint64_t key = w.window_key;
  // The worker needs its own copy, because `package` refers into the caller's release, which may
  // be gone before the download ends.
  const shell::Package pkg = *package;
  // Each way out of the worker goes through this one function, and the state changes in the posted
  // part, on the UI thread.
  auto finish = [key, version, portable, sha = pkg.sha256](sys::Expected<std::string, std::string> outcome) {
    post_to_ui([key, version, portable, sha, outcome = std::move(outcome)] {
      if (WindowRef win = outcome_window(key)) finish_update_download(*win, version, portable, sha, outcome);
    });
  };
  auto started = spawn_worker([pkg, version, portable, stop, key, finish] {
    auto target = update_target(portable, version);
    if (!target) return finish(std::unexpected(target.error()));
    // The download is given the converted path, while finish receives the host path, the form that
    // verifying and installing take.
    auto shown = sys::to_windows(*target);
    if (!shown) return finish(std::unexpected(shown.error().message()));
    shell::Clock::time_point last = shell::Clock::now();
    shell::DownloadProgress progress{*stop, last, version, key,
                                     [version](shell::DownloadReport report) {
                                       post_to_ui([version, report] {
                                         if (WindowRef win = outcome_window(report.window_id))
                                           update_download_notice(*win, version, report.received, report.total);
                                       });
                                     },
                                     {}};
    auto done = shell::download_package(pkg, *shown, progress);
    if (!done) return finish(std::unexpected(done.error()));
    finish(*target);
  });
  // Without a worker nobody would call finish, so the state is put back to idle here, directly on
  // the UI thread.
  if (!started) finish_update_download(w, version, portable, pkg.sha256, std::unexpected(started.error()));
}

void close_update_dialog(WindowState& w) {
  ui::UpdateState* u = w.globals->update_state();
  if (!u->open()) return;
  u->set_open(false);
  // This destroys the stored release, so a handler that still needs it must copy it before closing
  // the panel.
  w.state_slots.drop<OfferedRelease>();
  // An overlay beneath (the about box, the start page) takes the keyboard back.
  if (w.globals->about_state()->open() || w.globals->start_state()->open()) {
    ui::UiRevision* r = w.globals->ui_revision();
    r->set_revision(r->revision() + 1);
    return;
  }
  // Without an overlay the keyboard goes back to the active tab: its focus revision is raised
  // first, and the refresh then passes the new number on.
  ++display_active_tab(w, w.active_display)->status.focus_revision;
  refresh_display(w, w.active_display);
}

bool weekly_check_due() {
  if (!pref(kUpdatesAuto) || sys::env_is_set("ORVANEL_SKIP_UPDATES") || update_url().empty()) return false;
  const auto last = get_setting_i64("updates.last");
  // The future case is tested before the subtraction. With an interval of 604,800,000 ms, a check
  // made six days ago isn't due, and one made exactly seven days ago is.
  const int64_t now = now_for_updates();
  // A stored time in the future (a clock once wrong) counts as due.
  return !last || *last > now || now - *last >= kUpdateCheckIntervalMs;
}

void maybe_check_for_updates_at_start(WindowState& w) {
  if (w.snapshot || !weekly_check_due()) return;
  check_for_updates(w, true);
}

// restart_to_update stored the version that was running when the installation began. If that was
// 1.2.0 and this start runs 1.3.0, the update took; if it still runs 1.2.0, it didn't. The record
// is cleared before the comparison, so the next start stays silent.
void show_update_outcome(WindowState& w) {
  const auto from = get_setting_text("updates.from");
  if (!from || from->empty()) return;
  note_incidental("updates.from", save_updates_from(""));
  if (*from != running_version())
    add_start_notice({NoticeKind::Success, text_of(ORV_N("Updated to Orvanel {0}"), {running_version()}), ""});
  else
    add_start_notice({NoticeKind::Warning, text_of(ORV_N("Orvanel wasn't updated")),
                      text_of(ORV_N("It's still version {0}. Help > Check for updates tries again."), {running_version()})});
  // An open notice isn't replaced; the outcome has already been added to the start notices.
  if (w.face && !w.face->notice_open()) show_start_notices(w);
}

void restart_to_update(WindowState& w) {
  const auto* ready = std::get_if<UpdateReady>(&progress_state());
  if (!ready) return;
  // A copy, because setting the state to idle below would destroy the value `ready` points to
  // while its fields are still in use.
  const UpdateReady update = *ready;
  auto fail = [&](const std::string& reason) {
    show_notice(w, NoticeKind::Error, text_of(ORV_N("Couldn't install the update")), reason);
  };
  if (elevated()) return fail(text_of(ORV_N("It installs when Orvanel isn't running as administrator.")));
  if (refuse_while_busy(w, text_of(ORV_N("Wait until nothing is being copied, moved or deleted, then choose Help > "
                                          "Check for updates to restart."))))
    return;
  // Saved before installing, since a successful install already starts another program and this
  // one then closes its windows.
  save_every_session(&w);
  if (auto checked = verify_downloaded_update(update.file, update.sha256); !checked) {
    // A file that fails the check is of no more use, so the state returns to idle and the next
    // check can offer the download again. A failed install leaves the state at ready, and the
    // restart can be tried once more.
    progress_state() = UpdateIdle{};
    return fail(checked.error());
  }
  if (auto installed = install_update(update.file, update.portable); !installed) return fail(installed.error());
  note_incidental("updates.from", save_updates_from(running_version()));
  close_all_windows();
}

namespace {

// The picture of --demo update-panel: a newer version offered.
void demo_update_panel(WindowState& w) {
  Release r{.version = "9.0.0", .page = "https://orvanel.example/", .notes = "Faster folder reads and a new look."};
  r.portable = shell::Package{"https://orvanel.example/orvanel", 1, std::string(64, '0')};
  // The same package serves both kinds of copy, so the picture doesn't depend on whether this one
  // is portable or installed.
  r.installer = r.portable;
  show_release_in_dialog(w, r);
}

}  // namespace

void wire_updates(WindowState& w) {
  add_demo_scene("update-panel", demo_update_panel);
  add_command(w, cmd::kUpdates, [](WindowState& win, const CommandCall&) { check_for_updates(win, false); });
  ui::UpdateState* u = w.globals->update_state();
  on(w, u, &ui::UpdateState::close, [](WindowState& win) { close_update_dialog(win); });
  on(w, u, &ui::UpdateState::check, [](WindowState& win) { check_for_updates(win, false); });
  on(w, u, &ui::UpdateState::open_link, [](WindowState& win) {
    const OfferedRelease* offered = win.state_slots.find<OfferedRelease>();
    if (offered && web_page_address(offered->release.page)) shell::shell_open(offered->release.page);
  });
  on(w, u, &ui::UpdateState::download, [](WindowState& win) {
    const OfferedRelease* offered = win.state_slots.find<OfferedRelease>();
    // The panel's own flag is asked again, so a click that arrives when no update is on offer just
    // closes the panel.
    if (!offered || !win.globals->update_state()->can_update()) return close_update_dialog(win);
    // Copied first, because closing the panel drops the slot that `offered` points into.
    const Release release = offered->release;
    close_update_dialog(win);
    download_update(win, release);
  });
}

}  // namespace orv::app
