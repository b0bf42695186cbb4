// The preview pane and the picture window of a main window: what they need
// of the window (the focused item, the listed facts of server items, the
// tab's pictures, the settings they keep, the download of a server file).
#include "app/base/command_ids.h"
#include "app/tab/selection_lists.h"
#include "app/viewer/viewer_wiring.h"

#include "app/base/job_engine.h"
#include "app/viewer/picture_window.h"
#include "app/base/settings.h"
#include "app/display/navigation.h"
#include "app/tab/list_builders.h"
#include "app/tab/rows.h"
#include "app/window/snapshot.h"
#include "app/tab/status.h"
#include "app/viewer/viewer.h"
#include "app/viewer/viewer_details.h"
#include "app/viewer/viewer_files.h"
#include "app/window/window.h"
#include "app/window/window_list.h"
#include "app/window/window_jobs.h"
#include "app/window/commands.h"
#include "app/window/wiring.h"
#include "core/path.h"
#include "core/location.h"
#include "core/properties.h"
#include "ui/shared_globals.h"
#include "vfs/places.h"

namespace orv::app {
namespace {

// The active tab, while the window is open.
TabRef active_tab(const WindowWeak& weak) {
  // Null once the window has closed, so each hook built on this has to test the tab before using
  // it.
  WindowRef w = open_window_of(weak);
  if (!w) return nullptr;
  return display_active_tab(*w, w->active_display);
}

// Returns the error's message, or an empty string when the fetch succeeded. It takes nothing from
// the window, so it serves as a hook without a weak reference.
std::string fetch_server_file(const std::string& server_path, const std::string& local_path) {
  if (auto fetched = vfs::fetch_file(vfs::location_of(server_path), local_path, true); !fetched)
    return fetched.error().message();
  return {};
}

// The end of a details job reaches the Details page of the window that saved.
void observe_details_jobs(const jobs::JobEvent& event) {
  const auto* finished = std::get_if<jobs::event::Finished>(&event);
  if (!finished) return;
  const std::optional<uint64_t> key = job_window_key(finished->id);
  if (!key) return;
  if (WindowRef w = window_by_key(*key); w && w->viewer && w->viewer->details())
    w->viewer->details()->job_finished(finished->id, !finished->failed);
}

// Builds the controller and the hooks through which it reaches the window. The hooks hold the
// window weakly: they may be called after it closed, and then report no items or a job not taken.
std::unique_ptr<DetailsController> make_details(WindowState& w) {
  const WindowWeak weak = w.weak_from_this();
  // The observer finds the window by itself, so one registration serves all windows; one for each
  // window would report the same end of a job several times.
  static bool observing = false;
  if (!observing) {
    observing = true;
    add_job_event_observer(observe_details_jobs);
  }
  DetailsHooks hooks;
  hooks.chosen = [weak] {
    std::vector<core::Location> items;
    TabRef tab = active_tab(weak);
    if (!tab) return items;
    // The selection flags may be fewer than the entries, so both lengths bound the loop: with 5
    // entries and 3 flags only the first 3 are looked at.
    for (size_t i = 0; i < tab->entries.size() && i < tab->selection.selected.size(); ++i)
      if (tab->selection.selected[i]) items.push_back(tab->entries[i].location);
    // Without a selection the focused item stands in, provided its index still lies within the
    // list.
    if (items.empty() && tab->selection.focus && *tab->selection.focus < tab->entries.size())
      items.push_back(tab->entries[*tab->selection.focus].location);
    return items;
  };
  hooks.submit = [weak](jobs::JobSpec spec, JobStarted started) {
    WindowRef w = open_window_of(weak);
    if (!w) return false;
    const JobStart start = start_window_job(*w, std::move(spec), std::move(started));
    // A start that is still asking the user counts as taken although it has no id yet; the id
    // reaches the controller later through `started`.
    return start.id.has_value() || start.asking;
  };
  hooks.custom_fields = [] {
    // The definitions are copied, so the controller's list doesn't depend on the pointers after
    // this call.
    std::vector<core::MetaField> fields;
    for (const core::MetaField* f : core::live_custom_fields()) fields.push_back(*f);
    return fields;
  };
  return std::make_unique<DetailsController>(w.globals->preview_state(), std::move(hooks));
}

// The demonstration scenes: the pane on the tab's first picture (else its
// first file), at the right, below, or on its Details page.
void show_pane_on_first_picture(WindowState& w, bool bottom, int page) {
  // Makes the picked item both the sole selection and the focus, because the focused hook gives
  // nothing for an item that has focus without being selected. In a tab with nothing to pick the
  // selection stays as it was, and the pane is still shown.
  TabRef tab = display_active_tab(w, w.active_display);
  if (!tab || !w.viewer) return;
  const std::optional<size_t> pick = first_picture_else_file(*tab);
  if (pick) {
    tab->selection.selected.assign(tab->entries.size(), false);
    tab->selection.selected[*pick] = true;
    tab->selection.focus = *pick;
    tab_put_selection(*tab);
  }
  ui::PreviewState* s = w.globals->preview_state();
  s->set_picture_state(page);
  s->set_docked_bottom(bottom);
  // Toggling a pane that is already shown would hide it, so the call is made only when it is
  // hidden.
  if (!s->shown()) w.viewer->toggle_preview_pane();
  w.viewer->schedule_preview();
}

void add_viewer_demo_scenes() {
  // This runs for each window that gets a viewer, while the scenes are registered once for the
  // whole program.
  static bool added = false;
  if (added) return;
  added = true;
  add_demo_scene("preview", [](WindowState& w) { show_pane_on_first_picture(w, false, 0); });
  add_demo_scene("preview-bottom", [](WindowState& w) { show_pane_on_first_picture(w, true, 0); });
  add_demo_scene("details", [](WindowState& w) { show_pane_on_first_picture(w, false, 1); });
}

}  // namespace

void reload_details_in_every_window() {
  for (const WindowRef& w : all_windows()) {
    if (!w->viewer || !w->viewer->details()) continue;
    // The mark has to come before the refresh: the chosen items are usually the same as before,
    // and a refresh alone wouldn't load them again.
    w->viewer->details()->mark_stale();
    w->viewer->details()->refresh();
  }
}

// Creates the picture slot, then the viewer, then its Details page, and last connects settings,
// commands and listeners. The closures kept as hooks capture the window weakly, and the command
// handlers are given it on each call, so none of them keeps the window alive.
void attach_viewer(WindowState& w) {
  const WindowWeak weak = w.weak_from_this();
  ViewerHooks hooks;
  hooks.focused = [weak]() -> std::optional<std::string> {
    TabRef tab = active_tab(weak);
    if (!tab || !tab->selection.focus) return std::nullopt;
    const size_t f = *tab->selection.focus;
    // Focus alone isn't enough here, unlike for the Details page: after the focused item is
    // deselected this yields nothing. The two length tests guard against a focus index left over
    // from a longer list.
    if (f >= tab->entries.size() || f >= tab->selection.selected.size() || !tab->selection.selected[f])
      return std::nullopt;
    return tab->entries[f].location.text();
  };
  hooks.listed = [weak](std::string_view path) -> std::optional<ListedFacts> {
    TabRef tab = active_tab(weak);
    if (!tab) return std::nullopt;
    // Looks the path up by its exact text in the active tab, and the first match wins. A path from
    // another tab or an older listing gives none.
    for (const ListedEntry& e : tab->entries)
      if (e.location.text() == path) return ListedFacts{e.is_dir(), e.facts.size};
    return std::nullopt;
  };
  hooks.tab_pictures = [weak] {
    TabRef tab = active_tab(weak);
    return tab ? listing_picture_paths(tab->entries) : std::vector<std::string>{};
  };
  hooks.store_bool = [](const std::string& key, bool value) { note_incidental(key, set_setting_bool(key, value)); };
  hooks.store_float = [](const std::string& key, double value) {
    note_incidental(key, set_setting_f32(key, float(value)));
  };
  hooks.fetch = fetch_server_file;
  // The slot has to exist before the viewer, which is given a plain pointer to it.
  w.pictures = std::make_unique<PictureWindowSlot>();
  w.viewer = std::make_unique<ViewerController>(w.globals->preview_state(), w.pictures.get(), std::move(hooks));
  // Ownership is given up here, so nothing in this function deletes the controller afterwards.
  w.viewer->set_details(make_details(w).release());
  add_viewer_demo_scenes();
  // These stay empty when no size has been stored, which lets the viewer tell that from a stored
  // value.
  std::optional<double> width, height;
  if (auto v = get_setting_f32("viewer.width")) width = *v;
  if (auto v = get_setting_f32("viewer.height")) height = *v;
  w.viewer->apply_settings(get_setting_bool("viewer.bottom"), width, height);
  add_command(
      w, cmd::kPreview,
      [](WindowState& window, const CommandCall&) {
        if (window.viewer) window.viewer->toggle_preview_pane();
      },
      [](WindowState& window, CommandState& s) {
        s.checkable = true;
        s.checked = window.globals->preview_state()->shown();
      });
  add_command(
      w, cmd::kPreviewBottom,
      [](WindowState& window, const CommandCall&) {
        // The argument is the wanted place, worked out from the present one: 0 when the pane is
        // docked at the bottom, 1 otherwise.
        if (window.viewer) window.viewer->toggle_preview_bottom(window.globals->preview_state()->docked_bottom() ? 0 : 1);
      },
      [](WindowState& window, CommandState& s) {
        s.checkable = true;
        s.checked = window.globals->preview_state()->docked_bottom();
      });
  // A server address the pane acts on opens in the active display; any other
  // text does nothing.
  on(w, w.globals->preview_state(), &ui::PreviewState::open_address, [](WindowState& window, const QString& text) {
    const std::string address = text.trimmed().toStdString();
    if (core::Location::parse(address).server()) go_to_typed_path(window, window.active_display, address);
  });
  // The preview follows the item in focus of the active display.
  w.listeners.display_refreshed.push_back([](WindowState& window, size_t display) {
    // A refresh of the other display is ignored, since the focused hook reads the active display
    // alone.
    if (display == window.active_display && window.viewer) window.viewer->schedule_preview();
  });
}

}  // namespace orv::app
