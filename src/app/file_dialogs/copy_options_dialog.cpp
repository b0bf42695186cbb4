/*
 * Prepares a copy or move from the active display to the other one, with the options used last,
 * and submits it when accepted. Opening checks the displays, the sources and the destination in
 * turn and stops with a notice at the first obstacle. Sources, destination, the move flag and the
 * rule for existing files wait in a pending record; the other options live in the UI state until
 * accept reads them. Accept or cancel empties the record, so each opening leads to at most one
 * job.
 */
#include "app/file_dialogs/copy_options_dialog.h"

#include <algorithm>

#include "app/base/command_ids.h"
#include "app/base/qt_text.h"
#include "app/file_dialogs/dialogs_state.h"
#include "app/tab/location_kinds.h"
#include "app/tab/location_text.h"
#include "app/tab/rows.h"
#include "app/tab/status.h"
#include "app/window/commands.h"
#include "app/window/display_rows.h"
#include "app/window/popup_menu.h"
#include "app/window/snapshot.h"
#include "app/window/window.h"
#include "app/window/window_jobs.h"
#include "app/window/window_notices.h"
#include "app/window/wiring.h"
#include "core/path.h"
#include "core/unicode.h"
#include "i18n/translate.h"
#include "jobs/spec.h"
#include "store/settings.h"
#include "store/store.h"
#include "ui/shared_globals.h"
#include "vfs/places.h"

