// The preview pane and the picture window of a main window: what they need
// of the window (the focused item, the listed facts of server items, the
// tab's pictures, the settings they keep, the download of a server file).
#include "app/picture_window.h"
#include "app/settings.h"
#include "app/window/viewer.h"
#include "app/window/viewer_files.h"
#include "app/window/window.h"
#include "app/window/wiring.h"
#include "remote/local_files.h"
#include "remote/pool.h"
#include "remote/target.h"
#include "ui/shared_globals.h"

namespace orv::app {
namespace {

// The active tab, while the window is open.
TabRef active_tab(const WindowWeak& weak) {
  // Looked up anew at each call, so the hooks follow a change of tab or display.
  WindowRef w = open_window_of(weak);
  if (!w) return nullptr;
  return pane_active_tab(*w, w->active_display);
}

// Returns an empty string on success, otherwise the error's text.
std::string fetch_server_file(const std::string& server_path, const std::string& local_path) {
  auto target = remote::parse_remote_target(server_path);
  if (!target) return "not a server address";
  auto sink = remote::LocalFileSink::create(local_path, true);
  if (!sink) return sink.error();
  auto read = remote::remote_read(*target, 0, **sink, {});
  if (!read) return remote::remote_error_text(read.error());
  // Reached only after the whole read succeeded; a failed read returns before anything is
  // committed.
  if (auto committed = (*sink)->commit(); !committed) return committed.error();
  return {};
}

}  // namespace

void attach_viewer(WindowState& w) {
  // The window owns the viewer and the viewer its hooks, so a strong reference in them would keep
  // the window alive for good.
  const WindowWeak weak = w.weak_from_this();
  ViewerHooks hooks;
  hooks.focused = [weak]() -> std::optional<std::string> {
    TabRef tab = active_tab(weak);
    if (!tab || !tab->selection.focus) return std::nullopt;
    const size_t f = *tab->selection.focus;
    // The focus may be out of step with the lists: with 3 entries, a focus of 3 gives nothing. A
    // focused row that isn't selected gives nothing either.
    if (f >= tab->entries.size() || f >= tab->selection.selected.size() || !tab->selection.selected[f])
      return std::nullopt;
    return tab->entries[f].path;
  };
  hooks.listed = [weak](std::string_view path) -> std::optional<ListedFacts> {
    TabRef tab = active_tab(weak);
    if (!tab) return std::nullopt;
    for (const ListedEntry& e : tab->entries)
      if (e.path == path) return ListedFacts{e.is_dir(), e.facts.size};
    return std::nullopt;
  };
  hooks.tab_pictures = [weak] {
    std::vector<std::string> pictures;
    if (TabRef tab = active_tab(weak))
      for (const ListedEntry& e : tab->entries)
        if (!e.is_dir() && is_picture_file(e.path)) pictures.push_back(e.path);
    return pictures;
  };
  hooks.store_bool = [](const std::string& key, bool value) { note_incidental(key, set_setting_bool(key, value)); };
  hooks.store_float = [](const std::string& key, double value) {
    note_incidental(key, set_setting_f32(key, float(value)));
  };
  hooks.fetch = fetch_server_file;
  // Made before the viewer, which keeps a plain pointer to it; release_ui resets them in the
  // opposite order.
  w.pictures = std::make_unique<PictureWindowSlot>();
  w.viewer = std::make_unique<ViewerController>(w.globals->preview_state(), w.pictures.get(), std::move(hooks));
  // Each size stays empty unless stored, so a width of 320 alone is passed on with no height.
  std::optional<double> width, height;
  if (auto v = get_setting_f32("viewer.width")) width = *v;
  if (auto v = get_setting_f32("viewer.height")) height = *v;
  w.viewer->apply_settings(get_setting_bool("viewer.bottom"), width, height);
}

}  // namespace orv::app
