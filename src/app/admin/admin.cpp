#include "app/admin/admin.h"

#include <QTimer>
#include <chrono>
#include <limits>

#include "app/admin/handoff.h"
#include "app/base/command_ids.h"
#include "app/base/qt_text.h"
#include "app/base/test_hooks.h"
#include "app/launch/locations.h"
#include "app/base/ui_thread.h"
#include "app/window/command_menus.h"
#include "app/window/commands.h"
#include "app/window/restart.h"
#include "app/window/snapshot.h"
#include "app/window/window.h"
#include "app/window/window_list.h"
#include "app/window/window_notices.h"
#include "app/window/wiring.h"
#include "i18n/translate.h"
#include "shell/elevation.h"
#include "store/formats.h"
#include "store/store.h"
#include "sys/clock.h"
#include "sys/host_files.h"
#include "sys/paths.h"
#include "sys/process.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"

namespace orv::app {
namespace {

struct AdminPeriod {
  bool running = false;
  std::optional<int64_t> deadline;  // monotonic ms
  std::function<int64_t()> clock;
  AdminRestartSteps steps;
};

AdminPeriod& admin_period() {
  static AdminPeriod period;
  return period;
}

int64_t admin_now_ms() {
  if (admin_period().clock) return admin_period().clock();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::optional<int64_t> admin_remaining_ms() {
  const AdminPeriod& p = admin_period();
  if (!p.deadline) return std::nullopt;
  return std::max<int64_t>(0, *p.deadline - admin_now_ms());
}

// The arguments after the program: wait for this process to end first, so
// that the new one finds the database free.
std::vector<std::string> admin_restart_args(std::vector<std::string> more) {
  RestartRequest request;
  request.arguments = std::move(more);
  return restart_arguments(request);
}

bool admin_busy() {
  const auto& steps = admin_period().steps;
  return steps.busy ? steps.busy() : file_jobs_busy();
}

// The asking window's session is saved last: its tabs are what the next start opens.
void admin_save_sessions(WindowState* asked_by) {
  const auto& steps = admin_period().steps;
  if (steps.save_sessions) {
    steps.save_sessions();
    return;
  }
  save_every_session(asked_by);
}

void admin_close_all() {
  const auto& steps = admin_period().steps;
  if (steps.close_all)
    steps.close_all();
  else
    close_all_windows();
}

// Whether the user's copy opens this run's database: the one of the user's
// own environment (their home's data folder) is this run's file.
bool admin_user_shares_database() {
  const sys::Elevation e = sys::process_elevation();
  if (!e.invoking_uid) return false;
  const auto home = sys::home_of_user(*e.invoking_uid);
  const auto ours = sys::to_host(database_path());
  if (!home || !ours) return false;
  const auto a = sys::host_identity(*ours);
  const auto b = sys::host_identity(database_host_path_below_home(*home));
  return a && b && *a == *b;
}

std::optional<std::string> admin_start_as_user(const std::vector<std::string>& args) {
  const auto& steps = admin_period().steps;
  if (steps.start_as_user) return steps.start_as_user(args);
  auto program = sys::own_program_file();
  if (!program) return std::string(i18n::tr("Orvanel couldn't find its own program file."));
  // A copy on this run's database can only open it once this run ended: it
  // waits for that, and that it runs as the user is all that can be known.
  // Any other copy doesn't wait, and this run waits until it says it is up.
  const bool shared = admin_user_shares_database();
  // The tabs just saved go with the copy when it opens a database of its own.
  if (!shared)
    if (auto saved = store::store_load_last_session(store::ui_store()); saved && *saved)
      leave_session_for_user(**saved, sys::now_ms());
  std::vector<std::string> own_args = args;
  if (!shared && own_args.size() >= 2 && own_args[0] == "--wait-for") own_args.erase(own_args.begin(), own_args.begin() + 2);
  auto started = sys::start_as_invoking_user(*program, own_args,
                                             shared ? sys::StartCheck::ProgramRuns : sys::StartCheck::Ready);
  if (!started) {
    if (!shared) withdraw_session_for_user();
    return started.error().message();
  }
  return std::nullopt;
}

sys::AdminStart admin_start_as_admin(const std::vector<std::string>& args) {
  const auto& steps = admin_period().steps;
  if (steps.start_as_admin) return steps.start_as_admin(args);
  auto program = sys::own_program_file();
  if (!program) return {sys::AdminStartKind::Failed, std::string(i18n::tr("Orvanel couldn't find its own program file."))};
  return sys::run_as_admin(*program, args, std::nullopt);
}

// "Orvanel is still copying": the restart waits for the file jobs.
void refuse_admin_restart(WindowState& w) {
  const std::string detail(i18n::tr("Wait until nothing is being copied, moved or deleted, then try again."));
  if (!refuse_while_busy(w, detail))
    show_notice(w, NoticeKind::Warning, std::string(i18n::tr("Orvanel is still copying")), detail);
}

void stop_admin_timer() {
  if (QTimer* t = kept_timer(TimerSlot::Admin)) t->stop();
}

ActionRow admin_period_row(const char* label, uint32_t minutes) {
  ActionRow r;
  r.row.label = q(i18n::tr(label));
  r.action = [minutes](WindowState& window) { restart_as_admin(window, minutes); };
  return r;
}

}  // namespace

std::string admin_banner_text(std::optional<int64_t> remaining_ms) {
  if (!remaining_ms)
    return std::string(i18n::tr("Orvanel is running as administrator: what it does, it does with full rights."));
  const int64_t seconds = std::max<int64_t>(0, *remaining_ms / 1000);
  const int64_t minutes = (seconds + 59) / 60;
  const std::string span = minutes >= 2
                               ? i18n::fill_placeholders(i18n::tr("{0} minutes"), {std::to_string(minutes)})
                               : std::string(i18n::tr("less than a minute"));
  return i18n::fill_placeholders(
      i18n::tr("Orvanel is running as administrator for {0} more: what it does, it does with full rights."), {span});
}

void set_admin_restart_steps(AdminRestartSteps steps) { admin_period().steps = std::move(steps); }
void set_admin_clock(std::function<int64_t()> monotonic_ms) { admin_period().clock = std::move(monotonic_ms); }

void start_admin_timer(std::optional<uint32_t> minutes) {
  if (!shell::is_elevated()) return;
  AdminPeriod& p = admin_period();
  p.running = true;
  p.deadline.reset();
  if (minutes && *minutes > 0) {
    const int64_t span = int64_t(*minutes) * 60'000;
    const int64_t now = admin_now_ms();
    if (now <= std::numeric_limits<int64_t>::max() - span) p.deadline = now + span;
  }
  keep_timer(TimerSlot::Admin, repeating_timer(5000, [] { admin_tick(); }));
  admin_tick();
}

bool admin_period_running() { return admin_period().running; }

void reset_admin_period() {
  AdminPeriod& p = admin_period();
  p.running = false;
  p.deadline.reset();
  keep_timer(TimerSlot::Admin, nullptr);
  for (const WindowRef& w : all_windows())
    if (w->face) w->face->set_admin_banner_shown(false);
}

void admin_tick() {
  if (!admin_period().running) return;
  const std::optional<int64_t> remaining = admin_remaining_ms();
  // At the deadline: back to the user's rights, or, while a file job runs,
  // the banner stays and the next tick tries again.
  if (remaining && *remaining == 0 && restart_as_user(nullptr)) return;
  for (const WindowRef& w : all_windows())
    if (w->face) show_admin_banner(*w, remaining);
}

void show_admin_banner(WindowState& w, std::optional<int64_t> remaining_ms) {
  w.face->set_admin_banner_text(q(admin_banner_text(remaining_ms)));
  w.face->set_admin_banner_shown(true);
}

bool restart_as_user(WindowState* asked_by) {
  if (admin_busy()) {
    if (asked_by) refuse_admin_restart(*asked_by);
    return false;
  }
  stop_admin_timer();
  admin_save_sessions(asked_by);
  if (auto failed = admin_start_as_user(admin_restart_args({}))) {
    // The process stays elevated, without a timer: every banner says so, without a time.
    admin_period().deadline.reset();
    const std::vector<WindowRef> windows = all_windows();
    for (const WindowRef& window : windows)
      if (window->face) show_admin_banner(*window, std::nullopt);
    WindowState* shown = asked_by;
    if (!shown && !windows.empty()) shown = windows.front().get();
    if (shown)
      show_notice(*shown, NoticeKind::Error, std::string(i18n::tr("Couldn't start Orvanel again as yourself")),
                  *failed);
    return false;
  }
  admin_period().running = false;
  admin_close_all();
  return true;
}

void restart_as_admin(WindowState& w, uint32_t minutes) {
  if (admin_busy()) {
    refuse_admin_restart(w);
    return;
  }
  admin_save_sessions(&w);
  const sys::AdminStart started = admin_start_as_admin(admin_restart_args({"--admin-for", std::to_string(minutes)}));
  switch (started.kind) {
    case sys::AdminStartKind::Started:
      admin_close_all();
      break;
    case sys::AdminStartKind::Cancelled:
      break;
    case sys::AdminStartKind::Failed:
      show_notice(w, NoticeKind::Error, std::string(i18n::tr("Couldn't start Orvanel as administrator")),
                  started.error);
      break;
  }
}

void show_admin_duration_menu(WindowState& w, double x, double y) {
  std::vector<ActionRow> rows;
  rows.push_back(admin_period_row(ORV_N("For 5 minutes"), 5));
  rows.push_back(admin_period_row(ORV_N("For 15 minutes"), 15));
  rows.push_back(admin_period_row(ORV_N("For an hour"), 60));
  rows.push_back(admin_period_row(ORV_N("Until I close it"), 0));
  show_action_menu(w, std::move(rows), x, y);
}

void wire_admin(WindowState& w) {
  static bool scene = false;
  if (!scene) {
    scene = true;
    // A copy started by an elevated run going back to the user's rights tells it it is up.
    sys::report_started_to_starter();
    // The banner as a period of 15 minutes shows it (the picture only: no rights change).
    add_demo_scene("admin", [](WindowState& window) { show_admin_banner(window, int64_t(15) * 60'000); });
  }
  add_command(
      w, cmd::kAdmin,
      [](WindowState& window, const CommandCall& call) {
        if (!shell::is_elevated()) show_admin_duration_menu(window, call.x, call.y);
      },
      // Already elevated: there is nothing to ask for.
      [](WindowState&, CommandState& s) { s.enabled = s.enabled && !shell::is_elevated(); });
  on(w, w.face, &ui::MainWindow::restart_as_user, [](WindowState& window) { restart_as_user(&window); });
  // A window opened during the period shows the banner from the start.
  if (admin_period().running) show_admin_banner(w, admin_remaining_ms());
}

}  // namespace orv::app
