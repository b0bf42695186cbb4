#include "app/navigation/path_box.h"
#include "app/base/command_ids.h"
#include "app/base/qt_text.h"

#include <QQuickItem>
#include <QQuickView>
#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

#include "app/base/ui_thread.h"
#include "app/window/commands.h"
#include "app/window/display_rows.h"
#include "app/display/navigation.h"
#include "app/window/popup_menu.h"
#include "app/display/typed_location.h"
#include "app/window/window.h"
#include "app/window/window_list.h"
#include "app/window/wiring.h"
#include "core/group.h"
#include "core/path.h"
#include "core/unicode.h"
#include "sys/clock.h"
#include "sys/files.h"
#include "sys/host_names.h"
#include "ui/surfaces_gen.h"
#include "vfs/listing.h"

namespace orv::app {

struct AddressState {
  uint64_t serial = 0;  // of the newest completion request
};

namespace {

std::atomic<uint64_t> g_completion_serial{0};

AddressState& address_of(WindowState& w) {
  if (!w.address) w.address = std::make_shared<AddressState>();
  return *w.address;
}

TabRef editing_tab(WindowState& w, size_t display) {
  if (display >= w.displays.size()) return nullptr;
  TabRef tab = display_active_tab(w, display);
  return tab->address_editing ? tab : nullptr;
}


// The display's shown path box among the items drawn under `item`.
QQuickItem* find_path_box(QQuickItem* item, int display) {
  if (!item || !item->isVisible()) return nullptr;
  if (item->objectName() == QLatin1String("path_box")) {
    QQuickItem* bar = item->parentItem();
    return bar && bar->property("display").toInt() == display ? item : nullptr;
  }
  for (QQuickItem* child : item->childItems())
    if (QQuickItem* box = find_path_box(child, display)) return box;
  return nullptr;
}

// The bottom-left corner of the display's path box in the window, when it
// shows. The box lives in the display's delegate, which only the tree of
// drawn items reaches.
std::optional<QPointF> path_box_corner(WindowState& w, size_t display) {
  if (!w.view || !w.view->contentItem()) return std::nullopt;
  QQuickItem* box = find_path_box(w.view->contentItem(), int(display));
  if (!box) return std::nullopt;
  return box->mapToScene(QPointF(0, box->height() + 2));
}

void take_completions(uint64_t key, size_t display, uint64_t serial, std::vector<std::string> paths) {
  WindowRef w = window_by_key(key);
  if (!w || !w->face || address_of(*w).serial != serial || !editing_tab(*w, display)) return;
  if (paths.empty()) {
    if (PopupMenuState* s = shown_popup(*w); s && s->kind == MenuKind::Completion) close_nav_popup(*w, false);
    return;
  }
  std::vector<ui::MenuRow> rows;
  std::vector<MenuAction> actions;
  for (const std::string& p : paths) {
    ui::MenuRow row;
    row.label = q(sys::display_name(p));
    rows.push_back(row);
    actions.push_back([display, p](WindowState& window) {
      end_path_edit(window, display);
      open_location(window, display, p, HistoryMode::New);
    });
  }
  // Under the box; at the display's anchor when the box can't be found.
  const Display& disp = w->displays[display];
  const QPointF at = path_box_corner(*w, display).value_or(QPointF(disp.anchor_x + 150, disp.anchor_y - 36));
  show_popup_menu(*w, MenuKind::Completion, display, std::move(rows), std::move(actions), at.x(), at.y(), false, -1);
  if (PopupMenuState* s = shown_popup(*w)) s->paths = std::move(paths);
}

PopupMenuState* completion_menu(WindowState& w, size_t display) {
  PopupMenuState* s = shown_popup(w);
  return s && s->kind == MenuKind::Completion && s->display == display && !s->paths.empty() ? s : nullptr;
}

}  // namespace

namespace {

// The visible subfolder names of the folder last listed for completions, kept
// while the folder is unchanged: typing one more letter filters them again
// instead of listing the folder anew. Only a folder whose last change is a
// second older than the listing is kept, so that any later change moves its
// time (or its identity or link count) and the names are listed again.
struct CompletionNames {
  std::mutex lock;
  std::string key;
  sys::FileInfo facts;
  std::shared_ptr<const std::vector<std::string>> names;
};
CompletionNames& completion_names() {
  static CompletionNames* c = new CompletionNames;
  return *c;
}

bool same_folder_state(const sys::FileInfo& a, const sys::FileInfo& b) {
  return a.modified_ms == b.modified_ms && a.device == b.device && a.inode == b.inode && a.links == b.links;
}

std::shared_ptr<const std::vector<std::string>> subfolder_names(const std::string& folder) {
  const std::string key = core::path_key(folder);
  auto before = sys::file_info(folder);
  CompletionNames& c = completion_names();
  if (before) {
    std::lock_guard hold(c.lock);
    if (c.names && c.key == key && same_folder_state(c.facts, *before)) return c.names;
  }
  const int64_t started = sys::now_ms();
  auto listed = vfs::list_folder(folder);
  if (!listed) return nullptr;
  auto names = std::make_shared<std::vector<std::string>>();
  for (const core::Entry& e : *listed)
    if (e.is_dir && !e.hidden) names->push_back(e.name);
  auto after = sys::file_info(folder);
  if (before && after && same_folder_state(*before, *after) && started - after->modified_ms >= 1000) {
    std::lock_guard hold(c.lock);
    c.key = key;
    c.facts = *after;
    c.names = names;
  }
  return names;
}

}  // namespace

std::vector<std::string> list_completions(const std::string& folder_part, const std::string& prefix) {
  std::vector<std::string> names;
  const auto folders = subfolder_names(folder_part);
  if (!folders) return {};
  const std::string lower_prefix = core::to_lower_full(prefix);
  const bool ascii_prefix = std::all_of(lower_prefix.begin(), lower_prefix.end(), [](char c) { return c >= 0; });
  // An ASCII prefix is compared byte by byte: a name starting otherwise can't
  // lower-case into it, except through a non-ASCII letter, which goes the full way.
  auto starts_with_prefix = [&](const std::string& name) {
    if (lower_prefix.empty()) return true;
    if (ascii_prefix && name.size() >= lower_prefix.size()) {
      bool plain = true;
      for (size_t i = 0; i < lower_prefix.size(); ++i) {
        const char c = name[i];
        if (c < 0) {
          plain = false;
          break;
        }
        if ((c >= 'A' && c <= 'Z' ? char(c + 32) : c) != lower_prefix[i]) return false;
      }
      if (plain) return true;
    }
    return core::to_lower_full(name).starts_with(lower_prefix);
  };
  for (const std::string& name : *folders)
    if (starts_with_prefix(name)) names.push_back(name);
  auto less = [](const std::string& a, const std::string& b) { return core::natural_cmp(a, b) < 0; };
  if (names.size() > kMaxCompletions) {
    std::partial_sort(names.begin(), names.begin() + ptrdiff_t(kMaxCompletions), names.end(), less);
    names.resize(kMaxCompletions);
  } else {
    std::sort(names.begin(), names.end(), less);
  }
  std::vector<std::string> paths;
  paths.reserve(names.size());
  for (const std::string& n : names) paths.push_back(core::join_path(folder_part, n));
  return paths;
}

std::optional<CompletionAsk> completion_ask(const std::string& text) {
  // A host path ("/tmp/x", "~/x", a file URL) up to its last slash, in its Windows form.
  if (text.starts_with('/') || text.starts_with("~/") || core::starts_with_ignore_ascii_case(text, "file://")) {
    const size_t cut = text.rfind('/');
    auto folder = typed_host_location(text.substr(0, cut + 1));
    if (!folder) return std::nullopt;
    if (!folder->ends_with('\\')) folder->push_back('\\');
    return CompletionAsk{std::move(*folder), text.substr(cut + 1)};
  }
  const size_t cut = text.find_last_of("\\/");
  if (cut == std::string::npos) return std::nullopt;
  std::string folder = text.substr(0, cut + 1);
  std::replace(folder.begin(), folder.end(), '/', '\\');
  return CompletionAsk{std::move(folder), text.substr(cut + 1)};
}

void begin_path_edit(WindowState& w, size_t display) {
  if (display >= w.displays.size()) return;
  TabRef tab = display_active_tab(w, display);
  tab->address_editing = true;
  // The place's own text to type over (this machine's folders as their host paths).
  tab->address_text = vfs::place_of(tab->location).address(tab->location);
  refresh_display(w, display);
}

void update_path_completions(WindowState& w, size_t display, const std::string& text) {
  TabRef tab = editing_tab(w, display);
  if (!tab) return;
  tab->address_text = text;
  AddressState& a = address_of(w);
  a.serial = g_completion_serial.fetch_add(1) + 1;
  std::optional<CompletionAsk> ask = completion_ask(text);
  if (!ask) {
    if (completion_menu(w, display) || (shown_popup(w) && shown_popup(w)->kind == MenuKind::Completion))
      close_nav_popup(w, false);
    return;
  }
  const std::string folder = std::move(ask->folder), prefix = std::move(ask->prefix);
  const uint64_t key = w.window_key, serial = a.serial;
  // No worker, no menu.
  (void)start_worker([key, display, serial, folder, prefix] {
    std::vector<std::string> paths = list_completions(folder, prefix);
    post_to_ui([key, display, serial, paths = std::move(paths)]() mutable {
      take_completions(key, display, serial, std::move(paths));
    });
  });
}

bool path_completion_key(WindowState& w, size_t display, const QString& key) {
  PopupMenuState* s = completion_menu(w, display);
  if (!s) return false;
  const int count = int(s->paths.size());
  const int row = w.face->completion_row();
  if (key == QString(QChar(0xF701))) {  // Down
    w.face->set_completion_row(std::min(count - 1, row + 1));
    return true;
  }
  if (key == QString(QChar(0xF700))) {  // Up
    w.face->set_completion_row(std::max(-1, row - 1));
    return true;
  }
  return false;
}

void accept_path_text(WindowState& w, size_t display, const std::string& text) {
  if (display >= w.displays.size()) return;
  std::optional<std::string> chosen;
  if (PopupMenuState* s = completion_menu(w, display)) {
    const int row = w.face->completion_row();
    if (row >= 0 && size_t(row) < s->paths.size()) chosen = s->paths[size_t(row)];
  }
  // The box closes with the display's refresh that the opening makes (after its read has
  // started), or here when nothing opens.
  end_path_edit(w, display, false);
  const TabRef before = display_active_tab(w, display);
  const uint64_t generation = before->generation;
  if (chosen)
    open_location(w, display, *chosen, HistoryMode::New);
  else
    go_to_typed_path(w, display, text);
  if (display_active_tab(w, display) == before && before->generation == generation) refresh_display(w, display);
}

void end_path_edit(WindowState& w, size_t display, bool refresh) {
  if (display >= w.displays.size()) return;
  if (PopupMenuState* s = shown_popup(w); s && s->kind == MenuKind::Completion) close_nav_popup(w, false);
  address_of(w).serial = g_completion_serial.fetch_add(1) + 1;  // late answers are dropped
  TabRef tab = display_active_tab(w, display);
  tab->address_editing = false;
  tab->address_text.clear();
  ++tab->status.focus_revision;
  if (refresh) refresh_display(w, display);
}

void wire_path_box(WindowState& w) {
  ui::MainWindow* face = w.face;
  // Ctrl+L and the like: the display's location as text to type over.
  add_command(w, cmd::kPathEdit, [](WindowState& window, const CommandCall& c) { begin_path_edit(window, c.display); });
  on(w, face, &ui::MainWindow::path_edit_begin, [](WindowState& window, int display) {
    if (display >= 0) begin_path_edit(window, size_t(display));
  });
  on(w, face, &ui::MainWindow::path_text_changed, [](WindowState& window, int display, const QString& text) {
    if (display >= 0) update_path_completions(window, size_t(display), text.toStdString());
  });
  on(w, face, &ui::MainWindow::path_submitted, [](WindowState& window, int display, const QString& text) {
    if (display >= 0) accept_path_text(window, size_t(display), text.toStdString());
  });
  on(w, face, &ui::MainWindow::path_edit_end, [](WindowState& window, int display) {
    if (display >= 0 && editing_tab(window, size_t(display))) end_path_edit(window, size_t(display));
  });
  answer(w, face, &ui::MainWindow::set_completion_key_handler, [](WindowState& window, int display, const QString& key) {
    return display >= 0 && path_completion_key(window, size_t(display), key);
  });
}

}  // namespace orv::app
