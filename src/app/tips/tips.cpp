/*
 * Picks a tip and shows it as a notice, either on command or once per local day at program start,
 * and builds a small program menu. The start path checks the environment, the preference and the
 * stored day, then shows the tip at once or puts the window on a waiting list shared by all
 * windows. The handler that wire_tips attaches to the notice bar takes the window off that list
 * and shows the tip when the bar is free. The last tip's id and the last day are kept in settings,
 * so both carry over between runs.
 */
#include "app/tips/tips.h"

#include <QPointer>
#include <fmt/format.h>

#include "app/base/command_ids.h"
#include "app/base/notices.h"
#include "app/base/prefs.h"
#include "app/base/qt_text.h"
#include "app/base/settings.h"
#include "app/base/test_hooks.h"
#include "app/window/command_menus.h"
#include "app/window/commands.h"
#include "app/window/window_notices.h"
#include "app/window/wiring.h"
#include "i18n/translate.h"
#include "store/store.h"
#include "sys/clock.h"
#include "sys/environment.h"
#include "sys/systime.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"

namespace orv::app {
namespace {

// Holds the replacement clock; while it is empty, tip_now_ms reads the system clock. Returned by
// reference so that set_tip_clock can assign to it.
std::function<int64_t()>& tip_clock() {
  static std::function<int64_t()> clock;
  return clock;
}

TipPicker& tip_picker() {
  static TipPicker picker;
  return picker;
}

int64_t tip_now_ms() { return tip_clock() ? tip_clock()() : sys::now_ms(); }

// Windows whose start tip waits for the start's notices to be read.
std::vector<QPointer<QObject>>& waiting_tips() {
  static std::vector<QPointer<QObject>> faces;
  return faces;
}

bool tip_waits(const WindowState& w) {
  for (const QPointer<QObject>& face : waiting_tips())
    if (face == w.face) return true;
  return false;
}

// Also drops entries whose window is gone, since a QPointer turns null when its object is
// destroyed.
void stop_tip_wait(const WindowState& w) {
  std::erase_if(waiting_tips(), [&](const QPointer<QObject>& face) { return !face || face == w.face; });
}

// Takes the label untranslated and translates it here, each time the menu is built.
ActionRow program_menu_row(const char* label, bool disabled, std::function<void(WindowState&)> action) {
  ActionRow r;
  r.row.label = q(i18n::tr(label));
  r.row.disabled = disabled;
  r.action = std::move(action);
  return r;
}

}  // namespace

std::string shown_tip_text(const store::Tip& tip) {
  // The stored texts of these tips speak of the other desktop's programs;
  // here they say what this desktop has. Their ids and stored texts stay.
  switch (tip.id) {
    case 28:
      return std::string(i18n::tr("Folders and files can open in Orvanel instead of the desktop's file manager: "
                                  "Preferences, then Startup."));
    case 33:
      return std::string(i18n::tr("The menu button (three lines) at the end of the toolbar has New: a folder, a "
                                  "text document or a file from your Templates folder, named for you to type over."));
    case 42:
      return std::string(i18n::tr("Tools > Terminal here opens a terminal in the selected folder, or the one "
                                  "shown; Terminal here as administrator opens it with full rights."));
    case 56:
      return std::string(i18n::tr("Put a file in your Templates folder, and File > New makes new ones like it in "
                                  "the folder shown."));
    case 60:
      return std::string(i18n::tr("Icons show a link's arrow from the desktop's icon theme. F5 asks for it again; "
                                  "Preferences > Navigation > Items turns it off."));
    case 64:
      return std::string(i18n::tr("With a locate database (plocate) on this machine, Find asks it by name and answers "
                                  "in a moment, even for a whole disk. Preferences › Find turns it off."));
    case 65:
      return std::string(i18n::tr("Preferences › Find offers this machine's file-name index when it's there but "
                                  "not in use: Find then looks through whole disks by name in a moment."));
    default:
      return i18n::translate("tip", tip.text);
  }
}

void set_tip_clock(std::function<int64_t()> now_ms) { tip_clock() = std::move(now_ms); }
void set_tip_picker(TipPicker picker) { tip_picker() = std::move(picker); }

// The local calendar day, zero-padded, so month 3 and day 7 end in "-03-07". maybe_show_tip only
// tests it for equality, so a clock set back to another day counts as a new day too.
std::string tip_day_text(int64_t ms) {
  const sys::LocalDateTime t = sys::local_from_utc(ms);
  return fmt::format("{:04}-{:02}-{:02}", int(t.year), int(t.month), int(t.day));
}

// Checks neither the preference nor the day, so the command can show tip after tip.
void show_tip(WindowState& w) {
  if (!w.face) return;
  const std::optional<int64_t> last = get_setting_i64("tips.last_id");
  auto tip = tip_picker() ? tip_picker()(last) : store::store_random_tip(store::ui_store(), last);
  // Two levels: the outer is empty when the pick gave no result, the inner when it gave no tip.
  // Either way nothing is shown and the stored id stays.
  if (!tip || !*tip) return;
  note_incidental("tips.last_id", set_setting_i64("tips.last_id", (*tip)->id));
  show_notice(w, NoticeKind::Info, std::string(i18n::tr("Tip of the day")),
              shown_tip_text(**tip), std::string(i18n::tr("Don't show tips")));
  // It stays until closed or replaced, and the action button knows it as the tip.
  if (w.notice.timer) w.notice.timer->stop();
  w.face->set_notice_is_tip(true);
}

void maybe_show_tip(WindowState& w, bool first_start) {
  if (sys::env_is_set("ORVANEL_SKIP_TIPS")) return;
  if (!pref(kTipsShow)) return;
  const std::string today = tip_day_text(tip_now_ms());
  if (get_setting_text("tips.last_day") == today) return;
  // Stored before the tip is shown, so the day is used up even on a first start, which shows none,
  // or when the window closes while its tip still waits.
  note_incidental("tips.last_day", set_setting_text("tips.last_day", today));
  if (first_start) return;
  // The start's own notices come first, each read in turn; the tip after them.
  if ((w.face && w.face->notice_open()) || !start_notices().empty()) {
    // One entry per window, so repeated calls can't queue a second tip.
    if (!tip_waits(w)) waiting_tips().emplace_back(w.face);
    return;
  }
  show_tip(w);
}

void show_program_menu(WindowState& w, double x, double y) {
  std::vector<ActionRow> rows;
  // The click position is captured so the New menu opens where this one did.
  rows.push_back(program_menu_row(ORV_N("New"), !has_command(w, cmd::kNewMenu),
                                  [x, y](WindowState& window) { run_command(window, cmd::kNewMenu, x, y); }));
  ActionRow separator;
  separator.row.separator = true;
  rows.push_back(std::move(separator));
  rows.push_back(program_menu_row(ORV_N("Preferences"), !command_available(cmd::kPrefs) || !has_command(w, cmd::kPrefs),
                                  [](WindowState& window) { run_command(window, cmd::kPrefs); }));
  rows.push_back(program_menu_row(ORV_N("About Orvanel"), !command_available(cmd::kAbout) || !has_command(w, cmd::kAbout),
                                  [](WindowState& window) { run_command(window, cmd::kAbout); }));
  show_action_menu(w, std::move(rows), x, y);
}

void wire_tips(WindowState& w) {
  add_command(w, cmd::kTip, [](WindowState& window, const CommandCall&) { show_tip(window); });
  add_command(w, cmd::kAppMenu, [](WindowState& window, const CommandCall& call) {
    show_program_menu(window, call.x, call.y);
  });
  // A waiting start tip shows once the bar has closed and no start notice is left.
  on(w, w.face, &ui::MainWindow::notice_openChanged, [](WindowState& window) {
    // The signal comes on opening as well as closing, so an open bar means keep waiting.
    if (!tip_waits(window) || window.face->notice_open() || !start_notices().empty()) return;
    // Taken off the list first: were the entry left, closing the tip would run this handler again
    // and bring up another.
    stop_tip_wait(window);
    show_tip(window);
  });
}

}  // namespace orv::app
