#include "app/navigation/tab_switcher.h"

#include <QTimer>
#include <algorithm>

#include "app/base/command_ids.h"
#include "app/base/qt_text.h"
#include "app/base/test_hooks.h"
#include "app/display/navigation.h"
#include "app/tab/location_text.h"
#include "app/window/commands.h"
#include "app/window/display_rows.h"
#include "app/window/snapshot.h"
#include "app/window/wiring.h"
#include "i18n/translate.h"
#include "shell/places.h"
#include "sys/host_names.h"
#include "ui/record_model.h"
#include "ui/records_gen.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"

namespace orv::app {
namespace {

constexpr int kDeactivationGraceMs = 250;

// The tab of each row of the window's open tab switcher.
struct SwitcherTabs {
  std::vector<uint64_t> tabs;
};

std::function<bool()>& ctrl_probe() {
  static std::function<bool()> probe;
  return probe;
}

bool ctrl_held() { return ctrl_probe() ? ctrl_probe()() : shell::is_ctrl_down(); }

std::optional<TabPlace> place_of(const WindowState& w, uint64_t id) { return find_tab(w, id); }

void show_rows(WindowState& w, const std::vector<SwitcherEntry>& order) {
  std::vector<ui::SwitcherRow> rows;
  rows.reserve(order.size());
  for (const SwitcherEntry& e : order) {
    const Tab& tab = *w.displays[e.display].tabs[e.tab];
    ui::SwitcherRow r;
    r.title = q(path_title(tab.location, w.places));
    r.path = q(sys::display_name(tab.location.text()));
    r.display_label = q(display_label(w, e.display));
    r.locked = tab.locked;
    rows.push_back(std::move(r));
  }
  put_switcher_rows(*w.globals->main_state(), std::move(rows));
}

}  // namespace

void put_switcher_rows(ui::MainState& m, std::vector<ui::SwitcherRow> rows) {
  auto* model = dynamic_cast<ui::RecordListModel<ui::SwitcherRow>*>(m.switcher_rows());
  if (!model) {
    model = new ui::RecordListModel<ui::SwitcherRow>(&m);
    m.set_switcher_rows(model);
  }
  // Row by row in place: the switcher keeps the rows it made at its last
  // opening and changes only their texts.
  model->update_rows(std::move(rows), [](const ui::SwitcherRow&, const ui::SwitcherRow&) { return true; });
}

std::vector<SwitcherEntry> switcher_order(const WindowState& w) {
  std::vector<SwitcherEntry> all;
  for (size_t d = 0; d < w.displays.size(); ++d)
    for (size_t t = 0; t < w.displays[d].tabs.size(); ++t) all.push_back({d, t, w.displays[d].tabs[t]->id});
  auto rank = [&](uint64_t id) {
    auto it = std::find(w.recent_tab_ids.begin(), w.recent_tab_ids.end(), id);
    return size_t(it - w.recent_tab_ids.begin());  // never used: after every used one
  };
  std::stable_sort(all.begin(), all.end(),
                   [&](const SwitcherEntry& a, const SwitcherEntry& b) { return rank(a.id) < rank(b.id); });
  return all;
}

void activate_tab(WindowState& w, size_t display, size_t tab) {
  if (display >= w.displays.size() || tab >= w.displays[display].tabs.size()) return;
  Display& disp = w.displays[display];
  if (disp.active != tab) {
    switch_tab(w, display, tab);
    return;
  }
  activate_display(w, display);
  ++disp.tabs[disp.active]->status.focus_revision;
  refresh_displays(w);
}

// Opens the switcher; with `held`, only while Ctrl stays held (else it
// switches at once), as the keys open it.
void open_switcher(WindowState& w, bool reverse, bool held) {
  ui::MainState* m = w.globals->main_state();
  if (m->switcher_open() || w.displays.empty()) return;
  note_active_tab_mru(w);
  const std::vector<SwitcherEntry> order = switcher_order(w);
  if (order.size() < 2) return;
  const size_t start = reverse ? order.size() - 1 : 1;
  if (held && !ctrl_held()) {
    activate_tab(w, order[start].display, order[start].tab);
    return;
  }
  std::vector<uint64_t>& tabs = w.state_slots.get<SwitcherTabs>().tabs;
  tabs.clear();
  for (const SwitcherEntry& e : order) tabs.push_back(e.id);
  show_rows(w, order);
  m->set_switcher_selected(int(start));
  m->set_switcher_open(true);
  if (!held) return;
  // A release of Ctrl that came before the switcher had the keyboard: end as chosen.
  QTimer::singleShot(0, m, [weak = w.weak_from_this()] {
    WindowRef win = open_window_of(weak);
    if (win && win->globals->main_state()->switcher_open() && !ctrl_held()) close_tab_switcher(*win, true);
  });
}

// The picture of --demo tab-switcher: tabs in both displays, one locked.
void demo_switcher(WindowState& w) {
  if (w.displays.size() < 2) run_command(w, cmd::kDual);
  const core::Location& at = display_active_tab(w, 0)->location;
  const std::string here = at.text();
  const std::string up = parent_location(at).value_or(here);
  open_tab_at(w, 0, up, true);
  if (w.displays.size() > 1) {
    open_tab_at(w, 1, here, true)->locked = true;
    open_tab_at(w, 1, up, true);
  }
  activate_tab(w, 0, 0);
  open_switcher(w, false, false);
}

void open_tab_switcher(WindowState& w, bool reverse) { open_switcher(w, reverse, true); }

void close_tab_switcher(WindowState& w, bool accepted) {
  ui::MainState* m = w.globals->main_state();
  if (!m->switcher_open()) return;
  m->set_switcher_open(false);
  const int row = m->switcher_selected();
  const std::vector<uint64_t> tabs = std::exchange(w.state_slots.get<SwitcherTabs>().tabs, {});
  if (accepted && row >= 0 && size_t(row) < tabs.size())
    if (auto place = place_of(w, tabs[size_t(row)])) {
      activate_tab(w, place->display, place->index);
      return;
    }
  ++display_active_tab(w, w.active_display)->status.focus_revision;
  refresh_display(w, w.active_display);
}

void set_ctrl_held_probe(std::function<bool()> probe) { ctrl_probe() = std::move(probe); }

void wire_tab_switcher(WindowState& w) {
  add_command(w, cmd::kTabSwitcher, [](WindowState& win, const CommandCall&) { open_tab_switcher(win, false); });
  add_command(w, cmd::kTabSwitcherBack, [](WindowState& win, const CommandCall&) { open_tab_switcher(win, true); });
  on(w, w.globals->main_state(), &ui::MainState::switcher_closed, close_tab_switcher);
  add_demo_scene("tab-switcher", demo_switcher);
  // Without the window's activation the release of Ctrl never comes: it ends
  // without switching. A window brought to the front (a pipe request) loses
  // it for a moment only, so the loss is looked at again a little later.
  if (w.view)
    QObject::connect(w.view.get(), &QWindow::activeChanged, w.view.get(), [weak = w.weak_from_this()] {
      WindowRef win = open_window_of(weak);
      if (!win || !win->view || win->view->isActive()) return;
      QTimer::singleShot(kDeactivationGraceMs, win->view.get(), [weak] {
        WindowRef again = open_window_of(weak);
        if (again && again->view && !again->view->isActive()) close_tab_switcher(*again, false);
      });
    });
}

}  // namespace orv::app
