/*
 * Puts the window's tree, layout and theme changes behind commands, so the face's signals and
 * every other caller of a command id reach the same handlers. A toggle changes the flag in
 * WindowState first, copies it to the face and then saves the session; the theme is stored as a
 * preference instead and goes to every window with a face.
 */
#include "app/window/window_commands.h"

#include "app/base/command_ids.h"
#include "app/base/prefs.h"
#include "app/base/settings.h"
#include "app/window/commands.h"
#include "app/window/title.h"
#include "app/window/window.h"
#include "app/window/window_list.h"
#include "app/window/window_notices.h"
#include "app/window/wiring.h"
#include "i18n/translate.h"
#include "ui/color_scheme.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"

namespace orv::app {
namespace {

// Light when dark now, else dark; every window follows and the mode is stored.
void switch_theme(WindowState& w) {
  // A dark window gives mode 1 and a light one mode 2; mode 0 never comes from here.
  const int mode = w.globals->theme()->dark() ? 1 : 2;
  const SettingStatus saved = save_theme_mode(uint64_t(mode));
  reload_preferences();
  for (const WindowRef& other : all_windows())
    if (other->face) set_window_theme_mode(*other, mode);
  // The windows have switched by now and stay so when storing fails; only the window that asked
  // shows the error.
  if (!saved)
    show_notice(w, NoticeKind::Error, std::string(i18n::tr("Couldn't keep the light or dark choice")),
                saved.error().text());
}

}  // namespace

// Uses the face untested, so the caller checks for one first.
void set_window_theme_mode(WindowState& w, int mode) {
  const bool dark = ui::dark_for_theme_mode(mode);
  w.face->set_theme_mode(mode);
  w.face->set_dark(dark);
  w.globals->theme()->set_dark(dark);
  apply_backdrop(w, dark, false);
}

void toggle_tree(WindowState& w) {
  w.tree_shown = !w.tree_shown;
  w.face->set_tree_shown(w.tree_shown);
  // Told only on showing, after the flag and the face are set, so listeners find the tree already
  // shown.
  if (w.tree_shown) tell(w, w.listeners.tree_shown);
  save_session(w);
}

void toggle_vertical(WindowState& w) {
  w.vertical = !w.vertical;
  w.face->set_vertical(w.vertical);
  save_session(w);
}

void wire_window_commands(WindowState& w) {
  add_command(
      w, cmd::kTree, [](WindowState& window, const CommandCall&) { toggle_tree(window); },
      [](WindowState& window, CommandState& s) {
        s.checkable = true;
        s.checked = window.tree_shown;
      });
  add_command(
      w, cmd::kLayoutFlip, [](WindowState& window, const CommandCall&) { toggle_vertical(window); },
      [](WindowState& window, CommandState& s) {
        s.icon = window.vertical ? 26 : 25;
        s.tooltip = std::string(window.vertical ? i18n::tr("Stacked; put the displays side by side (Ctrl+F6)")
                                                : i18n::tr("Side by side; stack the displays (Ctrl+F6)"));
        // Can only narrow what was decided before: a command already disabled stays so, and one
        // display disables it.
        s.enabled = s.enabled && window.displays.size() > 1;
      });
  add_command(w, cmd::kTheme, [](WindowState& window, const CommandCall&) { switch_theme(window); });
  on(w, w.face, &ui::MainWindow::toggle_tree, [](WindowState& window) { run_command(window, cmd::kTree); });
  on(w, w.face, &ui::MainWindow::toggle_vertical, [](WindowState& window) { run_command(window, cmd::kLayoutFlip); });
}

}  // namespace orv::app