namespace orv::app {
namespace {

using i18n::fill_placeholders;
using i18n::translate;
using records::CopyUpdate;

constexpr std::string_view kCopyOptionsKey = "copy.options";

ui::CopyOptionsState* copy_options_ui(WindowState& w) { return w.globals->copy_options_state(); }

// A place a local copy can't write into or read from.
bool copy_refuses_place(std::string_view path) {
  // Judged by the place the path belongs to, without looking at whether the item exists.
  return !vfs::place_at(std::string(path)).can(vfs::Ability::SystemFiles);
}

records::CopyOptions stored_copy_options() {
  auto stored = store::store_get_setting_copy_options(store::ui_store(), kCopyOptionsKey);
  // A failed read and a missing setting both give default options, so opening never stops on the
  // store.
  if (stored && *stored) return **stored;
  return {};
}

}  // namespace

std::string copy_update_label(CopyUpdate update) {
  switch (update) {
    case CopyUpdate::Ask: return translate("", "Ask me");
    case CopyUpdate::Newer: return translate("", "Replace it if mine is newer; copy new ones too");
    case CopyUpdate::ExistingNewer: return translate("", "Replace it if mine is newer; copy nothing new");
    case CopyUpdate::Skip: return translate("", "Leave it; copy only what isn't there");
  }
  // Only a value outside the four cases gets here and has an empty label.
  return {};
}

void open_copy_options(WindowState& w, bool move) {
  if (w.displays.size() < 2) {
    show_notice(w, NoticeKind::Info, translate("", "Copy options need two displays"),
                translate("", "Turn on Dual (F6) and open the destination in the other display."));
    return;
  }
  // Only the first two displays take part: an active index of 2 or more counts as 1, so 1 - active
  // is always 0 or 1 and never wraps.
  const size_t active = std::min<size_t>(w.active_display, 1);
  const core::Location& there = display_active_tab(w, 1 - active)->location;
  std::vector<core::Location> sources = tab_selected_items(*display_active_tab(w, active));
  if (sources.empty()) {
    show_notice(w, NoticeKind::Info, translate("", "Nothing to copy"), translate("", "Select what to copy first."));
    return;
  }
  if (!vfs::can(there, vfs::Ability::SystemFiles)) {
    show_notice(w, NoticeKind::Info, translate("", "Nothing to copy"),
                translate("", "The other display isn't a folder that can be written to."));
    return;
  }
  // The copy runs on this computer only: a server or an archive is no source.
  if (std::any_of(sources.begin(), sources.end(),
                  [](const core::Location& p) { return copy_refuses_place(p.text()); })) {
    show_notice(w, NoticeKind::Info, translate("", "Nothing to copy"),
                translate("", "Copy with options works on this computer's folders."));
    return;
  }
  const records::CopyOptions options = stored_copy_options();
  // Must come before the sources are moved into the pending record. One item is called by its
  // name, three give "3 items".
  const std::string what = sources.size() == 1
                               ? core::path_leaf_name(sources.front().text())
                               : fill_placeholders(translate("", "{0} items"), {std::to_string(sources.size())});
  const std::string where = path_title(there, w.places);
  ui::CopyOptionsState* s = copy_options_ui(w);
  s->set_title(q(fill_placeholders(move ? translate("", "Move {0} to {1}") : translate("", "Copy {0} to {1}"),
                                    {what, where})));
  s->set_ok_text(q(move ? translate("", "Move") : translate("", "Copy")));
  s->set_only(q(options.only));
  s->set_keep_created(options.keep_created);
  s->set_attributes(options.attributes);
  s->set_security(options.security);
  s->set_streams(options.streams);
  s->set_update_label(q(copy_update_label(options.update)));
  // The update rule is kept here because the dialog holds only its translated label, from which
  // the rule couldn't be read back.
  file_dialogs_of(w).copy = PendingCopy{std::move(sources), there, move, options.update};
  s->set_open(true);
}

void run_copy_with_options(WindowState& w, bool ok) {
  ui::CopyOptionsState* s = copy_options_ui(w);
  s->set_open(false);
  // Taken out whether or not ok is set, so cancelling drops the pending copy and a second accept
  // finds nothing to submit.
  std::optional<PendingCopy> pending = std::exchange(file_dialogs_of(w).copy, std::nullopt);
  if (ok && pending) {
    records::CopyOptions options;
    // The trimmed view points into a temporary string, so it is copied into a std::string within
    // the same statement.
    options.only = std::string(core::trim_white(s->only().toStdString()));
    // Comes from the pending record, where the menu put it; the remaining options are read from
    // the dialog.
    options.update = pending->update;
    options.keep_created = s->keep_created();
    options.attributes = s->attributes();
    options.security = s->security();
    options.streams = s->streams();
    (void)store::store_set_setting_copy_options(store::ui_store(), kCopyOptionsKey, options);
    (void)submit_window_job(w, jobs::spec::CopyWithOptions{std::move(pending->sources), pending->destination,
                                                           options, pending->move});
  }
  ui::request_list_focus(w.face);
}

void show_copy_update_menu(WindowState& w, double x, double y) {
  const auto& pending = file_dialogs_of(w).copy;
  // Without a pending copy the menu still opens, with "Ask me" checked.
  const CopyUpdate current = pending ? pending->update : CopyUpdate::Ask;
  std::vector<ui::MenuRow> rows;
  std::vector<MenuAction> actions;
  for (CopyUpdate update : {CopyUpdate::Ask, CopyUpdate::Newer, CopyUpdate::ExistingNewer, CopyUpdate::Skip}) {
    ui::MenuRow row;
    row.label = q(copy_update_label(update));
    row.checked = update == current;
    rows.push_back(row);
    actions.push_back([update](WindowState& window) {
      // Looked up again at the time of the click, since the dialog may have closed after the menu
      // was built. The label has to be set alongside, because nothing else refreshes it while the
      // dialog is open.
      if (auto& p = file_dialogs_of(window).copy) p->update = update;
      copy_options_ui(window)->set_update_label(q(copy_update_label(update)));
    });
  }
  show_popup_menu(w, MenuKind::Actions, w.active_display, std::move(rows), std::move(actions), x, y, true, -1);
}

void wire_copy_options_dialog(WindowState& w) {
  ui::CopyOptionsState* s = copy_options_ui(w);
  on(w, s, &ui::CopyOptionsState::accept, [](WindowState& window, bool ok) { run_copy_with_options(window, ok); });
  on(w, s, &ui::CopyOptionsState::update_menu, show_copy_update_menu);
  on(w, w.face, &ui::MainWindow::open_copy_options, [](WindowState& window, bool move) { open_copy_options(window, move); });
  add_command(w, cmd::kCopyOptions, [](WindowState& window, const CommandCall& c) {
    // Any target other than "move", an empty one included, means copy. The command has no enabling
    // test here, so unsuitable displays or selections are answered by the notices of
    // open_copy_options.
    open_copy_options(window, c.target == "move");
  });
  static bool scene_added = false;
  if (!scene_added) {
    scene_added = true;
    // --demo copy-options: the dialog on the first three items, to the other display.
    add_demo_scene("copy-options", [](WindowState& window) {
      // The second display has to exist first, or open_copy_options would show its notice instead
      // of the dialog.
      if (window.displays.size() < 2) run_command(window, cmd::kDual);
      TabRef tab = display_active_tab(window, window.active_display);
      tab->selection.selected.assign(tab->entries.size(), false);
      // Takes at most three items; an empty folder selects nothing and ends in the "Nothing to
      // copy" notice.
      for (size_t i = 0; i < tab->entries.size() && i < 3; ++i) {
        tab->selection.selected[i] = true;
        tab->selection.focus = i;
      }
      tab_put_selection(*tab);
      refresh_display(window, window.active_display);
      open_copy_options(window, false);
    });
  }
}

}  // namespace orv::app
