/*
 * Runs the folder format dialog as a live editor: a change of the format is applied at once to the
 * active tab of the dialog's display, while a FormatDialog record in the window's state slots
 * keeps what is needed to undo it. The controls and menus go through format_dialog_change, which
 * edits a copy, normalises and applies it, then refills the face from the tab. Closing either
 * remembers the format or puts the opening one back; the save actions store it for a folder, a
 * pattern, a kind or as the default, then hide the dialog. Entry points start from live_dialog,
 * which gives null once the display is gone.
 */
#include "app/formats/format_dialog.h"

#include <QObject>
#include <QQuickView>
#include <QQmlEngine>

#include "app/base/command_ids.h"
#include "app/base/qt_text.h"
#include "app/display/display_format.h"
#include "app/formats/grouping_menu.h"
#include "app/formats/keyed_rows.h"
#include "app/tab/column_lists.h"
#include "app/tab/location_text.h"
#include "app/window/commands.h"
#include "app/window/display_rows.h"
#include "app/window/popup_menu.h"
#include "app/window/prompt.h"
#include "app/window/window_notices.h"
#include "app/window/wiring.h"
#include "core/format_choice.h"
#include "core/group.h"
#include "core/path.h"
#include "core/unicode.h"
#include "i18n/translate.h"
#include "records/folder_format.h"
#include "sys/host_names.h"
#include "store/formats.h"
#include "store/store.h"
#include "ui/record_model.h"
#include "ui/surfaces_gen.h"

