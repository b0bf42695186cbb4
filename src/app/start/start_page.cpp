/*
 * Offers the choice between the one-folder and the two-folder setup and carries out the answer.
 * The page opens from the command or from the check at start, with the choice that matches the
 * present toolbar and displays already marked. Its accept callback brings the answer back, which
 * rewrites the stored main toolbar and then the number of displays. The setting start.asked, kept
 * in the store, stops the page from opening by itself again.
 */
#include "app/start/start_page.h"

#include <algorithm>

#include "app/base/command_ids.h"
#include "app/base/customization.h"
#include "app/base/settings.h"
#include "app/window/commands.h"
#include "app/window/display_rows.h"
#include "app/window/popup_menu.h"
#include "app/window/snapshot.h"
#include "app/window/window_notices.h"
#include "app/window/wiring.h"
#include "i18n/translate.h"
#include "sys/environment.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"

namespace orv::app {
namespace {

std::optional<records::Toolbar> main_toolbar_of(const records::Config& config) {
  for (const records::Toolbar& t : config.toolbars)
    if (t.id == "main") return t;
  return std::nullopt;
}

}  // namespace

int current_start_choice(const std::optional<records::Toolbar>& main, size_t displays) {
  if (!main) return 0;
  // Only the keys are compared, and both conditions must hold: the simple toolbar over two
  // displays gives 0, not 1.
  const auto keys = toolbar_keys(*main);
  if (displays == 1 && keys == toolbar_keys(simple_main_toolbar())) return 1;
  if (displays == 2 && keys == toolbar_keys(default_main_toolbar())) return 2;
  return 0;
}

void maybe_show_start_page(WindowState& w, bool had_last_session) {
  if (sys::env_is_set("ORVANEL_SKIP_START") || w.snapshot) return;
  if (get_setting_bool("start.asked").value_or(false)) return;
  if (had_last_session) {
    note_incidental("start.asked", set_setting_bool("start.asked", true));
    return;
  }
  open_start_page(w);
}

void open_start_page(WindowState& w) {
  if (w.face && w.face->popup_menu_open()) close_nav_popup(w, false);
  ui::StartState* s = w.globals->start_state();
  s->set_choice(current_start_choice(main_toolbar_of(customize_config()), w.displays.size()));
  s->set_open(true);
}

void apply_start_choice(WindowState& w, int choice) {
  // Recorded before the choice is looked at, so closing the page with 0 counts as an answer too.
  note_incidental("start.asked", set_setting_bool("start.asked", true));
  w.globals->start_state()->set_open(false);
  if (choice == 1 || choice == 2) {
    const records::Toolbar chosen = choice == 1 ? simple_main_toolbar() : default_main_toolbar();
    records::Config config = stored_customization();
    auto main = std::find_if(config.toolbars.begin(), config.toolbars.end(),
                             [](const records::Toolbar& t) { return t.id == "main"; });
    // An existing main toolbar keeps its place and its other fields; only its items are replaced.
    if (main != config.toolbars.end())
      main->items = chosen.items;
    else
      config.toolbars.insert(config.toolbars.begin(), chosen);
    // The toolbars change only once the store has them.
    if (const SettingStatus stored = set_setting_config("customize", config); !stored) {
      show_notice(w, NoticeKind::Error, std::string(i18n::tr("Couldn't keep the new toolbar")), stored.error().text());
    } else {
      (void)save_customization(std::move(config));
      const size_t wanted = choice == 1 ? 1 : 2;
      // Choice 1 with two displays showing gives 2 != 1 and runs the command; with one showing,
      // nothing runs. A failed store leaves the displays alone too.
      if (w.displays.size() != wanted) run_command(w, cmd::kDual);
    }
  }
  // Reached for every answer, also 0 and after a failed store.
  ++display_active_tab(w, w.active_display)->status.focus_revision;
  refresh_display(w, w.active_display);
}

void wire_start_page(WindowState& w) {
  add_command(w, cmd::kWelcome, [](WindowState& win, const CommandCall&) { open_start_page(win); });
  on(w, w.globals->start_state(), &ui::StartState::accept,
     [](WindowState& win, int choice) { apply_start_choice(win, choice); });
  add_demo_scene("start-page", open_start_page);
}

}  // namespace orv::app
