/*
 * Moves selected items between displays, windows and the desktop, through the clipboard, a drag or
 * a job of the window. On the way out the place of the active tab is asked first whether its items
 * may be handed out; on the way in a paste becomes a Move or Copy job. A cut leaves path keys in
 * the tab's cut_keys, from which the rows are made again, and a change of the clipboard compares
 * those keys in all windows with what it holds now. Items of an archive go to the other display
 * through the extract command instead of a job. The wiring at the end ties these functions to
 * commands, to signals of the window and to the clipboard.
 */
#include "app/items/item_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QQuickView>
#include <algorithm>

#include "app/base/command_ids.h"
#include "app/items/recycle_bin.h"
#include "app/window/display_rows.h"
#include "app/tab/location_kinds.h"
#include "app/tab/rows.h"
#include "app/tab/status.h"
#include "app/window/commands.h"
#include "app/window/window.h"
#include "app/window/window_jobs.h"
#include "app/window/window_list.h"
#include "app/window/window_notices.h"
#include "app/window/wiring.h"
#include "core/path.h"
#include "i18n/translate.h"
#include "shell/clipboard.h"
#include "shell/drag_drop.h"
#include "ui/surfaces_gen.h"
#include "vfs/places.h"

namespace orv::app {
namespace {

using i18n::translate;

// The selected paths of the display's active tab that are files or folders
// (what their place can state): no item of the shell's own, no collection.
std::vector<std::string> selected_real_paths(WindowState& w, size_t display) {
  const Tab& tab = *display_active_tab(w, display);
  std::vector<std::string> paths;
  // The loop stops at the shorter of the two lists, so a selection that doesn't match the entries
  // in length is never read past its end. With 5 entries and 3 flags, items 0 to 2 are looked at.
  for (size_t i = 0; i < tab.entries.size() && i < tab.selection.selected.size(); ++i)
    if (tab.selection.selected[i] && vfs::can(tab.entries[i].location, vfs::Ability::Nested))
      paths.push_back(tab.entries[i].location.text());
  return paths;
}

// The same items as jobs take them.
std::vector<core::Location> selected_real_items(WindowState& w, size_t display) {
  // The filter is the one of selected_real_paths; the difference is that each location passes
  // through job_item_location and stays a location instead of becoming text.
  const Tab& tab = *display_active_tab(w, display);
  std::vector<core::Location> items;
  for (size_t i = 0; i < tab.entries.size() && i < tab.selection.selected.size(); ++i)
    if (tab.selection.selected[i] && vfs::can(tab.entries[i].location, vfs::Ability::Nested))
      items.push_back(job_item_location(tab.entries[i].location));
  return items;
}

// Tells, in the place's own words, why its items stay in it.
void refuse_hand_out(WindowState& w, const core::Location& here, bool drag) {
  const vfs::PlaceWords* words = vfs::place_of(here).words;
  // A place without words of its own refuses silently.
  if (!words) return;
  show_notice(w, NoticeKind::Info, translate("", drag ? words->no_drag_title : words->no_clipboard_title),
              translate("", drag ? words->no_drag_detail : words->no_clipboard_detail));
}

// Clears the marks of one whole window. Only tabs that had marks get their rows made again, but
// the displays are refreshed in any case.
void forget_cut_marks(WindowState& w) {
  auto clear = [](Display& disp) {
    for (const TabRef& tab : disp.tabs) {
      if (tab->cut_keys.empty()) continue;
      tab->cut_keys.clear();
      tab_rebuild_rows(*tab, true);
    }
  };
  for (Display& disp : w.displays) clear(disp);
  // A hidden second display keeps its tabs, so its marks must go too, or they would still be there
  // when it is shown again.
  if (w.hidden_second_display) clear(*w.hidden_second_display);
  refresh_displays(w);
}

// Cut items stay dimmed only while the clipboard still holds them as cut.
void clipboard_changed() {
  std::vector<std::string> held;
  // When the clipboard can't be read, holds no files or holds them as copied, the list stays
  // empty, and each mark in each tab then counts as stale.
  if (auto files = shell::read_clipboard_files(); files && *files && (*files)->cut)
    for (const std::string& p : (*files)->paths) held.push_back(core::path_key(p));
  // The binary search below needs the keys in order. They are made with path_key, as the marks
  // are, so both sides compare in the same form.
  std::sort(held.begin(), held.end());
  for (const WindowRef& w : all_windows()) {
    bool stale = false;
    for (const Display& disp : w->displays)
      for (const TabRef& tab : disp.tabs)
        for (const std::string& key : tab->cut_keys)
          stale = stale || !std::binary_search(held.begin(), held.end(), key);
    // One stale key drops all marks of the window, even those of other tabs. If a.txt and b.txt
    // are marked and the clipboard now holds only a.txt, both marks go.
    if (stale) forget_cut_marks(*w);
  }
}

}  // namespace

bool is_writable_location(const core::Location& location) {
  return vfs::place_of(location).writable();
}

bool put_paths_on_clipboard(WindowState& w, const std::vector<std::string>& paths, bool cut) {
  if (paths.empty()) return false;
  // The clipboard is written before any mark is touched: when it refuses, the earlier marks stay
  // as they were.
  if (auto put = shell::put_files_on_clipboard(paths, cut); !put) {
    show_notice(w, NoticeKind::Error, translate("", "Couldn't use the clipboard"), put.error().message());
    return false;
  }
  // The clipboard is shared by all windows, so the marks go in each of them. clipboard_changed
  // alone wouldn't do it: when a.txt is cut again from another tab, its key is still held, and the
  // older mark would stay.
  for (const WindowRef& window : all_windows()) forget_cut_marks(*window);
  return true;
}

void copy_to_clipboard(WindowState& w, size_t display, bool cut) {
  if (display >= w.displays.size()) return;
  TabRef tab = display_active_tab(w, display);
  // This check comes before anything is gathered, so a refused copy leaves both the clipboard and
  // the marks alone.
  if (const core::Location& here = tab->location; !vfs::can(here, vfs::Ability::HandOut)) {
    refuse_hand_out(w, here, false);
    return;
  }
  if (is_recycle_bin_location(tab->location.text())) {
    // The items' paths in the trash: a paste moves (or copies) them out, and
    // the trash forgets a moved item's record.
    (void)put_paths_on_clipboard(w, bin_item_targets(tab_selected_paths(*tab)), cut);
    return;
  }
  const std::vector<std::string> paths = selected_real_paths(w, display);
  // Nothing selected ends here too, with the clipboard and the earlier marks unchanged.
  if (!put_paths_on_clipboard(w, paths, cut)) return;
  // Earlier marks are gone already (their rows made again). A copy marks
  // nothing, so its rows stay: made again, each row the views show would be
  // made anew in the markup.
  tab->cut_keys.clear();
  if (cut) {
    // The keys must be made by path_key, since clipboard_changed looks them up among keys made the
    // same way.
    for (const std::string& p : paths) tab->cut_keys.insert(core::path_key(p));
    tab_rebuild_rows(*tab, true);
  }
  refresh_display(w, display);
}

void paste_into_display(WindowState& w, size_t display) {
  if (display >= w.displays.size()) return;
  TabRef tab = display_active_tab(w, display);
  // The target is checked before the clipboard is read, so a place that takes nothing gives this
  // notice whatever the clipboard holds.
  if (!is_writable_location(tab->location)) {
    show_notice(w, NoticeKind::Info, translate("", "You can't paste here"),
                translate("", "Open a folder on a drive or a server first."));
    return;
  }
  auto files = shell::read_clipboard_files();
  // The answer has two levels: a failed read is an error, while a read that worked but found no
  // files leaves the inner value empty and gets the milder notice below.
  if (!files) {
    show_notice(w, NoticeKind::Error, translate("", "Couldn't read the clipboard"), files.error().message());
    return;
  }
  if (!*files) {
    show_notice(w, NoticeKind::Info, translate("", "Nothing to paste"), translate("", "Copy or cut some files first."));
    return;
  }
  shell::ClipboardFiles taken = std::move(**files);
  // Refused addresses are reported first and don't stop the rest: the paths that were accepted are
  // still pasted, and with none left the paste ends.
  show_refused_addresses(w, taken.refused, false);
  if (taken.paths.empty()) return;
  // The clipboard's paths come from outside: each is read as a location here, once.
  std::vector<core::Location> items = jobs::locations_of(taken.paths);
  if (taken.cut) {
    submit_window_job(w, jobs::spec::Move{std::move(items), tab->location});
    tab->cut_keys.clear();
  } else {
    submit_window_job(w, jobs::spec::Copy{std::move(items), tab->location});
  }
}

void release_list_pointer(WindowState& w) {
  if (!w.view) return;
  const QPointF outside(-1, -1);
  QMouseEvent release(QEvent::MouseButtonRelease, outside, outside, w.view->mapToGlobal(outside), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  // sendEvent delivers at once, so the view has handled the release before the move is built and
  // both before this function returns. Posted events could arrive only after the drag had begun.
  QCoreApplication::sendEvent(w.view.get(), &release);
  QMouseEvent move(QEvent::MouseMove, outside, outside, w.view->mapToGlobal(outside), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QCoreApplication::sendEvent(w.view.get(), &move);
}

void drag_selection_out(WindowState& w, size_t display) {
  // The listeners hear of the drag before any check, so they are told even when it is then refused
  // or has nothing to carry.
  tell(w, w.listeners.item_pointer, ItemPointer{ItemPointer::Kind::DragStart, 0, 0});
  if (display >= w.displays.size()) return;
  TabRef tab = display_active_tab(w, display);
  const std::vector<std::string> paths = selected_real_paths(w, display);
  if (paths.empty() || !w.native_window) return;
  // The release after the drag leaves the selection as it is.
  tab->selection.pressed.reset();
  if (const core::Location& here = tab->location; !vfs::can(here, vfs::Ability::HandOut)) {
    refuse_hand_out(w, here, true);
    return;
  }
  release_list_pointer(w);
  if (auto dragged = shell::drag_out_files(w.native_window, paths); !dragged)
    show_notice(w, NoticeKind::Error, translate("", "Drag and drop failed"), dragged.error().message());
}

void copy_to_other(WindowState& w, bool move) {
  if (w.displays.size() < 2) {
    show_notice(w, NoticeKind::Info, translate("", "Show the second display first"),
                translate("", "Items are copied or moved to the folder of the other display."));
    return;
  }
  TabRef tab = display_active_tab(w, w.active_display);
  // Display 0 pairs with 1, and any other active display with 0. The size check above makes both
  // indexes valid.
  TabRef other = display_active_tab(w, w.active_display == 0 ? 1 : 0);
  // Zips, collections and places like This PC take nothing; a place that says why is heard.
  if (const vfs::Place& there = vfs::place_of(other->location); !there.writable()) {
    if (there.words && !there.words->read_only_title.empty())
      show_notice(w, NoticeKind::Info, translate("", there.words->read_only_title),
                  translate("", there.words->read_only_detail));
    return;
  }
  // A source inside an archive takes the extract command, so no Move or Copy job ever gets a path
  // within an archive from here. For a move the notice is shown first and the extraction still
  // runs.
  if (const core::Location& here = tab->location; !here.archive_file().empty()) {
    // Items are taken out of the archive file; a move leaves them in it.
    if (const vfs::PlaceWords* words = vfs::place_of(here).words; move && words && !words->kept_detail.empty())
      show_notice(w, NoticeKind::Info, translate("", words->read_only_title), translate("", words->kept_detail));
    run_command(w, cmd::kExtractTo, CommandCall{.display = w.active_display, .target = other->location.text()});
    return;
  }
  std::vector<core::Location> items = selected_real_items(w, w.active_display);
  // With no file or folder selected no job is submitted and nothing is said.
  if (items.empty()) return;
  if (move)
    submit_window_job(w, jobs::spec::Move{std::move(items), other->location});
  else
    submit_window_job(w, jobs::spec::Copy{std::move(items), other->location});
}

namespace {

void selection_needed(WindowState& w, CommandState& s) {
  const TabRef tab = display_active_tab(w, w.active_display);
  // The state is only ever narrowed: a command already disabled stays so, whatever is selected.
  s.enabled = s.enabled && std::find(tab->selection.selected.begin(), tab->selection.selected.end(), true) !=
                               tab->selection.selected.end();
}

void two_displays_needed(WindowState& w, CommandState& s) { s.enabled = s.enabled && w.displays.size() > 1; }

}  // namespace

void wire_item_clipboard(WindowState& w) {
  static bool watching = false;
  // The clipboard belongs to the whole program, so the first window that finds a running GUI
  // application connects it for all. The flag is set only then, which lets a later window try
  // again when there was no application yet.
  if (!watching && qobject_cast<QGuiApplication*>(QCoreApplication::instance()) && QGuiApplication::clipboard()) {
    watching = true;
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, QGuiApplication::clipboard(),
                     [] { clipboard_changed(); });
  }
  add_command(w, cmd::kCopy, [](WindowState& window, const CommandCall& c) { copy_to_clipboard(window, c.display, false); },
              selection_needed);
  add_command(w, cmd::kCut, [](WindowState& window, const CommandCall& c) { copy_to_clipboard(window, c.display, true); },
              selection_needed);
  add_command(w, cmd::kPaste, [](WindowState& window, const CommandCall& c) { paste_into_display(window, c.display); });
  add_command(
      w, cmd::kCopyOther,
      [](WindowState& window, const CommandCall&) {
        // Without a second display the command does nothing. The test is made here because
        // copy_to_other would answer with a notice, as it does for the two signals connected
        // below.
        if (window.displays.size() > 1) copy_to_other(window, false);
      },
      two_displays_needed);
  add_command(
      w, cmd::kMoveOther,
      [](WindowState& window, const CommandCall&) {
        if (window.displays.size() > 1) copy_to_other(window, true);
      },
      two_displays_needed);
  // Copy and Move to the other display.
  on(w, w.face, &ui::MainWindow::notice_zip_read_only, [](WindowState& window, int) { copy_to_other(window, false); });
  on(w, w.face, &ui::MainWindow::notice_zip_read_only_b, [](WindowState& window, int) { copy_to_other(window, true); });
  // Run from the event loop, after the list's pointer callback has returned.
  on(w, w.face, &ui::MainWindow::drag_out_started, [](WindowState& window, int display) {
    // A negative number would turn into a huge index in the conversion to size_t.
    if (display < 0) return;
    // The window may close before the queued call runs, so the call holds a weak reference and
    // drops the drag when the window is no longer open.
    QMetaObject::invokeMethod(
        window.face,
        [weak = window.weak_from_this(), display] {
          if (WindowRef opened = open_window_of(weak)) drag_selection_out(*opened, size_t(display));
        },
        Qt::QueuedConnection);
  });
}

}  // namespace orv::app