namespace orv::app {
namespace {

std::string tr_text(const char* text) { return std::string(i18n::tr(text)); }

// Takes the dialog away and hides it; the display's list takes the keyboard.
void hide_format_dialog(WindowState& w) {
  const FormatDialog* open = w.state_slots.find<FormatDialog>();
  if (!open) return;
  // Read before the drop, which ends the record that open points to.
  const size_t display = open->display;
  w.state_slots.drop<FormatDialog>();
  w.face->set_view_menu_open(false);
  if (display < w.displays.size()) {
    ++display_active_tab(w, display)->status.focus_revision;
    refresh_display(w, display);
  }
}

// Finds the open dialog and tidies up on the way: a record for display 2 when two displays remain
// (0 and 1) is dropped and the dialog hidden, so callers need just a null test. The pointer leads
// into the state slot and is good only until the record is dropped, which is why callers copy the
// display index before they apply or hide.
FormatDialog* live_dialog(WindowState& w) {
  FormatDialog* open = w.state_slots.find<FormatDialog>();
  if (!open) return nullptr;
  if (open->display >= w.displays.size()) {
    // Its display is gone: nothing of another display may change.
    w.state_slots.drop<FormatDialog>();
    w.face->set_view_menu_open(false);
    return nullptr;
  }
  return open;
}

std::string source_sentence(const Tab& tab) {
  switch (tab.format_source) {
    // BuiltIn, and Automatic without a kind, leave the switch and share the last sentence.
    case FormatSource::BuiltIn: break;
    case FormatSource::Default: return tr_text("This folder uses your default format.");
    case FormatSource::OwnSaved: return tr_text("This folder has its own saved format.");
    case FormatSource::Ancestor:
      // The origin is a path here, of which the leaf name is shown; for Pattern it is the
      // pattern's text, shown whole.
      return i18n::fill_placeholders(i18n::tr("This folder uses the format saved for {0} and its subfolders."),
                                     {core::path_leaf_name(tab.format_origin)});
    case FormatSource::Pattern:
      return i18n::fill_placeholders(i18n::tr("This folder uses the format saved for folders like {0}."),
                                     {tab.format_origin});
    case FormatSource::Remembered: return tr_text("This folder uses the format it had when you last changed it.");
    case FormatSource::Automatic:
      if (tab.format_kind)
        return i18n::fill_placeholders(i18n::tr("This folder uses the format saved for {0}."),
                                       {std::string(core::auto_format_label(*tab.format_kind))});
      break;
  }
  return tr_text("This folder uses the built-in format.");
}

ui::MenuRow menu_row(const std::string& label, bool checked) {
  ui::MenuRow row;
  row.label = q(label);
  row.checked = checked;
  return row;
}

// The tab's source taken afresh from the rules, its format kept.
void resolve_source(Tab& tab) {
  // The chosen format itself is left unused. The caller has just stored a rule and wants to know
  // which rule now decides for this folder, which may be a different one.
  const ChosenFormat chosen = choose_format(tab.location);
  tab.format_source = chosen.source;
  tab.format_origin = chosen.origin;
  tab.format_kind = chosen.kind;
}

using ChooserModel = KeyedRowsModel<ui::ColumnChoice, std::string>;

template <typename Record>
ui::RecordListModel<Record>* rows_model(QAbstractItemModel* model) {
  // Gives null when the model holds another record type, and the caller then skips the update.
  return dynamic_cast<ui::RecordListModel<Record>*>(model);
}

// The dialog's two column lists for the format, and the columns behind their rows.
void push_column_lists(WindowState& w, FormatDialog& d, const core::FolderFormat& f) {
  // The face reports a click by row number, so shown_columns is rebuilt in step with the rows:
  // entry i is the column behind row i.
  d.shown_columns.clear();
  std::vector<ui::ShownColumn> shown;
  const size_t n = f.columns.size();
  for (size_t i = 0; i < n; ++i) {
    const core::Column& c = f.columns[i].column;
    d.shown_columns.push_back(c);
    ui::ShownColumn row;
    row.label = q(core::column_label(c));
    // Name holds row 0 and can't be displaced. With Name, Size and Type (n = 3), row 0 moves
    // nowhere, row 1 moves right only, since Name is on its left, and row 2 moves left only.
    row.can_move_right = i != 0 && i + 1 < n;
    row.can_move_left = i >= 2;
    row.fixed = c == core::Column::Name;
    shown.push_back(std::move(row));
  }
  d.extra_columns.clear();
  std::vector<ui::ColumnChoice> choices;
  // A row's key: its group's title, and its column's, so that a column
  // offered in two categories is two rows.
  std::vector<std::string> keys;
  std::string group;
  for (ChooserRow& r : column_chooser_rows(f, d.column_search)) {
    // A column row belongs to the last heading seen, so the chooser rows must come with each
    // heading ahead of its columns.
    if (r.heading) group = r.label;
    // The separator character sets a column's key apart from its heading's key, which is the bare
    // title. r.column is read for column rows only, as a heading may have none.
    keys.push_back(r.heading ? group : group + '\x1f' + std::to_string(core::column_order_key(*r.column)));
    // Headings are stored too, so that the row numbers sent by the face still match;
    // format_dialog_toggle_extra_column turns down an entry without a column.
    d.extra_columns.push_back(r.column);
    ui::ColumnChoice row;
    row.label = q(r.label);
    row.fixed = r.fixed;
    row.heading = r.heading;
    row.shown = r.shown;
    choices.push_back(std::move(row));
  }
  // Rows kept in place where they stay, so that the lists keep their scroll;
  // a search that narrows or widens the every-column list only removes and
  // inserts rows, so a kept row's box never replays its tick.
  if (auto* m = rows_model<ui::ShownColumn>(w.face->format_columns()))
    m->update_rows(std::move(shown), [](const ui::ShownColumn& a, const ui::ShownColumn& b) { return a.label == b.label; });
  if (auto* m = dynamic_cast<ChooserModel*>(w.face->format_extra_columns()))
    m->sync_rows(std::move(choices), std::move(keys));
  w.face->set_format_column_search(q(d.column_search));
}

}  // namespace

const FormatDialog* format_dialog_of(WindowState& w) { return live_dialog(w); }

void open_format_dialog(WindowState& w, size_t display) {
  if (display >= w.displays.size()) return;
  TabRef tab = display_active_tab(w, display);
  // Opening again on the same display keeps the record, so cancelling still goes back to the
  // format of the first opening. Opening on another display first closes the old dialog without
  // keeping, which undoes its changes.
  if (FormatDialog* open = live_dialog(w); !open || open->display != display) {
    if (open) close_format_dialog(w, false);
    FormatDialog d;
    d.display = display;
    // These fields are the snapshot that close_format_dialog puts back when the changes aren't
    // kept: the format, its two marks and the rule it came from.
    d.opening_format = tab->format;
    d.changed_mark = tab->format_set_in_tab;
    d.format_changed = tab->format_changed;
    d.source = tab->format_source;
    d.origin = tab->format_origin;
    d.kind = tab->format_kind;
    w.state_slots.get<FormatDialog>() = std::move(d);
  }
  // The search and the message line belong to one opening.
  w.state_slots.get<FormatDialog>().column_search.clear();
  commit_pending_edits(w);
  close_nav_popup(w, false);
  w.face->set_format_page(0);
  w.face->set_format_column_search({});
  w.face->set_view_message({});
  w.face->set_format_subfolders(own_format_includes_subfolders(tab->location.text()));
  w.face->set_view_menu_display(int(display));
  // The face is filled before the dialog is shown, so it comes up with this display's values.
  refresh_format_dialog(w);
  w.face->set_view_menu_open(true);
  draw_at_once(w);
}

// Refills the face from the tab's format and not from what the controls hold, so a refused or
// normalised value shows up as what really applies. The message line is left alone, which lets a
// caller set a message and then refresh.
void refresh_format_dialog(WindowState& w) {
  FormatDialog* d = live_dialog(w);
  if (!d) return;
  TabRef tab = display_active_tab(w, d->display);
  const core::FolderFormat& f = tab->format;
  ui::MainWindow& face = *w.face;
  face.set_format_title(q(i18n::fill_placeholders(i18n::tr("Folder format: {0}"), {path_title(tab->location, w.places)})));
  face.set_format_origin(q(source_sentence(*tab)));
  face.set_format_folder(q(tab->location.text()));
  // Compared with the opening format instead of tracked by a flag: turning hidden items on and off
  // again counts as unchanged.
  face.set_format_changed(!(f == d->opening_format));
  face.set_format_view_name(q(core::view_mode_label(f.view)));
  face.set_format_thumb_size(double(f.thumb_size));
  face.set_format_sort_label(q(core::column_label(f.sort.column)));
  face.set_format_descending(f.sort.descending);
  face.set_format_folders(int(f.sort.folders));
  face.set_format_group_label(q(f.group_by ? core::group_by_label(*f.group_by) : tr_text("Not grouped")));
  face.set_format_group_order_label(q(core::group_order_label(f.group_order)));
  face.set_format_show_hidden(f.show_hidden);
  face.set_format_show_types(q(f.show_files));
  face.set_format_hide_names(q(f.hide));
  push_column_lists(w, *d, f);
}

void close_format_dialog(WindowState& w, bool keep) {
  FormatDialog* d = live_dialog(w);
  if (!d) return;
  const size_t display = d->display;
  TabRef tab = display_active_tab(w, display);
  if (keep) {
    // Closing with keep and an unchanged format remembers nothing, so just looking at the dialog
    // leaves no remembered format behind.
    if (!(tab->format == d->opening_format)) remember_display_format(w, display);
  } else {
    // A copy of the whole record, so the values to restore don't depend on the slot while the
    // format is applied.
    const FormatDialog back = *d;
    apply_display_format(w, display, back.opening_format, false);
    // The marks and the source go back after the apply, so that the opening values are the ones
    // left standing whatever the apply sets.
    tab->format_set_in_tab = back.changed_mark;
    tab->format_changed = back.format_changed;
    tab->format_source = back.source;
    tab->format_origin = back.origin;
    tab->format_kind = back.kind;
  }
  hide_format_dialog(w);
}

// The shared path for the dialog's format edits. It does nothing without a live dialog, and it
// runs the change before it returns, so a change may capture its arguments by reference.
void format_dialog_change(WindowState& w, const std::function<void(core::FolderFormat&)>& change) {
  const FormatDialog* d = live_dialog(w);
  if (!d) return;
  const size_t display = d->display;
  // The change works on a copy, so the tab receives the normalised result and not a half-edited
  // format.
  core::FolderFormat copy = display_active_tab(w, display)->format;
  change(copy);
  apply_display_format(w, display, core::normalize_folder_format(std::move(copy)), true);
  // Runs even when the result equals the old format, so that a control whose value was adjusted
  // returns to the value in force.
  refresh_format_dialog(w);
}

void format_dialog_set_view_mode(WindowState& w, core::ViewMode mode) {
  format_dialog_change(w, [mode](core::FolderFormat& f) { f.view = mode; });
}

void format_dialog_set_thumb_size(WindowState& w, double size) {
  const uint32_t whole = whole_pixels(size);
  // The normalised size goes back to the slider, also when the format didn't change.
  format_dialog_change(w, [whole](core::FolderFormat& f) { f.thumb_size = whole; });
}

void format_dialog_set_sort_column(WindowState& w, core::Column column) {
  format_dialog_change(w, [column](core::FolderFormat& f) { f.sort.column = column; });
}

void format_dialog_set_descending(WindowState& w, bool descending) {
  format_dialog_change(w, [descending](core::FolderFormat& f) { f.sort.descending = descending; });
}

void format_dialog_set_folders(WindowState& w, int placement) {
  // Out-of-range numbers still land on a placement: 0 and below give First, 1 gives Last, and 2
  // and above give Mixed.
  const core::FolderPlacement p = placement <= 0   ? core::FolderPlacement::First
                                  : placement == 1 ? core::FolderPlacement::Last
                                                   : core::FolderPlacement::Mixed;
  format_dialog_change(w, [p](core::FolderFormat& f) { f.sort.folders = p; });
}

void format_dialog_set_show_hidden(WindowState& w, bool show) {
  format_dialog_change(w, [show](core::FolderFormat& f) { f.show_hidden = show; });
}

void format_dialog_set_show_files(WindowState& w, const std::string& text) {
  format_dialog_change(w, [&text](core::FolderFormat& f) { f.show_files = text; });
}

void format_dialog_set_hide(WindowState& w, const std::string& text) {
  format_dialog_change(w, [&text](core::FolderFormat& f) { f.hide = text; });
}

void format_dialog_set_grouping(WindowState& w, std::optional<core::GroupBy> grouping) {
  format_dialog_change(w, [grouping](core::FolderFormat& f) {
    f.group_by = grouping;
    // Picking a grouping in List also moves the view to Details, in the same change. Clearing the
    // grouping leaves the view as it is.
    if (grouping && f.view == core::ViewMode::List) f.view = core::ViewMode::Details;
  });
}

void format_dialog_set_group_order(WindowState& w, core::GroupOrder order) {
  format_dialog_change(w, [order](core::FolderFormat& f) { f.group_order = order; });
}

void format_dialog_hide_column(WindowState& w, int row) {
  const FormatDialog* d = live_dialog(w);
  // Name, at row 0, is never hidden.
  if (!d || row <= 0 || size_t(row) >= d->shown_columns.size()) return;
  // Held by value, because the refresh after the change clears and rebuilds shown_columns.
  const core::Column column = d->shown_columns[size_t(row)];
  w.face->set_view_message({});
  format_dialog_change(w, [column](core::FolderFormat& f) {
    // toggle_column would add a column that is absent, so the test makes sure this can only hide.
    if (core::has_column(f, column)) core::toggle_column(f, column);
  });
}

void format_dialog_move_column(WindowState& w, int row, int places) {
  const FormatDialog* d = live_dialog(w);
  // Row 0 is refused so that Name isn't moved, and a move by 0 places ends here without applying
  // anything.
  if (!d || row <= 0 || size_t(row) >= d->shown_columns.size() || places == 0) return;
  const core::Column column = d->shown_columns[size_t(row)];
  w.face->set_view_message({});
  format_dialog_change(w, [column, places](core::FolderFormat& f) { core::move_column(f, column, places); });
}

void format_dialog_toggle_extra_column(WindowState& w, int row) {
  const FormatDialog* d = live_dialog(w);
  // Besides rows out of range, this turns down headings, whose entry holds no column.
  if (!d || row < 0 || size_t(row) >= d->extra_columns.size() || !d->extra_columns[size_t(row)]) return;
  const core::Column column = *d->extra_columns[size_t(row)];
  if (column == core::Column::Name) {
    // The format stays as it is, but the click may have changed the box on the face; the refresh
    // sets the row from the format again.
    refresh_format_dialog(w);
    return;
  }
  const core::FolderFormat& now = display_active_tab(w, d->display)->format;
  // The same limit as in toggle_display_column, told in the dialog's own message line instead of a
  // notice. Unticking a shown property column passes at the limit.
  if (column.is_property() && !core::has_column(now, column) && !core::can_add_property_column(now)) {
    w.face->set_view_message(q(i18n::fill_placeholders(i18n::tr("Up to {0} of these show at once: hide one first."),
                                                       {std::to_string(core::kMaxPropertyColumns)})));
    refresh_format_dialog(w);
    return;
  }
  // A change that goes through clears the message of an earlier refusal.
  w.face->set_view_message({});
  format_dialog_change(w, [column](core::FolderFormat& f) { core::toggle_column(f, column); });
}

void format_dialog_set_column_search(WindowState& w, const std::string& text) {
  FormatDialog* d = live_dialog(w);
  if (!d) return;
  // The search lives in the record and not in the format, so typing changes which rows the chooser
  // offers and applies nothing to the tab.
  d->column_search = text;
  refresh_format_dialog(w);
}

void format_dialog_open_view_menu(WindowState& w, double x, double y) {
  const FormatDialog* d = live_dialog(w);
  if (!d) return;
  const core::FolderFormat& f = display_active_tab(w, d->display)->format;
  MenuRows menu;
  // The modes are taken by number, 0 to 5, so the rows follow the order of the enum, and a mode
  // added to it needs a higher bound here.
  for (int m = 0; m < 6; ++m) {
    const auto mode = core::ViewMode(m);
    menu.add(menu_row(core::view_mode_label(mode), f.view == mode),
             [mode](WindowState& window) { format_dialog_set_view_mode(window, mode); });
  }
  show_menu_rows(w, d->display, std::move(menu), x, y);
}

void format_dialog_open_sort_menu(WindowState& w, double x, double y) {
  const FormatDialog* d = live_dialog(w);
  if (!d) return;
  const core::FolderFormat& f = display_active_tab(w, d->display)->format;
  MenuRows menu;
  // Sorting is offered by the columns of the format, in their order. Each row keeps its column by
  // value, since f refers to the tab's format and may have changed by the time a row is picked.
  for (const core::ColumnSpec& c : f.columns)
    menu.add(menu_row(core::column_label(c.column), f.sort.column == c.column),
             [column = c.column](WindowState& window) { format_dialog_set_sort_column(window, column); });
  show_menu_rows(w, d->display, std::move(menu), x, y);
}

void format_dialog_open_group_menu(WindowState& w, double x, double y) {
  const FormatDialog* d = live_dialog(w);
  if (!d) return;
  // The rows come from the grouping menu's builder; the two callbacks send a pick to the dialog's
  // setters, so the change stays part of what cancelling undoes.
  show_menu_rows(w, d->display,
            grouping_menu_rows(
                display_active_tab(w, d->display)->format,
                [](WindowState& window, std::optional<core::GroupBy> by) { format_dialog_set_grouping(window, by); },
                [](WindowState& window, core::GroupOrder o) { format_dialog_set_group_order(window, o); }),
            x, y);
}

void format_dialog_open_group_order_menu(WindowState& w, double x, double y) {
  const FormatDialog* d = live_dialog(w);
  if (!d) return;
  MenuRows menu;
  add_group_order_rows(menu, display_active_tab(w, d->display)->format,
                       [](WindowState& window, core::GroupOrder o) { format_dialog_set_group_order(window, o); });
  show_menu_rows(w, d->display, std::move(menu), x, y);
}

// The display found here just says where the menu is shown. The rows' actions look up the live
// dialog again when they are picked, and return without saving if there is none.
void open_save_format_menu(WindowState& w, double x, double y) {
  const FormatDialog* d = live_dialog(w);
  const size_t display = d ? d->display : w.active_display;
  MenuRows menu;
  menu.add(menu_row(tr_text("Folders matching a pattern…"), false),
           [](WindowState& window) { ask_folder_pattern(window); });
  menu.separator();
  for (core::AutoFormatKind kind :
       {core::AutoFormatKind::Archive, core::AutoFormatKind::Network, core::AutoFormatKind::Collection})
    menu.add(menu_row(core::capitalize_first(core::auto_format_label(kind)), false),
             [kind](WindowState& window) { save_dialog_format_for_kind(window, kind); });
  show_menu_rows(w, display, std::move(menu), x, y);
}

void save_dialog_format_for_folder(WindowState& w, bool with_subfolders) {
  const FormatDialog* d = live_dialog(w);
  if (!d) return;
  TabRef tab = display_active_tab(w, d->display);
  // The edits are already in the tab, so its format is stored as it stands.
  const store::StoreStatus saved = store_folder_format(store::ui_store(), tab->location.text(), with_subfolders, tab->format);
  if (saved) {
    // The folder's own rule is now the source. An origin or kind left from the earlier rule would
    // no longer fit, and both marks are cleared because the tab agrees with the store.
    tab->format_source = FormatSource::OwnSaved;
    tab->format_origin.clear();
    tab->format_kind.reset();
    tab->format_set_in_tab = false;
    tab->format_changed = false;
    show_notice(w, NoticeKind::Success,
                i18n::fill_placeholders(i18n::tr("Format saved for {0}{1}"),
                                        {path_title(tab->location, w.places),
                                         with_subfolders ? tr_text(" and its subfolders") : std::string()}),
                tr_text("It is used whenever you open this folder."));
  } else {
    show_notice(w, NoticeKind::Error, tr_text("Couldn't save the format"), saved.error().text());
  }
  // Hidden after a failed save too. This isn't close_format_dialog, which would undo the changes
  // or remember them; the tab keeps the format it shows.
  hide_format_dialog(w);
}

void save_dialog_format_as_default(WindowState& w) {
  const FormatDialog* d = live_dialog(w);
  if (!d) return;
  const size_t display = d->display;
  save_default_format(w, display, display_active_tab(w, display)->format);
  // The record goes without a restore, so the tab stays on the format the user was looking at.
  hide_format_dialog(w);
}

void save_dialog_format_for_kind(WindowState& w, core::AutoFormatKind kind) {
  const FormatDialog* d = live_dialog(w);
  if (!d) return;
  TabRef tab = display_active_tab(w, d->display);
  const store::StoreStatus saved = save_kind_format(store::ui_store(), kind, tab->format);
  if (saved) {
    // Any kind can be saved from any folder. Saving for archives while the tab shows an ordinary
    // folder stores the rule but leaves this tab's source and marks alone, as the rule doesn't
    // apply to it.
    if (folder_kind_of(tab->location) == kind) {
      tab->format_source = FormatSource::Automatic;
      tab->format_origin.clear();
      tab->format_kind = kind;
      tab->format_set_in_tab = false;
      tab->format_changed = false;
    }
    show_notice(w, NoticeKind::Success,
                i18n::fill_placeholders(i18n::tr("Format saved for {0}"), {std::string(core::auto_format_label(kind))}),
                tr_text("Folders with a format of their own keep it."));
  } else {
    show_notice(w, NoticeKind::Error, tr_text("Couldn't save the format"), saved.error().text());
  }
  hide_format_dialog(w);
}

void reset_folder_format(WindowState& w) {
  const FormatDialog* d = live_dialog(w);
  if (!d) return;
  const size_t display = d->display;
  TabRef tab = display_active_tab(w, display);
  // The source, origin and kind go along with the path, because the rule in force may belong to an
  // ancestor, a pattern or a kind and not to this folder itself.
  const store::StoreStatus forgotten =
      forget_source_format(store::ui_store(), tab->location.text(), tab->format_source, tab->format_origin, tab->format_kind);
  if (!forgotten) {
    show_notice(w, NoticeKind::Error, tr_text("Couldn't reset the format"), forgotten.error().text());
    // Unlike the saves, a failed reset leaves the dialog open and the format untouched.
    return;
  }
  // Must follow the forgetting, so that the choice falls on the next rule that applies: a folder
  // that loses its own format may still match a pattern.
  const ChosenFormat chosen = choose_format(tab->location);
  std::string words = format_source_words(chosen.source, chosen.origin, chosen.kind, false);
  if (words.empty()) words = tr_text("the built-in format");
  apply_display_format(w, display, chosen.format, false);
  // Set after the apply, as when closing without keeping, so that the new source and cleared marks
  // are what remains.
  tab->format_source = chosen.source;
  tab->format_origin = chosen.origin;
  tab->format_kind = chosen.kind;
  tab->format_set_in_tab = false;
  tab->format_changed = false;
  hide_format_dialog(w);
  show_notice(w, NoticeKind::Info, tr_text("Format reset"),
              i18n::fill_placeholders(i18n::tr("This folder now uses {0}."), {words}));
}

std::string folder_pattern_suggestion(std::string_view location) {
  while (location.ends_with('\\')) location.remove_suffix(1);
  // Trailing backslashes are gone by now, so "C:\Photos\" gives "C:\Photos\*" and a drive root
  // "C:\" gives "C:\*", with no doubled backslash.
  const std::string windows = std::string(location) + "\\*";
  // As the window shows the folder, which the pattern is matched against ("/home/me/*").
  std::string shown = sys::display_name(windows);
  if (shown != windows && !shown.ends_with("/*")) shown.insert(shown.size() - 1, "/");
  return shown;
}

// Gives the message to show, or nullopt when the pattern can be used. Nothing is stored here.
std::optional<std::string> folder_pattern_problem(std::string_view typed) {
  const std::string_view text = core::trim_white(typed);
  const bool regex = text.starts_with("re:");
  // Trimmed a second time, because blanks may follow the prefix: " re: ^D " becomes "re: ^D" and
  // then "^D". A bare "re:" leaves nothing and is turned down as empty.
  const std::string_view pattern = core::trim_white(regex ? text.substr(3) : text);
  if (pattern.empty()) return tr_text("Type a pattern, such as */Photos/*.");
  // The text is tried by compiling a rule row made from it. The default format just fills the
  // row's sections; the result of interest is whether it compiles.
  store::FolderFormatRow row;
  row.scope = "path_pattern";
  row.pattern = std::string(pattern);
  row.pattern_kind = regex ? "regex" : "wildcard";
  records::serialize_folder_format(row.sections, core::default_folder_format());
  if (!compile_format_rule(row)) {
    if (regex) return tr_text("That regular expression isn't valid.");
    return tr_text("Type a pattern, such as */Photos/*.");
  }
  return std::nullopt;
}

void ask_folder_pattern(WindowState& w) {
  const FormatDialog* d = live_dialog(w);
  if (!d) return;
  WindowPrompt prompt;
  prompt.title = tr_text("Save for folders that match");
  prompt.label = tr_text(
      "A path with * for any text and ? for one character, such as */Photos/*. Start with re: for a regular "
      "expression.");
  prompt.ok_text = tr_text("Save");
  prompt.text = folder_pattern_suggestion(display_active_tab(w, d->display)->location.text());
  // Runs when the prompt is answered, by which time the dialog may be gone. That is why it looks
  // the dialog up again instead of capturing d, and ends without saving if there is none.
  open_window_prompt(w, prompt, [](WindowState& window, const std::string& typed, bool) -> PromptResult {
    if (auto problem = folder_pattern_problem(typed)) return problem;
    const FormatDialog* open = live_dialog(window);
    if (!open) return std::nullopt;
    TabRef tab = display_active_tab(window, open->display);
    // The prefix "re:" stays in the text that is saved, as it is what tells a regular expression
    // from a wildcard.
    const std::string text(core::trim_white(typed));
    const store::StoreStatus saved = save_pattern_format(store::ui_store(), text, tab->format);
    if (!saved) return saved.error().text();
    resolve_source(*tab);
    if (tab->format_source == FormatSource::Pattern) {
      tab->format_set_in_tab = false;
      tab->format_changed = false;
    }
    hide_format_dialog(window);
    show_notice(window, NoticeKind::Success, tr_text("Format saved for folders that match"),
                i18n::fill_placeholders(
                    i18n::tr("Every folder whose path matches “{0}” opens this way, unless it has a format of its own."),
                    {text}));
    return std::nullopt;
  });
}

// Connects the face's signals and the two commands to the functions above, and gives the face the
// list models they fill.
void wire_format_dialog(WindowState& w) {
  ui::MainWindow* face = w.face;
  on(w, face, &ui::MainWindow::close_format_dialog, [](WindowState& window, bool keep) { close_format_dialog(window, keep); });
  on(w, face, &ui::MainWindow::format_dialog_set_thumb_size,
     [](WindowState& window, double size) { format_dialog_set_thumb_size(window, size); });
  on(w, face, &ui::MainWindow::format_dialog_set_descending,
     [](WindowState& window, bool descending) { format_dialog_set_descending(window, descending); });
  on(w, face, &ui::MainWindow::format_dialog_set_folders,
     [](WindowState& window, int placement) { format_dialog_set_folders(window, placement); });
  on(w, face, &ui::MainWindow::format_dialog_set_show_hidden,
     [](WindowState& window, bool show) { format_dialog_set_show_hidden(window, show); });
  on(w, face, &ui::MainWindow::format_dialog_set_show_files,
     [](WindowState& window, const QString& text) { format_dialog_set_show_files(window, text.toStdString()); });
  on(w, face, &ui::MainWindow::format_dialog_set_hide,
     [](WindowState& window, const QString& text) { format_dialog_set_hide(window, text.toStdString()); });
  // Both models have the face as parent, so Qt deletes them with it. Their types must match the
  // casts in push_column_lists; with another type the cast gives null and the lists are no longer
  // updated.
  face->set_format_columns(new ui::RecordListModel<ui::ShownColumn>(face));
  face->set_format_extra_columns(new ChooserModel(face));
  // Rows of this list are shown columns, so a toggle here can only mean hiding.
  on(w, face, &ui::MainWindow::format_dialog_toggle_column,
     [](WindowState& window, int row) { format_dialog_hide_column(window, row); });
  // This signal carries a number of places besides the row, and moves the column instead of hiding
  // it.
  on(w, face, &ui::MainWindow::format_dialog_toggle_column_b,
     [](WindowState& window, int row, int places) { format_dialog_move_column(window, row, places); });
  on(w, face, &ui::MainWindow::format_dialog_toggle_extra_column,
     [](WindowState& window, int row) { format_dialog_toggle_extra_column(window, row); });
  on(w, face, &ui::MainWindow::format_text_edited,
     [](WindowState& window, const QString& text) { format_dialog_set_column_search(window, text.toStdString()); });
  on(w, face, &ui::MainWindow::format_dialog_open_view_menu,
     [](WindowState& window, double x, double y) { format_dialog_open_view_menu(window, x, y); });
  on(w, face, &ui::MainWindow::format_dialog_open_sort_menu,
     [](WindowState& window, double x, double y) { format_dialog_open_sort_menu(window, x, y); });
  on(w, face, &ui::MainWindow::format_dialog_open_group_menu,
     [](WindowState& window, double x, double y) { format_dialog_open_group_menu(window, x, y); });
  on(w, face, &ui::MainWindow::format_dialog_open_group_order_menu,
     [](WindowState& window, double x, double y) { format_dialog_open_group_order_menu(window, x, y); });
  on(w, face, &ui::MainWindow::open_save_format_menu,
     [](WindowState& window, double x, double y) { open_save_format_menu(window, x, y); });
  on(w, face, &ui::MainWindow::save_folder_format,
     [](WindowState& window, bool with_subfolders) { save_dialog_format_for_folder(window, with_subfolders); });
  // The flag is ignored, since a default format has no folder whose subfolders it could include.
  on(w, face, &ui::MainWindow::save_folder_format_b, [](WindowState& window, bool) { save_dialog_format_as_default(window); });
  on(w, face, &ui::MainWindow::reset_folder_format, [](WindowState& window) { reset_folder_format(window); });
  // A display gone while the dialog is open closes it.
  w.listeners.active_shown.push_back([](WindowState& window) { (void)live_dialog(window); });

  add_command(w, cmd::kFormatDialog,
              [](WindowState& window, const CommandCall& c) { open_format_dialog(window, c.display); });
  // Hidden items of the dialog's display while it is open, else of the active one.
  add_command(
      w, cmd::kHidden,
      [](WindowState& window, const CommandCall& c) {
        if (const FormatDialog* d = live_dialog(window)) {
          // The dialog's setter takes a value and not a flip, so the opposite of the current one
          // is worked out first. Going through it also refreshes the dialog's own box.
          const bool show = !display_active_tab(window, d->display)->format.show_hidden;
          format_dialog_set_show_hidden(window, show);
          return;
        }
        change_display_format(window, c.display, [](core::FolderFormat& f) { f.show_hidden = !f.show_hidden; });
      },
      [](WindowState& window, CommandState& s) {
        s.checkable = true;
        s.checked = display_active_tab(window, window.active_display)->format.show_hidden;
      });
}

}  // namespace orv::app
