#include "app/metadata/metadata_window.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

#include "app/base/command_ids.h"
#include "app/base/qt_text.h"
#include "app/base/test_hooks.h"
#include "app/base/ui_thread.h"
#include "app/tab/rows.h"
#include "app/tab/selection_lists.h"
#include "app/tab/status.h"
#include "app/window/commands.h"
#include "app/window/display_rows.h"
#include "app/window/popup_menu.h"
#include "app/window/snapshot.h"
#include "app/window/window_list.h"
#include "app/window/window_notices.h"
#include "app/window/wiring.h"
#include "core/format.h"
#include "core/path.h"
#include "i18n/translate.h"
#include "shell/clipboard.h"
#include "shell/propstore.h"
#include "sys/host_names.h"
#include "sys/paths.h"
#include "tools/scans.h"
#include "ui/record_model.h"
#include "ui/records_gen.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"
#include "vfs/places.h"

namespace orv::app {
namespace {

using i18n::fill_placeholders;
using i18n::translate;

struct Viewer {
  uint64_t serial = 0;
  std::vector<MetaGroupLines> groups;
  ui::RecordListModel<ui::MetaRow>* model = nullptr;  // owned by the globals
};

// How long an opening waits for its read before it shows "Reading…" (a
// local picture's details take a few milliseconds; a busy machine more).
constexpr auto kQuickReadWait = std::chrono::milliseconds(20);

// A read's way back to the opening that waits for it.
struct Handoff {
  std::mutex lock;
  std::condition_variable ready;
  std::optional<std::vector<MetaGroupLines>> groups;
  bool gave_up = false;
};

std::function<std::vector<MetaGroupLines>(const std::string&)>& gatherer() {
  static std::function<std::vector<MetaGroupLines>(const std::string&)> g;
  return g;
}

Viewer& viewer_of(WindowState& w) {
  Viewer& v = w.state_slots.get<Viewer>();
  if (!v.model) {
    ui::MetadataState* s = w.globals->metadata_state();
    v.model = new ui::RecordListModel<ui::MetaRow>(s);
    s->set_rows(v.model);
  }
  return v;
}

void show_groups(Viewer& v, std::vector<MetaGroupLines> groups) {
  v.groups = std::move(groups);
  std::vector<ui::MetaRow> rows;
  for (const MetaGroupLines& g : v.groups) {
    ui::MetaRow head;
    head.name = q(g.name);
    head.heading = true;
    rows.push_back(std::move(head));
    for (const MetaLine& l : g.lines) {
      ui::MetaRow r;
      r.name = q(l.label);
      r.value = q(l.value);
      rows.push_back(std::move(r));
    }
  }
  v.model->set_rows(std::move(rows));
}

// The first selected entry of the display's active tab, else the focused one.
std::optional<std::string> chosen_item(WindowState& w, size_t display) {
  if (display >= w.displays.size()) return std::nullopt;
  TabRef tab = display_active_tab(w, display);
  std::vector<std::string> paths = tab_selected_paths(*tab);
  if (!paths.empty()) return paths.front();
  if (tab->selection.focus && *tab->selection.focus < tab->entries.size())
    return tab->entries[*tab->selection.focus].location.text();
  return std::nullopt;
}

std::vector<std::string> selected_items(WindowState& w, size_t display) {
  if (display >= w.displays.size()) return {};
  return tab_selected_paths(*display_active_tab(w, display));
}

bool local_item(std::string_view path) { return vfs::place_at(std::string(path)).can(vfs::Ability::SystemPath); }

std::string shown_text(std::string_view path) { return sys::display_name(path); }

// A path as the programs it is pasted into read it: this machine's own form
// for its files, the window's form for places elsewhere.
std::string host_path_text(std::string_view path) {
  if (!local_item(path)) return shown_text(path);
  auto host = sys::to_host(path);
  return host ? *host : shown_text(path);
}

std::string count_text(size_t n) {
  return core::count_text(i18n::translate_plural("", "{n} item", "{n} items", int64_t(n)), n);
}

void copy_failed(WindowState& w, const sys::Error& error) {
  show_notice(w, NoticeKind::Error, translate("", "Couldn't copy"), error.message());
}

}  // namespace

void set_metadata_gatherer(std::function<std::vector<MetaGroupLines>(const std::string&)> gather) {
  gatherer() = std::move(gather);
}

void open_metadata_viewer(WindowState& w, size_t display) {
  std::optional<std::string> item = chosen_item(w, display);
  if (!item) {
    show_notice(w, NoticeKind::Info, translate("", "Nothing chosen"), translate("", "Choose a file or folder first."));
    return;
  }
  if (!vfs::place_at(*item).can(vfs::Ability::LocalFiles)) {
    show_notice(w, NoticeKind::Info, translate("", "No meta data here"),
                translate("", "Meta data is read from files on this computer."));
    return;
  }
  Viewer& v = viewer_of(w);
  const uint64_t serial = ++v.serial;
  ui::MetadataState* s = w.globals->metadata_state();
  auto gather = gatherer() ? gatherer() : std::function<std::vector<MetaGroupLines>(const std::string&)>(metadata_lines);
  // A quick read is handed over at once, so the viewer opens with its rows;
  // a slower one is posted and the viewer shows "Reading…" until it comes.
  auto handoff = std::make_shared<Handoff>();
  const bool started = start_worker([key = w.window_key, serial, path = *item, gather, handoff] {
    std::vector<MetaGroupLines> groups = gather(path);
    {
      std::lock_guard lock(handoff->lock);
      if (!handoff->gave_up) {
        handoff->groups = std::move(groups);
        handoff->ready.notify_one();
        return;
      }
    }
    (void)post_to_window(key, [serial, groups = std::move(groups)](WindowState& window) mutable {
      Viewer& viewer = viewer_of(window);
      ui::MetadataState* state = window.globals->metadata_state();
      if (viewer.serial != serial || !state->open()) return;
      show_groups(viewer, std::move(groups));
      state->set_reading(false);
    });
  });
  std::optional<std::vector<MetaGroupLines>> quick;
  if (started) {
    std::unique_lock lock(handoff->lock);
    handoff->ready.wait_for(lock, kQuickReadWait, [&] { return handoff->groups.has_value(); });
    quick = std::move(handoff->groups);
    handoff->gave_up = true;
  }
  const std::string name = core::path_leaf_name(*item);
  s->set_title(q(sys::display_name(name.empty() ? *item : name)));
  // The rows (or "Reading…") first, the shown flag last.
  if (quick) {
    show_groups(v, std::move(*quick));
    s->set_reading(false);
  } else {
    show_groups(v, {});
    s->set_reading(started);
  }
  s->set_open(true);
}

void copy_metadata(WindowState& w) {
  ui::MetadataState* s = w.globals->metadata_state();
  if (s->reading()) return;
  const sys::Status copied = shell::copy_text_to_clipboard(metadata_text(viewer_of(w).groups));
  if (!copied)
    copy_failed(w, copied.error());
  else
    show_notice(w, NoticeKind::Success, translate("", "Copied the meta data"), translate("", "Paste it anywhere as text."));
  ui::request_list_focus(w.face);
}

void close_metadata_viewer(WindowState& w) {
  Viewer& v = viewer_of(w);
  ++v.serial;
  w.globals->metadata_state()->set_open(false);
  w.globals->metadata_state()->set_reading(false);
  // The hidden viewer keeps nothing of the item.
  w.globals->metadata_state()->set_title({});
  show_groups(v, {});
  ui::request_list_focus(w.face);
}

void copy_selection_as(WindowState& w, size_t display, CopyKind kind) {
  std::vector<std::string> paths = selected_items(w, display);
  if (paths.empty()) return;
  const size_t count = paths.size();
  if (kind == CopyKind::Files || kind == CopyKind::TextContents) {
    std::erase_if(paths, [](const std::string& p) { return !local_item(p); });
    if (paths.empty()) return;
  }
  if (kind == CopyKind::Files) {
    const sys::Status put = shell::put_files_on_clipboard(paths, false);
    if (!put) return copy_failed(w, put.error());
    show_notice(w, NoticeKind::Success, fill_placeholders(translate("", "Copied {0}"), {count_text(paths.size())}),
                translate("", "Paste them into a folder."));
    return;
  }
  if (kind == CopyKind::Columns) return run_command(w, cmd::kListCopyCsv, CommandCall{.display = display});
  const CopiedText copied = copy_special_text(kind, paths, shown_text, host_path_text, tools::read_text_file);
  const sys::Status put = shell::copy_text_to_clipboard(copied.text);
  if (!put) return copy_failed(w, put.error());
  if (copied.cut_short) {
    show_notice(w, NoticeKind::Warning, translate("", "Copied part of what's in them"),
                fill_placeholders(translate("", "The first {0} of {1} items fit."),
                                  {core::group_digits(copied.items_in), core::group_digits(paths.size())}));
    return;
  }
  std::string what;
  switch (kind) {
    case CopyKind::FullPaths: what = translate("", "their full paths"); break;
    case CopyKind::Names: what = translate("", "their names"); break;
    case CopyKind::NamesWithoutExtension: what = translate("", "their names without extension"); break;
    case CopyKind::Folders: what = translate("", "the folders they're in"); break;
    case CopyKind::TextContents: what = translate("", "what's in them"); break;
    case CopyKind::Properties: what = translate("", "everything they hold about themselves"); break;
    default: break;
  }
  show_notice(w, NoticeKind::Success, fill_placeholders(translate("", "Copied {0}"), {what}),
              fill_placeholders(translate("", "Of {0}."), {count_text(count)}));
}

namespace {

void show_copy_special_menu(WindowState& w, size_t display, double x, double y) {
  const bool any = !selected_items(w, display).empty();
  std::vector<ui::MenuRow> rows;
  std::vector<MenuAction> actions;
  auto add = [&](std::string_view label, CopyKind kind, bool enabled) {
    ui::MenuRow r;
    r.label = q(translate("", label));
    r.disabled = !enabled;
    rows.push_back(r);
    actions.push_back(enabled ? MenuAction([display, kind](WindowState& window) { copy_selection_as(window, display, kind); })
                              : MenuAction{});
  };
  add(ORV_N("The files (to paste as files)"), CopyKind::Files, any);
  add(ORV_N("Full paths"), CopyKind::FullPaths, any);
  add(ORV_N("Names"), CopyKind::Names, any);
  add(ORV_N("Names without extension"), CopyKind::NamesWithoutExtension, any);
  add(ORV_N("The folders they're in"), CopyKind::Folders, any);
  add(ORV_N("The columns shown, as CSV"), CopyKind::Columns, any);
  add(ORV_N("Text Contents"), CopyKind::TextContents, any);
  add(ORV_N("Properties"), CopyKind::Properties, any);
  assign_access_letters(rows);
  show_popup_menu(w, MenuKind::Actions, display, std::move(rows), std::move(actions), x, y, true, -1);
}

}  // namespace

namespace {

// The property module is loaded in the background, once a run, as soon as
// the item a look at meta data or properties would read (the first selected,
// else the one in focus) is a local picture or audio file, so that the look
// doesn't wait for the module; a folder that merely holds such files
// doesn't load its libraries (about 2 MB of memory).
void load_property_module_for(WindowState& w, size_t display) {
  static bool started = false;
  if (started || display != w.active_display || display >= w.displays.size()) return;
  const TabRef tab = display_active_tab(w, display);
  const ListedEntry* chosen = nullptr;
  const std::vector<bool>& selected = tab->selection.selected;
  for (size_t i = 0; i < selected.size() && i < tab->entries.size() && !chosen; ++i)
    if (selected[i]) chosen = &tab->entries[i];
  if (!chosen && tab->selection.focus && *tab->selection.focus < tab->entries.size())
    chosen = &tab->entries[*tab->selection.focus];
  // Only a file the system reads as a file (none in an archive, on a server or of the shell's).
  if (!chosen || chosen->is_dir() || !vfs::can(chosen->location, vfs::Ability::HandOut) ||
      !shell::has_media_properties(chosen->name()))
    return;
  started = start_worker(shell::load_property_module);
}

}  // namespace

void wire_metadata(WindowState& w) {
  w.listeners.display_refreshed.push_back(load_property_module_for);
  static bool scene = false;
  if (!scene) {
    scene = true;
    // The viewer on the tab's first file.
    add_demo_scene("metadata", [](WindowState& window) {
      TabRef tab = display_active_tab(window, window.active_display);
      for (size_t i = 0; i < tab->entries.size(); ++i)
        if (!tab->entries[i].is_dir()) {
          tab->selection.selected.assign(tab->entries.size(), false);
          tab->selection.selected[i] = true;
          tab->selection.focus = i;
          tab_put_selection(*tab);
          break;
        }
      open_metadata_viewer(window, window.active_display);
    });
    add_demo_wait("metadata", [](WindowState& window) { return window.globals->metadata_state()->reading(); });
  }
  ui::MetadataState* s = w.globals->metadata_state();
  const WindowWeak weak = w.weak_from_this();
  QObject::connect(s, &ui::MetadataState::copy, s, [weak] {
    if (WindowRef window = open_window_of(weak)) copy_metadata(*window);
  });
  QObject::connect(s, &ui::MetadataState::close, s, [weak] {
    if (WindowRef window = open_window_of(weak)) close_metadata_viewer(*window);
  });
  add_command(w, cmd::kMetadata, [](WindowState& window, const CommandCall& call) {
    open_metadata_viewer(window, call.display);
  });
  add_command(w, cmd::kCopySpecial, [](WindowState& window, const CommandCall& call) {
    show_copy_special_menu(window, call.display, call.x, call.y);
  });
}

}  // namespace orv::app
