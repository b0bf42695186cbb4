#include "app/display/display_commands.h"

#include <algorithm>

#include "app/base/command_ids.h"
#include "app/display/folder_read.h"
#include "app/display/folder_sizes.h"
#include "app/display/navigation.h"
#include "app/display/pictures.h"
#include "app/display/quick_filter.h"
#include "app/tab/selection.h"
#include "app/window/commands.h"
#include "app/window/display_rows.h"
#include "app/window/title.h"
#include "app/window/window.h"
#include "app/window/wiring.h"
#include "ui/surfaces_gen.h"

namespace orv::app {
namespace {

TabRef active_tab(WindowState& w) { return display_active_tab(w, w.active_display); }

void select_all(WindowState& w, bool invert) {
  TabRef tab = active_tab(w);
  if (invert)
    tab_invert_selection(*tab);
  else
    tab_select_all(*tab);
  refresh_display(w, w.active_display);
}

// Reads the tab's folder again, keeping the selected names selected.
void read_again(WindowState& w, const TabRef& tab) {
  std::vector<std::string> names;
  for (size_t i = 0; i < tab->entries.size() && i < tab->selection.selected.size(); ++i)
    if (tab->selection.selected[i]) names.push_back(tab->entries[i].name());
  start_folder_read(w, tab, std::move(names), false);
}

void checked(CommandState& s, bool on) {
  s.checkable = true;
  s.checked = on;
}

}  // namespace

void toggle_second_pane(WindowState& w) {
  if (w.displays.size() > 1) {
    for (const TabRef& tab : w.displays[1].tabs) stop_tab_watch(*tab);
    w.hidden_second_display = std::move(w.displays[1]);
    w.displays.resize(1);
    w.active_display = 0;
  } else {
    if (w.hidden_second_display) {
      w.displays.push_back(std::move(*w.hidden_second_display));
      w.hidden_second_display.reset();
    } else {
      Display disp;
      disp.tabs.push_back(create_tab(display_active_tab(w, w.active_display)->location));
      w.displays.push_back(std::move(disp));
    }
    start_folder_read(w, display_active_tab(w, 1), {}, true);
  }
  w.face->set_dual(w.displays.size() > 1);
  refresh_displays(w);
  update_title(w);
  tell(w, w.listeners.active_shown);
  save_session(w);
}


void wire_display_commands(WindowState& w) {
  add_command(
      w, cmd::kDual, [](WindowState& window, const CommandCall&) { toggle_second_pane(window); },
      [](WindowState& window, CommandState& s) { checked(s, window.displays.size() > 1); });
  add_command(w, cmd::kWindowNew, [](WindowState& window, const CommandCall&) { open_window_on_current_folder(window); });
  add_command(w, cmd::kRefresh, [](WindowState& window, const CommandCall& c) {
    TabRef tab = display_active_tab(window, c.display);
    forget_folder_overlays(tab->location.text());
    start_folder_read(window, tab, {}, false);
  });
  add_command(w, cmd::kUp, [](WindowState& window, const CommandCall& c) { go_up(window, c.display); });
  // Back, Forward and Close tab are dimmed where they would do nothing.
  add_command(
      w, cmd::kBack, [](WindowState& window, const CommandCall& c) { step_history(window, c.display, false, 1); },
      [](WindowState& window, CommandState& s) { s.enabled = s.enabled && !active_tab(window)->history.back.empty(); });
  add_command(
      w, cmd::kForward, [](WindowState& window, const CommandCall& c) { step_history(window, c.display, true, 1); },
      [](WindowState& window, CommandState& s) {
        s.enabled = s.enabled && !active_tab(window)->history.forward.empty();
      });
  add_command(w, cmd::kTabNew, [](WindowState& window, const CommandCall& c) {
    open_tab_at(window, c.display, display_active_tab(window, c.display)->location.text(), true);
  });
  add_command(
      w, cmd::kTabClose,
      [](WindowState& window, const CommandCall& c) {
        close_tab(window, c.display, window.displays[c.display].active);
      },
      [](WindowState& window, CommandState& s) {
        const Display& disp = window.displays[std::min(window.active_display, window.displays.size() - 1)];
        s.enabled = s.enabled && disp.tabs.size() > 1 && !disp.tabs[disp.active]->locked;
      });
  add_command(w, cmd::kCollections, [](WindowState& window, const CommandCall& c) {
    open_location(window, c.display, core::Location::collections().text(), HistoryMode::New);
  });
  add_command(
      w, cmd::kFilter,
      [](WindowState& window, const CommandCall& c) {
        if (display_active_tab(window, c.display)->quick_filter.shown)
          clear_filter(window, c.display);
        else
          show_filter_bar(window, c.display);
      },
      [](WindowState& window, CommandState& s) { checked(s, active_tab(window)->quick_filter.shown); });
  add_command(w, cmd::kSelectAll, [](WindowState& window, const CommandCall&) { select_all(window, false); });
  add_command(w, cmd::kSelectInvert, [](WindowState& window, const CommandCall&) { select_all(window, true); });
  add_command(
      w, cmd::kShowEverything,
      [](WindowState& window, const CommandCall&) {
        TabRef tab = active_tab(window);
        tab->show_all = !tab->show_all;
        read_again(window, tab);
      },
      [](WindowState& window, CommandState& s) { checked(s, active_tab(window)->show_all); });
  on(w, w.face, &ui::MainWindow::toggle_second_pane, [](WindowState& window) { run_command(window, cmd::kDual); });
  w.face->set_dual(w.displays.size() > 1);

  w.listeners.opened.push_back([](WindowState& window) {
    for (Display& disp : window.displays) start_folder_read(window, disp.tabs[disp.active], {}, true);
  });
  w.listeners.closing.push_back([](WindowState& window) {
    stop_folder_watches(window);
    stop_folder_sizes(window);
    drop_window_image_requests(window.window_key);
  });
  w.listeners.job_submitted.push_back([](WindowState& window, const SubmittedJob&) { stop_folder_sizes(window); });
}

}  // namespace orv::app
