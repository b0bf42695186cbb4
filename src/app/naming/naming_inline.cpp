// Renaming one item where it is shown: the file list's editor (F2, the item
// menu, a slow second click) and the folder tree's box, each ending in a
// one-item rename job, a message under the editor or a warning.
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <algorithm>

#include "app/window/display_rows.h"
#include "app/naming/inline_rename_check.h"
#include "app/naming/naming_state.h"
#include "app/naming/naming_window.h"
#include "app/tab/rows.h"
#include "app/window/window_jobs.h"
#include "app/window/window.h"
#include "app/window/window_notices.h"
#include "app/window/wiring.h"
#include "core/path.h"
#include "i18n/translate.h"
#include "sys/host_names.h"
#include "ui/shared_globals.h"
#include "vfs/places.h"

namespace orv::app {
namespace {

using i18n::fill_placeholders;
using i18n::translate;

inline constexpr int kRenameClickMs = 650;
// Longer than kRenameClickMs: for a drag that starts 100 ms after the click, the timer fires 550
// ms into the drag, well under 850.
inline constexpr auto kDragGrace = std::chrono::milliseconds(850);

// Drops a slow second click that hasn't become a rename yet.
void drop_pending_click(NamingState& n) {
  n.pending_click.reset();
  if (n.click_timer) n.click_timer->stop();
}

// An editor that ends leaves nothing armed, not even from the press that ended it.
void note_edit_ended(WindowState& w) {
  // The press that takes the focus from an editor can also reach note_rename_press, which arms
  // nothing while edit_just_ended is set. The zero timer clears the flag once control is back in
  // the event loop; it holds the window weakly, as the window may be gone by then.
  NamingState& n = naming_of(w);
  drop_pending_click(n);
  // The flag's timer is already queued, so a second end in the same turn adds none.
  if (n.edit_just_ended) return;
  n.edit_just_ended = true;
  QTimer::singleShot(0, [weak = w.weak_from_this()] {
    if (WindowRef window = weak.lock()) naming_of(*window).edit_just_ended = false;
  });
}

// Whether the display's file list itself has the keyboard: not a card, a
// dialog, a menu, a field or another display.
bool list_has_keyboard(WindowState& w, size_t display) {
  // The list is recognised by the object name "file_focus", so the item in the UI has to keep that
  // name or slow clicks stop renaming.
  if (display != w.active_display || !w.view) return false;
  const QQuickItem* item = w.view->activeFocusItem();
  return item && item->objectName() == QLatin1String("file_focus");
}

// Resets the tab's rename state, so callers copy the old name and entry out of it first. The typed
// text goes too, or commit_inline_renames could apply it to a later edit in the same tab.
void end_inline(WindowState& w, size_t display, Tab& tab) {
  note_edit_ended(w);
  tab.rename = InlineRename{};
  naming_of(w).typed.erase(tab.id);
  tab_rebuild_rows(tab);
  refresh_display(w, display);
}

void warn_not_renamed(WindowState& w, const std::string& old_name, const std::string& problem) {
  show_notice(w, NoticeKind::Warning,
              fill_placeholders(translate("", "\u201C{0}\u201D wasn't renamed"), {sys::display_name(old_name)}),
              problem);
}

void inline_text_changed(WindowState& w, int display, const QString& text) {
  if (display < 0 || size_t(display) >= w.displays.size()) return;
  TabRef tab = display_active_tab(w, size_t(display));
  if (!tab->rename.entry) return;
  // Kept before the message is compared, so that commit_inline_renames has the latest text even
  // when the message stays the same and the display isn't refreshed.
  naming_of(w).typed[tab->id] = text.toStdString();
  const std::string message = typing_message(text.toStdString());
  if (message == tab->rename.error) return;
  tab->rename.error = message;
  refresh_display(w, size_t(display));
}

// Runs 650 ms after the click, when the focus, the rows or the selection may have changed, so what
// the press found is checked again before an editor opens.
void rename_after_click(WindowState& w) {
  NamingState& n = naming_of(w);
  // A copy, because start_inline_rename drops the pending click.
  const std::optional<PendingRenameClick> click = n.pending_click;
  if (!click || click->display >= w.displays.size()) return;
  if (n.last_drag && std::chrono::steady_clock::now() - *n.last_drag < kDragGrace) return;
  if (naming_dialog_open(w) || !list_has_keyboard(w, click->display)) return;
  TabRef tab = display_active_tab(w, click->display);
  if (tab->selection.focus != click->entry || click->entry >= tab->entries.size()) return;
  // The index alone isn't enough: if the folder was read again meanwhile, entry 4 may now be
  // another item.
  if (tab->entries[click->entry].name() != click->name) return;
  if (std::count(tab->selection.selected.begin(), tab->selection.selected.end(), true) != 1) return;
  start_inline_rename(w, click->display);
}

// Sends the whole state of the tree's box to the UI, open or closed. Closing sends an empty editor
// and row -1 to both trees.
void tree_editor(WindowState& w, bool open) {
  NamingState& n = naming_of(w);
  ui::RenameEditor e;
  if (open && n.folder_rename) {
    e.text = qt_text(sys::display_name(n.folder_rename->old_name));
    e.error = qt_text(n.folder_rename->message);
    // Counted in UTF-8 bytes, not characters: "café" gives 5.
    e.text_length = int(e.text.toUtf8().size());
    e.serial = int(++n.tree_serial);
    e.select_length = e.text_length;
  }
  w.face->set_tree_rename(e);
  const int row = open && n.folder_rename ? n.folder_rename->row : -1;
  // A second tree (one per display) shows the box of display 1.
  const bool second = n.folder_rename && n.folder_rename->display == 1 && w.face->tree_per_display();
  // Both rows are set on each call, so that a box shown in one tree is taken away from the other:
  // row 7 on display 1 with two trees gives -1 here and 7 below.
  w.face->set_tree_rename_row(second ? -1 : row);
  w.face->set_tree2_rename_row(second ? row : -1);
}

}  // namespace

// Opens the editor on one item of the display's active tab, or hands two or more selected items to
// the rename dialog. Nothing is renamed until commit_inline_rename runs.
void start_inline_rename(WindowState& w, size_t display) {
  if (display >= w.displays.size()) return;
  TabRef tab = display_active_tab(w, display);
  if (!vfs::can(tab->location, vfs::Ability::Writable)) {
    show_notice(w, NoticeKind::Info, translate("", "Items here can't be renamed in place"),
                translate("", "Open a folder on a drive first."));
    return;
  }
  TabSelection& sel = tab->selection;
  // The flags may be fewer than the entries; the loop below reads one for each entry.
  sel.selected.resize(tab->entries.size(), false);
  std::vector<size_t> selected;
  for (size_t i = 0; i < tab->entries.size(); ++i)
    if (sel.selected[i]) selected.push_back(i);
  if (selected.size() >= 2) {
    open_rename_dialog(w, display);
    return;
  }
  std::optional<size_t> target;
  // The focused item wins when nothing is selected or when it is selected itself. With the focus
  // on entry 2 and only entry 5 selected, entry 5 is renamed.
  if (sel.focus && (selected.empty() || sel.selected[*sel.focus]))
    target = sel.focus;
  else if (!selected.empty())
    target = selected.front();
  if (!target || *target >= tab->entries.size()) return;
  // The target becomes the only selected item, the focus and the anchor, so the selection shows
  // which item the editor belongs to.
  sel.selected.assign(tab->entries.size(), false);
  sel.selected[*target] = true;
  sel.focus = sel.anchor = *target;
  tab_put_selection(*tab);
  tab->rename.entry = *target;
  // Kept apart from the entry, as the old name that the typed text is compared with at the end.
  tab->rename.name = tab->entries[*target].name();
  tab->rename.error.clear();
  ++tab->rename.serial;
  // A slow click still waiting would otherwise start this edit a second time when its timer fires.
  drop_pending_click(naming_of(w));
  naming_of(w).typed.erase(tab->id);
  refresh_display(w, display);
}

// Ends the tab's editor with the UI's end code. The text is judged by end_inline_rename; this
// function only carries out the answer.
void commit_inline_rename(WindowState& w, size_t display, int mode, const std::string& text) {
  if (display >= w.displays.size()) return;
  TabRef tab = display_active_tab(w, display);
  // An editor can be ended twice, by Enter and then by the loss of focus that follows. The first
  // end clears the entry, so the second does nothing.
  if (!tab->rename.entry) return;
  // Copied now, since end_inline clears the rename state before the job or the warning needs them.
  const size_t entry = *tab->rename.entry;
  const std::string old_name = tab->rename.name;
  // The list became shorter while the editor was open and the entry is gone, so the edit ends
  // without a rename.
  if (entry >= tab->entries.size()) {
    end_inline(w, display, *tab);
    return;
  }
  const std::string path = tab->entries[entry].location.text();
  // Taken from the item's own path, so that the new name stays beside the item even where that
  // isn't the tab's location, which serves only when the path has no parent.
  const std::string folder = core::parent_path(path).value_or(tab->location.text());
  const InlineRenameEnd end = end_inline_rename(mode, old_name, text, folder, rename_path_exists);
  switch (end.kind) {
    case InlineRenameEnd::Kind::Ended: end_inline(w, display, *tab); return;
    case InlineRenameEnd::Kind::Rename:
      // The editor closes and the rows are rebuilt before the job is submitted, so nothing of the
      // edit is left when the job starts.
      end_inline(w, display, *tab);
      submit_window_job(w, jobs::spec::Rename{{{core::Location::parse(path),
                                                core::Location::parse(core::join_path(folder, end.new_name))}}});
      return;
    case InlineRenameEnd::Kind::KeepOpen:
      // The entry and the typed text stay, so the user can correct the name and end the editor
      // again.
      tab->rename.error = end.problem;
      ++tab->rename.serial;
      refresh_display(w, display);
      return;
    case InlineRenameEnd::Kind::GaveUp:
      end_inline(w, display, *tab);
      warn_not_renamed(w, old_name, end.problem);
      return;
  }
}

// Ends the open editors of all displays as if they had lost the focus: a good name is renamed, a
// bad one is given up with a warning, and no editor stays open.
void commit_inline_renames(WindowState& w) {
  for (size_t d = 0; d < w.displays.size(); ++d) {
    TabRef tab = display_active_tab(w, d);
    if (!tab->rename.entry) continue;
    auto typed = naming_of(w).typed.find(tab->id);
    // Without a typed text the old name stands in, which end_inline_rename takes as unchanged, so
    // an untouched editor closes without a job.
    const std::string text = typed != naming_of(w).typed.end() ? typed->second : tab->rename.name;
    commit_inline_rename(w, d, int(CommitMode::GiveUp), text);
  }
}

// Arms a rename only when the pressed item already has the focus and is the only one selected. It
// must therefore run before the press changes the selection; afterwards a first click would pass
// too.
void note_rename_press(WindowState& w, size_t display, size_t entry) {
  NamingState& n = naming_of(w);
  drop_pending_click(n);
  if (n.edit_just_ended) return;
  if (display >= w.displays.size() || display != w.active_display) return;
  TabRef tab = display_active_tab(w, display);
  if (entry >= tab->entries.size() || tab->selection.focus != entry) return;
  // The size is checked before the flag is read, as the flags may be fewer than the entries.
  if (std::count(tab->selection.selected.begin(), tab->selection.selected.end(), true) != 1 ||
      entry >= tab->selection.selected.size() || !tab->selection.selected[entry])
    return;
  n.pending_click = PendingRenameClick{display, entry, tab->entries[entry].name()};
}

// The second half of the click: the delay starts only if the button is released on the item that
// was pressed. Without a click armed by note_rename_press nothing happens.
void rename_click_completed(WindowState& w, size_t display, size_t entry) {
  NamingState& n = naming_of(w);
  if (!n.pending_click || n.pending_click->display != display || n.pending_click->entry != entry) return;
  // Made at the first need and then reused, so the connection is made once. It holds the window
  // weakly.
  if (!n.click_timer) {
    n.click_timer = std::make_unique<QTimer>();
    n.click_timer->setSingleShot(true);
    n.click_timer->setInterval(kRenameClickMs);
    QObject::connect(n.click_timer.get(), &QTimer::timeout,
                     [weak = w.weak_from_this()] {
                       if (WindowRef window = weak.lock()) rename_after_click(*window);
                     });
  }
  // Starting a timer that already runs begins the 650 ms anew.
  n.click_timer->start();
}

// A drag that begins after the click always falls within the grace when the
// timer fires on time; the pending click is dropped at once, so that a timer
// that a busy machine fires late doesn't rename after the drag either.
void note_drag_started(WindowState& w) {
  NamingState& n = naming_of(w);
  // Kept as well as dropping the click, so that rename_after_click can also refuse a click armed
  // shortly after the drag began.
  n.last_drag = std::chrono::steady_clock::now();
  n.pending_click.reset();
  if (n.click_timer) n.click_timer->stop();
}

// The tree's counterpart of start_inline_rename. The state is the window's, not a tab's, so one
// folder at most is being renamed in a window.
void start_folder_rename(WindowState& w, int tree_row, const std::string& path, size_t display) {
  if (tree_row < 0) return;
  // The new path is built from the parent, so a path without one, such as a volume's root, is
  // refused here.
  const auto parent = core::parent_path(path);
  if (naming_place_of(path) != NamingPlace::Folder || !parent) {
    show_notice(w, NoticeKind::Info, translate("", "This folder can't be renamed here"),
                translate("", "Volumes and places like Computer keep their names."));
    return;
  }
  naming_of(w).folder_rename = FolderRename{path, core::path_leaf_name(path), {}, tree_row, display};
  tree_editor(w, true);
  tell(w, w.listeners.tree_row_edited, display, size_t(tree_row));
}

void commit_folder_rename(WindowState& w, int mode, const std::string& text) {
  NamingState& n = naming_of(w);
  if (!n.folder_rename) return;
  // A copy, because end_it resets the state while the path and the old name are still needed for
  // the job or the warning.
  const FolderRename r = *n.folder_rename;
  const auto parent = core::parent_path(r.path);
  // The flag against slow clicks is set first, then the state is dropped, and last the UI is told
  // to close the box.
  const auto end_it = [&] {
    note_edit_ended(w);
    n.folder_rename.reset();
    tree_editor(w, false);
  };
  if (!parent) {
    end_it();
    return;
  }
  const InlineRenameEnd end = end_inline_rename(mode, r.old_name, text, *parent, rename_path_exists);
  switch (end.kind) {
    case InlineRenameEnd::Kind::Ended: end_it(); return;
    case InlineRenameEnd::Kind::Rename: {
      // Built once, so the tree's rows and the job get the same new path.
      const std::string renamed = core::join_path(*parent, end.new_name);
      // The tree's rows take the new name at once, the rows below the new prefix.
      tell(w, w.listeners.folders_changed, FoldersChanged{{}, r.path, renamed});
      end_it();
      submit_window_job(w, jobs::spec::Rename{{{core::Location::parse(r.path), core::Location::parse(renamed)}}});
      return;
    }
    case InlineRenameEnd::Kind::KeepOpen:
      // Written to the live state, not to the copy, because tree_editor reads the message from
      // there.
      n.folder_rename->message = end.problem;
      tree_editor(w, true);
      return;
    case InlineRenameEnd::Kind::GaveUp:
      end_it();
      warn_not_renamed(w, r.old_name, end.problem);
      return;
  }
}

// Connects the UI's signals to the functions above. The row numbers in the signals are ignored:
// the item renamed is the one noted when the editor opened.
void wire_inline_rename(WindowState& w) {
  on(w, w.face, &ui::MainWindow::rename_text_changed, inline_text_changed);
  on(w, w.face, &ui::MainWindow::rename_commit, [](WindowState& window, int display, int, int code, const QString& text) {
    // A negative display is dropped before the cast, which would turn it into a huge index.
    if (display >= 0) commit_inline_rename(window, size_t(display), code, text.toStdString());
  });
  on(w, w.face, &ui::MainWindow::tree_rename_edited, [](WindowState& window, int, const QString& text) {
    NamingState& n = naming_of(window);
    if (!n.folder_rename) return;
    const std::string message = typing_message(text.toStdString());
    // The box is sent again only when its message changes, not at each key.
    if (message == n.folder_rename->message) return;
    n.folder_rename->message = message;
    tree_editor(window, true);
  });
  on(w, w.face, &ui::MainWindow::tree_rename_committed,
     [](WindowState& window, int, int, int code, const QString& text) {
       commit_folder_rename(window, code, text.toStdString());
     });
  on(w, w.face, &ui::MainWindow::commit_renames_b, [](WindowState& window) { commit_inline_renames(window); });
}

}  // namespace orv::app
